#include "dfe/fila/dfe_main.h"

#include "common/codec.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <atomic>

int DFe_ModeloDoTipo(int tipo) {
    switch (tipo) {
    case TipoDFe::NFe: return 55;
    case TipoDFe::SAT: return 59;
    case TipoDFe::NFCe: return 65;
    case TipoDFe::CancelamentoNFe: return 559;
    case TipoDFe::CancelamentoSAT: return 599;
    case TipoDFe::CancelamentoNFCe: return 659;
    default: return 999;
    }
}

QString DFe_TipoNome(int tipo) {
    switch (tipo) {
    case TipoDFe::NFe: return QStringLiteral("NFe");
    case TipoDFe::SAT: return QStringLiteral("SAT");
    case TipoDFe::NFCe: return QStringLiteral("NFCe");
    default: return {};
    }
}

QString DFe_StatusDescricao(int status) {
    switch (status) {
    case 0: return QStringLiteral("PENDENTE");
    case 10: return QStringLiteral("EM PROCESSAMENTO PELO SERVIDOR");
    case 11: return QStringLiteral("EMITINDO");
    case 900: return QStringLiteral("SAT - REJEITADO");
    case 901: return QStringLiteral("SEM RESPOSTA DA SEFAZ (TIME-OUT)");
    case 902: return QStringLiteral("REJEITADO (NUMERAÇÃO NÃO CONSUMIDA)");
    case 903: return QStringLiteral("REJEITADO (NUMERAÇÃO CONSUMIDA)");
    case 904: return QStringLiteral("SEM RESPOSTA DO SERVIDOR DOS PDVs");
    case 908: return QStringLiteral("INUTILIZAÇÃO DE NÚMERO NÃO REALIZADA");
    case 909: return QStringLiteral("CANCELAMENTO DE DOCUMENTO NÃO REALIZADO");
    case 911: return QStringLiteral("SEM CONEXÃO COM A SEFAZ (NUMERAÇÃO NÃO CONSUMIDA)");
    case 999: return QStringLiteral("ERRO DE CONFIGURAÇÃO");
    case 1000: return QStringLiteral("DOCUMENTO EMITIDO COM SUCESSO!");
    case 1001: return QStringLiteral("DOCUMENTO EMITIDO EM CONTINGÊNCIA - ENVIO PENDENTE");
    case 1002:
        return QStringLiteral("DOCUMENTO EMITIDO EM CONTINGÊNCIA E TRANSMITIDO COM SUCESSO PARA A SEFAZ");
    case 1003: return QStringLiteral("DOCUMENTO EM CONTINGÊNCIA TRANSMITIDO E REJEITADO NA SEFAZ");
    case 1004: return QStringLiteral("USO DENEGADO");
    case 1009:
    case 91009: return QStringLiteral("CANCELAMENTO REGISTRADO COM SUCESSO NA SEFAZ");
    case 1010: return QStringLiteral("INUTILIZAÇÃO REGISTRADA COM SUCESSO NA SEFAZ");
    case 91001: return QStringLiteral("CANCELAMENTO EMITIDO EM CONTINGÊNCIA - ENVIO PENDENTE");
    default:
        return QStringLiteral("STATUS \"%1\" NÃO RECONHECIDO!").arg(status);
    }
}

namespace {

const QSet<QString>& colunasDFeMain() {
    static const QSet<QString> colunas{
        QStringLiteral("INDEXFIELD_CUPOM_MAIN"), QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT"),
        QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), QStringLiteral("MODELO"),
        QStringLiteral("SERIE"), QStringLiteral("NUMERONF"), QStringLiteral("STATUS"),
        QStringLiteral("NOME_SPOOLER"), QStringLiteral("SOLICITACAO_ESTACAO"),
        QStringLiteral("SOLICITACAO_DATAHORA"), QStringLiteral("SPOOLER_DATAHORA_INICIO"),
        QStringLiteral("SPOOLER_DATAHORA_FIM"), QStringLiteral("TP_AMB"), QStringLiteral("TP_EMIS"),
        QStringLiteral("XML_PEDIDO"), QStringLiteral("XML_RETORNO"), QStringLiteral("CHAVE_ACESSO"),
        QStringLiteral("PROTOCOLO_AUTORIZACAO"), QStringLiteral("MENSAGEM_ERRO"),
        QStringLiteral("SYNC_DFE_001"), QStringLiteral("SYNC_INTEGRACAO"),
        QStringLiteral("TIMEOUT_OWNER"), QStringLiteral("SYNC_XML_INTEGRACAO"),
        QStringLiteral("SYNC_NOTA_SEGURA")};
    return colunas;
}

}  // namespace

