// The série D invoice register of a cash register: the list moved page by page and row by row
// (the windows checked at 800x600 on a full page), a paper invoice copied in (seller and password, consumer, number, items by barcode and by
// nozzle) and stored, listed and viewed back as typed, and the editor's checks in their order.
#include "common/calendario.h"
#include "common/mensagens.h"
#include "coupon/notas_serie_d.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"
#include "payment/config_pagamento.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/seried/frmnotafiscal_vendaconsumidor.h"
#include "sales/seried/frmvendas_pgtoseried.h"
#include "sales/seried/pagamento_serie_d.h"
#include "sales/seried/registro_notas_serie_d.h"
#include "sales/venda_teste.h"
#include "support/janelas.h"

namespace {

class RegistroSerieD : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        frmMain().NumeroPDV = 3;
        ASSERT_TRUE(BD().FB_IniciarBancoLocal());
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Local) ASSERT_TRUE(TBDVersion::RodePasso(p));
    }
    // An invoice of register 7 stored as another screen would have.
    static void grave(int32_t numero, int32_t caixa = 7) {
        NotaSerieD n;
        n.numero = numero;
        n.caixa = caixa;
        n.pdv = 3;
        n.dataEmissao = DataToDiaSerial(QStringLiteral("15/03/2024"));
        n.cfop = 5102;
        n.cst = 60;
        n.clienteNome = QStringLiteral("CLIENTE %1").arg(numero);
        n.clienteCpfCnpj = QStringLiteral("11144477735");
        ItemNotaSerieD i;
        i.codigo = 5001;
        i.quantidade = Valor::deInteiro(1);
        i.total = Valor::deInteiro(numero);
        n.itens = {i};
        ASSERT_EQ(GraveNotaSerieD(n), GravacaoNotaSerieD::Gravada);
    }
    static QList<int> numeros(const RegistroNotasSerieD& r) {
        QList<int> l;
        for (const LinhaNotaSerieD& n : r.lista()) l << n.numero;
        return l;
    }
    static QList<int> faixa(int de, int ate) {
        QList<int> l;
        for (int i = de; i <= ate; ++i) l << i;
        return l;
    }
    // A complete invoice typed in the editor, ready to be saved.
    void digiteNota(RegistroNotasSerieD& r, const QString& numero) {
        r.NovaNota();
        r.digiteVendedor(QString::number(demo.codigo));
        r.VendedorExit();
        r.digite(&RegistroNotasSerieD::Cabecalho::senha, demo.senha);
        r.digite(&RegistroNotasSerieD::Cabecalho::cliente, QStringLiteral("MARIA D'ARC"));
        r.digite(&RegistroNotasSerieD::Cabecalho::cpfCnpj, QStringLiteral("52998224725"));
        r.CPFCNPJExit();
        r.digite(&RegistroNotasSerieD::Cabecalho::numero, numero);
        r.digite(&RegistroNotasSerieD::Cabecalho::cfop, QStringLiteral("5102"));
        r.CFOPExit();
        r.digite(&RegistroNotasSerieD::Cabecalho::cst, QStringLiteral("60"));
        r.CSTExit();
        r.codigo = CodigoDemo(0);
        ASSERT_TRUE(r.CodigoExit());
        r.QuantidadeChange(QStringLiteral("3"));
        ASSERT_TRUE(r.AdicioneItem());
        r.codigo = QStringLiteral("1");  // nozzle 1, sold by its amount
        ASSERT_TRUE(r.CodigoExit());
        EXPECT_TRUE(r.totalEditavel());
        r.TotalChange(QStringLiteral("50,00"));
        ASSERT_TRUE(r.AdicioneItem());
    }
    OperadorDemo demo;
};

