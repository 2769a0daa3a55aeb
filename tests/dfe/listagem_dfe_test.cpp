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
    // A coupon of a shift and its document, requested minutosAtras ago on the database server's
    // clock, which stamps a station's request.
    void documento(int id, int modelo, int numero, int status, int minutosAtras, int turno = 5,
                   const char* estacao = "PDV01", const char* total = "12.5") {
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, "
                            "COD_CAIXA, CLIENTE_NOME, PLACA) values (%1, 'F', 0, 0, %2, %1, %3, 'MARIA', 'ABC1234')")
                 .arg(id)
                 .arg(QLatin1String(total))
                 .arg(turno));
        // Written "DD.MM.YYYY", which the server reads day first.
        const QString data =
            linha(QStringLiteral("select dateadd(%1 minute to current_timestamp) from rdb$database").arg(-minutosAtras))
                .replace(u'/', u'.');
        insiraDFe(id, modelo, 1, numero, status, data);
        rode(QStringLiteral("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = %1, SOLICITACAO_ESTACAO = '%2' where INDEXFIELD = %1")
                 .arg(id)
                 .arg(QLatin1String(estacao)));
    }
    // The authority's protocol of the document, received minutosAtras before this till's now (as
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
    // F4 on the only document listed for the shift's cancellation: whether it was cancelled.
    static bool canceleUnico(int id) {
        bool cancelou = false;
        ListagemDFe l(1, 5);
        l.CaixaIndisponivel = [] { return false; };
        l.CanceleCupom = [&](int32_t) { cancelou = true; };
        EXPECT_TRUE(l.Carregue());
        l.Selecionada = 0;
        EXPECT_EQ(l.Linhas.value(0).ID, id);
        l.F4();
        return cancelou;
    }
    // F4 on the only document listed for its reprint: whether the responsible's password was asked.
    static bool reimprimaUnico() {
        bool pediuSenha = false, reimprimiu = false;
        ListagemDFe r(0);
        r.DentroDeCaixa = [] { return true; };
        r.SenhaResponsavel = [&] { return pediuSenha = true; };
        r.Reimpressao = [&](int32_t) { reimprimiu = true; };
        EXPECT_TRUE(r.Carregue());
        r.Selecionada = 0;
        r.F4();
        EXPECT_TRUE(reimprimiu);
        return pediuSenha;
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
    const QStringList pedido = linha(QStringLiteral("select SOLICITACAO_DATAHORA from DFE_MAIN where INDEXFIELD = 1")).split(u' ');
    ASSERT_EQ(pedido.size(), 2);
    EXPECT_EQ(colunas, (QStringList{"101", "NFCe", "001", pedido[0], pedido[1], "PDV01", "N", "12,50"}));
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

// The database server's clock 10 minutes ahead of the till, 10 minutes behind, or in another zone
// (kept in UTC, the till in São Paulo): the request's stamp is that clock's, and the window of a
// document the authority received goes by its receipt time. A cancellation is offered up to the
// limit after the receipt, and the reprint is free up to 30 minutes after it, whatever that offset.
TEST_F(ListagemDFeTeste, TheWindowGoesByTheAuthoritysReceiptWhateverTheDatabaseServersClock) {
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169073.PEMU"), frmMain().PastaDados + "WC6169073.PEMU",
                                   {"HabilitarCancelamentoPDV=T", "TEMPOLIMITECANCNFCE=30"}));
    const struct {
        int servidorAFrente;  // minutes the database server's clock is ahead of the till's
        int recebido;         // minutes ago the authority received it
        bool cancela, senha;
    } casos[] = {
        {10, 35, false, true}, {10, 25, true, false}, {-10, 25, true, false}, {-10, 35, false, true},
        {180, 190, false, true}, {180, 20, true, false},
    };
    int id = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.servidorAFrente << " min, recebido há " << c.recebido << " min");
        ++id;
        relogio.ajuste(QDateTime::currentDateTime().addSecs(-60 * c.servidorAFrente));
        documento(id, 65, 500 + id, 1000, c.recebido);
        protocolo(id, c.recebido);
        rode(QStringLiteral("update DFE_MAIN set NOME_SPOOLER = '%1' where INDEXFIELD = %2").arg(frmMain().MaquinaEmissoraDFe).arg(id));
        EXPECT_EQ(canceleUnico(id), c.cancela);
        EXPECT_EQ(VerifiquePrazoCancelamentoDFe(id), c.cancela);
        EXPECT_EQ(reimprimaUnico(), c.senha);
        rode(QStringLiteral("update DFE_MAIN set STATUS = 1010 where INDEXFIELD = %1").arg(id));
    }
}

