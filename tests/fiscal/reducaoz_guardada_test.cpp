#include "reducaoz_teste.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "registry/caches_cadastros.h"
#include "registry/nozzles/tanques.h"
#include "pumps/tanks/medicao_manual.h"
#include "support/bancos_servidor_teste.h"
#include "food/relatorios_contas.h"
#include "data/bd.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecfapi.h"

#include <QTextEdit>

namespace {

TEST_F(ReducaoZGuardadaTeste, TheFourHourIntervalCountsFromTheLastZOfThisTerminal) {
    const struct {
        const char* ultimaHora;  // of the Z before, on the same day
        bool permitida;
        bool dataNaLinha2;
        const char* mensagem;
    } casos[] = {
        {"18:01:00", false, true,
         "ATENÇÃO\r\rÚltima REDUÇÃO Z emitida em 10/05/2024 às 18:01:00!\rPor razão de SEGURANÇA, o INTERVALO MÍNIMO entre a "
         "emissão de REDUÇÕES Z é de 4 horas!"},
        {"18:01:00", false, false,
         "ATENÇÃO\r\rÚltima REDUÇÃO Z emitida a menos de 4 horas!\rPor razão de SEGURANÇA, o INTERVALO MÍNIMO entre a "
         "emissão de REDUÇÕES Z é de 4 horas!"},
        {"18:00:00", true, true, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultimaHora);
        guarda(DiaZ, QString::fromLatin1(c.ultimaHora),
               c.dataNaLinha2 ? DiaZ + QString::fromLatin1(c.ultimaHora) : QStringLiteral("DANIFICADA"));
        OperadorRoteirizado operador;
        if (c.mensagem) operador.responda(mrOk);
        EXPECT_EQ(ReducaoZPermitida(true), c.permitida);
        if (c.mensagem) {
            ASSERT_EQ(operador.pedidos().size(), 1);
            EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8(c.mensagem));
        }
    }
    // No guard file: only the window counts.
    QFile::remove(ArquivoGuardaReducaoZ());
    EXPECT_TRUE(ReducaoZPermitida(false));
}

TEST_F(ReducaoZGuardadaTeste, TheDailyWindowIsInclusiveToTheMinuteAndMayCrossMidnight) {
    const struct {
        const char *inicio, *fim, *hora;
        bool permitida;
    } casos[] = {
        {"21:00", "01:00", "00:30:00", true},  {"21:00", "01:00", "21:00:00", true},
        {"21:00", "01:00", "01:01:00", false}, {"21:00", "01:00", "20:59:59", false},
        {"21:00", "01:00", "01:00:59", true},  {"08:00", "18:00", "07:59:00", false},
        {"08:00", "18:00", "18:00:00", true},  {"08:00", "18:00", "18:01:00", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((QString::fromLatin1(c.inicio) + " " + c.hora).toStdString());
        janela(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim));
        agora(DiaZ, QString::fromLatin1(c.hora));
        EXPECT_EQ(ReducaoZPermitida(false), c.permitida);
    }
    janela(QStringLiteral("08:00"), QStringLiteral("18:00"));
    agora(DiaZ, QStringLiteral("07:00:00"));
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(ReducaoZPermitida(true));
    EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8("ATENÇÃO\r\rA REDUÇÃO Z só poderá ser emitida entre 08:00Hs e 18:00Hs."));
}

// The previous month's reading is printed at the first Z of a month: the month and the year are
// compared together, so a year later in the same month it is printed too.
TEST_F(ReducaoZGuardadaTeste, ThePreviousMonthsReadingComparesYearAndMonth) {
    const struct {
        const char* ultimaZ;
        const char* hoje;
        bool imprime;
    } casos[] = {
        {"15/01/2024", "20/01/2024", false},
        {"15/01/2024", "10/02/2024", true},
        {"15/01/2024", "15/01/2025", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hoje);
        guarda(QString::fromLatin1(c.ultimaZ), QStringLiteral("22:00:00"), QString::fromLatin1(c.ultimaZ) + QStringLiteral("22:00:00"));
        agora(QString::fromLatin1(c.hoje), QStringLiteral("22:00:00"));
        const QString jornal = caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT"));
        const qint64 antes = QFileInfo(jornal).size();
        EXPECT_TRUE(ImprimaLMFMesAnterior());
        QFile f(jornal);
        ASSERT_TRUE(!c.imprime || f.open(QIODevice::ReadOnly));
        const QString novo = c.imprime ? Codec::deWin1252(f.readAll().mid(antes)) : QString();
        if (c.imprime) EXPECT_TRUE(novo.contains(QStringLiteral("LEITURA DA MEMORIA FISCAL"))) << novo.left(400).toStdString();
        else EXPECT_EQ(QFileInfo(jornal).size(), antes);
    }
    QFile::remove(ArquivoGuardaReducaoZ());
    EXPECT_EQ(DataUltimaReducaoZ(), 0);
    EXPECT_TRUE(ImprimaLMFMesAnterior());
}

