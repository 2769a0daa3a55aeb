#include "server/links/frm_server.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "server/links/comm.h"
#include "server/links/espera_servidor.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString textoSrv(const char* texto) { return QString::fromUtf8(texto); }

const QString MarcaPassagem = QStringLiteral("\u00FEPAS\u00FE");
constexpr int LimiteLinhaResposta = 8192;
constexpr int LimiteCampo = 255;

// A whole number or nothing (read as 0).
bool inteiroSrv(const QString& texto, int64_t& valor) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = 0;
        return true;
    }
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!re.match(t).hasMatch()) return false;
    valor = t.toLongLong();
    return true;
}

bool inteiro32Srv(const QString& texto, int32_t& valor) {
    int64_t v = 0;
    if (!inteiroSrv(texto, v) || v > INT32_MAX || v < INT32_MIN) return false;
    valor = int32_t(v);
    return true;
}

// A money text or nothing (read as 0).
bool dinheiroSrv(const QString& texto, Valor& valor) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = Valor();
        return true;
    }
    if (!NumeroValido(t) || t.size() > 24) return false;
    bool ok = false;
    valor = TextoToValor(t, &ok);
    return ok;
}

QString depoisDoIgual(const QString& linha) { return linha.mid(linha.indexOf(u'=') + 1); }

QString invalido(int linha, const QString& chave) {
    return textoSrv("valor inválido na linha ") + QString::number(linha + 1) + textoSrv(" (") + chave + textoSrv(")");
}

// Record fields that must hold numbers: day numbers (whole) and amounts (money).
bool registroValido(const QStringList& campos, std::initializer_list<int> dias, std::initializer_list<int> valores) {
    int64_t i = 0;
    Valor v;
    for (int d : dias)
        if (!inteiroSrv(campos.value(d), i)) return false;
    for (int c : valores)
        if (!dinheiroSrv(campos.value(c), v)) return false;
    return true;
}

int64_t campoInteiro(const QStringList& campos, int n) {
    int64_t v = 0;
    inteiroSrv(campos.value(n), v);
    return v;
}

Valor campoValor(const QStringList& campos, int n) {
    Valor v;
    dinheiroSrv(campos.value(n), v);
    return v;
}

