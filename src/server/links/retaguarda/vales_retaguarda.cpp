#include "server/links/retaguarda/vales_retaguarda.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/falhas_simuladas.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao.h"

#include <QDir>
#include <QLockFile>

namespace {

const QChar SepValesRet{u'\u00FE'};

QString envolvaValeRet(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += SepValesRet + c + SepValesRet;
    return r;
}

// The fields before the check, and whether the check is theirs.
bool camposConferidosValeRet(const QString& dados, QStringList& campos) {
    campos = dados.split(SepValesRet);
    if (campos.size() < 2) return false;
    const QString verificador = campos.takeLast();
    return ReturnCodigoVerificador(campos.join(SepValesRet), 2) == verificador;
}

}  // namespace

QList<ValeRetaguarda> ValesRetaguarda::vales() const {
    QList<ValeRetaguarda> r;
    QStringList linhas;
    if (!CarregueArquivoTexto(caminho(pasta_, QStringLiteral("VALES.TXT")), linhas)) return r;
    for (const QString& l : linhas) {
        QStringList c;
        SepareCamposMinimo(SepValesRet, l, c, 16);
        ValeRetaguarda v;
        v.id = c[0].toInt();
        if (v.id <= 0) continue;
        v.numero = c[1].toLongLong();
        v.documento = c[2];
        v.nome = c[3];
        v.valor = TextoToValor(c[4]);
        v.emissao = c[5].toInt();
        v.validadeDe = c[6].toInt();
        v.validadeAte = c[7].toInt();
        v.cancelamento = c[8].toInt();
        v.canceladoPor = c[9];
        v.recebimento = c[10].toInt();
        v.recebidoPor = c[11];
        v.terminalRecebimento = c[12].toInt();
        v.caixaRecebimento = c[13].toInt();
        v.recebimentoIds = c[14];
        r << v;
    }
    return r;
}