TEST_F(ReducaoZGuardadaTeste, TheConfirmationTakesTheLastDigitOfTheSecondsOnly) {
    const struct {
        const char* hora;
        int tecla;
        const char* texto;
        int resultado;
    } casos[] = {
        {"22:10:37", Qt::Key_7, "7", 1},  {"22:10:37", Qt::Key_3, "3", -1}, {"22:10:30", Qt::Key_0, "0", 1},
        {"22:10:37", Qt::Key_F4, "", 0},  {"22:10:37", Qt::Key_A, "a", -1}, {"22:10:37", Qt::Key_Escape, "\x1b", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((QString::fromLatin1(c.hora) + " " + c.texto).toStdString());
        const ConfirmacaoReducaoZ r(QString::fromLatin1(c.hora));
        EXPECT_EQ(r.tecla(c.tecla, QString::fromLatin1(c.texto)), c.resultado);
    }
    EXPECT_EQ(ConfirmacaoReducaoZ(QStringLiteral("22:10:37")).instrucao(),
              QString::fromUtf8("Tecle n    \"7\"    para confirmar a emissão da REDUÇÃO Z ou qualquer outra tecla para retornar."));
}

TEST_F(ReducaoZGuardadaTeste, AConfirmedZIsPrintedAndItsDayRecorded) {
    // What the processing window shows, and what it showed when the digit was asked for.
    struct Janela final : JanelaProcessamento {
        QStringList titulos;
        bool aberta = false;
        void abra(const QString& titulo, bool) override {
            titulos << titulo;
            aberta = true;
        }
        void feche() override { aberta = false; }
        void progresso(int) override {}
        void progressoGeral(int) override {}
    } janela;
    frmMain().instaleJanelaProcessamento(&janela);
    OperadorRoteirizado operador;
    QStringList antesDoDigito;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), [&](QDialog& d) {
        antesDoDigito = janela.titulos;
        return confirme(d);
    });
    operador.responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    EXPECT_TRUE(z.Execute());
    frmMain().instaleJanelaProcessamento(nullptr);
    // The seconds the printer is read before the digit is asked are shown as such.
    EXPECT_TRUE(antesDoDigito.contains(QStringLiteral("Lendo a impressora fiscal para a Redução Z, aguarde...")))
        << antesDoDigito.join(" / ").toStdString();
    EXPECT_EQ(reducoesImpressora(), 1);
    // The operator is told the day is closed.
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8("Redução Z emitida com sucesso!"));
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
    EXPECT_FALSE(z.travada());
    // The guard: the moment as whole seconds, then the date and time.
    const QString linha2 = LeiaLinhaArquivo(ArquivoGuardaReducaoZ(), 2);
    ASSERT_TRUE(linha2.startsWith(DiaZ + QStringLiteral("22:"))) << linha2.toStdString();
    EXPECT_EQ(LeiaLinhaArquivo(ArquivoGuardaReducaoZ(), 1).toLongLong(),
              DataHoraToSegundos(linha2.left(10), linha2.mid(10)).parteInteira());
    const int32_t dia = DataToDiaSerial(DiaZ);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.leia<"DATA">(), dia);
    EXPECT_EQ(r.leia<"VENDABRUTA">(), V("100,00"));
    EXPECT_EQ(r.leia<"COOREDUCAOZ">(), ECFSimulado(PastaECFSimulado()).dados().COO);
    EXPECT_EQ(registrosProximoCOO(), 1);
    EXPECT_EQ(registrosHistorico(dia), 2);
    const QStringList log = logZ();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(QString::fromUtf8(" - ECF 1 v5.0.1) REDUÇAO Z MANUAL SOLICITADA."))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" - ECF 1. EMITIDA COM SUCESSO."))) << log[1].toStdString();
    EXPECT_TRUE(log[2].endsWith(QString::fromUtf8(" - ECF 1. DADOS DA REDUÇÃO 1 GERADOS COM SUCESSO!"))) << log[2].toStdString();
    // A second Z right after is refused by the interval, before the printer is asked.
    operador.responda(mrOk);
    ReducaoZGuardada outra(false, 0, FontesEncerrantesZ());
    EXPECT_FALSE(outra.Execute());
    EXPECT_EQ(reducoesImpressora(), 1);
}

TEST_F(ReducaoZGuardadaTeste, AZTheOperatorDoesNotConfirmOrThePrinterRefusesChangesNothing) {
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), [](QDialog&) { return -1; });
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(z.Execute());
        EXPECT_FALSE(z.travada());
    }
    EXPECT_EQ(reducoesImpressora(), 0);
    EXPECT_TRUE(logZ().isEmpty());
    ConfiguracaoFalhasECF falhas;
    falhas.erro = true;
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), [&](QDialog& d) {
            GraveFalhasECF(PastaECFSimulado(), falhas);
            return confirme(d);
        });
        // The printer's error at the grand total read before the Z: the Z is not asked for.
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(z.Execute());
    }
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente())) << "a Z never asked for is never noted";
    GraveFalhasECF(PastaECFSimulado(), {});
    EXPECT_FALSE(QFile::exists(ArquivoGuardaReducaoZ())) << "a refused Z leaves the guard as it was";
    RegReducaoZ r;
    EXPECT_FALSE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(reducoesImpressora(), 0);
    const QStringList log = logZ();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QString::fromUtf8(") ECF RETORNOU CÓDIGO DE ERRO \""))) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QString::fromUtf8("\" AO LER O GT (GRANDE TOTAL) ANTES DA REDUÇÃO Z. REDUÇÃO Z NÃO EMITIDA.")))
        << log[0].toStdString();
}

