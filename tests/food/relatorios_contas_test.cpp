#include "contas_teste.h"

#include "food/relatorios_contas.h"

namespace {

const QString Brancos(48, u' ');

class RelatoriosContas : public ContasTeste {};

// Open tables in identification order with their opening and items; a cancelled item flagged under
// it, a table without items said so; closed, merged and cancelled accounts left out.
TEST_F(RelatoriosContas, TheOpenTablesWithTheirItems) {
    grave(Conta{1, "05/03/2026 20:15:30", "12", "87,35"});
    grave(Item{1, 1, "PIZZA GRANDE CALABRESA COM BORDA", "1", "75"});
    grave(Item{1, 2, "SUCO", "2,5", "4,94"});
    grave(Item{1, 3, "CERVEJA", "1234", "7", "9"});
    grave(Conta{2, "05/03/2026 19:00:00", "07"});
    grave(Conta{3, "05/03/2026 18:00:00", "01", "10", 8});  // merged into another
    grave(Conta{4, "05/03/2026 18:30:00", "02", "10", 9});  // cancelled
    grave(Conta{5, "05/03/2026 18:30:00", "03", "10", 1773000000});  // settled by a coupon
    QStringList linhas;
    RelatorioMesasAbertas(true, linhas);
    const QStringList esperadas{
        Brancos,
        QStringLiteral("MESA                        DATA        HORA    "),
        QStringLiteral("  DESCRIÇÃO DO ÍTEM          QUANTIDADE UNIT. R$"),
        QString(48, u'-'),
        QStringLiteral("07                          05/03/2026  19:00:00"),
        QStringLiteral("MESA SEM CONSUMO                                "),
        Brancos,
        QStringLiteral("12                          05/03/2026  20:15:30"),
        QStringLiteral("  PIZZA GRANDE CALABRESA C        1,000    75,00"),
        QStringLiteral("  SUCO                            2,500     4,94"),
        QStringLiteral("  CERVEJA                     1.234,000     7,00"),
        QStringLiteral("ITEM ANTERIOR CANCELADO                         "),
        Brancos,
    };
    EXPECT_EQ(linhas, esperadas);
    for (const QString& l : linhas) EXPECT_EQ(l.size(), 48) << l.toStdString();

    RelatorioMesasAbertas(false, linhas);
    EXPECT_EQ(linhas, (QStringList{Brancos, esperadas[1], esperadas[3], esperadas[4], esperadas[7]}));
}

TEST_F(RelatoriosContas, NoOpenTableOrNoFoodModeGivesNothing) {
    grave(Conta{3, "05/03/2026 18:00:00", "01", "10", 8});
    QStringList linhas{QStringLiteral("antes")};
    RelatorioMesasAbertas(true, linhas);
    EXPECT_TRUE(linhas.isEmpty());
    grave(Conta{1, "05/03/2026 20:15:30", "12"});
    frmMain().ModoFood = false;
    RelatorioMesasAbertas(true, linhas);
    EXPECT_TRUE(linhas.isEmpty());
    grave(Item{1, 1, "SUCO", "1", "5", "0", 3});
    RelatorioTransferenciasMesa(linhas);
    EXPECT_TRUE(linhas.isEmpty());
    frmMain().ModoFood = true;
    RelatorioTransferenciasMesa(linhas);
    EXPECT_FALSE(linhas.isEmpty());
}

// One group per destination; an item that came back to an account of the same number prints
// nothing; cancelled items and closed destinations are left out.
TEST_F(RelatoriosContas, TheTransferredItemsByDestination) {
    grave(Conta{1, "05/03/2026 20:00:00", "05", "0", 8});
    grave(Conta{2, "05/03/2026 20:10:00", "07"});
    grave(Conta{3, "05/03/2026 20:20:00", "09"});
    grave(Conta{4, "05/03/2026 20:30:00", "09", "0", 8});
    grave(Conta{5, "05/03/2026 20:40:00", "11", "0", 0, 1773000000});  // closed
    grave(Item{2, 1, "PIZZA GRANDE", "1", "75", "0", 1});
    grave(Conta{6, "05/03/2026 20:05:00", "05", "0", 8});
    grave(Item{2, 2, "SUCO DE LARANJA NATURAL COM GENGIBRE E HORTELA", "2,5", "4,94", "0", 6, "17", 777});
    grave(Item{2, 3, "COCA", "1", "5", "9", 1});       // cancelled
    grave(Item{2, 4, "AGUA", "1", "3"});               // launched here
    grave(Item{3, 1, "CERVEJA", "1234", "7", "0", 4});  // from an earlier 09
    grave(Item{3, 2, "CAFE", "1", "4", "0", 2});
    grave(Item{5, 1, "PUDIM", "1", "9", "0", 2});
    QStringList linhas;
    RelatorioTransferenciasMesa(linhas);
    const QString cabecalho[] = {
        QString(48, u'='),
        QStringLiteral("MESA ORIGEM     DESCRIÇÃO DO ÍTEM               "),
        QStringLiteral("      CÓDIGO ITEM           QUANTIDADE  UNIT. R$"),
        QString(48, u'-'),
    };
    const QStringList esperadas{
        Brancos,
        QStringLiteral("MESA DESTINO: 07                                "),
        cabecalho[0], cabecalho[1], cabecalho[2], cabecalho[3],
        QStringLiteral("05              PIZZA GRANDE                    "),
        QStringLiteral("      7890000009001              1,000     75,00"),
        QStringLiteral("05              SUCO DE LARANJA NATURAL COM GENG"),
        QStringLiteral("      17                         2,500      4,94"),
        QString(48, u'='),
        Brancos,
        QStringLiteral("MESA DESTINO: 09                                "),
        cabecalho[0], cabecalho[1], cabecalho[2], cabecalho[3],
        QStringLiteral("07              CAFE                            "),
        QStringLiteral("      7890000009001              1,000      4,00"),
        QString(48, u'='),
        Brancos,
    };
    EXPECT_EQ(linhas, esperadas);
    for (const QString& l : linhas) EXPECT_EQ(l.size(), 48) << l.toStdString();
}

TEST_F(RelatoriosContas, TheCancelledAccountsStillToRegister) {
    grave(Conta{1, "05/03/2026 20:00:00", "05", "10", 9});
    grave(Conta{2, "05/03/2026 20:00:00", "06", "0", 9});      // no value
    grave(Conta{3, "05/03/2026 20:00:00", "07", "10", 9, 0, 1, 55});  // registered in a coupon
    grave(Conta{4, "05/03/2026 20:00:00", "08", "10", 0});     // open
    grave(Conta{5, "05/03/2026 20:00:00", "09", "3", 9});
    EXPECT_EQ(ConteContasAbertas(), 2);
    frmMain().ModoFood = false;
    EXPECT_EQ(ConteContasAbertas(), 0);
}

}  // namespace
