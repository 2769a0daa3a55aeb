#include "reducaoz_teste.h"

#include "fiscal/forms/frmmenufiscal.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "common/arquivo_texto.h"
#include "pumps/arquivo_manutbombas.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QProcess>
#include <QCryptographicHash>

namespace {

// Answers every box with No and every form with OK, noting what was shown.
class OperadorAnotador final : public Operador {
public:
    OperadorAnotador() { instaleOperador(this); }
    ~OperadorAnotador() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& p) override {
        vistos << p.texto;
        return {mrNo, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        vistos << nome;
        return mrOk;
    }
    QStringList vistos;
};

class MenuFiscalTeste : public ReducaoZGuardadaTeste {
protected:
    static QList<int> codigos() {
        QList<int> c;
        for (const OpcaoMenuFiscal& o : MenuFiscal::MonteOpcoes()) c << o.codigo;
        return c;
    }
    QStringList log() const {
        QFile f(ArquivoLogMenuFiscal());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }
    static QString jornal() {
        QFile f(caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT")));
        return f.open(QIODevice::ReadOnly) ? Codec::deWin1252(f.readAll()) : QString();
    }
};

TEST_F(MenuFiscalTeste, TheOptionsFollowTheTerminalsMode) {
    EXPECT_EQ(codigos(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, MenuFiscal::CodigoManutencaoBombas}));
    frmMain().ModoFood = true;  // the food-service till
    EXPECT_EQ(codigos(), (QList<int>{0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12}));
    frmMain().ModoFood = false;
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    frmMain().UF = QStringLiteral("MG");
    EXPECT_EQ(codigos(), (QList<int>{4}));
    frmMain().ModoDFeAtivo = false;
    frmMain().TipoDFe = 0;
    frmMain().UF.clear();
}

TEST_F(MenuFiscalTeste, EveryUseIsLoggedInTheYearsFile) {
    MenuFiscal menu{FontesEncerrantesZ()};
    OperadorRoteirizado operador;
    operador.responda(mrOk);  // "Leitura X emitida com sucesso!"
    menu.ExecuteOpcao(0);
    EXPECT_TRUE(jornal().contains(QStringLiteral("LEITURA X")));
    operador.responda(mrOk);
    menu.ExecuteOpcao(8);
    EXPECT_TRUE(ArquivoLogMenuFiscal().endsWith(QStringLiteral("W6169352_2024.LAC")));
    const QStringList l = log();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("10/05/2024 22:00:00 v.5.0.1 (ECF ") + frmMain().NumeroSerieECF + QStringLiteral(") : LX"));
    EXPECT_TRUE(l[1].endsWith(QString::fromUtf8(") : Tab. Índice Técnico Produção")));
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Leitura X emitida com sucesso!"));
    EXPECT_EQ(operador.pedidos()[1].texto,
              QString::fromUtf8("Este PAF_ECF não executa funções de baixa de estoque com base em índices técnicos de produção, "
                                "não podendo ser utilizado por estabelecimento que necessite deste recurso."));
}

TEST_F(MenuFiscalTeste, TheReadingByReductionChecksItsRange) {
    const struct {
        int inicial, final_;
        const char* mensagem;  // nullptr: accepted, the confirmation asked
    } casos[] = {
        {0, 3, "Valor da redução inicial deve ser maior que 0!"},
        {3, 0, "Valor da redução final deve ser maior que 0!"},
        {5, 3, "Valor da redução inicial não pode ser superior ao final!"},
        {3, 3, nullptr},
    };
    MenuFiscal menu{FontesEncerrantesZ()};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicial);
        OperadorRoteirizado operador;
        operador.responda(c.mensagem ? mrOk : mrNo);
        EXPECT_FALSE(menu.LeituraMemoriaFiscalReducao(c.inicial, c.final_, QChar('c'), false));
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].texto,
                  c.mensagem ? QString::fromUtf8(c.mensagem)
                             : QString::fromUtf8("Deseja emitir uma leitura da Memória Fiscal Completa?"));
    }
    OperadorRoteirizado operador;
    operador.responda(mrYes);
    EXPECT_TRUE(menu.LeituraMemoriaFiscalReducao(1, 1, QChar('s'), false));
    EXPECT_TRUE(log().last().endsWith(QStringLiteral(") : LMFS [Redução: de 0001 até 0001] [Destino: Impressora]")));
}

