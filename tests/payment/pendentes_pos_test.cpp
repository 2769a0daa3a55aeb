// The coupons left to the handheld card terminals: noted at the store when a placeholder form
// pays them, listed for the open shift beside the sales list, and taken out by Enter on the list
// once the cashier confirms the receipts; on a real server database.
#include "data/estacao_bd.h"

#include "common/calendario.h"
#include "common/valores.h"
#include "data/schema/bdversion.h"
#include "payment/frmpendentes_pos.h"
#include "payment/pendentes_pos.h"
#include "registry/formas/formas_pagamento.h"
#include "support/bancos_servidor_teste.h"
#include "support/operador_roteirizado.h"

#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Debito = 901, Credito = 902;  // the placeholder forms' back-office codes
constexpr int32_t Turno = 7, OutroTurno = 8;

class PendentesPOSTeste : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        const QStringList tabelas = {"CUPOM_MAIN", "CUPOM_PGTO", "VERUZID_PGCF_PEND", "CAIXAS_TOTAL"};
        for (const Passo& p : TBDVersion::Passos()) {
            bool nossa = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && tabelas.contains(i.tabela->def->nome)) nossa = true;
            if (nossa && p.banco == BancoEsquema::Servidor) {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
            }
        }
        for (const auto& [indice, pemu] : {std::pair{21, Debito}, std::pair{22, Credito}, std::pair{1, 1}}) {
            RegFormaPagamento f;
            f.grave<"INDEXFIELD">(indice);
            f.grave<"CODIGOID">(indice);
            f.grave<"CODIGOPEMU">(pemu);
            f.grave<"DESCRICAO">(QStringLiteral("FORMA ") + QString::number(indice));
            ASSERT_EQ(GraveFormaPagamento(f), 0);
        }
        estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902\r\n");
    }
    // A stored coupon with its payment lines (back-office code, value), and its header.
    static RegCupom cupom(int32_t chave, int32_t turno, int32_t coo, const QList<QPair<int32_t, const char*>>& linhas,
                          bool cancelado = false) {
        Valor total;
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"COD_CAIXA">(turno);
        c.grave<"NUMERO_COO">(coo);
        for (int k = 0; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        int seq = 0;
        for (const auto& [pemu, valor] : linhas) {
            const Valor v = TextoToValor(QString::fromLatin1(valor));
            total += v;
            const int32_t forma = pemu == Debito ? 21 : pemu == Credito ? 22 : 1;
            c.grave<"FORMAPG_COD">(forma, seq);
            c.grave<"VALOR">(v, seq);
            rode({QStringLiteral("INSERT INTO CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) "
                                 "VALUES (%1, %2, %3, %4, 0, %5)")
                      .arg(chave).arg(++seq).arg(forma).arg(pemu).arg(ValorToTexto(v).replace(',', '.'))});
        }
        c.grave<"TOTAL">(total);
        rode({QStringLiteral("INSERT INTO CUPOM_MAIN (INDEXFIELD, DATA, HORA, COD_CAIXA, NUMERO_COO, TOTAL, CANCELADO, "
                             "CLIENTE_COD, CLIENTE_CODPEMU) VALUES (%1, %2, 630, %3, %4, %5, '%6', 0, 0)")
                  .arg(chave).arg(DataToDiaSerial(QStringLiteral("15/03/2024"))).arg(turno).arg(coo)
                  .arg(ValorToTexto(total).replace(',', '.')).arg(cancelado ? 'T' : 'F')});
        return c;
    }
    static void rode(const QStringList& comandos) {
        for (const QString& sql : comandos) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(sql);
            ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t)) << sql.toStdString() << " " << q->erro().texto().toStdString();
        }
    }
    OperadorRoteirizado operador_;
};

// Which stored coupons wait for the terminals: those a placeholder form pays, once each.
TEST_F(PendentesPOSTeste, ACouponPaidByAPlaceholderFormWaitsOnce) {
    struct Caso {
        int32_t chave;
        QList<QPair<int32_t, const char*>> linhas;
        bool espera;
    };
    const Caso casos[] = {
        {101, {{Debito, "30,00"}}, true},
        {102, {{1, "10,00"}, {Credito, "20,00"}}, true},
        {103, {{1, "10,00"}}, false},
        {104, {}, false},
    };
    for (const Caso& c : casos) {
        const RegCupom cabecalho = cupom(c.chave, Turno, c.chave - 100, c.linhas);
        EXPECT_EQ(RegistreCupomPendentePOS(cabecalho), c.espera) << c.chave;
        if (c.espera) EXPECT_TRUE(RegistreCupomPendentePOS(cabecalho)) << "noted again: still one row";
    }
    EXPECT_EQ(LinhasDoServidorTeste("SELECT INDEXFIELD, COD_CAIXA FROM VERUZID_PGCF_PEND ORDER BY 1"),
              (QStringList{"101|7", "102|7"}));
    // Without the back office's placeholder forms nothing waits.
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "OUTRA=1\r\n");
    EXPECT_FALSE(RegistreCupomPendentePOS(cupom(105, Turno, 5, {{Debito, "5,00"}})));
}

