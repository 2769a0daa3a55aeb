// The cash movements of a shift: a withdrawal, a supply, an expense, a receipt and a cash
// voucher typed on their screen's logic move the shift's cash in hand and land once in their own
// files.
#include "caixa_fixture.h"
#include "support/driver_ecf_teste.h"

#include "cash/config_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/receitas_vales.h"
#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/sangrias.h"
#include "cash/fechamento/partes_fechamento.h"
#include "cash/movimentos/tela_movimento.h"
#include "closing/caixas/movimentos_caixa.h"
#include "closing/exportacao/exportacoes_pendentes.h"
#include "common/impressoras_relatorio.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/registros_ordenados.h"
#include "registry/cheques/arquivo_cheques.h"
#include "registry/formas/formas_pagamento.h"

#include "support/janelas.h"

#include <QFile>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <tuple>

namespace {

constexpr int32_t Turno = 2000002;

// The receipts printed, in order; a print answers the code set.
class ImpressoraMovimentos final : public ImpressoraFiscalRelatorios {
public:
    QList<QStringList> impressos;
    int ImprimaRelatorioGerencial(const QStringList& linhas, int) override {
        impressos << linhas;
        return 0;
    }
    void MostraErro(int) override {}
    bool TrateRetorno() override { return true; }
};

class MovimentosTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA");
        insiraTurno(turno(Turno, 1, 1, "15/12/2026", {}, Valor::deInteiro(100)));
        cadastros.listaFuncionarios = {{1, false, 1, 501, "JOANA"}, {2, false, 2, 502, "PEDRO"}};
        cadastros.senhas = {{1, "111"}, {2, "222"}};
        graveForma(1, 1, 1, "DINHEIRO");
        graveForma(2, 2, 2, "CHEQUE", 2);
        RegDespesa d;
        d.grave<"INDEXFIELD">(1);
        d.grave<"CODIGOPEMU">(71);
        d.grave<"DESCRICAO">(QStringLiteral("Limpeza"));
        ASSERT_EQ(GraveRegDespesa(d), 0);
        RegTipoReceita r;
        r.grave<"INDEXFIELD">(4);
        r.grave<"CODIGOPEMU">(94);
        r.grave<"DESCRICAO">(QStringLiteral("ALUGUEL"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoTiposReceita(), r, true), 0);
        frmMain().NumeroPDV = 3;
        // The customer file: code 77 is Ana (index 5), Bruno (index 6) is blocked.
        graveCliente(5, 77, "ANA", 0, 500, "123.456.789-09");
        graveCliente(6, 78, "BRUNO", 1, 600, "123.456.789-09");
        servicosCaixa().EscolhaCliente = [this](const QString&) { return escolhaCliente; };
        instaleImpressoraFiscalRelatorios(&impressora);
    }
    // The cheque entry's record: CPF, bank, agency, account, number, value, name, telephone,
    // address, transaction, vehicle, plate, (unused), CMC-7, (empty).
    static QString registroCheque() {
        return JunteCamposDelimitadosLista(DelimitadorCampos,
                                           {"123.456.789-09", "1", "123", "12345-6", "678", "12,34", "CARLOS", "1133334444",
                                            "RUA A", "T9", "GOL", "ABC1234", "0", "<00101230<0180000678>1234567890123:", ""});
    }
    void TearDown() override {
        instaleImpressoraFiscalRelatorios(nullptr);
        CaixaTest::TearDown();
    }
    void graveForma(int32_t indice, int32_t codigo, int32_t codigoPemu, const QString& descricao, int tipo = 1) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOID">(codigo);
        f.grave<"CODIGOPEMU">(codigoPemu);
        f.grave<"DESCRICAO">(descricao);
        f.grave<"TIPO">(tipo);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    ImpressoraMovimentos impressora;
    int32_t escolhaCliente = 0;
    Valor saldo() {
        Valor s;
        int n = 0;
        EXPECT_EQ(SaldoTurno(Turno, s, n), 0);
        return s;
    }
    // The operator's part up to F4: code, password, the form or type, the value.
    void preencha(TelaMovimentoCaixa& t, const QString& codigo, const QString& senha, const QString& valor) {
        ASSERT_TRUE(t.Prepare(Turno));
        t.definaCodigo(codigo);
        t.CodVendedorExit();
        t.definaSenha(senha);
        t.SenhaExit();
        t.definaObservacao("cofre");
        if (t.temTipo()) {
            operador.responda(0);  // the type's pick list: its first row
            t.definaTipo("LIM");
            t.TipoExit();
        }
        if (t.tipo() == TipoMovimento::Vale) {
            t.definaCliente("77");
            t.ClienteExit();
        } else if (t.temForma()) {
            t.definaFormaPG("1");
            t.FormaPGExit();
        }
        t.definaDocumento("nf 12");
        t.definaValor(valor);
        t.ValorExit();
    }
};

struct CasoMovimento {
    TipoMovimento tipo;
    const char* valor;
    Valor variacao;  // of the cash in hand
    int32_t tipoLancamento;
    int dc;
    int32_t forma;     // the entry's first payment form
    int32_t operador;  // the entry's operator
};