bool ValesRetaguarda::graveVales(const QList<ValeRetaguarda>& vales) const {
    QDir().mkpath(pasta_);
    QStringList linhas;
    for (const ValeRetaguarda& v : vales)
        linhas << envolvaValeRet({QString::number(v.id), QString::number(v.numero), v.documento, v.nome,
                                  ValorToTexto(v.valor), QString::number(v.emissao), QString::number(v.validadeDe),
                                  QString::number(v.validadeAte), QString::number(v.cancelamento), v.canceladoPor,
                                  QString::number(v.recebimento), v.recebidoPor, QString::number(v.terminalRecebimento),
                                  QString::number(v.caixaRecebimento), v.recebimentoIds});
    return SubstituaArquivo(caminho(pasta_, QStringLiteral("VALES.TXT")),
                            Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void ValesRetaguarda::jornal(const QString& linha) const {
    anexeLinha(caminho(pasta_, QStringLiteral("JORNAL.TXT")),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha);
}

bool ValesRetaguarda::atenda(const QString& funcao, const QString& dados, QStringList& resposta) {
    resposta.clear();
    QDir().mkpath(pasta_);
    QLockFile trava(caminho(pasta_, QStringLiteral("VALES.LCK")));
    trava.setStaleLockTime(0);
    if (!trava.tryLock(10000)) {
        jornal(funcao + QStringLiteral(": livro ocupado, sem resposta"));
        return false;
    }
    const QString arquivoFalhas = caminho(pasta_, QStringLiteral("FALHAS.INI"));
    const FalhasSimuladas falhas(arquivoFalhas);
    const auto chave = [&](const char* k) { return falhas.valor(QString::fromLatin1(k)).toUpper() == u"S"; };
    if (chave("SEM_RESPOSTA")) {
        jornal(funcao + QStringLiteral(": sem resposta"));
        return false;
    }
    if (chave("RECUSA")) {
        resposta << QStringLiteral("ERRO: SERVIDOR INDISPONÍVEL PARA VALES.");
        jornal(funcao + QStringLiteral(": recusada"));
        return true;
    }
    resposta = responda(funcao, dados);
    jornal(funcao + QStringLiteral(": ") + resposta.value(0).left(60) +
           (resposta.size() > 1 ? QStringLiteral(" (%1 linhas)").arg(resposta.size() - 1) : QString()));
    if (chave("RESPOSTA_PERDIDA")) {
        GraveChaveINI(arquivoFalhas, QStringLiteral("Falhas"), QStringLiteral("RESPOSTA_PERDIDA"), QStringLiteral("N"));
        jornal(funcao + QStringLiteral(": resposta perdida"));
        resposta.clear();
        return false;
    }
    return true;
}

QStringList ValesRetaguarda::responda(const QString& funcao, const QString& dados) {
    QStringList c;
    if (!camposConferidosValeRet(dados, c)) return {QStringLiteral("ERRO: REQUISIÇÃO COM VERIFICADOR INVÁLIDO.")};
    QList<ValeRetaguarda> livro = vales();
    const int32_t hoje = ReturnDiaSerialHoje();
    if (funcao == u"GERECV") {
        if (c.size() < 11) return {QStringLiteral("ERRO: REQUISIÇÃO INCOMPLETA.")};
        const Valor total = TextoToValor(c[3]);
        const int parcelas = c[5].toInt();
        if (total.bruto() <= 0 || parcelas < 1 || parcelas > 99) return {QStringLiteral("ERRO: VALOR OU PARCELAS INVÁLIDOS.")};
        // The instalments share the total to the cent; the last takes what is left.
        const Valor parte = Valor::deBruto(total.bruto() / parcelas).corte(2);
        if (parte.bruto() <= 0) return {QStringLiteral("ERRO: PARCELA INFERIOR A R$ 0,01.")};
        int32_t ultimo = 0;
        for (const ValeRetaguarda& v : livro) ultimo = std::max(ultimo, v.id);
        QStringList r{QStringLiteral("*OK*")};
        const int32_t de = c[8].toInt(), ate = c[9].toInt(), intervalo = c[10].toInt();
        for (int i = 0; i < parcelas; ++i) {
            ValeRetaguarda v;
            v.id = ++ultimo;
            v.numero = 70000000 + v.id;
            v.documento = c[6];
            v.nome = c[7];
            v.valor = i < parcelas - 1 ? parte : total - Valor::deBruto(parte.bruto() * (parcelas - 1));
            v.emissao = hoje;
            v.validadeDe = de + intervalo * i;
            v.validadeAte = ate;
            livro << v;
            r << envolvaValeRet({QString::number(v.id), QString::number(v.numero), ValorToTexto(v.valor),
                                 QString::number(v.validadeDe), QString::number(v.validadeAte), QString()});
        }
        if (!graveVales(livro)) return {QStringLiteral("ERRO: FALHA AO GRAVAR OS VALES NO SERVIDOR.")};
        return r;
    }
    if (funcao == u"GETINFOCV") {
        const int64_t numero = c.value(1).toLongLong();
        QStringList r(27, QStringLiteral("0"));
        for (const ValeRetaguarda& v : livro) {
            if (v.numero != numero) continue;
            r[0] = QString::number(v.id);
            r[1] = QString::number(v.numero);
            r[3] = v.documento.isEmpty() ? QStringLiteral("0") : v.documento;
            r[4] = QString::number(v.cancelamento);
            r[7] = v.canceladoPor;
            r[8] = QString::number(v.validadeDe);
            r[9] = QString::number(v.validadeAte);
            r[10] = QString::number(v.emissao);
            r[18] = QString::number(v.recebimento);
            r[23] = v.recebidoPor;
            r[26] = ValorToTexto(v.valor);
            break;
        }
        r.prepend(QStringLiteral("*OK*"));
        return r;
    }
    if (funcao == u"RECEBCV") {
        if (c.size() < 5) return {QStringLiteral("ERRO: REQUISIÇÃO INCOMPLETA.")};
        const int32_t terminal = c[1].toInt(), caixa = c[3].toInt();
        const QString ids = c[4];
        QList<int> indices;
        for (const QString& id : ids.split(u'|', Qt::SkipEmptyParts)) {
            int k = -1;
            for (int i = 0; i < livro.size(); ++i)
                if (livro[i].id == id.toInt()) k = i;
            if (k < 0) return {QStringLiteral("ERRO: VALE ") + id + QStringLiteral(" NÃO ENCONTRADO.")};
            if (indices.contains(k)) return {QStringLiteral("ERRO: VALE ") + id + QStringLiteral(" REPETIDO NA REQUISIÇÃO.")};
            indices << k;
        }
        if (indices.isEmpty()) return {QStringLiteral("ERRO: NENHUM VALE NA REQUISIÇÃO.")};
        bool repeticao = true;
        for (int k : indices) {
            const ValeRetaguarda& v = livro[k];
            if (v.cancelamento > 0) return {QStringLiteral("ERRO: VALE ") + QString::number(v.id) + QStringLiteral(" CANCELADO.")};
            const bool mesmoPedido = v.recebimento > 0 && v.terminalRecebimento == terminal &&
                                     v.caixaRecebimento == caixa && v.recebimentoIds == ids;
            if (v.recebimento > 0 && !mesmoPedido)
                return {QStringLiteral("ERRO: VALE ") + QString::number(v.id) + QStringLiteral(" JÁ RECEBIDO EM ") +
                        DiaSerialToData(v.recebimento) + '.'};
            if (v.recebimento <= 0) repeticao = false;
            if (v.validadeAte < hoje || v.validadeDe > hoje)
                return {QStringLiteral("ERRO: VALE ") + QString::number(v.id) + QStringLiteral(" FORA DA VALIDADE.")};
        }
        if (repeticao) return {QStringLiteral("*OK*")};
        for (int k : indices) {
            ValeRetaguarda& v = livro[k];
            v.recebimento = hoje;
            v.recebidoPor = QStringLiteral("FUNCIONARIO ") + c[2];
            v.terminalRecebimento = terminal;
            v.caixaRecebimento = caixa;
            v.recebimentoIds = ids;
        }
        if (!graveVales(livro)) return {QStringLiteral("ERRO: FALHA AO GRAVAR O RECEBIMENTO NO SERVIDOR.")};
        return {QStringLiteral("*OK*")};
    }
    return {QStringLiteral("ERRO: FUNÇÃO DESCONHECIDA ") + funcao.left(20) + '.'};
}
