#include "reducaoz_teste.h"

#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/forms/frmreducaoz_leituraencerrantes.h"
#include "data/arquivos_falhos.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/produtos/produtos.h"
#include "support/bancos_servidor_teste.h"

namespace {

// The day's fuel: 50 litres of nozzle 1 and 30 of nozzle 2 at 5,000 a litre, sold after the
// history of the day before (totalizers 1000 and 2000, last coupon 2).
class LeituraEncerrantesTeste : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        EstadoMain& e = frmMain();
        e.Config.LeituraBombasAtiva = true;
        EstadoCupom& c = estadoCupom();
        c.RegrasPAF = true;
        estadoImpressoraFiscal().DataMovimentoECF = DataToDiaSerial(DiaZ);
        estadoImpressoraFiscal().DataMovimentoECFValida = true;
        RegProduto p;
        p.grave<"INDEXFIELD">(70);
        p.grave<"CODIGOPEMU">(70);
        p.grave<"DESCRICAO">(QStringLiteral("GASOLINA"));
        p.grave<"VENDA">(V("5,00"));
        p.grave<"VENDAFINAL">(V("5,00"));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
        for (int i = 1; i <= 2; ++i) {
            RegBico b;
            ASSERT_TRUE(ReturnBico_ByIndex(i, b));
            b.grave<"CodProduto">(70);
            ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
        }
        fontes_.ultimoCupom = [] { return int32_t(2); };
        ASSERT_TRUE(GraveHistoricoEncerrantesReducaoZ(SubtraiaDiasDiaSerial(estadoImpressoraFiscal().DataMovimentoECF, 1), 7, fontes_));
        grave({{3, DiaZ, 103, 1, false, {}, {{V("250,00"), V("18,00"), false, 1, false, {}, 1, V("50,00")}}},
               {4, DiaZ, 104, 1, false, {}, {{V("150,00"), V("18,00"), false, 1, false, {}, 2, V("30,00")}}}});
        finais(V("1060,00"), V("2040,00"));
        servicosReducaoZGuardada().emitaCuponsVolumeRemanescente = [this](int32_t caixa, const QStringList& itens) {
            vendas_ << QString::number(caixa) + QStringLiteral(":") + itens.join(',');
            return resultadoVenda_;
        };
    }
    void TearDown() override {
        instaleEncerranteFinalLeitura(nullptr);
        servicosReducaoZGuardada() = ServicosReducaoZGuardada();
        ReducaoZGuardadaTeste::TearDown();
    }
    void finais(Valor bico1, Valor bico2) {
        instaleEncerranteFinalLeitura([bico1, bico2](int32_t codigo, Valor& ef) {
            ef = codigo == 1 ? bico1 : bico2;
            return true;
        });
    }
    static Valor encerranteArquivo(int32_t indice) {
        RegBico b;
        return ReturnBico_ByIndex(indice, b) ? b.leia<"EncerranteAtual">() : Valor::deInteiro(-1);
    }
    QStringList logC2() const {
        QFile f(ArquivoLogC2());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    // The history's sources the reading and the Z are handed: the coupon generator only.
    FontesEncerrantesZ fontes_;
    QStringList vendas_;
    int resultadoVenda_ = 0;
};

TEST_F(LeituraEncerrantesTeste, TheRemainingVolumeIsTheFinalLessSalesLessTheInitialCutToTwoDecimals) {
    const struct {
        const char *ef1, *ef2;
        const char *d1, *d2, *total;
        bool dentro;
    } casos[] = {
        {"1060,00", "2040,00", "10,00", "10,00", "20,00", true},
        {"1060,00", "2040,01", "10,00", "10,01", "20,01", false},
        {"1045,00", "2033,009", "-5,00", "3,00", "3,00", true},
        {"1050,00", "2030,00", "0,00", "0,00", "0,00", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ef2);
        finais(V(c.ef1), V(c.ef2));
        LeituraEncerrantes l(7, fontes_);
        ASSERT_TRUE(l.processe()) << l.motivo().toStdString();
        ASSERT_EQ(l.linhas().size(), 2);
        EXPECT_EQ(l.linhas()[0].inicial, V("1000,00"));
        EXPECT_EQ(l.linhas()[0].vendas, V("50,00"));
        EXPECT_EQ(l.linhas()[1].vendas, V("30,00"));
        EXPECT_EQ(l.linhas()[0].diferenca, V(c.d1));
        EXPECT_EQ(l.linhas()[1].diferenca, V(c.d2));
        EXPECT_EQ(l.remanescente(), V(c.total));
        EXPECT_EQ(l.dentroTolerancia(), c.dentro);
    }
    // The sale's items: a negative difference gets none.
    finais(V("1045,00"), V("2033,00"));
    LeituraEncerrantes l(7, fontes_);
    ASSERT_TRUE(l.processe());
    const QString fe = QStringLiteral("\u00FE");
    EXPECT_EQ(l.MonteItensRemanescentes(),
              QStringList{fe + "2" + fe + fe + "3,000" + fe + fe + "0,000" + fe});
}

