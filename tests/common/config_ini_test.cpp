#include "common/config_ini.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "support/disco_proprio.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/linhas_texto.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QStringList listaDe(const QStringList& linhas) {
    return QStringList{QStringLiteral("CONFIG.INI")} + linhas;
}

// A clock that moves a second at every look, so the retries of a load never wait for real.
class RelogioApressado final : public Relogio {
public:
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
    bool ajuste(const QDateTime&) override { return false; }
    qint64 milissegundos() const override { return ms_ += 1000; }

private:
    mutable qint64 ms_ = 0;
};

}  // namespace

TEST(ArquivoINI, Leitura) {
    const struct {
        const char* rotulo;
        QStringList linhas;
        QString secao, chave, esperado;
    } casos[] = {
        {"valor aparado e em maiusculas", {"[SERIAL]", "porta = com1 ; padrão"}, "Serial", "Porta", "COM1"},
        {"chave como prefixo", {"[X]", "PORTAS=2", "PORTA=1"}, "X", "PORTA", "2"},
        {"secao padrao vazia", {"[Geral]", "A=1"}, "", "A", "1"},
        {"secao padrao []", {"[Geral]", "A=1"}, "[]", "A", "1"},
        {"secao com colchetes", {"[Rede]", "A=1"}, "[Rede]", "A", "1"},
        {"antes do primeiro cabecalho", {"A=0", "[Geral]", "A=1"}, "Geral", "A", "1"},
        {"sem nenhuma secao", {"A=0"}, "Geral", "A", ""},
        {"comentario pulado", {"[S]", ";K=x", "K=y"}, "S", "K", "Y"},
        {"caixa de secao e chave",
         {"[impressora fiscal - configuracoes]", "numero do ecf=3"},
         "Impressora Fiscal - Configuracoes", "Numero do ECF", "3"},
        {"secao acentuada", {QString::fromUtf8("[Configurações]"), "K=1"}, QString::fromUtf8("CONFIGURAÇÕES"), "k", "1"},
        {"valor acentuado", {"[Geral]", QString::fromUtf8("Nome=ação")}, "Geral", "Nome", QString::fromUtf8("AÇÃO")},
        {"linha sem = nao e valor", {"[S]", "Porta", "Porta=2"}, "S", "Porta", "2"},
        {"outra secao", {"[A]", "K=1", "[B]", "K=2"}, "B", "K", "2"},
        {"secao repetida", {"[A]", "X=1", "[B]", "[A]", "K=3"}, "A", "K", "3"},
        {"chave ausente", {"[A]", "K=1"}, "A", "Z", ""},
        {"secao ausente", {"[A]", "K=1"}, "C", "K", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeiaINI(c.secao, c.chave, listaDe(c.linhas)), c.esperado) << c.rotulo;
    EXPECT_EQ(LeiaINI("Geral", "A", QStringList()), "");
}

TEST(ArquivoINI, Gravacao) {
    const struct {
        const char* rotulo;
        QStringList antes;
        QString secao, chave, valor;
        QStringList depois;
    } casos[] = {
        {"lista nova", {}, "", "K", "v", {"[Geral]", "K=v"}},
        {"antes do proximo cabecalho",
         {"[Geral]", "A=1", "[Impressora]", "P=1"}, "Geral", "Novo", "x",
         {"[Geral]", "A=1", "Novo=x", "[Impressora]", "P=1"}},
        {"secao ausente no fim", {"[Geral]", "A=1"}, "Rede", "Host", "srv", {"[Geral]", "A=1", "[Rede]", "Host=srv"}},
        {"mantem chave e troca valor",
         {"[SERIAL]", "porta = com1 ; padrão"}, "Serial", "PORTA", "Com2",
         {"[SERIAL]", "porta =Com2"}},
        {"ultima secao sem cabecalho depois", {"[A]", "X=1"}, "A", "Y", "2", {"[A]", "X=1", "Y=2"}},
        {"comentarios ficam",
         {"; cabecalho do arquivo", "[A]", "; sobre X", "X=1"}, "A", "X", "9",
         {"; cabecalho do arquivo", "[A]", "; sobre X", "X=9"}},
        {"ultimo cabecalho que casa",
         {"[A]", "X=1", "[B]", "[A]", "Y=1", "[C]"}, "A", "Z", "3",
         {"[A]", "X=1", "[B]", "[A]", "Y=1", "Z=3", "[C]"}},
        {"linha sem = nao e substituida", {"[S]", "Porta"}, "S", "Porta", "1", {"[S]", "Porta", "Porta=1"}},
    };
    for (const auto& c : casos) {
        QStringList lista = listaDe(c.antes);
        EXPECT_TRUE(GraveINI(c.secao, c.chave, c.valor, lista)) << c.rotulo;
        EXPECT_EQ(lista, listaDe(c.depois)) << c.rotulo;
    }
    QStringList semArquivo;
    EXPECT_FALSE(GraveINI("A", "K", "v", semArquivo));
}

TEST(ArquivoINI, NovoINIAcrescentaExtensaoSoSemPonto) {
    EstacaoTemporaria estacao;
    QStringList lista{"lixo"};
    EXPECT_TRUE(NovoINI(estacao.pasta() + "DADOS/CONFIG", lista));
    EXPECT_EQ(lista, QStringList{estacao.pasta() + "DADOS/CONFIG.INI"});
    EXPECT_TRUE(NovoINI(estacao.pasta() + "DADOS.V2/CONFIG", lista));
    EXPECT_EQ(lista, QStringList{estacao.pasta() + "DADOS.V2/CONFIG"});
}

TEST(ArquivoINI, SalvarSeparaSecoesPorLinhaEmBranco) {
    EstacaoTemporaria estacao;
    QStringList lista;
    NovoINI(estacao.pasta() + "TESTE", lista);
    lista << "[A]" << "X=1" << "[B]" << "Y=2";
    ASSERT_TRUE(SalveINI(lista));
    EXPECT_EQ(estacao.leia("TESTE.INI"), linhasCRLF({"[A]", "", "X=1", "", "[B]", "", "Y=2"}));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(SalveINI(lista));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "TESTE.INI~"));
}

