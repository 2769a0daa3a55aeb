#include "partners/correntista/biblioteca_varnel.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/falhas_simuladas.h"
#include "common/valores.h"
#include "common/verificacao.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_travaVarnel;
std::shared_ptr<BibliotecaVarnel> g_bibliotecaVarnel;

constexpr qsizetype LimiteRespostaERP = 64 * 1024;

}  // namespace

std::shared_ptr<BibliotecaVarnel> CarregueSitefVarnelDLL() {
    const std::lock_guard<std::mutex> trava(g_travaVarnel);
    if (g_bibliotecaVarnel) return g_bibliotecaVarnel;
    const QString pasta = caminho(frmMain().PastaPDV, QString::fromLatin1(PastaSimuladorVarnel));
    if (!frmMain().PastaPDV.isEmpty() && QFileInfo(pasta).isDir()) {
        g_bibliotecaVarnel = std::make_shared<VarnelSimulada>(pasta);
        return g_bibliotecaVarnel;
    }
    frmMain().GravarLogNomeado(QStringLiteral("VarnelSitef"), QStringLiteral("Erro ao inicializar SitefVarnelDDL.dll"));
    frmMain().GravarLogNomeado(QStringLiteral("VarnelSitef"), QStringLiteral("SitefVarnelDLL.dll"));
    return nullptr;
}

void instaleBibliotecaVarnel(std::shared_ptr<BibliotecaVarnel> biblioteca) {
    const std::lock_guard<std::mutex> trava(g_travaVarnel);
    g_bibliotecaVarnel = std::move(biblioteca);
}

RespostaERPVarnel LeiaRespostaERPVarnel(const QString& texto) {
    RespostaERPVarnel r;
    if (texto.isEmpty() || texto.size() > LimiteRespostaERP) return r;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        QString linha = bruta;
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.isEmpty()) continue;
        r.linhas << linha;
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0) continue;
        const QString chave = linha.left(igual).trimmed().toUpper();
        if (!r.valores.contains(chave)) r.valores.insert(chave, linha.mid(igual + 1));
    }
    r.respondeu = r.valores.contains(QStringLiteral("CODERRO"));
    return r;
}

// --- The simulated pinpad and ERP ----------------------------------------------------------------

namespace {

struct ArquivoSimulado {
    QString pasta;
    QString nome(const char* n) const { return pasta + QString::fromLatin1(n); }
    QStringList linhas(const char* n) const {
        QStringList l;
        CarregueArquivoTexto(nome(n), l);
        l.removeAll(QString());
        return l;
    }
    bool grave(const char* n, const QStringList& l) const {
        QDir().mkpath(pasta);
        return SaveFileFromStringList(nome(n), l);
    }
    void anote(const QString& linha) const {
        QDir().mkpath(pasta);
        anexeLinha(nome("JORNAL.TXT"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + linha);
    }
    QString falha(const QString& chamada) const {
        return FalhasSimuladas(nome("FALHAS.INI")).valor(chamada).toLower();
    }
    int codigoPinpad() const {
        return FalhasSimuladas(nome("FALHAS.INI")).inteiro(QStringLiteral("PinpadCodigo"), 9);
    }
    // The row of a file whose first field is chave; -1 when none.
    int procure(const QStringList& l, const QString& chave) const {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].section(u'|', 0, 0).trimmed() == chave) return i;
        return -1;
    }
};

QString resposta(const QString& codigo, const QString& mensagem, const QStringList& outras = {}) {
    QStringList l{QStringLiteral("CODERRO=") + codigo, QStringLiteral("MSGERRO=") + mensagem};
    l << outras;
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString lixo() {
    QString t;
    for (int i = 0; i < 300; ++i) t += QChar(u'!' + i % 90);
    return t;
}

QString decripteCartao(const QString& criptografado) {
    if (!criptografado.startsWith(u'C')) return {};
    const QString digitos = QString::fromLatin1(QByteArray::fromHex(criptografado.mid(1).toLatin1()));
    QString r(digitos);
    std::reverse(r.begin(), r.end());
    return SoDigitos(r) ? r : QString();
}

QString autorizacaoNova(const ArquivoSimulado& a) {
    return QStringLiteral("AU") + IntToStrZeros(8, a.linhas("TRANSACOES.TXT").size() + 1);
}

}  // namespace

