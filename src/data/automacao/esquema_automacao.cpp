#include "data/automacao/esquema_automacao.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "data/banco_novo.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The columns of a fueling, the same in the pending table and in its history.
const char* const ColunasAbastecimento =
    "(INDEXFIELD INTEGER NOT NULL PRIMARY KEY,"
    " DELETED CHAR(1) DEFAULT 'F' NOT NULL,"
    " ORIGEM INTEGER DEFAULT 0,"
    " DATA INTEGER,"                      // day number
    " HORA INTEGER,"                      // minutes since midnight
    " BICO VARCHAR(10) NOT NULL,"         // the nozzle's program code
    " BICO_LMC INTEGER DEFAULT 0,"
    " BOMBA_MECANICA INTEGER DEFAULT 0,"
    " PPL NUMERIC(15,3),"                 // price per litre
    " VOLUME NUMERIC(15,3),"
    " VALOR NUMERIC(15,2),"
    " TEMPO_ABASTECIMENTO INTEGER DEFAULT 0,"
    " ENCERRANTE NUMERIC(18,3),"          // totalizer after the fueling
    " ENCERRANTE_INICIAL NUMERIC(18,3),"  // and before it
    " NUMERO_REGISTRO INTEGER DEFAULT 0,"
    " OWNER INTEGER DEFAULT 0,"
    " CODIGO_VENDEDOR INTEGER DEFAULT 0,"
    " RFID_VENDEDOR VARCHAR(20) DEFAULT '',"
    " STATUS VARCHAR(14) DEFAULT '00000000000000',"
    " CHAVE_ABASTECIMENTO NUMERIC(18,0),"
    " SYNC_INTEGRACAO INTEGER DEFAULT 0,"
    " MODALIDADE_PGTO VARCHAR(3) DEFAULT '',"
    " PGTO_PEND_CAIXA INTEGER DEFAULT 0,"
    " PDV_SELECAO INTEGER DEFAULT 0 NOT NULL,"
    " CODIGO_CUPOM_BAIXA INTEGER DEFAULT 0,"
    " DATA_BAIXA INTEGER DEFAULT 0,"
    " HORA_BAIXA INTEGER DEFAULT 0,"
    " NUMERO_NF INTEGER DEFAULT 0,"
    " TABELA_PRECO INTEGER DEFAULT 0,"
    " PPL_ORIGINAL NUMERIC(15,3),"
    " VALOR_ORIGINAL NUMERIC(15,2),"
    " VALOR_PAGO NUMERIC(15,2),"
    " CONSUMIDOR_ID VARCHAR(40) DEFAULT '',"  // "CPFCNPJ:..." or "CODPEMU:..." from a handheld
    " PLACA VARCHAR(10) DEFAULT '',"
    " KM INTEGER DEFAULT 0,"
    " REQUISICAO_ID VARCHAR(30) DEFAULT '',"
    " FIDELIDADE_PTS INTEGER DEFAULT 0)";

