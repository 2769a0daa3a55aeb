#include "dfe/servidor/monitoramento_servidor.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int SegundosPostMonitoramento = 5;
const QString ColunasMonitoramento = QStringLiteral(
    "INDEXFIELD, CHAVE_ACESSO, SERIE, NUMERONF, STATUS, MODELO, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, "
    "SPOOLER_DATAHORA_INICIO, SPOOLER_DATAHORA_FIM, MENSAGEM_ERRO, PROTOCOLO_AUTORIZACAO, INDEXFIELD_CUPOM_MAIN");

PostMonitoramento& postInstalado() {
    static PostMonitoramento post;
    return post;
}

QString hostMonitoramento() {
    QStringList config;
    CarregueConfigINI(config);
    return LeiaINIOriginal(QStringLiteral("PDV Server"), QStringLiteral("HostMonitoramento"), config).trimmed();
}

void postPadraoMonitoramento(const QString& url, const QString& texto) {
    static QNetworkAccessManager* rede = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest pedido{QUrl(url)};
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=windows-1252"));
    pedido.setTransferTimeout(SegundosPostMonitoramento * 1000);
    QNetworkReply* resposta = rede->post(pedido, Codec::paraWin1252(texto));
    // Nothing is done with the answer; the reply only has to go.
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
}

// The count of a query with its parameters; -1 when the read failed.
int conteMonitoramento(const QString& sql, const QList<std::pair<QString, ValorSQL>>& parametros) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    for (const auto& [nome, v] : parametros) q->parametro(nome, v);
    if (!BD().FB_OpenQuery(*q)) return -1;
    return q->eof() ? 0 : q->campo(QStringLiteral("QDE")).inteiro();
}

// Adds the block of the first row of the query; false when the read failed.
bool blocoMonitoramento(const QString& prefixo, const QString& condicao,
                        const QList<std::pair<QString, ValorSQL>>& parametros, QStringList& linhas) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first 1 ") + ColunasMonitoramento + QStringLiteral(" from DFE_MAIN ") + condicao);
    for (const auto& [nome, v] : parametros) q->parametro(nome, v);
    if (!BD().FB_OpenQuery(*q)) return false;
    if (q->eof()) return true;
    const auto c = [&](const char* coluna) { return q->campo(QString::fromLatin1(coluna)).texto(); };
    const int status = q->campo(QStringLiteral("STATUS")).inteiro();
    const int32_t cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
    linhas << prefixo + QStringLiteral("SOL_ESTACAO=") + c("SOLICITACAO_ESTACAO")
           << prefixo + QStringLiteral("SOL_DATAHORA=") + c("SOLICITACAO_DATAHORA")
           << prefixo + QStringLiteral("MOD=") + NomeModeloDFe(q->campo(QStringLiteral("MODELO")).inteiro())
           << prefixo + QStringLiteral("SER=") + c("SERIE") << prefixo + QStringLiteral("NUMNF=") + c("NUMERONF")
           << prefixo + QStringLiteral("STATUS=") + QString::number(status)
           << prefixo + QStringLiteral("STATUS_MSG=") + DFe_StatusDescricao(status)
           << prefixo + QStringLiteral("SPOOLER_DTHR_INI=") + c("SPOOLER_DATAHORA_INICIO")
           << prefixo + QStringLiteral("SPOOLER_DTHR_FIM=") + c("SPOOLER_DATAHORA_FIM")
           << prefixo + QStringLiteral("CHAVE=") + c("CHAVE_ACESSO")
           << prefixo + QStringLiteral("PROT=") + c("PROTOCOLO_AUTORIZACAO")
           << prefixo + QStringLiteral("DFE_MAIN=") + c("INDEXFIELD")
           << prefixo + QStringLiteral("CUPOM_MAIN=") + c("INDEXFIELD_CUPOM_MAIN");
    q->feche();
    q->definaSQL(QStringLiteral("select DATA, HORA from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    if (BD().FB_OpenQuery(*q) && !q->eof()) {
        const Valor quando = DiaSerialMinutosToSegundos(q->campo(QStringLiteral("DATA")).inteiro(),
                                                        q->campo(QStringLiteral("HORA")).inteiro());
        linhas << prefixo + QStringLiteral("EMISSAO_DTHR=") + QString::number(quando.parteInteira());
    }
    return true;
}

}  // namespace

QString UrlMonitoramento(const QString& host) {
    // A host given with its port keeps it.
    return QStringLiteral("http://") + host + (host.contains(u':') ? QString() : QStringLiteral(":8088")) +
           QStringLiteral("/pemuws.php?APPID=6169&ACTION=SYNC_PDV_SERVER");
}

void instalePostMonitoramento(PostMonitoramento post) { postInstalado() = std::move(post); }

