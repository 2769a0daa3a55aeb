// Purchase vouchers on the demo station with the simulated printer and a back office that issues
// them: the change of a whole sale issued in instalments (stored, entered in the cash register,
// printed), the checks of the issue screens, the voucher number's form, and one issue per coupon.
#include "printers/configuracao_ecf.h"
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "cash/lancamentos.h"
#include "coupon/venda_aberta.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "payment/vales/tela_emissao_vales.h"
#include "registry/employees/funcionarios.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "coupon/relatorios_impressora.h"
#include "payment/vales/emissao_vales.h"
#include "payment/vales/exportacao_vales.h"
#include "payment/vales/layouts_vales.h"
#include "payment/vales/frmrecebimentocontravale_main.h"
#include "payment/vales/recebimento_vales.h"
#include "server/links/retaguarda/vales_retaguarda.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/arquivos_cadastros.h"

#include <gtest/gtest.h>

namespace {

using teste::v;

const QChar SepVale{u'\u00FE'};

// The back office's side of GERECV: the total shared among the instalments to the cent (the last
// takes what is left), ids and numbers from a counter, validity as asked.
class RetaguardaValesTeste final : public CanalVales {
public:
    bool requisite(const QString& funcao, const QString& dados, QStringList& resposta) override {
        pedidos << funcao + ':' + dados;
        resposta.clear();
        if (!responder) return false;
        if (recusar) {
            resposta << QStringLiteral("ERRO: cliente bloqueado.");
            return true;
        }
        const QStringList c = dados.split(SepVale);
        const int parcelas = c[5].toInt();
        const Valor total = TextoToValor(c[3]);
        const Valor parte = Valor::deBruto(total.bruto() / parcelas).corte(2);
        resposta << QStringLiteral("*OK*");
        for (int i = 1; i <= parcelas; ++i) {
            const Valor valor = i < parcelas ? parte : total - Valor::deBruto(parte.bruto() * (parcelas - 1));
            ++ultimo;
            resposta << SepVale + QString::number(ultimo) + SepVale + SepVale + QString::number(5000000 + ultimo) + SepVale +
                            SepVale + ValorToTexto(valor) + SepVale + SepVale + c[8] + SepVale + SepVale + c[9] + SepVale +
                            SepVale + SepVale;
        }
        return true;
    }
    QStringList pedidos;
    bool responder = true, recusar = false;
    int ultimo = 100;
};

class ValesCompraTeste : public PagamentoTeste {
protected:
    ValesCompraTeste() {
        instaleCanalVales(&retaguarda_);
        InstaleRelatoriosNaImpressoraFiscal();
        numeroPDV_ = frmMain().NumeroPDV;
        frmMain().NumeroPDV = 3;
    }
    ~ValesCompraTeste() override {
        frmMain().NumeroPDV = numeroPDV_;
        instaleCanalVales(nullptr);
        instaleImpressoraFiscalRelatorios(nullptr);
    }
    static DadosEmissaoVale dados(const char* total, int parcelas, int32_t cupom) {
        DadosEmissaoVale d;
        d.caixa = 7;
        d.descricaoCaixa = QStringLiteral("TURNO 1 - MANHA");
        d.funcionarioPemu = 12;
        d.funcionarioIndice = 2;
        d.funcionarioNome = QStringLiteral("JOSE");
        d.documento = QStringLiteral("111.444.777-35");
        d.nome = QStringLiteral("MARIA DA SILVA");
        d.total = v(total);
        d.parcelas = parcelas;
        d.validadeDe = QStringLiteral("15/03/2024");
        d.validadeAte = QStringLiteral("11/09/2024");
        d.cupom = cupom;
        return d;
    }
    static QList<RegEmissaoContraVale> emitidos() {
        QList<RegEmissaoContraVale> r;
        VarraArquivo<LayoutEmissaoContraVale>(ArquivoPDV(QStringLiteral("W6169152.DAT")),
                                              [&](const RegEmissaoContraVale& e, int64_t) {
                                                  r << e;
                                                  return false;
                                              });
        return r;
    }
    static QList<RegLancamentoCaixa> lancamentosVale() {
        QList<RegLancamentoCaixa> todos, r;
        LeiaLancamentosTurno(7, todos);
        for (const RegLancamentoCaixa& l : todos)
            if (l.leia<"TIPO">() == TipoLancamento::ContraValeEmitido) r << l;
        return r;
    }
    static int32_t marca(int32_t cupom) {
        RegCupomDA da;
        return ReturnCupomDadosAdicionais(cupom, da) ? da.leia<"CONTRAVALE">() : 0;
    }
    RetaguardaValesTeste retaguarda_;
    int32_t numeroPDV_ = 1;
};

TEST_F(ValesCompraTeste, TheNumberIsPrintedInFourGroupsWithItsCheckDigits) {
    const QString cc = ReturnCodigoVerificador(QStringLiteral("00000000000123"), 2);
    EXPECT_EQ(FormateNumeroValeCompra(Valor::deInteiro(123)), "0000.0000.0001.23" + cc);
    const QString longo = FormateNumeroValeCompra(TextoInteiroToValor(QStringLiteral("123456789012345")));
    EXPECT_EQ(longo.left(17), "1234.5678.9012.34") << "cut to its first 14 digits";
    EXPECT_EQ(longo.size(), 19);
}

// The back office's voucher settings: the channel, cash change on a voucher and who may give it;
// a file that fails its check leaves the defaults.
TEST_F(ValesCompraTeste, TheSettingsFileIsReadOnlyWhenItsCheckHolds) {
    const QString arquivo = caminho(frmMain().PastaDados, "WC6169VC15.PEMU");
    namespace K = ConstantesVerificacao;
    ASSERT_TRUE(SalveListaComControle({"MEIO_COMUNICACAO=1", "OP15_PERMITE_TROCO_DINHEIRO_VALECOMPRA=T",
                                       "OP15_USUARIO_TROCO_DINHEIRO_VALECOMPRA=12", "OP15_USUARIO_TROCO_DINHEIRO_VALECOMPRA=34",
                                       "op15_usuario_troco_dinheiro_valecompra=56"},
                                      arquivo, K::ListaOpcoesP1, K::ListaOpcoesP2));
    ASSERT_TRUE(CarregueOpcoesValeCompra());
    EXPECT_EQ(configVales().MeioComunicacao, 1);
    EXPECT_TRUE(configVales().PermiteTrocoDinheiro);
    EXPECT_EQ(configVales().UsuariosTrocoDinheiro, (QList<int32_t>{12, 34})) << "the repeated key is case-sensitive";
    ASSERT_TRUE(SalveListaComControle({"MEIO_COMUNICACAO=7"}, arquivo, K::ListaOpcoesP1, K::ListaOpcoesP2));
    ASSERT_TRUE(CarregueOpcoesValeCompra());
    EXPECT_EQ(configVales().MeioComunicacao, 0) << "only 0 and 1";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("MEIO_COMUNICACAO=1\r\n");
    f.close();
    EXPECT_FALSE(CarregueOpcoesValeCompra());
    EXPECT_EQ(configVales().MeioComunicacao, 0);
    EXPECT_FALSE(configVales().PermiteTrocoDinheiro);
    QFile::remove(arquivo);
    configVales() = ConfigVales();
}

TEST_F(ValesCompraTeste, TheChecksOfTheIssueInTheirOrderWithTheFieldSetBack) {
    struct Caso {
        const char* total;
        int parcelas;
        const char* de;
        const char* ate;
        int intervalo;
        const char* troco;  // "" no coupon
        const char* mensagem;
        const char* totalDepois;
        int parcelasDepois;
        const char* ateDepois;
    };
    const Caso casos[] = {
        {"50,00", 1, "15/03/2024", "11/09/2024", 0, "50,00", "", "50,00", 1, "11/09/2024"},
        {"50,01", 1, "15/03/2024", "11/09/2024", 0, "50,00",
         "Valor do VALE NÃO pode ser superior ao valor do troco relacionado no cupom fiscal (R$ 50,00).", "50,00", 1,
         "11/09/2024"},
        {"0,00", 1, "15/03/2024", "11/09/2024", 0, "50,00", "Valor do VALE inválido!", "50,00", 1, "11/09/2024"},
        {"50,00", 0, "15/03/2024", "11/09/2024", 0, "", "Informe um número de parcelas entre 1 e 99.", "50,00", 1,
         "11/09/2024"},
        {"50,00", 99, "15/03/2024", "11/09/2024", 0, "", "", "50,00", 99, "11/09/2024"},
        {"0,02", 3, "15/03/2024", "11/09/2024", 0, "", "Parcela inferior à R$ 0,01. Emissão do vale NÃO permitido!", "0,02",
         1, "11/09/2024"},
        {"0,05", 10, "15/03/2024", "11/09/2024", 0, "", "Parcela inferior à R$ 0,01. Emissão do vale NÃO permitido!",
         "0,05", 1, "11/09/2024"},
        {"0,10", 10, "15/03/2024", "11/09/2024", 0, "", "", "0,10", 10, "11/09/2024"},
        {"50,00", 1, "15/03/2024", "14/03/2024", 0, "", "Período de validade do VALE inválido!", "50,00", 1, "14/03/2024"},
        {"50,00", 1, "15/03/2024", "11/09/2024", 91, "",
         "Informe um número de dias para intervalo entre as parcelas entre 0 e 90.", "50,00", 1, "11/09/2024"},
        {"30,00", 3, "01/03/2024", "28/05/2024", 30, "",
         "A data de emissão da última parcela, 29/05/2024 é superior à data de validade dos VALES emitidos!", "30,00", 3,
         "28/06/2024"},
        {"30,00", 3, "01/03/2024", "31/05/2024", 30, "", "", "30,00", 3, "31/05/2024"},
        {"30,00", 3, "01/03/2024", "02/03/2024", 0, "", "", "30,00", 3, "02/03/2024"},
    };
    for (const Caso& c : casos) {
        DadosEmissaoVale d = dados(c.total, c.parcelas, 0);
        d.validadeDe = QString::fromLatin1(c.de);
        d.validadeAte = QString::fromLatin1(c.ate);
        d.intervalo = c.intervalo;
        const Valor troco = *c.troco ? v(c.troco) : Valor::deBruto(-1);
        EXPECT_EQ(ConfiraDadosVale(d, troco).toStdString(), std::string(c.mensagem)) << c.total << " " << c.parcelas;
        EXPECT_EQ(d.total, v(c.totalDepois)) << c.mensagem;
        EXPECT_EQ(d.parcelas, c.parcelasDepois) << c.mensagem;
        EXPECT_EQ(d.validadeAte, c.ateDepois) << c.mensagem;
    }
    DadosEmissaoVale d = dados("10,00", 1, 0);
    d.documento = QStringLiteral("111.444.777-36");
    EXPECT_EQ(ConfiraDadosVale(d, Valor::deBruto(-1)), "Informe o CPF ou CNPJ do cliente que receberá o VALE!");
    d = dados("10,00", 1, 0);
    d.nome = QStringLiteral(" AB ");
    EXPECT_EQ(ConfiraDadosVale(d, Valor::deBruto(-1)), "Informe o nome do cliente que receberá o VALE!");
    d.nome = QStringLiteral("ABC");
    EXPECT_EQ(ConfiraDadosVale(d, Valor::deBruto(-1)), "");
}

// The change of a sale paid in cash, issued as vouchers: each instalment stored with its cash
// entry, the coupon marked with the first, receipt and tickets on the printer, to the cent.
TEST_F(ValesCompraTeste, TheChangeOfAWholeSaleIssuedInInstalmentsToTheCent) {
    struct Caso {
        const char* pago;
        const char* total;  // of the vouchers, at most the change
        int parcelas;
        QStringList valores;
    };
    const QList<Caso> casos = {
        {"100,00", "70,00", 1, {"70,00"}},
        {"100,00", "70,00", 3, {"23,33", "23,33", "23,34"}},
        {"50,00", "19,99", 2, {"9,99", "10,00"}},
    };
    int32_t cupom = 500;
    for (const Caso& c : casos) {
        abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});  // 30,00
        const ResultadoPagamento r = pague([&](TelaPagamento& t) {
            linha(t, 1, "1", QString::fromLatin1(c.pago));
            t.Enter();
            t.Enter();
        });
        ASSERT_EQ(r.resultado, 1);
        DadosEmissaoVale d = dados(c.total, c.parcelas, ++cupom);
        ASSERT_EQ(ConfiraDadosVale(d, r.troco), "") << c.total;
        const int antes = int(emitidos().size());
        const int lancamentosAntes = int(lancamentosVale().size());
        jornalNovo();
        QStringList vales;
        ASSERT_TRUE(EmitaValesCompra(d, vales)) << c.total;
        ASSERT_EQ(vales.size(), c.parcelas);

