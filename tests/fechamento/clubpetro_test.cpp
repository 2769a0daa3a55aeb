// ClubPetro points: the options, the checks before registering, the simulated service's switches,
// and a closed sale whose items are handed to the service and stored with the transaction.
#include "fechamento_teste.h"
#include "fidelidade_teste.h"

#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "data/bd.h"
#include "support/bancos_servidor_teste.h"
#include "partners/clubpetro/biblioteca_clubpetro.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The library as the till calls it, every call in order in one log with the waits between items.
class BibliotecaGravada final : public BibliotecaClubPetro {
public:
    QStringList* chamadas = nullptr;
    int recusarItem = 0;  // the nth item refused, 0 none
    QString clienteResposta = QStringLiteral("JOAO");
    int itens = 0;
    bool Inicialize(const QString& codigo, const QString& loja, const QString& terminal) override {
        *chamadas << QStringLiteral("Inicialize %1|%2|%3").arg(codigo, loja, terminal);
        return true;
    }
    bool Return_Cliente_ByCartao_ByCPF(int32_t cartao, Valor cpf, QString& cliente) override {
        *chamadas << QStringLiteral("Cliente %1|%2").arg(cartao).arg(cpf.parteInteira());
        cliente = clienteResposta;
        return true;
    }
    bool ProcesseVenda(const ItemVendaClubPetro& i, QString&) override {
        *chamadas << QStringLiteral("Venda %1|%2|%3|%4|%5").arg(i.identificacao, i.vendedor).arg(i.produto).arg(
                         ValorToTexto3Dec(i.quantidade), ValorToTexto3Dec(i.total));
        return ++itens != recusarItem;
    }
};

class ClubPetroVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        FidelidadeTeste::CrieTabelasClubPetro();
        if (HasFatalFailure()) return;
        opcoesClubPetro() = LeiaOpcoesClubPetro({"OP95_Integracao_ClubPetro_Ativada=T", "OP95_Integracao_ClubPetro_Codigo=4321",
                                                 "OP95_Integracao_ClubPetro_Loja=LOJA 7"});
        biblioteca_ = std::make_shared<BibliotecaGravada>();
        biblioteca_->chamadas = &chamadas_;
        instaleBibliotecaClubPetro(biblioteca_);
        instalePausaClubPetro([this](int ms) { chamadas_ << QStringLiteral("pausa %1").arg(ms); });
    }
    void TearDown() override {
        opcoesClubPetro() = OpcoesClubPetro();
        instaleBibliotecaClubPetro(nullptr);
        FechamentoTeste::TearDown();
    }
    static QStringList linhas(const QString& sql) { return LinhasDoServidorTeste(sql); }
    static void vendedorEIdentificacao(TelaClubPetro& t) {
        t.vendedorCodigo = "007";
        t.vendedorNome = "VENDEDOR DEMO";
        t.vendedorPemu = 70;
        t.vendedorCPF = "111.444.777-35";
        t.identificacao = "52998224725";
    }
    std::shared_ptr<BibliotecaGravada> biblioteca_;
    QStringList chamadas_;
};

}  // namespace

TEST(ClubPetro, TheOptionsAreReadFromTheBackOfficeLines) {
    const OpcoesClubPetro o =
        LeiaOpcoesClubPetro({"OP95_Integracao_ClubPetro_Ativada=T", " OP95_Integracao_ClubPetro_Codigo= 4321 ",
                             "OP95_Integracao_ClubPetro_Loja=LOJA 7", "OP95_Integracao_ClubPetro_RealizarPontuacaoSomenteProdutos=T"});
    EXPECT_TRUE(o.ClubPetroAtivo);
    EXPECT_EQ(o.ClubPetroCodigo, 4321);
    EXPECT_EQ(o.ClubPetroLoja, "LOJA 7");
    EXPECT_TRUE(o.ClubPetroSomenteProdutos);
    EXPECT_FALSE(LeiaOpcoesClubPetro({"OP95_Integracao_ClubPetro_Ativada=F"}).ClubPetroAtivo);
}