TEST_F(MovimentosTest, CadaMovimentoMudaOCaixaDoTurnoUmaVez) {
    const CasoMovimento casos[] = {
        {TipoMovimento::Sangria, "150,00", -Valor::deInteiro(150), TipoLancamento::Saida, 1, -1, 0},
        {TipoMovimento::Suprimento, "80,50", TextoToValor("80,50"), TipoLancamento::Suprimento, 0, -1, 0},
        {TipoMovimento::Despesa, "15,75", -TextoToValor("15,75"), TipoLancamento::Saida, 1, -1, 501},
        {TipoMovimento::Receita, "1.500,01", TextoToValor("1500,01"), TipoLancamento::Receita, 0, 1, 501},
        {TipoMovimento::Sangria, "1.234,56", -TextoToValor("1234,56"), TipoLancamento::Saida, 1, -1, 0},
        {TipoMovimento::Vale, "0,99", -TextoToValor("0,99"), TipoLancamento::Saida, 1, -1, 501},
    };
    for (const CasoMovimento& c : casos) {
        SCOPED_TRACE(c.valor);
        const Valor antes = saldo();
        QList<RegLancamentoCaixa> lancamentosAntes;
        ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentosAntes));
        TelaMovimentoCaixa tela(c.tipo);
        preencha(tela, "1", "111", c.valor);
        const auto timer = [](int resposta) { return [resposta](QDialog&) { return resposta; }; };
        // From 1 000,00 on a withdrawal is confirmed in the timed dialog.
        if (c.tipo == TipoMovimento::Sangria && QByteArray(c.valor).size() > 6)
            operador.conduza("TfrmMyTimerDialog", timer(mrYes));
        else
            operador.responda(mrYes);
        if (c.tipo == TipoMovimento::Sangria) operador.conduza("TfrmMyTimerDialog", timer(mrNo));  // no other
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), 1);
        EXPECT_EQ(saldo(), antes + c.variacao);
        QList<RegLancamentoCaixa> lancamentos;
        ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
        ASSERT_EQ(lancamentos.size(), lancamentosAntes.size() + 1);
        const RegLancamentoCaixa& l = lancamentos.last();
        EXPECT_EQ(l.leia<"TIPO">(), c.tipoLancamento);
        EXPECT_EQ(l.leia<"CODIGO_TIPO">(), -1);
        EXPECT_EQ(l.leia<"DC">(), c.dc);
        EXPECT_EQ(l.leia<"VALOR">(), c.variacao < Valor() ? -c.variacao : c.variacao);
        EXPECT_EQ(l.leia<"FORMAPG">(0), c.forma);
        EXPECT_EQ(l.leia<"OPERADOR">(), Valor::deInteiro(c.operador));
        EXPECT_FALSE(QFile::exists(ArquivoMovimentoPendente()));
    }
    int n = 0;
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria, &n), TextoToValor("1384,56"));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Suprimento, &n), TextoToValor("80,50"));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(TotalDespesasCaixa(Turno, n), TextoToValor("15,75"));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(TotalReceitasCaixa(Turno, n), TextoToValor("1500,01"));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(TotalValesCaixa(Turno, n), TextoToValor("0,99"));
    EXPECT_EQ(n, 1);
    QList<RegSangria> sangrias;
    ASSERT_TRUE(LeiaSangriasTurno(Turno, TipoSangria::Sangria, sangrias));
    ASSERT_EQ(sangrias.size(), 2);
    EXPECT_EQ(sangrias[0].leia<"CODPEMU_FUNCIONARIO">(), 501);
    EXPECT_EQ(sangrias[0].leia<"CODPEMU_FORMAPG">(), 1);
    EXPECT_EQ(sangrias[0].leia<"NUMERO_PDV">(), 3);
    EXPECT_EQ(sangrias[0].leia<"HORA">(), 10 * 60 + 20);
    EXPECT_EQ(sangrias[0].leia<"OBSERVACAO">(), "COFRE");
}

// The operator's answer or a check stops the movement before anything is stored.
TEST_F(MovimentosTest, RecusasNaoGravamNada) {
    struct Caso {
        const char* nome;
        TipoMovimento tipo;
        const char* senha;
        const char* valor;
        int respostaConfirmacao;  // 0 not asked
        QString mensagem;
    } casos[] = {
        {"senha errada", TipoMovimento::Sangria, "999", "10,00", 0, Utf8("Senha de acesso inválida!")},
        {"valor zero", TipoMovimento::Sangria, "111", "0,00", 0, Utf8("Valor da sangria inválido!")},
        {"suprimento zero", TipoMovimento::Suprimento, "111", "", 0, Utf8("Valor do reforco inválido!")},
        {"despesa zero", TipoMovimento::Despesa, "111", "", 0, Utf8("Valor da despesa inválido!")},
        {"não confirmado", TipoMovimento::Despesa, "111", "5,00", mrNo, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TelaMovimentoCaixa tela(c.tipo);
        if (QByteArray(c.senha) == "999") operador.responda(mrOk);  // the wrong password on leaving the field
        preencha(tela, "1", c.senha, c.valor);
        if (c.respostaConfirmacao)
            operador.responda(c.respostaConfirmacao);
        else
            operador.responda(mrOk);
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), 0);
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(operador.pedidos().last().texto, c.mensagem);
        }
    }
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    EXPECT_TRUE(lancamentos.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));
    EXPECT_FALSE(QFile::exists(ArquivoDespesasPDV()));
}

// The employee's right is asked again, and logged, when the money moves: a profile changed
// after his code was accepted refuses the withdrawal.
TEST_F(MovimentosTest, AcessoNegadoNoRegistroNaoGrava) {
    // A voucher takes cash out as a withdrawal does: the same right, asked of its operator.
    const std::pair<TipoMovimento, int> casos[] = {{TipoMovimento::Sangria, 9},
                                                   {TipoMovimento::Suprimento, 8},
                                                   {TipoMovimento::Despesa, 10},
                                                   {TipoMovimento::Receita, 38},
                                                   {TipoMovimento::Vale, 9}};
    for (const auto& [tipo, opcao] : casos) {
        TelaMovimentoCaixa tela(tipo);
        preencha(tela, "2", "222", "10,00");
        cadastros.acessoNegado = {2};
        cadastros.opcoesVerificadas.clear();
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), 0);
        EXPECT_EQ(cadastros.opcoesVerificadas, QList<int>{opcao});
        cadastros.acessoNegado.clear();
    }
    // Nor without an operator and his password.
    TelaMovimentoCaixa vale(TipoMovimento::Vale);
    preencha(vale, "2", "", "10,00");
    operador.responda(mrOk);
    vale.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Senha de acesso inválida!"));
    EXPECT_EQ(vale.resultado(), 0);
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    EXPECT_TRUE(lancamentos.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));
    EXPECT_FALSE(QFile::exists(ArquivoReceitas()));
    EXPECT_FALSE(QFile::exists(ArquivoValesPDV()));
}

// The calibration employee and a form that is no cash are refused where they are typed.
TEST_F(MovimentosTest, AferidorEFormaQueNaoEDinheiroSaoRecusados) {
    configCaixa().CodigoAferidor = 2;
    TelaMovimentoCaixa tela(TipoMovimento::Suprimento);
    ASSERT_TRUE(tela.Prepare(Turno));
    operador.responda(mrOk);
    tela.definaCodigo("2");
    tela.CodVendedorExit();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
    EXPECT_TRUE(tela.VendedorNome().isEmpty());
    tela.definaCodigo("1");
    tela.CodVendedorExit();
    EXPECT_EQ(tela.VendedorNome(), "JOANA");
    tela.definaSenha("111");
    tela.definaFormaPG("2");
    tela.FormaPGExit();
    tela.definaValor("10,00");
    operador.responda(mrOk);
    tela.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto,
              Utf8("Somente formas de pagamento do tipo \"DINHEIRO\" podem ser relacionadas como suprimento!"));
    EXPECT_EQ(tela.resultado(), 0);
}

