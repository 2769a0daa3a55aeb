// The start-up's check of the record files' versions: the stamps, the conversion screen and what
// its keys do, the remains of an interrupted conversion, a conversion killed at any step, the
// check-value fills, the lock other stations wait on, and the one-time rebuild of CUPOM.DTM.
#include "data/records/frmbdversion_main.h"
#include "common/texto.h"
#include "data/records/indice_data_cupons.h"
#include "data/records/versoes_arquivos.h"

#include "arquivos_falhos.h"
#include "common/arquivo_texto.h"
#include "conversao_fixture.h"

#include <QDir>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {


const ArquivoConvertivel& clientes() { return *ArquivoConvertivelPorEstampa("CLIENTES.BD"); }

// Three customers of the layout before stamps, and what they become in the current one.
QByteArray clientesAntigos() {
    QByteArray b;
    for (int k = 0; k < 3; ++k) {
        QByteArray r = registroPadrao(360, k);
        r[20] = 12;
        b += r;
    }
    return b;
}
QByteArray clientesConvertidos() {
    const QByteArray antigos = clientesAntigos();
    QByteArray b;
    for (int k = 0; k < 3; ++k) {
        const QByteArray a = antigos.mid(k * 360, 360);
        b += Esperado(484).copie(a, 0, 359, 0).texto(a, 20, 45, 372, 40).b;
    }
    return b;
}

// The operator's part on the conversion screen: a key on the notice page.
OperadorRoteirizado::Acao tecleNaTela(int tecla, TelaConversao* vista = nullptr) {
    return [tecla, vista](QDialog& d) {
        TelaConversao& tela = static_cast<TfrmBDVersion_Main&>(d).logica();
        EXPECT_EQ(tela.pagina(), TelaConversao::Aviso);
        EXPECT_EQ(tela.versaoAtual(), Utf8("Versão em execução: 1.0"));
        tela.FormKeyDown(tecla, Qt::NoModifier);
        EXPECT_TRUE(tela.encerrada());
        if (vista) *vista = tela;
        return int(QDialog::Accepted);
    };
}

// An operator that converts whenever the screen opens and answers every box with OK.
class OperadorQueConverte final : public Operador {
public:
    OperadorQueConverte() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorQueConverte() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& p) override {
        caixas << p.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString&) override {
        ++telas;
        static_cast<TfrmBDVersion_Main&>(d).logica().FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        return QDialog::Accepted;
    }
    QStringList caixas;
    int telas = 0;

private:
    Operador* anterior_;
};

class VersoesArquivosTest : public ConversaoArquivosTest {
protected:
    // Every file current but the ones the test lays out afterwards.
    void estacaoAtual() {
        ASSERT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
        ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    }
    static QString dados(const QString& nome) { return emPasta(PastaArquivo::Dados, nome); }
    static QString pdv(const QString& nome) { return emPasta(PastaArquivo::PDV, nome); }
};

}  // namespace

TEST_F(VersoesArquivosTest, AStationWithoutFilesGetsEveryStampAtItsCurrentSize) {
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    EXPECT_TRUE(operador_.pedidos().isEmpty());
    for (const ArquivoVerificado& a : ArquivosVerificados())
        EXPECT_EQ(LeiaEstampa(emPasta(a.pastaEstampa, a.estampa)), a.tamanhoAtual) << a.estampa.toStdString();
    EXPECT_EQ(leia(dados("W6169123A.BD")), "52\r\n");  // the freight vouchers' stamp is in the data folder
    EXPECT_FALSE(existe(pdv("W6169123A.BD")));
}

