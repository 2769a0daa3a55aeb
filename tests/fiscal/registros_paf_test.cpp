// The Registros do PAF-ECF file of the fixture month: it passes our checker of the published
// layout, its EAD verifies with OpenSSL, the pump interventions are its B2 records, the calibrations
// and invoiced fuel its C2 records; and every source that cannot be read stops it, named, with no
// file left behind.
#include "fiscal/legal/registros_paf.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/leiaute_paf.h"
#include "fiscal/forms/frmmenufiscal_estoque.h"
#include "fiscal/menufiscal/estoque_parcial.h"
#include "fiscal/mes_legal_teste.h"
#include "printers/assinatura_ead.h"
#include "printers/impfiscal.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/nozzles/tanques.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QFile>

namespace {

class RegistrosPAF : public MesLegal {
protected:
    void graveTudo() {
        graveMes();
        GraveHistoricoEncerrantesMes();
        conecteServidor();
        RegCombustivel c;
        c.grave<"INDEXFIELD">(1);
        c.grave<"Descricao">(QStringLiteral("GASOLINA COMUM"));
        c.grave<"CodigoCombustivel">(VL("300"));
        c.grave<"PrecoUnitario">(VL("6,199"));
        c.grave<"AliquotaICMS">(VL("25"));
        c.grave<"CheckSum">(CalculeCheckSumCombustivel(c));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados(ArquivoCombustiveis), c, true), 0);
        // A calibration of nozzle 1 on 04/03 at 08:30.
        RegAfericao a;
        a.grave<"COD_CAIXA">(1);
        a.grave<"VOLUME">(VL("20"));
        a.grave<"BICO">(1);
        a.grave<"ENCERRANTE">(VL("1050"));
        a.grave<"DATA_ABASTECIMENTO">(DataToDiaSerial(QStringLiteral("04/03/2026")));
        a.grave<"HORA_ABASTECIMENTO">(8 * 60 + 30);
        a.grave<"CHAVE_ABASTECIMENTO">(VL("4321"));
        QFile f(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.dados(), RegAfericao::Tamanho);
    }
    static void graveManutencao(int chave, const char* data, int bomba, int bico, const char* motivo) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, "
                                           "INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, HORA_LANCAMENTO, "
                                           "RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, TECNICO_CPF, "
                                           "INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (%1, 'F', 0, 0, %2, 37815, 1, "
                                           "1, 'L-%1', 'CARLOS', 12345678909, 'BOMBAS DO SUL', 11222333000181)")
                                .arg(chave)
                                .arg(DataToDiaSerial(QLatin1String(data))));
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, "
                                           "BICO_CODIGOPEMU, BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, "
                                           "BICO_DESCRICAO, ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, "
                                           "MOTIVO_INTERVENCAO) values (%1, 'F', %3, 50%3, %3, %2, 1, 'BICO', 1010, "
                                           "1012.5, 2.5, '%4')")
                                .arg(chave)
                                .arg(bomba)
                                .arg(bico)
                                .arg(QLatin1String(motivo)));
    }
    static void graveLacre(int chave, int bico, int tipo, const char* numero) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_LACRES (INDEXFIELD, BICO_CODIGOPEMU, TIPO_LACRE, "
                                           "NUMERO_LACRE) values (%1, 50%2, %3, '%4')")
                                .arg(chave)
                                .arg(bico)
                                .arg(tipo)
                                .arg(QLatin1String(numero)));
    }
    OpcoesRegistrosPAF opcoes() const {
        OpcoesRegistrosPAF o;
        o.de = DataToDiaSerial(QStringLiteral("01/03/2026"));
        o.ate = DataToDiaSerial(QStringLiteral("31/03/2026"));
        o.ecf = 1;
        return o;
    }
    static QStringList doTipo(const QStringList& l, const QString& tipo) {
        QStringList r;
        for (const QString& x : l)
            if (x.startsWith(tipo)) r << x;
        return r;
    }
};