VarnelSimulada::VarnelSimulada(QString pasta) : pasta_(comBarra(pasta)) {}

QString VarnelSimulada::CripteCartao(const QString& cartao) {
    QString r = cartao;
    std::reverse(r.begin(), r.end());
    return QStringLiteral("C") + QString::fromLatin1(r.toLatin1().toHex().toUpper());
}

int VarnelSimulada::SITEF_InicializePinpad(const QString& loja, const QString& terminal, QString& mensagem) {
    const ArquivoSimulado a{pasta_};
    const QString f = a.falha(QStringLiteral("Pinpad"));
    int r = 0;
    mensagem.clear();
    if (loja.trimmed().isEmpty() || terminal.trimmed().isEmpty()) {
        r = 1;
        mensagem = QStringLiteral("LOJA OU TERMINAL NAO CONFIGURADO");
    } else if (f == QLatin1String("recusa")) {
        r = a.codigoPinpad();
        mensagem = QStringLiteral("PINPAD RECUSOU A CONEXAO");
    } else if (f == QLatin1String("silencio")) {
        r = -1;
    } else if (f == QLatin1String("lixo")) {
        r = 77;
        mensagem = lixo();
    }
    a.anote(QStringLiteral("SITEF_InicializePinpad(%1, %2) = %3").arg(loja, terminal).arg(r));
    return r;
}

bool VarnelSimulada::SITEF_ValidaCartaoCorrentista(const QString& loja, const QString& terminal, const QString& valor,
                                                   LeituraCartaoVarnel& leitura) {
    const ArquivoSimulado a{pasta_};
    leitura = {};
    const QString f = a.falha(QStringLiteral("Cartao"));
    QString cartao, senha;
    for (const QString& l : a.linhas("PINPAD.TXT")) {
        if (l.startsWith(QLatin1String("CARTAO="))) cartao = l.mid(7).trimmed();
        if (l.startsWith(QLatin1String("SENHA="))) senha = l.mid(6).trimmed();
    }
    bool ok = false;
    if (f == QLatin1String("recusa")) leitura.mensagem = QStringLiteral("CARTAO INVALIDO");
    else if (f == QLatin1String("silencio")) leitura.mensagem = QStringLiteral("TEMPO ESGOTADO NO PINPAD");
    else if (f == QLatin1String("lixo")) {
        leitura.cartao = leitura.cartaoMascarado = leitura.cartaoCriptografado = lixo();
        leitura.blocoSenha = lixo();
        ok = true;
    } else if (cartao.isEmpty() || !SoDigitos(cartao) || senha.isEmpty()) {
        leitura.mensagem = QStringLiteral("OPERACAO CANCELADA NO PINPAD");
    } else {
        leitura.cartao = cartao;
        leitura.cartaoMascarado = cartao.left(6) + QString(qMax<qsizetype>(0, cartao.size() - 10), u'*') + cartao.right(4);
        leitura.cartaoCriptografado = CripteCartao(cartao);
        leitura.blocoSenha = QStringLiteral("04") + senha;
        ok = true;
    }
    a.anote(QStringLiteral("SITEF_ValidaCartaoCorrentista(%1, %2, %3) = %4 %5")
                .arg(loja, terminal, valor, ok ? QStringLiteral("T") : QStringLiteral("F"), leitura.cartaoMascarado));
    return ok;
}