// A pump maintenance since the last coupon the Z before counted moves its nozzle's totalizer:
// that nozzle has no remaining volume, the other keeps its own; one before that coupon counts
// nothing. A maintenance register that cannot be read stops the reading with its reason.
TEST_F(LeituraEncerrantesTeste, APumpMaintenanceSinceTheLastZLeavesItsNozzleNoRemainingVolume) {
    CrieBancosEstacaoTeste(estacao.pasta());
    frmMain().BDServerConectado = true;
    struct Volta {
        ~Volta() {
            frmMain().BDServerConectado = false;
            TBD::libere();
        }
    } volta;
    const auto manutencao = [](int chave, int ultimoCupom, const char* deleted, int bico, const char* diferenca) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, "
                                           "INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, "
                                           "RESPONSAVEL) values (%1, '%2', 0, %3, 0, 0, 1, 1)")
                                .arg(chave).arg(QLatin1String(deleted)).arg(ultimoCupom));
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, "
                                           "BICO_CODIGOPEMU, BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, "
                                           "DIFERENCA) values (%1, 'F', %2, %2, %2, 1, 70, %3)")
                                .arg(chave).arg(bico).arg(QLatin1String(diferenca)));
    };
    manutencao(1, 2, "F", 2, "4.000");   // before the first coupon of the day: not counted
    manutencao(2, 3, "F", 1, "6.500");   // since: nozzle 1
    manutencao(3, 4, "T", 2, "10.000");  // deleted
    finais(V("1060,00"), V("2040,00"));
    LeituraEncerrantes l(7, fontes_);
    ASSERT_TRUE(l.processe()) << l.motivo().toStdString();
    ASSERT_EQ(l.linhas().size(), 2);
    EXPECT_EQ(l.linhas()[0].manutencao, V("6,50"));
    EXPECT_EQ(l.linhas()[1].manutencao, Valor());
    EXPECT_EQ(l.linhas()[0].diferenca, Valor());
    EXPECT_EQ(l.linhas()[1].diferenca, V("10,00"));
    EXPECT_EQ(l.remanescente(), V("10,00"));
    RodeNoServidorTeste(QStringLiteral("drop table MANUTENCAOBOMBA_BICOS"));
    LeituraEncerrantes semRegistro(7, fontes_);
    EXPECT_FALSE(semRegistro.processe());
    EXPECT_TRUE(semRegistro.motivo().contains(QString::fromUtf8("manutenções de bombas"))) << semRegistro.motivo().toStdString();
}

TEST_F(LeituraEncerrantesTeste, AReadingWithinTheToleranceSellsItsVolumeAndSetsTheTotalizers) {
    EXPECT_TRUE(ExibaLeitura(7, fontes_));
    const QString fe = QStringLiteral("\u00FE");
    ASSERT_EQ(vendas_.size(), 1);
    EXPECT_EQ(vendas_[0], "7:" + fe + "1" + fe + fe + "10,000" + fe + fe + "0,000" + fe + "," + fe + "2" + fe + fe +
                              "10,000" + fe + fe + "0,000" + fe);
    EXPECT_EQ(encerranteArquivo(1), V("1060,00"));
    EXPECT_EQ(encerranteArquivo(2), V("2040,00"));
    EXPECT_FALSE(QFile::exists(NomeArquivoVolumeRemanescente()));
    const QStringList log = logC2();
    ASSERT_GE(log.size(), 5);
    // The heading's widths: 4, 25, 16, 12, 12, 16, 12, 8 and 15, blank-separated up to the index.
    const QString cabecalho = QStringLiteral("NUM.") + QStringLiteral("DESCRICAO").leftJustified(25) + ' ' +
                              QStringLiteral("ENC.INICIAL").rightJustified(16) + ' ' + QStringLiteral("VENDAS").rightJustified(12) +
                              ' ' + QStringLiteral("AFERICOES").rightJustified(12) + ' ' +
                              QStringLiteral("ENC.FINAL").rightJustified(16) + ' ' +
                              QString::fromUtf8("DIFERENÇA").rightJustified(12) + ' ' + QStringLiteral("INDEX").leftJustified(8) +
                              QStringLiteral("MANUT.BOMBA").rightJustified(15);
    EXPECT_EQ(cabecalho.size(), 126);
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(") ") + cabecalho)) << log[1].toStdString();
    EXPECT_TRUE(log[2].endsWith(QStringLiteral(") ") + QString(126, '='))) << log[2].toStdString();
    EXPECT_TRUE(log[3].contains(QStringLiteral(") 01  GASOLINA 1") + QString(15, ' ') + ' ' +
                                QStringLiteral("1.000,00").rightJustified(16) + ' ' + QStringLiteral("50,000").rightJustified(12)))
        << log[3].toStdString();
}

