// Electronic document tables of the server database and the steps that create and upgrade
// them, with the repair of the queue's link to the sale documents.
#include "data/schema/passos.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/schema/executor_esquema.h"

#include <QFile>

using namespace esquema;

namespace {

const DefTabela DFE_MAIN{
    "DFE_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER"),
        col("INDEXFIELD_CUPOM_MAIN_TIMEOUT", "INTEGER"),
        col("INDEXFIELD_DFE_CANCELAMENTO", "INTEGER", true, "0"),
        col("MODELO", "INTEGER", NN),
        col("SERIE", "INTEGER", NN, "0"),
        col("NUMERONF", "INTEGER", true, "0"),
        col("STATUS", "INTEGER", true, "0"),
        col("NOME_SPOOLER", "VARCHAR(30)"),
        col("SOLICITACAO_ESTACAO", "VARCHAR(30)", NN),
        col("SOLICITACAO_DATAHORA", "TIMESTAMP", NN),
        col("SPOOLER_DATAHORA_INICIO", "TIMESTAMP"),
        col("SPOOLER_DATAHORA_FIM", "TIMESTAMP"),
        col("TP_AMB", "INTEGER", true, "1"),
        col("TP_EMIS", "INTEGER", true, "1"),
        col("XML_PEDIDO", Blob80, NN),
        col("XML_RETORNO", Blob80),
        col("CHAVE_ACESSO", "VARCHAR(44)"),
        col("PROTOCOLO_AUTORIZACAO", "VARCHAR(15)"),
        col("MENSAGEM_ERRO", "VARCHAR(512)"),
        col("SYNC_DFE_001", "INTEGER", true, "0"),
        col("SYNC_INTEGRACAO", "CHAR(1)", NN, "'F'", true),
        col("TIMEOUT_OWNER", "VARCHAR(100)"),
        col("SYNC_XML_INTEGRACAO", "CHAR(1)", NN, "'F'", true),
        col("SYNC_NOTA_SEGURA", "TIMESTAMP"),
    },
    {
        {"PK_DFE_MAIN", "PRIMARY KEY (INDEXFIELD)"},
        {"FK_INDEXFIELD_CUPOM_MAIN",
         "FOREIGN KEY (INDEXFIELD_CUPOM_MAIN) REFERENCES CUPOM_MAIN (INDEXFIELD)"},
        {"FK_INDEX_CUPOM_MAIN_TIMEOUT",
         "FOREIGN KEY (INDEXFIELD_CUPOM_MAIN_TIMEOUT) REFERENCES CUPOM_MAIN_TIMEOUT (INDEXFIELD)"},
    },
};

const DefTabela DFE_HISTORICO_REJEICAO{
    "DFE_HISTORICO_REJEICAO",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("INDEXFIELD_DFE_MAIN", "INTEGER"),
        col("ORIGEM", "INTEGER"),
        col("DATAHORA_REJEICAO", "TIMESTAMP"),
        col("CHAVE_ACESSO", "VARCHAR(44)"),
        col("REJEICAO", "INTEGER"),
        col("MENSAGEM", "VARCHAR(255)"),
    },
    {
        {"PK_DFE_HISTORICO_REJEICAO", "PRIMARY KEY (INDEXFIELD)"},
        {"FK_INDEXFIELD_DFE_MAIN", "FOREIGN KEY (INDEXFIELD_DFE_MAIN) REFERENCES DFE_MAIN (INDEXFIELD)"},
    },
};

const DefTabela DFE_SPOOLERS_ALIVE{
    "DFE_SPOOLERS_ALIVE",
    {
        col("NOME_SPOOLER", "VARCHAR(30)", NN),
        col("DATAHORA_PING", "TIMESTAMP", NN),
        col("TP_EMIS", "INTEGER", NN),
        col("SERIE_NFCE", "INTEGER", true, "0"),
        col("DFE_MODELO", "INTEGER", true, "0"),
        col("CONTINGENCIA_JUSTIFICATIVA", "VARCHAR(256)"),
        col("CONTINGENCIA_DATAHORA_ENTRADA", "TIMESTAMP"),
        col("TEMPO_ULTIMO_ATENDIMENTO", "INTEGER", true, "0"),
        col("STATUS_QDE_CONTINGENCIA", "INTEGER", true, "0"),
        col("STATUS_QDE_TIMEOUT", "INTEGER", true, "0"),
        col("SAT_NUMERO_SERIE", "VARCHAR(20)"),
        col("SAT_STATUS_QDE_PENDENTE", "INTEGER", true, "0"),
        col("SAT_MARCA", "INTEGER", true, "0"),
        col("SAT_STATUS_ESTADO_OPERACAO", "INTEGER", true, "0"),
        col("SAT_STATUS_ESTADO_OPERACAO_MSG", "VARCHAR(100)"),
        col("SAT_VERSAO_LAYOUT", "VARCHAR(20)"),
        col("SAT_ID_DFE_TIMEOUT", "INTEGER", true, "0"),
        col("SAT_NUM_SESSAO_TIMEOUT", "INTEGER", true, "0"),
    },
    {},
};

