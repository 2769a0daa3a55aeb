#include "dfe/servidor/sync_dfe.h"

#include "dfe/sat/status_sat.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/spooler_servidor.h"
#include "registry/nozzles/bicos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char* const ColunasSyncDFeMain1[] = {"INDEXFIELD", "INDEXFIELD_CUPOM_MAIN", "INDEXFIELD_DFE_CANCELAMENTO", "MODELO",
                                           "SERIE", "NUMERONF", "STATUS", "NOME_SPOOLER", "SOLICITACAO_ESTACAO",
                                           "SOLICITACAO_DATAHORA", "SPOOLER_DATAHORA_INICIO", "SPOOLER_DATAHORA_FIM",
                                           "TP_AMB", "TP_EMIS"};
const char* const ColunasSyncDFeMain2[] = {"CHAVE_ACESSO", "PROTOCOLO_AUTORIZACAO", "MENSAGEM_ERRO"};
const char* const ColunasSyncCupom[] = {
    "INDEXFIELD", "CLIENT_POST", "SERVER_FLUSH", "IDCOPIA", "CANCELADO", "SYNC", "DATA", "HORA", "COD_CAIXA",
    "NUMERO_COO", "NUMERO_CCF", "NUMERO_GNF", "GT_INICIAL", "GT_FINAL", "DATA_MOVIMENTO", "NUMERO_REDUCAO",
    "NUMERO_SERIE_ECF", "CLIENTE_NOME", "CLIENTE_COD", "CLIENTE_CODPEMU", "CPFCNPJ", "PLACA", "IE", "ODOMETRO",
    "VENDEDOR_COD", "VENDEDOR_CODPEMU", "OPERADOR_CODPEMU", "DESCACRES", "TOTAL", "ASSOCIADO_COD",
    "FROTA_COD_TRANSACAO", "DADOS_ADICIONAIS", "CHECKSUM", "NUMERO_SERIED"};
const char* const ColunasSyncPgto[] = {"INDEXFIELD_CUPOM_MAIN", "SEQ", "FORMAPG_COD", "FORMAPG_CODPEMU", "DATA_DEPOSITO",
                                       "VALOR", "DADOS_ADICIONAIS", "SITEF_NSU", "SITEF_MOD_C100", "SITEF_AUTORIZACAO",
                                       "SITEF_BIN"};
const char* const ColunasSyncItens1[] = {"INDEXFIELD_CUPOM_MAIN", "CANCELADO", "CANCELADO_ANDAMENTO", "NUMERO_SERIE_ECF",
                                         "NUMERO_ITEM", "VENDEDOR_CODPEMU", "TIPOITEM", "BICO_COD"};
const char* const ColunasSyncItens2[] = {
    "BICO_CODPEMU", "PRODUTO_COD", "PRODUTO_CODPEMU", "PRODUTO_UNMEDIDA", "PRODUTO_CODBARRAS", "PRODUTO_DESC",
    "PRODUTO_FIGURACAO", "ALIQUOTA_ICMS", "ICMSST", "ISENTO", "NAO_INCIDENCIA", "PRECO_TABELA", "PRECO_VENDA",
    "PRECO_CUSTO", "QUANTIDADE", "DESCACRES_ITEM", "TOTAL", "AUTOMACAO_QDE", "AUTOMACAO_HORA", "AUTOMACAO_DATA",
    "AUTOMACAO_ENC", "CHAVE_ABAST", "INDEXFIELD_PEMUAUT", "CHECKSUM"};
const char* const ColunasSyncCancelado[] = {
    "INDEXFIELD_CUPOM", "COD_CAIXA", "RESPONSAVEL_CANCELAMENTO_CODPEMU", "DATAHORA_CANCELAMENTO", "IDCOPIA",
    "NUM_SERIE_ECF", "VALOR", "MOTIVO_CANCELAMENTO", "OBS", "CLIENTE_NOME", "CPFCNPJ"};

constexpr int StatusNotaSegura[] = {1000, 1009, 91009, 1010, 1002, 1004};

// The value of a column as the database layer gives it; empty for a column this schema lacks.
QString valorSync(const Consulta& q, const char* coluna) {
    const QString nome = QString::fromLatin1(coluna);
    if (!q.existeCampo(nome)) return QString();
    return DFe_ColunaXML(nome) ? DFe_TextoXML(q.campo(nome).bytes()) : q.campo(nome).texto();
}

