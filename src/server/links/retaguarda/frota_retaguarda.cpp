#include "server/links/retaguarda/frota_retaguarda.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/falhas_simuladas.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao.h"

#include <QDir>
#include <QLockFile>

namespace {

const QChar SepFrotaRet{u'\u00FE'};

struct AssociadoFrotaRet {
    int32_t chave;
    const char *identificacao, *nome, *cpf, *placa, *veiculo;
    int32_t km;
    int64_t clienteCodigo;  // the customer's identification code at the till
    int32_t clientePemu;    // its back-office code
    bool saques, autorizado;
    const char* motivo;
};

const AssociadoFrotaRet AssociadosFrotaRet[] = {
    {11, "7001", "CARLOS ALVES", "39053344705", "ABC1234", "CAMINHAO VOLVO FH", 152300, 1001, 9002, true, true, ""},
    {12, "7002", "ANA PAULA RIBEIRO", "", "", "", 0, 1001, 9002, false, true, ""},
    {13, "7003", "ROBERTO DIAS", "", "ALF1010", "HILUX", 80000, 1005, 9006, true, false,
     "LIMITE DE CREDITO EXCEDIDO"},
};

struct ClienteFrotaRet {
    int64_t codigo;
    int32_t indice, pemu;
    const char *nome, *documento, *placas;
    int limite;
};

const ClienteFrotaRet ClientesFrotaRet[] = {
    {1001, 1, 9002, "TRANSPORTADORA RIO SUL", "11222333000181", "RIO2020,ALF2020", 5000},
    {1005, 5, 9006, "CONSTRUTORA ALFA", "", "ALF2020", 1000},
};

const AssociadoFrotaRet* associadoFrotaRet(const std::function<bool(const AssociadoFrotaRet&)>& criterio) {
    for (const AssociadoFrotaRet& a : AssociadosFrotaRet)
        if (criterio(a)) return &a;
    return nullptr;
}

const ClienteFrotaRet* clienteFrotaRet(int64_t codigo) {
    for (const ClienteFrotaRet& c : ClientesFrotaRet)
        if (c.codigo == codigo) return &c;
    return nullptr;
}

QString semTracoFrotaRet(const QString& t) {
    QString r = t.trimmed().toUpper();
    r.remove(u'-');
    r.remove(u' ');
    return r;
}

QString envolvaFrotaRet(const QStringList& campos, QChar sep = SepFrotaRet) {
    QString r;
    for (const QString& c : campos) r += sep + c + sep;
    return r;
}

QString simNaoFrotaRet(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }

}  // namespace

QList<TransacaoFrotaRetaguarda> FrotaRetaguarda::transacoes() const {
    QList<TransacaoFrotaRetaguarda> r;
    QStringList linhas;
    if (!CarregueArquivoTexto(caminho(pasta_, QStringLiteral("FROTA.TXT")), linhas)) return r;
    for (const QString& l : linhas) {
        const QStringList c = l.split(u';');
        if (c.size() < 6 || c[0].toLongLong() <= 0) continue;
        r << TransacaoFrotaRetaguarda{c[0].toLongLong(), c[1], c[2].toInt(), TextoToValor(c[3]), c[4].toInt(), c[5].toInt()};
    }
    return r;
}

Valor FrotaRetaguarda::limite(int64_t clienteCodigo) const {
    const ClienteFrotaRet* c = clienteFrotaRet(clienteCodigo);
    return c ? Valor::deInteiro(c->limite) : Valor();
}

Valor FrotaRetaguarda::saldo(int64_t clienteCodigo) const {
    Valor s;
    for (const TransacaoFrotaRetaguarda& t : transacoes()) {
        const AssociadoFrotaRet* a = associadoFrotaRet([&](const AssociadoFrotaRet& x) { return x.chave == t.associado; });
        if (a && a->clienteCodigo == clienteCodigo) s += t.valor;
    }
    return s;
}

void FrotaRetaguarda::jornal(const QString& linha) const {
    anexeLinha(caminho(pasta_, QStringLiteral("JORNAL.TXT")),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha);
}