        const QList<RegEmissaoContraVale> e = emitidos().mid(antes);
        ASSERT_EQ(e.size(), c.parcelas);
        const QList<RegLancamentoCaixa> l = lancamentosVale().mid(lancamentosAntes);
        ASSERT_EQ(l.size(), c.parcelas);
        Valor soma;
        for (int i = 0; i < c.parcelas; ++i) {
            EXPECT_EQ(e[i].leia<"VALOR">(), v(c.valores[i].toLatin1().constData())) << c.total << " #" << i;
            EXPECT_EQ(e[i].leia<"CUPOM">(), cupom);
            EXPECT_EQ(e[i].leia<"COD_CAIXA">(), 7);
            EXPECT_EQ(e[i].leia<"FUNCIONARIO">(), 2);
            EXPECT_EQ(e[i].leia<"CPFCNPJ">(), TextoInteiroToValor("11144477735"));
            EXPECT_EQ(e[i].leia<"DATA">(), ReturnDiaSerialHoje());
            EXPECT_EQ(l[i].leia<"CODIGO_TIPO">(), e[i].chave());
            EXPECT_EQ(l[i].leia<"VALOR">(), e[i].leia<"VALOR">());
            EXPECT_EQ(l[i].leia<"DC">(), 1);
            EXPECT_EQ(l[i].leia<"VALOR_FORMAPG">(0), e[i].leia<"NUMERO">());
            soma += e[i].leia<"VALOR">();
        }
        EXPECT_EQ(soma, v(c.total));
        EXPECT_EQ(marca(cupom), e[0].chave()) << "the coupon carries its first voucher";