// A receipt is stored before the printer is asked: whatever the printer answers it is stored
// once, the form closes, and a receipt is printed only after the printer registered it.
TEST_F(MovimentosTest, ReceitaGravadaUmaVezComAImpressoraComoFor) {
    struct Caso {
        const char* nome;
        uint16_t modelo;     // 25 gives non-fiscal totalizers, 10 does not
        int totalizador;     // the receipt type's totalizer; -1 the printer has none
        uint16_t recebimento, suprimento;  // the printer's answers
        QStringList comandos;
        bool impresso;
        const char* aviso;  // the message's start after "R$"; empty none
    } casos[] = {
        {"recebimento registrado", 25, 1, 0, 0,
         {"NomeiaTotalizadorNaoFiscal ALUGUEL", "RecebimentoNaoFiscal 1||12,34"}, true, ""},
        {"recebimento recusado", 25, 1, 3, 0,
         {"NomeiaTotalizadorNaoFiscal ALUGUEL", "RecebimentoNaoFiscal 1||12,34"}, false, "12,34 para a receita"},
        // A supply printed is recorded: the printer's COO and its non-fiscal counter read.
        {"sem totalizador, suprimento aceito", 25, -1, 0, 0,
         {"NomeiaTotalizadorNaoFiscal ALUGUEL", "SangriaSuprimento SU|12,34", "NumeroCupom", "ContadorOperacoesNaoFiscais"},
         true, ""},
        {"sem totalizador, suprimento recusado", 25, -1, 0, 12,
         {"NomeiaTotalizadorNaoFiscal ALUGUEL", "SangriaSuprimento SU|12,34"}, false, "12,34 para a receita"},
        {"outro modelo, suprimento recusado", 10, 1, 0, 12, {"SangriaSuprimento SU|12,34"}, false, " 12,34 para a receita"},
    };
    int32_t n = 0;
    Valor esperado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DriverECFTeste ecf(c.modelo);
        ecf.totalizador = c.totalizador;
        ecf.recebimento = c.recebimento;
        ecf.sangriaSuprimento = c.suprimento;
        impressora.impressos.clear();
        TelaMovimentoCaixa tela(TipoMovimento::Receita);
        preencha(tela, "1", "111", "12,34");
        operador.responda(mrYes);
        if (*c.aviso) operador.responda(mrOk);
        tela.btnOkClick();
        ++n;
        esperado += TextoToValor("12,34");
        EXPECT_EQ(tela.resultado(), 1);
        EXPECT_EQ(ecf.comandos, c.comandos);
        EXPECT_EQ(impressora.impressos.size(), c.impresso ? 1 : 0);
        if (*c.aviso) {
            EXPECT_TRUE(operador.pedidos().last().texto.startsWith(
                Utf8("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$") + Utf8(c.aviso)))
                << operador.pedidos().last().texto.toStdString();
        }
        int quantidade = 0;
        EXPECT_EQ(TotalReceitasCaixa(Turno, quantidade), esperado);
        EXPECT_EQ(quantidade, n);
    }
    EXPECT_EQ(saldo(), Valor::deInteiro(100) + TextoToValor("61,70"));
    // The record as the back office reads it; the deposit date is the shift's opening date.
    QFile f(ArquivoReceitas());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const RegReceitaPDV r = RegReceitaPDV::deBytes(f.read(RegReceitaPDV::Tamanho));
    EXPECT_EQ(r.leia<"COD_CAIXA">(), Turno);
    EXPECT_EQ(r.leia<"DATA">(), "15/12/2026");
    EXPECT_EQ(r.leia<"HORA">(), "10:20");
    EXPECT_EQ(r.leia<"COD_RECEITA">(), 4);
    EXPECT_EQ(r.leia<"CODPEMU_RECEITA">(), 94);
    EXPECT_EQ(r.leia<"DOCUMENTO">(), "NF 12");
    EXPECT_EQ(r.leia<"OBSERVACAO">(), "COFRE");
    EXPECT_EQ(r.leia<"FORMAPG">(), 1);
    EXPECT_EQ(r.leia<"CODPEMU_FORMAPG">(), 1);
    EXPECT_EQ(r.leia<"DATA_DEPOSITO">(), "15/12/2026");
    EXPECT_EQ(r.leia<"VALOR">(), TextoToValor("12,34"));
    EXPECT_EQ(r.leia<"CODPEMU_OPERADOR">(), 501);
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    ASSERT_EQ(lancamentos.size(), 5);
    EXPECT_EQ(lancamentos[0].leia<"DEPOSITO">(0), "15/12/2026");
    const QStringList linhas = LinhasComprovanteReceita(40, "PISTA", "JOANA", "JOANA", "ALUGUEL", "NF 12",
                                                        QString(30, 'x'), TextoToValor("1234,5"), "DINHEIRO");
    EXPECT_EQ(linhas[0].trimmed(), "RECEITA");
    EXPECT_EQ(linhas[6], QStringLiteral("DOCUMENTO..: NF 12").leftJustified(40));
    EXPECT_EQ(linhas[7].size(), 40);
    EXPECT_EQ(linhas[8].trimmed(), QString(3, 'x'));
    EXPECT_EQ(linhas[10], "VALOR......: R$1.234,50");
    EXPECT_EQ(linhas[11].trimmed(), "PAGAMENTO..: DINHEIRO");
}