QByteArray DFe_BytesXML(const QString& xml) { return xml.toUtf8(); }

QString DFe_TextoXML(const QByteArray& bytes) { return Codec::deUtf8OuWin1252(bytes); }

bool DFe_ColunaXML(const QString& coluna) {
    const QString nome = coluna.trimmed().toUpper();
    return nome == QLatin1String("XML_PEDIDO") || nome == QLatin1String("XML_RETORNO");
}

bool DFe_RetorneDados(int32_t id, DadosDFe& d) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "select INDEXFIELD, INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, "
        "INDEXFIELD_DFE_CANCELAMENTO, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, "
        "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_INICIO, SPOOLER_DATAHORA_FIM, "
        "TP_AMB, TP_EMIS, XML_PEDIDO, XML_RETORNO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, "
        "MENSAGEM_ERRO, SYNC_DFE_001, SYNC_INTEGRACAO, TIMEOUT_OWNER, SYNC_XML_INTEGRACAO "
        "from DFE_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    const bool achou = BD().FB_OpenQuery(*q) && !q->eof();
    if (achou) {
        auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
        d = DadosDFe{};
        d.INDEXFIELD = c("INDEXFIELD").inteiro();
        d.INDEXFIELD_CUPOM_MAIN = c("INDEXFIELD_CUPOM_MAIN").inteiro();
        d.INDEXFIELD_CUPOM_MAIN_TIMEOUT = c("INDEXFIELD_CUPOM_MAIN_TIMEOUT").inteiro();
        d.INDEXFIELD_DFE_CANCELAMENTO = c("INDEXFIELD_DFE_CANCELAMENTO").inteiro();
        d.MODELO = c("MODELO").inteiro();
        d.SERIE = c("SERIE").inteiro();
        d.NUMERONF = c("NUMERONF").inteiro();
        d.STATUS = c("STATUS").inteiro();
        d.NOME_SPOOLER = c("NOME_SPOOLER").texto();
        d.SOLICITACAO_ESTACAO = c("SOLICITACAO_ESTACAO").texto();
        d.SOLICITACAO_DATAHORA = c("SOLICITACAO_DATAHORA").dataHora();
        d.SPOOLER_DATAHORA_INICIO = c("SPOOLER_DATAHORA_INICIO").dataHora();
        d.SPOOLER_DATAHORA_FIM = c("SPOOLER_DATAHORA_FIM").dataHora();
        d.TP_AMB = c("TP_AMB").inteiro();
        d.TP_EMIS = c("TP_EMIS").inteiro();
        d.XML_PEDIDO = DFe_TextoXML(c("XML_PEDIDO").bytes());
        d.XML_RETORNO = DFe_TextoXML(c("XML_RETORNO").bytes());
        d.CHAVE_ACESSO = c("CHAVE_ACESSO").texto();
        d.PROTOCOLO_AUTORIZACAO = c("PROTOCOLO_AUTORIZACAO").texto();
        d.MENSAGEM_ERRO = c("MENSAGEM_ERRO").texto();
        d.SYNC_DFE_001 = c("SYNC_DFE_001").inteiro();
        d.SYNC_INTEGRACAO = c("SYNC_INTEGRACAO").texto();
        d.TIMEOUT_OWNER = c("TIMEOUT_OWNER").texto();
        d.SYNC_XML_INTEGRACAO = c("SYNC_XML_INTEGRACAO").texto();
    }
    q->feche();
    t->confirme();
    return achou;
}

namespace {

// One column of one row set to `expressao` (a parameter of its name, or an SQL expression),
// committed at once; logged as `mostrado`.
bool atualizeCampoDFe(int32_t id, const QString& nome, const QString& expressao, const ValorSQL* valor,
                      const QString& mostrado, const QString& rotina) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DFE_MAIN set %1 = %2 where INDEXFIELD = :INDEXFIELD").arg(nome, expressao));
    if (valor) {
        const auto* xml = std::get_if<QString>(&valor->dados());
        q->parametro(nome, xml && DFe_ColunaXML(nome) ? ValorSQL(DFe_BytesXML(*xml)) : *valor);
    }
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    const bool ok = BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    QString texto = QStringLiteral("(") + rotina + QStringLiteral(") ") + nome + mostrado;
    if (!ok) texto += QStringLiteral(" (FALHOU)");
    DFe_GraveLogDebug(id, texto);
    if (nome == QLatin1String("STATUS")) DFe_GraveLogStatus(id, texto);
    return ok;
}

}  // namespace