        const QStringList impresso = this->impresso();
        const QString primeiro = FormateNumeroValeCompra(e[0].leia<"NUMERO">());
        EXPECT_FALSE(impresso.filter("EMISSAO DE VALE-COMPRA").isEmpty()) << impresso.join('\n').toStdString();
        EXPECT_FALSE(impresso.filter("01) " + primeiro).isEmpty());
        EXPECT_FALSE(impresso.filter("TOTAL R$ " + QString::fromLatin1(c.total)).isEmpty());
        EXPECT_FALSE(impresso.filter("(" + QString::number(c.parcelas) + " de " + QString::number(c.parcelas) + ")").isEmpty());
    }

    // The cash report's section: every voucher of the shift with its number and document, the
    // total; another shift's section has its heading and a zero total.
    const QStringList secao = GereValesCompraEmitidos(7, 48);
    ASSERT_EQ(secao.size(), 1 + 6 + 3);
    EXPECT_EQ(secao[0], QString::fromUtf8("NÚMERO DO VALE-COMPRA ") + QStringLiteral("   CPF / CNPJ   ") + QStringLiteral("  VALOR R$"));
    EXPECT_EQ(secao[1], (FormateNumeroValeCompra(emitidos()[0].leia<"NUMERO">()).leftJustified(22) +
                         QStringLiteral("  11144477735   ") + QStringLiteral("     70,00")));
    EXPECT_EQ(secao.last(), QStringLiteral("159,99").rightJustified(48));
    EXPECT_EQ(GereValesCompraEmitidos(8, 48), QStringList({secao[0], QString(), QString(48, u'-'), QStringLiteral("0,00").rightJustified(48)}));
}

TEST_F(ValesCompraTeste, TwelveVouchersArePrintedInTwoBatches) {
    QStringList vales;
    for (int i = 1; i <= 12; ++i)
        vales << SepVale + QString::number(i) + SepVale + SepVale + QString::number(i) + SepVale + SepVale + "1,00" + SepVale +
                     SepVale + "0" + SepVale + SepVale + "0" + SepVale;
    const QList<QStringList> lotes = ImpressaoValesEmitidos(vales, dados("12,00", 12, 0), 48);
    ASSERT_EQ(lotes.size(), 2);
    EXPECT_EQ(lotes[0].filter("V A L E    C O M P R A").size(), 10);
    EXPECT_FALSE(lotes[0].filter("EMISSAO DE VALE-COMPRA").isEmpty()) << "the receipt comes with the first batch";
    EXPECT_EQ(lotes[1].filter("V A L E    C O M P R A").size(), 2);
    EXPECT_TRUE(lotes[1].filter("EMISSAO DE VALE-COMPRA").isEmpty());
    for (const QStringList& lote : lotes)
        for (const QString& linha : lote)
            if (!linha.startsWith('@')) EXPECT_EQ(linha.size(), 48) << linha.toStdString();
}