// A receipt paid by cheque stores the cheque once, under the shift, with the deposit date the
// payment form gave; a receipt in cash stores none, and one whose cheque entry was given up stores
// nothing at all.
TEST_F(MovimentosTest, ReceitaEmChequeGravaOCheque) {
    QStringList pedidos;
    bool desistir = false;
    EtapaDepositoTeste etapa([&](int32_t forma, Valor valor, const QString& dataCaixa, QString& data, QString& registro) {
        pedidos << QString::number(forma) + ' ' + ValorToTexto(valor) + ' ' + dataCaixa;
        if (desistir) return false;
        if (forma == 2) data = "20/12/2026", registro = registroCheque();
        return true;
    });
    struct Caso {
        const char* nome;
        const char* forma;
        bool desiste;
        int receitas, cheques;
        const char* deposito;  // of the receipt's record
    } casos[] = {
        {"dinheiro", "1", false, 1, 0, "15/12/2026"},
        {"cheque", "2", false, 2, 1, "20/12/2026"},
        {"cheque desistido", "2", true, 2, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        desistir = c.desiste;
        TelaMovimentoCaixa tela(TipoMovimento::Receita);
        tela.definaEtapaDeposito(&etapa);
        preencha(tela, "1", "111", "12,34");
        tela.definaFormaPG(c.forma);
        tela.FormaPGExit();
        operador.responda(mrYes);
        if (c.desiste) operador.responda(mrOk);
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), c.desiste ? 0 : 1);
        EXPECT_EQ(pedidos.last(), QString(c.forma) + " 12,34 15/12/2026");
        int n = 0;
        TotalReceitasCaixa(Turno, n);
        EXPECT_EQ(n, c.receitas);
        EXPECT_EQ(ChequesDoCaixa(Turno).size(), c.cheques);
        if (*c.deposito) {
            QFile f(ArquivoReceitas());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            f.seek((n - 1) * RegReceitaPDV::Tamanho);
            EXPECT_EQ(RegReceitaPDV::deBytes(f.read(RegReceitaPDV::Tamanho)).leia<"DATA_DEPOSITO">(), c.deposito);
        }
    }
    const QList<RegChequePDV> cheques = ChequesDoCaixa(Turno);
    ASSERT_EQ(cheques.size(), 1);
    const RegChequePDV& c = cheques[0];
    EXPECT_EQ(c.leia<"CODIGO">(), 1);
    EXPECT_EQ(c.leia<"CAIXA">(), Turno);
    EXPECT_EQ(c.leia<"CHAVE_DOCUMENTO">(), -1);
    EXPECT_EQ(c.leia<"DATA_REGISTRO">(), DataToDiaSerial("15/12/2026"));
    EXPECT_EQ(c.leia<"DATA_DEPOSITO">(), DataToDiaSerial("20/12/2026"));
    EXPECT_EQ(c.leia<"FORMA_PAGAMENTO">(), 2);
    EXPECT_EQ(c.leia<"CPFCNPJ">(), Valor::deInteiro(12345678909));
    EXPECT_EQ(c.leia<"VALOR">(), TextoToValor("12,34"));
    EXPECT_EQ(c.leia<"CHAVE_CHEQUE">(), "00101230000123456000678");
    EXPECT_EQ(c.leia<"NOME">(), "CARLOS");
    EXPECT_EQ(c.leia<"PLACA">(), "ABC1234");
    EXPECT_EQ(c.leia<"VEICULO">(), "GOL");
    EXPECT_EQ(c.leia<"CODIGO_TRANSACAO">(), "T9");
    EXPECT_EQ(c.leia<"CMC7">(), "<00101230<0180000678>1234567890123:");
    // The cheque's receipt enters the shift under the cheque form, dated as the cheque.
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    ASSERT_EQ(lancamentos.size(), 2);
    EXPECT_EQ(lancamentos[1].leia<"FORMAPG">(0), 2);
}

// The movement menu's receipt takes its deposit date by the payment area's rules: a form with a
// term is deposited that many days after the shift's opening, not on the opening's own date.
TEST_F(MovimentosTest, ReceitaDoMenuDataDepositoDaForma) {
    RegFormaPagamento f;
    f.grave<"INDEXFIELD">(3);
    f.grave<"CODIGOID">(3);
    f.grave<"CODIGOPEMU">(3);
    f.grave<"DESCRICAO">(QStringLiteral("DEPOSITO 30"));
    f.grave<"TIPO">(1);
    f.grave<"PRAZO">(30);
    ASSERT_EQ(GraveFormaPagamento(f), 0);
    operador.conduza(TfrmVendas_Movimento::NomeForma, [this](QDialog& d) {
        TelaMovimentoCaixa& tela = static_cast<TfrmVendas_Movimento&>(d).logica();
        tela.definaCodigo("1");
        tela.CodVendedorExit();
        tela.definaSenha("111");
        tela.SenhaExit();
        tela.definaObservacao("cofre");
        operador.responda(0);  // the type's pick list: its first row
        tela.definaTipo("LIM");
        tela.TipoExit();
        tela.definaFormaPG("3");
        tela.FormaPGExit();
        tela.definaValor("12,34");
        tela.ValorExit();
        operador.responda(mrYes);
        tela.btnOkClick();
        return 1;
    });
    EntradasMovimentosCaixaDaEstacao(false).Receita(Turno);
    int n = 0;
    TotalReceitasCaixa(Turno, n);
    ASSERT_EQ(n, 1);
    QFile arquivo(ArquivoReceitas());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(RegReceitaPDV::deBytes(arquivo.read(RegReceitaPDV::Tamanho)).leia<"DATA_DEPOSITO">(), "14/01/2027");
}

// A voucher takes no more than the cash in hand, to the cent, and only for a person whose
// situation allows it.
TEST_F(MovimentosTest, ValeAteOValorEmCaixa) {
    TelaMovimentoCaixa bloqueado(TipoMovimento::Vale);
    ASSERT_TRUE(bloqueado.Prepare(Turno));
    escolhaCliente = 6;
    operador.responda(mrOk);
    bloqueado.definaCliente("BRU");
    bloqueado.ClienteExit();
    EXPECT_EQ(operador.pedidos().last().texto,
              Utf8("Situação atual do(a) cliente/funcionário(a) não permite a emissão de vales!"));
    EXPECT_EQ(bloqueado.DadosCliente().Index, 0);
    // Digits that are no code open the pick list: nothing chosen, nobody.
    escolhaCliente = 0;
    bloqueado.definaCliente("99");
    bloqueado.ClienteExit();
    EXPECT_EQ(bloqueado.DadosCliente().Index, 0);

    struct Caso {
        const char* valor;
        int resultado;
    } casos[] = {{"100,01", 0}, {"100,00", 1}, {"0,01", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        TelaMovimentoCaixa tela(TipoMovimento::Vale);
        preencha(tela, "1", "111", c.valor);
        EXPECT_EQ(tela.DadosCliente().Nome, "ANA");
        if (c.resultado)
            operador.responda(mrYes);
        else
            operador.responda(mrOk);
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), c.resultado);
        if (!c.resultado) {
            EXPECT_EQ(operador.pedidos().last().texto, Utf8("Impossível registrar um vale superior ao valor em caixa!"));
        }
    }
    EXPECT_EQ(saldo(), Valor());
    QFile f(ArquivoValesPDV());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(f.size(), RegValePDV::Tamanho);
    const RegValePDV r = RegValePDV::deBytes(f.readAll());
    EXPECT_EQ(r.leia<"COD_CAIXA">(), Turno);
    EXPECT_EQ(r.leia<"CLIENTE">(), 5);
    EXPECT_EQ(r.leia<"CLIENTE_CODPEMU">(), 500);
    EXPECT_EQ(r.leia<"VALOR">(), Valor::deInteiro(100));
    EXPECT_EQ(r.leia<"HORA">(), "10:20");
}