template <size_t N>
void linhasSync(const Consulta& q, const QString& prefixo, const char* const (&colunas)[N], QStringList& l) {
    for (const char* c : colunas) l << prefixo + QString::fromLatin1(c) + u'=' + valorSync(q, c);
}

QString digitosSync(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c.isDigit()) r += c;
    return r;
}

// The text after the first "=" of the version file's line 2.
QString versaoLauncher(const QString& arquivo) {
    QFile f(QDir::current().filePath(arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> linhas = f.readAll().split('\n');
    if (linhas.size() < 2) return {};
    const QString linha = Codec::deWin1252(linhas[1]).trimmed();
    const qsizetype igual = linha.indexOf(u'=');
    return igual < 0 ? QString() : linha.mid(igual + 1);
}

bool jarPresente(int job) {
    return QFileInfo::exists(QDir::current().filePath(QStringLiteral("SYNC_DFE_00%1.JAR").arg(job)));
}

QString agoraSync() { return relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

}  // namespace

QString SincronismoDFe::NomeArquivoSync001(int32_t id) {
    const QString cnpj = digitosSync(frmMain().CNPJ).rightJustified(14, u'0');
    return caminho(caminho(frmMain().PastaDados, QStringLiteral("SYNC_DFE_001")),
                   QStringLiteral("SYNC_DFE_001_%1_%2.SYN").arg(id, 10, 10, QLatin1Char('0')).arg(cnpj));
}

QString SincronismoDFe::NomeArquivoSync002() const {
    return caminho(caminho(frmMain().PastaDados, QStringLiteral("SYNC_DFE_002")),
                   QStringLiteral("SYNC_DFE_002_SAT_") + RegiaoClientePemu + u'_' + CodigoClientePemu + u'_' +
                       frmMain().NomeMaquina + QStringLiteral(".SYN"));
}

QStringList SincronismoDFe::linhasIdentificacao(bool sempre) const {
    const EstadoMain& m = frmMain();
    QStringList l;
    l << QStringLiteral("CLIENTE.CODIGO_PEMU=") + CodigoClientePemu << QStringLiteral("CLIENTE.REGIAO_PEMU=") + RegiaoClientePemu;
    if (sempre || EnviarIdentificacao)
        l << QStringLiteral("CLIENTE.CNPJ=") + digitosSync(m.CNPJ) << QStringLiteral("CLIENTE.NOME FANTASIA=") + m.NomeFantasia
          << QStringLiteral("CLIENTE.RAZAO SOCIAL=") + m.RazaoSocial << QStringLiteral("CLIENTE.CIDADE=") + m.Cidade
          << QStringLiteral("CLIENTE.UF=") + m.UF;
    return l;
}

bool SincronismoDFe::ExporteDFeParaSync(int32_t id, const QString& arquivo) {
    const EstadoMain& m = frmMain();
    if (!m.ModoDFe()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from DFE_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    QStringList l;
    l << QStringLiteral("EXP.DATA_HORA=") + agoraSync() << QStringLiteral("EXP.MACHINE=") + m.NomeMaquina
      << QStringLiteral("EXP.VER=") + m.VersaoSistema.toUpper();
    l << linhasIdentificacao(false);
    linhasSync(*q, QStringLiteral("DFE_MAIN."), ColunasSyncDFeMain1, l);
    // The stored XMLs go as they are, their own line breaks kept.
    l << QStringLiteral("DFE_MAIN.XML_PEDIDO==") + valorSync(*q, "XML_PEDIDO")
      << QStringLiteral("DFE_MAIN.XML_RETORNO==") + valorSync(*q, "XML_RETORNO");
    linhasSync(*q, QStringLiteral("DFE_MAIN."), ColunasSyncDFeMain2, l);
    const int32_t cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
    q->feche();

    q->definaSQL(QStringLiteral("select * from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    if (!BD().FB_OpenQuery(*q)) return false;
    if (!q->eof()) {
        linhasSync(*q, QStringLiteral("CUPOM_MAIN."), ColunasSyncCupom, l);
        q->feche();
        q->definaSQL(QStringList{QStringLiteral("select * from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = ") + QString::number(cupom),
                                 QStringLiteral("order by SEQ")});
        if (!BD().FB_OpenQuery(*q)) return false;
        for (; !q->eof(); q->proximo()) linhasSync(*q, QStringLiteral("CUPOM_PGTO."), ColunasSyncPgto, l);
        q->feche();
        q->definaSQL(QStringLiteral("select * from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM order by NUMERO_ITEM"));
        q->parametro(QStringLiteral("CUPOM"), cupom);
        if (!BD().FB_OpenQuery(*q)) return false;
        for (; !q->eof(); q->proximo()) {
            linhasSync(*q, QStringLiteral("CUPOM_ITENS."), ColunasSyncItens1, l);
            const int32_t bico = q->campo(QStringLiteral("BICO_COD")).inteiro();
            RegBico r;
            if (bico > 0 && ReturnBico_ByIndex(bico, r))
                l << QStringLiteral("CUPOM_ITENS.BICO_LMC=") + QString::number(r.leia<"CodigoVenda">())
                  << QStringLiteral("CUPOM_ITENS.TANQUE_LMC=") + QString::number(r.leia<"TanqueLMC">())
                  << QStringLiteral("CUPOM_ITENS.SIGLA_COMB=") + r.leia<"SiglaTanque">()
                  << QStringLiteral("CUPOM_ITENS.ID_BOMBA=") + r.leia<"IDBomba">();
            linhasSync(*q, QStringLiteral("CUPOM_ITENS."), ColunasSyncItens2, l);
        }
        q->feche();
        q->definaSQL(QStringLiteral("select * from CUPOM_ITENS_CARPRO where INDEXFIELD_CUPOM_MAIN = :CUPOM order by NUMERO_ITEM"));
        q->parametro(QStringLiteral("CUPOM"), cupom);
        if (!BD().FB_OpenQuery(*q)) return false;
        for (; !q->eof(); q->proximo())
            l << QStringLiteral("CUPOM_ITENS_CARPRO.INDEXFIELD_CUPOM_MAIN=") + valorSync(*q, "INDEXFIELD_CUPOM_MAIN")
              << QStringLiteral("CUPOM_ITENS_CARPRO.NUMERO_ITEM=") + valorSync(*q, "NUMERO_ITEM")
              << QStringLiteral("CUPOM_ITENS_CARPRO.CARACTERISTICA=") + valorSync(*q, "CARACTERISTICA");
        q->feche();
        q->definaSQL(QStringLiteral("select * from CUPOM_CANCELADO where INDEXFIELD_CUPOM= ") + QString::number(cupom));
        if (!BD().FB_OpenQuery(*q)) return false;
        if (!q->eof()) linhasSync(*q, QStringLiteral("CUPOM_CANCELADO."), ColunasSyncCancelado, l);
    }
    q->feche();
    t->confirme();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // The XMLs' own line breaks make lines of the file: the check lines count them all.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    if (!SalveListaComControleAntigo(l.join(QStringLiteral("\r\n")).split(quebra), arquivo, SyncDFeP1, SyncDFeP2))
        return false;
    EnviarIdentificacao = false;
    return true;
}

int SincronismoDFe::pendentes(const QString& tabela) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ") + tabela +
                 QStringLiteral(" WHERE (UPL_DONE is null) AND (FILENAME is not null OR FILENAME != '')"));
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    return q->campo(QStringLiteral("TOTAL")).inteiro();
}

QStringList SincronismoDFe::ArgumentosLauncher(int job) const {
    const EstadoMain& m = frmMain();
    const ConfigBancoDados& bd = m.BancoServer;
    const QString tabela = QStringLiteral("SYNC_DFE_00%1").arg(job);
    // The credentials in a file only this user reads, rewritten each start.
    const QString credenciais = caminho(m.PastaTemp, tabela + QStringLiteral(".BDC"));
    QDir().mkpath(m.PastaTemp);
    SubstituaArquivo(credenciais, Codec::paraWin1252(QStringLiteral("USUARIO=") + bd.Usuario + QStringLiteral("\r\nSENHA=") +
                                                     bd.Senha + QStringLiteral("\r\n")));
    QFile::setPermissions(credenciais, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {comBarra(QDir::currentPath()) + tabela + QStringLiteral(".jar"),
            QStringLiteral("/BDe:") + bd.Maquina,
            QStringLiteral("/BDp:") + QString::number(bd.Porta),
            QStringLiteral("/BDc:") + credenciais,
            QStringLiteral("/BD:") + comBarra(bd.Path) + QStringLiteral("PEMUPDV_SERVER.FDB"),
            QStringLiteral("/BDt:") + tabela,
            QStringLiteral("/To:upload.pemusistemas.com.br"),
            QStringLiteral("/Pt:13540"),
            QStringLiteral("/NFO:") + tabela + QStringLiteral(".VER"),
            QStringLiteral("/FL:") + tabela + QStringLiteral(".LCK")};
}

void SincronismoDFe::inicieLauncher(int job) {
    const QString programa = caminho(frmMain().PastaPrograma, QString::fromLatin1(ProgramaLauncherSync));
    const QStringList argumentos = ArgumentosLauncher(job);
    // A launcher that does not start is started again on the next run.
    if (IniciarLauncher) IniciarLauncher(programa, argumentos);
    else ExecuteComando(programa, argumentos);
}

int SincronismoDFe::ProcesseSyncDFe001() {
    if (!frmMain().ModoDFe()) return 0;
    if (!jarPresente(1)) {
        DataHora001 = QStringLiteral("Recurso INATIVO");
        return 0;
    }
    DataHora001 = agoraSync();
    if (const QString v = versaoLauncher(QStringLiteral("SYNC_DFE_001.VER")); !v.isEmpty()) VersaoJAR = v;
    QList<std::pair<int32_t, QDateTime>> docs;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("SELECT INDEXFIELD, SPOOLER_DATAHORA_FIM FROM DFE_MAIN WHERE SYNC_DFE_001 is null OR "
                                    "SYNC_DFE_001 = 0 ORDER BY INDEXFIELD"));
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo())
                docs << std::pair{q->campo(QStringLiteral("INDEXFIELD")).inteiro(),
                                  q->campo(QStringLiteral("SPOOLER_DATAHORA_FIM")).dataHora()};
    }
    int exportados = 0;
    if (!docs.isEmpty()) {
        QDir().mkpath(caminho(frmMain().PastaDados, QStringLiteral("SYNC_DFE_001")));
        QElapsedTimer prazo;
        prazo.start();
        // The transmitter, another process, stamps the end: its age is counted from when this run
        // first saw it ended, on this process's counter, so no clock's step moves it. An empty end
        // reads as long ago.
        const qint64 agora = relogio().milissegundos();
        QHash<int32_t, FimVisto> vistos;
        for (const auto& [id, fim] : docs) {
            if (!fim.isValid()) continue;
            const auto v = fimVisto_.constFind(id);
            vistos.insert(id, v != fimVisto_.cend() && v->fim == fim ? *v : FimVisto{fim, agora});
        }
        fimVisto_ = std::move(vistos);
        for (const auto& [id, fim] : docs) {
            // A document gets a minute after its end before it goes.
            if (!fim.isValid() || agora - fimVisto_.value(id).visto >= 60000) {
                const QString arquivo = NomeArquivoSync001(id);
                if (ExporteDFeParaSync(id, arquivo)) {
                    ConsultaPtr q;
                    TransacaoPtr t;
                    BD().FB_CriarQueryServer(q, t);
                    q->definaSQL(QStringLiteral("SELECT NEXT VALUE FOR SYNC_DFE_001_G1 AS GEN_ID FROM RDB$DATABASE"));
                    int32_t chave = 0;
                    if (BD().FB_OpenQuery(*q) && !q->eof()) chave = q->campo(QStringLiteral("GEN_ID")).inteiro();
                    q->feche();
                    bool ok = chave > 0;
                    if (ok) {
                        q->definaSQL(QStringLiteral(
                            "insert into SYNC_DFE_001 (INDEXFIELD, AGENT_ID, AGENT_SESSION, AGENT_REF, FILENAME, SERVER_FOLDER, "
                            "SERVER_FILENAME, UPL_PERC_DONE) values (:INDEXFIELD, 'PEMUPDV', 'DFE_MAIN', :AGENT_REF, :FILENAME, "
                            "'SYNC_DFE_001', '', 0)"));
                        q->parametro(QStringLiteral("INDEXFIELD"), chave);
                        q->parametro(QStringLiteral("AGENT_REF"), QString::number(id));
                        q->parametro(QStringLiteral("FILENAME"), arquivo);
                        ok = q->execute();
                    }
                    if (ok) {
                        q->definaSQL(QStringLiteral(" UPDATE DFE_MAIN SET SYNC_DFE_001 = :SYNC_DFE_001 WHERE (INDEXFIELD = :INDEXFIELD)"));
                        q->parametro(QStringLiteral("SYNC_DFE_001"), chave);
                        q->parametro(QStringLiteral("INDEXFIELD"), id);
                        ok = q->execute();
                    }
                    if (ok && t->confirme()) ++exportados;
                    else t->desfaca();
                }
            }
            if (prazo.elapsed() > 5000) break;
        }
    }
    const int pendente = pendentes(QStringLiteral("SYNC_DFE_001"));
    Qde001 = QString::number(pendente);
    if (pendente == 0) return 0;
    inicieLauncher(1);
    return exportados;
}

QStringList SincronismoDFe::LinhasSAT(const DadosSATSync& s) const {
    const EstadoMain& m = frmMain();
    QStringList l;
    l << QStringLiteral("EXP.DATA_HORA=") + agoraSync() << QStringLiteral("EXP.MACHINE=") + m.NomeMaquina
      << QStringLiteral("EXP.VER=") + m.VersaoSistema.toUpper() << QStringLiteral("EXP.UPTIME=") + UpTime;
    l << linhasIdentificacao(true);
    l << QStringLiteral("SAT.EMISSAO_CERTIFICADO_DIGITAL=") + s.EmissaoCertificado
      << QStringLiteral("SAT.VALIDADE_CERTIFICADO_DIG=") + s.ValidadeCertificado
      << QStringLiteral("SAT.NUMERO_SERIE=") + s.NumeroSerie << QStringLiteral("SAT.MODELO=") + s.Modelo
      << QStringLiteral("SAT.BATERIA=") + QString::number(s.Bateria)
      << QStringLiteral("SAT.CAPACIDADE_TOTAL=") + ConvertaTamanhoParaBytes(s.MemTotal)
      << QStringLiteral("SAT.ESPACO_OCUPADO=") + ConvertaTamanhoParaBytes(s.MemOcupada)
      << QStringLiteral("SAT.RELOGIO_SAT=") + s.Relogio << QStringLiteral("SAT.VERSAO_SB=") + s.VersaoSB
      << QStringLiteral("SAT.VERSAO_LAYOUT=") + s.VersaoLayout
      << QStringLiteral("SAT.DATAHORA_ULTIMA_CONSULTA_STATUS=") + s.DataHoraUltimoStatus
      << QStringLiteral("SAT.DATAHORA_ULTIMA_COMUNICACAO_SEFAZ=") + s.UltComunicacaoSEFAZ
      << QStringLiteral("SAT.ESTADO_OPERACAO=") + s.EstadoOperacao
      << QStringLiteral("SAT.MENSAGEM_RETORNO_SEFAZ=") + (s.CodigoRetorno + QStringLiteral(" - ") + s.Mensagem).toUpper();
    const QString tempo = s.TempoMedioEmissao.trimmed();
    if (tempo.contains(u':')) {
        const qsizetype inicio = tempo.indexOf(u':') + 1;
        const qsizetype ponto = tempo.indexOf(u'.');
        const qsizetype fim = ponto < 0 ? tempo.size() : ponto - 1;
        l << QStringLiteral("SAT.DFE_TEMPOMEDIOEMISSAO_FILAONLINE=") + tempo.mid(inicio, std::max<qsizetype>(0, fim - inicio)).trimmed();
    }
    l << QStringLiteral("SAT.SAT_QDECFE_PENDENTE=") + s.QdeCFePendente;
    if (s.PendenteVisivel)
        l << QStringLiteral("SAT.SAT_DADOSCFE_PENDENTE.NUMEROCF=") + s.PendenteNumero
          << QStringLiteral("SAT.SAT_DADOSCFE_PENDENTE.TIPOCF=") + s.PendenteTipo
          << QStringLiteral("SAT.SAT_DADOSCFE_PENDENTE.DATA_EMISSAO=") + s.PendenteData;
    l << QStringLiteral("SAT.DATAHORA_ULTIMA_EMISSAO_CFE=") + s.DataHoraUltCFe << QStringLiteral("SAT.ULTIMO_CFE_EMITIDO=") + s.UltimoCFe
      << QStringLiteral("SAT.PRIMEIRO_CFE_PENDENTE_PARA_ENVIO=") + s.PriCFe
      << QStringLiteral("SAT.ULTIMOCFE_PENDENTE_PARA_ENVIO=") + s.UltCFe << QStringLiteral("SAT.TIPOLAN=") + s.TipoLAN
      << QStringLiteral("SAT.STATUSREDE=") + s.StatusLAN << QStringLiteral("SAT.IP=") + s.IP << QStringLiteral("SAT.MAC=") + s.Mac
      << QStringLiteral("SAT.MASCARAREDE=") + s.Mask << QStringLiteral("SAT.GATEWAY=") + s.Gateway
      << QStringLiteral("SAT.DNS1=") + s.DNS1 << QStringLiteral("SAT.DNS2=") + s.DNS2;
    return l;
}

void SincronismoDFe::ProcesseSyncDFe002(const DadosSATSync& sat) {
    if (!jarPresente(2)) {
        DataHora002 = QStringLiteral("Recurso INATIVO");
        return;
    }
    DataHora002 = agoraSync();
    if (const QString v = versaoLauncher(QStringLiteral("SYNC_DFE_002.VER")); !v.isEmpty()) VersaoJAR = v;
    const QString arquivo = NomeArquivoSync002();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    SalveListaComControleAntigo(LinhasSAT(sat), arquivo, SyncDFeP1, SyncDFeP2);

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM SYNC_DFE_002 WHERE FILENAME =:NOMEARQUIVO"));
    q->parametro(QStringLiteral("NOMEARQUIVO"), arquivo);
    if (!BD().FB_OpenQuery(*q)) return;
    if (QFileInfo::exists(arquivo)) {
        const bool semLinha = q->eof();
        const bool enviado = !semLinha && !q->campo(QStringLiteral("UPL_DONE")).nulo();
        q->feche();
        if (semLinha) {
            const int32_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("SYNC_DFE_002_G1"));
            if (chave <= 0) {
                MostreInformacao(QStringLiteral("GENERATOR retornou INDEXFIELD inválido para gravação do novo registro!"));
                return;
            }
            q->definaSQL(QStringLiteral(
                "insert into SYNC_DFE_002 (INDEXFIELD, AGENT_ID, AGENT_SESSION, AGENT_REF, FILENAME, SERVER_FOLDER, "
                "SERVER_FILENAME, UPL_PERC_DONE) values (:INDEXFIELD, 'PEMUPDV', 'DFE_MAIN', '', :FILENAME, 'SYNC_DFE_002', '', 0)"));
            q->parametro(QStringLiteral("INDEXFIELD"), chave);
            q->parametro(QStringLiteral("FILENAME"), arquivo);
            if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) return;
        } else if (enviado) {
            // Uploaded already: the rewritten file goes again.
            q->definaSQL(QStringLiteral("update SYNC_DFE_002 set UPL_PERC_DONE = 0, UPL_DATAHORA_INICIO = null, "
                                        "UPL_PERC_DONE_ULTATUAL = null, UPL_DONE = null where FILENAME = :FILENAME"));
            q->parametro(QStringLiteral("FILENAME"), arquivo);
            if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) return;
        }
    }
    q->feche();
    t->confirme();
    const int pendente = pendentes(QStringLiteral("SYNC_DFE_002"));
    Qde002 = QString::number(pendente);
    if (pendente != 0) inicieLauncher(2);
}