// The Z killed at each point from the moment the printer made it (before its answer was taken,
// before each step of its records and after each one ran but before it was marked): the next
// start asks the printer, finishes the work, and each record is there once.
TEST_F(ReducaoZGuardadaTeste, AZKilledAtEachStepOfItsRecordsIsFinishedOnceByTheRestart) {
    QStringList passos{QStringLiteral("reducaoz:feito")};
    for (const char* p : {"guarda", "relatorios", "encerrantes", "estoque", "proximo-coo", "reprogramacao", "dia", "registros",
                          "automatica", "cat52", "aplicativo"})
        passos << QString::fromLatin1(p) << QString::fromLatin1(p) + QStringLiteral(":feito");
    const QString pdv = frmMain().PastaPDV;
    const QStringList arquivos{"REDUCAOZ.DAT", "REDUCAOZ_ALIQUOTAS.DAT", "REDUCAOZ.IDX", "W6169161.DAT"};
    const QString ecf = PastaECFSimulado();
    for (const QString& passo : passos) {
        SCOPED_TRACE(passo.toStdString());
        // A fresh day: no records, a printer without reductions.
        for (const QString& a : arquivos) QFile::remove(pdv + a);
        QFile::remove(ArquivoPDV(QString::fromLatin1(ArquivoHistoricoEncerrante)));
        QFile::remove(ArquivoPDV(QString::fromLatin1(ArquivoEncerranteZ)));
        QFile::remove(ArquivoDados(QString::fromLatin1(ArquivoEncerranteZ)));
        QFile::remove(ArquivoGuardaReducaoZ());
        DescarteBemaFI32Simulada();
        QDir(ecf).removeRecursively();
        { ECFSimulado novo(ecf); novo.programaAliquota(Valor::deInteiro(18), false); }

        ProcessoFilho filho([passo](ProcessoFilho&) {
            OperadorSemTela semTela(mrOk, 1);
            instaleOperador(&semTela);
            instalePassoReducaoZGuardada([passo](const QString& p) {
                if (p == passo) ::kill(::getpid(), SIGKILL);
            });
            ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
            z.Execute();
            return 0;
        });
        ASSERT_EQ(filho.espere(60000), -1) << "the till was to die at its step";
        EXPECT_TRUE(QFile::exists(ArquivoReducaoZPendente()));
        DescarteBemaFI32Simulada();
        // The restart, with the station's last coupon: a history it writes starts after that coupon.
        FontesEncerrantesZ fontes;
        fontes.ultimoCupom = [] { return int32_t(41); };
        EXPECT_TRUE(ConcluaReducaoZPendente(fontes));
        EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
        EXPECT_TRUE(ConcluaReducaoZPendente(fontes)) << "nothing left";
        if (passos.indexOf(passo) < passos.indexOf(QStringLiteral("encerrantes:feito"))) {
            VarraArquivo<LayoutHistoricoEncerrante>(
                ArquivoPDV(QString::fromLatin1(ArquivoHistoricoEncerrante)),
                [](const RegHistoricoEncerrante& r, int64_t) {
                    EXPECT_EQ(r.leia<"UltimoCupom">(), 41);
                    return false;
                });
        }
        EXPECT_EQ(reducoesImpressora(), 1);
        const int32_t dia = DataToDiaSerial(DiaZ);
        QVector<RegReducaoZ> registros;
        ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, registros));
        ASSERT_EQ(registros.size(), 1);
        EXPECT_EQ(registros[0].leia<"DATA">(), dia);
        EXPECT_EQ(registros[0].leia<"VENDABRUTA">(), V("100,00"));
        EXPECT_EQ(registrosProximoCOO(), 1);
        EXPECT_EQ(registrosHistorico(dia), 2);
        EXPECT_TRUE(LeiaLinhaArquivo(ArquivoGuardaReducaoZ(), 2).startsWith(DiaZ));
    }
}

// Killed once the Z is noted but before it reached the printer: the restart finds the printer's
// count unchanged, drops the note and records nothing, and the next Z goes through.
TEST_F(ReducaoZGuardadaTeste, AZKilledBeforeThePrinterMadeItIsDroppedByTheRestart) {
    ProcessoFilho filho([](ProcessoFilho&) {
        OperadorSemTela semTela(mrOk, 1);
        instaleOperador(&semTela);
        instalePassoReducaoZGuardada([](const QString& p) {
            if (p == QLatin1String("reducaoz")) ::kill(::getpid(), SIGKILL);
        });
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        z.Execute();
        return 0;
    });
    ASSERT_EQ(filho.espere(60000), -1) << "the till was to die before the printer's Z";
    EXPECT_TRUE(QFile::exists(ArquivoReducaoZPendente())) << "the Z is noted before it is sent";
    DescarteBemaFI32Simulada();
    EXPECT_TRUE(ConcluaReducaoZPendente(FontesEncerrantesZ()));
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
    EXPECT_EQ(reducoesImpressora(), 0);
    EXPECT_FALSE(QFile::exists(ArquivoGuardaReducaoZ()));
    RegReducaoZ r;
    EXPECT_FALSE(ReturnUltimaReducaoZ_ByECF(r, 1));
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    EXPECT_TRUE(z.Execute());
    EXPECT_EQ(reducoesImpressora(), 1);
    EXPECT_EQ(registrosProximoCOO(), 1);
}