// One coupon, one issue: a second one is refused before the server is asked; a refusal by the
// server gives the coupon back; a request left without answer keeps it taken.
TEST_F(ValesCompraTeste, AVoucherIsNeverIssuedTwiceForOneSale) {
    QStringList vales;
    ASSERT_TRUE(EmitaValesCompra(dados("20,00", 2, 900), vales));
    ASSERT_EQ(retaguarda_.pedidos.size(), 1);
    espereDialogo("Informação", "ATENÇÃO\r\rJá foram emitidos VALES para o cupom fiscal informado!");
    EXPECT_FALSE(EmitaValesCompra(dados("20,00", 2, 900), vales));
    EXPECT_EQ(retaguarda_.pedidos.size(), 1) << "the server was not asked again";
    EXPECT_EQ(emitidos().size(), 2);

    retaguarda_.recusar = true;
    operador_.responda(mrOk);  // the server's text
    EXPECT_FALSE(EmitaValesCompra(dados("20,00", 1, 901), vales));
    EXPECT_EQ(marca(901), 0) << "nothing issued: the coupon may be tried again";
    retaguarda_.recusar = false;
    EXPECT_TRUE(EmitaValesCompra(dados("20,00", 1, 901), vales));

    retaguarda_.responder = false;
    EXPECT_FALSE(EmitaValesCompra(dados("20,00", 1, 902), vales));
    EXPECT_EQ(marca(902), MarcaValeEmEmissao) << "the server may have issued: the coupon stays taken";
    retaguarda_.responder = true;
    espereDialogo("Informação", "ATENÇÃO\r\rJá foram emitidos VALES para o cupom fiscal informado!");
    EXPECT_FALSE(EmitaValesCompra(dados("20,00", 1, 902), vales));
    EXPECT_EQ(retaguarda_.pedidos.size(), 4);
}

// The vouchers in the shift export file: one 15 line per voucher issued, one 16 line per voucher
// received, each with its check field; a voucher with no live record, or whose file is missing,
// is named to the operator and writes nothing.
TEST_F(ValesCompraTeste, TheExportLineOfEachVoucherIssuedOrReceived) {
    using Escritor = void (*)(QStringList&, int32_t);
    const auto nenhum = [] {};
    const auto armazeneRecebido = [] {
        RecebimentoValesVenda r;
        r.etapa = RecebimentoValesVenda::Etapa::Recebido;
        r.caixa = 7;
        r.funcionarioIndice = 2;
        r.vales << ValeListado{201, Valor::deInteiro(5000201), Valor::deBruto(12345678), {}, 0, 0, 0, {}, {}};
        ArmazeneRecebimentoVales(r);
        ApagueRecebimentoValesVenda();
    };
    const QString d(SepVale);
    const auto linha = [d](const char* tag, const QStringList& campos) {
        QString corpo = d + QString::fromLatin1(tag) + d;
        for (const QString& c : campos) corpo += d + c + d;
        return corpo + d + ReturnHashSenha(corpo, SepVale, ConstantesVerificacao::ExportacaoDivisor) + d;
    };
    QStringList vales;
    ASSERT_TRUE(EmitaValesCompra(dados("19,99", 2, 900), vales));  // ids 101 and 102
    RegEmissaoContraVale apagado;
    apagado.grave<"INDEXFIELD">(150);
    apagado.grave<"DELETED">(true);
    apagado.grave<"VALOR">(v("5,00"));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169152.DAT")), apagado, true), 0);
    const struct Caso {
        Escritor escritor;
        int32_t chave;
        std::function<void()> antes;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {ExportEmissaoContraVale, 101, nenhum, {linha("15", {"101", "5000101", "900", "9,99"})}, ""},
        {ExportEmissaoContraVale, 102, nenhum, {linha("15", {"102", "5000102", "900", "10,00"})}, ""},
        {ExportEmissaoContraVale, 150, nenhum, {},
         "(frmVendas_Fechamento_Caixa.ExportEmissaoContraVale)\r(EOF) Contra-vale código BD 150 NÃO foi encontrado e NÃO será exportado!"},
        {ExportRecebimentoContraVale, 201, nenhum, {},
         "(frmVendas_Fechamento_Caixa.ExportRecebimentoContraVale)\rContra-vale recebido código BD 201 NÃO foi encontrado em disco e NÃO será exportado!"},
        {ExportRecebimentoContraVale, 201, armazeneRecebido, {linha("16", {"201", "5000201", "1234,56"})}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        c.antes();
        const qsizetype pedidos = operador_.pedidos().size();
        if (*c.mensagem) operador_.responda(mrOk);
        QStringList linhas;
        c.escritor(linhas, c.chave);
        EXPECT_EQ(linhas, c.linhas);
        QStringList textos;
        for (const PedidoOperador& p : operador_.pedidos().mid(pedidos)) textos << p.texto;
        EXPECT_EQ(textos, *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
}

TEST_F(ValesCompraTeste, TheRequestLineAndThePendingLineOfAnExchange) {
    frmMain().VersaoSistema = QStringLiteral("1.0.0");
    DadosEmissaoVale d = dados("1.234,50", 3, 0);
    d.intervalo = 30;
    const QString linha = RequisicaoGERECV(d);
    QStringList c = linha.split(SepVale);
    ASSERT_EQ(c.size(), 12);
    EXPECT_EQ(c.mid(0, 11), (QStringList{"1.0.0", "3", "12", "1234,50", "7", "3", "11144477735", "MARIA DA SILVA",
                                         QString::number(DataToDiaSerial("15/03/2024")),
                                         QString::number(DataToDiaSerial("11/09/2024")), "30"}));
    EXPECT_EQ(c[11], ReturnCodigoVerificador(QStringList(c.mid(0, 11)).join(SepVale), 2));

    DadosEmissaoVale lido;
    ASSERT_TRUE(LeiaLinhaValePendente(LinhaValePendente(d), lido));
    EXPECT_EQ(lido.total, v("1.234,50"));
    EXPECT_EQ(lido.parcelas, 3);
    EXPECT_EQ(lido.intervalo, 30);
    EXPECT_EQ(lido.documento, d.documento);
    EXPECT_EQ(lido.nome, d.nome);
    EXPECT_EQ(lido.validadeAte, d.validadeAte);
    EXPECT_EQ(lido.cupom, 0);
    QStringList vales;
    ASSERT_TRUE(EmitaValesCompra(lido, vales)) << "an exchange's vouchers need no coupon";
    EXPECT_EQ(vales.size(), 3);
}

}  // namespace

namespace {

// The issue screen of the cash movements: the coupon found by its number among this terminal's
// coupons of the last three days, its change proposed, the employee's password checked, and the
// coupon refused once its vouchers are issued.
class TelaEmissaoValesTeste : public ValesCompraTeste {
protected:
    void SetUp() override {
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOPEMU">(1001);
        f.grave<"CODIGO">(1);
        f.grave<"NOME">(QStringLiteral("GERENTE DEMO"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha(QStringLiteral("1234"))));
        ASSERT_EQ(GraveFuncionario(f), 0);
    }
    static void cupom(int32_t chave, int32_t coo, int diasAtras, int32_t pdv = 3) {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"DATA">(SubtraiaDiasData(QStringLiteral("15/03/2024"), diasAtras));
        c.grave<"COD_CAIXA">(7);
        c.grave<"NUMERO_COO">(coo);
        c.grave<"IDCOPIA">(pdv);
        c.grave<"TOTAL">(v("30,00"));
        c.grave<"CPFCNPJ">(QStringLiteral("11144477735"));
        c.grave<"CLIENTE_NOME">(QStringLiteral("MARIA DA SILVA  "));
        for (int k = 0; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(v("100,00"), 0);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), c, true), 0);
        RegCupomIDX i;
        i.grave<"DIA">(DataToDiaSerial(c.leia<"DATA">()));
        i.grave<"INDEXFIELD">(chave);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), i, true), 0);
    }
    void confirme(const QString& pergunta, int resposta = mrYes) {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [pergunta, resposta](QDialog& d) {
            EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem().toStdString(), pergunta.toStdString());
            return resposta;
        });
    }
};