namespace {

std::atomic<int64_t> conflitosAguardados{0};

// The documents' XML would drown the log: those columns are named, not copied.
QString valorMostrado(const QString& nome, const ValorSQL& valor) {
    if (nome.startsWith(QLatin1String("XML_"))) return {};
    const auto& d = valor.dados();
    if (const auto* i = std::get_if<int64_t>(&d)) return QStringLiteral(" = ") + QString::number(*i);
    if (const auto* s = std::get_if<QString>(&d)) return QStringLiteral(" = ") + *s;
    if (const auto* dh = std::get_if<QDateTime>(&d))
        return QStringLiteral(" = ") + dh->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return valor.nulo() ? QStringLiteral(" = NULL") : QString();
}

}  // namespace

bool DFe_AtualizeCampo(int32_t id, const QString& coluna, const ValorSQL& valor,
                       const QString& rotina) {
    const QString nome = coluna.trimmed().toUpper();
    // The column's name goes into the statement's text: only DFE_MAIN's own names may.
    if (!colunasDFeMain().contains(nome)) return false;
    return atualizeCampoDFe(id, nome, QStringLiteral(":") + nome, &valor, valorMostrado(nome, valor), rotina);
}

int64_t DFe_ConflitosAguardados() { return conflitosAguardados.load(); }

bool DFe_AtualizeCampos(int32_t id, const std::vector<CampoDFe>& campos, bool marcaFim, const QString& rotina,
                        int limiteConflitoMs) {
    QStringList atribuicoes, nomes;
    for (const CampoDFe& c : campos) {
        const QString nome = c.coluna.trimmed().toUpper();
        if (!colunasDFeMain().contains(nome) || nomes.contains(nome)) return false;
        nomes << nome;
        atribuicoes << nome + QStringLiteral(" = :") + nome;
    }
    if (marcaFim) atribuicoes << QStringLiteral("SPOOLER_DATAHORA_FIM = current_timestamp");
    if (atribuicoes.isEmpty()) return true;
    QElapsedTimer desde;
    desde.start();
    bool ok = false;
    for (;;) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("update DFE_MAIN set ") + atribuicoes.join(QStringLiteral(", ")) +
                     QStringLiteral(" where INDEXFIELD = :INDEXFIELD"));
        for (int i = 0; i < int(campos.size()); ++i) {
            const auto* xml = std::get_if<QString>(&campos[size_t(i)].valor.dados());
            q->parametro(nomes[i], xml && DFe_ColunaXML(nomes[i]) ? ValorSQL(DFe_BytesXML(*xml)) : campos[size_t(i)].valor);
        }
        q->parametro(QStringLiteral("INDEXFIELD"), id);
        if ((t->ativa() || t->inicie()) && q->execute()) {
            q->feche();
            if (t->confirme()) {
                ok = true;
                break;
            }
        }
        const bool conflito = q->erro().conflito() || t->erro().conflito();
        q->feche();
        t->desfaca();
        if (!conflito || desde.elapsed() >= limiteConflitoMs) break;
        conflitosAguardados.fetch_add(1);
        // The other transaction is a short one: its station's or spooler's single update.
        QThread::msleep(50);
    }
    for (int i = 0; i < int(campos.size()); ++i) {
        QString texto = QStringLiteral("(") + rotina + QStringLiteral(") ") + nomes[i] +
                        valorMostrado(nomes[i], campos[size_t(i)].valor);
        if (!ok) texto += QStringLiteral(" (FALHOU)");
        DFe_GraveLogDebug(id, texto);
        if (nomes[i] == QLatin1String("STATUS")) DFe_GraveLogStatus(id, texto);
    }
    return ok;
}

bool DFe_MarqueFimAtendimento(int32_t id, const QString& rotina) {
    return atualizeCampoDFe(id, QStringLiteral("SPOOLER_DATAHORA_FIM"), QStringLiteral("current_timestamp"), nullptr,
                            QStringLiteral(" = current_timestamp"), rotina);
}