// A clock behind the document: the till's behind the authority's receipt, or, for a document
// without a protocol, the database server's behind its own stamp (set back since). Its age is
// unknown: the cancellation is refused naming the clock to set, and a reprint asks for the
// responsible's password.
TEST_F(ListagemDFeTeste, AClockBehindTheDocumentRefusesTheCancellationNamingIt) {
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169073.PEMU"), frmMain().PastaDados + "WC6169073.PEMU",
                                   {"HabilitarCancelamentoPDV=T", "TEMPOLIMITECANCNFCE=30"}));
    relogio.ajuste(QDateTime(QDate::currentDate(), QTime(12, 0)));
    const QString tillAtrasado = QStringLiteral("O relógio deste computador (%1 12:00:00) está atrasado em relação ao "
                                                "recebimento do documento selecionado pela SEFAZ (%1 12:20:00).")
                                     .arg(QDate::currentDate().toString("dd/MM/yyyy"));
    const QString servidorAtrasado = QStringLiteral("O relógio do servidor de banco de dados está atrasado em relação à "
                                                    "emissão do documento selecionado (");
    const QString mais30 = QStringLiteral("A nota fiscal selecionada, foi emitida a mais de 00:30 minuto(s). O seu "
                                          "cancelamento não será permitido.");
    const struct {
        int modelo;
        int pedido;    // minutes ago on the database server's clock (negative: ahead of it)
        int recebido;  // minutes ago on the till's clock the authority received it; 0: no protocol
        const char* mensagem;  // "till", "servidor", "mais30", or empty: cancelled
        const char* acerte;    // the machine the box asks to set
    } casos[] = {
        {65, 5, -20, "till", "do computador"},
        {65, -20, 40, "mais30", ""},         // the database's stamp ahead: the receipt decides
        {65, -20, 10, "", ""},
        {59, -20, 0, "servidor", "do servidor de banco de dados"},  // a CF-e carries no receipt time
        {59, 10, 0, "", ""},
        {65, 31, 0, "mais30", ""},           // off-line, not yet transmitted: the request's age
    };
    int id = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.modelo << ' ' << c.pedido << ' ' << c.recebido);
        ++id;
        documento(id, c.modelo, 400 + id, c.recebido == 0 && c.modelo == 65 ? 1001 : 1000, c.pedido);
        if (c.recebido != 0) protocolo(id, c.recebido);
        rode(QStringLiteral("update DFE_MAIN set NOME_SPOOLER = '%1' where INDEXFIELD = %2").arg(frmMain().MaquinaEmissoraDFe).arg(id));
        const QString tipo = QString::fromLatin1(c.mensagem);
        const qsizetype antes = operador_.textos.size();
        EXPECT_EQ(canceleUnico(id), tipo.isEmpty());
        QString texto = operador_.textos.mid(antes).join(u'|');
        if (tipo == "mais30") EXPECT_EQ(texto, mais30);
        if (tipo == "till") EXPECT_TRUE(texto.startsWith(tillAtrasado)) << texto.toStdString();
        if (tipo == "servidor") EXPECT_TRUE(texto.startsWith(servidorAtrasado)) << texto.toStdString();
        if (*c.acerte)
            EXPECT_TRUE(texto.endsWith(QStringLiteral("acerte a data e a hora ") + QLatin1String(c.acerte) +
                                       QStringLiteral(" antes de cancelá-lo.")))
                << texto.toStdString();
        // The sales screen's cancellation holds to the same.
        const qsizetype antesVenda = operador_.textos.size();
        EXPECT_EQ(VerifiquePrazoCancelamentoDFe(id), tipo.isEmpty());
        if (!tipo.isEmpty() && tipo != "mais30") EXPECT_EQ(operador_.textos.mid(antesVenda).join(u'|'), texto);

        const qsizetype antesReimpressao = operador_.textos.size();
        EXPECT_EQ(reimprimaUnico(), !tipo.isEmpty());
        if (tipo == "till" || tipo == "servidor")
            EXPECT_TRUE(operador_.textos.mid(antesReimpressao).join(u'|').endsWith(
                QStringLiteral(" Para a REIMPRESSÃO será necessária a autorização por senha do(a) responsável pelo caixa.")));
        rode(QStringLiteral("update DFE_MAIN set STATUS = 1010 where INDEXFIELD = %1").arg(id));
    }
}
