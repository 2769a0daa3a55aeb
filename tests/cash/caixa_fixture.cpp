#include "caixa_fixture.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/lista_caixas.h"
#include "cash/turnos.h"
#include "customers/registry/manutencao_clientes.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_modelo;

void crieBanco(const QString& arquivo) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    Conexao c;
    c.BancoDados = arquivo;
    ASSERT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
}

void aponteBancos(const QString& pastaServidor) {
    EstadoMain& e = frmMain();
    e.BancoLocal = ConfigBancoDados();
    e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
    e.BancoServer = e.BancoComm = e.BancoAut = e.BancoOleo = ConfigBancoDados();
    e.BancoServer.Path = pastaServidor;
    e.BDLocalConectado = e.BDServerConectado = e.BDCommConectado = e.BDAutConectado = false;
}

}  // namespace

void CaixaTest::SetUpTestSuite() {
    g_modelo = std::make_unique<QTemporaryDir>();
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    const QString servidor = estacao.pasta() + "SERVIDOR/";
    crieBanco(estacao.pasta() + "DATA/BD/PEMUPDV.FDB");
    crieBanco(servidor + "PEMUPDV_SERVER.FDB");
    aponteBancos(servidor);
    const bool ok = BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER() && TBDVersion::AtualizarEstruturaBD();
    TBD::libere();
    ASSERT_TRUE(ok);
    ASSERT_TRUE(QFile::copy(estacao.pasta() + "DATA/BD/PEMUPDV.FDB", g_modelo->filePath("PEMUPDV.FDB")));
    ASSERT_TRUE(QFile::copy(servidor + "PEMUPDV_SERVER.FDB", g_modelo->filePath("PEMUPDV_SERVER.FDB")));
}

void CaixaTest::TearDownTestSuite() { g_modelo.reset(); }

bool CaixaTest::copieBancoServidorModelo(const QString& destino) {
    QDir().mkpath(QFileInfo(destino).absolutePath());
    return g_modelo && QFile::copy(g_modelo->filePath("PEMUPDV_SERVER.FDB"), destino);
}

void CaixaTest::SetUp() {
    ASSERT_TRUE(g_modelo);
    QDir().mkpath(estacao.pasta() + "DATA/BD");
    QDir().mkpath(pastaServidor());
    ASSERT_TRUE(QFile::copy(g_modelo->filePath("PEMUPDV.FDB"), estacao.pasta() + "DATA/BD/PEMUPDV.FDB"));
    ASSERT_TRUE(QFile::copy(g_modelo->filePath("PEMUPDV_SERVER.FDB"), pastaServidor() + "PEMUPDV_SERVER.FDB"));
    aponteBancos(pastaServidor());
    EstadoMain& e = frmMain();
    e.ModoStandAlone = false;
    e.ModoConsulta = false;
    e.Config = ConfigSistema();
    e.CaixaAtual = -1;
    e.RegCaixaAtual.clear();
    e.IdTerminal = 3;
    e.TecladoBloqueado = false;
    e.NomeMaquina = QStringLiteral("PDV01");
    e.ModeloECF = 0;
    e.PortaECF = 0;
    instaleRelogio(&relogio);
    ASSERT_TRUE(BD().FB_IniciarBancoLocal());
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    configCaixa() = ConfigCaixa();
    configCaixa().CadastrosSomenteGerencial = false;
    servicosCaixa() = ServicosCaixa();
    instaleCadastrosCaixa(&cadastros);
}

void CaixaTest::TearDown() {
    instaleCadastrosCaixa(nullptr);
    servicosCaixa() = ServicosCaixa();
    TBD::libere();
    instaleRelogio(nullptr);
    frmMain().CaixaAtual = -1;
    frmMain().RegCaixaAtual.clear();
}

void CaixaTest::graveCaixa(int32_t codigo, const QString& descricao, int32_t codigoPemu, bool acerto, bool excluido) {
    RegCaixa r;
    r.grave<"INDEXFIELD">(codigo);
    r.grave<"CODIGOPEMU">(codigoPemu);
    r.grave<"DESCRICAO">(descricao);
    r.grave<"ACERTO">(acerto ? 1 : 0);
    r.grave<"DELETED">(excluido);
    ASSERT_EQ(GraveRegCaixa(r), 0);
}

void CaixaTest::graveCliente(int32_t indice, int64_t codigo, const QString& nome, int16_t situacao,
                             int32_t codigoPemu, const QString& cpf) {
    RegCliente c;
    c.grave<"INDEXFIELD">(indice);
    c.grave<"CODIGO">(Valor::deInteiro(codigo));
    c.grave<"CODIGOPEMU">(codigoPemu);
    c.grave<"NOME">(nome);
    c.grave<"SITUACAO">(situacao);
    c.grave<"CNPJ">(QStringLiteral("  .   .   /    -  "));  // a person's record: no CNPJ
    c.grave<"CPF">(cpf);
    ASSERT_EQ(SalveIndicesCliente(c), 0);
}

RegCaixaTotal CaixaTest::turno(int32_t codigo, int32_t caixa, int32_t responsavel, const QString& abertura,
                               const QString& fechamento, Valor troco) {
    RegCaixaTotal t;
    t.grave<"INDEXFIELD">(codigo);
    t.grave<"DATA_ABERTURA">(abertura);
    t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
    t.grave<"DATA_FECHAMENTO">(fechamento);
    if (!fechamento.isEmpty()) t.grave<"HORA_FECHAMENTO">(QStringLiteral("22:00"));
    t.grave<"CAIXA">(caixa);
    t.grave<"RESPONSAVEL">(responsavel);
    t.grave<"VALOR_ABERTURA">(troco);
    return t;
}

void CaixaTest::insiraTurno(const RegCaixaTotal& t) { ASSERT_TRUE(InsiraCaixaTotal(t)); }

void CaixaTest::rode(const QStringList& comandos) {
    for (const QString& c : comandos) {
        ConsultaCaixa q;
        ASSERT_TRUE(q.crie());
        q.prepare(c);
        ASSERT_TRUE(q.executeProtegido()) << c.toStdString() << "\n" << q.erro().toStdString();
    }
}

QStringList CaixaTest::valores(const QString& sql) {
    ConsultaCaixa q;
    EXPECT_TRUE(q.crie());
    q.prepare(sql);
    EXPECT_TRUE(q->abra()) << sql.toStdString() << "\n" << q.erro().toStdString();
    QStringList linhas;
    for (; q->ativa() && !q->eof(); q->proximo()) {
        QStringList campos;
        for (const QString& nome : q->campos()) {
            const Campo campo = q->campo(nome);
            campos << (campo.nulo() ? QStringLiteral("<null>") : campo.texto());
        }
        linhas << campos.join('|');
    }
    return linhas;
}

QString CaixaTest::valor(const QString& sql) {
    const QStringList v = valores(sql);
    return v.isEmpty() ? QStringLiteral("<nenhuma linha>") : v.first();
}