// A printer that keeps no count of reductions (the Itautec 1EII): a till killed once the Z was
// sent tells by the printer's date of its last Z whether it was made; made, the restart finishes
// its records once, not made, it drops the note, even when a coupon printed since moved the COO.
TEST_F(ReducaoZGuardadaTeste, OnAPrinterWithoutACountTheRestartTellsTheZByTheDateOfItsLastZ) {
    EstadoMain& e = frmMain();
    impressoraDeBiblioteca(10);
    instaleDriverECF(10, &DriverItautec1EII());
    struct Volta {
        ~Volta() {
            instaleDriverECF(10, nullptr);
            instaleBibliotecaECFAPI(nullptr);
        }
    } volta;
    const QString pdv = frmMain().PastaPDV;
    const QString ecf = PastaECFSimulado();
    const struct {
        const char* passo;
        bool cupomDepois;  // a coupon printed before the restart looks at the note
    } casos[] = {{"reducaoz", false}, {"reducaoz:feito", false}, {"reducaoz", true}};
    for (const auto& [passo, cupomDepois] : casos) {
        SCOPED_TRACE(std::string(passo) + (cupomDepois ? " and a coupon" : ""));
        const bool feita = QLatin1String(passo) == QLatin1String("reducaoz:feito");
        for (const char* a : {"REDUCAOZ.DAT", "REDUCAOZ_ALIQUOTAS.DAT", "REDUCAOZ.IDX", "W6169161.DAT"}) QFile::remove(pdv + a);
        QFile::remove(ArquivoGuardaReducaoZ());
        QDir(ecf).removeRecursively();
        {
            // A printer with a day: a coupon printed, so its COO is there to tell.
            ECFSimulado novo(ecf);
            novo.programaAliquota(Valor::deInteiro(18), false);
            cupomPago(novo);
        }
        instaleBibliotecaECFAPI(nullptr);
        e.PortaECFAberta = false;
        ProcessoFilho filho([passo](ProcessoFilho&) {
            OperadorSemTela semTela(mrOk, 1);
            instaleOperador(&semTela);
            instalePassoReducaoZGuardada([passo](const QString& p) {
                if (p == QLatin1String(passo)) ::kill(::getpid(), SIGKILL);
            });
            ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
            z.Execute();
            return 0;
        });
        ASSERT_EQ(filho.espere(60000), -1) << "the till was to die at its step";
        ASSERT_TRUE(QFile::exists(ArquivoReducaoZPendente()));
        if (cupomDepois) {
            ECFSimulado depois(ecf);
            cupomPago(depois);
        }
        instaleBibliotecaECFAPI(nullptr);
        e.PortaECFAberta = false;
        EXPECT_EQ(reducoesImpressora(), feita ? 1 : 0);
        EXPECT_TRUE(ConcluaReducaoZPendente(FontesEncerrantesZ()));
        EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
        EXPECT_TRUE(ConcluaReducaoZPendente(FontesEncerrantesZ())) << "nothing left";
        QVector<RegReducaoZ> registros;
        LeiaReducoesZ(0, 99999999, 1, registros);
        EXPECT_EQ(registros.size(), feita ? 1 : 0);
        EXPECT_EQ(QFile::exists(ArquivoGuardaReducaoZ()), feita) << "the four hours count from a Z made";
        EXPECT_EQ(registrosProximoCOO(), feita ? 1 : 0);
    }
}

// A Z the printer made whose answer was never taken, found at a start with the printer silent:
// the note stays and no new Z is sent; once the printer answers, its count of reductions settles
// it and the records are written.
TEST_F(ReducaoZGuardadaTeste, AZThePrinterCannotYetTellAboutStaysNotedAndBlocksANewZ) {
    ProcessoFilho filho([](ProcessoFilho&) {
        OperadorSemTela semTela(mrOk, 1);
        instaleOperador(&semTela);
        instalePassoReducaoZGuardada([](const QString& p) {
            if (p == QLatin1String("reducaoz:feito")) ::kill(::getpid(), SIGKILL);
        });
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        z.Execute();
        return 0;
    });
    ASSERT_EQ(filho.espere(60000), -1);
    DescarteBemaFI32Simulada();
    ConfiguracaoFalhasECF mudo;
    mudo.semResposta = true;
    ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), mudo));
    {
        OperadorSemTela semTela(mrOk, 1);
        instaleOperador(&semTela);
        EXPECT_FALSE(ConcluaReducaoZPendente(FontesEncerrantesZ()));
        EXPECT_TRUE(QFile::exists(ArquivoReducaoZPendente())) << "a printer that cannot tell keeps the note";
        ReducaoZGuardada segunda(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(segunda.Execute());
        instaleOperador(nullptr);
    }
    GraveFalhasECF(PastaECFSimulado(), {});
    DescarteBemaFI32Simulada();
    EXPECT_EQ(reducoesImpressora(), 1) << "no second Z while the first is unsettled";
    EXPECT_TRUE(ConcluaReducaoZPendente(FontesEncerrantesZ()));
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
    RegReducaoZ r;
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.leia<"DATA">(), DataToDiaSerial(DiaZ));
    EXPECT_EQ(registrosProximoCOO(), 1);
    EXPECT_TRUE(LeiaLinhaArquivo(ArquivoGuardaReducaoZ(), 2).startsWith(DiaZ));
}