// A supply the printer refuses is stored nowhere and the screen stays open.
TEST_F(MovimentosTest, SuprimentoRecusadoPelaImpressoraNaoGrava) {
    DriverECFTeste ecf(10);
    ecf.sangriaSuprimento = 12;
    TelaMovimentoCaixa tela(TipoMovimento::Suprimento);
    preencha(tela, "1", "111", "25,00");
    operador.responda(mrYes);
    tela.btnOkClick();
    EXPECT_EQ(ecf.comandos, QStringList{"SangriaSuprimento SU|25,00"});
    EXPECT_EQ(ecf.erros, QList<uint16_t>{12});
    EXPECT_EQ(tela.resultado(), 0);
    EXPECT_EQ(saldo(), Valor::deInteiro(100));
}

// A withdrawal noted and then interrupted is finished by the next attempt, each place written
// once however many times the finishing runs.
TEST_F(MovimentosTest, MovimentoInterrompidoECompletadoUmaVez) {
    const std::pair<TipoMovimento, const char*> paradas[] = {
        {TipoMovimento::Sangria, "lancamento"}, {TipoMovimento::Sangria, "registro"}, {TipoMovimento::Sangria, "fim"},
        {TipoMovimento::Receita, "cheque"},     {TipoMovimento::Receita, "lancamento"},
        {TipoMovimento::Receita, "registro"},   {TipoMovimento::Receita, "fim"},      {TipoMovimento::Vale, "registro"},
        {TipoMovimento::Vale, "fim"}};
    int32_t rodada = 0;
    for (const auto& [tipo, parada] : paradas) {
        SCOPED_TRACE(parada);
        const int32_t turno = Turno + 10 + rodada++;
        insiraTurno(CaixaTest::turno(turno, 1, 1));
        MovimentoCaixa m;
        m.tipo = tipo;
        m.receita.grave<"COD_CAIXA">(turno);
        m.receita.grave<"VALOR">(Valor::deInteiro(7));
        if (tipo == TipoMovimento::Receita) m.cheque = MonteChequeReceita(turno, 2, registroCheque(), "20/12/2026");
        m.vale.grave<"COD_CAIXA">(turno);
        m.vale.grave<"VALOR">(Valor::deInteiro(7));
        m.lancamento.grave<"CODIGO_CAIXA">(turno);
        m.lancamento.grave<"TIPO">(TipoLancamento::Saida);
        m.lancamento.grave<"CODIGO_TIPO">(-1);
        m.lancamento.grave<"VALOR">(Valor::deInteiro(7));
        m.lancamento.grave<"DC">(1);
        m.sangria.grave<"COD_CAIXA">(turno);
        m.sangria.grave<"VALOR">(Valor::deInteiro(7));
        // Stopping at the named step: the writes before it are made, the note stays.
        struct Parada {};
        instalePassoMovimentoCaixa([&](const char* passo) {
            if (QByteArray(passo) == parada) throw Parada{};
        });
        EXPECT_THROW(GraveMovimentoCaixa(m), Parada);
        instalePassoMovimentoCaixa({});
        ASSERT_TRUE(QFile::exists(ArquivoMovimentoPendente()));
        const QByteArray nota = [&] {
            QFile f(ArquivoMovimentoPendente());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        EXPECT_TRUE(RecupereMovimentoPendente());
        EXPECT_FALSE(RecupereMovimentoPendente());
        // The same note again, as after a crash in the finishing itself.
        QFile f(ArquivoMovimentoPendente());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nota);
        f.close();
        EXPECT_TRUE(RecupereMovimentoPendente());
        QList<RegLancamentoCaixa> lancamentos;
        ASSERT_TRUE(LeiaLancamentosTurno(turno, lancamentos));
        EXPECT_EQ(lancamentos.size(), 1);
        int n = 0;
        const Valor total = tipo == TipoMovimento::Receita ? TotalReceitasCaixa(turno, n)
                            : tipo == TipoMovimento::Vale  ? TotalValesCaixa(turno, n)
                                                           : TotalSangriasTurno(turno, TipoSangria::Sangria, &n);
        EXPECT_EQ(total, Valor::deInteiro(7));
        EXPECT_EQ(n, 1);
        EXPECT_EQ(ChequesDoCaixa(turno).size(), tipo == TipoMovimento::Receita ? 1 : 0);
    }
}

// A note that does not read is put aside; nothing is written from it.
TEST_F(MovimentosTest, NotaIlegivelEPostaDeLado) {
    QFile f(ArquivoMovimentoPendente());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MOV1 lixo");
    f.close();
    EXPECT_FALSE(RecupereMovimentoPendente());
    EXPECT_FALSE(QFile::exists(ArquivoMovimentoPendente()));
    EXPECT_TRUE(QFile::exists(ArquivoMovimentoPendente() + ".BAD"));
}

TEST_F(MovimentosTest, ComprovantesDaLargura) {
    RegSangria r;
    r.grave<"COD_CAIXA">(Turno);
    r.grave<"VALOR">(TextoToValor("1234,5"));
    r.grave<"CODPEMU_FUNCIONARIO">(501);
    r.grave<"CODPEMU_FORMAPG">(1);
    r.grave<"OBSERVACAO">(QString(100, 'x'));
    for (int largura : {40, 48}) {
        const QStringList l = LinhasComprovanteSangria(r, largura, 7000042);
        EXPECT_EQ(l[1], "@CDB00000007000042");
        EXPECT_EQ(l[3].trimmed(), "SANGRIA NUMERO 7.000042");
        EXPECT_EQ(l[5].size(), largura / 2 - 1 + 1 + largura / 2);
        EXPECT_TRUE(l[5].startsWith("CX: PISTA"));
        EXPECT_EQ(l[6].trimmed(), "OP: JOANA");
        EXPECT_TRUE(l[7].endsWith("R$ 1.234,50"));
        EXPECT_EQ(l[8].size(), largura);
    }
    const QStringList plana = LinhasComprovanteSangria(r, 40, 0);
    EXPECT_EQ(plana[0].trimmed(), "S A N G R I A");
    EXPECT_EQ(plana.size(), 2 + 3 + 3);  // 100 characters in lines of 40, 40 and 20
    EXPECT_EQ(plana.last().size(), 20);
}