TEST_F(LeituraEncerrantesTeste, ASaleThatFailsKeepsTheVolumeForAfterTheZ) {
    resultadoVenda_ = 2;
    EXPECT_TRUE(ExibaLeitura(7, fontes_));
    ASSERT_TRUE(VerifiqueVolumeRemanescente());
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(NomeArquivoVolumeRemanescente(), l));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QStringLiteral("1=") + QString::number(DataToDiaSerial(DiaZ)));
    EXPECT_EQ(l[1], QStringLiteral("2=1320"));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("9=\u00FE1\u00FE")));
    // The totalizers wait for the sale after the Z.
    EXPECT_EQ(encerranteArquivo(1), V("1000,00"));
}

// Coupons that cannot be read give no reading: the Z stops with the reason instead of taking
// every difference as zero.
TEST_F(LeituraEncerrantesTeste, UnreadableCouponsStopTheZWithTheirReason) {
    QFile::remove(ArquivoCupomProdutosDAT());
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    operador.responda(mrOk);
    EXPECT_FALSE(ExibaLeitura(7, fontes_));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto,
              QString::fromUtf8("ERRO na leitura dos encerrantes antes da Redução Z: erro de leitura dos cupons emitidos.\r"
                                "A Redução Z não será emitida."));
    EXPECT_TRUE(logC2().last().endsWith(QStringLiteral("(!) LEITURA DOS ENCERRANTES NAO REALIZADA: ERRO DE LEITURA DOS "
                                                       "CUPONS EMITIDOS")));
    EXPECT_TRUE(vendas_.isEmpty());
    EXPECT_EQ(encerranteArquivo(1), V("1000,00"));

    // Run by the guarded Z: the printer is never asked for the Z.
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    operador.responda(mrOk);
    ReducaoZGuardada z(true, 7, fontes_);
    EXPECT_FALSE(z.Execute());
    EXPECT_EQ(reducoesImpressora(), 0);
}

// The view-only reading of the closing changes nothing: a volume pending from the last Z stays.
TEST_F(LeituraEncerrantesTeste, TheViewOnlyReadingChangesNothing) {
    Salve_VolumeRemanescenteParaEmissaoAposZ({QStringLiteral("\u00FE1\u00FE\u00FE2,000\u00FE\u00FE0,000\u00FE")});
    const QByteArray pendente = estacao.leia(QStringLiteral("DATA/W6169VRZ_") + frmMain().NumeroSerieECF + ".RRZ");
    ASSERT_FALSE(pendente.isEmpty());
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_LeituraEncerrantes"), [](QDialog& d) {
        auto& f = static_cast<TfrmReducaoZ_LeituraEncerrantes&>(d);
        f.btnOkClick();  // there is no F4 in view-only mode
        return int(mrCancel);
    });
    EXPECT_FALSE(ExibaLeitura(CaixaSomenteVisualizacao, fontes_));
    EXPECT_EQ(estacao.leia(QStringLiteral("DATA/W6169VRZ_") + frmMain().NumeroSerieECF + ".RRZ"), pendente);
    EXPECT_TRUE(vendas_.isEmpty());
    EXPECT_EQ(encerranteArquivo(1), V("1000,00"));
    EXPECT_TRUE(logC2().isEmpty());
}