bool FrotaRetaguarda::atenda(const QString& tipo, const QString& dados, QStringList& resposta) {
    resposta.clear();
    QDir().mkpath(pasta_);
    QLockFile trava(caminho(pasta_, QStringLiteral("FROTA.LCK")));
    trava.setStaleLockTime(0);
    if (!trava.tryLock(10000)) {
        jornal(tipo + QStringLiteral(": livro ocupado, sem resposta"));
        return false;
    }
    const FalhasSimuladas falhas(caminho(pasta_, QStringLiteral("FALHAS.INI")));
    const auto chave = [&](const char* k) { return falhas.valor(QString::fromLatin1(k)).toUpper() == u"S"; };
    if (chave("SEM_RESPOSTA")) {
        jornal(tipo + QStringLiteral(": sem resposta"));
        return false;
    }
    if (chave("RECUSA")) {
        resposta << QStringLiteral("SERVIDOR DE CONTA CORRENTE INDISPONÍVEL NO MOMENTO.");
        jornal(tipo + QStringLiteral(": recusada"));
        return true;
    }
    resposta = responda(tipo, dados);
    jornal(tipo + QStringLiteral(": ") + resposta.value(0).left(60) +
           (resposta.size() > 1 ? QStringLiteral(" (%1 linhas)").arg(resposta.size() - 1) : QString()));
    return true;
}