TEST_F(TelaEmissaoValesTeste, TheChangeOfAStoredCouponIsIssuedOnceWithTheEmployeesPassword) {
    cupom(77, 123, 2);
    TelaEmissaoValeCompra t(7, QStringLiteral("TURNO 1"));
    EXPECT_EQ(t.numeroCupom(), "123") << "the last coupon of this terminal is proposed";
    EXPECT_EQ(t.dias(), "válido por 181 dias");
    t.CodigoFuncionarioExit("1");
    EXPECT_EQ(t.codigoFuncionario(), "001");
    EXPECT_EQ(t.nomeFuncionario(), "GERENTE DEMO");
    t.NumeroCupomExit("123");
    ASSERT_TRUE(t.secaoHabilitada()) << "a coupon of the day before yesterday is found";
    EXPECT_EQ(t.consumo(), "30,00");
    EXPECT_EQ(t.troco(), "70,00");
    EXPECT_EQ(t.valor(), "70,00");
    EXPECT_EQ(t.dados().documento, "111.444.777-35");
    EXPECT_EQ(t.rotuloDocumento(), "CPF");
    EXPECT_EQ(t.dados().nome, "MARIA DA SILVA");
    ASSERT_EQ(t.pagamentos().size(), 1);
    EXPECT_EQ(t.pagamentos()[0].second, v("100,00"));

    t.Senha("9999");
    espereDialogo("Informação", "Senha de acesso inválida!");
    t.Emitir();
    EXPECT_TRUE(retaguarda_.pedidos.isEmpty());
    t.Senha("1234");
    t.Parcelas("2");
    confirme("Confirma a emissão de 2 vales totalizando R$ 70,00?");
    t.Emitir();
    EXPECT_TRUE(t.fechada());
    EXPECT_TRUE(t.emitida());
    EXPECT_EQ(emitidos().size(), 2);
    EXPECT_EQ(emitidos()[0].leia<"FUNCIONARIO">(), 1);
    EXPECT_EQ(marca(77), emitidos()[0].chave());

    TelaEmissaoValeCompra outra(7, QStringLiteral("TURNO 1"));
    espereDialogo("Informação", "ATENÇÃO\r\rJá foram emitidos VALES para o cupom fiscal informado!");
    outra.NumeroCupomExit("123");
    EXPECT_FALSE(outra.secaoHabilitada());
    EXPECT_EQ(outra.numeroCupom(), "");
}

TEST_F(TelaEmissaoValesTeste, ACouponOfThreeDaysAgoOrOfAnotherTerminalIsNotFound) {
    cupom(80, 200, 3);
    cupom(81, 201, 0, 4);
    TelaEmissaoValeCompra t(7, QStringLiteral("TURNO 1"));
    for (const char* numero : {"200", "201"}) {
        espereDialogo("Informação", QStringLiteral("Cupom fiscal nº ") + numero + " NÃO encontrado!");
        t.NumeroCupomExit(numero);
        EXPECT_FALSE(t.secaoHabilitada()) << numero;
    }
}

}  // namespace

