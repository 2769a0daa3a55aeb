#include "e2e/caixa_e2e.h"

#include "common/codec.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "support/portas_teste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <algorithm>

#include <csignal>
#include <unistd.h>

namespace {

QString programaPDV() { return QStringLiteral(PDV_PROGRAMA); }

// How long the steps of a busy machine may take: the first start of a station creates its
// databases' tables.
constexpr int LimiteInicio = 120000;

}  // namespace

CaixaE2E::CaixaE2E(TelaX& tela, bool nfce) : tela_(tela) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argumentos{"--criar-estacao-demo", pasta_.path()};
    if (nfce) argumentos << "--nfce";
    p.start(programaPDV(), argumentos);
    criada_ = p.waitForFinished(LimiteInicio) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!criada_) ADD_FAILURE() << "demo station not laid out: " << p.readAll().toStdString();
}

CaixaE2E::~CaixaE2E() {
    // The till, its server and whatever they started (their process groups) end with the scenario.
    if (grupo_ > 0) ::kill(-pid_t(grupo_), SIGKILL);
    if (grupoServidor_ > 0) ::kill(-pid_t(grupoServidor_), SIGKILL);
    if (programa_) programa_->waitForFinished(5000);
    if (servidor_) servidor_->waitForFinished(5000);
}

bool CaixaE2E::inicieServidor(const QStringList& chaves) {
    if (grupoServidor_ > 0) ::kill(-pid_t(grupoServidor_), SIGKILL);
    servidor_ = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    servidor_->setProcessEnvironment(ambiente);
    servidor_->setStandardOutputFile(arquivo("pdv-servidor-saida.txt"), QIODevice::Append);
    servidor_->setStandardErrorFile(arquivo("pdv-servidor-saida.txt"), QIODevice::Append);
    servidor_->setChildProcessModifier([] { ::setpgid(0, 0); });
    // Its trigger listener on a port of its own: on the default one, a till or test of another
    // scenario running beside it would reach this server, which then waits two minutes between
    // its queue passes for triggers its own till never sends.
    QStringList todas = chaves;
    if (!std::any_of(chaves.begin(), chaves.end(), [](const QString& c) { return c.startsWith(QLatin1String("/TCP:")); })) {
        QTcpServer livre;
        if (livre.listen(QHostAddress::LocalHost, 0)) todas << QStringLiteral("/TCP:%1").arg(livre.serverPort());
    }
    // And the terminals' service off the fixed 7077, for the same reason.
    if (DeemPortaPOSLivre(pasta_.path()) == 0) return false;
    servidor_->start(programaPDV(), QStringList{pasta_.path()} + todas);
    if (!servidor_->waitForStarted(10000)) return false;
    grupoServidor_ = servidor_->processId();
    return true;
}

int CaixaE2E::termineServidor(int limiteMs) {
    if (!servidor_ || servidor_->state() == QProcess::NotRunning) return -1;
    ::kill(pid_t(servidor_->processId()), SIGTERM);
    if (!servidor_->waitForFinished(limiteMs)) return -1;
    return servidor_->exitStatus() == QProcess::NormalExit ? servidor_->exitCode() : -1;
}

bool CaixaE2E::inicie(const QStringList& chaves) {
    if (grupo_ > 0) ::kill(-pid_t(grupo_), SIGKILL);
    programa_ = std::make_unique<QProcess>();
    programa_->setProcessEnvironment(tela_.ambiente());
    programa_->setStandardOutputFile(arquivo("pdv-saida.txt"), QIODevice::Append);
    programa_->setStandardErrorFile(arquivo("pdv-saida.txt"), QIODevice::Append);
    // Its own process group: whatever it leaves running after a kill is ended with the scenario.
    programa_->setChildProcessModifier([] { ::setpgid(0, 0); });
    programa_->start(programaPDV(), QStringList{pasta_.path()} + chaves);
    if (!programa_->waitForStarted(10000)) return false;
    grupo_ = programa_->processId();
    return true;
}

bool CaixaE2E::grupoVivo() const { return grupo_ > 0 && ::kill(-pid_t(grupo_), 0) == 0; }