// The card reaches the library as a 32-bit number: a card that would not fit is refused before
// any call, as is one of four digits or fewer.
TEST_F(ClubPetroVenda, TheSellerAndTheIdentificationAreCheckedBeforeAnyCall) {
    const struct {
        TelaClubPetro::Tipo tipo;
        const char* identificacao;
        bool aceito;
    } casos[] = {
        {TelaClubPetro::Tipo::Cartao, "1234", false},
        {TelaClubPetro::Tipo::Cartao, "12345", true},
        {TelaClubPetro::Tipo::Cartao, "2147483647", true},
        {TelaClubPetro::Tipo::Cartao, "2147483648", false},
        {TelaClubPetro::Tipo::Cartao, "12345678901", false},
        {TelaClubPetro::Tipo::Cartao, "1234567890123456", false},
        {TelaClubPetro::Tipo::CPFCNPJ, "52998224724", false},
        {TelaClubPetro::Tipo::CPFCNPJ, "11222333000181", true},
    };
    for (const auto& c : casos) {
        TelaClubPetro t;
        t.mudeTipo(c.tipo);
        vendedorEIdentificacao(t);
        t.identificacao = c.identificacao;
        QString mostrada;
        if (!c.aceito)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&mostrada](QDialog& d) {
                mostrada = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
        EXPECT_EQ(t.ValideDadosClubPetro(), c.aceito) << c.identificacao;
        if (!c.aceito) {
            EXPECT_TRUE(mostrada == "Número do cartão inválido." || mostrada == "CPF/CNPJ inválido.") << mostrada.toStdString();
            EXPECT_EQ(t.foco, TelaClubPetro::Campo::Identificacao);
        }
    }
    EXPECT_TRUE(chamadas_.isEmpty()) << chamadas_.join('\n').toStdString();
}

// The demo sale (fuel and a shop product): the login with the station's code, store and terminal,
// the customer by CPF, each item after its wait, then one transaction with its two items stored,
// the coupon barred from cancelling and the receipt printed.
TEST_F(ClubPetroVenda, TheRegisteredSaleIsHandedItemByItemAndStoredOnce) {
    QStringList comprovante;
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
        operador_.conduza(TfrmClubPetro_Main::Nome, [&](QDialog& d) {
            TelaClubPetro& t = static_cast<TfrmClubPetro_Main&>(d).logica();
            vendedorEIdentificacao(t);
            t.registre();
            return t.resultado() > 0 ? int(mrOk) : int(mrCancel);
        });
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });  // "registrada"
        operador_.conduza(TfrmShowMemo_ECF::NomeForma, [&comprovante](QDialog& q) {
            comprovante = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
            return int(mrOk);
        });
    });
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    ASSERT_EQ(chamadas_.size(), 6) << chamadas_.join('\n').toStdString();
    EXPECT_EQ(chamadas_[0], "Inicialize 4321|LOJA 7|PDV 1");
    EXPECT_EQ(chamadas_[1], "Cliente 0|52998224725");
    EXPECT_EQ(chamadas_[2], "pausa 500");
    EXPECT_TRUE(chamadas_[3].startsWith("Venda 52998224725|VENDEDOR DEMO|")) << chamadas_[3].toStdString();
    EXPECT_EQ(chamadas_[4], "pausa 500");
    EXPECT_TRUE(chamadas_[5].startsWith("Venda ")) << chamadas_[5].toStdString();
    const QStringList principal =
        linhas(QStringLiteral("select INDEXFIELD_CUPOM_MAIN, CPF_CNPJ, CARTAO, VENDEDOR, DELETED from CLUBPETRO_MAIN"));
    EXPECT_EQ(principal, QStringList{QStringLiteral("%1|52998224725||70|F").arg(chave)});
    EXPECT_EQ(linhas("select count(*) from CLUBPETRO_ITENS i join CLUBPETRO_MAIN m on m.INDEXFIELD = i.INDEXFIELD_MAIN"),
              QStringList{"2"});
    EXPECT_EQ(linhas(QStringLiteral("select MOTIVO_NAO_CANC from CUPOM_MAIN where INDEXFIELD = %1").arg(chave)), QStringList{"1"});
    EXPECT_TRUE(comprovante.join('\n').contains("PONTUAÇÃO REGISTRADA COM SUCESSO!")) << comprovante.join('\n').toStdString();
    EXPECT_TRUE(comprovante.join('\n').contains(EnderecoSaldoClubPetro));
    esperadas_ = mensagens();
}

