// A customer's payment on account at the cash desk: the record, the shift's entry of kind 3 and
// the balance credit, each once, with the printer's supply answered, refused or absent; the
// screen's refusals; and a till killed at each step, whose payment the next attempt finishes
// without writing anything twice.
#include "fichas_teste.h"
#include "support/driver_ecf_teste.h"

#include "cash/caixas.h"
#include "cash/lancamentos.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/valores.h"
#include "customers/demo_clientes.h"
#include "customers/forms/frmvendas_pgtoclientes.h"
#include "customers/pagamento/pagamento_cliente.h"
#include "registry/clientes/clientes.h"
#include "data/records/arquivo_registros.h"
#include "registry/formas/formas_pagamento.h"
#include "support/janelas.h"

#include <QFile>

#include <memory>

namespace {

constexpr int32_t TurnoPgto = 1950;
constexpr int32_t Maria = 2;  // MARIA APARECIDA SOUZA, code 1002, a CPF

class CadastroPgtoTeste final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>&) override { return false; }
    bool funcionarios(QList<FuncionarioCaixa>& l) override {
        l = {caixa};
        return true;
    }
    bool funcionarioPorIndice(int32_t i, FuncionarioCaixa& f) override { return i == caixa.Index && (f = caixa, true); }
    bool funcionarioPorCodigoPemu(int32_t, FuncionarioCaixa&) override { return false; }
    int32_t indicePorCodigo(int32_t) override { return 0; }
    int32_t escolhaFuncionario(const QString&) override { return 0; }
    bool confiraSenha(int32_t, const QString&) override { return false; }
    bool verifiqueAcesso(int16_t, int32_t) override { return true; }
    FuncionarioCaixa caixa{4, false, 4, 44, QStringLiteral("ANA CAIXA")};
};

// A till killed at a step.
struct Queda {};