void ordenePorCampo(QList<QStringList>& lista, int campo) {
    std::stable_sort(lista.begin(), lista.end(), [campo](const QStringList& a, const QStringList& b) {
        return campoInteiro(a, campo) < campoInteiro(b, campo);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Request fields

bool CampoRequisicaoValido(const QString& valor, int limite, QString& motivo) {
    if (valor.size() > limite) {
        motivo = textoSrv("campo com mais de ") + QString::number(limite) + textoSrv(" caracteres");
        return false;
    }
    for (QChar c : valor) {
        if (c == DelimitadorCampos || c == DelimitadorItens) {
            motivo = textoSrv("campo com caractere delimitador (þ ou ý)");
            return false;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            motivo = textoSrv("campo com caractere de controle");
            return false;
        }
    }
    if (!Codec::representavel(valor)) {
        motivo = textoSrv("campo com caractere não representável");
        return false;
    }
    return true;
}

bool MonteItensRequisicao(const QList<QPair<QString, QString>>& itens, QString& corpo, QString& motivo) {
    corpo.clear();
    for (const auto& [chave, valor] : itens) {
        if (chave.isEmpty() || chave.contains(u'=') || !CampoRequisicaoValido(chave, 64, motivo) ||
            !CampoRequisicaoValido(valor, LimiteCampo, motivo)) {
            if (motivo.isEmpty()) motivo = textoSrv("chave de item inválida");
            motivo = chave.left(64) + textoSrv(": ") + motivo;
            return false;
        }
        corpo += DelimitadorItens + chave + u'=' + valor + DelimitadorItens;
    }
    return true;
}

QString ValorItemRequisicao(const QString& itens, const QString& chave) {
    QStringList lista;
    SepareCampos(DelimitadorItens, itens, lista);
    const QString prefixo = chave.endsWith(u'=') ? chave : chave + u'=';
    QString valor;
    for (const QString& item : lista)
        if (item.startsWith(prefixo, Qt::CaseInsensitive)) valor = item.mid(prefixo.size());
    return valor;
}

// ---------------------------------------------------------------------------------------------
// Answers

bool HistoricoCheque::Depositado(const QStringList& cheque) { return campoInteiro(cheque, 11) > 0; }

bool HistoricoCheque::Quitado(const QStringList& devolvido) {
    return (campoInteiro(devolvido, 10) > 0 && campoInteiro(devolvido, 13) <= 0) || campoInteiro(devolvido, 18) > 0;
}

bool TfrmServer::FormatoRespostaValido(const QStringList& linhas, QString& motivo) {
    static const QRegularExpression chave(QStringLiteral("^[A-Z0-9_.]+="), QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.size() > LimiteLinhaResposta) {
            motivo = textoSrv("linha ") + QString::number(i + 1) + textoSrv(" longa demais");
            return false;
        }
        for (QChar c : l)
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) {
                motivo = textoSrv("caractere de controle na linha ") + QString::number(i + 1);
                return false;
            }
        if (!chave.match(l).hasMatch() && !l.startsWith(MarcaPassagem)) {
            motivo = textoSrv("linha ") + QString::number(i + 1) + textoSrv(" fora do formato CHAVE=VALOR");
            return false;
        }
    }
    return true;
}

bool TfrmServer::LeiaHistoricoCheque(const QStringList& linhas, HistoricoCheque& h, QString& motivo) {
    const Valor consultado = h.valorConsultado;
    h = HistoricoCheque();
    h.valorConsultado = consultado;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        QStringList campos;
        const auto registro = [&](int minimo) {
            SepareCamposMinimo(DelimitadorCampos, l.startsWith(MarcaPassagem) ? l : depoisDoIgual(l), campos, minimo);
        };
        if (l.startsWith(QLatin1String("AREC=")) || l.startsWith(QLatin1String("REC="))) {
            registro(21);
            if (!registroValido(campos, {9, 10, 11}, {12})) return motivo = invalido(i, l.section(u'=', 0, 0)), false;
            (l.startsWith(u'A') ? h.aReceber : h.recebidos) << campos;
        } else if (l.startsWith(QLatin1String("DEV=")) || l.startsWith(QLatin1String("DEVREC="))) {
            registro(30);
            if (!registroValido(campos, {3, 6, 10, 13, 18}, {17})) return motivo = invalido(i, l.section(u'=', 0, 0)), false;
            (l.startsWith(QLatin1String("DEVREC=")) ? h.devolvidosRecebidos : h.devolvidos) << campos;
        } else if (l.startsWith(MarcaPassagem)) {
            registro(11);
            if (!registroValido(campos, {}, {8, 9})) return motivo = invalido(i, textoSrv("PAS")), false;
            h.passagens << campos;
        } else if (l.startsWith(QLatin1String("LISTA_NEGRA="))) {
            h.listaNegra = true;
        } else if (l.startsWith(QLatin1String("CODIGO_CONSULTA="))) {
            if (!inteiroSrv(depoisDoIgual(l), h.codigoConsulta)) return motivo = invalido(i, textoSrv("CODIGO_CONSULTA")), false;
        } else if (l.startsWith(QLatin1String("VALOR_MAXIMO_FOLHA="))) {
            if (!dinheiroSrv(depoisDoIgual(l), h.valorMaximoFolha)) return motivo = invalido(i, textoSrv("VALOR_MAXIMO_FOLHA")), false;
        } else if (l.startsWith(QLatin1String("SALDO_COMPRAS="))) {
            if (!dinheiroSrv(depoisDoIgual(l), h.saldoCompras)) return motivo = invalido(i, textoSrv("SALDO_COMPRAS")), false;
        } else if (l.startsWith(QLatin1String("MAXIMO_FOLHAS_PENDENTES="))) {
            // Two counts of sheets, "max|pending", each from 0 up.
            const QStringList partes = depoisDoIgual(l).split(u'|');
            if (partes.size() != 2 || !inteiro32Srv(partes[0], h.maximoFolhas) ||
                !inteiro32Srv(partes[1], h.folhasPendentes) || h.maximoFolhas < 0 || h.folhasPendentes < 0) {
                h.maximoFolhas = h.folhasPendentes = 0;
                return motivo = invalido(i, textoSrv("MAXIMO_FOLHAS_PENDENTES")), false;
            }
            h.temMaximoFolhas = true;
        } else if (l.startsWith(QLatin1String("RESTRICOES_CODIGOS="))) {
            h.restricao = true;
            h.restricoes = depoisDoIgual(l).trimmed();
        } else if (l.startsWith(QLatin1String("CFG_GERENTE_PODE_AUTORIZAR_RECEBIMENTO="))) {
            h.gerentePodeAutorizar = depoisDoIgual(l).trimmed() == QLatin1String("SIM");
        } else if (l.startsWith(QLatin1String("RECEBIMENTO_AUTORIZADO_GERENTE="))) {
            h.autorizadoGerente = true;
        } else if (l.startsWith(QLatin1String("CODIGO_PEMUPDV_ULTIMO_CAIXA_IMPORTADO="))) {
            if (!inteiro32Srv(depoisDoIgual(l), h.ultimoCaixaImportado))
                return motivo = invalido(i, textoSrv("CODIGO_PEMUPDV_ULTIMO_CAIXA_IMPORTADO")), false;
        }
    }
    ordenePorCampo(h.aReceber, 9);
    ordenePorCampo(h.recebidos, 9);
    ordenePorCampo(h.devolvidos, 3);
    ordenePorCampo(h.devolvidosRecebidos, 3);
    for (const auto* lista : {&h.recebidos, &h.aReceber})
        for (const QStringList& c : *lista)
            (HistoricoCheque::Depositado(c) ? h.totalRecebido : h.totalAReceber) += campoValor(c, 12);
    for (const auto* lista : {&h.devolvidosRecebidos, &h.devolvidos})
        for (const QStringList& c : *lista)
            (HistoricoCheque::Quitado(c) ? h.totalRecuperado : h.totalDevolvido) += campoValor(c, 17);
    return true;
}