// With the products-only option only the shop product is handed over, and a coupon of fuels
// alone does not call the step.
TEST_F(ClubPetroVenda, TheProductsOnlyOptionLeavesFuelsOut) {
    opcoesClubPetro().ClubPetroSomenteProdutos = true;
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
        operador_.conduza(TfrmClubPetro_Main::Nome, [&](QDialog& d) {
            TelaClubPetro& t = static_cast<TfrmClubPetro_Main&>(d).logica();
            vendedorEIdentificacao(t);
            t.registre();
            return t.resultado() > 0 ? int(mrOk) : int(mrCancel);
        });
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
        operador_.conduza(TfrmShowMemo_ECF::NomeForma, [](QDialog&) { return int(mrOk); });
    });
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    EXPECT_EQ(chamadas_.filter("Venda").size(), 1) << chamadas_.join('\n').toStdString();
    EXPECT_EQ(linhas("select count(*) from CLUBPETRO_ITENS"), QStringList{"1"});
    EXPECT_TRUE(ClubPetroParaCupom(chave));
    RodeNoServidorTeste(QStringLiteral("update CUPOM_ITENS set TIPOITEM = 1 where INDEXFIELD_CUPOM_MAIN = %1").arg(chave));
    EXPECT_FALSE(ClubPetroParaCupom(chave));
    opcoesClubPetro().ClubPetroSomenteProdutos = false;
    EXPECT_TRUE(ClubPetroParaCupom(chave));
    esperadas_ = mensagens();
}