// The open shift's waiting coupons, newest first, the debit and credit still due ("-" when
// none) and a totals row; other shifts' and cancelled coupons are not listed, and the coupons of
// closed shifts leave the table at the first refresh.
TEST_F(PendentesPOSTeste, ThePanelListsTheOpenShiftsCouponsWithTheirTotals) {
    cupom(201, Turno, 11, {{Debito, "30,00"}});
    cupom(202, Turno, 12, {{1, "10,00"}, {Credito, "20,50"}});
    cupom(203, OutroTurno, 13, {{Debito, "9,00"}});
    cupom(204, Turno, 14, {{Debito, "1,00"}}, true);
    rode({"INSERT INTO CAIXAS_TOTAL (INDEXFIELD, DATA_FECHAMENTO, BICOS) VALUES (8, 740000, '')"});
    for (const auto& [chave, turno] : {std::pair{201, Turno}, {202, Turno}, {203, OutroTurno}, {204, Turno}})
        ASSERT_TRUE(RegistrePagamentoPendentePOS(chave, turno));
    PainelPendentesPOS painel(LeiaOpcoesPendentesPOS({"VERUZID_PGTOCUPOM_DEBITO=901", "VERUZID_PGTOCUPOM_CREDITO=902"}));
    painel.AtualizePainelCuponsPendentesPOS(Turno);
    EXPECT_TRUE(painel.visivel());
    EXPECT_EQ(painel.linhas(), (QList<QStringList>{
                                   {"12", "15/03/2024 10:30", "-", "20,50", "30,50", "202"},
                                   {"11", "15/03/2024 10:30", "30,00", "-", "30,00", "201"},
                                   {"TOTAL", "2 CUPONS", "30,00", "20,50", "60,50", ""},
                               }));
    EXPECT_EQ(LinhasDoServidorTeste("SELECT COUNT(*) FROM VERUZID_PGCF_PEND WHERE COD_CAIXA = 8"), QStringList{"0"});
    // Another shift open on the screen: nothing of its own, the panel hidden.
    painel.AtualizePainelCuponsPendentesPOS(99);
    EXPECT_FALSE(painel.visivel());
}

// Enter on the list, reached by the keys: asked under "QUITAÇÃO"; No keeps the coupon, Yes takes it
// out and the list is read again; Enter on the totals row asks nothing. The panel grows while its
// list has the focus and returns to its place after.
TEST_F(PendentesPOSTeste, EnterOnTheListConfirmsTheReceipts) {
    cupom(301, Turno, 21, {{Debito, "30,00"}});
    cupom(302, Turno, 22, {{Credito, "15,00"}});
    for (int32_t chave : {301, 302}) ASSERT_TRUE(RegistrePagamentoPendentePOS(chave, Turno));
    QWidget janela;
    FrmPendentesPOS tela(CarregueOpcoesPendentesPOS(), [] { return Turno; }, &janela);
    tela.AtualizePainelCuponsPendentesPOS();
    ASSERT_TRUE(tela.logica().visivel());
    ASSERT_EQ(tela.lista()->rowCount(), 3);
    const int repouso = tela.height();

    QEvent entrada(QEvent::FocusIn);
    QCoreApplication::sendEvent(tela.lista(), &entrada);
    EXPECT_TRUE(tela.logica().expandido());
    EXPECT_EQ(tela.height(), repouso + PainelPendentesPOS::Crescimento);

    const auto enter = [&](int linha) {
        tela.lista()->setCurrentCell(linha, 0);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(tela.lista(), &tecla);
    };
    operador_.responda(mrNo);
    enter(1);  // coupon 21 (the newest, 22, is row 0)
    EXPECT_EQ(tela.logica().linhas().size(), 3);
    enter(2);  // the totals row
    operador_.responda(mrYes);
    enter(0);
    ASSERT_EQ(operador_.pedidos().size(), 2);
    EXPECT_EQ(operador_.pedidos()[0].titulo, QString::fromUtf8("QUITAÇÃO"));
    EXPECT_EQ(operador_.pedidos()[0].texto,
              QString::fromUtf8("Confirma o recebimento do(s) comprovante(s) de pagamento para o cupom nº 21?"));
    EXPECT_EQ(operador_.pedidos()[1].texto,
              QString::fromUtf8("Confirma o recebimento do(s) comprovante(s) de pagamento para o cupom nº 22?"));
    EXPECT_EQ(LinhasDoServidorTeste("SELECT INDEXFIELD FROM VERUZID_PGCF_PEND"), QStringList{"301"});
    EXPECT_EQ(tela.logica().linhas(), (QList<QStringList>{{"21", "15/03/2024 10:30", "30,00", "-", "30,00", "301"}}));

    QEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(tela.lista(), &saida);
    EXPECT_FALSE(tela.logica().expandido());
    EXPECT_EQ(tela.height(), repouso);
}

}  // namespace