// The movement date the Z works on: the printer's when it tells one; the clock's when it keeps
// none (yesterday before 02:00:01); a printer that fails to answer it gets no Z.
TEST_F(ReducaoZGuardadaTeste, TheMovementDateIsThePrintersOrTheClocksWhenItKeepsNone) {
    const struct {
        const char* nome;
        QString movimento;  // the printer's movement date, empty none
        QString data, hora;
        bool mudo;
        QString diaDosRegistros;  // empty: no Z
    } casos[] = {
        {"silent printer", {}, "09/05/2024", "22:00:00", true, {}},
        {"printer's date", "08/05/2024", "09/05/2024", "22:00:00", false, "08/05/2024"},
        {"none, before two", {}, "11/05/2024", "01:59:00", false, "10/05/2024"},
        {"none, after two", {}, "12/05/2024", "02:00:01", false, "12/05/2024"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DescarteBemaFI32Simulada();
        QString texto = QString::fromLatin1(ECFSimulado::textoEstado(PastaECFSimulado()));
        texto.replace(QRegularExpression(QStringLiteral("(^|\\n)DataMovimento=[^\\r\\n]*")),
                      QStringLiteral("\\1DataMovimento=") + c.movimento);
        ASSERT_TRUE(ECFSimulado::graveTextoEstado(PastaECFSimulado(), texto.toLatin1()));
        ConfiguracaoFalhasECF mudo;
        mudo.semResposta = c.mudo;
        ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), mudo));
        agora(c.data, c.hora);
        const int antes = reducoesImpressora();
        QStringList avisos;
        {
            OperadorRoteirizado operador;
            if (c.mudo) {
                operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [&](QDialog& d) {
                    avisos << static_cast<TfrmMyTimerDialog&>(d).texto()->toPlainText();
                    return int(mrOk);
                });
            } else {
                operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
                operador.responda(mrOk);
            }
            ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
            // Whether the day's record found coupons of that day is no matter here.
            const bool feita = z.Execute();
            if (c.mudo) EXPECT_FALSE(feita);
        }
        GraveFalhasECF(PastaECFSimulado(), {});
        DescarteBemaFI32Simulada();
        if (c.diaDosRegistros.isEmpty()) {
            EXPECT_EQ(reducoesImpressora(), antes);
            EXPECT_EQ(avisos, QStringList{QStringLiteral("Erro ao ler variável de DATA DO MOVIMENTO antes de emitir "
                                                         "Leitura X final do dia (REDUCAO Z).")});
            EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
            continue;
        }
        EXPECT_EQ(reducoesImpressora(), antes + 1);
        EXPECT_EQ(registrosHistorico(DataToDiaSerial(c.diaDosRegistros)), 2);
    }
}

// On the month's last day a PAF station measures its tanks before the Z: a measurement not
// registered stops the Z before the printer is asked; a late Z measures after it, and a refusal
// there is told and ends the program.
TEST_F(ReducaoZGuardadaTeste, TheMonthsLastDayMeasuresTheTanksBeforeTheZOrAfterALateOne) {
    estadoCupom().RegrasPAF = true;
    RegTanque t;
    t.grave<"INDEXFIELD">(1);
    t.grave<"TanqueLMC">(1);
    t.grave<"Capacidade">(V("15000"));
    t.grave<"ValidoDe">(QStringLiteral("01/01/2024"));
    t.grave<"ValidoAte">(QStringLiteral("31/12/2024"));
    ASSERT_EQ(GraveTanque(t), 0);
    agora(QStringLiteral("31/05/2024"), QStringLiteral("22:00:00"));
    CarregueTanquesLMC();
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    b.grave<"TanqueLMC">(1);
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    int fins = 0;
    servicosReducaoZGuardada().terminePrograma = [&fins] { ++fins; };
    struct Volta {
        ~Volta() {
            servicosReducaoZGuardada() = ServicosReducaoZGuardada();
            estadoCupom().RegrasPAF = false;
            cadastros().ListaTanquesLMC.clear();
            cadastros().ListaIndexTanquesLMC.clear();
        }
    } volta;
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmMedicaoTanques_Manual::NomeForma, [](QDialog&) { return int(QDialog::Rejected); });
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(z.Execute());
        EXPECT_EQ(operador.formas(), QStringList{TfrmMedicaoTanques_Manual::NomeForma});
    }
    EXPECT_EQ(reducoesImpressora(), 0) << "no Z without the month's measurement";
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmMedicaoTanques_Manual::NomeForma, [](QDialog&) { return int(QDialog::Accepted); });
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        z.Execute();
        EXPECT_EQ(operador.formas(), (QStringList{TfrmMedicaoTanques_Manual::NomeForma, QStringLiteral("TfrmReducaoZ_Confirmacao")}));
    }
    EXPECT_EQ(reducoesImpressora(), 1);
    EXPECT_EQ(fins, 0);
    // The next month's last day, its Z late (the day after, past 02:00): measured after the Z.
    agora(QStringLiteral("30/06/2024"), QStringLiteral("23:00:00"));
    {
        ECFSimulado ecf(PastaECFSimulado());
        cupomPago(ecf);
    }
    DescarteBemaFI32Simulada();
    agora(QStringLiteral("01/07/2024"), QStringLiteral("03:00:00"));
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
        operador.conduza(TfrmMedicaoTanques_Manual::NomeForma, [](QDialog&) { return int(QDialog::Rejected); });
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        z.Execute();
        EXPECT_EQ(operador.formas(), (QStringList{QStringLiteral("TfrmReducaoZ_Confirmacao"), TfrmMedicaoTanques_Manual::NomeForma}));
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_EQ(operador.pedidos().last().texto,
                  QString::fromUtf8("ATENÇÃO - NÃO foi possível realizar o registro de estoque físico dos tanques!"));
    }
    EXPECT_EQ(reducoesImpressora(), 2);
    EXPECT_EQ(fins, 1);
}