// Above the tolerance an employee and the day's Z password authorise; three failures of either
// kind (a login refused counts as one) end it, and the Z does not go on.
TEST_F(LeituraEncerrantesTeste, TheAuthorisationCountsEveryKindOfFailure) {
    finais(V("1080,00"), V("2030,00"));
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    operador.conduza(QStringLiteral("TfrmReducaoZ_LeituraEncerrantes"), [&](QDialog& d) {
        auto& f = static_cast<TfrmReducaoZ_LeituraEncerrantes&>(d);
        operador.responda(mrOk);  // the notice of the coupons to come
        for (int i = 0; i < 3; ++i) operador.conduza(QStringLiteral("TfrmSenha_Func"), [](QDialog&) { return int(mrCancel); });
        operador.responda(mrOk);  // the maximum of tries
        f.btnOkClick();
        return f.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    });
    const QDateTime antes = relogio_.agora();
    EXPECT_FALSE(ExibaLeitura(7, fontes_));
    // A wait after each failure, longer each time: 2 + 4 + 6 seconds.
    EXPECT_GE(antes.msecsTo(relogio_.agora()), 6 * EsperaAposSenhaErrada);
    EXPECT_EQ(operador.formas(), (QStringList{"TfrmMyTimerDialog", "TfrmReducaoZ_LeituraEncerrantes", "TfrmSenha_Func",
                                              "TfrmSenha_Func", "TfrmSenha_Func"}));
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Máximo de tentativas atingido!\rEntre em contato com a administração para a recuperação da "
                                "senha!\rFechamento do caixa abortado!"));
    EXPECT_TRUE(logC2().last().endsWith(
        QStringLiteral("(!) SENHA DE AUTORIZACAO SOLICITADA *** EMISSAO DA REDUCAO Z ABORTADA PELO USUARIO ***")));
    EXPECT_TRUE(vendas_.isEmpty());
    EXPECT_EQ(encerranteArquivo(1), V("1000,00"));
}

// The next sales screen sells the kept volume once, and the file goes whatever the sale's result.
TEST_F(LeituraEncerrantesTeste, TheNextSalesScreenSellsTheKeptVolumeOnce) {
    EXPECT_TRUE(AviseVolumeRemanescente(7)) << "nothing pending";
    const QString item = QStringLiteral("\u00FE1\u00FE\u00FE2,000\u00FE\u00FE0,000\u00FE");
    Salve_VolumeRemanescenteParaEmissaoAposZ({item});
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    EXPECT_FALSE(AviseVolumeRemanescente(7));
    EXPECT_EQ(vendas_, QStringList{QStringLiteral("7:") + item});
    EXPECT_FALSE(QFile::exists(NomeArquivoVolumeRemanescente()));
    EXPECT_TRUE(AviseVolumeRemanescente(7));
    EXPECT_EQ(vendas_.size(), 1);
}

// A sale that fails keeps what it did not sell for the next start: one coupon per nozzle, each
// taken off the file once sold, so no litre is lost nor sold twice.
TEST_F(LeituraEncerrantesTeste, AFailedSaleOfThePendingVolumeKeepsWhatItDidNotSell) {
    const QString item1 = QStringLiteral("\u00FE1\u00FE\u00FE2,000\u00FE\u00FE0,000\u00FE");
    const QString item2 = QStringLiteral("\u00FE2\u00FE\u00FE3,000\u00FE\u00FE0,000\u00FE");
    Salve_VolumeRemanescenteParaEmissaoAposZ({item1, item2});
    int chamadas = 0;
    servicosReducaoZGuardada().emitaCuponsVolumeRemanescente = [&](int32_t caixa, const QStringList& itens) {
        vendas_ << QString::number(caixa) + QStringLiteral(":") + itens.join(',');
        return ++chamadas == 2 ? 4 : 0;  // the second nozzle's coupon fails
    };
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
        operador.responda(mrOk);
        EXPECT_FALSE(AviseVolumeRemanescente(7));
    }
    ASSERT_TRUE(QFile::exists(NomeArquivoVolumeRemanescente()));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(NomeArquivoVolumeRemanescente(), l));
    EXPECT_EQ(l.filter(QStringLiteral("9=")), QStringList{QStringLiteral("9=") + item2});
    // The next start sells the rest, and only then the file goes.
    servicosReducaoZGuardada().emitaCuponsVolumeRemanescente = [&](int32_t caixa, const QStringList& itens) {
        vendas_ << QString::number(caixa) + QStringLiteral(":") + itens.join(',');
        return 0;
    };
    {
        OperadorRoteirizado operador;
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
        EXPECT_FALSE(AviseVolumeRemanescente(7));
    }
    EXPECT_EQ(vendas_, (QStringList{QStringLiteral("7:") + item1, QStringLiteral("7:") + item2, QStringLiteral("7:") + item2}));
    EXPECT_FALSE(QFile::exists(NomeArquivoVolumeRemanescente()));
}