bool TfrmServer::LeiaConsultaArmazenada(const QStringList& linhas, ConsultaChequeArmazenada& c, QString& motivo) {
    const int64_t numero = c.numero;
    c = ConsultaChequeArmazenada();
    c.numero = numero;
    QString dados;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("RESTRICOES_CODIGOS="))) c.restricoes = depoisDoIgual(l);
        else if (l.startsWith(QLatin1String("DADOS_CONSULTADOS="))) dados = depoisDoIgual(l);
    }
    QStringList itens;
    if (!dados.isEmpty()) SepareCampos(DelimitadorItens, dados, itens);
    for (const QString& item : itens) {
        const int igual = item.indexOf(u'=');
        if (igual > 0) c.dados.insert(item.left(igual).trimmed().toUpper(), item.mid(igual + 1));
    }
    if (c.dados.isEmpty()) {
        motivo.clear();  // no items: the caller's own message
        return false;
    }
    for (const char* chave : {"PORTADOR_CODPEMU", "FORMAPG_CODPEMU", "CODPEMU_VENDEDOR", "EMISSOR_CODPEMU"}) {
        int32_t v = 0;
        if (!inteiro32Srv(c.dado(QLatin1String(chave)), v)) return motivo = invalido(0, QLatin1String(chave)), false;
    }
    if (!dinheiroSrv(c.dado(QStringLiteral("VALOR")), c.valor)) return motivo = invalido(0, textoSrv("VALOR")), false;
    return true;
}

bool TfrmServer::LeiaCartaoDepSaq(const QStringList& linhas, CartaoDepSaq& c, QString& motivo) {
    c = CartaoDepSaq();
    c.linhas = linhas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QString v = depoisDoIgual(l);
        const QString chave = l.left(l.indexOf(u'='));
        bool ok = true;
        if (chave == QLatin1String("DEPSAQ.SALDO_FINANCEIRO")) ok = dinheiroSrv(v, c.saldoFinanceiro);
        else if (chave == QLatin1String("DEPSAQ.SALDO_FIDELIDADE")) ok = dinheiroSrv(v, c.saldoFidelidade);
        else if (chave == QLatin1String("RESTRICOES_CODIGOS")) c.restricoes = v.trimmed();
        else if (chave == QLatin1String("DEPSAQ.TITULAR")) c.titular = v;
        else if (chave == QLatin1String("DEPSAQ.CPFCNPJ")) c.cpfcnpj = v.trimmed();
        else if (chave == QLatin1String("DEPSAQ.EMAIL")) c.email = v.trimmed();
        else if (chave == QLatin1String("DEPSAQ.TELEFONE")) c.telefone = v.trimmed();
        else if (chave == QLatin1String("DEPSAQ.SENHA")) c.senha = v;
        else if (chave == QLatin1String("DEPSAQ.VINCULO_TIPO")) ok = inteiro32Srv(v, c.vinculoTipo);
        else if (chave == QLatin1String("DEPSAQ.VINCULO_CODIGO")) ok = inteiro32Srv(v, c.vinculoCodigo);
        else if (chave == QLatin1String("DEPSAQ.INDEXFIELD")) ok = inteiroSrv(v, c.indexField);
        if (!ok) return motivo = invalido(i, chave), false;
    }
    if (c.indexField <= 0) {
        motivo = textoSrv("conta do cartão (DEPSAQ.INDEXFIELD) ausente");
        return false;
    }
    return true;
}