const DefTabela DFE_PEMUNFCE_ACT{
    "DFE_PEMUNFCE_ACT",
    {
        col("SESSION_ID", "VARCHAR(22)", NN),
        col("ESTADO", "CHAR(1)", true, "'I'", true),
        col("EVENTO", "VARCHAR(10)", NN),
        col("MODELO", "INTEGER", true, "65"),
        col("DATAHORA", "NUMERIC(14,0)", NN),
        col("DFE_INDEXFIELD", "INTEGER", NN),
    },
    {},
};

const DefTabela DFE_ESTACAO_SESSAO{
    "DFE_ESTACAO_SESSAO",
    {
        col("ESTACAO_NOME", "VARCHAR(50)", NN),
        col("ID_DFE_TIMEOUT", "INTEGER", true, "0"),
        col("NUM_SESSAO_TIMEOUT", "INTEGER", true, "0"),
    },
    {},
};

std::vector<Coluna> colunasSyncDFe() {
    return {
        col("INDEXFIELD", "INTEGER"),
        col("AGENT_ID", "VARCHAR(30)", NN),
        col("AGENT_SESSION", "VARCHAR(30)", NN),
        col("AGENT_REF", "VARCHAR(30)", NN),
        col("FILENAME", "VARCHAR(255)", NN),
        col("SERVER_FOLDER", "VARCHAR(255)", NN),
        col("SERVER_FILENAME", "VARCHAR(255)", NN),
        col("UPL_DATAHORA_INICIO", "TIMESTAMP"),
        col("UPL_PERC_DONE_ULTATUAL", "TIMESTAMP"),
        col("UPL_PERC_DONE", "INTEGER", true, "0"),
        col("UPL_DONE", "TIMESTAMP"),
    };
}

const DefTabela SYNC_DFE_001{
    "SYNC_DFE_001", colunasSyncDFe(), {{"PK_SYNC_DFE_001", "PRIMARY KEY (INDEXFIELD)"}}};
const DefTabela SYNC_DFE_002{
    "SYNC_DFE_002", colunasSyncDFe(), {{"PK_SYNC_DFE_002", "PRIMARY KEY (INDEXFIELD)"}}};

