#include "dfe/formularios/listagem_dfe.h"

#include "common/arquivos_opcoes.h"
#include "common/operador.h"
#include "dfe/formularios/frmdfe_listagem.h"
#include "dfe/fila_teste.h"
#include "support/janelas.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Answers every box with 1 and keeps the texts.
class OperadorAnotadorLista final : public Operador {
public:
    OperadorAnotadorLista() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorAnotadorLista() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& p) override {
        textos << p.texto;
        return {1, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return 1; }
    QStringList textos;

private:
    Operador* anterior_;
};

class ListagemDFeTeste : public FilaDFeTeste {
protected:
    // A coupon of a shift and its document, issued minutosAtras before the test's 10:00.
    void documento(int id, int modelo, int numero, int status, int minutosAtras, int turno = 5,
                   const char* estacao = "PDV01", const char* total = "12.5") {
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, "
                            "COD_CAIXA, CLIENTE_NOME, PLACA) values (%1, 'F', 0, 0, %2, %1, %3, 'MARIA', 'ABC1234')")
                 .arg(id)
                 .arg(QLatin1String(total))
                 .arg(turno));
        const QString data = relogio.agora().addSecs(-60 * minutosAtras).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        insiraDFe(id, modelo, 1, numero, status, data);
        rode(QStringLiteral("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = %1, SOLICITACAO_ESTACAO = '%2' where INDEXFIELD = %1")
                 .arg(id)
                 .arg(QLatin1String(estacao)));
    }
    // The authority's protocol of the document, received minutosAtras before the test's 10:00 (as
    // the authority writes it, in its own zone).
    void protocolo(int id, int minutosAtras) {
        const QString recebido =
            relogio.agora().addSecs(-60 * minutosAtras).toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate);
        rode(QStringLiteral("update DFE_MAIN set XML_RETORNO = '<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                            "versao=\"4.00\"><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><dhRecbto>%1</dhRecbto>"
                            "<cStat>100</cStat></infProt></protNFe></nfeProc>' where INDEXFIELD = %2")
                 .arg(recebido)
                 .arg(id));
    }
    static QStringList numeros(const ListagemDFe& l) {
        QStringList r;
        for (const LinhaListagemDFe& x : l.Linhas) r << x.coluna(0);
        return r;
    }
    OperadorAnotadorLista operador_;
};

}  // namespace

