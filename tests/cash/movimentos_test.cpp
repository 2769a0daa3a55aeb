// The cash movements of a shift: a withdrawal, a supply and an expense typed on their screen's
// logic move the shift's cash in hand and land once in their own files.
#include "caixa_fixture.h"

#include "cash/config_caixa.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/sangrias.h"
#include "cash/movimentos/tela_movimento.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

#include "support/janelas.h"

#include <QFile>
#include <QLineEdit>

namespace {

constexpr int32_t Turno = 2000002;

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
        frmMain().NumeroPDV = 3;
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
        if (t.tipo() == TipoMovimento::Despesa) {
            operador.responda(0);  // the expense pick list: its first row
            t.definaTipo("LIM");
            t.TipoExit();
        } else {
            t.definaFormaPG("1");
            t.FormaPGExit();
        }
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
};

TEST_F(MovimentosTest, CadaMovimentoMudaOCaixaDoTurnoUmaVez) {
    const CasoMovimento casos[] = {
        {TipoMovimento::Sangria, "150,00", -Valor::deInteiro(150), TipoLancamento::Saida, 1},
        {TipoMovimento::Suprimento, "80,50", TextoToValor("80,50"), TipoLancamento::Suprimento, 0},
        {TipoMovimento::Despesa, "15,75", -TextoToValor("15,75"), TipoLancamento::Saida, 1},
        {TipoMovimento::Sangria, "1.234,56", -TextoToValor("1234,56"), TipoLancamento::Saida, 1},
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
        EXPECT_EQ(l.leia<"FORMAPG">(0), -1);
        EXPECT_EQ(l.leia<"OPERADOR">(), c.tipo == TipoMovimento::Despesa ? Valor::deInteiro(501) : Valor());
        EXPECT_FALSE(QFile::exists(ArquivoMovimentoPendente()));
    }
    int n = 0;
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Sangria, &n), TextoToValor("1384,56"));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(TotalSangriasTurno(Turno, TipoSangria::Suprimento, &n), TextoToValor("80,50"));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(TotalDespesasCaixa(Turno, n), TextoToValor("15,75"));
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
    for (TipoMovimento tipo : {TipoMovimento::Sangria, TipoMovimento::Suprimento, TipoMovimento::Despesa}) {
        TelaMovimentoCaixa tela(tipo);
        preencha(tela, "2", "222", "10,00");
        cadastros.acessoNegado = {2};
        cadastros.opcoesVerificadas.clear();
        tela.btnOkClick();
        EXPECT_EQ(tela.resultado(), 0);
        EXPECT_EQ(cadastros.opcoesVerificadas,
                  QList<int>{tipo == TipoMovimento::Sangria ? 9 : tipo == TipoMovimento::Suprimento ? 8 : 10});
        cadastros.acessoNegado.clear();
    }
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(Turno, lancamentos));
    EXPECT_TRUE(lancamentos.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));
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

// A supply the printer refuses is stored nowhere and the screen stays open.
TEST_F(MovimentosTest, SuprimentoRecusadoPelaImpressoraNaoGrava) {
    QList<Valor> impressos;
    servicosCaixa().RegistreSuprimentoECF = [&](Valor v) {
        impressos << v;
        return false;
    };
    TelaMovimentoCaixa tela(TipoMovimento::Suprimento);
    preencha(tela, "1", "111", "25,00");
    operador.responda(mrYes);
    tela.btnOkClick();
    EXPECT_EQ(impressos, QList<Valor>{Valor::deInteiro(25)});
    EXPECT_EQ(tela.resultado(), 0);
    EXPECT_EQ(saldo(), Valor::deInteiro(100));
}

// A withdrawal noted and then interrupted is finished by the next attempt, each place written
// once however many times the finishing runs.
TEST_F(MovimentosTest, MovimentoInterrompidoECompletadoUmaVez) {
    const char* paradas[] = {"lancamento", "registro", "fim"};
    int32_t rodada = 0;
    for (const char* parada : paradas) {
        SCOPED_TRACE(parada);
        const int32_t turno = Turno + 10 + rodada++;
        insiraTurno(CaixaTest::turno(turno, 1, 1));
        MovimentoCaixa m;
        m.tipo = TipoMovimento::Sangria;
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
        EXPECT_EQ(TotalSangriasTurno(turno, TipoSangria::Sangria, &n), Valor::deInteiro(7));
        EXPECT_EQ(n, 1);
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
    for (TipoMovimento tipo : {TipoMovimento::Sangria, TipoMovimento::Suprimento, TipoMovimento::Despesa}) {
        TfrmVendas_Movimento form(tipo);
        ASSERT_TRUE(form.logica().Prepare(Turno));
        SCOPED_TRACE(form.windowTitle().toStdString());
        EXPECT_NE(form.findChild<QLineEdit*>(tipo == TipoMovimento::Despesa ? "Tipo" : "FormaPG"), nullptr);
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
