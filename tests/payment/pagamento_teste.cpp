#include "payment/pagamento_teste.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"
#include "payment/estado_teste.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList linhasJornal() {
    QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = Codec::deWin1252(f.readAll()).split("\r\n");
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

void graveForma(int32_t indice, int32_t codigoPemu, const QString& descricao, int tipo, int comunicacao,
                bool naoAceitaTroco) {
    RegFormaPagamento r;
    r.grave<"INDEXFIELD">(indice);
    r.grave<"CODIGOPEMU">(codigoPemu);
    r.grave<"CODIGOID">(indice);
    r.grave<"DESCRICAO">(descricao);
    r.grave<"DESCRICAOFISCAL">(descricao);
    r.grave<"TIPO">(tipo);
    r.grave<"COMUNICACAO">(comunicacao);
    r.grave<"NAOACEITATROCO">(naoAceitaTroco);
    ASSERT_EQ(GraveFormaPagamento(r), 0);
}

}  // namespace

ViaCartao CaminhoCartaoTeste::via(int32_t forma) {
    return forma == FormaTeste::CartaoTEF ? ViaCartao::Dedicada : ViaCartao::Nenhuma;
}

TransacaoCartao CaminhoCartaoTeste::realize(const PedidoCartao& pedido) {
    pedidos << pedido;
    if (aoRealizar) aoRealizar();
    TransacaoCartao t;
    t.via = ViaCartao::Dedicada;
    t.aprovado = aprovar;
    t.documento = pedido.documento;
    t.nsu = QString::number(1000 + pedidos.size());
    t.dadosCartao = dadosCartao;
    return t;
}

PagamentoTeste::PagamentoTeste() : relogio_(QDateTime(QDate(2024, 3, 15), QTime(10, 30))) {
    instaleRelogio(&relogio_);
    instalePausaECF([this](int ms) { relogio_.avance(ms); });
    EstadoMain& e = frmMain();
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    e.TEFDedicadaAtiva = false;
    e.FormasPagamentoVenda.clear();
    e.ValoresFormasPagamentoVenda.clear();
    estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
    configPagamento() = ConfigPagamento();
    DescarteBemaFI32Simulada();
    EXPECT_TRUE(CrieCadastrosDemo(estacao_.pasta()));
    graveForma(FormaTeste::CartaoTEF, 6, "CARTAO TEF", 4, 1, true);
    graveForma(FormaTeste::Outros, 7, "OUTROS", 7, 0, false);
    graveForma(FormaTeste::ValeFrete, CodigoFormaPemu::ValeFrete, "VALE-FRETE", 7, 0, true);
    {
        ECFSimulado ecf(PastaECFSimulado());
        ecf.programaAliquota(Valor::deInteiro(18), false);
        for (const char* forma : {"CHEQUE", "CARTAO DEBITO", "CARTAO CREDITO", "VALE CLIENTE", "CARTAO TEF", "VALE-FRETE"})
            ecf.programaFormaPagamento(QString::fromLatin1(forma));
    }
    QFile::remove(caminho(PastaECFSimulado(), "JORNAL.TXT"));
}

PagamentoTeste::~PagamentoTeste() {
    instaleCaminhoCartao(nullptr);
    ImpFiscal_FechaPorta();
    DescarteBemaFI32Simulada();
    instalePausaECF(nullptr);
    instaleRelogio(nullptr);
    LimpeEstadoPagamento();
    configPagamento() = ConfigPagamento();
}

void PagamentoTeste::abraVenda(const QList<ItemVendaTeste>& itens) {
    QString retorno;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno), 0) << retorno.toStdString();
    RegCupom cabecalho;
    cabecalho.grave<"DATA">(QStringLiteral("15/03/2024"));
    cabecalho.grave<"HORA">(QStringLiteral("10:30"));
    cabecalho.grave<"COD_CAIXA">(7);
    cabecalho.grave<"NUMERO_COO">(impressora().COO);
    for (int k = 0; k < 4; ++k) cabecalho.grave<"FORMAPG_COD">(-1, k);
    buffer_.BUFFER_GraveCupom(cabecalho);
    Valor subTotal;
    uint16_t n = 0;
    for (const ItemVendaTeste& i : itens) {
        ++n;
        ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, QString::number(100 + n), i.descricao, "01", i.quantidade, false,
                                                  i.preco, "UN", "0,00", false, "0,00", "0,00", 0, retorno),
                  0);
        RegCupomProduto r;
        r.grave<"NUMERO_ITEM">(n);
        r.grave<"PRODUTO_COD">(100 + n);
        r.grave<"PRODUTO_DESC">(i.descricao);
        r.grave<"QUANTIDADE">(TextoToValor3Dec(i.quantidade));
        r.grave<"PRECO_VENDA">(TextoToValor3Dec(i.preco));
        const Valor total = TextoToValor3Dec(i.quantidade).vezes(TextoToValor3Dec(i.preco)).corte(2);
        r.grave<"TOTAL">(total);
        buffer_.BUFFER_AddProduto(r);
        subTotal += total;
    }
    tela_.numero = IntToStrZeros(6, impressora().COO);
    tela_.subTotal = subTotal;
    contexto_ = ContextoDaTela(tela_, buffer_);
    contexto_.dataCaixa = QStringLiteral("14/03/2024");
    contexto_.servicos.graveCabecalhoAberto = [this](const RegCupom& c) {
        cabecalhosGravados_ << c;
        return true;
    };
    contexto_.servicos.graveItemAberto = [this](const RegCupomProduto& item) {
        buffer_.BUFFER_AddProduto(item);
        return true;
    };
    jornalNovo();
}

ResultadoPagamento PagamentoTeste::pague(const std::function<void(TelaPagamento&)>& acao) {
    roteiro(acao);
    return exiba();
}

void PagamentoTeste::roteiro(const std::function<void(TelaPagamento&)>& acao) {
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [acao](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        acao(t);
        return t.fechada() ? t.resultado().resultado : 0;
    });
}

void PagamentoTeste::linha(TelaPagamento& t, int n, const QString& forma, const QString& valor) {
    t.focalize(TelaPagamento::forma(n));
    t.digite(TelaPagamento::forma(n), forma);
    t.Enter();
    if (t.fechada() || t.foco() != TelaPagamento::valor(n)) return;
    t.digite(TelaPagamento::valor(n), valor);
    t.Enter();
}

void PagamentoTeste::espereDialogo(const QString& titulo, const QString& texto, int resposta) {
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [titulo, texto, resposta](QDialog& d) {
        auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
        EXPECT_EQ(dialogo.logica().titulo().toStdString(), titulo.toStdString());
        EXPECT_EQ(dialogo.logica().mensagem().toStdString(), texto.toStdString());
        return resposta;
    });
}

void PagamentoTeste::espereMensagem(const QString& texto, int resposta) {
    (void)texto;
    operador_.responda(resposta);
}

EstadoECFSimulado PagamentoTeste::impressora() const { return ECFSimulado(PastaECFSimulado()).dados(); }

QStringList PagamentoTeste::jornalNovo() {
    const QStringList todas = linhasJornal();
    const QStringList novas = todas.mid(jornalLido_);
    jornalLido_ = int(todas.size());
    return novas;
}

QStringList PagamentoTeste::impresso() const {
    QStringList r;
    for (const QString& l : linhasJornal())
        if (l.startsWith("IMP ")) r << l.mid(4).trimmed();
    return r;
}

QStringList PagamentoTeste::comandos() const {
    QStringList r;
    for (const QString& l : linhasJornal())
        if (l.startsWith("CMD ")) r << l.mid(4);
    return r;
}