bool MonteRelatorioMonitoramento(const DadosMonitoramento& d, QString& texto) {
    const EstadoMain& m = frmMain();
    if (!m.ModoDFe()) return false;
    const QDateTime agora = relogio().agora();
    QString cnpj;
    for (QChar ch : m.CNPJ)
        if (ch.isDigit()) cnpj += ch;
    QStringList l;
    l << QStringLiteral("PDV_MACHINE=") + m.NomeMaquina
      << QStringLiteral("PDV_DATA_HORA=") + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
      << QStringLiteral("PDV_VER=") + m.VersaoSistema.toUpper() << QStringLiteral("PDV_UPTIME=") + d.UpTime
      << QStringLiteral("TEMPO_MEDIO_EMISSAO=") + d.TempoMedioEmissaoDica
      << QStringLiteral("AUT_VER=") + d.VersaoAutomacao.toUpper()
      << (m.ModoNFCe() ? QStringLiteral("MODELO=65") : QStringLiteral("MODELO=59"))
      << QStringLiteral("CLI_CODIGO_PEMU=") + d.CodigoClientePemu << QStringLiteral("CLI_REGIAO_PEMU=") + d.RegiaoClientePemu
      << QStringLiteral("CLI_CNPJ=") + cnpj << QStringLiteral("CLI_NOME_FANTASIA=") + m.NomeFantasia
      << QStringLiteral("CLI_RAZAO_SOCIAL=") + m.RazaoSocial << QStringLiteral("CLI_CIDADE=") + m.Cidade
      << QStringLiteral("CLI_UF=") + m.UF << QStringLiteral("CLI_CARTEIRA_SUPORTE=") + d.CarteiraSuporte
      << QStringLiteral("PEMUGAS_VERSAO= ") + d.VersaoPemuGas
      << (d.OperandoEmContingencia ? QStringLiteral("CONT_NFCE=T") : QStringLiteral("CONT_NFCE=F"));
    if (d.OperandoEmContingencia)
        l << QStringLiteral("CONT_NFCE_DESDE=") + d.ContingenciaDesde << QStringLiteral("CONT_NFCE_JUST=") + d.ContingenciaMotivo;

    const QString spooler = m.NomeMaquina;
    const QList<std::pair<QString, ValorSQL>> contingencia{{QStringLiteral("NOME_SPOOLER"), spooler},
                                                           {QStringLiteral("TP_EMIS"), 9},
                                                           {QStringLiteral("STATUS_1"), 1001},
                                                           {QStringLiteral("STATUS_2"), 1003}};
    const QString condicaoCont = QStringLiteral("where (NOME_SPOOLER=:NOME_SPOOLER) AND (TP_EMIS = :TP_EMIS) "
                                                "AND (STATUS in (:STATUS_1, :STATUS_2))");
    const int cont = conteMonitoramento(QStringLiteral("select count(INDEXFIELD) as QDE from DFE_MAIN ") + condicaoCont, contingencia);
    if (cont < 0) return false;
    l << QStringLiteral("F_CONT_QDE_DOCS=") + QString::number(cont);
    if (cont != 0 && !blocoMonitoramento(QStringLiteral("F_CONT_PRI_DOC_"), condicaoCont + QStringLiteral(" Order by INDEXFIELD asc"),
                                         contingencia, l))
        return false;

    const QList<std::pair<QString, ValorSQL>> timeOut{{QStringLiteral("NOME_SPOOLER"), spooler}, {QStringLiteral("STATUS"), 901}};
    const QString condicaoTout = QStringLiteral("where (NOME_SPOOLER = :NOME_SPOOLER) AND (STATUS=:STATUS)");
    const int tout = conteMonitoramento(QStringLiteral("select count(INDEXFIELD) as QDE from DFE_MAIN ") + condicaoTout, timeOut);
    if (tout < 0) return false;
    l << QStringLiteral("F_TOUT_QDE_DOCS=") + QString::number(tout);
    if (tout != 0 && !blocoMonitoramento(QStringLiteral("F_TOUT_PRI_DOC_"), condicaoTout + QStringLiteral(" order by INDEXFIELD asc"),
                                         timeOut, l))
        return false;

    if (!blocoMonitoramento(QStringLiteral("F_ON_ULT_DOC_"),
                            QStringLiteral("where (NOME_SPOOLER = :NOME_SPOOLER) AND (STATUS in (1000, 1002)) "
                                           "order by INDEXFIELD desc"),
                            {{QStringLiteral("NOME_SPOOLER"), spooler}}, l))
        return false;
    texto = l.join(QStringLiteral("\r\n"));
    return true;
}

bool EnvieMonitoramentoServidor(const DadosMonitoramento& dados) {
    if (!frmMain().ModoDFe()) return false;
    const QString log = QDir::current().filePath(QStringLiteral("SERVER_CLOUD_MONITOR.LOG"));
    const bool comLog = QFileInfo::exists(log);
    QString texto;
    if (!MonteRelatorioMonitoramento(dados, texto)) return false;
    if (comLog) AdicioneLinhaArquivo(log, texto);
    const QString host = hostMonitoramento();
    const QString url = host.isEmpty() ? QString() : UrlMonitoramento(host);
    if (const PostMonitoramento& post = postInstalado()) post(url, texto);
    else if (!url.isEmpty()) postPadraoMonitoramento(url, texto);
    return true;
}
