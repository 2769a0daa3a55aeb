// The pick list of customers: pages of sixteen read as they are shown, the keys that page and
// scroll, positioning at a typed beginning, the search by any part of the name, and the credit.
#include "customers/clientes_teste.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "customers/forms/frmclientes_droplist.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/lista_clientes.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QTableWidget>

namespace {

class ListaClientes : public ClientesTeste {
protected:
    // Forty customers "CLIENTE 00" to "CLIENTE 39", sorted by name as the index keeps them;
    // every fifth one blocked, and one "PEDRO" among them.
    ListaClientes() {
        std::vector<RegCliente> todos;
        for (int i = 0; i < 40; ++i) {
            RegCliente c = cliente(i + 1, QString("CLIENTE %1").arg(i, 2, 10, QChar('0')).toUtf8().constData(), 100 + i);
            if (i % 5 == 0) c.grave<"SITUACAO">(1);
            todos.push_back(c);
        }
        RegCliente pedro = cliente(41, "PEDRO ALVES", 900);
        pedro.grave<"LIMITE">(Valor::deInteiro(1000));
        pedro.grave<"SALDO">(-Valor::deBruto(5000100));
        todos.push_back(pedro);
        escrevaTodos(todos);
    }
    void escrevaTodos(const std::vector<RegCliente>& todos) {
        QByteArray b;
        for (const RegCliente& c : todos) b += c.bytes();
        QFile f(ArquivoClientes());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        RecrieIndicesClientesComProgresso();
    }
    static QStringList nomes(const ListaClientesPaginada& l) {
        QStringList r;
        for (const LinhaListaClientes& x : l.linhas()) r << x.nome.trimmed();
        return r;
    }
    static QString nomeSelecionado(const ListaClientesPaginada& l) {
        return l.linhas().at(l.selecionada()).nome.trimmed();
    }
};

TEST_F(ListaClientes, KeysPageAndScrollThroughTheIndex) {
    ListaClientesPaginada l;
    ASSERT_EQ(l.entradas(), 41);
    l.mostrePagina(0);
    ASSERT_EQ(l.linhas().size(), 16);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 00");
    EXPECT_TRUE(l.linhas().at(0).bloqueado);
    EXPECT_FALSE(l.linhas().at(1).bloqueado);
    // The grid moves to the last row first, then the last row begins the next page.
    l.tecla(Qt::Key_PageDown);
    EXPECT_EQ(nomeSelecionado(l), "CLIENTE 15");
    l.tecla(Qt::Key_PageDown);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 15");
    EXPECT_EQ(nomeSelecionado(l), "CLIENTE 15");
    // Down on the last row scrolls by one entry.
    l.tecla(Qt::Key_PageDown);
    l.tecla(Qt::Key_Down);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 16");
    EXPECT_EQ(nomeSelecionado(l), "CLIENTE 31");
    // Up on the first row brings the previous entry back.
    l.tecla(Qt::Key_PageUp);
    l.tecla(Qt::Key_Up);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 15");
    EXPECT_EQ(l.linhas().size(), 16);
    // PgUp on the first row: the sixteen that end two before it, or the first page.
    l.tecla(Qt::Key_PageUp);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 00");
    l.tecla(Qt::Key_End);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 25");
    EXPECT_EQ(nomes(l).last(), "PEDRO ALVES");
    // Nothing past the end.
    l.selecione(15);
    l.tecla(Qt::Key_Down);
    l.tecla(Qt::Key_PageDown);
    EXPECT_EQ(nomes(l).last(), "PEDRO ALVES");
    l.selecione(0);
    l.tecla(Qt::Key_PageUp);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 08");  // 25 - 17
    l.tecla(Qt::Key_Home);
    EXPECT_EQ(nomes(l).first(), "CLIENTE 00");
}

TEST_F(ListaClientes, ATypedBeginningPositionsThePage) {
    const struct {
        const char* texto;
        const char* primeiro;
    } casos[] = {{"PE", "PEDRO ALVES"}, {"CLIENTE 2", "CLIENTE 20"}, {"CX", "CLIENTE 00"}, {"Z", "CLIENTE 00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ListaClientesPaginada l;
        l.mostrePagina(0);
        l.posicioneNoTexto(QString::fromLatin1(c.texto));
        EXPECT_EQ(nomeSelecionado(l), QString::fromLatin1(c.primeiro));
    }
}

TEST_F(ListaClientes, TheSearchByAnyPartWrapsAroundItsMatches) {
    OperadorRoteirizado op;
    ListaClientesPaginada l;
    l.mostrePagina(0);
    l.abraBusca(QStringLiteral("á"));
    EXPECT_EQ(l.textoBusca(), "A");
    l.digiteBusca(QStringLiteral("e 1"));
    QStringList achados;
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(l.localize());
        achados << nomeSelecionado(l);
    }
    EXPECT_EQ(achados.first(), "CLIENTE 10");
    EXPECT_EQ(achados.at(9), "CLIENTE 19");
    EXPECT_EQ(achados.at(10), "CLIENTE 10");  // back to the first
    l.digiteBusca(QStringLiteral("MARIA"));
    QString visto;
    op.conduza(TfrmMyTimerDialog::NomeForma, [&visto](QDialog& d) {
        visto = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    EXPECT_FALSE(l.localize());
    EXPECT_EQ(visto, QString::fromUtf8("Cliente MARIA não encontrado"));
}

TEST_F(ListaClientes, TheAvailableCreditShowsWhenTheStationSaysSo) {
    configClientes().ExibirLimiteCredito = true;
    ListaClientesPaginada l;
    l.mostrePagina(0);
    l.posicioneNoTexto(QStringLiteral("PEDRO"));
    EXPECT_TRUE(l.limiteVisivel());
    EXPECT_EQ(l.limiteDisponivel(), "499,99");
    EXPECT_TRUE(l.limiteBaixo());
    configClientes().ExibirLimiteCredito = false;
    l.selecione(l.selecionada());
    EXPECT_FALSE(l.limiteVisivel());
}

TEST_F(ListaClientes, TheWindowChoosesByEnterAndLeavesByEsc) {
    OperadorRoteirizado op;
    op.conduza(TfrmClientes_DropList::NomeForma, [](QDialog& d) {
        auto& j = static_cast<TfrmClientes_DropList&>(d);
        EXPECT_EQ(j.grade()->item(j.logica().selecionada(), 0)->text().trimmed(), "PEDRO ALVES");
        DimensioneJanela(&j, j.sizeHint());
        EXPECT_TRUE(ControlesForaDeLayout(&j).isEmpty()) << ControlesForaDeLayout(&j).join(", ").toStdString();
        EXPECT_TRUE(RotulosCortados(&j).isEmpty()) << RotulosCortados(&j).join(", ").toStdString();
        j.tecla(Qt::Key_Up, {});
        j.tecla(Qt::Key_Return, {});
        return d.result();
    });
    EXPECT_EQ(EscolhaCliente(QStringLiteral("PEDRO")), 40);  // CLIENTE 39's record
    op.conduza(TfrmClientes_DropList::NomeForma, [](QDialog& d) {
        auto& j = static_cast<TfrmClientes_DropList&>(d);
        j.tecla(Qt::Key_P, QStringLiteral("p"));
        EXPECT_TRUE(j.logica().buscaVisivel());
        j.tecla(Qt::Key_Escape, {});  // closes the search panel
        EXPECT_FALSE(j.logica().buscaVisivel());
        j.tecla(Qt::Key_Escape, {});
        return d.result();
    });
    EXPECT_EQ(EscolhaCliente(QString()), -1);
}

}  // namespace