// What came to the automation database after its first tables: each step with the question that
// tells whether a database already has it (a count above 0).
struct AcrescimoAutomacao {
    const char* existe;
    const char* comando;
};
const AcrescimoAutomacao AcrescimosAutomacao[] = {
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO'",
     "CREATE TABLE ABASTECIMENTOS_PGTO (INDEXFIELD INTEGER NOT NULL, SEQ INTEGER NOT NULL, FORMA_PGTO INTEGER, "
     "VALOR NUMERIC(15,2), SITEF_CODTRANS INTEGER DEFAULT 0, SITEF_NSU_SITEF VARCHAR(20) DEFAULT '', "
     "SITEF_NSU_HOST VARCHAR(20) DEFAULT '', SITEF_AUTORIZACAO VARCHAR(20) DEFAULT '', FORMAPG_COD INTEGER DEFAULT 0, "
     "SITEF_NSU VARCHAR(20) DEFAULT '', DADOS_ADICIONAIS VARCHAR(200) DEFAULT '', "
     "VERUZID_CODPEMUVEND INTEGER DEFAULT 0, PRIMARY KEY (INDEXFIELD, SEQ))"},
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PLACA_AUTOMACAO_MAIN'",
     "CREATE TABLE PLACA_AUTOMACAO_MAIN (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, DELETED CHAR(1) DEFAULT 'F', "
     "NUMERO INTEGER)"},
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_PLACA_AUTOMACAO_MAIN'",
     "CREATE SEQUENCE GEN_PLACA_AUTOMACAO_MAIN"},
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PLACA_AUTOMACAO_CONVERSAO_HEXA'",
     "CREATE TABLE PLACA_AUTOMACAO_CONVERSAO_HEXA (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, DELETED CHAR(1) "
     "DEFAULT 'F', PLACA_AUTOMACAO_MAIN_ID INTEGER, HEXA_FISICO VARCHAR(10), HEXA_PEMU VARCHAR(10))"},
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_PLACA_AUT_CONVERSAO_HEXA'",
     "CREATE SEQUENCE GEN_PLACA_AUT_CONVERSAO_HEXA"},
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PLACA_AUTOMACAO_REQ_RESP'",
     "CREATE TABLE PLACA_AUTOMACAO_REQ_RESP (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, PLACA_AUTOMACAO_MAIN_ID "
     "INTEGER, DATAHORA_REQUISICAO TIMESTAMP, CHAVE VARCHAR(100), RESULTADO VARCHAR(1), REQ_FILE VARCHAR(120), "
     "REQ BLOB SUB_TYPE TEXT, RESP_FILE VARCHAR(120), RESP BLOB SUB_TYPE TEXT)"},
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_PLACA_AUTOMACAO_REQ_RESP'",
     "CREATE SEQUENCE GEN_PLACA_AUTOMACAO_REQ_RESP"},
    // Handhelds write texts into the consumer columns.
    {"select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
     "where rf.RDB$RELATION_NAME = 'ABASTECIMENTOS' and rf.RDB$FIELD_NAME = 'CONSUMIDOR_ID' and f.RDB$FIELD_TYPE = 37",
     "ALTER TABLE ABASTECIMENTOS ALTER COLUMN CONSUMIDOR_ID TYPE VARCHAR(40)"},
    {"select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
     "where rf.RDB$RELATION_NAME = 'ABASTECIMENTOS' and rf.RDB$FIELD_NAME = 'REQUISICAO_ID' and f.RDB$FIELD_TYPE = 37",
     "ALTER TABLE ABASTECIMENTOS ALTER COLUMN REQUISICAO_ID TYPE VARCHAR(30)"},
    // The nozzles' losses of communication with the pumps, and what each till printed of them.
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'MONITOR_ATV'",
     "CREATE TABLE MONITOR_ATV (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, NUMERO INTEGER DEFAULT 0 NOT NULL, "
     "DH_ENTRADA NUMERIC(18,0) DEFAULT 0 NOT NULL, DH_SAIDA NUMERIC(18,0) DEFAULT 0 NOT NULL, "
     "VALOR_ENTRADA NUMERIC(18,3) DEFAULT 0, VALOR_SAIDA NUMERIC(18,3) DEFAULT 0, ENT_PUB INTEGER DEFAULT 0 NOT NULL, "
     "ENT_PUB_DH NUMERIC(18,0) DEFAULT 0, ENT_PUB_WHO VARCHAR(30) DEFAULT '', SAI_PUB INTEGER DEFAULT 0 NOT NULL, "
     "SAI_PUB_DH NUMERIC(18,0) DEFAULT 0, SAI_PUB_WHO VARCHAR(30) DEFAULT '')"},
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_MONITOR_ATV'", "CREATE SEQUENCE GEN_MONITOR_ATV"},
    // The card answer of a payment taken on a handheld terminal, beside its payment row.
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'POS_ID'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD POS_ID VARCHAR(15) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_TIPO_TRN'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_TIPO_TRN VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_EMPRESA'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_EMPRESA VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_TERMINAL'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_TERMINAL VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_CODRESP'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_CODRESP VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_REDE_AUT'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_REDE_AUT VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_BANDEIRA'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_BANDEIRA VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_NUM_PARC'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_NUM_PARC VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_TIPO_PARC'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_TIPO_PARC VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_COD_AUTORIZACAO'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_COD_AUTORIZACAO VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_COMP_1VIA'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_COMP_1VIA VARCHAR(512) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_COMP_2VIA'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_COMP_2VIA VARCHAR(512) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_PAN_CARTAO_MASCARADO'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_PAN_CARTAO_MASCARADO VARCHAR(20) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_VENCIMENTO_CARTAO'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_VENCIMENTO_CARTAO VARCHAR(6) DEFAULT ''"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_PGTO' and RDB$FIELD_NAME = 'SITEF_NOME_PORTADOR'",
     "ALTER TABLE ABASTECIMENTOS_PGTO ADD SITEF_NOME_PORTADOR VARCHAR(40) DEFAULT ''"},
    // A terminal's payment whose server rows are still to be written, keyed by its payment row.
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VERUZID_TRANSACOES_PEND'",
     "CREATE TABLE VERUZID_TRANSACOES_PEND (INDEXFIELD INTEGER NOT NULL, SEQ INTEGER NOT NULL, "
     "POS_IP VARCHAR(15) DEFAULT '', POS_NUMEROSERIE VARCHAR(15) DEFAULT '', VERUZID_RV_ID INTEGER DEFAULT 0, "
     "DATAHORA NUMERIC(14,0) DEFAULT 0, VENDEDOR_CODPEMU INTEGER DEFAULT 0, FORMA_PGTO INTEGER DEFAULT 0, "
     "VALOR NUMERIC(12,2) NOT NULL, RESPOSTA_CARTAO SMALLINT DEFAULT 0, "
     "SITEF_TIPO_TRN VARCHAR(20) DEFAULT '', SITEF_EMPRESA VARCHAR(20) DEFAULT '', SITEF_TERMINAL VARCHAR(20) DEFAULT '', "
     "SITEF_CODRESP VARCHAR(20) DEFAULT '', SITEF_CODTRANS VARCHAR(20) DEFAULT '', SITEF_NSU_SITEF VARCHAR(20) DEFAULT '', "
     "SITEF_NSU_HOST VARCHAR(20) DEFAULT '', SITEF_REDE_AUT VARCHAR(20) DEFAULT '', SITEF_BANDEIRA VARCHAR(20) DEFAULT '', "
     "SITEF_NUM_PARC VARCHAR(20) DEFAULT '', SITEF_TIPO_PARC VARCHAR(20) DEFAULT '', "
     "SITEF_COD_AUTORIZACAO VARCHAR(20) DEFAULT '', SITEF_COMP_1VIA VARCHAR(512) DEFAULT '', "
     "SITEF_COMP_2VIA VARCHAR(512) DEFAULT '', SITEF_PAN_CARTAO_MASCARADO VARCHAR(20) DEFAULT '', "
     "SITEF_VENCIMENTO_CARTAO VARCHAR(6) DEFAULT '', SITEF_NOME_PORTADOR VARCHAR(40) DEFAULT '', "
     "PRIMARY KEY (INDEXFIELD, SEQ))"},
    // The presets the handheld terminals have paid, which the module releases at their nozzles.
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VERUZID_PRESET'",
     "CREATE TABLE VERUZID_PRESET (PRESET_ID INTEGER NOT NULL PRIMARY KEY, VERUZID_TRANSACAO_ID INTEGER DEFAULT 0, "
     "BICO_HEXA VARCHAR(10) DEFAULT '', BICO_LMC INTEGER DEFAULT 0, CODIGO_VENDEDOR INTEGER DEFAULT 0, "
     "VALOR_PRESET NUMERIC(15,2) DEFAULT 0, STATUS VARCHAR(1) DEFAULT '?', DATAHORA_PEDIDO NUMERIC(14,0) DEFAULT 0, "
     "VERUZID_RV_ID INTEGER DEFAULT 0, ABASTECIMENTO_ID INTEGER DEFAULT 0)"},
    // The owners the till itself records (partner coupons): their keys and the seller column.
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_ABASTECIMENTO_OWNER'",
     "CREATE SEQUENCE GEN_ABASTECIMENTO_OWNER"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTO_OWNER' and RDB$FIELD_NAME = 'VENDEDOR_COD'",
     "ALTER TABLE ABASTECIMENTO_OWNER ADD VENDEDOR_COD INTEGER DEFAULT 0"},
    // The fuel book's tank and the fuel record of each fueling, in both tables and in the same
    // order, so that settled rows still move to the history whole.
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS' and RDB$FIELD_NAME = 'TANQUE_LMC'",
     "ALTER TABLE ABASTECIMENTOS ADD TANQUE_LMC INTEGER DEFAULT 0"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS' and RDB$FIELD_NAME = 'COMBUSTIVEL'",
     "ALTER TABLE ABASTECIMENTOS ADD COMBUSTIVEL INTEGER DEFAULT 0"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_HISTORICO' and RDB$FIELD_NAME = 'TANQUE_LMC'",
     "ALTER TABLE ABASTECIMENTOS_HISTORICO ADD TANQUE_LMC INTEGER DEFAULT 0"},
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ABASTECIMENTOS_HISTORICO' and RDB$FIELD_NAME = 'COMBUSTIVEL'",
     "ALTER TABLE ABASTECIMENTOS_HISTORICO ADD COMBUSTIVEL INTEGER DEFAULT 0"},
    // Each nozzle's current price, and the price changes per payment form the handheld terminals
    // ask of the module (STATUS "?" pending, "A" applied, anything else refused).
    {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'POSICAO_BICO' and RDB$FIELD_NAME = 'PPL'",
     "ALTER TABLE POSICAO_BICO ADD PPL NUMERIC(15,3) DEFAULT 0"},
    {"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VERUZID_PPL_MODPG'",
     "CREATE TABLE VERUZID_PPL_MODPG (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, BICO_HEXA VARCHAR(10) DEFAULT '', "
     "PPL_BICO NUMERIC(15,3) DEFAULT 0, CODIGO_VENDEDOR INTEGER DEFAULT 0, STATUS VARCHAR(1) DEFAULT '?', "
     "DATAHORA_PEDIDO NUMERIC(14,0) DEFAULT 0, DATAHORA_PPL NUMERIC(14,0) DEFAULT 0, MODALIDADE_PGTO VARCHAR(6) DEFAULT '', "
     "ABASTECIMENTO_ID INTEGER DEFAULT 0, DATAHORA_CAPTURA NUMERIC(14,0) DEFAULT 0, VALOR_ABASTECIMENTO NUMERIC(15,2) DEFAULT 0)"},
    {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'VERUZID_PPL_MODPG_G1'",
     "CREATE SEQUENCE VERUZID_PPL_MODPG_G1"},
};

}  // namespace