TEST_F(VersoesArquivosTest, EachKindOfFileIsCheckedByItsOwnRule) {
    const struct {
        const char* caso;
        std::vector<std::pair<QString, QByteArray>> arquivos;  // relative to the station folder
        bool resultado;
        const char* titulo;  // of the box, when one shows
        const char* texto;
        std::pair<QString, int32_t> estampaDepois;
    } casos[] = {
        {"fixed layout, other size", {{"DATA/W6169069.DAT", QByteArray(90, 'x')}, {"DATA/W6169069.BD", "90\r\n"}},
         false, "ERRO 001",
         "A versão 90 atual do banco de dados (PGTO DE FATURA) é diferente à versão do sistema em execução 92 "
         "!\r\rEXECUÇÃO NÃO PERMITIDA!",
         {"DATA/W6169069.BD", 90}},
        {"fixed layout without its data file", {{"DATA/W6169069.BD", "90\r\n"}}, true, nullptr, nullptr,
         {"DATA/W6169069.BD", 92}},
        {"stamp only, other size", {{"DATA/PDV/W6169132.BD", "500\r\n"}}, false, "ERRO",
         "A versão 500 atual do banco de dados (DadosAdicionaisAbastecimentos) é diferente à versão do sistema "
         "em execução 520 !\r\rEXECUÇÃO NÃO PERMITIDA!",
         {"DATA/PDV/W6169132.BD", 500}},
        {"convertible file of a size without converter", {{"DATA/CLIENTES.DAT", QByteArray(999, 'x')}, {"DATA/CLIENTES.BD", "999\r\n"}},
         false, "ERRO 001",
         "A versão 999 atual do banco de dados (clientes) é diferente à versão do sistema em execução 484 "
         "!\r\rEXECUÇÃO NÃO PERMITIDA!",
         {"DATA/CLIENTES.BD", 999}},
        {"coupons without a stamp are taken as current", {{"DATA/PDV/CUPOM.DAT", QByteArray(344, 'x')}}, true,
         nullptr, nullptr, {"DATA/PDV/CUPOM.BD", 344}},
        {"a negative stamp is rewritten", {{"DATA/CLIENTES.DAT", QByteArray(484, 'x')}, {"DATA/CLIENTES.BD", "-3\r\n"}},
         true, nullptr, nullptr, {"DATA/CLIENTES.BD", 484}},
        {"an old backup beside a current file", {{"DATA/CLIENTES.v0", QByteArray(360, 'x')}, {"DATA/CLIENTES.BD", "484\r\n"}},
         true, nullptr, nullptr, {"DATA/CLIENTES.BD", 484}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& pasta : {frmMain().PastaDados, frmMain().PastaPDV})
            for (const QString& f : QDir(pasta).entryList(QDir::Files)) QFile::remove(pasta + f);
        for (const auto& [nome, bytes] : c.arquivos) estacao_.escreva(nome, bytes);
        const qsizetype antes = operador_.pedidos().size();
        if (c.titulo) operador_.responda(mrOk);
        EXPECT_EQ(TfrmBDVersion_Main::VerificarVersoesArquivos(), c.resultado);
        ASSERT_EQ(operador_.pedidos().size(), antes + (c.titulo ? 1 : 0));
        if (c.titulo) {
            EXPECT_EQ(operador_.pedidos().last().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(operador_.pedidos().last().texto, QString::fromUtf8(c.texto));
        }
        EXPECT_EQ(LeiaEstampa(estacao_.pasta() + c.estampaDepois.first), c.estampaDepois.second);
    }
}

TEST_F(VersoesArquivosTest, AFilesOwnerGivesItsSizeAndKeepsItsStamp) {
    int32_t estampa = 0;  // the owner's stamp, kept apart from the stamp file
    int gravacoes = 0;
    struct Retire {
        ~Retire() { RegistreOperacoesEstampa(QStringLiteral("W6169069.BD"), {}); }
    } retire;
    RegistreOperacoesEstampa(QStringLiteral("w6169069.bd"), {.tamanhoAtual = [] { return 95; },
                                                             .grave = [&] {
                                                                 ++gravacoes;
                                                                 estampa = 95;
                                                                 return true;
                                                             },
                                                             .leia = [&] { return estampa; }});
    EXPECT_EQ(TamanhoAtualEstampa(QStringLiteral("W6169069.BD")), 95);
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    EXPECT_EQ(gravacoes, 1);
    EXPECT_FALSE(existe(dados("W6169069.BD")));

    // The table's size is no longer the running one: the owner's is.
    escreva(dados("W6169069.DAT"), QByteArray(92, 'x'));
    estampa = 92;
    operador_.responda(mrOk);
    EXPECT_FALSE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    ASSERT_FALSE(operador_.pedidos().isEmpty());
    EXPECT_EQ(operador_.pedidos().last().texto,
              Utf8("A versão 92 atual do banco de dados (PGTO DE FATURA) é diferente à versão do sistema em "
                "execução 95 !\r\rEXECUÇÃO NÃO PERMITIDA!"));
    EXPECT_EQ(gravacoes, 1);

    RegistreOperacoesEstampa(QStringLiteral("W6169069.BD"), {});
    EXPECT_EQ(TamanhoAtualEstampa(QStringLiteral("W6169069.BD")), 92);
}

TEST_F(VersoesArquivosTest, F4ConvertsEveryFileAndTheProgramEnds) {
    escreva(clientes().dat(), clientesAntigos());  // present, without a stamp: the size 0
    TelaConversao vista;
    operador_.conduza(TfrmBDVersion_Main::NomeForma, tecleNaTela(Qt::Key_F4, &vista));
    EXPECT_FALSE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    EXPECT_EQ(leia(clientes().dat()), clientesConvertidos());
    for (int32_t s : {0, 364, 372, 416, 424, 428, 464}) EXPECT_TRUE(existe(clientes().copia(s))) << s;
    EXPECT_EQ(vista.pagina(), TelaConversao::Fim);
    EXPECT_EQ(vista.barraTotal(), 100);
    EXPECT_EQ(vista.contador(), Utf8("O sistema será finalizado em 1 segundo para que as alterações tenham efeito."));
    // The next start finds every file current.
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
}

TEST_F(VersoesArquivosTest, EscOnTheNoticeEndsTheProgramWithoutConverting) {
    escreva(clientes().dat(), clientesAntigos());
    operador_.conduza(TfrmBDVersion_Main::NomeForma, tecleNaTela(Qt::Key_Escape));
    EXPECT_FALSE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    EXPECT_EQ(leia(clientes().dat()), clientesAntigos());
    EXPECT_FALSE(existe(clientes().copia(0)));
}

TEST_F(VersoesArquivosTest, AKeyDuringTheCountdownEndsItThere) {
    escreva(clientes().dat(), clientesAntigos());
    TfrmBDVersion_Main tela;
    TelaConversao& logica = tela.logica();
    QStringList contagem;
    logica.aoMudar = [&] {
        if (logica.pagina() != TelaConversao::Fim || contagem.contains(logica.contador())) return;
        contagem << logica.contador();
        if (contagem.size() == 3) logica.FormKeyDown(Qt::Key_Space, Qt::NoModifier);
    };
    logica.abra(TelaConversao::Aviso);
    // Alt+F4 does nothing; F4 converts.
    EXPECT_TRUE(logica.FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    EXPECT_FALSE(logica.encerrada());
    EXPECT_TRUE(logica.ConverterArquivos());
    EXPECT_EQ(contagem, QStringList({Utf8("O sistema será finalizado em 10 segundos para que as alterações tenham efeito."),
                                     Utf8("O sistema será finalizado em 9 segundos para que as alterações tenham efeito."),
                                     Utf8("O sistema será finalizado em 8 segundos para que as alterações tenham efeito.")}));
    EXPECT_TRUE(logica.encerrada());
}

TEST_F(VersoesArquivosTest, TheRemainsOfAConversionWithoutItsDataFileStopTheStart) {
    const struct {
        const char* caso;
        const char* estampa;
        std::vector<const char*> restos;
    } casos[] = {
        {"a leftover .NEW", "0", {"CLIENTES.NEW"}},
        {"the copy of the stamp the file still has", "364", {"CLIENTES.v364"}},
        {"both", "372", {"CLIENTES.NEW", "CLIENTES.v372"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& f : QDir(frmMain().PastaDados).entryList(QDir::Files)) QFile::remove(dados(f));
        estacao_.escreva("DATA/CLIENTES.BD", QByteArray(c.estampa) + "\r\n");
        QStringList nomes;
        for (const char* r : c.restos) {
            estacao_.escreva(QString("DATA/") + r, QByteArray(484, 'x'));
            nomes << r;
        }
        const qsizetype antes = operador_.pedidos().size();
        operador_.responda(mrOk);
        EXPECT_FALSE(TfrmBDVersion_Main::VerificarVersoesArquivos());
        ASSERT_EQ(operador_.pedidos().size(), antes + 1);
        EXPECT_EQ(operador_.pedidos().last().titulo, "ERRO");
        EXPECT_EQ(operador_.pedidos().last().texto,
                  Utf8("O arquivo CLIENTES.DAT não foi encontrado, mas existe(m) %1 de uma atualização "
                    "interrompida.\r\rRecupere o arquivo antes de iniciar o sistema: ele NÃO será iniciado "
                    "com o arquivo vazio.\r\rEntre em contato com a Pemu Sistemas para maiores informações!")
                      .arg(nomes.join(", ")));
        // Nothing was taken for a new empty file.
        EXPECT_EQ(LeiaEstampa(dados("CLIENTES.BD")), QByteArray(c.estampa).toInt());
        EXPECT_FALSE(existe(dados("CLIENTES.DAT")));
    }
}

TEST_F(VersoesArquivosTest, AConversionKilledAtAnyStepIsFinishedByTheNextStart) {
    // The special-price groups pass through two steps, 36 to 40 and 40 to 44 bytes.
    estacaoAtual();
    const ArquivoConvertivel& grupos = *ArquivoConvertivelPorEstampa("GRUPOS_PRECOS.BD");
    QByteArray antigos, convertidos;
    for (int k = 0; k < 3; ++k) {
        const QByteArray r = registroPadrao(36, k);
        antigos += r;
        convertidos += Esperado(44).copie(r, 0, 35, 0).b;
    }
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE("killed at step " + std::to_string(passo));
        for (const QString& f : QDir(frmMain().PastaDados).entryList({"GRUPOS_PRECOS*"}, QDir::Files))
            QFile::remove(dados(f));
        escreva(grupos.dat(), antigos);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            OperadorQueConverte operador;
            AcessoArquivosFalhos acesso;
            acesso.falharNoPasso = passo;
            acesso.morrerNoPasso = true;
            TfrmBDVersion_Main::VerificarVersoesArquivos();
            ::_exit(operador.caixas.isEmpty() ? 0 : 1);
        }
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        const bool morto = WIFSIGNALED(estado);

        // The next starts: the screen while the file still has an older stamp, then a clean start.
        OperadorQueConverte operador;
        bool pronto = false;
        for (int partida = 0; partida < 3 && !pronto; ++partida) pronto = TfrmBDVersion_Main::VerificarVersoesArquivos();
        EXPECT_TRUE(pronto);
        EXPECT_TRUE(operador.caixas.isEmpty()) << operador.caixas.join("\n").toStdString();
        EXPECT_LE(operador.telas, 1);
        EXPECT_EQ(leia(grupos.dat()), convertidos);
        EXPECT_EQ(LeiaEstampa(grupos.arquivoEstampa()), 44);
        EXPECT_FALSE(existe(grupos.marca()));
        if (!morto) {
            EXPECT_EQ(WEXITSTATUS(estado), 0);
            break;
        }
    }
}

TEST_F(VersoesArquivosTest, AConversionStoppedAfterItsNewFileWasWholeIsFinishedWithoutTheScreen) {
    // The tanks' one step, 100 to 140 bytes, stopped at each point after the new file was whole.
    estacaoAtual();
    const ArquivoConvertivel& tanques = *ArquivoConvertivelPorEstampa("W6169002.BD");
    const QByteArray antigo = registroPadrao(100, 0) + registroPadrao(100, 1);
    const QByteArray novo = Esperado(140).copie(antigo, 0, 99, 0).b + Esperado(140).copie(antigo.mid(100), 0, 99, 0).b;
    const struct {
        const char* caso;
        bool dat, copia, novo;  // what the station holds besides the mark
        QByteArray conteudoDat;
    } casos[] = {
        {"before the old file was kept", true, false, true, antigo},
        {"after the old file was kept", false, true, true, {}},
        {"after the new file took its place", true, true, false, novo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& f : QDir(frmMain().PastaDados).entryList({"W6169002*"}, QDir::Files)) QFile::remove(dados(f));
        GraveEstampa(tanques.arquivoEstampa(), 0);
        GraveArquivoTexto(tanques.marca(), "0\r\n140");
        if (c.dat) escreva(tanques.dat(), c.conteudoDat);
        if (c.copia) escreva(tanques.copia(0), antigo);
        if (c.novo) escreva(tanques.novo(), novo);
        EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
        EXPECT_EQ(leia(tanques.dat()), novo);
        EXPECT_EQ(leia(tanques.copia(0)), antigo);
        EXPECT_EQ(LeiaEstampa(tanques.arquivoEstampa()), 140);
        EXPECT_FALSE(existe(tanques.novo()));
        EXPECT_FALSE(existe(tanques.marca()));
    }
}

TEST_F(VersoesArquivosTest, CheckValuesAreFilledOnceAndOnlyAWholeFillLeavesItsMarker) {
    // The tanks' file: 140-byte records, the check value at 100.
    RegistreCalculoVerificacao("W6169002.CHK", [](const char* r) {
        int32_t chave;
        std::memcpy(&chave, r, 4);
        return chave * 3;
    });
    estacaoAtual();
    const QString arquivo = dados("W6169002.DAT"), marcador = dados("W6169002.CHK");
    QFile::remove(marcador);
    QByteArray registros;
    for (int k = 0; k < 3; ++k) registros += registroPadrao(140, k);
    escreva(arquivo, registros);

    // A record that cannot be written back: the message, no marker.
    operador_.responda(mrOk);
    {
        AcessoArquivosFalhos acesso;
        acesso.falharNoPasso = 5;  // open, size, seek, read, then the seek of the write
        EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    }
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos().last().texto,
              Utf8("ERRO de gravação no arquivo de TANQUES ao verificar o CHECKSUM dos registros!"));
    EXPECT_FALSE(existe(marcador));

    // The next start fills it.
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    const QByteArray cheios = leia(arquivo);
    for (int k = 0; k < 3; ++k) {
        int32_t valor;
        std::memcpy(&valor, cheios.constData() + k * 140 + 100, 4);
        EXPECT_EQ(valor, (k + 1) * 3);
    }
    EXPECT_EQ(leia(marcador), Utf8("01/07/2026 às 08:30:15\r\n").toLatin1());
    // Once: a changed record keeps its value from now on.
    escreva(arquivo, registros);
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    EXPECT_EQ(leia(arquivo), registros);

    // An empty file and a missing one have nothing to fill: both get their marker.
    for (const bool vazio : {true, false}) {
        QFile::remove(marcador);
        QFile::remove(arquivo);
        if (vazio) escreva(arquivo, {});
        EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
        EXPECT_TRUE(existe(marcador)) << vazio;
    }
    // A file whose owner has not registered its routine keeps no marker.
    EXPECT_FALSE(existe(dados("BICOS.CHK")));
    RegistreCalculoVerificacao("W6169002.CHK", nullptr);
}