TEST_F(RegistroSerieD, TheListMovesByPageAndByRowAndItsWindowsFit) {
    RegistroNotasSerieD vazio(7);
    vazio.UltimaPagina();
    vazio.ProximaPagina();
    vazio.LinhaAnterior();
    EXPECT_TRUE(vazio.lista().isEmpty());
    for (int n = 1; n <= 17; ++n) grave(n);
    grave(99, 8);  // another register's

    RegistroNotasSerieD r(7);
    r.UltimaPagina();
    EXPECT_EQ(numeros(r), faixa(3, 17));
    EXPECT_EQ(r.linhaAtual(), 14);
    r.PaginaAnterior();
    EXPECT_EQ(numeros(r), faixa(1, 15));
    r.ProximaPagina();
    EXPECT_EQ(numeros(r), faixa(3, 17));
    r.PrimeiraPagina();
    EXPECT_EQ(numeros(r), faixa(1, 15));
    r.LinhaAnterior();  // nothing before the first
    EXPECT_EQ(numeros(r), faixa(1, 15));
    r.ProximaLinha();
    EXPECT_EQ(numeros(r), faixa(2, 16));
    r.LinhaAnterior();
    EXPECT_EQ(numeros(r), faixa(1, 15));

    // The windows as a person meets them, with a full page.
    TfrmNotaFiscal_VendaConsumidor registro(r);
    ContextoPagamento c;
    c.subTotal = Valor::deInteiro(10);
    PagamentoSerieD p(c, OpcoesSerieD());
    TfrmVendas_PgtoSerieD pagamento(p);
    for (QWidget* janela : {static_cast<QWidget*>(&registro), static_cast<QWidget*>(&pagamento)}) {
        for (QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(janela, tamanho);
            EXPECT_TRUE(ControlesForaDeLayout(janela).isEmpty()) << ControlesForaDeLayout(janela).join(' ').toStdString();
            EXPECT_TRUE(ControlesForaDaJanela(janela).isEmpty()) << ControlesForaDaJanela(janela).join(' ').toStdString();
            EXPECT_TRUE(RotulosCortados(janela).isEmpty()) << RotulosCortados(janela).join(' ').toStdString();
        }
    }
    r.NovaNota();
    DimensioneJanela(&registro, QSize(800, 600));
    EXPECT_TRUE(ControlesForaDaJanela(&registro).isEmpty()) << ControlesForaDaJanela(&registro).join(' ').toStdString();
}

TEST_F(RegistroSerieD, AnInvoiceTypedIsStoredListedAndViewedAsTyped) {
    ASSERT_TRUE(GraveConfiguracaoNSD({41, "A", "5102", "60"}));
    RegProduto antes;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(ReturnIndexProduto_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong())), antes));
    RegistroNotasSerieD r(7);
    r.UltimaPagina();
    digiteNota(r, QStringLiteral("42"));
    EXPECT_EQ(r.campos.subserie, "A");
    // Typed in the form: the first Enter in the quantity formats it, the second adds the item.
    r.codigo = CodigoDemo(1);
    ASSERT_TRUE(r.CodigoExit());
    r.QuantidadeChange(QStringLiteral("1"));
    EXPECT_FALSE(r.EnterItem());
    EXPECT_EQ(r.quantidade, "1,000");
    EXPECT_EQ(r.itens().size(), 2);
    EXPECT_TRUE(r.EnterItem());
    ASSERT_EQ(r.itens().size(), 3);
    r.RemovaItem(2);
    const Valor total = r.totalNota();
    ASSERT_EQ(r.itens().size(), 2);
    EXPECT_EQ(r.itens()[1].item.tipo, 1);
    EXPECT_EQ(total, r.itens()[0].item.total + Valor::deInteiro(50));
    espereMensagem(QStringLiteral("Deseja realmente salvar os dados dessa nota?"), mrYes);
    espereMensagem(QStringLiteral("A nota número 42 foi salva com sucesso."));
    ASSERT_TRUE(r.Salve());
    EXPECT_EQ(r.pagina(), RegistroNotasSerieD::Pagina::Lista);
    ASSERT_EQ(r.lista().size(), 1);
    EXPECT_EQ(r.lista()[0].numero, 42);
    EXPECT_EQ(r.lista()[0].total, total);
    RegProduto depois;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(antes.leia<"INDEXFIELD">(), depois));
    EXPECT_EQ(depois.leia<"ESTOQUEATUAL">(), antes.leia<"ESTOQUEATUAL">() - Valor::deInteiro(3));

    r.selecione(0);
    ASSERT_TRUE(r.ExibaNota());
    EXPECT_TRUE(r.visualizando());
    EXPECT_EQ(r.campos.numero, "00000042");
    EXPECT_EQ(r.campos.cliente, "MARIA D'ARC");
    EXPECT_EQ(r.campos.cpfCnpj, "529.982.247-25");
    EXPECT_EQ(r.rotuloDocumento(), "CPF");
    EXPECT_EQ(r.situacao(), "NORMAL");
    EXPECT_EQ(r.itens().size(), 2);
    EXPECT_EQ(r.totalNota(), total);
    // A stored invoice is never changed here.
    espereMensagem(QStringLiteral("Alteração em uma nota já emitida não permitida!"));
    EXPECT_FALSE(r.Salve());
    // The next invoice proposes the number after this one.
    r.NovaNota();
    EXPECT_EQ(r.campos.numero, "43");
}