TEST_F(ListagemDFeTeste, TheListFindsDocumentsByStatusShiftStationNumberAndValue) {
    documento(1, 65, 101, 1000, 10);
    documento(2, 65, 102, 902, 9);   // rejected: never listed as issued
    documento(3, 65, 103, 1002, 8, 5, "PDV02", "40");
    documento(4, 55, 104, 1000, 7, 6);
    documento(5, 65, 105, 1003, 6);
    documento(6, 59, 106, 1001, 5);

    ListagemDFe todos(0);
    ASSERT_TRUE(todos.Carregue());
    EXPECT_EQ(numeros(todos), (QStringList{"106", "105", "104", "103", "101"}));
    EXPECT_EQ(todos.Selecionada, 4) << "the last row is selected";
    const LinhaListagemDFe& primeiro = todos.Linhas.at(4);
    QStringList colunas;
    for (int c = 0; c < 8; ++c) colunas << primeiro.coluna(c);
    EXPECT_EQ(colunas, (QStringList{"101", "NFCe", "001", "14/12/2026", "09:50:00", "PDV01", "N", "12,50"}));
    EXPECT_EQ(todos.Linhas.at(1).coluna(1), "NFCe");
    EXPECT_EQ(todos.Linhas.at(2).coluna(1), "NFe");
    EXPECT_EQ(todos.Linhas.at(0).coluna(1), "SAT");
    EXPECT_EQ(todos.Estacoes, (QStringList{"(TODOS)", "PDV01", "PDV02"}));

    todos.MudeFiltro(QStringLiteral("PDV02"));
    EXPECT_EQ(numeros(todos), QStringList{"103"});
    todos.MudeFiltro(QStringLiteral("(TODOS)"));
    EXPECT_EQ(todos.Linhas.size(), 5);

    // The search goes on from the row after the selected one and comes round.
    todos.Selecionada = 0;
    todos.Espaco();
    todos.LocalizarNumero = QStringLiteral("104");
    EXPECT_TRUE(todos.Localize());
    EXPECT_EQ(todos.Selecionada, 2);
    EXPECT_FALSE(todos.PainelLocalizar);
    todos.Espaco();
    todos.LocalizarValor = QStringLiteral("40,00");
    EXPECT_TRUE(todos.Localize());
    EXPECT_EQ(todos.Linhas.at(todos.Selecionada).coluna(0), "103");
    todos.Espaco();
    todos.LocalizarNumero = QStringLiteral("102");
    EXPECT_FALSE(todos.Localize());
    EXPECT_EQ(operador_.textos.last(), "Nenhum documento encontrado!");
    EXPECT_TRUE(todos.PainelLocalizar);

    // The window: in its layout, and the search typed with the keys.
    {
        TfrmDFe_Listagem w(todos);
        EXPECT_EQ(ControlesForaDeLayout(&w).join(", "), QString());
        DimensioneJanela(&w, QSize(800, 600));
        EXPECT_EQ(ControlesForaDaJanela(&w).join(", "), QString());
        w.show();
        EXPECT_EQ(w.bLista()->rowCount(), 5);
        const auto tecle = [](QWidget* alvo, int tecla, const QString& texto = {}) {
            QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
            QApplication::sendEvent(alvo, &k);
        };
        w.bLista()->setFocus();
        todos.Selecionada = 0;
        tecle(w.bLista(), Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(todos.PainelLocalizar);
        auto* numero = w.findChild<QLineEdit*>(QStringLiteral("edNumero"));
        ASSERT_TRUE(numero);
        for (const char* d : {"1", "0", "1"}) tecle(numero, Qt::Key_0 + (d[0] - '0'), QString::fromLatin1(d));
        tecle(numero, Qt::Key_Return);
        EXPECT_FALSE(todos.PainelLocalizar);
        EXPECT_EQ(w.bLista()->currentRow(), 4);
        tecle(w.bLista(), Qt::Key_Escape);
        EXPECT_EQ(todos.Resultado, 1);
    }

    ListagemDFe turno(1, 6);
    ASSERT_TRUE(turno.Carregue());
    EXPECT_EQ(numeros(turno), QStringList{"104"});
    EXPECT_TRUE(turno.Estacoes.isEmpty()) << "one station: no filter";

    ListagemDFe informada(2, 0, {2, 4});
    ASSERT_TRUE(informada.Carregue());
    QStringList achados = numeros(informada);
    achados.sort();
    EXPECT_EQ(achados, (QStringList{"102", "104"})) << "the given coupons' documents of any status";
    informada.Selecionada = 0;
    informada.F4();
    EXPECT_EQ(informada.Resultado, 1);
    EXPECT_EQ(informada.ValorRetorno, informada.Linhas.at(0).Cupom);
}

TEST_F(ListagemDFeTeste, CancellationAndReprintFollowTheDocumentsAge) {
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169073.PEMU"), frmMain().PastaDados + "WC6169073.PEMU",
                                   {"HabilitarCancelamentoPDV=T", "TEMPOLIMITECANCNFCE=30"}));
    documento(1, 59, 201, 1000, 31);   // SAT past its 30 minutes
    documento(2, 55, 202, 1000, 120);  // NF-e of two hours
    documento(3, 65, 203, 1003, 5);    // rejected after contingency
    documento(4, 65, 204, 1000, 29);
    rode(QStringLiteral("update DFE_MAIN set INDEXFIELD_DFE_CANCELAMENTO = 99 where INDEXFIELD = 4"));
    documento(5, 65, 205, 1000, 29);

    QList<int32_t> cancelados;
    int senhas = 0;
    QList<int32_t> reimpressos;
    const auto lista = [&](int modo) {
        auto l = std::make_unique<ListagemDFe>(modo, 5);
        l->CaixaIndisponivel = [] { return false; };
        l->CanceleCupom = [&](int32_t c) { cancelados << c; };
        l->DentroDeCaixa = [] { return true; };
        l->SenhaResponsavel = [&] { return ++senhas, true; };
        l->Reimpressao = [&](int32_t id) { reimpressos << id; };
        EXPECT_TRUE(l->Carregue());
        return l;
    };
    const auto linhaDe = [](const ListagemDFe& l, int numero) {
        for (int i = 0; i < l.Linhas.size(); ++i)
            if (l.Linhas.at(i).Numero == numero) return i;
        return -1;
    };
    const struct {
        int numero;
        const char* mensagem;  // empty: cancelled
    } casos[] = {
        {201, "A nota fiscal selecionada, foi emitida a mais de 00:30 minuto(s). O seu cancelamento não será permitido."},
        {203, "O status atual da nota fiscal selecionada (REJEITADO APÓS CONTINGÊNCIA) não permite cancelamento!"},
        {204, "A nota fiscal selecionada já está cancelada!"},
        {202, ""},
        {205, ""},
    };
    for (const auto& c : casos) {
        auto l = lista(1);
        EXPECT_TRUE(l->CancelamentoPDV);
        l->Selecionada = linhaDe(*l, c.numero);
        ASSERT_GE(l->Selecionada, 0) << c.numero;
        const qsizetype antes = operador_.textos.size();
        l->F4();
        if (*c.mensagem) {
            ASSERT_EQ(operador_.textos.size(), antes + 1) << c.numero;
            if (c.numero != 203) EXPECT_EQ(operador_.textos.last(), QString::fromUtf8(c.mensagem)) << c.numero;
            else EXPECT_TRUE(operador_.textos.last().endsWith(") não permite cancelamento!"));
            EXPECT_EQ(l->Resultado, 0);
        } else {
            EXPECT_EQ(l->Resultado, 1) << c.numero;
        }
    }
    EXPECT_EQ(cancelados, (QList<int32_t>{2, 5}));

    // Reprint: 31 minutes ask the responsible's password, 29 do not.
    auto l = lista(0);
    l->Selecionada = linhaDe(*l, 201);
    l->F4();
    EXPECT_EQ(senhas, 1);
    l = lista(0);
    l->Selecionada = linhaDe(*l, 205);
    l->F4();
    EXPECT_EQ(senhas, 1);
    EXPECT_EQ(reimpressos, (QList<int32_t>{1, 5}));
    l = lista(0);
    l->DentroDeCaixa = [] { return false; };
    l->Selecionada = 0;
    l->F4();
    EXPECT_EQ(operador_.textos.last(), "A reimpressão só poderá ser realizada dentro de um caixa");
    EXPECT_EQ(reimpressos.size(), 2);
}