bool CaixaE2E::ativo() const { return programa_ && programa_->state() != QProcess::NotRunning; }

void CaixaE2E::mate() {
    if (!ativo()) return;
    ::kill(pid_t(programa_->processId()), SIGKILL);
    programa_->waitForFinished(10000);
}

int CaixaE2E::termine(int limiteMs) {
    if (!ativo()) return -1;
    ::kill(pid_t(programa_->processId()), SIGTERM);
    return espereFim(limiteMs);
}

int CaixaE2E::espereFim(int limiteMs) {
    if (!programa_) return -1;
    if (programa_->state() != QProcess::NotRunning && !programa_->waitForFinished(limiteMs)) return -1;
    return programa_->exitStatus() == QProcess::NormalExit ? programa_->exitCode() : -1;
}

QStringList CaixaE2E::jornal() const {
    QFile f(arquivo("DATA/ECF_SIMULADO/JORNAL.TXT"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Codec::deWin1252(f.readAll()).split('\n');
}

bool CaixaE2E::aguardeNoJornal(const QString& trecho, int limiteMs) const {
    return AguardeCondicao(
        [&] {
            for (const QString& linha : jornal())
                if (linha.contains(trecho)) return true;
            return false;
        },
        limiteMs);
}

QList<QStringList> CaixaE2E::consulte(const QString& banco, const QString& sql) const {
    QList<QStringList> linhas;
    Conexao conexao;
    conexao.BancoDados = arquivo("DATA/BD/" + banco);
    if (!conexao.conecte()) {
        ADD_FAILURE() << "cannot open " << banco.toStdString();
        return linhas;
    }
    {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(sql);
        if (!q.abra()) ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << q.erro().texto().toStdString();
        const QStringList campos = q.campos();
        // The query opens on its first row.
        for (bool ha = q.ativa() && !q.eof(); ha; ha = q.proximo()) {
            QStringList linha;
            for (const QString& c : campos) linha << q.campo(c).texto();
            linhas << linha;
        }
        q.feche();
        t.desfaca();
    }
    conexao.desconecte();
    return linhas;
}

int CaixaE2E::conteNoJornal(const QString& trecho) const {
    int n = 0;
    for (const QString& linha : jornal())
        if (linha.contains(trecho)) ++n;
    return n;
}

QStringList CaixaE2E::caixasMostradas() const {
    QStringList caixas;
    QFile f(arquivo("pdv-saida.txt"));
    if (!f.open(QIODevice::ReadOnly)) return caixas;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (const qsizetype i = linha.indexOf("pdv.operador: box:"); i >= 0) caixas << QString::fromUtf8(linha.mid(i + 19));
    return caixas;
}

int CaixaE2E::fechamentosConcluidos() const {
    int n = 0;
    const QDir logs(arquivo("LOG/PDV"));
    for (const QString& nome : logs.entryList({"DEBUG_FecheCupom_*.LOG"}, QDir::Files)) {
        QFile f(logs.filePath(nome));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().endsWith(" : FIM")) ++n;
    }
    return n;
}

bool CaixaE2E::aguardeFechamentos(int n, int limiteMs) const {
    return AguardeCondicao([&] { return fechamentosConcluidos() >= n; }, limiteMs);
}

::testing::AssertionResult CaixaE2E::aguardeAtiva(const QString& titulo, int limiteMs) {
    QString ativa;
    if (AguardeCondicao([&] { return (ativa = tela_.tituloAtivo()) == titulo; }, limiteMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window \"" << titulo.toStdString() << "\" never had the keyboard; \""
                                         << ativa.toStdString() << "\" has it";
}

::testing::AssertionResult CaixaE2E::aguardeNovaAtiva(const QString& titulo, const QString& anterior, QString* id,
                                                      int limiteMs) {
    QString ativa, janela;
    if (AguardeCondicao(
            [&] {
                janela = tela_.janelaAtiva();
                return !janela.isEmpty() && janela != anterior && (ativa = tela_.tituloAtivo()) == titulo;
            },
            limiteMs)) {
        if (id) *id = janela;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no new window \"" << titulo.toStdString() << "\" had the keyboard; \""
                                         << ativa.toStdString() << "\" has it";
}

::testing::AssertionResult CaixaE2E::aguardeMudanca(const QString& janela, const QRect& regiao, const QByteArray& antes,
                                                    int limiteMs) {
    if (AguardeCondicao(
            [&] {
                const QByteArray agora = tela_.imagem(janela, regiao);
                return !agora.isEmpty() && agora != antes;
            },
            limiteMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the region " << regiao.x() << ',' << regiao.y() << ' ' << regiao.width()
                                         << 'x' << regiao.height() << " of the window never changed";
}

::testing::AssertionResult CaixaE2E::volteListaCaixas() {
    if (auto r = aguardeAtiva(Janelas::Vendas); !r) return r;
    tela_.tecle("F12");
    if (!tela_.aguardeFechar(Janelas::Vendas)) return ::testing::AssertionFailure() << "F12 did not leave the sales screen";
    return aguardeAtiva(Janelas::Principal);
}

::testing::AssertionResult CaixaE2E::abraTurnoETelaVendas() {
    const QString principal = tela_.aguardeJanela(Janelas::Principal, LimiteInicio);
    if (principal.isEmpty()) return ::testing::AssertionFailure() << "the main window never showed";
    tela_.ative(principal);
    // The register list takes the keys once the "Vendas" entry has loaded it: F2 again until the
    // shift opening shows.
    if (!AguardeCondicao(
            [&] {
                tela_.tecle("F2");
                return !tela_.aguardeJanela(Janelas::AberturaCaixa, 3000).isEmpty();
            },
            LimiteInicio))
        return ::testing::AssertionFailure() << "F2 on the register list never opened the shift opening";
    if (auto r = aguardeAtiva(Janelas::AberturaCaixa); !r) return r;
    // The register and the responsible employee by their initials, then "Abrir (F4)".
    tela_.tecle({"p", "Tab", "o", "F4"});
    if (!tela_.aguardeFechar(Janelas::AberturaCaixa))
        return ::testing::AssertionFailure() << "the shift opening did not close on F4";
    return retomeTelaVendas();
}

::testing::AssertionResult CaixaE2E::retomeTelaVendas() {
    const QString principal = tela_.aguardeJanela(Janelas::Principal, LimiteInicio);
    if (principal.isEmpty()) return ::testing::AssertionFailure() << "the main window never showed";
    if (!AguardeCondicao(
            [&] {
                if (tela_.aberta(Janelas::Vendas)) return true;
                tela_.tecle("Return");
                return !tela_.aguardeJanela(Janelas::Vendas, 3000).isEmpty();
            },
            LimiteInicio))
        return ::testing::AssertionFailure() << "Enter on the register list never opened the sales screen";
    return aguardeAtiva(Janelas::Vendas);
}

::testing::AssertionResult CaixaE2E::registreItem(const QString& codigo) {
    if (auto r = aguardeAtiva(Janelas::Vendas); !r) return r;
    const QString venda = vendaNoJornal_ + codigo + '|';
    const int antes = conteNoJornal(venda);
    tela_.digite(codigo);
    tela_.tecle({"Return", "Return"});
    if (!AguardeCondicao([&] { return conteNoJornal(venda) > antes; }, LimiteEventoE2E))
        return ::testing::AssertionFailure() << "the printer never sold " << codigo.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CaixaE2E::vendaAbastecimento(int linha) {
    if (auto r = aguardeAtiva(Janelas::Vendas); !r) return r;
    const QString janela = tela_.aguardeJanela(Janelas::Vendas);
    const int antes = conteNoJornal(vendaNoJornal_);
    // The rows of the pending list, at the left of the sales screen.
    tela_.xdotool({"mousemove", "--sync", "--window", janela, "150", QString::number(241 + 26 * linha), "click",
                   "--repeat", "2", "--delay", "80", "1"});
    if (!AguardeCondicao([&] { return conteNoJornal(vendaNoJornal_) > antes; }, LimiteEventoE2E))
        return ::testing::AssertionFailure() << "the printer never sold the fueling of row " << linha;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CaixaE2E::pague(const QString& forma, const QString& valor) {
    if (auto r = aguardeAtiva(Janelas::Vendas); !r) return r;
    tela_.tecle("F11");
    if (tela_.aguardeJanela(Janelas::Pagamento).isEmpty())
        return ::testing::AssertionFailure() << "F11 did not open the payment screen";
    if (auto r = aguardeAtiva(Janelas::Pagamento); !r) return r;
    tela_.digite(forma);
    tela_.tecle("Return");
    if (!valor.isEmpty()) tela_.digite(valor);
    // The amount, the operator field, and the registration.
    tela_.tecle({"Return", "Return", "Return"});
    return ::testing::AssertionSuccess();
}

// Takes the picture at the first failed assertion, before the scenario goes on or ends the till.
class CenarioE2E::Fotografo : public ::testing::EmptyTestEventListener {
public:
    // The test's name is taken here: gtest holds its own lock while it reports a failure.
    Fotografo(const TelaX& tela, const CaixaE2E* const& caixa) : tela_(tela), caixa_(caixa) {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        teste_ = QString::fromUtf8(t->test_suite_name()) + '.' + QString::fromUtf8(t->name());
    }
    void OnTestPartResult(const ::testing::TestPartResult& resultado) override {
        if (!resultado.failed() || feita_) return;
        feita_ = true;
        const QString pasta = QStringLiteral(PDV_RESULTADOS_E2E);
        QDir().mkpath(pasta);
        const QString nome = pasta + '/' + teste_;
        if (tela_.foto(nome + ".png")) std::fprintf(stderr, "screen kept in %s.png\n", qPrintable(nome));
        if (caixa_) {
            QFile::remove(nome + ".saida.txt");
            QFile::copy(caixa_->arquivo("pdv-saida.txt"), nome + ".saida.txt");
            // Where only the run's output is seen, its last lines tell what the screen showed.
            for (const char* saida : {"pdv-saida.txt", "pdv-servidor-saida.txt"}) {
                QFile f(caixa_->arquivo(QString::fromLatin1(saida)));
                if (!f.open(QIODevice::ReadOnly)) continue;
                const QList<QByteArray> linhas = f.readAll().split('\n');
                std::fprintf(stderr, "--- the last lines of %s:\n", saida);
                for (qsizetype i = std::max<qsizetype>(0, linhas.size() - 30); i < linhas.size(); ++i)
                    std::fprintf(stderr, "%s\n", linhas[i].left(400).constData());
            }
        }
    }

private:
    const TelaX& tela_;
    const CaixaE2E* const& caixa_;
    QString teste_;
    bool feita_ = false;
};

::testing::AssertionResult CaixaE2E::venda(const QString& codigo, const QString& dinheiro) {
    const int antes = fechamentosConcluidos();
    if (auto r = registreItem(codigo); !r) return r;
    if (auto r = pague("1", dinheiro); !r) return r;
    if (!aguardeFechamentos(antes + 1)) return ::testing::AssertionFailure() << "the closing did not end";
    return aguardeAtiva(Janelas::Vendas);
}

void CenarioE2E::SetUp() {
    fotografo_ = new Fotografo(tela_, caixaAtual_);
    ::testing::UnitTest::GetInstance()->listeners().Append(fotografo_);
    ASSERT_TRUE(tela_.pronta()) << "Xvfb or openbox did not start";
    caixa_ = std::make_unique<CaixaE2E>(tela_, estacaoNFCe());
    caixaAtual_ = caixa_.get();
    ASSERT_TRUE(caixa_->estacaoCriada());
}

void CenarioE2E::TearDown() {
    caixaAtual_ = nullptr;
    caixa_.reset();
    delete ::testing::UnitTest::GetInstance()->listeners().Release(fotografo_);
    fotografo_ = nullptr;
}

void CenarioE2E::justifiqueCancelamentoRecuperado() {
    // The operator is told the coupon left open was cancelled, and justifies it at once: the
    // operator's code and password, the first reason, the confirm key the dialog drew.
    const QString justificativa = QStringLiteral("Cancelamento do documento fiscal");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Informacao, LimiteInicio));
    tela_.tecle("Return");
    ASSERT_TRUE(caixa_->aguardeAtiva(justificativa));
    tela_.digite("1");
    tela_.tecle("Return");
    tela_.digite("1234");
    tela_.tecle("Return");
    for (int f = 2; f <= 11 && tela_.aberta(justificativa); ++f) {
        tela_.tecle("F" + QString::number(f));
        tela_.aguardeFechar(justificativa, 1500);
    }
    ASSERT_TRUE(tela_.aguardeFechar(justificativa));
}

void CenarioE2E::mateERecupereCupomAberto() {
    caixa_->mate();
    EXPECT_TRUE(AguardeCondicao([&] { return !caixa_->grupoVivo(); }, 10000)) << "a process the till started outlived it";

    ASSERT_TRUE(caixa_->inicie());
    justifiqueCancelamentoRecuperado();
    ASSERT_TRUE(caixa_->retomeTelaVendas());
    ASSERT_TRUE(caixa_->aguardeNoJornal("CUPOM FISCAL CANCELADO"));
    EXPECT_EQ(caixa_->conteNoJornal("VALOR CANCELADO R$                          3,50"), 1);
    ASSERT_TRUE(caixa_->venda(ProdutosDemo::Refrigerante600, "10,00"));
    ASSERT_EQ(caixa_->termine(), 0);

    EXPECT_EQ(caixa_->conteNoJornal("CUPOM FISCAL CANCELADO"), 1);
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F'"),
              (QList<QStringList>{{"5"}}));
}

::testing::AssertionResult CaixaE2E::fecheTurnoPorTeclas(const QString& valorEmMaos, QString* exportado,
                                                          const QStringList& medicoes) {
    // While the shift is read the list still takes keys (its F4 is the summary): the closing's
    // keys on the side panel first.
    const QString principal = tela_.janelaAtiva();
    const QRect painelTeclas(0, 30, 220, 60);
    const QByteArray teclasDaLista = tela_.imagem(principal, painelTeclas);
    tela_.tecle("F10");
    if (!AguardeCondicao([&] { return tela_.imagem(principal, painelTeclas) != teclasDaLista; }, LimiteInicio))
        return ::testing::AssertionFailure() << "F10 on the list never showed the closing";
    const QString atencao = QStringLiteral("ATENÇÃO");
    if (!AguardeCondicao(
            [&] {
                tela_.tecle("F4");
                return aguardeAtiva(atencao, 3000);
            },
            60000))
        return ::testing::AssertionFailure() << "F4 on the closing form asked nothing";
    QString caixa = tela_.janelaAtiva();
    // The automation's totalizers were read when the nozzle list took the keyboard: the first
    // question is "Confirm the fuel, product and service sales?": Yes.
    if (caixasMostradas().join('\n').contains(QStringLiteral("não foram lidos")))
        return ::testing::AssertionFailure() << "F4 asked to read again nozzles the closing could read itself";
    tela_.tecle("s");
    // The amount in hand; Enter leaves the field for Ok, Enter on Ok; then its confirmation.
    if (auto r = aguardeAtiva(QStringLiteral("Valor em Mãos")); !r) return r;
    tela_.digite(valorEmMaos);
    tela_.tecle({"Return", "Return"});
    if (!aguardeAtiva(Janelas::Caixa)) return ::testing::AssertionFailure() << "the amount in hand was never confirmed";
    tela_.tecle("s");
    if (!medicoes.isEmpty()) {
        // The readings, row by row.
        const QString regua = QStringLiteral("Medição dos tanques");  // the window manager trims the caption
        if (auto r = aguardeAtiva(regua); !r) return r;
        for (const QString& m : medicoes) {
            tela_.digite(m);
            tela_.tecle("Return");
        }
        tela_.tecle("F4");
        // "Confirm the values typed?": Yes.
        if (auto r = aguardeNovaAtiva(atencao, caixa, &caixa); !r) return r;
        tela_.tecle("s");
        if (!tela_.aguardeFechar(regua)) return ::testing::AssertionFailure() << "the dipstick readings were not taken";
    }
    // "Close this register?": Yes.
    if (auto r = aguardeNovaAtiva(atencao, caixa, &caixa); !r) return r;
    tela_.tecle("s");
    // The last word: the shift closed, and where its report is.
    if (auto r = aguardeAtiva(Janelas::Informacao, 60000); !r) return r;
    if (!AguardeCondicao([&] { return caixasMostradas().join('\n').contains(QStringLiteral("FECHADO com sucesso!")); },
                         LimiteEventoE2E))
        return ::testing::AssertionFailure() << "the closing did not say the shift closed: "
                                             << caixasMostradas().join(" / ").toStdString();
    // It stands over the closing: the side panel still shows the closing's keys, not the list's
    // painted over the box.
    if (!tela_.aberta(Janelas::Informacao))
        return ::testing::AssertionFailure() << "the last word is not on the screen";
    if (tela_.imagem(principal, painelTeclas) == teclasDaLista)
        return ::testing::AssertionFailure() << "the register list came back under the closing's last word";
    tela_.tecle("Return");
    if (!tela_.aguardeFechar(Janelas::Informacao))
        return ::testing::AssertionFailure() << "Enter did not answer the closing's last word";

    if (!exportado) return ::testing::AssertionSuccess();
    // The export file of the shift: DATA/SHARE/<opening DDMMYYYY>.<register's code, 001>.
    const QDir share(arquivo("DATA/SHARE"));
    QStringList exportados;
    if (!AguardeCondicao(
            [&] {
                exportados = share.entryList({"????????.001"}, QDir::Files);
                return exportados.size() == 1 && QFile::exists(share.filePath(exportados[0] + ".SGN"));
            },
            60000))
        return ::testing::AssertionFailure() << "no signed export file in DATA/SHARE: "
                                             << share.entryList(QDir::Files).join(' ').toStdString();
    *exportado = exportados[0];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CaixaE2E::abraMovimento(int posicao, const QString& janela) {
    // After a movement the menu takes the keyboard back once its boxes have closed; a one-off look
    // for the menu's window could fall between them, so wait for whichever of the two has it.
    QString ativa;
    if (!AguardeCondicao(
            [&] {
                ativa = tela_.tituloAtivo();
                return ativa == Janelas::MenuLancamentos || ativa == Janelas::Principal;
            },
            LimiteEventoE2E))
        return ::testing::AssertionFailure() << "neither the movements menu nor the register list had the keyboard; \""
                                             << ativa.toStdString() << "\" has it";
    if (ativa == Janelas::Principal) tela_.tecle("F7");
    if (auto r = aguardeAtiva(Janelas::MenuLancamentos); !r) return r;
    tela_.tecle("Home");
    for (int i = 1; i < posicao; ++i) tela_.tecle("Down");
    tela_.tecle("Return");
    return aguardeAtiva(janela);
}

::testing::AssertionResult CaixaE2E::lanceMovimento(const QString& observacao, const QString& valor, bool outraSangria) {
    tela_.digite("1");
    tela_.tecle("Return");
    tela_.digite("1234");
    tela_.tecle("Return");
    tela_.digite(observacao);
    tela_.tecle("Return");
    if (!valor.isEmpty()) {
        tela_.digite("1");
        tela_.tecle("Return");
        tela_.digite(valor);
    }
    tela_.tecle("F4");
    QString confirmacao;
    if (auto r = aguardeNovaAtiva(Janelas::Caixa, QString(), &confirmacao); !r) return r;
    tela_.tecle("s");
    if (outraSangria) {
        if (auto r = aguardeNovaAtiva(Janelas::Caixa, confirmacao); !r) return r;
        tela_.tecle("n");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CaixaE2E::inicieServidorNFCe() {
    if (!inicieServidor({"/SQLSERVER", "/NFCE:SATDEMO", "/IP"}))
        return ::testing::AssertionFailure() << "the PDV server did not start";
    const bool iniciado = AguardeCondicao(
        [&] {
            for (const QString& nome : QDir(arquivo("LOG/PDV")).entryList({"SERVIDOR *.LOG"}, QDir::Files)) {
                QFile log(arquivo("LOG/PDV/" + nome));
                if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Servidor iniciado")) return true;
            }
            return false;
        },
        120000);
    if (!iniciado) return ::testing::AssertionFailure() << "the PDV server never started";
    return ::testing::AssertionSuccess();
}