void SincronismoDFe::ListeNotasSegurasPendentes() {
    if (!frmMain().ModoDFe()) return;
    NotasSeguras.clear();
    QdeNotasSeguras = 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList status;
    for (int s : StatusNotaSegura) status << QString::number(s);
    q->definaSQL(QStringLiteral("select INDEXFIELD, STATUS, MENSAGEM_ERRO, NUMERONF, SERIE, MODELO, SPOOLER_DATAHORA_FIM "
                                "from DFE_MAIN where SYNC_NOTA_SEGURA is null and STATUS in (") +
                 status.join(u',') + QStringLiteral(") order by INDEXFIELD"));
    if (!BD().FB_OpenQuery(*q)) return;
    for (; !q->eof(); q->proximo()) {
        ++QdeNotasSeguras;
        if (NotasSeguras.size() >= MaximoNotasSeguras) continue;
        LinhaNotaSegura r;
        r.Numero = valorSync(*q, "NUMERONF");
        r.Serie = valorSync(*q, "SERIE");
        r.Status = DFe_StatusDescricao(q->campo(QStringLiteral("STATUS")).inteiro());
        r.Modelo = NomeModeloDFe(q->campo(QStringLiteral("MODELO")).inteiro());
        r.DataHora = valorSync(*q, "SPOOLER_DATAHORA_FIM");
        r.Mensagem = valorSync(*q, "MENSAGEM_ERRO");
        NotasSeguras << r;
    }
}