bool TfrmServer::LeiaTransacaoDepSaq(const QStringList& linhas, int64_t& codigo, QStringList& comprovante,
                                     QString& motivo) {
    codigo = 0;
    QStringList linhasComprovante;
    bool lido = false;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.startsWith(QLatin1String("CODIGO_TRANSACAO="))) {
            // The first line is the transaction: the back office made it, so a later line never
            // takes it back (the till would not pay nor record what the account was charged).
            if (lido) {
                if (depoisDoIgual(l).trimmed() != QString::number(codigo))
                    frmMain().GravarLogNomeado(QStringLiteral("COMM"),
                                               textoSrv("CODIGO_TRANSACAO repetido na linha ") + QString::number(i + 1) +
                                                   textoSrv(" ignorado; vale a transação ") + QString::number(codigo));
                continue;
            }
            lido = true;
            if (!inteiroSrv(depoisDoIgual(l), codigo)) {
                codigo = 0;
                return motivo = invalido(i, textoSrv("CODIGO_TRANSACAO")), false;
            }
        } else if (l.startsWith(QLatin1String("COMP="))) {
            linhasComprovante << depoisDoIgual(l);
        }
    }
    if (codigo > 0) comprovante << linhasComprovante;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Requests

TfrmServer::TfrmServer(TCOMM& comm) : comm_(comm) {}

bool TfrmServer::MonteRequisicao(const QStringList& campos, const QList<int>& limites, QString& texto, QString& motivo) {
    texto.clear();
    for (int i = 0; i < campos.size(); ++i) {
        if (!CampoRequisicaoValido(campos[i], limites.value(i, LimiteCampo), motivo)) {
            motivo = textoSrv("campo ") + QString::number(i + 1) + textoSrv(": ") + motivo;
            return false;
        }
        texto += DelimitadorCampos + campos[i] + DelimitadorCampos;
    }
    return true;
}

void TfrmServer::recuseResposta(const QString& motivo) {
    frmMain().GravarLogNomeado(QStringLiteral("COMM"), textoSrv("Resposta recusada: ") + motivo);
    MostreErro(textoSrv("ERRO - RESPOSTA INVÁLIDA DO SERVIDOR COMM!\r\r") + motivo +
               textoSrv(".\r\rA resposta foi recusada e nada foi registrado. Tente novamente e, persistindo, "
                 "contate o suporte."));
}

void TfrmServer::recuseRequisicao(const QString& motivo) {
    MostreErro(textoSrv("ERRO - Requisição NÃO enviada ao servidor COMM: ") + motivo + textoSrv("."));
}