// The identification and the parameters print on the printer; a printer that refuses is told,
// as with every other option.
TEST_F(MenuFiscalTeste, TheIdentificationReportsAPrinterError) {
    MenuFiscal menu{FontesEncerrantesZ()};
    menu.ExecuteOpcao(5);
    EXPECT_EQ(menu.ultimoResultado(), 0);
    EXPECT_TRUE(jornal().contains(QStringLiteral("IDENT")));
    ConfiguracaoFalhasECF falhas;
    falhas.fimPapel = true;
    GraveFalhasECF(PastaECFSimulado(), falhas);
    OperadorAnotador operador;
    menu.ExecuteOpcao(9);
    EXPECT_NE(menu.ultimoResultado(), 0);
    // The layer's own notices and its question to send again, then the option's error box.
    ASSERT_FALSE(operador.vistos.isEmpty());
    EXPECT_TRUE(operador.vistos[operador.vistos.size() - 2].contains(QStringLiteral("Deseja REENVIAR")));
    EXPECT_EQ(operador.vistos.last(), QStringLiteral("TfrmMyTimerDialog"));
    GraveFalhasECF(PastaECFSimulado(), {});
    EXPECT_EQ(LinhasParametrosConfiguracao(40, QStringLiteral("*"))[3].trimmed(),
              QStringLiteral("PERFIL DE REQUISITOS DO PAF-ECF: ND"));
}

}  // namespace

// "Vendas do Período" asks which file and opens its form in the fiscal menu's mode.
TEST_F(MenuFiscalTeste, TheSalesPeriodOptionOpensTheChosenFilesForm) {
    MenuFiscal menu{FontesEncerrantesZ()};
    const struct {
        int escolha;
        const char* forma;
    } casos[] = {{0, "TfrmArquivoMagneticoConv6902_Main"}, {1, "TfrmMenuFiscal_VendasNoPeriodo"}, {-1, nullptr}};
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        operador.responda(c.escolha);
        if (c.forma) operador.conduza(QString::fromLatin1(c.forma), [](QDialog&) { return int(mrCancel); });
        menu.ExecuteOpcao(7);
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_EQ(operador.pedidos()[0].titulo, QStringLiteral("Selecione o tipo de relatório desejado :"));
        EXPECT_EQ(operador.pedidos()[0].botoes, (QStringList{QString::fromUtf8("Convênio 57/95"), "Ato COTEPE/ICMS 09/08"}));
        EXPECT_EQ(operador.formas(), c.forma ? QStringList{QString::fromLatin1(c.forma)} : QStringList{});
    }
}

namespace {

TEST_F(MenuFiscalTeste, TheRegistrosPageChecksItsDatesAndNamesTheSourceThatStopsTheFile) {
    MenuFiscal menu{FontesEncerrantesZ()};
    menu.ExecuteOpcao(10);
    EXPECT_TRUE(log().last().endsWith(QStringLiteral(": Registros do PAF-ECF")));
    const struct {
        const char *de, *ate, *mensagem;
    } casos[] = {
        {"", "10/05/2024", "Informe a data inicial."},
        {"10/05/2024", "32/05/2024", "Informe a data final."},
        {"11/05/2024", "10/05/2024", "Período informado inválido."},
    };
    for (const auto& c : casos) {
        OperadorAnotador operador;
        EXPECT_FALSE(menu.RegistrosDoPAF(QString::fromUtf8(c.de), QString::fromUtf8(c.ate), false));
        EXPECT_EQ(operador.vistos, QStringList{QString::fromUtf8(c.mensagem)});
    }
    // This till has no product registry: the file is refused naming it, and nothing is shown.
    OperadorAnotador operador;
    EXPECT_FALSE(menu.RegistrosDoPAF(QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"), false));
    ASSERT_EQ(operador.vistos.size(), 1);
    EXPECT_TRUE(operador.vistos[0].contains(QStringLiteral("PRODUTOS.DAT"))) << operador.vistos[0].toStdString();
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, QStringLiteral("RegistrosDoPAFECF.txt"))));
}

// Option 4 prints the day's closing-totalizer control of the linked nozzles.
TEST_F(MenuFiscalTeste, TheEncerrantesOptionPrintsTheDaysControl) {
    for (int i = 1; i <= 2; ++i) {
        RegBico b;
        ASSERT_TRUE(ReturnBico_ByIndex(i, b));
        b.grave<"CodProduto">(3);
        ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    }
    MenuFiscal menu{FontesEncerrantesZ()};
    menu.ExecuteOpcao(4);
    EXPECT_EQ(jornal().count(QStringLiteral("IMP #CE:B02 EI0002000,000 EF0002000,000 V0,000")), 1)
        << jornal().right(2000).toStdString();
    EXPECT_TRUE(log().last().endsWith(QStringLiteral(") : Encerrantes"))) << log().last().toStdString();
}

