// The CAT 52 files of the fixture month rebuilt from the stored data: each day with a Z gives
// one file that passes our checker of the published layout and carries an EAD record OpenSSL
// verifies; its coupons, items and payments are those the Z covers; a day without a Z, a name
// that cannot be built and a value too wide for its field each leave no file and say why; Esc
// held during the period asks and, when confirmed, stops after the day in hand.
#include "fiscal/coupons/cat52.h"

#include "common/arquivo_texto.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/estado.h"
#include "common/valores.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/mes_legal_teste.h"
#include "printers/impfiscal.h"
#include "support/operador_roteirizado.h"
#include "verificador_cat52.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>

namespace teste_cat52 {

class Cat52 : public MesLegal {
protected:
    void SetUp() override {
        graveMes();
        QDir().mkpath(destino());
        id.numeroECF = 1;
        id.numeroSerie = QStringLiteral("BE0000000001");
        id.mfAdicional = QStringLiteral(" ");
        id.numeroUsuario = 1;
        id.marca = 0;
        id.modelo = 0;
        id.versaoSB = QStringLiteral("01.00.05");
        id.dataGravacaoSB = QStringLiteral("10/01/2025");
        id.horaGravacaoSB = QStringLiteral("10:30");
        id.dataCadastroUsuario = QStringLiteral("10/01/2025");
        id.horaCadastroUsuario = QStringLiteral("10:45");
        id.croCadastroUsuario = 1;
        id.pasta = destino();
    }
    QString destino() const { return estacao.pasta() + QStringLiteral("CAT52/"); }
    static QStringList doTipo(const QStringList& linhas, const char* tipo) {
        QStringList r;
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1String(tipo))) r << l;
        return r;
    }
    IdentificacaoCAT52 id;
};

TEST_F(Cat52, EachDayOfTheFixtureMonthPassesTheCheckerAndIsSigned) {
    GeradorCAT52 g(id);
    for (const char* data : {"02/03/2026", "03/03/2026"}) {
        SCOPED_TRACE(data);
        QString arquivo, mensagem;
        ASSERT_EQ(g.GereArquivoDia(DataToDiaSerial(QLatin1String(data)), &arquivo, &mensagem), ResultadoDiaCAT52::Gravado)
            << mensagem.toStdString();
        const QStringList problemas = verificador_cat52::ConfiraArquivo(arquivo);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
        QString erro;
        EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
        // Written with its record in one write: the bytes of the file saved and then signed.
        QStringList linhas;
        ASSERT_EQ(g.MonteLinhasDia(DataToDiaSerial(QLatin1String(data)), linhas), ResultadoDiaCAT52::Gravado);
        EXPECT_EQ(BytesDoArquivo(arquivo), GravadoEDepoisAssinado(linhas));
    }
    // 02/03: BEMATECH MP-20 FI II (BE, 6), serial ending 00001, day 2, month 3, year 26 (Q).
    EXPECT_TRUE(QFile::exists(destino() + QStringLiteral("BE600001.23Q")));
}