// Cancelling from the sales screen holds to the same ages: an NFC-e within the options' limit,
// a SAT or NF-e within 24 hours; a coupon without an issued document has nothing to hold to.
TEST_F(ListagemDFeTeste, TheSalesScreensCancellationHoldsToTheDocumentsAge) {
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169073.PEMU"), frmMain().PastaDados + "WC6169073.PEMU",
                                   {"HabilitarCancelamentoPDV=T", "TEMPOLIMITECANCNFCE=30"}));
    const struct {
        int id, modelo, minutos;
        const char* mensagem;  // empty: may be cancelled
    } casos[] = {
        {1, 65, 31, "A nota fiscal selecionada foi emitida a mais de 00:30 minuto(s). O seu cancelamento não será permitido."},
        {2, 65, 29, ""},
        {3, 59, 120, ""},
        {4, 59, 25 * 60, "A nota fiscal selecionada foi emitida a mais de 24 horas. O seu cancelamento não será permitido."},
        {5, 55, 23 * 60, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        documento(c.id, c.modelo, 300 + c.id, 1000, c.minutos);
        rode(QStringLiteral("update DFE_MAIN set NOME_SPOOLER = '%1' where INDEXFIELD = %2").arg(frmMain().MaquinaEmissoraDFe).arg(c.id));
        const qsizetype antes = operador_.textos.size();
        EXPECT_EQ(VerifiquePrazoCancelamentoDFe(c.id), !*c.mensagem);
        if (*c.mensagem) {
            ASSERT_EQ(operador_.textos.size(), antes + 1);
            EXPECT_EQ(operador_.textos.last(), QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_EQ(operador_.textos.size(), antes);
        }
    }
    EXPECT_TRUE(VerifiquePrazoCancelamentoDFe(99)) << "no issued document";
}

// The clock behind the document (set back after it was issued, or behind the clock that stamped
// it): its age is unknown. The authority's receipt time in its protocol stands in for the issue
// time when the clock has passed it; otherwise the cancellation is refused, saying the clock is
// behind the document, and a reprint asks for the responsible's password.
TEST_F(ListagemDFeTeste, AClockBehindTheDocumentJudgesByTheAuthoritysTimeOrRefuses) {
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169073.PEMU"), frmMain().PastaDados + "WC6169073.PEMU",
                                   {"HabilitarCancelamentoPDV=T", "TEMPOLIMITECANCNFCE=30"}));
    const QString atrasado = QStringLiteral("O relógio deste computador (14/12/2026 10:00:00) está atrasado em relação à "
                                            "emissão do documento selecionado (14/12/2026 10:20:00).");
    const QString naoCancela = atrasado + QStringLiteral(" Não é possível saber há quanto tempo ele foi emitido: acerte "
                                                         "a data e a hora do computador antes de cancelá-lo.");
    const QString mais30 = QStringLiteral("A nota fiscal selecionada, foi emitida a mais de 00:30 minuto(s). O seu "
                                          "cancelamento não será permitido.");
    const struct {
        int modelo;
        int recebido;           // minutes before now the authority received it; 0: no protocol
        const char* mensagem;   // the cancellation's box, empty: cancelled
        bool senha;             // the reprint asks for the password
    } casos[] = {
        {65, 0, "atrasado", true},
        {65, -20, "atrasado", true},  // the authority's time ahead too: the clock went back
        {65, 40, "mais30", true},     // the till's clock behind the stamp, the authority's says 40 min
        {65, 10, "", false},
        {59, 0, "atrasado", true},    // a CF-e carries no authority's time
    };
    int id = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recebido);
        ++id;
        documento(id, c.modelo, 400 + id, 1000, -20);
        if (c.recebido != 0) protocolo(id, c.recebido);
        rode(QStringLiteral("update DFE_MAIN set NOME_SPOOLER = '%1' where INDEXFIELD = %2").arg(frmMain().MaquinaEmissoraDFe).arg(id));
        const QString esperada = QString::fromLatin1(c.mensagem) == "atrasado" ? naoCancela
                                 : QString::fromLatin1(c.mensagem) == "mais30" ? mais30
                                                                                : QString();
        bool cancelou = false, pediuSenha = false, reimprimiu = false;
        ListagemDFe l(1, 5);
        l.CaixaIndisponivel = [] { return false; };
        l.CanceleCupom = [&](int32_t) { cancelou = true; };
        ASSERT_TRUE(l.Carregue());
        l.Selecionada = 0;
        ASSERT_EQ(l.Linhas.at(0).ID, id);
        const qsizetype antes = operador_.textos.size();
        l.F4();
        EXPECT_EQ(cancelou, esperada.isEmpty());
        if (!esperada.isEmpty()) {
            ASSERT_EQ(operador_.textos.size(), antes + 1);
            EXPECT_EQ(operador_.textos.last(), esperada);
        }
        // The sales screen's cancellation holds to the same.
        const qsizetype antesVenda = operador_.textos.size();
        EXPECT_EQ(VerifiquePrazoCancelamentoDFe(id), esperada.isEmpty());
        if (c.mensagem == std::string("atrasado")) EXPECT_EQ(operador_.textos.mid(antesVenda), QStringList{naoCancela});

        ListagemDFe r(0);
        r.DentroDeCaixa = [] { return true; };
        r.SenhaResponsavel = [&] { return pediuSenha = true; };
        r.Reimpressao = [&](int32_t) { reimprimiu = true; };
        ASSERT_TRUE(r.Carregue());
        r.Selecionada = 0;
        const qsizetype antesReimpressao = operador_.textos.size();
        r.F4();
        EXPECT_TRUE(reimprimiu);
        EXPECT_EQ(pediuSenha, c.senha);
        if (c.mensagem == std::string("atrasado"))
            EXPECT_EQ(operador_.textos.mid(antesReimpressao),
                      QStringList{QStringLiteral("ATENÇÃO\r\r") + atrasado +
                                  QStringLiteral(" Para a REIMPRESSÃO será necessária a autorização por senha do(a) "
                                                 "responsável pelo caixa.")});
        rode(QStringLiteral("update DFE_MAIN set STATUS = 1010 where INDEXFIELD = %1").arg(id));
    }
}