// The three screens, each with the fields of its movement, fit their windows; the menu opens
// them, and the typed value reaches the logic digits and separators only.
TEST_F(MovimentosTest, TelasCabemEmSuasJanelas) {
    for (TipoMovimento tipo : {TipoMovimento::Sangria, TipoMovimento::Suprimento, TipoMovimento::Despesa,
                               TipoMovimento::Receita, TipoMovimento::Vale}) {
        TfrmVendas_Movimento form(tipo);
        ASSERT_TRUE(form.logica().Prepare(Turno));
        SCOPED_TRACE(form.windowTitle().toStdString());
        const char* campos[] = {tipo == TipoMovimento::Vale ? "Cliente" : form.logica().temTipo() ? "Tipo" : "FormaPG",
                                tipo == TipoMovimento::Receita ? "Documento" : "Valor",
                                tipo == TipoMovimento::Receita ? "FormaPG" : "Valor"};
        for (const char* campo : campos) EXPECT_NE(form.findChild<QLineEdit*>(campo), nullptr) << campo;
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(&form, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(&form), QStringList());
            EXPECT_EQ(ControlesForaDaJanela(&form), QStringList());
            EXPECT_EQ(RotulosCortados(&form), QStringList());
        }
        QLineEdit* valor = form.findChild<QLineEdit*>("Valor");
        valor->setFocus();
        valor->textEdited(QStringLiteral("12a,5-"));
        EXPECT_EQ(form.logica().Valor_(), "12,5");
    }
    operador.conduza(TfrmVendas_Movimento::NomeForma, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Suprimento");
        return 2;
    });
    EXPECT_EQ(TfrmVendas_Movimento::Execute(TipoMovimento::Suprimento, Turno), 2);
}

}  // namespace

// A box or another window taking the keyboard from a field is not the operator leaving it: what he
// typed in the payment form is looked up when he moves on in the window, never under the box that
// F4 shows for the field left unfinished, so no pick list is stacked on that box.
TEST_F(MovimentosTest, AFieldIsLeftWhenTheOperatorMovesOnNotWhenABoxTakesTheKeys) {
    TfrmVendas_Movimento form(TipoMovimento::Sangria);
    ASSERT_TRUE(form.logica().Prepare(Turno));
    QLineEdit* forma = form.findChild<QLineEdit*>("FormaPG");
    ASSERT_NE(forma, nullptr);
    form.show();
    forma->setFocus();
    QTest::keyClicks(forma, QStringLiteral("10,00"));
    for (const Qt::FocusReason razao : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent saida(QEvent::FocusOut, razao);
        QCoreApplication::sendEvent(forma, &saida);
    }
    EXPECT_TRUE(operador.pedidos().isEmpty()) << operador.pedidos().size();
    operador.responda(0);  // the pick list's first row
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(forma, &saida);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().first().tipo, TipoPedido::Escolha);
    EXPECT_FALSE(form.logica().FormaPG().isEmpty());
}

// F2 lists the shift's withdrawals (supplies) of known employees with their total; a shift with
// no record at all says so and stays on the entry.
TEST_F(MovimentosTest, ListasDeSangriasESuprimentosDoTurno) {
    TelaMovimentoCaixa sangria(TipoMovimento::Sangria);
    ASSERT_TRUE(sangria.Prepare(Turno));
    operador.responda(mrOk);
    sangria.ListeRegistrados();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Este caixa não possui sangria."));
    EXPECT_EQ(sangria.pagina(), TelaMovimentoCaixa::Pagina::Cadastro);
    TelaMovimentoCaixa suprimento(TipoMovimento::Suprimento);
    ASSERT_TRUE(suprimento.Prepare(Turno));
    operador.responda(mrOk);
    suprimento.ListeRegistrados();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Este caixa não possui suprimentos."));

    // A supply only: the withdrawals' list opens empty with 0,00.
    {
        TelaMovimentoCaixa t(TipoMovimento::Suprimento);
        preencha(t, "1", "111", "80,50");
        operador.responda(mrYes);
        t.btnOkClick();
        ASSERT_EQ(t.resultado(), 1);
    }
    sangria.ListeRegistrados();
    EXPECT_EQ(sangria.pagina(), TelaMovimentoCaixa::Pagina::Lista);
    EXPECT_TRUE(sangria.Registrados().isEmpty());
    EXPECT_EQ(sangria.TotalRegistrados(), "0,00");
    sangria.VolteCadastro();
    EXPECT_EQ(sangria.pagina(), TelaMovimentoCaixa::Pagina::Cadastro);

    // Two withdrawals by JOANA and PEDRO; one of an employee no longer known and a deleted one are
    // neither shown nor summed.
    for (const auto& [codigo, senha, valor] : {std::tuple{"1", "111", "150,00"}, std::tuple{"2", "222", "1,25"}}) {
        TelaMovimentoCaixa t(TipoMovimento::Sangria);
        preencha(t, codigo, senha, valor);
        operador.responda(mrYes);
        operador.conduza("TfrmMyTimerDialog", [](QDialog&) { return int(mrNo); });
        t.btnOkClick();
        ASSERT_EQ(t.resultado(), 1);
    }
    RegSangria r;
    r.grave<"COD_CAIXA">(Turno);
    r.grave<"VALOR">(Valor::deInteiro(999));
    r.grave<"CODPEMU_FUNCIONARIO">(777);
    ASSERT_EQ(GraveRegistroSangria(r), 0);
    r.grave<"CODPEMU_FUNCIONARIO">(501);
    r.grave<"DELETED">(1);
    ASSERT_EQ(GraveRegistroSangria(r), 0);
    sangria.ListeRegistrados();
    ASSERT_EQ(sangria.Registrados().size(), 2);
    const LinhaListaSangria& a = sangria.Registrados()[0];
    EXPECT_EQ(QStringList({a.data, a.hora, a.responsavel, a.valor, a.observacao}),
              QStringList({"15/12/2026", "10:20", " JOANA", "150,00", "COFRE"}));
    EXPECT_EQ(sangria.Registrados()[1].responsavel, " PEDRO");
    EXPECT_EQ(sangria.TotalRegistrados(), "151,25");
    suprimento.ListeRegistrados();
    ASSERT_EQ(suprimento.Registrados().size(), 1);
    EXPECT_EQ(suprimento.Registrados()[0].valor, "80,50");
}