TEST_F(RegistroSerieD, TheEditorRefusesAnIncompleteInvoiceInItsOrder) {
    grave(77);
    using C = RegistroNotasSerieD::Cabecalho;
    struct Caso {
        std::function<void(RegistroNotasSerieD&)> estrague;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[](RegistroNotasSerieD& r) { r.digiteVendedor(QString()); }, "Informe o vendedor responsável."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::senha, "9999"); }, "Senha inválida."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cliente, " "); }, "Informe o nome do cliente."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cpfCnpj, ""); },
         "É necessário identificar um cliente com um CPF/CNPJ válido"},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cpfCnpj, "11144477700"); }, "CPF/CNPJ inválido"},
        {[](RegistroNotasSerieD& r) { r.digite(&C::numero, "0"); }, "Informe o número da nota."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::numero, "77"); }, "Número de nota fiscal já utilizado."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cfop, ""); }, "Informe a CFOP."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cfop, "7102"); },
         "CFOP inválido. O CFOP deverá iniciar com \"5\" ou \"6\"."},
        {[](RegistroNotasSerieD& r) { r.digite(&C::cst, "000"); }, "Informe a CST."},
        {[](RegistroNotasSerieD& r) {
             r.RemovaItem(1);
             r.RemovaItem(0);
         },
         "Informe pelo ao menos um ítem para salvar a nota."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        RegistroNotasSerieD r(7);
        digiteNota(r, QStringLiteral("78"));
        c.estrague(r);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(r.ValideNota());
    }
    RegistroNotasSerieD r(7);
    digiteNota(r, QStringLiteral("78"));
    EXPECT_TRUE(r.ValideNota());
}

// The série D window's automatic modes, each once the window shows: the sale closed in cash by
// itself, a form chosen before the document, and the customer voucher forced for an identified
// account holder (line 1 alone, read-only, for the total).
TEST(SerieDAutomatica, TheThreeAutomaticModesFillTheSheetAsTheyShould) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    OperadorDemo demo;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    const auto contexto = [&] {
        ContextoPagamento c;
        c.subTotal = TextoToValor("37,50");
        c.descAcres = TextoToValor("-2,50");
        c.vendedorCodigo = QString::number(demo.codigo);
        return c;
    };
    {  // In cash, by itself: the invoice registered for the subtotal.
        ContextoPagamento c = contexto();
        c.emissaoAutomatica = true;
        PagamentoSerieD p(c, OpcoesSerieD());
        p.FormShow();
        ASSERT_TRUE(p.timerFechamentoDinheiro());
        EXPECT_FALSE(p.timerFormaPreDefinida() || p.timerPagamentoVale());
        p.numero = "12", p.senha = demo.senha;
        p.Timer_FechamentoAutomaticoDinheiro();
        EXPECT_EQ(p.resultado(), 1);
        EXPECT_EQ(p.resultadoPagamento().linhas[0].formaPg, ReturnIndexFormaDinheiro());
        EXPECT_EQ(p.resultadoPagamento().linhas[0].valor, TextoToValor("37,50"));
    }
    {  // A form chosen before: line 1 takes it for the total, and no form can be changed.
        ContextoPagamento c = contexto();
        c.formaPagamentoDefinida = 3;
        PagamentoSerieD p(c, OpcoesSerieD());
        p.FormShow();
        ASSERT_TRUE(p.timerFormaPreDefinida());
        EXPECT_FALSE(p.timerFechamentoDinheiro());
        p.Timer_FormaPGPreDefinida();
        EXPECT_EQ(p.linhas[0].indice, 3);
        EXPECT_EQ(p.linhas[0].valor, "35,00");
        for (const auto& l : p.linhas) EXPECT_TRUE(l.formaSomenteLeitura);
        EXPECT_FALSE(p.linhas[0].valorSomenteLeitura);
        EXPECT_TRUE(p.linhas[1].valorSomenteLeitura);
        EXPECT_EQ(p.resultado(), 0);
    }
    {  // The window holds the input until the form is applied; closed before that, it gives it back.
        ContextoPagamento c = contexto();
        c.formaPagamentoDefinida = 3;
        PagamentoSerieD p(c, OpcoesSerieD());
        p.FormShow();
        {
            TfrmVendas_PgtoSerieD janela(p);
            janela.show();
            EXPECT_TRUE(TecladoMouseBloqueados());
        }
        EXPECT_FALSE(TecladoMouseBloqueados());
    }
    // The customer voucher: only for an identified account holder, never for another customer.
    configPagamento().ObrigarValeClienteIdentificado = true;
    for (int tipo : {0, 1}) {
        ContextoPagamento c = contexto();
        c.cliente.identificado = true;
        c.cliente.tipo = tipo;
        PagamentoSerieD p(c, OpcoesSerieD());
        p.FormShow();
        ASSERT_TRUE(p.timerPagamentoVale());
        p.Timer_PagamentoViaVALE();
        RegFormaPagamento vale;
        ASSERT_TRUE(ReturnFormaValeCliente(vale));
        if (tipo == 1) {
            EXPECT_EQ(p.linhas[0].indice, -1);
            continue;
        }
        EXPECT_EQ(p.linhas[0].indice, vale.leia<"INDEXFIELD">());
        EXPECT_EQ(p.linhas[0].valor, "35,00");
        EXPECT_TRUE(p.linhas[0].formaSomenteLeitura && p.linhas[0].valorSomenteLeitura);
        EXPECT_FALSE(p.linhas[1].visivel || p.linhas[2].visivel || p.linhas[3].visivel);
        EXPECT_EQ(p.Troco(), Valor());
        EXPECT_EQ(p.foco(), PagamentoSerieD::Campo::Ok);
    }
    configPagamento() = ConfigPagamento();
}