TEST(ArquivoINI, CarregarGravarESalvarDeVolta) {
    EstacaoTemporaria estacao;
    estacao.escreva("config.ini", "; Pemu\r\n\r\n[Impressora Fiscal - Configuracoes]\r\n   \r\n"
                                  "Porta=COM1 ; serial\r\nNumero do ECF=1\r\n\r\n[Geral]\r\nNome=Jos\xE9\r\n");
    QStringList lista;
    ASSERT_TRUE(CarregueINI(estacao.pasta() + "CONFIG", lista));
    EXPECT_EQ(lista, QStringList({estacao.pasta() + "config.ini", "; Pemu",
                                  "[Impressora Fiscal - Configuracoes]", "Porta=COM1 ; serial",
                                  "Numero do ECF=1", "[Geral]", QString::fromUtf8("Nome=José")}));
    EXPECT_EQ(LeiaINI("impressora fiscal - configuracoes", "porta", lista), "COM1");
    EXPECT_EQ(LeiaINI("", "nome", lista), QString::fromUtf8("JOSÉ"));

    ASSERT_TRUE(GraveINI("Impressora Fiscal - Configuracoes", "Numero do ECF", "2", lista));
    ASSERT_TRUE(SalveINI(lista));
    EXPECT_EQ(estacao.leia("config.ini"),
              QByteArray("; Pemu\r\n\r\n[Impressora Fiscal - Configuracoes]\r\n\r\nPorta=COM1 ; serial\r\n"
                         "Numero do ECF=2\r\n\r\n[Geral]\r\n\r\nNome=Jos\xE9\r\n"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "CONFIG.INI"));
}