bool TfrmServer::envie(const char* tipo, const QString& texto, QStringList& linhas) {
    linhas.clear();
    QString resp, arquivo;
    const bool ok = comm_.COMM_SendREQ(QString::fromLatin1(tipo), texto, QString(), limiteSegundos, resp, arquivo);
    struct Apague {
        QString& a;
        ~Apague() { if (!a.isEmpty()) QFile::remove(a); }
    } apague{arquivo};
    // What the server says is shown as text, never as its raw bytes.
    QString mostrado;
    for (QChar c : resp.left(500)) mostrado += c.unicode() < 0x20 && c != u'\r' ? QChar(u' ') : c;
    if (!ok) {
        if (!resp.trimmed().isEmpty())
            MostreErro(textoSrv("ERRO RETORNADO PELO SERVIDOR COMM:\r\r") + mostrado);
        else
            MostreErro(textoSrv("ERRO AO COMUNICAR COM O SERVIDOR COMM!\rVerifique as conexões de rede e do banco de dados.\r"
                         "Certifique-se que o módulo PEMUGAS/SERVER está sendo executado na máquina servidora!"));
        return false;
    }
    if (resp != QLatin1String("*OK*")) {
        MostreErro(textoSrv("RESPOSTA DO SERVIDOR:\r\r") + mostrado);
        return false;
    }
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        MostreErro(textoSrv("ERRO em disco ao ler informações da comunicação!"));
        return false;
    }
    if (f.size() > limiteResposta) {
        recuseResposta(textoSrv("arquivo de resposta com ") + QString::number(f.size()) + textoSrv(" bytes, acima do limite de ") +
                       QString::number(limiteResposta));
        return false;
    }
    const QString conteudo = Codec::deWin1252(f.readAll());
    f.close();
    for (QString l : conteudo.split(u'\n')) {
        if (l.endsWith(u'\r')) l.chop(1);
        if (!l.isEmpty()) linhas << l;
    }
    if (linhas.isEmpty()) {
        MostreErro(textoSrv("Servidor NÃO retornou informações!"));
        return false;
    }
    QString motivo;
    if (!FormatoRespostaValido(linhas, motivo)) {
        linhas.clear();
        recuseResposta(motivo);
        return false;
    }
    return true;
}

bool TfrmServer::ConsulteHistoricoCheque(int32_t a, int32_t b, Valor valor, const QString& corpo,
                                         HistoricoCheque& historico) {
    historico = HistoricoCheque();
    QString texto, motivo;
    const EstadoMain& e = frmMain();
    // The body is one field of items: its own 0xFD delimiters are its structure.
    if (corpo.contains(DelimitadorCampos) || corpo.size() > 4000) {
        recuseRequisicao(textoSrv("corpo da consulta inválido"));
        return false;
    }
    for (const QString& item : [&] { QStringList l; SepareCampos(DelimitadorItens, corpo, l); return l; }())
        if (!CampoRequisicaoValido(item, LimiteCampo, motivo)) {
            recuseRequisicao(textoSrv("item da consulta: ") + motivo);
            return false;
        }
    if (!MonteRequisicao({e.VersaoSistema.left(8), ValorToTextoLivre(valor), UpperCaseSemAcentos(e.NomeMaquina),
                          QString::number(b), QString::number(a)},
                         {}, texto, motivo)) {
        recuseRequisicao(motivo);
        return false;
    }
    texto += DelimitadorCampos + corpo + DelimitadorCampos;
    QStringList linhas;
    if (!envie(ReqHCheque, texto, linhas)) return false;
    historico.valorConsultado = TextoToValor(ValorItemRequisicao(corpo, QStringLiteral("VALOR")));
    if (!LeiaHistoricoCheque(linhas, historico, motivo)) {
        recuseResposta(motivo);
        historico = HistoricoCheque();
        return false;
    }
    return true;
}

bool TfrmServer::RetorneConsultaCheque(int64_t numero, Valor valorVenda, ConsultaChequeArmazenada& consulta) {
    consulta = ConsultaChequeArmazenada();
    consulta.numero = numero;
    const EstadoMain& e = frmMain();
    QString texto, motivo;
    if (!MonteRequisicao({e.VersaoSistema.left(8), QString::number(numero), UpperCaseSemAcentos(e.NomeMaquina)}, {},
                         texto, motivo)) {
        recuseRequisicao(motivo);
        return false;
    }
    QStringList linhas;
    if (!envie(ReqRetorneConsultaCheque, texto, linhas)) return false;
    if (!LeiaConsultaArmazenada(linhas, consulta, motivo)) {
        if (motivo.isEmpty())
            MostreMensagem(textoSrv("ATENÇÃO\r\rNÃO foi possível abrir informações dos dados consultados na consulta de "
                             "número \"") + QString::number(numero) + textoSrv("\"! Por favor, realize nova consulta!"));
        else
            recuseResposta(motivo);
        return false;
    }
    if (consulta.valor > Valor() && consulta.valor < valorVenda) {
        consulta.restricoes += QStringLiteral("VALCON ");
        consulta.valorInferiorVenda = true;
        consulta.permitido = false;
    }
    if (consulta.valor > Valor() && !consulta.restricoes.trimmed().isEmpty()) consulta.permitido = false;
    return true;
}