namespace {

// The vouchers of a value exchange: no coupon, the checks of the issue, and a pending line that
// the exchange issues later with coupon 0.
TEST_F(TelaEmissaoValesTeste, AnExchangesVouchersAreCheckedAndGivenAsAPendingLine) {
    TelaEmissaoValeCompra t = TelaEmissaoValeCompra::ParaTrocaValores(7, QStringLiteral("TURNO 1"));
    EXPECT_TRUE(t.secaoHabilitada());
    EXPECT_EQ(t.numeroCupom(), "");
    t.CodigoFuncionarioExit("1");
    t.Senha("1234");
    t.DocumentoExit("11144477735");
    t.Nome("AB");
    t.ValorExit("0,05");
    t.Parcelas("10");
    espereDialogo("Informação", "Informe o nome do cliente que receberá o VALE!");
    t.Emitir();
    t.Nome("ABC");
    espereDialogo("Informação", "Parcela inferior à R$ 0,01. Emissão do vale NÃO permitido!");
    t.Emitir();
    EXPECT_EQ(t.dados().parcelas, 1);
    t.ValorExit("0,10");
    t.Parcelas("10");
    t.Emitir();
    ASSERT_TRUE(t.fechada());
    EXPECT_TRUE(retaguarda_.pedidos.isEmpty()) << "the screen sends nothing";
    DadosEmissaoVale d;
    ASSERT_TRUE(LeiaLinhaValePendente(t.linhaPendente(), d));
    EXPECT_EQ(d.total, v("0,10"));
    EXPECT_EQ(d.parcelas, 10);
    EXPECT_EQ(d.funcionarioPemu, 1001);
    QStringList vales;
    ASSERT_TRUE(EmitaValesCompra(d, vales));
    EXPECT_EQ(vales.size(), 10);
}


// The vouchers taken as the payment of a sale, against the simulated back office's book: the
// book issues, tells and receives them; the payment screen's voucher line opens the receipt.
class CanalLivroTeste final : public CanalVales {
public:
    explicit CanalLivroTeste(ValesRetaguarda& livro) : livro_(livro) {}
    bool requisite(const QString& funcao, const QString& dados, QStringList& resposta) override {
        funcoes << funcao;
        return livro_.atenda(funcao, dados, resposta);
    }
    QStringList funcoes;

private:
    ValesRetaguarda& livro_;
};

class RecebimentoValesTeste : public TelaEmissaoValesTeste {
protected:
    RecebimentoValesTeste() : livro_(caminho(estacao_.pasta(), "RETAGUARDA")), canal_(livro_) {
        instaleCanalVales(&canal_);
        ECFSimulado(PastaECFSimulado()).programaFormaPagamento(QStringLiteral("VALE-COMPRA"));
        ApagueRecebimentoValesVenda();
    }
    // Vouchers of these values issued by the book (one GERECV each); their control numbers.
    QStringList emita(const QStringList& valores) {
        QStringList numeros;
        for (const QString& valor : valores) {
            QStringList resposta;
            EXPECT_TRUE(livro_.atenda("GERECV", RequisicaoGERECV(dados(valor.toLatin1().constData(), 1, 0)), resposta));
            EXPECT_EQ(resposta.value(0), "*OK*") << resposta.join('|').toStdString();
            QStringList c;
            SepareCampos(SepVale, resposta.value(1), c);
            numeros << FormateNumeroValeCompra(TextoInteiroToValor(c.value(1)));
        }
        return numeros;
    }
    // The program's message dialog answered so, whatever it says.
    void dialogo(int resposta) {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [resposta](QDialog&) { return resposta; });
    }
    void falha(const char* chave) {
        ASSERT_TRUE(GraveChaveINI(caminho(livro_.pasta(), "FALHAS.INI"), "Falhas", chave, "S"));
    }
    // The receipt screen as the operator fills it: employee 1, password, the numbers, F4; Yes to
    // every question it asks, Ok to the success message.
    void recebimento(const QStringList& numeros, int perguntas = 1) {
        operador_.conduza(TfrmRecebimentoContraVale_Main::NomeForma, [numeros](QDialog& d) {
            TelaRecebimentoValeCompra& t = static_cast<TfrmRecebimentoContraVale_Main&>(d).logica();
            t.CodigoFuncionarioExit("1");
            t.SenhaExit("1234");
            for (const QString& n : numeros) t.NumeroEnter(n);
            t.Receber();
            return t.recebido() ? 1 : 2;
        });
        for (int i = 0; i < perguntas; ++i) dialogo(mrYes);
    }
    static QList<RegRecebimentoContraVale> recebidos() {
        QList<RegRecebimentoContraVale> r;
        VarraArquivo<LayoutRecebimentoContraVale>(ArquivoPDV(QStringLiteral("W6169154.DAT")),
                                                  [&](const RegRecebimentoContraVale& e, int64_t) {
                                                      r << e;
                                                      return false;
                                                  });
        return r;
    }
    static QList<RegLancamentoCaixa> lancamentosRecebidos() {
        QList<RegLancamentoCaixa> todos, r;
        LeiaLancamentosTurno(7, todos);
        for (const RegLancamentoCaixa& l : todos)
            if (l.leia<"TIPO">() == TipoLancamento::ContraValeRecebido) r << l;
        return r;
    }
    int recebimentosNoLivro() const {
        int n = 0;
        for (const ValeRetaguarda& vr : livro_.vales()) n += vr.recebimento > 0;
        return n;
    }
    ValesRetaguarda livro_;
    CanalLivroTeste canal_;
};

TEST_F(RecebimentoValesTeste, TheBookSharesTheTotalToTheCentAndAnswersItsSwitches) {
    struct Caso {
        const char* total;
        int parcelas;
        QStringList valores;
    };
    const QList<Caso> casos = {{"100,00", 3, {"33,33", "33,33", "33,34"}}, {"0,02", 2, {"0,01", "0,01"}}, {"19,99", 1, {"19,99"}}};
    for (const Caso& c : casos) {
        QStringList r;
        ASSERT_TRUE(livro_.atenda("GERECV", RequisicaoGERECV(dados(c.total, c.parcelas, 0)), r));
        ASSERT_EQ(r.size(), c.parcelas + 1) << c.total;
        for (int i = 0; i < c.parcelas; ++i) {
            QStringList f;
            SepareCampos(SepVale, r[i + 1], f);
            EXPECT_EQ(f.value(2), c.valores[i]) << c.total << " #" << i;
        }
    }
    QStringList r;
    QString adulterada = RequisicaoGERECV(dados("10,00", 1, 0));
    adulterada.replace("10,00", "99,00");
    ASSERT_TRUE(livro_.atenda("GERECV", adulterada, r));
    EXPECT_TRUE(r.value(0).startsWith("ERRO")) << "a request whose check fails issues nothing";
    falha("RECUSA");
    ASSERT_TRUE(livro_.atenda("GERECV", RequisicaoGERECV(dados("10,00", 1, 0)), r));
    EXPECT_TRUE(r.value(0).startsWith("ERRO"));
    falha("SEM_RESPOSTA");
    EXPECT_FALSE(livro_.atenda("GERECV", RequisicaoGERECV(dados("10,00", 1, 0)), r));
    EXPECT_EQ(livro_.vales().size(), 6) << "refusals and silence issue nothing";
    QFile::remove(caminho(livro_.pasta(), "FALHAS.INI"));
    // A voucher is received once; the same request again (its answer lost) is answered alike.
    RecebimentoValesVenda pedido;
    pedido.caixa = 7;
    pedido.funcionarioPemu = 1001;
    for (int id : {1, 2}) pedido.vales << ValeListado{id, {}, {}, {}, 0, 0, 0, {}, {}};
    ASSERT_TRUE(livro_.atenda("RECEBCV", RequisicaoRECEBCV(pedido), r));
    EXPECT_EQ(r, QStringList{"*OK*"});
    ASSERT_TRUE(livro_.atenda("RECEBCV", RequisicaoRECEBCV(pedido), r));
    EXPECT_EQ(r, QStringList{"*OK*"}) << "the same terminal, register and vouchers";
    pedido.vales.removeLast();
    ASSERT_TRUE(livro_.atenda("RECEBCV", RequisicaoRECEBCV(pedido), r));
    EXPECT_TRUE(r.value(0).startsWith("ERRO: VALE 1 JÁ RECEBIDO")) << r.join('|').toStdString();
    pedido.vales.first().id = 3;
    pedido.caixa = 8;
    ASSERT_TRUE(livro_.atenda("RECEBCV", RequisicaoRECEBCV(pedido), r));
    EXPECT_EQ(r, QStringList{"*OK*"}) << "another voucher, another register";
}