TEST(ArquivoINI, CarregarArquivoAusenteOuVazio) {
    EstacaoTemporaria estacao;
    estacao.escreva("VAZIO.INI", "");
    estacao.escreva("BRANCO.INI", "  \r\n\r\n");
    estacao.escreva("CHEGA.INI", "");
    // A file caught empty while another program rewrites it is read again a second later. The
    // clock moves a second whenever the wait lets the timer run; the other program fills
    // CHEGA.INI meanwhile.
    RelogioFixo relogio(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    instaleRelogio(&relogio);
    int esperas = 0;
    QTimer segundos;
    QObject::connect(&segundos, &QTimer::timeout, [&] {
        ++esperas;
        estacao.escreva("CHEGA.INI", "[Geral]\r\nA=1\r\n");
        relogio.avance(1000);
    });
    segundos.start(1);
    const struct { const char* arquivo; bool lido; QStringList linhas; } casos[] = {
        {"NADA.INI", false, {}},
        {"VAZIO.INI", false, {}},
        {"BRANCO.INI", false, {}},
        {"CHEGA.INI", true, {"[Geral]", "A=1"}},
    };
    for (const auto& c : casos) {
        QStringList lista{"lixo"};
        EXPECT_EQ(CarregueINI(estacao.pasta() + c.arquivo, lista), c.lido) << c.arquivo;
        const QStringList esperada =
            c.lido ? QStringList{estacao.pasta() + c.arquivo} + c.linhas : QStringList{};
        EXPECT_EQ(lista, esperada) << c.arquivo;
    }
    EXPECT_GE(esperas, 1);
    // An empty file holds no setting to keep: a key written to it starts it anew.
    EXPECT_TRUE(GraveChaveINI(estacao.pasta() + "VAZIO", "Geral", "B", "2"));
    EXPECT_EQ(estacao.leia("VAZIO.INI"), linhasCRLF({"[Geral]", "", "B=2"}));
    instaleRelogio(nullptr);
}

TEST(ArquivoINI, GravarChaveCriaOuAltera) {
    EstacaoTemporaria estacao;
    const QString nome = estacao.pasta() + "POS";
    ASSERT_TRUE(GraveChaveINI(nome, "Terminal", "Porta", "5"));
    EXPECT_EQ(estacao.leia("POS.INI"), linhasCRLF({"[Terminal]", "", "Porta=5"}));
    ASSERT_TRUE(GraveChaveINI(nome, "Terminal", "PORTA", "6"));
    ASSERT_TRUE(GraveChaveINI(nome, "", "Modo", "x"));
    EXPECT_EQ(estacao.leia("POS.INI"), linhasCRLF({"[Terminal]", "", "Porta=6", "", "[Geral]", "", "Modo=x"}));
}

TEST(ArquivoINI, GravarChaveNaoSubstituiArquivoQueNaoSePodeLer) {
    EstacaoTemporaria estacao;
    // The name is there but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(estacao.pasta() + "DESTINO"));
    ASSERT_TRUE(QFile::link(estacao.pasta() + "DESTINO", estacao.pasta() + "POS.INI"));
    RelogioApressado apressado;
    instaleRelogio(&apressado);
    QStringList lista;
    EXPECT_FALSE(CarregueINI(estacao.pasta() + "POS", lista));
    EXPECT_FALSE(GraveChaveINI(estacao.pasta() + "POS", "Terminal", "Porta", "5"));
    instaleRelogio(nullptr);
    EXPECT_TRUE(QFileInfo(estacao.pasta() + "POS.INI").isSymLink());
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "POS.INI~"));
}

// A station that dies at any step of a save keeps a whole settings file: the old one until the
// copy took its place, the new one after.
TEST(ArquivoINI, SalvamentoInterrompidoDeixaArquivoInteiro) {
    const QByteArray antigo = linhasCRLF({"[Geral]", "", "Porta=1"});
    const QByteArray novo = linhasCRLF({"[Geral]", "", "Porta=2", "Velocidade=9600"});
    const struct { EtapaSalvamentoINI etapa; bool novoNoLugar; } casos[] = {
        {EtapaSalvamentoINI::CopiaIniciada, false},
        {EtapaSalvamentoINI::CopiaPelaMetade, false},
        {EtapaSalvamentoINI::CopiaGravada, false},
        {EtapaSalvamentoINI::CopiaSincronizada, false},
        {EtapaSalvamentoINI::ArquivoSubstituido, true},
    };
    for (const auto& c : casos) {
        EstacaoTemporaria estacao;
        estacao.escreva("CONFIG.INI", antigo);
        QStringList lista;
        ASSERT_TRUE(CarregueINI(estacao.pasta() + "CONFIG.INI", lista));
        GraveINI("Geral", "Porta", "2", lista);
        GraveINI("Geral", "Velocidade", "9600", lista);
        instaleInterrupcaoSalvamentoINI([&](EtapaSalvamentoINI e) { return e != c.etapa; });
        EXPECT_FALSE(SalveINI(lista)) << int(c.etapa);
        instaleInterrupcaoSalvamentoINI(nullptr);

        EXPECT_EQ(estacao.leia("CONFIG.INI"), c.novoNoLugar ? novo : antigo) << int(c.etapa);
        QStringList relida;
        ASSERT_TRUE(CarregueINI(estacao.pasta() + "CONFIG.INI", relida)) << int(c.etapa);
        EXPECT_EQ(LeiaINI("Geral", "Porta", relida), c.novoNoLugar ? "2" : "1") << int(c.etapa);
        if (!c.novoNoLugar) {
            // The next save, undisturbed, puts the new file in place.
            EXPECT_TRUE(QFile::exists(estacao.pasta() + "CONFIG.INI~"));
            ASSERT_TRUE(SalveINI(lista)) << int(c.etapa);
            EXPECT_EQ(estacao.leia("CONFIG.INI"), novo) << int(c.etapa);
        }
        EXPECT_FALSE(QFile::exists(estacao.pasta() + "CONFIG.INI~")) << int(c.etapa);
    }
}