QString VarnelSimulada::ChameERP(const QString& funcao, const QStringList& args) {
    const ArquivoSimulado a{pasta_};
    const QString f = a.falha(funcao);
    const auto arg = [&args](int i) { return i < args.size() ? args[i] : QString(); };
    QString r;
    if (f == QLatin1String("silencio")) r.clear();
    else if (f == QLatin1String("lixo")) r = lixo();
    else if (f == QLatin1String("recusa")) r = resposta(QStringLiteral("5"), QStringLiteral("TRANSACAO NEGADA PELO ERP"));
    else {
        QStringList cartoes = a.linhas("CARTOES.TXT"), requisicoes = a.linhas("REQUISICOES.TXT"),
                    tickets = a.linhas("TICKETS.TXT"), transacoes = a.linhas("TRANSACOES.TXT");
        const auto cartaoDe = [&](const QString& criptografado) { return a.procure(cartoes, decripteCartao(criptografado)); };
        const auto senhaConfere = [&](int i, const QString& senhaCrip) {
            return MD5Texto(cartoes[i].section(u'|', 1, 1).trimmed()).toUpper() == senhaCrip;
        };
        const auto autorize = [&](QStringList& tabela, int i, int colunaSaldo, const QString& nsu, const QString& tipo,
                                  const QString& valorTexto) {
            QStringList campos = tabela[i].split(u'|');
            const Valor valor = TextoToValor(valorTexto), saldo = TextoToValor(campos.value(colunaSaldo));
            if (valor.bruto() <= 0) return resposta(QStringLiteral("7"), QStringLiteral("VALOR INVALIDO"));
            if (valor > saldo) return resposta(QStringLiteral("6"), QStringLiteral("SALDO INSUFICIENTE"));
            if (a.procure(transacoes, nsu) >= 0) return resposta(QStringLiteral("8"), QStringLiteral("NSU REPETIDO"));
            campos[colunaSaldo] = ValorToTexto(saldo - valor);
            tabela[i] = campos.join(u'|');
            const QString autorizacao = autorizacaoNova(a);
            transacoes << QStringList{nsu, tipo, ValorToTexto(valor), autorizacao, QStringLiteral("AUTORIZADA")}.join(u'|');
            a.grave("TRANSACOES.TXT", transacoes);
            return resposta(QStringLiteral("0"), QStringLiteral("AUTORIZADA"),
                            {QStringLiteral("AUTORIZACAO=") + autorizacao,
                             QStringLiteral("CLIENTE=") + campos.value(tipo == u"2" ? 1 : 2).trimmed()});
        };
        const auto liquide = [&](const QString& nsu, const QString& de, const QString& para, const QString& repetido) {
            const int i = a.procure(transacoes, nsu);
            if (i < 0) return resposta(para == u"CANCELADA" ? QStringLiteral("2") : QStringLiteral("5"),
                                       QStringLiteral("NSU NAO ENCONTRADO"));
            QStringList campos = transacoes[i].split(u'|');
            if (campos.value(4) == para) return resposta(repetido, QStringLiteral("JA PROCESSADA"));
            if (campos.value(4) != de) return resposta(QStringLiteral("9"), QStringLiteral("SITUACAO INVALIDA"));
            campos[4] = para;
            transacoes[i] = campos.join(u'|');
            a.grave("TRANSACOES.TXT", transacoes);
            return resposta(QStringLiteral("0"), para);
        };
        if (funcao == u"SP_TOTVS_CarregaCamposAutorizacao") {
            const int i = cartaoDe(arg(0));
            if (i < 0) r = resposta(QStringLiteral("3"), QStringLiteral("CARTAO NAO CADASTRADO"));
            else {
                const QStringList c = cartoes[i].split(u'|');
                QStringList outras{QStringLiteral("CLIENTE=") + c.value(2).trimmed()};
                if (c.value(4).contains(u'P')) outras << QStringLiteral("CODIGO_CAMPO=1");
                if (c.value(4).contains(u'O')) outras << QStringLiteral("CODIGO_CAMPO=2");
                r = resposta(QStringLiteral("0"), {}, outras);
            }
        } else if (funcao == u"SP_TOTVS_GereAutorizacaoValor") {
            const int i = cartaoDe(arg(1));
            if (i < 0) r = resposta(QStringLiteral("3"), QStringLiteral("CARTAO NAO CADASTRADO"));
            else if (!senhaConfere(i, arg(2))) r = resposta(QStringLiteral("4"), QStringLiteral("SENHA INVALIDA"));
            else {
                r = autorize(cartoes, i, 3, arg(0), QStringLiteral("1"), arg(9));
                a.grave("CARTOES.TXT", cartoes);
            }
        } else if (funcao == u"SP_TOTVS_GereAutorizacaoRequisicao") {
            const int i = a.procure(requisicoes, arg(1));
            if (i < 0) r = resposta(QStringLiteral("3"), QStringLiteral("REQUISICAO NAO ENCONTRADA"));
            else {
                r = autorize(requisicoes, i, 2, arg(0), QStringLiteral("2"), arg(7));
                a.grave("REQUISICOES.TXT", requisicoes);
            }
        } else if (funcao == u"SP_TOTVS_ConsultaSaldoDisponivel") {
            const int i = cartaoDe(arg(0));
            if (i < 0) r = resposta(QStringLiteral("3"), QStringLiteral("CARTAO NAO CADASTRADO"));
            else if (!senhaConfere(i, arg(1))) r = resposta(QStringLiteral("4"), QStringLiteral("SENHA INVALIDA"));
            else
                r = resposta(QStringLiteral("0"), {},
                             {QStringLiteral("CLIENTE=") + cartoes[i].section(u'|', 2, 2).trimmed(),
                              QStringLiteral("VALORDISPONIVEL=") + cartoes[i].section(u'|', 3, 3).trimmed()});
        } else if (funcao == u"SP_TOTVS_ConsultaSaldoDisponivelRequisicao") {
            const int i = a.procure(requisicoes, arg(0));
            if (i < 0) r = resposta(QStringLiteral("3"), QStringLiteral("REQUISICAO NAO ENCONTRADA"));
            else
                r = resposta(QStringLiteral("0"), {},
                             {QStringLiteral("CLIENTE=") + requisicoes[i].section(u'|', 1, 1).trimmed(),
                              QStringLiteral("VALORDISPONIVEL=") + requisicoes[i].section(u'|', 2, 2).trimmed()});
        } else if (funcao == u"SP_TOTVS_Consulta_Ticket") {
            const int i = a.procure(tickets, arg(0));
            if (i < 0) r = resposta(QStringLiteral("999"), QStringLiteral("TICKET NAO ENCONTRADO"));
            else {
                const QStringList c = tickets[i].split(u'|');
                const QString status = c.value(3).trimmed();
                r = resposta(status == u"DISPONIVEL" ? QStringLiteral("0") : QStringLiteral("5"),
                             status == u"DISPONIVEL" ? QString() : status,
                             {QStringLiteral("VALOR=") + c.value(1).trimmed(), QStringLiteral("CLIENTE=") + c.value(2).trimmed()});
            }
        } else if (funcao == u"SP_TOTVS_Atualiza_Ticket") {
            const int i = a.procure(tickets, arg(0));
            if (i < 0) r = resposta(QStringLiteral("999"), QStringLiteral("TICKET NAO ENCONTRADO"));
            else if (tickets[i].section(u'|', 3, 3).trimmed() != u"DISPONIVEL")
                r = resposta(QStringLiteral("5"), QStringLiteral("TICKET JA UTILIZADO"));
            else {
                QStringList c = tickets[i].split(u'|');
                c[3] = QStringLiteral("USADO");
                tickets[i] = c.join(u'|');
                a.grave("TICKETS.TXT", tickets);
                if (a.procure(transacoes, arg(2)) < 0) {
                    transacoes << QStringList{arg(2), QStringLiteral("3"), c.value(1).trimmed(), arg(0), QStringLiteral("AUTORIZADA")}
                                      .join(u'|');
                    a.grave("TRANSACOES.TXT", transacoes);
                }
                r = resposta(QStringLiteral("0"), {}, {QStringLiteral("CLIENTE=") + c.value(2).trimmed()});
            }
        } else if (funcao == u"SP_TOTVS_ConfirmacaoNSU" || funcao == u"SP_TOTVS_ConfirmacaoNSU_Ticket") {
            r = liquide(arg(0), QStringLiteral("AUTORIZADA"), QStringLiteral("CONFIRMADA"), QStringLiteral("1"));
        } else if (funcao == u"SP_TOTVS_NaoConfirmacaoNSU" || funcao == u"SP_TOTVS_NaoConfirmacaoNSU_Ticket") {
            r = liquide(arg(0), QStringLiteral("AUTORIZADA"), QStringLiteral("CANCELADA"), QStringLiteral("3"));
        }
    }
    // The PIN's digest and the card in clear never reach the journal.
    QStringList mostrados = args;
    if (funcao == u"SP_TOTVS_GereAutorizacaoValor" && mostrados.size() > 2) mostrados[2] = QStringLiteral("***");
    if (funcao == u"SP_TOTVS_ConsultaSaldoDisponivel" && mostrados.size() > 1) mostrados[1] = QStringLiteral("***");
    QString linha = funcao + u'(' + mostrados.join(QStringLiteral(", ")) + QStringLiteral(") = ") +
                    (r.isEmpty() ? QStringLiteral("<silencio>") : r.left(200));
    linha.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    a.anote(linha);
    return r;
}
