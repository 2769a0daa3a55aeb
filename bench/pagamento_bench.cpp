// The payment of a five-item sale through the payment screen's rules, as the operator types it
// (a debit card line and a cash line), up to its confirmation written into the open
// document's header. No fiscal printer: the device's time is left out.
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "coupon/tela_vendas_cupom.h"
#include "payment/config_pagamento.h"
#include "payment/pagamento.h"
#include "payment/tela_pagamento.h"
#include "registry/demo/cadastros_demo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace pagamento_bench {

namespace {

class Tela final : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString CupomNumero() const override { return QStringLiteral("000042"); }
    Valor SubTotal() const override { return TextoToValor(QStringLiteral("52,50")); }
};

// Nothing on this road asks the operator; a question would mean the payment went astray.
class OperadorMudo final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& pedido) override {
        perguntas << pedido.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        perguntas << nome;
        return mrCancel;
    }
    QStringList perguntas;
};

void linha(TelaPagamento& t, int n, const QString& forma, const QString& valor) {
    t.focalize(TelaPagamento::forma(n));
    t.digite(TelaPagamento::forma(n), forma);
    t.Enter();
    t.digite(TelaPagamento::valor(n), valor);
    t.Enter();
}

void BM_PagamentoCincoItensSemImpressora(benchmark::State& state) {
    QTemporaryDir dir;
    EstadoMain& m = frmMain();
    m.definaPastas(dir.path());
    QDir().mkpath(m.PastaDados);
    QDir().mkpath(m.PastaPDV);
    QDir().mkpath(m.PastaLog);
    m.PortaECF = 0;
    configPagamento() = ConfigPagamento();
    if (!CrieCadastrosDemo(dir.path() + '/')) {
        state.SkipWithError("demo registry not written");
        return;
    }
    Tela tela;
    DocumentoEmMemoria buffer;
    RegCupom cabecalho;
    cabecalho.grave<"COD_CAIXA">(7);
    for (int k = 0; k < 4; ++k) cabecalho.grave<"FORMAPG_COD">(-1, k);
    buffer.BUFFER_GraveCupom(cabecalho);
    for (int n = 1; n <= 5; ++n) {
        RegCupomProduto r;
        r.grave<"NUMERO_ITEM">(n);
        r.grave<"PRODUTO_COD">(100 + n);
        r.grave<"QUANTIDADE">(Valor::deInteiro(1));
        r.grave<"PRECO_VENDA">(TextoToValor(QStringLiteral("10,50")));
        r.grave<"TOTAL">(TextoToValor(QStringLiteral("10,50")));
        buffer.BUFFER_AddProduto(r);
    }
    OperadorMudo mudo;
    instaleOperador(&mudo);
    int recusas = 0;
    for (auto _ : state) {
        ContextoPagamento c = ContextoDaTela(tela, buffer);
        TelaPagamento t(c);
        t.FormShow();
        linha(t, 1, QStringLiteral("3"), QStringLiteral("30"));
        linha(t, 2, QStringLiteral("1"), QStringLiteral("22,50"));
        t.btnOkClick();
        if (t.resultado().resultado != 1) ++recusas;
        benchmark::DoNotOptimize(t.resultado().troco);
    }
    instaleOperador(nullptr);
    if (recusas || !mudo.perguntas.isEmpty())
        state.SkipWithError(("a payment was not recorded: " + mudo.perguntas.value(0)).toStdString().c_str());
}
BENCHMARK(BM_PagamentoCincoItensSemImpressora)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace pagamento_bench