TEST_F(Cat52, AStationWithoutAddressStillGivesAFileThatPasses) {
    frmMain().Logradouro = frmMain().Bairro = frmMain().Cidade = frmMain().UF = QString();
    GeradorCAT52 g(id);
    QString arquivo;
    ASSERT_EQ(g.GereArquivoDia(DataToDiaSerial(QStringLiteral("02/03/2026")), &arquivo), ResultadoDiaCAT52::Gravado);
    const QStringList problemas = verificador_cat52::ConfiraArquivo(arquivo);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

TEST_F(Cat52, TheDaysRecordsAreTheCouponsTheZCovers) {
    GeradorCAT52 g(id);
    QStringList l;
    ASSERT_EQ(g.MonteLinhasDia(DataToDiaSerial(QStringLiteral("02/03/2026")), l), ResultadoDiaCAT52::Gravado);
    // Coupons 101 and 102 of ECF 1 (the NF-e documents of the day are outside the Z's range).
    const QStringList e14 = doTipo(l, "E14");
    ASSERT_EQ(e14.size(), 2);
    EXPECT_EQ(verificador_cat52::Valor(e14[0], 7), QStringLiteral("000101"));
    EXPECT_EQ(verificador_cat52::Valor(e14[0], 14), QStringLiteral("00000000019748"));  // 70 + 123,98 + 3,50 (the wash cancelled)
    EXPECT_EQ(doTipo(l, "E15").size(), 6);
    EXPECT_EQ(doTipo(l, "E21").size(), 2);
    EXPECT_EQ(doTipo(l, "E12").size(), 1);
    // Rates numbered in the order met, from 01 in every file: 18 % first, then 25 %, then the
    // service at 5 %.
    const QStringList e15 = doTipo(l, "E15");
    EXPECT_EQ(verificador_cat52::Valor(e15[0], 17), QStringLiteral("01T1800"));
    EXPECT_EQ(verificador_cat52::Valor(e15[1], 17), QStringLiteral("02T2500"));
    EXPECT_EQ(verificador_cat52::Valor(e15[2], 17), QStringLiteral("F1     "));
    EXPECT_EQ(verificador_cat52::Valor(e15[3], 17), QStringLiteral("03S0500"));
    QStringList outro;
    ASSERT_EQ(g.MonteLinhasDia(DataToDiaSerial(QStringLiteral("03/03/2026")), outro), ResultadoDiaCAT52::Gravado);
    EXPECT_EQ(verificador_cat52::Valor(doTipo(outro, "E15")[0], 17), QStringLiteral("01S0500"));
}

TEST_F(Cat52, ADayWithoutZOrWithoutANameLeavesNoFileAndSaysWhy) {
    GeradorCAT52 g(id);
    QString mensagem;
    EXPECT_EQ(g.GereArquivoDia(DataToDiaSerial(QStringLiteral("04/03/2026")), nullptr, &mensagem), ResultadoDiaCAT52::SemReducaoZ);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("NÃO encontradas"))) << mensagem.toStdString();
    // Years ending in 00 and from 32 on have no character: no name one character short.
    QString nome;
    EXPECT_TRUE(ReturnNomeArquivoCAT52(id, QStringLiteral("25/12/2009"), nome));
    EXPECT_EQ(nome, QStringLiteral("BE600001.PC9"));
    EXPECT_TRUE(ReturnNomeArquivoCAT52(id, QStringLiteral("01/01/2031"), nome));
    EXPECT_EQ(nome.right(3), QStringLiteral("11V"));
    EXPECT_FALSE(ReturnNomeArquivoCAT52(id, QStringLiteral("01/01/2032"), nome));
    EXPECT_FALSE(ReturnNomeArquivoCAT52(id, QStringLiteral("01/01/2100"), nome));
    EXPECT_EQ(QDir(destino()).entryList(QDir::Files), QStringList());
}

// The name takes the serial's last five characters: a shorter serial is refused, not written
// under a shorter name.
TEST_F(Cat52, ASerialShorterThanFiveCharactersIsRefused) {
    IdentificacaoCAT52 curto = id;
    curto.numeroSerie = QStringLiteral(" 1234 ");
    QString nome;
    EXPECT_FALSE(ReturnNomeArquivoCAT52(curto, QStringLiteral("25/12/2009"), nome));
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    TelaCAT52 tela;
    tela.id = curto;
    tela.de = QStringLiteral("02/03/2026");
    tela.ate = QStringLiteral("03/03/2026");
    int gravados = 0;
    EXPECT_FALSE(tela.Gere(&gravados));
    EXPECT_EQ(gravados, 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(QStringLiteral("pelo menos 5 caracteres")))
        << operador.pedidos()[0].texto.toStdString();
    EXPECT_EQ(tela.campoComFoco, QStringLiteral("NumeroECF"));
    EXPECT_EQ(QDir(destino()).entryList(QDir::Files), QStringList());
    curto.numeroSerie = QStringLiteral("12345");
    EXPECT_TRUE(ReturnNomeArquivoCAT52(curto, QStringLiteral("25/12/2009"), nome));
    EXPECT_EQ(nome, QStringLiteral("BE612345.PC9"));
}