// Food mode with the pre-sale control: the cancelled accounts that still carry a value go through
// the printer before the Z, on the sales screen; when that fails the operator may let them go after
// the Z, and a failure there is told and ends the program. From the main menu the Z is refused.
TEST_F(ReducaoZGuardadaTeste, TheCancelledPreSalesGoThroughThePrinterAroundTheZ) {
    CrieBancosEstacaoTeste(estacao.pasta());
    RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, "
                                       "VALOR_TOTAL, BLOQUEADO_PDV, VENDEDOR, CAIXA, INDEXFIELD_CUPOM) values (71, '0', '9', 9, "
                                       "0, 0, 5, 0, 1001, 300, 0)"));
    frmMain().ModoFood = true;
    frmMain().PreVendaAtiva = 1;
    int passes = 0, fins = 0;
    bool passa = true;
    servicosReducaoZGuardada().emitaCuponsFichasFechadas = [&] {
        ++passes;
        return passa;
    };
    servicosReducaoZGuardada().terminePrograma = [&fins] { ++fins; };
    struct Volta {
        ~Volta() {
            servicosReducaoZGuardada() = ServicosReducaoZGuardada();
            frmMain().ModoFood = false;
            frmMain().PreVendaAtiva = 0;
            TBD::libere();
        }
    } volta;
    ASSERT_EQ(ConteContasAbertas(), 1);
    {
        // From the main menu: refused, the printer untouched.
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(z.Execute());
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QString::fromUtf8("ATENÇÃO\r\rRegistros de PRÉ-VENDAS CANCELADAS")));
        EXPECT_EQ(passes, 0);
    }
    EXPECT_EQ(reducoesImpressora(), 0);
    {
        // Over the sales screen: the pass fails before the Z, the operator goes on, and it fails
        // again after the Z.
        passa = false;
        OperadorRoteirizado operador;
        operador.responda(mrYes).responda(mrYes);
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
        operador.responda(mrOk);
        ReducaoZGuardada z(true, 7, FontesEncerrantesZ());
        z.Execute();
        EXPECT_EQ(passes, 2);
        EXPECT_EQ(reducoesImpressora(), 1);
        EXPECT_EQ(fins, 1);
        ASSERT_EQ(operador.pedidos().size(), 3);
        EXPECT_TRUE(operador.pedidos()[1].texto.startsWith(QString::fromUtf8("NÃO foi possível realizar a venda e cancelamento")));
        EXPECT_TRUE(operador.pedidos()[2].texto.startsWith(QString::fromUtf8("ATENÇÃO - NÃO foi possível realizar a venda/cancelamento")));
    }
}

// Model 27 in São Paulo: once the printer made the Z, the day's CAT 52 file comes from its
// memories (the movement day as first and last date, into the folder of its naming file), in the
// records our checker reads and signed so that openssl verifies it. A printer that cannot give it
// shows its error and the Z's work stops there.
TEST_F(ReducaoZGuardadaTeste, AZOfModel27InSaoPauloWritesTheDaysCAT52File) {
    EstadoMain& e = frmMain();
    impressoraDeBiblioteca(27);
    e.UF = QStringLiteral("SP");
    const QString pasta = estacao.pasta() + QStringLiteral("NFP");
    QDir().mkpath(pasta);
    estacao.escreva(QStringLiteral("DATA/NFP_1.INI"),
                    Codec::paraWin1252(QStringLiteral("[NOME PADRAO ARQUIVO DIGITAL NFP]\r\nCodigo_Marca=EL\r\nCodigo_Modelo=2\r\n"
                                                      "Caminho_Gravação=") + pasta + QStringLiteral("\r\n")));
    {
        ECFSimulado ecf(PastaECFSimulado());
        cupomPago(ecf);
    }
    instaleBibliotecaElgin(nullptr);
    instaleDriverECF(27, &DriverElginUranoTH());
    struct Volta {
        ~Volta() {
            instaleDriverECF(27, nullptr);
            instaleBibliotecaElgin(nullptr);
            frmMain().UF.clear();
        }
    } volta;
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_TRUE(z.Execute());
    }
    EXPECT_EQ(reducoesImpressora(), 1);
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(' ').toStdString();
    const QString arquivo = pasta + '/' + arquivos.first();
    EXPECT_TRUE(arquivos.first().startsWith(QStringLiteral("EL2") + e.NumeroSerieECF.right(5))) << arquivo.toStdString();
    EXPECT_EQ(verificador_cat52::ConfiraArquivo(arquivo), QStringList());
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();

    // The next day the printer's memory cannot be read: its error is shown, the day is recorded,
    // and the application id is not programmed.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QStringList passos;
    instalePassoReducaoZGuardada([&](const QString& p) { passos << p; });
    DadosReducaoZFeita d;
    d.diaMovimento = d.diaRegistro = DataToDiaSerial(DiaZ) + 1;
    d.reducao = 2;
    d.momento = QStringLiteral("1");
    d.dataHora = QStringLiteral("11/05/202422:00:00");
    d.modelo = 27;
    ConfiguracaoFalhasECF desligada;
    desligada.semResposta = true;
    ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), desligada));
    bool interrompida = false;
    QStringList mensagens;
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& q) {
            mensagens << static_cast<TfrmMyTimerDialog&>(q).logica().mensagem();
            return int(mrOk);
        });
        RegistreReducaoZFeita(d, FontesEncerrantesZ(), &interrompida);
    }
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("Erro"))) << "the printer's error";
    GraveFalhasECF(PastaECFSimulado(), {});
    EXPECT_TRUE(interrompida);
    EXPECT_TRUE(passos.contains(QStringLiteral("cat52:feito")));
    EXPECT_FALSE(passos.contains(QStringLiteral("aplicativo")));
    EXPECT_FALSE(QFile::exists(ArquivoReducaoZPendente()));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