bool TfrmServer::ConsulteCartaoDepSaq(const QString& cartao, CartaoDepSaq& cartaoLido) {
    cartaoLido = CartaoDepSaq();
    const EstadoMain& e = frmMain();
    QString texto, motivo;
    if (!MonteRequisicao({e.VersaoSistema.left(8), UpperCaseSemAcentos(e.NomeMaquina), cartao}, {8, LimiteCampo, 40},
                         texto, motivo)) {
        recuseRequisicao(motivo);
        return false;
    }
    QStringList linhas;
    if (!envie(ReqConsultaCartaoDepSaq, texto, linhas)) return false;
    if (!LeiaCartaoDepSaq(linhas, cartaoLido, motivo)) {
        cartaoLido = CartaoDepSaq();
        recuseResposta(motivo);
        return false;
    }
    return true;
}

int64_t TfrmServer::EfetueSaqueDepSaq(int64_t conta, int32_t vendedor, Valor valor, const QString& descricao,
                                      int32_t caixa, QStringList& comprovante) {
    const EstadoMain& e = frmMain();
    QString texto, motivo;
    if (!MonteRequisicao({e.VersaoSistema.left(8), UpperCaseSemAcentos(e.NomeMaquina), QString::number(conta),
                          ValorToTexto(valor), QString::number(vendedor), descricao, QString::number(caixa)},
                         {}, texto, motivo)) {
        recuseRequisicao(motivo);
        return -1;
    }
    QStringList linhas;
    if (!envie(ReqSaqueDepSaq, texto, linhas)) return -1;
    int64_t codigo = 0;
    if (!LeiaTransacaoDepSaq(linhas, codigo, comprovante, motivo)) {
        recuseResposta(motivo);
        return -1;
    }
    return codigo;
}

int64_t TfrmServer::EfetueDepositoDepSaq(int64_t conta, int32_t vendedor, Valor bruto, Valor taxas, Valor liquido,
                                         int32_t diaCredito, const QString& descricao, int32_t caixa,
                                         int32_t formaPagamento, const QString& dadosPagamento,
                                         QStringList& comprovante) {
    const EstadoMain& e = frmMain();
    QString texto, motivo;
    // The card data keeps its structure inside one field: its 0xFE become 0xFD. One that already
    // holds 0xFD could not be told apart, and is refused.
    if (dadosPagamento.contains(DelimitadorItens) || dadosPagamento.size() > 2000) {
        recuseRequisicao(textoSrv("dados do pagamento inválidos"));
        return -1;
    }
    QString pagamento = dadosPagamento;
    pagamento.replace(DelimitadorCampos, DelimitadorItens);
    if (!MonteRequisicao({e.VersaoSistema.left(8), UpperCaseSemAcentos(e.NomeMaquina), QString::number(conta),
                          QString::number(vendedor), descricao, QString::number(caixa), ValorToTexto(bruto),
                          ValorToTexto(taxas), ValorToTexto(liquido), QString::number(diaCredito),
                          QString::number(formaPagamento)},
                         {}, texto, motivo)) {
        recuseRequisicao(motivo);
        return -1;
    }
    QString semDelimitador = pagamento;
    semDelimitador.remove(DelimitadorItens);
    if (!CampoRequisicaoValido(semDelimitador, 2000, motivo)) {
        recuseRequisicao(textoSrv("dados do pagamento: ") + motivo);
        return -1;
    }
    texto += DelimitadorCampos + pagamento + DelimitadorCampos;
    QStringList linhas;
    if (!envie(ReqDepositoDepSaq, texto, linhas)) return -1;
    int64_t codigo = 0;
    if (!LeiaTransacaoDepSaq(linhas, codigo, comprovante, motivo)) {
        recuseResposta(motivo);
        return -1;
    }
    return codigo;
}

QString TfrmServer::GereIDRequisicao() {
    const EstadoMain& e = frmMain();
    return e.IdentificacaoPDV + u'-' + QString::number(e.NumeroPDV) + u'-' + QString::number(ReturnDiaSerialHoje()) +
           u'-' + QString::number(HoraToMinutosComSinal(ReturnHoraAtual())) + u'-' +
           QString::number(relogio().milissegundos());
}

void TfrmServer::Exiba() { ExibaEsperaServidor(); }

void TfrmServer::ExibaComPasta() { ExibaEsperaServidorComPasta(); }

void TfrmServer::Feche() { FecheEsperaServidor(); }