QStringList FrotaRetaguarda::responda(const QString& pedido, const QString& dados) {
    const QString tipo = pedido.toUpper();
    // The fields, then the check digits of everything before their separator.
    const qsizetype fim = dados.lastIndexOf(SepFrotaRet);
    if (fim < 0 || ReturnCodigoVerificador(dados.left(fim), 2) != dados.mid(fim + 1).trimmed())
        return {QStringLiteral("REQUISIÇÃO COM CÓDIGO VERIFICADOR INVÁLIDO!")};
    const QStringList c = dados.left(fim).split(SepFrotaRet);
    const auto disponivel = [this](int64_t cliente) { return limite(cliente) - saldo(cliente); };
    const auto linhasAssociado = [&](const AssociadoFrotaRet& a) {
        const Valor usado = saldo(a.clienteCodigo);
        const Valor livre = disponivel(a.clienteCodigo);
        const bool autorizado = a.autorizado && livre > Valor();
        return QStringList{
            QStringLiteral("*OK*"),
            QStringLiteral("SYSTEM.VERSAO_PEMUGAS=5.0.12"),
            QStringLiteral("SYSTEM.EMP=1"),
            QStringLiteral("CC_ASSOCIADO.INDEXFIELD=") + QString::number(a.chave),
            QStringLiteral("CC_ASSOCIADO.IDENTIFICACAO=") + QString::fromLatin1(a.identificacao),
            QStringLiteral("CC_ASSOCIADO.DESCRICAO=") + QString::fromLatin1(a.nome),
            QStringLiteral("CC_ASSOCIADO.CPFCNPJ=") + QString::fromLatin1(a.cpf),
            QStringLiteral("CC_ASSOCIADO.IE_RG="),
            QStringLiteral("CC_ASSOCIADO.PLACA=") + QString::fromLatin1(a.placa),
            QStringLiteral("CC_ASSOCIADO.DESCRICAO_VEICULO=") + QString::fromLatin1(a.veiculo),
            QStringLiteral("CC_ASSOCIADO.KM_ATUAL=") + QString::number(a.km),
            QStringLiteral("CC_ASSOCIADO.ROTATIVO=F"),
            QStringLiteral("CC_ASSOCIADO.ROTATIVO_LIMITE=0,00"),
            QStringLiteral("CC_ASSOCIADO.ROTATIVO_SALDO=0,00"),
            QStringLiteral("CC_ASSOCIADO.ROTATIVO_DIA=0"),
            QStringLiteral("CC_FUNCIONARIO.FUNCIONARIO=F"),
            QStringLiteral("CC_ASSOCIADO.SOMENTE_PROGRAMADO=F"),
            QStringLiteral("CC_ASSOCIADO.REALIZA_SAQUES=") + simNaoFrotaRet(a.saques),
            QStringLiteral("CC_ASSOCIADO.REALIZA_DEPOSITOS=F"),
            QStringLiteral("CC_ASSOCIADO.CONSUMO_POR_SENHA=F"),
            QStringLiteral("CC_ASSOCIADO.EXIGE_ASSINATURA=T"),
            QStringLiteral("CC_CLIENTE.PEMUGAS_CLIENTE_CODIGOBARRAS=") + QString::number(a.clienteCodigo),
            QStringLiteral("CC_CLIENTE.PEMUGAS_CLIENTE_INDEXFIELD=") + QString::number(a.clientePemu),
            QStringLiteral("CC_CLIENTE.LIMITE_CREDITO=") + ValorToTexto(limite(a.clienteCodigo)),
            QStringLiteral("CC_CLIENTE.SALDO_HOJE=") + ValorToTexto(usado),
            QStringLiteral("CONSUMO.AUTORIZADO=") + simNaoFrotaRet(autorizado),
            QStringLiteral("CONSUMO.MOTIVO_NAO_AUTORIZADO=") +
                (autorizado ? QString() : *a.motivo ? QString::fromLatin1(a.motivo) : QStringLiteral("LIMITE ESGOTADO")),
            QStringLiteral("CONSUMO.LIMITE_DISPONIVEL=") + ValorToTexto(livre),
            QStringLiteral("CONSULTA.CODIGO=") + QString::number(4000 + a.chave),
            QStringLiteral("PREENCHER.PLACA=") + simNaoFrotaRet(!*a.placa),
            QStringLiteral("PREENCHER.KM=T")};
    };
    if (tipo == u"FROTAPDV_ASSOCBYID") {
        if (c.size() < 4) return {QStringLiteral("REQUISIÇÃO INCOMPLETA!")};
        const QString id = c[3].trimmed().toUpper(), placa = semTracoFrotaRet(c[3]);
        if (const AssociadoFrotaRet* a = associadoFrotaRet([&](const AssociadoFrotaRet& x) {
                return id == QLatin1String(x.identificacao) || (*x.placa && placa == QLatin1String(x.placa));
            }))
            return linhasAssociado(*a);
        // A customer's code lists his associates.
        if (clienteFrotaRet(id.toLongLong()) && !id.isEmpty()) {
            QStringList l{QStringLiteral("*OK*"), QStringLiteral("*LISTA_ASSOCIADOS*")};
            for (const AssociadoFrotaRet& a : AssociadosFrotaRet)
                if (a.clienteCodigo == id.toLongLong())
                    l << envolvaFrotaRet({QString::number(a.chave), QString::number(a.clienteCodigo), QString::fromLatin1(a.nome),
                                          QString::fromLatin1(a.identificacao), QString::fromLatin1(a.placa),
                                          QString::fromLatin1(a.veiculo), QString::fromLatin1(a.cpf)});
            return l;
        }
        return {QStringLiteral("Nenhum associado com código \"") + c[3].trimmed() + QStringLiteral("\" foi encontrado!")};
    }
    if (tipo == u"FROTAPDV_CLIENTESBYID") {
        if (c.size() < 4) return {QStringLiteral("REQUISIÇÃO INCOMPLETA!")};
        const QString placa = semTracoFrotaRet(c[3]);
        QStringList l{QStringLiteral("*OK*"), QStringLiteral("*LISTA_CLIENTES*")};
        for (const ClienteFrotaRet& cl : ClientesFrotaRet) {
            if (placa.isEmpty() || !QString::fromLatin1(cl.placas).split(u',').contains(placa)) continue;
            QString associados;
            for (const AssociadoFrotaRet& a : AssociadosFrotaRet)
                if (a.clienteCodigo == cl.codigo)
                    associados += envolvaFrotaRet({envolvaFrotaRet({QString::fromLatin1(a.nome), QString::fromLatin1(a.identificacao),
                                                                    QString::fromLatin1(a.placa), QString::fromLatin1(a.veiculo),
                                                                    QString::fromLatin1(a.cpf)},
                                                                   QChar(u'\u00FC'))},
                                                  QChar(u'\u00FD'));
            l << envolvaFrotaRet({QString::fromLatin1(cl.nome), QString::number(cl.indice), QString::number(cl.codigo),
                                  QString::fromLatin1(cl.documento), QString(), associados});
        }
        if (l.size() == 2) return {QStringLiteral("Nenhum cliente com a placa \"") + c[3].trimmed() + QStringLiteral("\" foi encontrado!")};
        // A single customer still goes as a list: the marker and one line are not one.
        return l;
    }
    const bool saque = tipo == u"FROTAPDV_SAQUE";
    if (saque || tipo == u"FROTAPDV_TRANS_VALECLIENTE") {
        if (c.size() < (saque ? 13 : 12)) return {QStringLiteral("REQUISIÇÃO INCOMPLETA!")};
        const int32_t chave = c[8].toInt();
        const AssociadoFrotaRet* a = associadoFrotaRet([&](const AssociadoFrotaRet& x) { return x.chave == chave; });
        if (!a) return {QStringLiteral("Associado ") + c[8] + QStringLiteral(" NÃO encontrado!")};
        if (saque && (c[6].toLongLong() != a->clienteCodigo || c[7].toInt() != a->clientePemu))
            return {QStringLiteral("Cliente informado NÃO corresponde ao associado!")};
        if (saque && !a->saques) return {QStringLiteral("Associado NÃO autorizado a realizar saques!")};
        if (!a->autorizado) return {QStringLiteral("Consumo NÃO autorizado: ") + QString::fromLatin1(a->motivo)};
        bool ok = false;
        const Valor valor = TextoToValor(saque ? c[9] : c[7], &ok);
        if (!ok || valor <= Valor()) return {QStringLiteral("Valor da transação inválido!")};
        if (valor > disponivel(a->clienteCodigo)) return {QStringLiteral("Limite disponível insuficiente para a transação!")};
        int64_t nsu = 80000;
        for (const TransacaoFrotaRetaguarda& t : transacoes()) nsu = std::max(nsu, t.nsu);
        ++nsu;
        const QString linha = QStringList{QString::number(nsu), saque ? QStringLiteral("SAQUE") : QStringLiteral("VENDA"),
                                          QString::number(a->chave), ValorToTexto(valor), c[1], c[2]}
                                  .join(u';');
        if (!anexeLinha(caminho(pasta_, QStringLiteral("FROTA.TXT")), linha)) return {QStringLiteral("ERRO AO REGISTRAR A TRANSAÇÃO!")};
        QStringList l{QStringLiteral("*OK*"), QStringLiteral("CODIGO.TRANSACAO=") + QString::number(nsu)};
        if (saque) {
            const ClienteFrotaRet* cl = clienteFrotaRet(a->clienteCodigo);
            l << QStringLiteral("COMPROVANTE=        SAQUE - CONTA CORRENTE")
              << QStringLiteral("COMPROVANTE=CLIENTE: ") + QString::fromLatin1(cl ? cl->nome : "")
              << QStringLiteral("COMPROVANTE=ASSOCIADO: ") + QString::fromLatin1(a->identificacao) + QStringLiteral(" - ") +
                     QString::fromLatin1(a->nome)
              << QStringLiteral("COMPROVANTE=VALOR: R$ ") + ValorToTextoMilhar(2, valor)
              << QStringLiteral("COMPROVANTE=NSU: ") + QString::number(nsu)
              << QStringLiteral("COMPROVANTE=") << QStringLiteral("COMPROVANTE=______________________________")
              << QStringLiteral("COMPROVANTE=        ASSINATURA DO CLIENTE")
              << QStringLiteral("COMPROVANTE=        VIA ESTABELECIMENTO");
        }
        return l;
    }
    return {QStringLiteral("REQUISIÇÃO DESCONHECIDA: ") + tipo.left(40)};
}