// The window names where the list of authenticated files is kept (the folder as the disk names
// it, under a text without a broken word), and End and Home go to the last and the first option.
TEST_F(MenuFiscalTeste, TheWindowNamesTheMD5FileAndEndGoesToTheLastOption) {
    const QString programa = frmMain().PastaPrograma;
    frmMain().PastaPrograma += QStringLiteral("Programa/");
    MenuFiscal logica{FontesEncerrantesZ()};
    TfrmMenuFiscal forma(logica);
    EXPECT_EQ(forma.localMD5()->text(),
              QString::fromUtf8("Local de gravação do arquivo TXT contendo a lista de arquivos autenticados e seus "
                                "respectivos códigos MD-5:\n") +
                  QDir::toNativeSeparators(frmMain().PastaPrograma + QStringLiteral("PEMUPDV_MD5.TXT")));
    forma.lista()->setFocus();
    QTest::keyClick(forma.lista(), Qt::Key_End);
    EXPECT_EQ(forma.lista()->currentRow(), forma.lista()->rowCount() - 1);
    EXPECT_EQ(logica.opcoes()[forma.lista()->currentRow()].texto, QString::fromUtf8("Manutenção de bomba"));
    QTest::keyClick(forma.lista(), Qt::Key_Home);
    EXPECT_EQ(forma.lista()->currentRow(), 0);
    frmMain().PastaPrograma = programa;
}

// The list of authenticated files the window names exists once the menu opens: each program of
// the folder with its MD5, as md5sum checks it, and the identification report carries the list's
// own MD5.
TEST_F(MenuFiscalTeste, TheListOfAuthenticatedFilesIsWrittenWhereTheWindowNamesIt) {
    QTemporaryDir programas;
    for (const auto& [nome, conteudo] : {std::pair{"pdv", "programa"}, {"pdv-ecf", "simulador"}}) {
        QFile f(programas.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QFile dado(programas.filePath("IBGE.DAT"));  // not a program
    ASSERT_TRUE(dado.open(QIODevice::WriteOnly));
    dado.close();
    ASSERT_TRUE(GraveArquivoMD5Autenticados(programas.path()));
    EXPECT_EQ(ArquivoMD5Autenticados(), frmMain().PastaPrograma + QStringLiteral("PEMUPDV_MD5.TXT"));
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoMD5Autenticados(), linhas));
    EXPECT_EQ(linhas, (QStringList{QString::fromLatin1(QCryptographicHash::hash("programa", QCryptographicHash::Md5).toHex().toUpper()) +
                                       QStringLiteral("  pdv"),
                                   QString::fromLatin1(QCryptographicHash::hash("simulador", QCryptographicHash::Md5).toHex().toUpper()) +
                                       QStringLiteral("  pdv-ecf")}));
    QProcess md5sum;
    md5sum.setWorkingDirectory(programas.path());
    md5sum.start(QStringLiteral("md5sum"), {QStringLiteral("-c"), ArquivoMD5Autenticados()});
    ASSERT_TRUE(md5sum.waitForFinished(30000));
    EXPECT_EQ(md5sum.exitCode(), 0) << md5sum.readAll().toStdString();
    QFile lista(ArquivoMD5Autenticados());
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    const QStringList relatorio = LinhasIdentificacaoPAF(48);
    const qsizetype i = relatorio.indexOf(QStringLiteral("Txt autenticado: PEMUPDV_MD5.TXT"));
    ASSERT_GE(i, 0) << relatorio.join('\n').toStdString();
    EXPECT_EQ(relatorio.value(i + 1),
              QStringLiteral("MD5: ") + QString::fromLatin1(QCryptographicHash::hash(lista.readAll(), QCryptographicHash::Md5).toHex()));
}

// "Manutenção de bomba" writes the signed pump-maintenance file of the period typed: the dates
// are checked, the use logged, and the file's own messages reach the operator.
TEST_F(MenuFiscalTeste, ThePumpMaintenanceOptionWritesTheFileOfThePeriod) {
    MenuFiscal logica{FontesEncerrantesZ()};
    OperadorAnotador operador;
    EXPECT_FALSE(logica.ManutencaoBombas(QStringLiteral("10/05/2024"), QStringLiteral("09/05/2024")));
    EXPECT_TRUE(operador.vistos.value(0).contains(QStringLiteral("Período solicitado inválido")));
    frmMain().BDServerConectado = false;
    EXPECT_FALSE(logica.ManutencaoBombas(QStringLiteral("01/05/2024"), DiaZ));
    // The file's own answer: without the server database its interventions cannot be read.
    ASSERT_EQ(operador.vistos.size(), 2) << operador.vistos.join('|').toStdString();
    EXPECT_TRUE(operador.vistos[1].contains(QStringLiteral("PEMUPDV_SERVER"))) << operador.vistos[1].toStdString();
    EXPECT_TRUE(log().last().endsWith(QString::fromUtf8("Manutenção de bomba [Período: de 01/05/2024 até 10/05/2024]")))
        << log().last().toStdString();
}

}  // namespace