bool CompleteTabelasAutomacao(Conexao& conexao, QString* erro) {
    for (const AcrescimoAutomacao& a : AcrescimosAutomacao) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QString::fromLatin1(a.existe));
        if (!q.abra()) {
            if (erro) *erro = q.erro().texto();
            return false;
        }
        const bool tem = q.campo(QStringLiteral("COUNT")).inteiro() > 0;
        q.feche();
        if (tem) continue;
        q.definaSQL(QString::fromLatin1(a.comando));
        if (!q.execute() || !t.confirme()) {
            if (erro) *erro = QString::fromLatin1(a.comando) + QStringLiteral("\n") + (q.erro().vazio() ? t.erro() : q.erro()).texto();
            return false;
        }
    }
    return true;
}

bool GarantaIndicesDataAbastecimentos(Conexao& conexao, QString* erro) {
    static const struct {
        const char* indice;
        const char* comando;
    } indices[] = {
        {"ABASTECIMENTOS_DATA", "CREATE INDEX ABASTECIMENTOS_DATA ON ABASTECIMENTOS (DATA)"},
        {"ABASTECIMENTOS_HIST_DATA", "CREATE INDEX ABASTECIMENTOS_HIST_DATA ON ABASTECIMENTOS_HISTORICO (DATA)"},
    };
    bool ok = true;
    for (const auto& i : indices) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :I"));
        q.parametro("I", QString::fromLatin1(i.indice));
        if (!q.abra()) {
            if (erro) *erro = q.erro().texto();
            return false;
        }
        const bool tem = q.campo(QStringLiteral("COUNT")).inteiro() > 0;
        q.feche();
        t.confirme();
        if (tem) continue;
        Transacao c(&conexao);
        Consulta criacao(&conexao, &c);
        criacao.definaSQL(QString::fromLatin1(i.comando));
        if (criacao.execute() && c.confirme()) continue;
        // Another till making it at the same moment leaves it made.
        if (erro) *erro = QString::fromLatin1(i.comando) + QStringLiteral("\n") + (criacao.erro().vazio() ? c.erro() : criacao.erro()).texto();
        c.desfaca();
        ok = false;
    }
    return ok;
}