// A pending file whose first line is damaged is told and logged, and stays.
TEST_F(LeituraEncerrantesTeste, ADamagedPendingFileIsReportedAndKept) {
    estacao.escreva(QStringLiteral("DATA/W6169VRZ_") + frmMain().NumeroSerieECF + ".RRZ",
                    "1=X\r\n2=600\r\n9=\xFE""1\xFE\xFE""2,000\xFE\xFE""0,000\xFE\r\n");
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(VerifiqueVolumeRemanescente());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(NomeArquivoVolumeRemanescente())) << operador.pedidos()[0].texto.toStdString();
    EXPECT_TRUE(QFile::exists(NomeArquivoVolumeRemanescente()));
    QFile log(caminho(frmMain().PastaLog, QStringLiteral("SYSTEM 05-2024.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Codec::deWin1252(log.readAll()).contains(QStringLiteral("danificado")));
    EXPECT_TRUE(vendas_.isEmpty());
}

// A nozzle whose totalizer cannot be rewritten stops the Z: the confirmation answers true only
// when every nozzle carries its final totalizer, whatever step of the file work fails.
TEST_F(LeituraEncerrantesTeste, ATotalizerThatCannotBeWrittenStopsTheZ) {
    struct Permissivo final : Operador {
        Permissivo() { instaleOperador(this); }
        ~Permissivo() override { instaleOperador(nullptr); }
        RespostaOperador responda(const PedidoOperador&) override { return {mrOk, {}}; }
        int exibaModal(QDialog&, const QString&) override { return mrOk; }
    } operador;
    const QByteArray bicos = estacao.leia(QStringLiteral("DATA/BICOS.DAT"));
    int falhas = 0;
    for (int passo = 1; passo < 80; ++passo) {
        SCOPED_TRACE(passo);
        estacao.escreva(QStringLiteral("DATA/BICOS.DAT"), bicos);
        LeituraEncerrantes l(7, fontes_);
        ASSERT_TRUE(l.processe());
        bool prossegue = false;
        {
            AcessoArquivosFalhos f;
            f.falharNoPasso = passo;
            f.falhaPersistente = true;
            prossegue = l.confirme();
        }
        const bool gravados = encerranteArquivo(1) == V("1060,00") && encerranteArquivo(2) == V("2040,00");
        EXPECT_EQ(prossegue, gravados);
        if (!prossegue) ++falhas;
        if (prossegue && passo > 40) break;
    }
    EXPECT_GT(falhas, 0);
}

TEST_F(LeituraEncerrantesTeste, APendingVolumeLastsSevenProgramDays) {
    const struct {
        const char* escrito;
        const char* perguntado;
        bool pendente;
    } casos[] = {
        {"10/05/2024", "17/05/2024", true},
        {"10/05/2024", "18/05/2024", false},
        {"27/02/2024", "03/03/2024", true},  // every month counts 31 days
        {"27/02/2024", "04/03/2024", false},
    };
    const QString item = QStringLiteral("\u00FE1\u00FE\u00FE2,000\u00FE\u00FE0,000\u00FE");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perguntado);
        agora(QString::fromLatin1(c.escrito), QStringLiteral("23:00:00"));
        Salve_VolumeRemanescenteParaEmissaoAposZ({item});
        agora(QString::fromLatin1(c.perguntado), QStringLiteral("10:00:00"));
        EXPECT_EQ(VerifiqueVolumeRemanescente(), c.pendente);
        EXPECT_EQ(QFile::exists(NomeArquivoVolumeRemanescente()), c.pendente);
    }
    // An empty list removes the file; the marker switches pending volumes off.
    Salve_VolumeRemanescenteParaEmissaoAposZ({item});
    Salve_VolumeRemanescenteParaEmissaoAposZ({});
    EXPECT_FALSE(QFile::exists(NomeArquivoVolumeRemanescente()));
    Salve_VolumeRemanescenteParaEmissaoAposZ({item});
    estacao.escreva(QStringLiteral("DATA/W616932243.SET"), {});
    EXPECT_FALSE(VerifiqueVolumeRemanescente());
    EXPECT_FALSE(QFile::exists(NomeArquivoVolumeRemanescente()));
}

}  // namespace