TEST_F(Cat52, AValueTooWideForItsFieldRefusesTheDay) {
    // A 13-digit whole gross sale does not fit E12's 14 positions with its two decimals.
    GraveZ(QStringLiteral("05/03/2026"), 104, 104, 3, VL("1411,47"), VL("1234567890123,45"));
    GeradorCAT52 g(id);
    QString mensagem;
    EXPECT_EQ(g.GereArquivoDia(DataToDiaSerial(QStringLiteral("05/03/2026")), nullptr, &mensagem), ResultadoDiaCAT52::Recusado);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("E12"))) << mensagem.toStdString();
    EXPECT_EQ(QDir(destino()).entryList(QDir::Files), QStringList());
}

TEST_F(Cat52, TheFormWritesThePeriodAndNamesTheDaysLeftOut) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);  // the day without a Z, then the end
    TelaCAT52 tela;
    tela.id = id;
    tela.de = QStringLiteral("01/03/2026");
    tela.ate = QStringLiteral("03/03/2026");
    int gravados = 0;
    EXPECT_FALSE(tela.Gere(&gravados));
    EXPECT_EQ(gravados, 2);
    EXPECT_EQ(tela.diasComFalha, QStringList{QStringLiteral("01/03/2026")});
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(QStringLiteral("NÃO encontradas")));
    EXPECT_TRUE(operador.pedidos()[1].texto.contains(QStringLiteral("01/03/2026")));
    // The identification is kept for the next time.
    TelaCAT52 outra;
    outra.id.numeroECF = 1;
    ASSERT_TRUE(outra.CarregueDadosECF());
    EXPECT_EQ(outra.id.versaoSB, id.versaoSB);
    EXPECT_EQ(outra.id.horaCadastroUsuario, id.horaCadastroUsuario);
    EXPECT_EQ(outra.id.pasta, id.pasta);
}

TEST_F(Cat52, EscHeldStopsThePeriodOnlyWhenConfirmed) {
    struct Caso {
        int resposta;  // the answer to "Deseja interromper o processo?"
        int gravados;
        const char* ultimo;  // the last box
    };
    for (const Caso& c : {Caso{mrYes, 1, "Processo interrompido!"}, Caso{mrNo, 2, "Fim de processo!"}}) {
        SCOPED_TRACE(c.resposta);
        QDir(destino()).removeRecursively();
        QDir().mkpath(destino());
        OperadorRoteirizado operador;
        operador.responda(c.resposta).responda(mrOk);
        TelaCAT52 tela;
        tela.id = id;
        tela.de = QStringLiteral("02/03/2026");
        tela.ate = QStringLiteral("03/03/2026");
        // Esc held while the first day is written.
        struct JanelaComEsc final : JanelaProcessamento {
            int aberturas = 0;
            void abra(const QString&, bool) override {
                if (aberturas++ == 0) frmMain().MarqueTeclaProcessamento();
            }
            void feche() override {}
            void progresso(int) override {}
            void progressoGeral(int) override {}
        } janela;
        frmMain().instaleJanelaProcessamento(&janela);
        int gravados = 0;
        EXPECT_EQ(tela.Gere(&gravados), c.resposta == mrNo);
        frmMain().instaleJanelaProcessamento(nullptr);
        EXPECT_EQ(gravados, c.gravados);
        EXPECT_EQ(QDir(destino()).entryList(QDir::Files).size(), c.gravados);
        ASSERT_EQ(operador.pedidos().size(), 2);
        EXPECT_EQ(operador.pedidos()[0].titulo, QStringLiteral("ESC pressionado"));
        EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Deseja interromper o processo?"));
        EXPECT_EQ(operador.pedidos()[0].padrao, 1);  // "Não" preselected
        EXPECT_EQ(operador.pedidos()[1].texto, QLatin1String(c.ultimo));
        // The identification is saved after an interruption too.
        TelaCAT52 outra;
        outra.id.numeroECF = 1;
        EXPECT_TRUE(outra.CarregueDadosECF());
    }
}