const QStringList& ComandosEsquemaAutomacao() {
    static const QStringList comandos = {
        QStringLiteral("CREATE TABLE ABASTECIMENTOS ") + QLatin1String(ColunasAbastecimento),
        QStringLiteral("CREATE INDEX ABASTECIMENTOS_PDV ON ABASTECIMENTOS (PDV_SELECAO)"),
        QStringLiteral("CREATE INDEX ABASTECIMENTOS_CHAVE ON ABASTECIMENTOS (CHAVE_ABASTECIMENTO)"),
        QStringLiteral("CREATE TABLE ABASTECIMENTOS_HISTORICO ") + QLatin1String(ColunasAbastecimento),
        QStringLiteral("CREATE INDEX ABASTECIMENTOS_HIST_CHAVE ON ABASTECIMENTOS_HISTORICO (CHAVE_ABASTECIMENTO)"),
        QStringLiteral("CREATE INDEX ABASTECIMENTOS_DATA ON ABASTECIMENTOS (DATA)"),
        QStringLiteral("CREATE INDEX ABASTECIMENTOS_HIST_DATA ON ABASTECIMENTOS_HISTORICO (DATA)"),
        QStringLiteral("CREATE SEQUENCE GEN_ABASTECIMENTOS"),
        QStringLiteral("CREATE TABLE ATIVIDADE (TIPO INTEGER NOT NULL PRIMARY KEY, ULT_ALTERACAO NUMERIC(18,0), "
                       "DATA INTEGER, HORA INTEGER)"),
        QStringLiteral("CREATE TABLE POSICAO_BICO (BICO VARCHAR(10) NOT NULL PRIMARY KEY, "
                       "ENCERRANTE NUMERIC(18,3) DEFAULT 0 NOT NULL, ENCERRANTE_LINHA NUMERIC(18,3) DEFAULT 0 NOT NULL)"),
        QStringLiteral("CREATE TABLE ABASTECIMENTO_OWNER (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, TIPO VARCHAR(1), "
                       "CARTAO_RFID VARCHAR(30), CLIENTE_COD INTEGER, PLACA VARCHAR(10), KM INTEGER, "
                       "DADOS_ADICIONAIS VARCHAR(200), EMAIL VARCHAR(100), BIOMETRIA_ASSOC INTEGER, PPL NUMERIC(15,3), "
                       "FORMAPG_CODPEMU INTEGER, SEMPARAR_NSU VARCHAR(30))"),
        QStringLiteral("CREATE TABLE OWNER_USINA (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, TIPO INTEGER, "
                       "CODIGOVENDACLIENTE NUMERIC(18,4), PLACA VARCHAR(10), EQUIPAMENTO VARCHAR(40), "
                       "MODELOVEICULO VARCHAR(40), MEDICAO VARCHAR(20), LOCALDETRABALHO VARCHAR(40), "
                       "OPERACAO VARCHAR(40), NOMEFUNCIONARIO VARCHAR(60), NOMEFRENTISTA VARCHAR(60), "
                       "CODIGODOVEICULO VARCHAR(20), COTARESTANTE VARCHAR(20), KM NUMERIC(15,2))"),
        QStringLiteral("CREATE TABLE CBC_RFID (ID INTEGER NOT NULL PRIMARY KEY, CARTAO VARCHAR(30))"),
        QStringLiteral("CREATE TABLE AGENDA_PPL (QUANDO NUMERIC(18,4) NOT NULL, BICO_HEXA VARCHAR(10) NOT NULL, "
                       "BICO_LMC NUMERIC(18,4), PPL_NOVO NUMERIC(18,4), EXECUTADA NUMERIC(18,4) DEFAULT 0)"),
    };
    return comandos;
}