// The disk fails once the copy took the file's place, before the folder is on the disk: the save
// is not reported done, and the next start finds the old file the failure left.
TEST(ArquivoINI, SalvamentoCujaPastaNaoChegaAoDiscoNaoEDadoPorGravado) {
    DiscoProprio disco;
    if (!disco.montado()) GTEST_SKIP() << disco.motivo().toStdString();
    const QByteArray antigo = linhasCRLF({"[Geral]", "", "Porta=1"});
    const QString arquivo = disco.pasta() + "CONFIG.INI";
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(antigo) == antigo.size());
    }
    ::sync();
    QStringList lista;
    ASSERT_TRUE(CarregueINI(arquivo, lista));
    GraveINI("Geral", "Porta", "2", lista);
    bool falhou = false;
    instaleInterrupcaoSalvamentoINI([&](EtapaSalvamentoINI e) {
        if (e == EtapaSalvamentoINI::ArquivoSubstituido) falhou = disco.falhe();
        return true;
    });
    EXPECT_FALSE(SalveINI(lista));
    instaleInterrupcaoSalvamentoINI(nullptr);
    EXPECT_TRUE(falhou);
    ASSERT_TRUE(disco.remonte()) << disco.motivo().toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antigo);
}

TEST(ArquivoINI, CopiaQueNaoPodeSerGravadaMantemOArquivo) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", linhasCRLF({"[Geral]", "", "A=1"}));
    ASSERT_TRUE(QDir().mkpath(estacao.pasta() + "CONFIG.INI~"));  // the copy's name is taken
    QStringList lista;
    ASSERT_TRUE(CarregueINI(estacao.pasta() + "CONFIG.INI", lista));
    GraveINI("Geral", "A", "2", lista);
    const QStringList antes = lista;
    EXPECT_FALSE(SalveINI(lista));
    EXPECT_EQ(lista, antes);
    EXPECT_EQ(estacao.leia("CONFIG.INI"), linhasCRLF({"[Geral]", "", "A=1"}));
}

TEST(ArquivoINI, ConfigINISoComATravaDaRede) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", linhasCRLF({"[Geral]", "A=1"}));
    EXPECT_EQ(ArquivoConfigINI(), caminho(frmMain().PastaPrograma, "CONFIG.INI"));

    // Another station holds the lock: its control file is locked through another open.
    const QByteArray controle = QFile::encodeName(caminho(frmMain().PastaDados, "CONFIG.CTL"));
    const int outra = ::open(controle.constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(outra, 0);
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(outra, F_OFD_SETLK, &trava), 0);

    // Load and save each wait for it, 300 tries 200 ms apart, with the notice in the status
    // line, before they give up.
    int pausas = 0;
    instalePausaEntreTentativas([&](int ms) {
        EXPECT_EQ(ms, 200);
        ++pausas;
    });
    QStringList avisos;
    const auto conexao = QObject::connect(&frmMain(), &EstadoMain::statusMudou,
                                          [&](const QString& t) { avisos << t; });
    QStringList lista;
    EXPECT_FALSE(CarregueConfigINI(lista));
    EXPECT_EQ(pausas, 299);
    NovoINI(ArquivoConfigINI(), lista);
    GraveINI("Geral", "A", "2", lista);
    EXPECT_FALSE(SalveConfigINI(lista));
    EXPECT_EQ(pausas, 2 * 299);
    EXPECT_EQ(avisos, (QStringList{QString::fromUtf8(AvisoAguardandoRede), QString(),
                                   QString::fromUtf8(AvisoAguardandoRede), QString()}));
    QObject::disconnect(conexao);
    EXPECT_EQ(estacao.leia("CONFIG.INI"), linhasCRLF({"[Geral]", "A=1"}));
    // The holder lets go during the wait: the load goes on.
    instalePausaEntreTentativas([&](int) {
        if (++pausas == 2 * 299 + 3) ::close(outra);
    });
    EXPECT_TRUE(CarregueConfigINI(lista));
    EXPECT_EQ(LeiaINI("Geral", "A", lista), "1");
    instalePausaEntreTentativas(nullptr);

    ASSERT_TRUE(CarregueConfigINI(lista));
    EXPECT_EQ(LeiaINI("Geral", "A", lista), "1");
    GraveINI("Geral", "A", "2", lista);
    ASSERT_TRUE(SalveConfigINI(lista));
    EXPECT_EQ(estacao.leia("CONFIG.INI"), linhasCRLF({"[Geral]", "", "A=2"}));
    // Released after each use.
    EXPECT_TRUE(frmMain().TravarArquivoControle("CONFIG"));
    frmMain().LiberarArquivoControle("CONFIG");
}