TEST_F(RecebimentoValesTeste, SalesPaidByPurchaseVouchersCloseOnThePrinterToTheCent) {
    struct Caso {
        QList<ItemVendaTeste> itens;
        QStringList vales;
        const char* pago;
        const char* troco;
    };
    const QList<Caso> casos = {
        {{{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}}, {"30,00"}, "30,00", "0,00"},
        {{{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}}, {"20,00", "15,00"}, "35,00", "5,00"},
        {{{"ADITIVO", "3", "0,33"}}, {"0,99"}, "0,99", "0,00"},
    };
    int armazenados = 0;
    int numeroCupom = 40;
    for (const Caso& c : casos) {
        abraVenda(c.itens);
        contexto_.numeroCupom = ++numeroCupom;
        const QStringList numeros = emita(c.vales);
        roteiro([](TelaPagamento& t) {
            t.focalize(TelaPagamento::forma(1));
            t.digite(TelaPagamento::forma(1), QString::number(FormaDemoValeCompra));
            t.Enter();  // the value field takes the focus and opens the receipt
        });
        recebimento(numeros);
        dialogo(mrOk);  // "registrado com sucesso"
        const ResultadoPagamento r = exiba();
        ASSERT_EQ(r.resultado, 1) << c.pago;
        EXPECT_EQ(r.linhas[0].formaPg, FormaDemoValeCompra);
        EXPECT_EQ(r.linhas[0].valor, v(c.pago));
        EXPECT_EQ(r.troco, v(c.troco));
        EXPECT_EQ(r.vendedorNome, "GERENTE DEMO") << "the responsible employee sells";
        EXPECT_TRUE(comandos().contains("EfetuaFormaPagamento VALE-COMPRA|" + QString::fromLatin1(c.pago)))
            << comandos().join('\n').toStdString();
        EXPECT_EQ(r.comprovanteVales.filter("RECEBIMENTO DE VALE COMPRA").size(), c.vales.size());
        EXPECT_EQ(r.comprovanteVales.filter(numeros.first()).size(), 1);
        armazenados += int(c.vales.size());
        const QList<RegRecebimentoContraVale> rec = recebidos();
        ASSERT_EQ(rec.size(), armazenados);
        const QList<RegLancamentoCaixa> l = lancamentosRecebidos();
        ASSERT_EQ(l.size(), armazenados);
        Valor soma;
        for (int i = armazenados - int(c.vales.size()); i < armazenados; ++i) {
            soma += rec[i].leia<"VALOR">();
            EXPECT_EQ(rec[i].leia<"COD_CAIXA">(), 7);
            EXPECT_EQ(rec[i].leia<"FUNCIONARIO">(), 1);
            EXPECT_EQ(l[i].leia<"VALOR">(), rec[i].leia<"VALOR">());
            EXPECT_EQ(l[i].leia<"DC">(), 0);
        }
        EXPECT_EQ(soma, v(c.pago));
        ApagueRecebimentoValesVenda();  // the closing's end of the sale
    }
    EXPECT_EQ(recebimentosNoLivro(), armazenados);
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 3) << "one receipt per sale";
}

// On an SAT or NFC-e till the open sale is number 0: the receipt is the open sale's own. Paid
// again after the screen was left, the same sale takes its noted vouchers; the next sale opened
// never does.
TEST_F(RecebimentoValesTeste, TheVouchersOfASaleWithoutNumberStayTheSales) {
    ASSERT_GT(InicieVendaAberta(), 0);
    const QStringList numeros = emita({"30,00"});
    const auto pagueComVale = [&](const std::function<void()>& depois) {
        abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});
        contexto_.numeroCupom = 0;
        roteiro([](TelaPagamento& t) {
            t.focalize(TelaPagamento::forma(1));
            t.digite(TelaPagamento::forma(1), QString::number(FormaDemoValeCompra));
            t.Enter();
        });
        depois();
        return exiba();
    };
    ASSERT_EQ(pagueComVale([&] {
                  recebimento(numeros);
                  dialogo(mrOk);  // "registrado com sucesso"
              }).resultado,
              1);
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 1);
    // The store of that coupon did not happen (a stop): the same sale again takes the noted receipt.
    ASSERT_EQ(pagueComVale([&] { dialogo(mrOk); }).resultado, 1);  // "já recebidos nesta venda"
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 1) << "never a second receipt";
    EXPECT_EQ(recebidos().size(), 1);
    // The next sale: its receipt screen opens, the voucher of the earlier sale is refused there.
    ASSERT_GT(InicieVendaAberta(), 0);
    abraVenda({{"ADITIVO", "1", "30,00"}});
    contexto_.numeroCupom = 0;
    roteiro([](TelaPagamento& t) {
        t.focalize(TelaPagamento::forma(1));
        t.digite(TelaPagamento::forma(1), QString::number(FormaDemoValeCompra));
        t.Enter();
        if (!t.fechada()) t.btnCancelClick();
    });
    operador_.conduza(TfrmRecebimentoContraVale_Main::NomeForma, [numeros](QDialog& d) {
        TelaRecebimentoValeCompra& t = static_cast<TfrmRecebimentoContraVale_Main&>(d).logica();
        t.CodigoFuncionarioExit("1");
        t.SenhaExit("1234");
        t.NumeroEnter(numeros.first());
        EXPECT_TRUE(t.vales().isEmpty());
        t.Sair();
        return 2;
    });
    dialogo(mrOk);  // "Este vale foi RECEBIDO ..."
    EXPECT_NE(exiba().resultado, 1);
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 1);
}