const DefTabela PAF_CTRLENC{
    "PAF_CTRLENC",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("DATA_HORA", "NUMERIC(14,0)", true, "0"),
        col("PDV", "VARCHAR(40)"),
        col("SIGLA_COMB", "VARCHAR(10)"),
        col("BICO", "INTEGER", NN),
        col("HEXA", "VARCHAR(2)"),
        col("BOMBA", "VARCHAR(5)"),
        col("TANQUE", "INTEGER", NN),
        col("VENDA", "NUMERIC(14,2)", true, "0"),
        col("VOLUME", "NUMERIC(14,3)", true, "0"),
        col("AFERICAO", "NUMERIC(14,3)", true, "0"),
        col("ENC_INICIAL", "NUMERIC(14,3)", true, "0"),
        col("ENC_FINAL", "NUMERIC(14,3)", true, "0"),
        col("CHECKSUM", "VARCHAR(20)"),
    },
    {{"PK_PAF_CTRLENC", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela SAT_CANCELADO{
    "SAT_CANCELADO",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("CUPOM_MAIN_ID", "INTEGER", NN),
        col("NUMERO_NF", "INTEGER", NN),
        col("SERIE_NF", "INTEGER", NN),
        col("DATA", "INTEGER", NN),
        col("HORA", "INTEGER", NN),
        col("CHAVE_ACESSO", "VARCHAR(50)"),
        col("CAIXAS_TOTAL_ID", "INTEGER", NN),
        col("MOTIVO_CANCELAMENTO", "VARCHAR(200)"),
        col("NUMERO_NF_CANCELAMENTO", "INTEGER", NN),
        col("SERIE_NF_CANCELAMENTO", "INTEGER", NN),
    },
    {{"PK_SAT_CANCELADO", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela DFE_QUEBRA_SEQ{
    "DFE_QUEBRA_SEQ",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("SERIE", "INTEGER", NN),
        col("NUMERO", "INTEGER", NN),
        col("DATA", "INTEGER", NN),
        col("INDEXFIELD_ANT", "INTEGER", NN),
        col("INDEXFIELD_POST", "INTEGER", NN),
        col("DFE_MAIN", "INTEGER"),
        col("STATUS", "INTEGER"),
        col("DATA_RECUPERACAO", "DATE"),
        col("DATAHORA_ULT_TENTATIVA", "TIMESTAMP"),
        col("DATAHORA_EXPORTACAO", "TIMESTAMP"),
        col("MSG_RESPOSTA", "VARCHAR(512)"),
    },
    {},
};

Falha novoCampo(const QString& coluna, const QString& sufixo = {}) {
    return falha("criação de novo campo", coluna, sufixo);
}

const Falha FalhaChaveCupom = falha("criação de nova chave estrangeira", "FK_INDEXFIELD_CUPOM_MAIN");
const Falha FalhaNuloCupom = falhaInteira(QString::fromUtf8(
    "Comando SQL para alterar o campo \"INDEXFIELD_CUPOM_MAIN\" para NOT NULL, NÃO foi "
    "executado!\rEntre em contato com a Pemu Sistemas para maiores informações"));

const char* const ArquivoLogChaveCupom = "DFE_MAIN RECRIACAO FOREIGN KEY CUPOM_MAIN.LOG";

bool escrevaLinha(QFile& arquivo, const QString& linha) {
    const QByteArray bytes = Codec::paraWin1252(linha) + "\r\n";
    return arquivo.write(bytes) == bytes.size();
}

// Queue rows whose coupon no longer exists lose that link (each one logged), and the foreign
// key to the coupons is added again. Without its log file nothing is done in this start-up.
bool RecrieChaveEstrangeiraCupom(ExecutorEsquema& ex) {
    if (ex.indiceExisteNome(QStringLiteral("FK_INDEXFIELD_CUPOM_MAIN")))
        return true;
    frmMain().MostrarStatus(QStringLiteral("Verificando estrutura do banco de dados, aguarde..."));

    QFile log(caminho(frmMain().PastaLog, QString::fromLatin1(ArquivoLogChaveCupom)));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;

    const QString orfas = QStringLiteral(
        "SELECT D.INDEXFIELD AS IDX_DFE_MAIN, D.INDEXFIELD_CUPOM_MAIN AS IDX_CUPOM_MAIN "
        "FROM DFE_MAIN D WHERE D.INDEXFIELD_CUPOM_MAIN IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM CUPOM_MAIN C WHERE C.INDEXFIELD = D.INDEXFIELD_CUPOM_MAIN) "
        "ORDER BY D.INDEXFIELD");
    if (!ex.abra(orfas)) {
        ex.mostre(FalhaChaveCupom);
        return false;
    }
    QList<int32_t> chaves;
    Consulta& q = ex.consulta();
    for (; !q.eof(); q.proximo()) {
        if (chaves.isEmpty())
            escrevaLinha(log, QStringLiteral("INDEXFIELD DFE_MAIN  -  INDEXFIELD_CUPOM_MAIN"));
        const int32_t chave = q.campo(QStringLiteral("IDX_DFE_MAIN")).inteiro();
        chaves << chave;
        escrevaLinha(log, QString::number(chave) + QStringLiteral("  -  ") +
                              q.campo(QStringLiteral("IDX_CUPOM_MAIN")).texto());
    }
    q.feche();
    log.flush();

    if (!chaves.isEmpty()) {
        Acao nulo = permitaNulo(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), FalhaChaveCupom);
        nulo.tabela = QStringLiteral("DFE_MAIN");
        if (!ex.rodeAcao(nulo, nullptr)) return false;
        // Exactly the rows logged, a few hundred keys per statement.
        constexpr int PorComando = 500;
        for (int i = 0; i < chaves.size(); i += PorComando) {
            QStringList lista;
            for (int32_t k : chaves.mid(i, PorComando)) lista << QString::number(k);
            if (!ex.execute(QStringLiteral("UPDATE DFE_MAIN SET INDEXFIELD_CUPOM_MAIN = NULL "
                                           "WHERE INDEXFIELD IN (%1)")
                                .arg(lista.join(',')),
                            FalhaChaveCupom))
                return false;
        }
    }
    return ex.execute(QStringLiteral("ALTER TABLE DFE_MAIN ADD CONSTRAINT FK_INDEXFIELD_CUPOM_MAIN "
                                     "FOREIGN KEY (INDEXFIELD_CUPOM_MAIN) REFERENCES CUPOM_MAIN (INDEXFIELD)"),
                      FalhaChaveCupom);
}

// The column, its value for every row and its index come as one unit: when any of them fails
// the column goes again, so that the next start-up tries all three.
bool AdicioneSyncNotaSegura(ExecutorEsquema& ex) {
    if (ex.campoExiste(QStringLiteral("DFE_MAIN"), QStringLiteral("SYNC_NOTA_SEGURA")))
        return true;
    // The moment goes in as a timestamp value, never as text the engine reads in its own order.
    using Valores = std::vector<std::pair<QString, ValorSQL>>;
    const std::vector<std::pair<QString, Valores>> comandos{
        {QStringLiteral("ALTER TABLE DFE_MAIN ADD SYNC_NOTA_SEGURA TIMESTAMP"), {}},
        {QStringLiteral("UPDATE DFE_MAIN SET SYNC_NOTA_SEGURA = :AGORA"),
         {{QStringLiteral("AGORA"), relogio().agora()}}},
        {QStringLiteral("CREATE ASC INDEX DFE_MAIN_I7 ON DFE_MAIN (SYNC_NOTA_SEGURA)"), {}},
    };
    const QString prefixo = QStringLiteral("Erro ao executar o comando SQL: ");
    for (const auto& [comando, valores] : comandos) {
        if (ex.executeSilencioso(comando, valores)) continue;
        QString erro = prefixo + comando;
        const QString remocao = QStringLiteral("ALTER TABLE DFE_MAIN DROP SYNC_NOTA_SEGURA");
        if (!ex.executeSilencioso(remocao)) erro += '\r' + prefixo + remocao;
        TfrmMyTimerDialog::MostreAtencao(QString::fromUtf8(
            "Comando para criação de novo campo \"SYNC_NOTA_SEGURA\" NÃO foi executado!\rEntre em "
            "contato com a Pemu Sistemas para maiores informações.\rConsulte o LOG para mais "
            "detalhes."));
        frmMain().SystemLog(
            QString::fromUtf8("Falha ao executar comando para criação de novo campo \"SYNC_NOTA_SEGURA\": ") +
            erro);
        return false;
    }
    return true;
}

// Added to an older table as a column that may hold NULL, filled for its rows at once.
Acao colunaIntegracao(const QString& coluna, const Falha& f) {
    Correcao todas = correcao(QStringLiteral("UPDATE DFE_MAIN SET %1 = 'F'").arg(coluna),
                              ModoCorrecao::Verificada);
    Correcao finalizadas =
        correcao(QStringLiteral("UPDATE DFE_MAIN SET %1 = 'T' "
                                "WHERE SPOOLER_DATAHORA_FIM > '01/01/2017 00:00:00'")
                     .arg(coluna),
                 ModoCorrecao::Verificada);
    Acao a = esquema::coluna(coluna, f, {todas, finalizadas});
    a.adicionarNulo = true;
    return a;
}

Passo passoSyncDFe(int numero, const char* rotina, const DefTabela& def, const char* gerador) {
    Passo p{numero, rotina, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(def, {
                                      generator(gerador, falha("criação de novo generator", gerador)),
                                      indice(def.nome + QStringLiteral("_I1"), {"UPL_DONE"}),
                                  }));
    return p;
}

Passo passoDFe() {
    Acoes existente{
        coluna("INDEXFIELD_DFE_CANCELAMENTO", novoCampo("INDEXFIELD_DFE_CANCELAMENTO")),
        coluna("PROTOCOLO_AUTORIZACAO", novoCampo("PROTOCOLO_AUTORIZACAO")),
    };
    Acao sync = coluna("SYNC_DFE_001", novoCampo("SYNC_DFE_001"),
                       {correcao("UPDATE DFE_MAIN SET SYNC_DFE_001 = 0")});
    sync.seguintes = {indice("DFE_MAIN_I4", {"SYNC_DFE_001"}, falha("criação de novo índice", "DFE_MAIN_I4"))};
    existente.push_back(sync);
    existente.push_back(coluna("TIMEOUT_OWNER", novoCampo("TIMEOUT_OWNER")));
    existente.push_back(indiceSondado("DFE_MAIN_I5", {"CHAVE_ACESSO"}));
    existente.push_back(colunaIntegracao("SYNC_INTEGRACAO", falha("criação de nova tabela", "DFE_MAIN")));
    existente.push_back(colunaIntegracao("SYNC_XML_INTEGRACAO",
                                         novoCampo("SYNC_XML_INTEGRACAO", " na tabela \"DFE_MAIN\"")));
    const Falha campoTimeout = novoCampo("INDEXFIELD_CUPOM_MAIN_TIMEOUT");
    Acao timeout = coluna("INDEXFIELD_CUPOM_MAIN_TIMEOUT", campoTimeout);
    timeout.seguintes = {
        restricao("FK_INDEX_CUPOM_MAIN_TIMEOUT",
                  "FOREIGN KEY (INDEXFIELD_CUPOM_MAIN_TIMEOUT) REFERENCES CUPOM_MAIN_TIMEOUT (INDEXFIELD)",
                  campoTimeout),
        indice("INDEXFIELD_CUPOM_MAIN_TIMEOUT", {"INDEXFIELD_CUPOM_MAIN_TIMEOUT"}),
    };
    existente.push_back(timeout);
    existente.push_back(permitaNulo("INDEXFIELD_CUPOM_MAIN", FalhaNuloCupom));
    existente.push_back(especial(RecrieChaveEstrangeiraCupom));
    existente.push_back(especial(AdicioneSyncNotaSegura));

    auto campoSpooler = [](const char* nome) {
        return coluna(nome, novoCampo("DFE_SPOOLERS_ALIVE"));
    };
    auto campoSat = [](const char* nome) { return coluna(nome, novoCampo(nome)); };
    auto campoSatZerado = [](const char* nome) {
        Correcao zero = correcao(QStringLiteral("UPDATE DFE_SPOOLERS_ALIVE SET %1 = 0").arg(nome),
                                 ModoCorrecao::Verificada);
        zero.falha = falha("update do novo campo", nome);
        return coluna(nome, novoCampo(nome), {zero});
    };
    auto indiceRejeicao = [](const char* nome, const char* campo) {
        return indice(nome, {campo}, falha("criação do índice", nome));
    };

    Passo p{46, "AtualizeTabelasDFe", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(DFE_MAIN,
                             {
                                 generator("DFE_MAIN_G1", falha("criação de novo generator", "DFE_MAIN_G1"), 1),
                                 indice("DFE_MAIN_I1", {"STATUS"}),
                                 indice("DFE_MAIN_I2", {"NOME_SPOOLER"}),
                                 indice("DFE_MAIN_I3", {"INDEXFIELD_CUPOM_MAIN"}),
                                 indice("DFE_MAIN_I4", {"SYNC_DFE_001"}),
                                 indice("DFE_MAIN_I5", {"CHAVE_ACESSO"}),
                                 indice("DFE_MAIN_I6", {"INDEXFIELD_CUPOM_MAIN_TIMEOUT"}),
                                 indice("DFE_MAIN_I7", {"SYNC_NOTA_SEGURA"}),
                                 indice("DFE_MAIN_I8", {"NUMERONF"}),
                             },
                             existente));
    p.itens.push_back(tabela(DFE_HISTORICO_REJEICAO,
                             {
                                 generator("GEN_DFE_HISTORICO_REJEICAO",
                                           falha("criação de novo generator", "GEN_DFE_HISTORICO_REJEICAO")),
                                 indiceRejeicao("DFE_HISTORICO_REJEICAO_I1", "INDEXFIELD_DFE_MAIN"),
                                 indiceRejeicao("DFE_HISTORICO_REJEICAO_I2", "REJEICAO"),
                                 indiceRejeicao("DFE_HISTORICO_REJEICAO_I3", "DATAHORA_REJEICAO"),
                                 indiceRejeicao("DFE_HISTORICO_REJEICAO_I4", "CHAVE_ACESSO"),
                                 indiceRejeicao("DFE_HISTORICO_REJEICAO_I5", "ORIGEM"),
                             }));
    p.itens.push_back(tabela(DFE_SPOOLERS_ALIVE, {},
                             {
                                 campoSpooler("SERIE_NFCE"),
                                 campoSpooler("DFE_MODELO"),
                                 campoSpooler("STATUS_QDE_CONTINGENCIA"),
                                 campoSpooler("STATUS_QDE_TIMEOUT"),
                                 campoSat("SAT_NUMERO_SERIE"),
                                 campoSat("SAT_STATUS_QDE_PENDENTE"),
                                 campoSat("SAT_MARCA"),
                                 campoSat("SAT_STATUS_ESTADO_OPERACAO"),
                                 campoSat("SAT_STATUS_ESTADO_OPERACAO_MSG"),
                                 campoSat("SAT_VERSAO_LAYOUT"),
                                 campoSatZerado("SAT_ID_DFE_TIMEOUT"),
                                 campoSatZerado("SAT_NUM_SESSAO_TIMEOUT"),
                             }));
    p.itens.push_back(avulso(generator("DFE_SESSAO_SAT_G1", falha("criação de novo generator", "DFe_SESSAO_SAT_G1"))));
    p.itens.push_back(tabela(DFE_PEMUNFCE_ACT, {
                                                   indice("DFE_PEMUNFCE_ACT_I1", {"DATAHORA"}),
                                                   indice("DFE_PEMUNFCE_ACT_I2", {"DFE_INDEXFIELD"}),
                                                   indice("DFE_PEMUNFCE_ACT_I3", {"SESSION_ID"}),
                                               }));
    p.itens.push_back(tabela(DFE_ESTACAO_SESSAO, {indice("DFE_ESTACAO_SESSAO_I1", {"ESTACAO_NOME"})}));
    return p;
}

Passo passoPafCtrlEnc() {
    Passo p{47, "AtualizeTabelaPafCtrlEnc", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(PAF_CTRLENC, {
                                              indice("PAF_CTRLENC_I1", {"INDEXFIELD"}),
                                              indice("PAF_CTRLENC_I2", {"DATA_HORA"}),
                                              generator("PAF_CTRLENC_G1"),
                                          }));
    return p;
}

Passo passoSatCancelado() {
    auto indiceSat = [](const char* nome, const char* campo) {
        Acao a = indice(nome, {campo}, falha("criação do  índice", nome, " na nova tabela \"SAT_CANCELADO\""));
        a.ascendente = false;  // these were always created without ASC
        return a;
    };
    Passo p{70, "AtualizeTabelaSatCancelado", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(SAT_CANCELADO,
                             {
                                 generator("GEN_SAT_CANCELADO",
                                           falha("criação de generator", "GEN_SAT_CANCELADO",
                                                 " para a nova tabela \"SAT_CANCELADO\"")),
                                 indiceSat("SAT_CANCELADO_I1", "INDEXFIELD"),
                                 indiceSat("SAT_CANCELADO_I2", "DATA"),
                                 indiceSat("SAT_CANCELADO_I3", "CAIXAS_TOTAL_ID"),
                             }));
    return p;
}

Passo passoDFeQuebraSeq() {
    auto indiceQuebra = [](const char* nome, const char* campo) {
        return indiceSondado(nome, {campo}, falha("criação de índice", nome, " na tabela \"DFE_QUEBRA_SEQ\""));
    };
    Passo p{82, "AtualizeTabelaDFeQuebraSeq", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(DFE_QUEBRA_SEQ,
                             {
                                 indiceQuebra("DFE_QUEBRA_SEQ_I1", "INDEXFIELD"),
                                 indiceQuebra("DFE_QUEBRA_SEQ_I2", "NUMERO"),
                                 indiceQuebra("DFE_QUEBRA_SEQ_I3", "DFE_MAIN"),
                                 indiceQuebra("DFE_QUEBRA_SEQ_I4", "DATA_RECUPERACAO"),
                                 indiceQuebra("DFE_QUEBRA_SEQ_I5", "DATAHORA_ULT_TENTATIVA"),
                             },
                             {coluna("DATAHORA_EXPORTACAO", novoCampo("DATAHORA_EXPORTACAO"))}));
    // The transmitter numbers the breaks it reports.
    p.itens.push_back(avulso(generator("DFE_QUEBRA_SEQ_G1", falha("criação de novo generator", "DFE_QUEBRA_SEQ_G1"))));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasDFe() {
    return {
        passoSyncDFe(44, "AtualizeTabelaSyncDFe001", SYNC_DFE_001, "SYNC_DFE_001_G1"),
        passoSyncDFe(45, "AtualizeTabelaSyncDFe002", SYNC_DFE_002, "SYNC_DFE_002_G1"),
        passoDFe(),
        passoPafCtrlEnc(),
        passoSatCancelado(),
        passoDFeQuebraSeq(),
    };
}