// With the general option a withdrawal may not exceed the shift's cash in hand, read when F4 is
// pressed: after one withdrawal the next may take only the rest; unreadable, nothing may go.
TEST_F(MovimentosTest, SangriaLimitadaAoSaldoDoTurno) {
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA=T\r\n");
    const QString limite = Utf8("O valor informado extrapola o limite disponível para sangria no caixa de R$ ");
    // The shift opened with 100,00.
    TelaMovimentoCaixa t(TipoMovimento::Sangria);
    preencha(t, "1", "111", "100,01");
    operador.responda(mrOk);
    t.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto, limite + "100,00.");
    EXPECT_EQ(t.resultado(), 0);
    t.definaValor("60,00");
    operador.responda(mrYes);
    operador.conduza("TfrmMyTimerDialog", [](QDialog&) { return int(mrYes); });  // another one
    t.btnOkClick();
    EXPECT_EQ(t.resultado(), 0);
    t.definaValor("40,01");
    operador.responda(mrOk);
    t.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto, limite + "40,00.");
    t.definaValor("40,00");
    operador.responda(mrYes);
    operador.conduza("TfrmMyTimerDialog", [](QDialog&) { return int(mrNo); });
    t.btnOkClick();
    EXPECT_EQ(t.resultado(), 1);
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria), Valor::deInteiro(100));

    // A shift whose cash cannot be worked out allows nothing.
    rode({"DELETE FROM CAIXAS_TOTAL"});
    insiraTurno(turno(Turno, 1, 1, "15/12/2026", {}, Valor::deInteiro(100)));
    TelaMovimentoCaixa u(TipoMovimento::Sangria);
    preencha(u, "1", "111", "0,01");
    rode({"DELETE FROM CAIXAS_TOTAL"});
    operador.responda(mrOk);
    u.btnOkClick();
    EXPECT_EQ(operador.pedidos().last().texto, limite + "0,00.");
    // Without the option the cash in hand limits nothing.
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA=F\r\n");
    EXPECT_FALSE(LeiaOpcoesSangria().LimitarAoSaldo);
}

// The close of a shift as its closing notes it on the database server's clock, that many
// seconds ago on that clock (negative: ahead of it).
QString notaFechamento(int32_t turno, int segundosAtras) {
    return QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES ('FECHAMENTO TURNO "
                          "SERVIDOR', '%1', '', cast(dateadd(%2 second to current_timestamp) as varchar(24))) "
                          "MATCHING (SESSAO, CHAVE, USUARIO)")
        .arg(turno)
        .arg(-segundosAtras);
}

// The two hours count on the database server's clock, which noted the close: the till's clock set
// back three hours or forward three hours offers the shift closed 1 h 59 min ago and not the one
// closed 2 h 1 min ago; a close ahead of that clock (set back since), or one noted by no closing
// (an earlier version's), has an unknown age and is not offered.
TEST_F(MovimentosTest, SangriaExtemporaneaContaAsDuasHorasNoRelogioDoServidor) {
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nPERMITIR_LANCAMENTO_EXTEMPORANEO=T\r\nNUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1\r\n");
    graveCaixa(2, "LOJA");
    for (const auto& [codigo, hora, idade] : {std::tuple{2000010, "08:21", 119 * 60}, std::tuple{2000011, "08:19", 121 * 60},
                                              std::tuple{2000012, "10:30", -10 * 60}, std::tuple{2000013, "09:00", 0}}) {
        RegCaixaTotal t = turno(codigo, 2, 2, "14/12/2026", "15/12/2026");
        t.grave<"HORA_FECHAMENTO">(QString::fromLatin1(hora));
        t.grave<"CODIGOPEMU_OPERADOR">(502);
        insiraTurno(t);
        if (codigo != 2000013) rode({notaFechamento(codigo, idade)});
    }
    for (const int passo : {-3 * 3600, 3 * 3600}) {
        SCOPED_TRACE(passo);
        relogio.ajuste(relogio.agora().addSecs(passo));
        TelaMovimentoCaixa tela(TipoMovimento::Sangria);
        ASSERT_TRUE(tela.Prepare(Turno));
        ASSERT_TRUE(tela.extemporaneoPermitido());
        tela.ListeCaixasExtemporaneos();
        ASSERT_EQ(tela.CaixasExtemporaneos().size(), 1);
        EXPECT_EQ(tela.CaixasExtemporaneos()[0].turno, 2000010);
        relogio.ajuste(relogio.agora().addSecs(-passo));
    }
}