TEST_F(VersoesArquivosTest, AnotherStationHoldingTheLockStopsTheStartAfterWaiting) {
    QDir().mkpath(frmMain().PastaDados);
    const int outra = ::open(QFile::encodeName(dados("VERSAOARQUIVOS.CTL")).constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(outra, 0);
    struct flock trava {};
    trava.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(outra, F_OFD_SETLK, &trava), 0);
    operador_.responda(mrOk);
    EXPECT_FALSE(TfrmBDVersion_Main::VerificarVersoesArquivos());
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos().last().texto,
              Utf8("ATENÇÃO\r\rOutra estação está verificando ou atualizando os arquivos de dados neste "
                "momento!\r\rAguarde o fim da atualização e execute novamente o aplicativo."));
    EXPECT_FALSE(existe(dados("CLIENTES.BD")));  // nothing was checked
    ::close(outra);
    EXPECT_TRUE(TfrmBDVersion_Main::VerificarVersoesArquivos());
}

namespace {

// A coupon header of CUPOM.DAT with the fields the date index reads.
QByteArray cupom(int32_t chave, const char* data, const char* movimento, const char* reducao, int32_t copia) {
    QByteArray r = registroPadrao(344, chave);
    ponha<int32_t>(r, 0, chave);
    auto texto = [&r](int onde, int capacidade, const char* t) {
        const QByteArray b(t);
        r[onde] = char(b.size());
        std::memcpy(r.data() + onde + 1, b.constData(), size_t(std::min<qsizetype>(b.size(), capacidade)));
    };
    texto(4, 10, data);
    texto(256, 6, movimento);
    texto(263, 4, reducao);
    ponha<int32_t>(r, 268, copia);
    return r;
}

QList<QList<int32_t>> entradas(const QByteArray& dtm) {
    QList<QList<int32_t>> e;
    for (qsizetype p = 0; p + 16 <= dtm.size(); p += 16) {
        QList<int32_t> campos;
        for (int c = 0; c < 4; ++c) {
            int32_t v;
            std::memcpy(&v, dtm.constData() + p + c * 4, 4);
            campos << v;
        }
        e << campos;
    }
    return e;
}

}  // namespace