bool CrieTabelasAutomacao(Conexao& conexao, QString* erro) {
    for (const QString& comando : ComandosEsquemaAutomacao()) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(comando);
        if (!q.execute() || !t.confirme()) {
            if (erro) *erro = comando + QStringLiteral("\n") + (q.erro().vazio() ? t.erro() : q.erro()).texto();
            return false;
        }
    }
    return CompleteTabelasAutomacao(conexao, erro);
}

namespace {
bool desconecte(Conexao& conexao, QString* erro) {
    if (conexao.desconecte()) return true;
    if (erro) *erro = conexao.erro().texto();
    return false;
}
}  // namespace

bool CrieBancoAutomacao(const QString& banco, const QString& usuario, const QString& senha, QString* erro) {
    Conexao conexao;
    conexao.BancoDados = banco;
    conexao.Usuario = usuario;
    conexao.Senha = senha;
    const bool local = !banco.contains(':') || QFileInfo(banco).isAbsolute();
    // Made without synchronous writes and switched to them once its tables are there; one that a
    // crash left half-made is made again from nothing.
    const bool refeito = local && RecrieBancoIncompleto(conexao);
    if (!refeito) {
        if (conexao.conecte()) return CompleteTabelasAutomacao(conexao, erro) && desconecte(conexao, erro);  // there already
        if (local) QDir().mkpath(QFileInfo(banco).absolutePath());
        if (!(local ? CrieBancoNovo(conexao) : conexao.crieBanco())) {
            if (erro) *erro = conexao.erro().texto();
            return false;
        }
    }
    if (!CrieTabelasAutomacao(conexao, erro)) return false;
    QString motivo;
    if (!ConcluaBancoNovo(conexao, &motivo)) {
        if (erro) *erro = QStringLiteral("o banco novo da automação não pôde ser concluído: ") + banco + QStringLiteral(" (") + motivo + u')';
        return false;
    }
    return desconecte(conexao, erro);
}

bool CrieAutomacaoDemo(const QString& pastaEstacao) {
    const QString pasta = comBarra(QDir(pastaEstacao).absolutePath());
    const QString secao = QStringLiteral("Modulo Leitura das Bombas - Configuracoes");
    const QString chave = QStringLiteral("QEVO_FB_Diretorio");
    QStringList config;
    const QString ini = caminho(pasta, "CONFIG.INI");
    const bool temChave = CarregueINI(ini, config) && !LeiaINI(secao, chave, config).isEmpty();
    return CrieBancoAutomacao(caminho(pasta, "AUTOMACAO/DATA/PEMUDB_AUT.FDB")) &&
           (temChave || GraveChaveINI(ini, secao, chave, pasta));
}