TEST_F(RecebimentoValesTeste, AVoucherIsNeverTakenTwice) {
    const QStringList numeros = emita({"30,00"});
    recebimento(numeros);
    dialogo(mrOk);
    RecebimentoValesVenda r = RecebaValesCompra(7, "TURNO 1", v("30,00"), 41);
    ASSERT_EQ(r.total, v("30,00"));
    // The payment screen opened again for the same sale takes the noted receipt: no screen, no
    // second request.
    dialogo(mrOk);  // "já recebidos nesta venda"
    r = RecebaValesCompra(7, "TURNO 1", v("30,00"), 41);
    EXPECT_EQ(r.total, v("30,00"));
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 1);
    EXPECT_EQ(recebidos().size(), 1);
    EXPECT_EQ(lancamentosRecebidos().size(), 1);
    // Another sale: the back office tells the voucher was received and it is not listed.
    ApagueRecebimentoValesVenda();
    operador_.conduza(TfrmRecebimentoContraVale_Main::NomeForma, [numeros](QDialog& d) {
        TelaRecebimentoValeCompra& t = static_cast<TfrmRecebimentoContraVale_Main&>(d).logica();
        t.CodigoFuncionarioExit("1");
        t.SenhaExit("1234");
        t.NumeroEnter(numeros.first());
        EXPECT_TRUE(t.vales().isEmpty());
        t.Sair();
        return 2;
    });
    espereDialogo("Informação", "Este vale foi RECEBIDO em 15/03/2024 pelo(a) funcionário(a) FUNCIONARIO 1001. "
                                "Recebimento NÃO autorizado!");
    r = RecebaValesCompra(7, "TURNO 1", v("30,00"), 42);
    EXPECT_EQ(r.total, Valor());
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 1);
}

TEST_F(RecebimentoValesTeste, AReceiptWhoseAnswerWasLostIsAskedAgainNotTakenTwice) {
    const QStringList numeros = emita({"12,34", "7,66"});
    operador_.conduza(TfrmRecebimentoContraVale_Main::NomeForma, [this, numeros](QDialog& d) {
        TelaRecebimentoValeCompra& t = static_cast<TfrmRecebimentoContraVale_Main&>(d).logica();
        t.CodigoFuncionarioExit("1");
        t.SenhaExit("1234");
        for (const QString& n : numeros) t.NumeroEnter(n);
        falha("RESPOSTA_PERDIDA");  // the receipt's answer is lost
        t.Receber();
        EXPECT_FALSE(t.recebido()) << "no answer came";
        t.Sair();
        return 2;
    });
    dialogo(mrYes);  // "Confirma o recebimento"
    dialogo(mrYes);  // "descartar"
    RecebimentoValesVenda r = RecebaValesCompra(7, "TURNO 1", v("20,00"), 50);
    EXPECT_EQ(r.total, Valor());
    EXPECT_EQ(recebimentosNoLivro(), 2) << "the back office took them";
    EXPECT_TRUE(recebidos().isEmpty());
    // The same sale again: the noted request goes once more and is answered as the first time.
    dialogo(mrOk);  // "já recebidos nesta venda"
    r = RecebaValesCompra(7, "TURNO 1", v("20,00"), 50);
    EXPECT_EQ(r.total, v("20,00"));
    EXPECT_EQ(r.vales.size(), 2);
    EXPECT_EQ(recebidos().size(), 2);
    EXPECT_EQ(lancamentosRecebidos().size(), 2);
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 2);
}

TEST_F(RecebimentoValesTeste, TheLookUpRefusesWrongNumbersAndVouchersOutOfTheirValidity) {
    const QStringList numeros = emita({"10,00"});
    QList<ValeRetaguarda> livro = livro_.vales();
    ValeRetaguarda vencido = livro.first();
    vencido.id = 900;
    vencido.numero = 77;
    vencido.validadeAte = ReturnDiaSerialHoje() - 1;
    ValeRetaguarda ultimoDia = vencido;
    ultimoDia.id = 901;
    ultimoDia.numero = 78;
    ultimoDia.validadeAte = ReturnDiaSerialHoje();
    livro << vencido << ultimoDia;
    ASSERT_TRUE(livro_.graveVales(livro));
    TelaRecebimentoValeCompra t(7, "TURNO 1", v("50,00"), 60);
    t.CodigoFuncionarioExit("1");
    t.SenhaExit("1234");
    ASSERT_TRUE(t.valesHabilitados());
    QString errado = numeros.first();
    errado[18] = errado[18] == '0' ? '1' : '0';
    espereDialogo("Informação", "Número de controle do vale inválido!");
    t.NumeroEnter(errado);
    espereDialogo("Informação", "Vale VENCIDO em 14/03/2024.\rRecebimento NÃO autorizado!");
    t.NumeroEnter(FormateNumeroValeCompra(Valor::deInteiro(77)));
    t.NumeroEnter(FormateNumeroValeCompra(Valor::deInteiro(78)));
    t.NumeroEnter(numeros.first());
    espereDialogo("Informação", "Vale número " + numeros.first() + " já relacionado!");
    t.NumeroEnter(numeros.first());
    ASSERT_EQ(t.vales().size(), 2) << "accepted on its last day";
    EXPECT_EQ(t.rotuloTroco(), "Falta receber R$");
    EXPECT_EQ(t.diferenca(), v("30,00"));
    espereDialogo("Informação", "ATENÇÃO\r\rFalta receber R$ 30,00 para fechamento da venda.");
    t.Receber();
    EXPECT_FALSE(t.recebido());
    EXPECT_EQ(canal_.funcoes.count("RECEBCV"), 0) << "a voucher payment covers the whole amount";
}

}  // namespace