TEST_F(VersoesArquivosTest, TheDateIndexIsRebuiltAndCouponsWithoutMovementDateGetTheirIssueDay) {
    const QByteArray c3 = cupom(3, "20/04/2012", "748600", "12", 1);
    const QByteArray c5 = cupom(5, "15/03/2012", "", "", 2);
    const QByteArray c9 = cupom(9, "15/03/2012", "748572", "7", 1);
    escreva(pdv("CUPOM.DAT"), c3 + c5 + c9);
    escreva(pdv("CUPOM.DTM"), QByteArray(48, 'x'));  // an old index goes first
    QList<int> barra;
    ASSERT_TRUE(TfrmBDVersion_Main::RecriarIndiceDataCupons([&](int p) { barra << p; }));
    EXPECT_EQ(entradas(leia(pdv("CUPOM.DTM"))),
              (QList<QList<int32_t>>{{748572, 5, 0, 2}, {748572, 9, 7, 1}, {748600, 3, 12, 1}}));
    QByteArray reparado = c5;
    reparado[256] = 6;
    std::memcpy(reparado.data() + 257, "748572", 6);
    reparado[263] = 1;
    reparado[264] = '0';
    std::memset(reparado.data() + 265, 0, 3);
    EXPECT_EQ(leia(pdv("CUPOM.DAT")), c3 + reparado + c9);
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(barra.last(), 100);
    EXPECT_TRUE(std::is_sorted(barra.begin(), barra.end()));

    // No coupons, no index.
    escreva(pdv("CUPOM.DAT"), {});
    ASSERT_TRUE(TfrmBDVersion_Main::RecriarIndiceDataCupons([](int) {}));
    EXPECT_FALSE(existe(pdv("CUPOM.DTM")));
    QFile::remove(pdv("CUPOM.DAT"));
    ASSERT_TRUE(TfrmBDVersion_Main::RecriarIndiceDataCupons([](int) {}));
    EXPECT_FALSE(existe(pdv("CUPOM.DTM")));
}