TEST_F(RegistrosPAF, TheMonthsFilePassesThePublishedLayoutAndItsSignatureVerifies) {
    graveTudo();
    graveManutencao(1, "02/03/2026", 1, 1, "TROCA DE CPU");
    graveLacre(1, 1, 0, "A1");
    graveLacre(1, 1, 0, "B2");
    graveLacre(1, 1, 1, "C3");
    QString erro, arquivo;
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    EXPECT_EQ(arquivo, caminho(frmMain().PastaTemp, QStringLiteral("RegistrosDoPAFECF.txt")));
    QString ead;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &ead)) << ead.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(arquivo, ChavePublicaAto1704()));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, l));
    EXPECT_EQ(ConfiraRegistrosDoPAF(l), QStringList());
    const QMap<QString, int> n = ContagemRegistros(l);
    EXPECT_EQ(doTipo(l, "U1").size(), 1);
    EXPECT_EQ(doTipo(l, "P2").size(), 4) << "oil, wash and water, and the fuel";
    EXPECT_EQ(doTipo(l, "E2").size(), 3) << "the shop products and the fuel";
    EXPECT_EQ(doTipo(l, "E3").size(), 1);
    EXPECT_EQ(n.value("R01"), 1);
    // The payment form 1 is not in the registry: named by its code, cut to the field.
    EXPECT_TRUE(doTipo(l, "A2").value(0).contains(QStringLiteral("FORMA DE PGTO COD 1 NAO L1")))
        << doTipo(l, "A2").value(0).toStdString();
    // The intervention, field by field as the layout places them.
    const QString b2 = QStringLiteral("B2") + QStringLiteral("12345678000195") + QStringLiteral("1  ") +
                       QStringLiteral("1  ") + QStringLiteral("20260302") + QStringLiteral("103015") +
                       QStringLiteral("TROCA DE CPU").leftJustified(50) + QStringLiteral("11222333000181") +
                       QStringLiteral("12345678909") + QStringLiteral("A1,B2").leftJustified(15) +
                       QStringLiteral("C3").leftJustified(15) + QStringLiteral("000000001010000") +
                       QStringLiteral("000000001012500");
    EXPECT_EQ(doTipo(l, "B2"), QStringList{b2});
    // The calibration and the fuel of the série D invoice; the printer coupons' fuel was typed by hand.
    const QStringList c2 = doTipo(l, "C2");
    ASSERT_EQ(c2.size(), 2);
    const QStringList situacoes{c2[0].mid(104, 10).trimmed(), c2[1].mid(104, 10).trimmed()};
    EXPECT_TRUE(situacoes.contains(QStringLiteral("AFERIÇÃO")) && situacoes.contains(QStringLiteral("EMITIDA NF")))
        << situacoes.join(',').toStdString();
    const QString afericao = c2[situacoes.indexOf(QStringLiteral("AFERIÇÃO"))];
    EXPECT_EQ(afericao.mid(16, 15), QStringLiteral("4321").leftJustified(15));
    EXPECT_EQ(afericao.mid(60, 14), QStringLiteral("20260304083000"));
    EXPECT_EQ(afericao.mid(74, 30), QStringLiteral("000000001030000000000001050000"));
    QStringList passos;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaTemp, QStringLiteral("RELATORIO - TEMPO PROCESSAMENTO VENDAS "
                                                                                  "PERIODO.TXT")),
                                     passos));
    EXPECT_TRUE(passos.value(0).endsWith(QStringLiteral("> Início da chamada : ReturnRegistroU1(Aux)")));
}

TEST_F(RegistrosPAF, ASourceThatCannotBeReadStopsTheFileNamingItAndLeavesNoFile) {
    graveTudo();
    struct Caso {
        QString arquivo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {CaminhoDados("PRODUTOS.DAT"), "PRODUTOS.DAT"},
        {CaminhoDados(ArquivoCombustiveis), "W6169001.DAT"},
        {ArquivoCupomProdutosDAT(), "CUPOM_PRODUTOS.DAT"},
    };
    QString erro, arquivo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
        const QString guardado = c.arquivo + QStringLiteral(".GUARDADO");
        ASSERT_TRUE(QFile::rename(c.arquivo, guardado));
        EXPECT_FALSE(GereArquivoRegistrosDoPAF(opcoes(), erro));
        EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem))) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(arquivo)) << "the earlier run's file must not pass for this one";
        ASSERT_TRUE(QFile::rename(guardado, c.arquivo));
    }
    // Without the server database the interventions are unknown, never none.
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    TBD::libere();
    frmMain().BDServerConectado = false;
    EXPECT_FALSE(GereArquivoRegistrosDoPAF(opcoes(), erro));
    EXPECT_TRUE(erro.contains(FonteIntervencoes)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(RegistrosPAF, TheInterventionsAreSortedByDatePumpAndNozzleAndAPumpTooWideIsRefused) {
    graveTudo();
    graveManutencao(1, "05/03/2026", 2, 3, "A");
    graveManutencao(2, "05/03/2026", 1, 4, "B");
    graveManutencao(3, "02/03/2026", 9, 9, "C");
    QStringList b2;
    QString falha;
    ASSERT_TRUE(RegistrosB2ManutencaoBomba(opcoes().de, opcoes().ate, b2, falha)) << falha.toStdString();
    ASSERT_EQ(b2.size(), 3);
    EXPECT_EQ(b2[0].mid(36, 1), QStringLiteral("C"));
    EXPECT_EQ(b2[1].mid(36, 1), QStringLiteral("B"));
    EXPECT_EQ(b2[2].mid(36, 1), QStringLiteral("A"));
    graveManutencao(4, "06/03/2026", 1000, 5, "D");
    EXPECT_FALSE(RegistrosB2ManutencaoBomba(opcoes().de, opcoes().ate, b2, falha));
    EXPECT_TRUE(falha.startsWith(QStringLiteral("B2, bomba: 1000 não cabe em 3 posições"))) << falha.toStdString();
    EXPECT_TRUE(b2.isEmpty());
}

}  // namespace

namespace {

TEST_F(RegistrosPAF, APartialStockOfTheFuelChosenInThePickerHasOnlyItsE2) {
    graveTudo();
    OperadorRoteirizado operador;
    EstoqueParcial picker;
    ASSERT_TRUE(picker.Localize(QStringLiteral("300")));
    operador.responda(mrOk);
    EXPECT_FALSE(picker.Localize(QStringLiteral("300")));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("O produto já está adicionado na lista"));
    ASSERT_EQ(picker.itens().size(), 1);
    EXPECT_EQ(picker.itens()[0].codigo, QStringLiteral("00000000000300"));
    QStringList produtos, combustiveis;
    picker.Processe(produtos, combustiveis);
    EXPECT_TRUE(produtos.isEmpty());
    EXPECT_EQ(combustiveis, QStringList{"1"});
    QStringList l;
    QString falha;
    ASSERT_TRUE(ReturnRegistrosE2_E3(produtos, combustiveis, l, falha)) << falha.toStdString();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("E21234567800019530")));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("E3")));
}

}  // namespace

namespace {

TEST_F(RegistrosPAF, TheStockPickerFits) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmMenuFiscal_Estoque janela;
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
        EXPECT_EQ(RotulosCortados(&janela), QStringList());
    }
}

}  // namespace
