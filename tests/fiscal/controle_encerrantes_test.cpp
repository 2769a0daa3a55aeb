// The closing-totalizer control of a day: per nozzle the totalizer at the Z before the day, the
// totalizer now and this terminal's litres since; each run recorded as checked rows of
// PAF_CTRLENC; printed by the guarded Z before the printer's Z.
#include "reducaoz_teste.h"

#include "common/campos.h"
#include "common/valores.h"
#include "fiscal/menufiscal/controle_encerrantes.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "support/bancos_servidor_teste.h"

namespace {

class ControleEncerrantesTeste : public FiscalTeste {
protected:
    const int32_t dia = DataToDiaSerial(QStringLiteral("10/05/2024"));

    void SetUp() override {
        frmMain().NumeroPDV = 1;
        frmMain().NumeroSerieECF = QStringLiteral("BE0000000001");
        frmMain().ColunasECF = 48;
        // Nozzle 1 in tank 1 and pump 1; nozzle 2 with neither; nozzle 3; nozzle 4 not linked to a fuel.
        bico(1, 1, 1, QStringLiteral("1"), 3, "1100");
        bico(2, 2, 0, QString(), 3, "500");
        bico(3, 3, 2, QStringLiteral("2"), 3, "700");
        bico(4, 4, 2, QStringLiteral("2"), 0, "900");
        // The day before: coupon 1 (10 L on nozzle 1). The day: coupon 3 (20 L on nozzle 1),
        // coupon 4 of ECF 2 (30 L on nozzle 1), coupon 5 (15 L on nozzle 3).
        grave({{1, QStringLiteral("09/05/2024"), 101, 1, false, {}, {{V("50"), V("18"), false, 1, false, {}, 1, V("10")}}},
               {3, QStringLiteral("10/05/2024"), 103, 1, false, {}, {{V("100"), V("18"), false, 1, false, {}, 1, V("20")}}},
               {4, QStringLiteral("10/05/2024"), 201, 2, false, {}, {{V("150"), V("18"), false, 1, false, {}, 1, V("30")}}},
               {5, QStringLiteral("10/05/2024"), 104, 1, false, {}, {{V("75"), V("18"), false, 1, false, {}, 3, V("15")}}}});
    }
    void TearDown() override { TBD::libere(); }
    static void bico(int32_t chave, int32_t numero, int32_t tanque, const QString& bomba, int32_t produto, const char* atual) {
        RegBico b;
        b.grave<"INDEXFIELD">(chave);
        b.grave<"CodigoVenda">(numero);
        b.grave<"CodigoPemu">(100 + chave);
        b.grave<"CodProduto">(produto);
        b.grave<"TanqueLMC">(tanque);
        b.grave<"IDBomba">(bomba);
        b.grave<"Hexa">(QStringLiteral("0") + QString::number(chave));
        b.grave<"EncerranteAtual">(V(atual));
        ASSERT_EQ(GraveBico(b), 0);
    }
    // The Z of the day before: the last coupon it counted (2) and the nozzles' totalizers then.
    void historico() {
        QFile f(frmMain().PastaPDV + QLatin1String(ArquivoHistoricoEncerrante));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::pair<int32_t, const char*> bicos[] = {{1, "1000"}, {2, "500"}, {3, "700"}};
        for (const auto& [chave, encerrante] : bicos) {
            RegHistoricoEncerrante h;
            h.grave<"DiaReducao">(dia - 1);
            h.grave<"NumeroSerieECF">(QStringLiteral("BE0000000001"));
            h.grave<"UltimoCupom">(2);
            h.grave<"IndexBico">(chave);
            h.grave<"CodigoPemu">(100 + chave);
            h.grave<"CodigoVenda">(chave);
            h.grave<"Encerrante">(V(encerrante));
            f.write(h.dados(), RegHistoricoEncerrante::Tamanho);
        }
    }
    static QStringList aparadas(const QStringList& l) {
        QStringList r;
        for (const QString& x : l) r << x.trimmed();
        return r;
    }
};

TEST_F(ControleEncerrantesTeste, TheTotalizerLineKeepsTheMask) {
    EXPECT_EQ(MenuFiscal::MonteLinhaEncerrantes(3, V("1234,5"), V("1300"), V("65,5")), QStringLiteral("B03 EI0001234,500 EF0001300,000 V65,500"));
    EXPECT_EQ(MenuFiscal::MonteLinhaEncerrantes(5, TextoToValor3Dec(QStringLiteral("2718,281")), V("2720"), Valor()), QStringLiteral("B05 EI0002718,281 EF0002720,000 V0,000"));
    EXPECT_EQ(MenuFiscal::MonteLinhaEncerrantes(7, TextoToValor3Dec(QStringLiteral("12345678,9")), V("12345679"), V("0,1")),
              QStringLiteral("B07 EI2345678,900 EF2345679,000 V0,100"))
        << "a longer number keeps its last ten digits";
}

// From the Z before the day: nozzle 1 sold 20 L here (the 30 L of ECF 2 and the 10 L of the day
// before left out); nozzle 2 sold nothing; nozzle 3 sold 15 L but its totalizer was not read,
// so its initial is the final less what it sold. Each run records its rows, checked.
TEST_F(ControleEncerrantesTeste, TheDayFromTheZBeforeCountsThisTerminalsCouponsAndRecordsEachRun) {
    historico();
    CrieBancosEstacaoTeste(estacao.pasta());
    QStringList linhas;
    ASSERT_TRUE(RelatorioControleEncerrantes(dia, 0, linhas, FontesEncerrantesZ()));
    EXPECT_EQ(aparadas(linhas), (QStringList{"CONTROLE DE ENCERRANTES", "#CE:B01 EI0001000,000 EF0001100,000 V20,000",
                                             "#CE:B02 EI0000500,000 EF0000500,000 V0,000",
                                             "#CE:B03 EI0000685,000 EF0000700,000 V15,000"}));
    for (const QString& l : linhas) EXPECT_EQ(l.size(), 48);
    ASSERT_TRUE(RelatorioControleEncerrantes(dia, 0, linhas, FontesEncerrantesZ()));
    const QStringList rows = LinhasDoServidorTeste(QStringLiteral(
        "select INDEXFIELD, DATA_HORA, PDV, SIGLA_COMB, BICO, HEXA, BOMBA, TANQUE, VENDA, VOLUME, AFERICAO, ENC_INICIAL, "
        "ENC_FINAL, CHECKSUM from PAF_CTRLENC order by INDEXFIELD"));
    ASSERT_EQ(rows.size(), 6) << "two runs, three nozzles each";
    QSet<QString> chaves;
    for (const QString& r : rows) {
        const QStringList c = r.split(u'|');
        chaves << c[0];
        EXPECT_EQ(DataToDiaSerial(SegundosToDataHora(TextoToValor(c[1])).left(10)), dia) << r.toStdString();
        EXPECT_EQ(c[2], QStringLiteral("BE0000000001"));
        // The check code covers the row's figures as they were written.
        ControleEncerranteBico b;
        b.bico = c[4].toInt();
        b.sigla = c[3];
        b.hexa = c[5];
        b.bomba = c[6];
        b.tanque = b.bico == 2 ? QStringLiteral("ND") : IntToStrZeros(2, c[7].toInt());
        b.venda = TextoToValor(c[8]);
        b.volume = TextoToValor3Dec(c[9]);
        b.afericao = TextoToValor3Dec(c[10]);
        b.inicial = TextoToValor3Dec(c[11]);
        b.final_ = TextoToValor3Dec(c[12]);
        EXPECT_EQ(c[13], CodigoControleEncerrantes(MonteCamposControleEncerrantes(b, c[0].toLongLong(), c[1].toLongLong())))
            << r.toStdString();
        if (b.bico == 2) {
            EXPECT_EQ(c[6], QStringLiteral("ND")) << "a nozzle without a pump";
            EXPECT_EQ(c[7], QStringLiteral("0")) << "a nozzle without a tank";
        }
        if (b.bico == 1) {
            EXPECT_EQ(b.volume, V("20"));
            EXPECT_EQ(b.venda, V("100"));
            EXPECT_EQ(b.inicial, V("1000"));
            EXPECT_EQ(b.final_, V("1100"));
        }
    }
    EXPECT_EQ(chaves.size(), 6);
}

// No Z before the day: the missing manual Z is the first error, the litres count from the day's
// first coupon, each initial is the final less the litres; a nozzle whose result is not above
// zero shows both totalizers as zero. The errors are listed at the end and kept in the log folder.
TEST_F(ControleEncerrantesTeste, WithoutAZBeforeTheDayTheInitialIsTheFinalLessTheLitres) {
    // Nozzle 2 at zero; nozzle 3 at 10 after selling 15 L: neither has a positive initial.
    for (const auto& [chave, atual] : {std::pair<int32_t, const char*>{2, "0"}, {3, "10"}}) {
        RegBico b;
        ASSERT_TRUE(ReturnBico_ByIndex(chave, b));
        b.grave<"EncerranteAtual">(V(atual));
        ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    }
    QStringList linhas;
    ASSERT_TRUE(RelatorioControleEncerrantes(dia, 0, linhas, FontesEncerrantesZ()));
    const QStringList l = aparadas(linhas);
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l.mid(0, 4), (QStringList{"CONTROLE DE ENCERRANTES", "#CE:B01 EI0001080,000 EF0001100,000 V20,000",
                                        "#CE:B02 EI0000000,000 EF0000000,000 V0,000",
                                        "#CE:B03 EI0000000,000 EF0000000,000 V15,000"}));
    EXPECT_TRUE(l.contains(QStringLiteral("*****      ATENCAO - AVISO IMPORTANTE      *****"))) << l.join('\n').toStdString();
    const QStringList erros = QDir(frmMain().PastaLog).entryList({"RELATORIO DE ERROS - CONTROLE ENCERRANTE EM *.TXT"});
    ASSERT_EQ(erros.size(), 1);
    QStringList conteudo;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaLog + erros.first(), conteudo));
    EXPECT_TRUE(conteudo.value(3).startsWith(QStringLiteral("Nenhuma redução Z foi realizada MANUALMENTE"))) << conteudo.join('\n').toStdString();
}

