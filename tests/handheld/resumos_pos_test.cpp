// A terminal's sales periods opened and closed, the summary of a period (all sellers or one) and
// the summary of a day, on a station's server database with the clock standing still.
#include "estacao_pos_teste.h"

#include "common/relogio.h"
#include "common/texto.h"
#include "handheld/resumos_pos.h"
#include "registry/formas/formas_pagamento.h"
#include "support/impressao.h"

namespace {

class ResumosPOSTest : public EstacaoPOSTeste {
protected:
    void SetUp() override {
        instaleRelogio(&relogio_);
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        forma(2, 20, "Débito Visa", 4);
        forma(3, 30, "CREDITO MASTER", 5);
        servidor_.BancoDados = estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        ASSERT_TRUE(servidor_.conecte());
    }
    void TearDown() override {
        servidor_.desconecte();
        EstacaoPOSTeste::TearDown();
        instaleRelogio(nullptr);
    }
    static void forma(int indice, int codigoPemu, const char* descricao, uint16_t tipo) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOPEMU">(codigoPemu);
        f.grave<"DESCRICAO">(QString::fromUtf8(descricao));
        f.grave<"TIPO">(tipo);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    // A transaction of the period at that moment.
    void transacao(int id, int rv, const char* codTrans, int forma, const char* valor, int vendedor = 1012,
                   const char* quando = "01/03/2025 09:00:00", const char* nsu = "000111") {
        const QString dh = QLatin1String(quando);
        RodeNoServidorTeste(QStringLiteral("insert into VERUZID_TRANSACOES (INDEXFIELD, POS_IP, POS_NUMEROSERIE, "
                                           "VERUZID_RV_ID, DATAHORA, VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, SITEF_CODTRANS, "
                                           "SITEF_NSU_SITEF, SITEF_NSU_HOST) values (%1, '10.0.0.7', '11223344', %2, %3, %4, "
                                           "%5, %6, '%7', '%8', 'H%8')")
                                .arg(id)
                                .arg(rv)
                                .arg(ValorToTextoLivre(DataHoraToSegundos(dh.left(10), dh.mid(11))))
                                .arg(vendedor)
                                .arg(forma)
                                .arg(QLatin1String(valor))
                                .arg(QLatin1String(codTrans))
                                .arg(QLatin1String(nsu)));
    }
    OrigemResumoPOS origem() const { return {"POSTO DO TESTE", "11.222.333/0001-81", "10.0.0.7", "11223344"}; }

    RelogioFixo relogio_{QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0))};
    Conexao servidor_;
};

const QString Tracos(42, '-');

TEST_F(ResumosPOSTest, PeriodoAbertoPeloVendedorEncerradoEResumido) {
    const int32_t rv = AbraRV(&servidor_, "11223344", 1012);
    ASSERT_GT(rv, 0);
    EXPECT_EQ(AbraRV(&servidor_, "11223344", 1034), rv);  // one open period per terminal
    EXPECT_EQ(AbraRV(&servidor_, "", 1012), 0);
    transacao(1, rv, "1", 20, "10.00");
    transacao(2, rv, "2", 30, "25.50");
    transacao(3, rv, "1", 20, "5.00", 1034);
    transacao(4, rv, "5", 99, "1234.56");
    transacao(5, rv + 100, "1", 20, "99.00");  // another period

    QStringList linhas;
    ASSERT_TRUE(ResumoVendasRV(&servidor_, origem(), rv, linhas, 0, 1012));
    const QStringList esperadas{
        "POSTO DO TESTE                            ",
        "11.222.333/0001-81     01/03/2025 10:00:00",
        Tracos,
        "         RESUMO DE VENDAS DO POS          ",
        "           11223344 (10.0.0.7)            ",
        CentralizeTexto("RV " + IntToStrZeros(7, rv) + ", DE 01/03/2025 10:00:00", 42),
        CentralizeTexto("ATE 01/03/2025 10:00:00 **ABERTO**", 42),
        Tracos,
        " ",
        "CREDITO",
        "CREDITO MASTER      0001             25,50",
        "TOTAL               0001             25,50",
        QString(42, ' '),
        "DEBITO",
        "DEBITO VISA         0002             15,00",
        "TOTAL               0002             15,00",
        QString(42, ' '),
        "OUTROS",
        "NAO IDENTIFICADA    0001          1.234,56",
        "TOTAL               0001          1.234,56",
        " ",
        "TOTAL GERAL         0004          1.275,06",
    };
    EXPECT_EQ(linhas.join('\n'), esperadas.join('\n'));

    // Closed by the manager an hour later: the summary says when and by whom, and the next sale
    // opens a new period.
    relogio_.avance(3600 * 1000);
    EXPECT_EQ(EncerreRV(&servidor_, "11223344", 1034), rv);
    EXPECT_EQ(EncerreRV(&servidor_, "11223344", 1034), 0);
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select FECHTO_VENDEDOR_CODPEMU from VERUZID_RV where INDEXFIELD = %1").arg(rv)),
              "1034");
    ASSERT_TRUE(ResumoVendasRV(&servidor_, origem(), rv, linhas, 0, 1012));
    EXPECT_EQ(linhas.value(6), CentralizeTexto("ATE 01/03/2025 11:00:00", 42));
    EXPECT_EQ(linhas.value(7), CentralizeTexto("ENCERRADO POR JOSE.GERENTE", 42));
    QList<PeriodoPOS> periodos;
    ASSERT_TRUE(ListeRVs(&servidor_, "11223344", periodos));
    ASSERT_EQ(periodos.size(), 1);
    EXPECT_GT(periodos[0].fechamento, Valor());
    const int32_t novo = AbraRV(&servidor_, "11223344", 1012);
    EXPECT_GT(novo, rv);
    ASSERT_TRUE(ListeRVs(&servidor_, "11223344", periodos));
    EXPECT_EQ(periodos.size(), 2);
    EXPECT_EQ(periodos[0].numero, novo);
}