TEST_F(Cat52, TheFolderChooserGivesTheDestinationAndKeepsTheCurrentFolder) {
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("SAIDA")));
    const QString atual = QDir::currentPath();
    TelaCAT52 tela;
    tela.id = id;
    OperadorRoteirizado operador;
    operador.conduza(TfrmSelectDir::NomeForma, [&](QDialog& q) {
        auto& d = static_cast<TfrmSelectDir&>(q);
        d.logica().abraPasta(raiz.path() + QStringLiteral("/SAIDA"));
        QDir::setCurrent(raiz.path());  // the chooser may move the process's folder
        QTest::keyClick(&d, Qt::Key_F4);
        return d.result();
    });
    EXPECT_TRUE(tela.SelecionePasta());
    EXPECT_EQ(tela.id.pasta, raiz.path() + QStringLiteral("/SAIDA/"));
    EXPECT_EQ(QDir::currentPath(), atual);
    // Left without a choice: the folder stays.
    operador.conduza(TfrmSelectDir::NomeForma, [](QDialog& q) {
        QTest::keyClick(&q, Qt::Key_Escape);
        return q.result();
    });
    EXPECT_FALSE(tela.SelecionePasta());
    EXPECT_EQ(tela.id.pasta, raiz.path() + QStringLiteral("/SAIDA/"));
}

TEST(Cat52Itens, ASpecialPriceIsShownAtThePrintersPriceWithTheAdjustmentApart) {
    struct Caso {
        const char* quantidade;
        const char* preco;
        const char* total;
        const char* ajuste;
        bool desconto, acrescimo, semAjuste;
        const char* qE15;
        const char* pE15;
        const char* dE15;
        const char* aE15;
    };
    const Caso casos[] = {
        {"2", "34", "68", "-2", true, true, false, "2", "35", "2", "0"},
        {"2", "36,5", "73", "3", true, true, false, "2", "35", "0", "3"},
        {"2", "34", "68", "-2", false, true, false, "2", "34", "0", "0"},    // discounts not registered apart
        {"2", "36,5", "73", "3", true, false, false, "2", "36,5", "0", "0"},  // surcharges not registered apart
        {"2", "34", "68", "-2", true, true, true, "2", "34", "0", "0"},      // the coupon's adjustments ignored
        {"10", "6", "60", "-1,99", true, true, false, "10", "6,199", "1,99", "0"},
        {"3", "33", "100", "-1", true, true, false, "3", "33,667", "1", "0"},
        {"2", "35", "70", "0", true, true, false, "2", "35", "0", "0"},
    };
    const auto V3 = [](const char* t) { return TextoToValor3Dec(QLatin1String(t)); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.total) + " " + c.ajuste);
        RegCupomProduto i;
        i.grave<"QUANTIDADE">(V3(c.quantidade));
        i.grave<"PRECO_VENDA">(V3(c.preco));
        i.grave<"TOTAL">(V3(c.total));
        i.grave<"DESCACRES_ITEM">(V3(c.ajuste));
        const ValoresItemE15 v = ValoresItemCAT52(i, c.semAjuste, PrecoEspecialCAT52{c.desconto, c.acrescimo});
        EXPECT_EQ(v.quantidade, V3(c.qE15));
        EXPECT_EQ(v.preco, V3(c.pE15));
        EXPECT_EQ(v.desconto, V3(c.dE15));
        EXPECT_EQ(v.acrescimo, V3(c.aE15));
    }
}

TEST_F(Cat52, PrintersThatTakeNoItemSurchargeNeverShowOne) {
    for (const auto& [modelo, acrescimo] : {std::pair{23, false}, std::pair{25, true}, std::pair{100, false}, std::pair{11, true}}) {
        SCOPED_TRACE(modelo);
        frmMain().ModeloECF = int16_t(modelo);
        const PrecoEspecialCAT52 o = LeiaPrecoEspecialCAT52();
        EXPECT_TRUE(o.desconto);
        EXPECT_EQ(o.acrescimo, acrescimo);
    }
}

}  // namespace teste_cat52