// The coupons' litres with a fourth decimal are cut to the pump's thousandth: the line reads as
// the pump and the closing do (300.000,000 and 27,345), never 299999,999 and 27,346.
TEST_F(ControleEncerrantesTeste, TheLitresAreCutToThePumpsThousandth) {
    grave({{6, QStringLiteral("10/05/2024"), 105, 1, false, {}, {{V("75"), V("18"), false, 1, false, {}, 3, TextoToValor4Dec(QStringLiteral("12,3455"))}}}});
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(3, b));
    b.grave<"EncerranteAtual">(TextoToValor3Dec(QStringLiteral("300027,345")));
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    QStringList linhas;
    ASSERT_TRUE(RelatorioControleEncerrantes(dia, 0, linhas, FontesEncerrantesZ()));
    EXPECT_TRUE(aparadas(linhas).contains(QStringLiteral("#CE:B03 EI0300000,000 EF0300027,345 V27,345")))
        << aparadas(linhas).join('\n').toStdString();
}

// With the pump automation the finals are its line totalizers; a position of a nozzle the
// registry lacks is listed among the errors and left in the automation's table.
TEST_F(ControleEncerrantesTeste, TheAutomationGivesTheFinalsAndAnUnknownPositionIsReportedNotDeleted) {
    historico();
    const QString pasta = estacao.pasta() + QStringLiteral("QEVO");
    frmMain().BancoAut.Path = pasta;
    SimuladorAutomacao simulador;
    ASSERT_TRUE(simulador.abra(pasta + QStringLiteral("/AUTOMACAO/DATA/PEMUDB_AUT.FDB"), QStringLiteral("SYSDBA"), {}))
        << simulador.erro().toStdString();
    ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
    const auto automacao = [](const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
        q->definaSQL(sql);
        return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    };
    ASSERT_TRUE(automacao(QStringLiteral("UPDATE OR INSERT INTO POSICAO_BICO (BICO, ENCERRANTE, ENCERRANTE_LINHA) VALUES "
                                         "('01', 1150, 1150) MATCHING (BICO)")));
    ASSERT_TRUE(automacao(QStringLiteral("UPDATE OR INSERT INTO POSICAO_BICO (BICO, ENCERRANTE, ENCERRANTE_LINHA) VALUES "
                                         "('99', 5, 5) MATCHING (BICO)")));
    frmMain().Config.LeituraBombasAtiva = true;
    QStringList linhas;
    const bool feito = RelatorioControleEncerrantes(dia, 0, linhas, FontesEncerrantesZ());
    frmMain().Config.LeituraBombasAtiva = false;
    ASSERT_TRUE(feito);
    EXPECT_EQ(aparadas(linhas).value(1), QStringLiteral("#CE:B01 EI0001000,000 EF0001150,000 V20,000"));
    const QStringList erros = QDir(frmMain().PastaLog).entryList({"RELATORIO DE ERROS - CONTROLE ENCERRANTE EM *.TXT"});
    ASSERT_EQ(erros.size(), 1);
    QStringList conteudo;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaLog + erros.first(), conteudo));
    EXPECT_TRUE(conteudo.join('\n').contains(QStringLiteral("código de HEXA 99."))) << conteudo.join('\n').toStdString();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    ASSERT_TRUE(BD().FB_OpenSQL({QStringLiteral("SELECT COUNT(*) AS N FROM POSICAO_BICO WHERE BICO = '99'")}, *q));
    EXPECT_EQ(q->campo(QStringLiteral("N")).inteiro(), 1) << "the automation's row stays";
    q->feche();
    q.reset();
    t.reset();
    TBDAut::libere();
    frmMain().BDAutConectado = false;
}