TEST_F(ResumosPOSTest, ResumoDoVendedorContaSoAsVendasDele) {
    const int32_t rv = AbraRV(&servidor_, "11223344", 1012);
    transacao(1, rv, "1", 20, "10.00");
    transacao(2, rv, "1", 20, "5.00", 1034);
    QStringList linhas;
    ASSERT_TRUE(ResumoVendasRV(&servidor_, origem(), rv, linhas, 1012, 1012));
    EXPECT_EQ(linhas.mid(3, 3), QStringList({CentralizeTexto("RESUMO DE VENDAS DO VENDEDOR", 42),
                                             CentralizeTexto("MARIA.ANA SILVA", 42),
                                             CentralizeTexto("POS 11223344 (10.0.0.7)", 42)}));
    EXPECT_EQ(linhas.last(), "TOTAL GERAL         0001             10,00");
    // A period without sales prints its head and says so; one that does not exist prints nothing.
    const int32_t vazio = AbraRV(&servidor_, "99", 1012);
    ASSERT_TRUE(ResumoVendasRV(&servidor_, origem(), vazio, linhas, 0, 1012));
    EXPECT_TRUE(linhas.contains("NENHUMA VENDA REALIZADA!"));
    EXPECT_EQ(linhas.last(), "TOTAL GERAL         0000              0,00");
    EXPECT_FALSE(ResumoVendasRV(&servidor_, origem(), 9999, linhas, 0, 1012));
}

TEST_F(ResumosPOSTest, ResumoDoDiaSinteticoEAnaliticoNosLimitesDoDia) {
    transacao(1, 1, "1", 20, "10.00", 1012, "28/02/2025 00:00:00", "100");
    transacao(2, 1, "1", 20, "5.00", 4444, "28/02/2025 23:59:59", "200");
    transacao(3, 2, "7", 30, "3.00", 1034, "28/02/2025 12:00:00", "300");
    transacao(4, 2, "1", 20, "50.00", 1012, "01/03/2025 00:00:00", "400");
    transacao(5, 2, "1", 20, "70.00", 1012, "27/02/2025 23:59:59", "500");

    QStringList linhas;
    ASSERT_TRUE(ResumoVendasDia(&servidor_, origem(), "28/02/2025", linhas, true));
    EXPECT_EQ(linhas.mid(3).join('\n'), QStringList({CentralizeTexto("RESUMO SINTÉTICO VENDAS DO DIA", 42),
                                          CentralizeTexto("28/02/2025 - SEX", 42), CentralizeTexto("POS 11223344 (10.0.0.7)", 42),
                                          Tracos, "MODALIDADE PGTO      QDE          VALOR R$", Tracos, "DEBITO",
                                          "DEBITO VISA         0002             15,00",
                                          "TOTAL               0002             15,00", QString(42, ' '), "OUTROS",
                                          "CREDITO MASTER      0001              3,00",
                                          "TOTAL               0001              3,00", " ",
                                          "TOTAL GERAL         0003             18,00"}).join('\n'));

    // One line per transaction, with the seller's code (0000 for one not registered) and, but
    // for the other kinds, the NSUs.
    ASSERT_TRUE(ResumoVendasDia(&servidor_, origem(), "28/02/2025", linhas, false));
    EXPECT_EQ(linhas.mid(6).join('\n'), QStringList({Tracos, "MODALIDADE PGTO     FUNC          VALOR R$",
                                          "  NSU SITEF         NSU HOST              ", Tracos, "DEBITO",
                                          "DEBITO VISA         0012             10,00",
                                          "  100               H100                  ",
                                          "DEBITO VISA         0000              5,00",
                                          "  200               H200                  ",
                                          "TOTAL               0002             15,00", QString(42, ' '), "OUTROS",
                                          "CREDITO MASTER      0034              3,00",
                                          "TOTAL               0001              3,00", " ",
                                          "TOTAL GERAL         0003             18,00"}).join('\n'));

    ASSERT_TRUE(ResumoVendasDia(&servidor_, origem(), "31/02/2025", linhas, true));
    EXPECT_TRUE(linhas.contains("NENHUMA VENDA REALIZADA!"));
}

TEST_F(ResumosPOSTest, DiasDoResumoPeloCalendarioReal) {
    EXPECT_EQ(DiasResumoPOS("02/03/2024"), QStringList({"02/03/2024", "01/03/2024", "29/02/2024", "28/02/2024", "27/02/2024",
                                                         "26/02/2024", "25/02/2024"}));
    EXPECT_EQ(DiasResumoPOS("03/01/2025"), QStringList({"03/01/2025", "02/01/2025", "01/01/2025", "31/12/2024", "30/12/2024",
                                                         "29/12/2024", "28/12/2024"}));
    EXPECT_EQ(DiaSemanaResumoPOS("01/03/2025"), "SAB");
    EXPECT_EQ(DiaSemanaResumoPOS("29/02/2024"), "QUI");
}

}  // namespace
