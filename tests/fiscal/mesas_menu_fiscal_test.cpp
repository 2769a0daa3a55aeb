#include "reducaoz_teste.h"

#include "fiscal/menufiscal/menu_fiscal.h"
#include "support/bancos_servidor_teste.h"

namespace {

// A food till with its server database: the fiscal menu's table reports and the Z's open tables.
class MesasMenuFiscal : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        CrieBancosEstacaoTeste(estacao.pasta());
        frmMain().ModoPV = frmMain().ModoFood = true;
    }
    void TearDown() override {
        frmMain().ModoPV = frmMain().ModoFood = false;
        TBD::libere();
        ReducaoZGuardadaTeste::TearDown();
    }
    static void conta(int chave, const char* identificacao, int status = 0) {
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, MODULO_ORIGEM, DATAHORA_ABERTURA, "
                                           "IDENTIFICACAO, STATUS, DAV_DESTINO, VALOR_TOTAL, CHECKSUM) values (%1, '0', 0, %2, "
                                           "'%3', %4, 0, 0, 0)")
                                .arg(chave)
                                .arg(DataHoraToSegundos(DiaZ, QStringLiteral("20:15:30")).parteInteira())
                                .arg(QLatin1String(identificacao))
                                .arg(status));
    }
    static void item(int conta, const char* descricao, int origem) {
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, "
                                           "DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, VALOR_ITEM, CODIGO_ABASTECIMENTO, "
                                           "ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO, TRANSF_DOCAUX_ORIGEM) values (%1, '0', "
                                           "1, '0', 17, '%2', 5, 1, 5, 0, 0, 0, %1, %3)")
                                .arg(conta)
                                .arg(QLatin1String(descricao))
                                .arg(origem));
    }
    static QString jornal() {
        QFile f(caminho(PastaECFSimulado(), QStringLiteral("JORNAL.TXT")));
        return f.open(QIODevice::ReadOnly) ? Codec::deWin1252(f.readAll()) : QString();
    }
    static QString ultimaLinhaLog() {
        QFile f(ArquivoLogMenuFiscal());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Codec::deWin1252(f.readAll()).trimmed().split(u'\n').last().trimmed();
    }
};

// Each report: nothing found is told and nothing printed; found, it prints as a management report.
TEST_F(MesasMenuFiscal, TheTableReportsPrintOrSayNoneWasFound) {
    const struct {
        int opcao;
        const char* log;
        const char* nenhum;
        const char* linha;  // a line of the printed report
    } casos[] = {
        {11, "Mesas abertas", "Nenhuma mesa aberta foi localizada!", "MESA SEM CONSUMO"},
        {12, "Transferências de mesas", "Nenhuma transferência de mesa foi localizada!", "MESA DESTINO: 12"},
    };
    MenuFiscal menu{FontesEncerrantesZ()};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        menu.ExecuteOpcao(c.opcao);
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8(c.nenhum));
        EXPECT_TRUE(ultimaLinhaLog().endsWith(QStringLiteral(") : ") + QString::fromUtf8(c.log)));
        EXPECT_FALSE(jornal().contains(QStringLiteral("RelatorioGerencial")));
    }
    conta(1, "05", 8);
    conta(2, "12");
    conta(3, "15");
    item(2, "SUCO", 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        OperadorRoteirizado operador;
        menu.ExecuteOpcao(c.opcao);
        EXPECT_TRUE(operador.pedidos().isEmpty());
        EXPECT_EQ(menu.ultimoResultado(), 0);
        const QString j = jornal();
        EXPECT_TRUE(j.contains(QStringLiteral("IMP ") + QLatin1String(c.linha))) << j.toStdString();
    }
}

// The open tables go on paper before the day closes; a till out of food mode prints none.
TEST_F(MesasMenuFiscal, TheZPrintsTheOpenTablesBeforeTheDayCloses) {
    conta(2, "12");
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), &confirme);
    operador.responda(mrOk);
    ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
    EXPECT_TRUE(z.Execute());
    EXPECT_EQ(reducoesImpressora(), 1);
    const QString j = jornal();
    const QString linha = QStringLiteral("IMP 12                          10/05/2024  20:15:30");
    const qsizetype mesas = j.indexOf(linha);
    ASSERT_GE(mesas, 0) << j.toStdString();
    EXPECT_LT(mesas, j.indexOf(QStringLiteral("CMD ReducaoZ"))) << j.toStdString();
    EXPECT_EQ(j.count(linha), 1);
}

}  // namespace