TEST_F(VersoesArquivosTest, TheAutomaticUpdateRebuildsTheIndexOnceAndAFailureEndsTheStart) {
    escreva(pdv("CUPOM.DAT"), cupom(4, "15/03/2012", "", "", 1));
    {
        AcessoArquivosFalhos acesso;
        acesso.falharNoPasso = 4;  // open, size, seek, then the read of the coupons
        operador_.responda(mrOk);
        EXPECT_FALSE(AtualizacaoAutomaticaIndiceDataCupons());
    }
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos().last().texto,
              Utf8("Erro de leitura em disco no arquivo CUPOM.DAT! Entre em contato com a Pemu Sistemas para "
                "maiores informações!"));
    EXPECT_FALSE(existe(dados("AAUT_002.OK")));

    EXPECT_TRUE(AtualizacaoAutomaticaIndiceDataCupons());
    EXPECT_EQ(entradas(leia(pdv("CUPOM.DTM"))), (QList<QList<int32_t>>{{748572, 4, 0, 1}}));
    EXPECT_EQ(leia(dados("AAUT_002.OK")), "01/07/2026 - 08:30:15\r\n");
    QFile::remove(pdv("CUPOM.DTM"));
    EXPECT_TRUE(AtualizacaoAutomaticaIndiceDataCupons());
    EXPECT_FALSE(existe(pdv("CUPOM.DTM")));
}