class PagamentoClienteTeste : public FichasTeste {
protected:
    static void SetUpTestSuite() {
        FichasTeste::SetUpTestSuite();
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasCaixasTotal") && p.banco == BancoEsquema::Servidor)
                ASSERT_TRUE(TBDVersion::RodePasso(p));
        ASSERT_TRUE(CrieClientesDemo(estacao().pasta()));
        rode(QStringLiteral("CREATE SEQUENCE CUPOM_G1"));
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(TurnoPgto);
        t.grave<"DATA_ABERTURA">(QStringLiteral("15/03/2024"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"CAIXA">(1);
        t.grave<"RESPONSAVEL">(4);
        ASSERT_TRUE(InsiraCaixaTotal(t));
        RegCaixa caixa;
        caixa.grave<"INDEXFIELD">(1);
        caixa.grave<"DESCRICAO">(QStringLiteral("CAIXA PISTA"));
        ASSERT_EQ(GraveRegCaixa(caixa), 0);
        const auto forma = [](int32_t indice, int32_t pemu, const char* nome) {
            RegFormaPagamento f;
            f.grave<"INDEXFIELD">(indice);
            f.grave<"CODIGOID">(indice);
            f.grave<"CODIGOPEMU">(pemu);
            f.grave<"DESCRICAO">(QString::fromLatin1(nome));
            f.grave<"TIPO">(1);
            return GraveFormaPagamento(f) == 0;
        };
        ASSERT_TRUE(forma(1, 1, "DINHEIRO"));
        ASSERT_TRUE(forma(2, 1000, "VALE CLIENTE"));
    }
    void SetUp() override {
        FichasTeste::SetUp();
        QFile::remove(ArquivoPgtoClientes());
        QFile::remove(ArquivoPgtoClientePendente());
        QFile::remove(ArquivoLancamentos());
        instaleCadastrosCaixa(&cadastros);
        ecf = std::make_unique<DriverECFTeste>(10);
        saldoInicial = saldo();
    }
    void TearDown() override {
        instalePassoPgtoCliente({});
        ecf.reset();
        instaleCadastrosCaixa(nullptr);
        FichasTeste::TearDown();
    }
    static Valor saldo() {
        RegCliente c;
        EXPECT_TRUE(ReturnCliente_ByIndex(c, Maria));
        return c.leia<"SALDO">();
    }
    static QList<RegPagamentoCliente> registros() {
        QList<RegPagamentoCliente> lista;
        auto a = abraArquivoRegistros(ArquivoPgtoClientes(), RegPagamentoCliente::Tamanho, ModoAbertura::Leitura);
        for (int32_t i = 0; a && i < a->quantidade(); ++i) {
            RegPagamentoCliente r;
            if (a->posicione(i) && a->leia(r.dados())) lista << r;
        }
        return lista;
    }
    static QStringList lancamentos() {
        QList<RegLancamentoCaixa> lista;
        LeiaLancamentosTurno(TurnoPgto, lista);
        QStringList r;
        for (const RegLancamentoCaixa& l : lista)
            r << QStringLiteral("%1|%2|%3|%4").arg(l.leia<"TIPO">()).arg(l.leia<"CODIGO_TIPO">()).arg(ValorToTexto(l.leia<"VALOR">())).arg(l.leia<"DC">());
        return r;
    }
    // The screen filled for Maria: cash, 150,00 paid with 10,00 off; confirmed.
    void registre(TelaPgtoClientes& tela, const QString& desconto = QStringLiteral("10,00")) {
        ASSERT_TRUE(tela.Prepare(TurnoPgto));
        tela.definaCliente(QStringLiteral("1002"));
        tela.ClienteExit();
        tela.definaFormaPgto(QStringLiteral("1"));
        tela.FormaPgtoExit();
        tela.definaValorPago(QStringLiteral("150,00"));
        tela.ValorPagoExit();
        tela.definaDesconto(desconto);
        tela.DescontoExit();
        operador.responda(mrYes);
        tela.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
    }

    CadastroPgtoTeste cadastros;
    // The supplies the printer was asked for, by value.
    QStringList suprimentos() const {
        QStringList r;
        if (ecf)
            for (const QString& c : ecf->comandos)
                if (c.startsWith(QStringLiteral("SangriaSuprimento SU|"))) r << c.section('|', 1);
        return r;
    }
    std::unique_ptr<DriverECFTeste> ecf;
    Valor saldoInicial;
};

const QString AvisoSuprimento = QString::fromUtf8(
    "ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$140,00 para recebimento do cliente. Faça a impressão "
    "do mesmo manualmente, utilizando a opção \"F7 - Lançamentos de Caixa\" no menu \"Vendas\".");

// The whole amount paid goes to the balance, the amount received to the register and to the
// printer; a printer that refuses or does not answer only asks for the supply by hand.
TEST_F(PagamentoClienteTeste, RegistradoUmaVezComOuSemImpressora) {
    struct Caso {
        const char* nome;
        bool instalada, aceita;
    };
    const Caso casos[] = {{"a impressora aceita", true, true}, {"a impressora recusa ou cala", true, false}, {"sem impressora", false, true}};
    int pagamentos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.instalada) ecf.reset();
        if (ecf) {
            ecf->sangriaSuprimento = c.aceita ? 0 : 12;
            ecf->comandos.clear();
        }
        TelaPgtoClientes tela;
        ASSERT_TRUE(tela.Prepare(TurnoPgto));
        EXPECT_EQ(tela.Caixa, QStringLiteral("CAIXA PISTA"));
        EXPECT_EQ(tela.Func, QStringLiteral("ANA CAIXA"));
        tela.definaCliente(QStringLiteral("1002"));
        tela.ClienteExit();
        EXPECT_EQ(tela.Cliente, QStringLiteral("MARIA APARECIDA SOUZA"));
        EXPECT_EQ(tela.Cod, QStringLiteral("00000002"));
        EXPECT_EQ(tela.CodPemu, QStringLiteral("00009003"));
        EXPECT_EQ(tela.CNPJCPF, QStringLiteral("CPF"));
        EXPECT_EQ(tela.CNPJ, QStringLiteral("529.982.247-25"));
        tela.definaFormaPgto(QStringLiteral("1"));
        tela.FormaPgtoExit();
        EXPECT_EQ(tela.FormaPgto, QStringLiteral("DINHEIRO"));
        tela.definaValorPago(QStringLiteral("150,00"));
        tela.ValorPagoExit();
        tela.definaDesconto(QStringLiteral("10"));
        tela.DescontoExit();
        EXPECT_EQ(tela.Valor_, QStringLiteral("         140,00"));
        operador.responda(mrYes);
        if (!c.aceita) operador.responda(mrOk);
        tela.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        ++pagamentos;
        EXPECT_EQ(tela.resultado(), 1);
        EXPECT_EQ(operador.pedidos()[operador.pedidos().size() - (c.aceita ? 1 : 2)].texto,
                  QString::fromUtf8("Confirma recebimento de R$ 140,00 do cliente \"Maria Aparecida Souza\"?"));
        if (!c.aceita) EXPECT_EQ(operador.pedidos().last().texto, AvisoSuprimento);
        EXPECT_EQ(suprimentos(), c.instalada ? QStringList{QStringLiteral("140,00")} : QStringList());

        const QList<RegPagamentoCliente> r = registros();
        ASSERT_EQ(r.size(), pagamentos) << "each payment after the one before";
        EXPECT_EQ(r.last().leia<"COD_CAIXA">(), TurnoPgto);
        EXPECT_EQ(r.last().leia<"CLIENTE">(), Maria);
        EXPECT_EQ(r.last().leia<"CLIENTE_CODPEMU">(), 9003);
        EXPECT_EQ(r.last().leia<"CLIENTE_NOME">(), QStringLiteral("MARIA APARECIDA SOUZA"));
        EXPECT_EQ(r.last().leia<"FORMAPG">(), 1);
        EXPECT_EQ(ValorToTexto(r.last().leia<"VALOR_PAGO">()), QStringLiteral("150,00"));
        EXPECT_EQ(ValorToTexto(r.last().leia<"DESCONTO">()), QStringLiteral("10,00"));
        EXPECT_EQ(ValorToTexto(r.last().leia<"VALOR">()), QStringLiteral("140,00"));
        EXPECT_EQ(lancamentos().size(), pagamentos);
        EXPECT_EQ(lancamentos().last(), QStringLiteral("3|-1|140,00|0"));
        EXPECT_EQ(ValorToTexto(saldo() - saldoInicial), ValorToTexto(Valor::deInteiro(150 * pagamentos)));
        EXPECT_FALSE(QFile::exists(ArquivoPgtoClientePendente()));
    }
}