// A fleet associate's sale on his customer voucher is registered with the back office before the
// invoice: its transaction code goes with the payment; a refusal, or an answer without a usable
// code, abandons the invoice; no other sale reaches the back office.
TEST(SerieDAutomatica, AFleetAssociatesVoucherSaleIsRegisteredWithTheBackOfficeFirst) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    OperadorDemo demo;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    configPagamento().ObrigarValeClienteIdentificado = true;
    const struct {
        int32_t associado;
        bool aprovado;
        const char* resposta;
        int resultado;
        int64_t codigo;
        const char* erro;
    } casos[] = {
        {7001, true, "CODIGO.TRANSACAO=4321", 1, 4321, nullptr},
        {7001, false, "ASSOCIADO BLOQUEADO", -1, 0, "ASSOCIADO BLOQUEADO"},
        {7001, true, "OK", -1, 0, "Código da transação de VALE-CLIENTE INVÁLIDO! Operação NÃO pode ser realizada!"},
        {0, true, "CODIGO.TRANSACAO=4321", 1, 0, nullptr},
    };
    int numero = 30;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.resposta);
        ContextoPagamento c;
        c.subTotal = TextoToValor("37,50");
        c.descAcres = TextoToValor("-2,50");
        c.vendedorCodigo = QString::number(demo.codigo);
        c.cliente.identificado = true;
        c.cliente.tipo = 0;
        c.novaContaCorrente = true;
        c.associado = caso.associado;
        int chamadas = 0;
        Valor enviado;
        c.servicos.registreValeFrota = [&](Valor total, QStringList& resposta) {
            ++chamadas;
            enviado = total;
            resposta = {QString::fromLatin1(caso.resposta)};
            return caso.aprovado;
        };
        PagamentoSerieD p(c, OpcoesSerieD());
        p.FormShow();
        p.Timer_PagamentoViaVALE();
        p.numero = QString::number(++numero);
        p.senha = demo.senha;
        const qsizetype antes = op.pedidos().size();
        if (caso.erro) op.responda(mrOk);
        p.btnOkClick();
        EXPECT_EQ(p.resultado(), caso.resultado);
        EXPECT_EQ(chamadas, caso.associado > 0 ? 1 : 0);
        if (chamadas) EXPECT_EQ(enviado, TextoToValor("35,00"));
        EXPECT_EQ(p.resultadoPagamento().codigoTransacaoFrota, caso.codigo);
        ASSERT_EQ(op.pedidos().size(), antes + (caso.erro ? 1 : 0));
        if (caso.erro) EXPECT_EQ(op.pedidos().last().texto, QString::fromUtf8(caso.erro));
    }
    configPagamento() = ConfigPagamento();
}

}  // namespace