// Two tills of one printer serial: while one holds the Z lock the other is refused with the
// lock's message, and once the first lets go the second may take it.
TEST_F(ReducaoZGuardadaTeste, ASecondTillIsRefusedWhileTheFirstHoldsTheZLock) {
    ProcessoFilho primeiro([](ProcessoFilho& eu) {
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        if (!z.TraveReducaoZ()) return 2;
        eu.avisePai();
        if (!eu.aguardePai()) return 3;
        z.LibereReducaoZ();
        eu.avisePai();
        return eu.aguardePai() ? 0 : 4;
    });
    ASSERT_TRUE(primeiro.aguardeFilho());
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_FALSE(z.Execute());
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].texto,
                  QString::fromUtf8("Redução Z sendo executada neste momento ou já executada para este dia!\r\rATENÇÃO: Se "
                                    "NENHUMA Redução Z estiver sendo emitida, reinicie o computador para que este "
                                    "travamento seja DESCONSIDERADO!"));
    }
    EXPECT_EQ(reducoesImpressora(), 0);
    ProcessoFilho segundo([](ProcessoFilho&) {
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        return z.TraveReducaoZ() ? 1 : 0;
    });
    EXPECT_EQ(segundo.espere(), 0) << "another process is refused too";
    primeiro.aviseFilho();
    ASSERT_TRUE(primeiro.aguardeFilho());
    ProcessoFilho terceiro([](ProcessoFilho&) {
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        return z.TraveReducaoZ() ? 0 : 1;
    });
    EXPECT_EQ(terceiro.espere(), 0) << "free once the first let go";
    primeiro.aviseFilho();
    EXPECT_EQ(primeiro.espere(), 0);
}

TEST_F(ReducaoZGuardadaTeste, TheCommandsMenuListsTheOptionsOfItsModeAndRunsTheZ) {
    const auto codigos = [](bool vendas) {
        QList<int> c;
        for (const OpcaoComandoECF& o : ComandosECF::MonteOpcoes(vendas)) c << o.codigo;
        return c;
    };
    EXPECT_EQ(codigos(false), (QList<int>{500, -1, 911, 999, 1, 3, 6, 11, 2, -1, 20, 27, 26, 912, -1, 22, 24, 25}));
    EXPECT_EQ(codigos(true), (QList<int>{500, -1, 911, 1, 3, 6, 11, 2, -1, 27, 26, 912, -1}));
    frmMain().UF = QStringLiteral("ES");
    EXPECT_TRUE(codigos(true).contains(913));
    frmMain().UF.clear();
    ComandosECF menu(false, 0, FontesEncerrantesZ());
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(menu.execute(1));
    EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8("Selecione uma opção válida!"));
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.responda(mrOk);
    EXPECT_TRUE(menu.execute(codigos(false).indexOf(2)));
    EXPECT_EQ(reducoesImpressora(), 1);
}

// Options 26 and 501 open their forms from this menu too: the Cotepe 25/04 file's dialog, and the
// collection of withdrawals on the sales screen's register (none: the operator is told to choose one).
TEST_F(ReducaoZGuardadaTeste, TheCotepeFileAndTheCollectionOfWithdrawalsOpenFromTheMenu) {
    frmMain().SangriaOpcoesAtivas = true;
    struct Volta {
        ~Volta() { frmMain().SangriaOpcoesAtivas = false; }
    } volta;
    const auto linha = [](const ComandosECF& menu, int codigo) {
        for (int i = 0; i < menu.opcoes().size(); ++i)
            if (menu.opcoes()[i].codigo == codigo) return i;
        return -1;
    };
    {
        ComandosECF menu(false, 0, FontesEncerrantesZ());
        ASSERT_GE(linha(menu, 26), 0);
        ASSERT_GE(linha(menu, 501), 0);
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmArquivoMagnetico_Cotepe2504"), [](QDialog&) { return int(mrCancel); });
        EXPECT_TRUE(menu.execute(linha(menu, 26)));
        EXPECT_EQ(operador.formas(), QStringList{QStringLiteral("TfrmArquivoMagnetico_Cotepe2504")});
        operador.responda(mrOk);
        EXPECT_TRUE(menu.execute(linha(menu, 501)));
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].texto,
                  QString::fromUtf8("Para acessar esta opção, selecione o caixa onde o lançamento será registrado!"));
    }
    // Over the sales screen its register is taken: the collection itself answers (here, that the
    // back office has not switched it on).
    ComandosECF menu(true, 7, FontesEncerrantesZ());
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_TRUE(menu.execute(linha(menu, 501)));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(QStringLiteral("recolhimento das sangrias"))) << operador.pedidos()[0].texto.toStdString();
}