// The guarded Z prints the day's control before the printer's Z.
class ControleEncerrantesZ : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        for (int i = 1; i <= 2; ++i) {
            RegBico b;
            ASSERT_TRUE(ReturnBico_ByIndex(i, b));
            b.grave<"CodProduto">(3);
            ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
        }
    }
    static QString jornal() {
        QFile f(caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT")));
        return f.open(QIODevice::ReadOnly) ? Codec::deWin1252(f.readAll()) : QString();
    }
};

TEST_F(ControleEncerrantesZ, TheGuardedZPrintsTheControlBeforeTheZ) {
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    ASSERT_TRUE(z.Execute());
    const QString jornal = ControleEncerrantesZ::jornal();
    const qsizetype controle = jornal.indexOf(QStringLiteral("IMP #CE:B01 EI0001000,000 EF0001000,000 V0,000"));
    const qsizetype reducao = jornal.indexOf(QStringLiteral("REDUCAO Z"));
    EXPECT_GE(controle, 0) << jornal.right(3000).toStdString();
    EXPECT_GT(reducao, controle);
    EXPECT_EQ(jornal.count(QStringLiteral("IMP #CE:B01")), 1) << "not again after the Z";
}

// The X reading of the commands menu prints the day's control after the reading.
TEST_F(ControleEncerrantesZ, TheXReadingOfTheCommandsMenuPrintsTheControlAfterIt) {
    ComandosECF menu(false, 0, FontesEncerrantesZ());
    int linha = -1;
    for (int i = 0; i < menu.opcoes().size(); ++i)
        if (menu.opcoes()[i].codigo == 1) linha = i;
    ASSERT_GE(linha, 0);
    OperadorRoteirizado operador;
    operador.responda(mrOk);  // the word once both are printed
    EXPECT_TRUE(menu.execute(linha));
    EXPECT_EQ(operador.pedidos().value(0).texto, QStringLiteral("Leitura X emitida com sucesso!"));
    const QString jornal = ControleEncerrantesZ::jornal();
    const qsizetype leitura = jornal.indexOf(QStringLiteral("LEITURA X"));
    const qsizetype controle = jornal.indexOf(QStringLiteral("IMP #CE:B01 EI0001000,000 EF0001000,000 V0,000"));
    EXPECT_GE(leitura, 0) << jornal.right(3000).toStdString();
    EXPECT_GT(controle, leitura) << jornal.right(3000).toStdString();
}

}  // namespace