// F10: a withdrawal on a shift closed less than two hours ago, in the name of its operator once
// he confirms his back-office password; the shift is exported again.
TEST_F(MovimentosTest, SangriaExtemporaneaNumTurnoFechadoHaMenosDeDuasHoras) {
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nPERMITIR_LANCAMENTO_EXTEMPORANEO=T\r\nNUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1\r\n");
    // Closed at 08:21 (1 h 59 min ago), at 08:19 (too long ago) and yesterday.
    graveCaixa(2, "LOJA");
    for (const auto& [codigo, data, hora, idade] : {std::tuple{2000010, "15/12/2026", "08:21", 119 * 60},
                                                    std::tuple{2000011, "15/12/2026", "08:19", 121 * 60},
                                                    std::tuple{2000012, "14/12/2026", "09:00", 25 * 3600}}) {
        RegCaixaTotal t = turno(codigo, 2, 2, "14/12/2026", data);
        t.grave<"HORA_FECHAMENTO">(QString::fromLatin1(hora));
        t.grave<"CODIGOPEMU_OPERADOR">(502);
        insiraTurno(t);
        rode({notaFechamento(codigo, idade)});
    }
    // A station run from the back office sends the closed shift again.
    configCaixa().CadastrosSomenteGerencial = true;
    QList<int32_t> reexportados;
    bool exportacaoFalha = true;
    const ExportacaoTurno exporte = [&](int32_t turno) {
        reexportados << turno;
        return !exportacaoFalha;
    };
    TelaMovimentoCaixa tela(TipoMovimento::Sangria);
    ASSERT_TRUE(tela.Prepare(Turno));
    ASSERT_TRUE(tela.extemporaneoPermitido());
    tela.ListeCaixasExtemporaneos();
    ASSERT_EQ(tela.pagina(), TelaMovimentoCaixa::Pagina::Caixas);
    ASSERT_EQ(tela.CaixasExtemporaneos().size(), 1);
    const TelaMovimentoCaixa::CaixaExtemporaneo c = tela.CaixasExtemporaneos()[0];
    EXPECT_EQ(QStringList({c.abertura, c.fechamento, c.caixa, c.funcionario}),
              QStringList({Utf8("14/12/2026 às 06:00"), Utf8("15/12/2026 às 08:21"), "LOJA", "PEDRO"}));

    // A wrong password keeps the list; then two more minutes on the server's clock make the shift
    // too old.
    tela.SelecioneCaixaExtemporaneo(0);
    EXPECT_EQ(cadastros.pedidosSenhaRetaguarda, QStringList{"PEDRO, informe sua senha para prosseguir."});
    EXPECT_EQ(tela.pagina(), TelaMovimentoCaixa::Pagina::Caixas);
    EXPECT_FALSE(tela.extemporaneo());
    rode({notaFechamento(2000010, 121 * 60)});
    operador.responda(mrOk);
    operador.responda(mrOk);
    tela.SelecioneCaixaExtemporaneo(0);
    EXPECT_TRUE(operador.pedidos()[operador.pedidos().size() - 2].texto.startsWith(
        Utf8("O limite de horário para lançamento de sangria no caixa selecionado foi extrapolado.")));
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(
        Utf8("Nenhum caixa para lançamento extemporâneo de sangria foi localizado!")));
    EXPECT_EQ(tela.pagina(), TelaMovimentoCaixa::Pagina::Cadastro);

    // Back within the limit: the right password gives the shift and its operator.
    rode({notaFechamento(2000010, 119 * 60)});
    tela.ListeCaixasExtemporaneos();
    cadastros.senhaRetaguarda = {{2, true}};
    tela.SelecioneCaixaExtemporaneo(0);
    ASSERT_TRUE(tela.extemporaneo());
    EXPECT_EQ(tela.pagina(), TelaMovimentoCaixa::Pagina::Cadastro);
    EXPECT_EQ(tela.Caixa(), "LOJA");
    EXPECT_EQ(tela.VendedorNome(), "PEDRO");
    tela.definaFormaPG("1");
    tela.FormaPGExit();
    tela.definaValor("12,00");
    operador.responda(mrYes);
    operador.conduza("TfrmMyTimerDialog", [](QDialog&) { return int(mrNo); });
    tela.btnOkClick();
    EXPECT_EQ(tela.resultado(), 1);
    // The screen closed: its opener sends the shift again.
    ASSERT_EQ(tela.reexportacoes().size(), 1);
    for (const ReexportacaoTurno& r : tela.reexportacoes()) ReexporteTurnoExtemporaneo(r.turno, r.marcada, exporte);
    QList<RegSangria> sangrias;
    ASSERT_TRUE(LeiaSangriasTurno(2000010, TipoSangria::Sangria, sangrias));
    ASSERT_EQ(sangrias.size(), 1);
    EXPECT_EQ(sangrias[0].leia<"CODPEMU_FUNCIONARIO">(), 502);
    EXPECT_EQ(sangrias[0].leia<"VALOR">(), Valor::deInteiro(12));
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria), Valor());
    EXPECT_EQ(valores("SELECT COD_CAIXA FROM SANGRIA_MAIN"), QStringList{"2000010"});
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(2000010, lancamentos));
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(lancamentos[0].leia<"VALOR">(), Valor::deInteiro(12));
    EXPECT_EQ(reexportados, QList<int32_t>{2000010});
    // The export failed: the shift stays owed, and the next start or list sends it.
    EXPECT_EQ(ExportacoesCaixaPendentes(), QList<int32_t>{2000010});
    exportacaoFalha = false;
    ConcluaExportacoesPendentes(exporte);
    EXPECT_EQ(reexportados, (QList<int32_t>{2000010, 2000010}));
    EXPECT_TRUE(ExportacoesCaixaPendentes().isEmpty());
}

// The keys of the withdrawal screen: F2 shows the list page and ESC brings the entry back; F10
// shows the closed shifts and Enter takes the selected one, its operator fixed.
TEST_F(MovimentosTest, TeclasDaTelaDeSangria) {
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nPERMITIR_LANCAMENTO_EXTEMPORANEO=T\r\n");
    RegCaixaTotal fechado = turno(2000020, 1, 2, "15/12/2026", "15/12/2026");
    fechado.grave<"HORA_FECHAMENTO">(QStringLiteral("09:50"));
    fechado.grave<"CODIGOPEMU_OPERADOR">(502);
    insiraTurno(fechado);
    rode({notaFechamento(2000020, 30 * 60)});
    cadastros.senhaRetaguarda = {{2, true}};
    RegSangria r;
    r.grave<"COD_CAIXA">(Turno);
    r.grave<"VALOR">(Valor::deInteiro(30));
    r.grave<"CODPEMU_FUNCIONARIO">(501);
    ASSERT_EQ(GraveRegistroSangria(r), 0);
    const auto tecle = [](QWidget& w, int tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    };
    const auto pagina = [](QDialog& d) {
        auto* paginas = d.findChild<QStackedWidget*>();
        return paginas && paginas->currentWidget() ? paginas->currentWidget()->objectName() : QString();
    };
    operador.conduza(TfrmVendas_Movimento::NomeForma, [&](QDialog& d) {
        EXPECT_EQ(pagina(d), "CAD");
        tecle(d, Qt::Key_F2);
        EXPECT_EQ(pagina(d), "LISTA");
        auto* lista = d.findChild<QTableWidget*>("ListaRegistrados");
        EXPECT_EQ(lista->rowCount(), 1);
        if (lista->rowCount() == 1) EXPECT_EQ(lista->item(0, 2)->text(), " JOANA");
        EXPECT_EQ(d.findChild<QLabel*>("TotalRegistrados")->text(), "Total R$ 30,00");
        tecle(d, Qt::Key_Escape);
        EXPECT_EQ(pagina(d), "CAD");
        tecle(d, Qt::Key_F10);
        EXPECT_EQ(pagina(d), "CAIXAS");
        EXPECT_EQ(d.findChild<QTableWidget*>("CaixasExtemporaneos")->rowCount(), 1);
        tecle(d, Qt::Key_Return);
        EXPECT_EQ(pagina(d), "CAD");
        EXPECT_TRUE(d.findChild<QLabel*>("pnlExtemporaneo")->isVisibleTo(&d));
        EXPECT_FALSE(d.findChild<QLineEdit*>("CodVendedor")->isEnabled());
        EXPECT_EQ(d.findChild<QLineEdit*>("VendedorNome")->text(), "PEDRO");
        return 2;
    });
    EXPECT_EQ(TfrmVendas_Movimento::Execute(TipoMovimento::Sangria, Turno), 2);
    EXPECT_EQ(cadastros.pedidosSenhaRetaguarda.size(), 1);
}