// Option 999 hands the cancellation of the last coupon to the program, never in the
// simple-consultation mode.
TEST_F(ReducaoZGuardadaTeste, Option999CancelsTheLastCouponThroughTheProgram) {
    int cancelamentos = 0;
    ServicosComandosECF& s = servicosComandosECF();
    const auto anterior = s.CanceleUltimoCupom;
    s.CanceleUltimoCupom = [&cancelamentos] { ++cancelamentos; };
    struct Volta {
        ServicosComandosECF& s;
        std::function<void()> anterior;
        ~Volta() {
            s.CanceleUltimoCupom = anterior;
            frmMain().ModoConsulta = false;
        }
    } volta{s, anterior};
    ComandosECF menu(false, 0, FontesEncerrantesZ());
    const int linha = int(std::find_if(menu.opcoes().begin(), menu.opcoes().end(),
                                       [](const OpcaoComandoECF& o) { return o.codigo == 999; }) -
                          menu.opcoes().begin());
    ASSERT_LT(linha, menu.opcoes().size());
    EXPECT_EQ(menu.opcoes()[linha].texto, QString::fromUtf8("Cancelar último cupom emitido"));
    OperadorRoteirizado operador;
    EXPECT_TRUE(menu.execute(linha));
    EXPECT_EQ(cancelamentos, 1);
    frmMain().ModoConsulta = true;
    operador.responda(mrOk);
    EXPECT_TRUE(menu.execute(linha));
    EXPECT_EQ(cancelamentos, 1) << "not in the simple-consultation mode";
}

// "Pedir senha para emissao de leitura X" asks an employee's access before the reading; without
// it nothing is printed.
TEST_F(ReducaoZGuardadaTeste, TheXReadingAsksTheAccessWhenTheSettingSaysSo) {
    struct Caso {
        const char* valor;
        bool pedeAcesso;
    };
    for (const Caso& c : {Caso{"S", true}, Caso{"N", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.valor);
        estacao.escreva(QStringLiteral("CONFIG.INI"),
                        QByteArray("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\n[Sistema - Opcoes de Acessibilidade]\r\n"
                                   "Pedir senha para emissao de leitura X=") +
                            c.valor + "\r\n");
        ComandosECF menu(false, 0, FontesEncerrantesZ());
        int linha = -1;
        for (int i = 0; i < menu.opcoes().size(); ++i)
            if (menu.opcoes()[i].codigo == 1) linha = i;
        ASSERT_GE(linha, 0);
        const int32_t cooAntes = ECFSimulado(PastaECFSimulado()).dados().COO;
        OperadorRoteirizado operador;
        if (c.pedeAcesso) operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
        else operador.responda(mrOk);  // "Leitura X emitida com sucesso!"
        EXPECT_TRUE(menu.execute(linha));
        EXPECT_EQ(operador.formas().contains(TfrmSenha_Func::NomeForma), c.pedeAcesso);
        const int32_t cooDepois = ECFSimulado(PastaECFSimulado()).dados().COO;
        EXPECT_EQ(cooDepois > cooAntes, !c.pedeAcesso) << "the reading is printed only without the refused access";
    }
}

// Option 11 opens the pump-maintenance register after an employee's login, viewed only under
// the PAF-ECF rules; without the login nothing opens.
TEST_F(ReducaoZGuardadaTeste, ThePumpMaintenanceOptionAsksALoginAndOpensTheRegister) {
    RegFuncionario f;
    f.grave<"INDEXFIELD">(8);
    f.grave<"CODIGO">(21);
    f.grave<"CODIGOPEMU">(1021);
    f.grave<"NOME">(QStringLiteral("RITA GERENTE"));
    ASSERT_EQ(GraveFuncionario(f), 0);
    ASSERT_TRUE(GraveSenhaFuncionario(8, "4321"));
    InstaleCadastroFuncionarios();
    struct Volta {
        ~Volta() { instaleCadastroFuncionarios(nullptr); }
    } volta;
    frmMain().BDServerConectado = false;
    ComandosECF menu(false, 0, FontesEncerrantesZ());
    int linha = -1;
    for (int i = 0; i < menu.opcoes().size(); ++i)
        if (menu.opcoes()[i].codigo == 11) linha = i;
    ASSERT_GE(linha, 0);
    const QString semBanco = QString::fromUtf8("ATENÇÃO\r\rA conexão do FIREBIRD com o banco de dados PEMUPDV_SERVER.FDB NÃO está "
                                               "ativa impossibilitando a utilização deste recurso!");
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
        EXPECT_TRUE(menu.execute(linha));
        EXPECT_EQ(operador.formas(), QStringList{TfrmSenha_Func::NomeForma}) << "nothing opens without the login";
    }
    OperadorRoteirizado operador;
    operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmSenha_Func&>(q);
        d.logica().digite(SenhaFuncionario::Caixa::Login, QStringLiteral("21"));
        d.logica().Enter();
        d.logica().digite(SenhaFuncionario::Caixa::Senha, QStringLiteral("4321"));
        d.logica().Acessar();
        d.sincronize();
        return d.result();
    });
    operador.responda(mrOk);
    EXPECT_TRUE(menu.execute(linha));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, semBanco) << "the register is reached, and refuses without the server database";
}

}  // namespace