// What the screen refuses before anything is written.
TEST_F(PagamentoClienteTeste, RecusasDaTela) {
    TelaPgtoClientes tela;
    ASSERT_TRUE(tela.Prepare(TurnoPgto));
    operador.responda(mrOk);
    tela.btnRegistrarClick();
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Entre Com o Código do Cliente Que Fará o Pagamento!"));
    tela.definaCliente(QStringLiteral("1002"));
    tela.ClienteExit();
    struct Caso {
        const char* forma;
        const char* mensagem;
    };
    const Caso formas[] = {{"9", "Nenhuma Forma de Pagamento Com Este Código Foi Encontrada!"},
                           {"2", "O acerto de clientes não pode ser realizado com esta forma de pagamento!"}};
    for (const Caso& c : formas) {
        SCOPED_TRACE(c.forma);
        tela.definaFormaPgto(QString::fromLatin1(c.forma));
        operador.responda(mrOk);
        tela.FormaPgtoExit();
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(tela.FormaPG_Cod, 0);
    }
    tela.definaFormaPgto(QStringLiteral("1"));
    tela.FormaPgtoExit();
    // A discount above the amount paid leaves nothing to receive.
    tela.definaValorPago(QStringLiteral("50,00"));
    tela.ValorPagoExit();
    tela.definaDesconto(QStringLiteral("60,00"));
    tela.DescontoExit();
    operador.responda(mrOk);
    tela.btnRegistrarClick();
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Valor a Ser Recebido Inválido!"));
    EXPECT_EQ(tela.resultado(), 0);
    // The shift must be open.
    TelaPgtoClientes fechado;
    operador.responda(mrOk);
    EXPECT_FALSE(fechado.Prepare(TurnoPgto + 1));
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Não Foi Possível Abrir as Informações do Caixa Aberto Solicitado!"));
    EXPECT_TRUE(registros().isEmpty());
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(saldo(), saldoInicial);
}

// Killed at each step, the payment is finished by the next opening of the screen: one record,
// one entry, one credit, and the printer asked at most once.
TEST_F(PagamentoClienteTeste, MortoEmCadaPassoGravaUmaVez) {
    struct Caso {
        const char* passo;
        bool gravado;        // the payment is there after the recovery
        bool avisoManual;    // the recovery cannot tell whether the printer took the supply
    };
    const Caso casos[] = {{"nota", false, false},      {"registro", true, false},   {"lancamento", true, false},
                          {"saldo", true, false},      {"saldo gravado", true, false}, {"suprimento", true, false},
                          {"suprimento enviado", true, true}, {"fim", true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        QFile::remove(ArquivoPgtoClientes());
        QFile::remove(ArquivoLancamentos());
        ecf->comandos.clear();
        const Valor antes = saldo();
        const QString alvo = QString::fromLatin1(c.passo);
        instalePassoPgtoCliente([alvo](const char* passo) {
            if (alvo == QLatin1String(passo)) throw Queda{};
        });
        TelaPgtoClientes tela;
        EXPECT_THROW(registre(tela), Queda);
        instalePassoPgtoCliente({});
        if (c.avisoManual) operador.responda(mrOk);
        TelaPgtoClientes seguinte;
        ASSERT_TRUE(seguinte.Prepare(TurnoPgto));
        EXPECT_FALSE(QFile::exists(ArquivoPgtoClientePendente()));
        EXPECT_EQ(registros().size(), c.gravado ? 1 : 0);
        EXPECT_EQ(lancamentos().size(), c.gravado ? 1 : 0);
        EXPECT_EQ(ValorToTexto(saldo() - antes), c.gravado ? QStringLiteral("150,00") : QStringLiteral("0,00"));
        EXPECT_EQ(suprimentos(), c.gravado ? QStringList{QStringLiteral("140,00")} : QStringList());
        if (c.avisoManual) EXPECT_EQ(operador.pedidos().last().texto, AvisoSuprimento);
        EXPECT_FALSE(RecuperePgtoClientePendente()) << "nothing left";
    }
}

// The window fits the small screens with every control in place.
TEST_F(PagamentoClienteTeste, TelaCabeNaTelaPequena) {
    TelaPgtoClientes logica;
    ASSERT_TRUE(logica.Prepare(TurnoPgto));
    TfrmVendas_PgtoClientes tela(logica);
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        tela.show();
        DimensioneJanela(&tela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&tela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&tela), QStringList());
        EXPECT_EQ(RotulosCortados(&tela), QStringList());
    }
}

}  // namespace