// An item the service refuses: the message names it, nothing is stored and the dialog stays open.
TEST_F(ClubPetroVenda, AnItemRefusedStoresNothingAndKeepsTheDialogOpen) {
    biblioteca_->recusarItem = 2;
    QString mensagem;
    bool aberta = false;
    vendaItens();
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
        operador_.conduza(TfrmClubPetro_Main::Nome, [&](QDialog& d) {
            TelaClubPetro& t = static_cast<TfrmClubPetro_Main&>(d).logica();
            vendedorEIdentificacao(t);
            t.registre();
            aberta = !t.fechado();
            return int(mrCancel);
        });
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&mensagem](QDialog& d) {
            mensagem = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    });
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(mensagem.startsWith("Erro ao processar a pontuação do item \"")) << mensagem.toStdString();
    EXPECT_EQ(linhas("select count(*) from CLUBPETRO_MAIN"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from CLUBPETRO_ITENS"), QStringList{"0"});
    esperadas_ = mensagens();
}

// A customer answer that is no name (control bytes, or a page of text) is no customer: nothing
// is handed over.
TEST_F(ClubPetroVenda, AGarbledCustomerAnswerIsNoCustomer) {
    for (const QString& resposta : {QString(QChar(1)) + "JOAO", QString(300, u'A'), QString()}) {
        chamadas_.clear();
        biblioteca_->clienteResposta = resposta;
        TelaClubPetro t;
        RegCupom cupom;
        cupom.grave<"NUMERO_COO">(1);
        cupom.grave<"INDEXFIELD">(1);
        t.inicie(cupom, 0, 0);
        vendedorEIdentificacao(t);
        QString mostrada;
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&mostrada](QDialog& d) {
            mostrada = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
        t.registre();
        EXPECT_EQ(t.resultado(), 0);
        EXPECT_EQ(mostrada, "Não foi possível localizar o cadastro do cliente informado.");
        EXPECT_EQ(chamadas_.filter("Venda").size(), 0) << chamadas_.join('\n').toStdString();
    }
}

namespace {

// The simulated service in a folder of its own, with a switch set.
struct ServicoSimulado {
    QTemporaryDir pasta;
    std::shared_ptr<ClubPetroSimulada> b;
    ServicoSimulado() : b(std::make_shared<ClubPetroSimulada>(pasta.path())) {
        QFile f(pasta.filePath("CLIENTES.TXT"));
        f.open(QIODevice::WriteOnly);
        f.write("123456|52998224725|JOAO CLUBPETRO\n");
    }
    void falha(const char* chave, const char* valor) {
        QSettings s(pasta.filePath("FALHAS.INI"), QSettings::IniFormat);
        s.setValue(QString::fromLatin1(chave), QString::fromLatin1(valor));
        s.setValue("SilencioMs", 3000);  // then it answers: a till that waits that long takes it
    }
    bool login() {
        return ChamadaClubPetro(b, [](BibliotecaClubPetro& l, QString&) { return l.Inicialize("4321", "LOJA", "PDV 1"); });
    }
    bool cliente(int32_t cartao, QString& nome) {
        return ChamadaClubPetro(
            b, [cartao](BibliotecaClubPetro& l, QString& r) { return l.Return_Cliente_ByCartao_ByCPF(cartao, Valor(), r); },
            &nome);
    }
    bool item(int32_t cupom, int32_t produto) {
        ItemVendaClubPetro i{"123456", "15/03/2024", "10:30:00", "V", "ITEM", 0, cupom, produto, Valor::deInteiro(1),
                             Valor::deInteiro(12)};
        return ChamadaClubPetro(b, [i](BibliotecaClubPetro& l, QString& r) { return l.ProcesseVenda(i, r); });
    }
    QStringList pontos() const {
        QFile f(pasta.filePath("PONTOS.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

}  // namespace

// Each switch of the simulated service as the till sees it: a refusal and garbage are failures,
// silence ends at the till's limit, and a sale handed over again is taken once.
TEST(ClubPetroSimulado, EachSwitchReachesTheTillAsAFailure) {
    const int limite = limiteChamadaClubPetro();
    limiteChamadaClubPetro() = 300;
    {
        ServicoSimulado s;
        EXPECT_FALSE(s.item(1, 1)) << "no login";
        ASSERT_TRUE(s.login());
        QString nome;
        EXPECT_TRUE(s.cliente(123456, nome));
        EXPECT_EQ(nome, "JOAO CLUBPETRO");
        EXPECT_TRUE(s.cliente(654321, nome));
        EXPECT_TRUE(nome.isEmpty());
        EXPECT_TRUE(s.item(7, 1));
        EXPECT_TRUE(s.item(7, 2));
        EXPECT_EQ(s.pontos().size(), 2);
        // The registration repeated after a stop: a new login sends the same items again.
        ASSERT_TRUE(s.login());
        EXPECT_TRUE(s.item(7, 1));
        EXPECT_TRUE(s.item(7, 2));
        EXPECT_TRUE(s.item(7, 2));  // a second item of that product and total is one more
        EXPECT_EQ(s.pontos().size(), 3) << s.pontos().join('\n').toStdString();
    }
    for (const char* chave : {"Inicialize", "Cliente", "Venda"})
        for (const char* falha : {"recusa", "silencio", "lixo"}) {
            SCOPED_TRACE(std::string(chave) + " " + falha);
            ServicoSimulado s;
            if (QLatin1String(chave) != QLatin1String("Inicialize")) ASSERT_TRUE(s.login());
            s.falha(chave, falha);
            QString nome;
            if (QLatin1String(chave) == QLatin1String("Inicialize")) EXPECT_FALSE(s.login());
            else if (QLatin1String(chave) == QLatin1String("Venda")) EXPECT_FALSE(s.item(1, 1));
            else if (QLatin1String(falha) == QLatin1String("lixo")) {
                // Garbage answers: a page of control bytes, which the till takes for no customer.
                EXPECT_TRUE(s.cliente(123456, nome));
                EXPECT_GT(nome.size(), 200);
            } else EXPECT_FALSE(s.cliente(123456, nome) && !nome.isEmpty());
            EXPECT_TRUE(s.pontos().isEmpty());
        }
    limiteChamadaClubPetro() = limite;
}
