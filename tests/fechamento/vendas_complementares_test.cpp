// The complementary sales of a shift closing on an electronic-document till: the differences this
// machine's closing marked are sold through the screen's item entry, in cash documents kept under
// the legal limit, each checked as stored; other machines' marks and old marks are left alone.
#include "fechamento_teste.h"

#include "cash/bd_caixa.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"

namespace {

struct Marca {
    int32_t tipo = 0;
    int32_t codigo = 0;
    QString quantidade;  // three decimals
    QString maquina;
    int64_t idade = 0;   // seconds before now
};

class VendasComplementares : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaFechCxVdaCompl") && p.banco == BancoEsquema::Servidor)
                TBDVersion::RodePasso(p);
        maquina_ = frmMain().NomeMaquina;
        frmMain().ModoDFeAtivo = true;
        // The coupon's own closing without its document request, which is the electronic-document
        // tests' business; no fiscal printer, as on such a till.
        portaECF_ = frmMain().PortaECF;
        frmMain().PortaECF = 0;
        servicosVendas().FecheCupom = [this] {
            frmMain().ModoDFeAtivo = false;
            const bool fechado = FecheCupom(&tela(), tela().documento(), EtapasFechamentoDaTela(tela()));
            frmMain().ModoDFeAtivo = true;
            return fechado;
        };
        RegBico bico;
        ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
        bico_ = bico.chave();
        ASSERT_EQ(ReturnPrecoBico_ByCodigoVenda(1), TextoToValor3Dec("5,899"));
        // An electronic document's item needs its PIS and COFINS data.
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), p));
        const QString codigo = QString::number(p.leia<"CODIGOPEMU">()), tipo = QString::number(p.leia<"TIPO">());
        cadastros().DadosAuxiliaresProdutos.insira(codigo.toInt(), tipo.toInt(),
                                                   {codigo, tipo, "01", "1,65", "01", "7,60", "", "", "", "0"});
    }
    void TearDown() override {
        frmMain().ModoDFeAtivo = false;
        frmMain().PortaECF = portaECF_;
        frmMain().UF.clear();
        FechamentoTeste::TearDown();
    }
    // The operator's part of a run: the notice, then the payment screen of each document, which
    // closes itself in cash.
    void dialogo() {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            dialogos_ << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
            return int(mrOk);
        });
    }
    Valor agora() {
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        return BD().FB_DataHoraServidor(*q);
    }
    void marque(const QList<Marca>& marcas) {
        const int64_t s = agora().parteInteira();
        QStringList sql;
        for (const Marca& m : marcas)
            sql << QStringLiteral("INSERT INTO FECHCX_VDACOMPL (COD_CAIXA, DATAHORA_PENDENCIA, MACHINE_NAME, TIPO_PRODUTO, "
                                  "CODIGO_PRODUTO, QDE, ENCERRANTE_FINAL) VALUES (%1, %2, '%3', %4, %5, %6, 12345.678)")
                       .arg(turno_)
                       .arg(s - m.idade)
                       .arg(m.maquina.isEmpty() ? maquina_ : m.maquina)
                       .arg(m.tipo)
                       .arg(m.codigo)
                       .arg(m.quantidade);
        sqlServidor(sql);
    }
    QStringList marcasRestantes() {
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        q.prepare(QStringLiteral("SELECT MACHINE_NAME, COD_CAIXA FROM FECHCX_VDACOMPL ORDER BY MACHINE_NAME, COD_CAIXA"));
        QStringList r;
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo())
                r << q->campo("MACHINE_NAME").texto().trimmed() + "/" + QString::number(q->campo("COD_CAIXA").inteiro());
        return r;
    }
    // The totals of the coupons stored after `desde`, in order.
    QList<Valor> cuponsDesde(int32_t desde) {
        QList<Valor> r;
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        q.prepare(QStringLiteral("SELECT TOTAL FROM CUPOM_MAIN WHERE INDEXFIELD > :K ORDER BY INDEXFIELD"), {{"K", desde}});
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo()) r << q->campo("TOTAL").valor();
        return r;
    }
    // The litres of each coupon stored after `desde`, and the items carry the mark's totalizer.
    QList<Valor> litrosPorCupom(int32_t desde) {
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        q.prepare(QStringLiteral("SELECT SUM(QUANTIDADE) AS Q, MIN(AUTOMACAO_ENC) AS E FROM CUPOM_ITENS WHERE "
                                 "INDEXFIELD_CUPOM_MAIN > :K AND CANCELADO = 'F' GROUP BY INDEXFIELD_CUPOM_MAIN "
                                 "ORDER BY INDEXFIELD_CUPOM_MAIN"),
                  {{"K", desde}});
        QList<Valor> r;
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo()) {
                r << q->campo("Q").valor();
                EXPECT_EQ(q->campo("E").valor(), TextoToValor3Dec("12345,678"));
            }
        return r;
    }
    QString maquina_;
    int portaECF_ = 0;
    int32_t bico_ = 0;
    QStringList dialogos_;
};

}  // namespace

// The legal limit splits a large difference: 2 000 litres at 5,899 make 11 798,00, sold as
// 9 999,00 (1 695,034 litres) and 1 798,99 (the rest of the litres); in MG the limit is 2 999,00.
TEST_F(VendasComplementares, ALargeDifferenceIsSplitAtTheStatesLimit) {
    struct Caso {
        const char* uf;
        const char* litrosMarcados;
        QList<Valor> totais;
        const char* litrosPrimeiro;
    };
    const Caso casos[] = {
        {"SP", "2000.000", {TextoToValor("9999,00"), TextoToValor("1798,99")}, "1695,034"},
        {"MG", "1000.000", {TextoToValor("2999,00"), TextoToValor("2900,00")}, "508,392"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.uf);
        frmMain().UF = QString::fromLatin1(c.uf);
        const int32_t antes = UltimaChaveCupom();
        marque({{0, bico_, c.litrosMarcados}});
        dialogo();
        pagamentosAutomaticos(int(c.totais.size()));
        ASSERT_TRUE(tela().StartAUTOMACAOTimer());
        EXPECT_EQ(cuponsDesde(antes), c.totais);
        // The value of each item reached, so at most a thousandth above the mark per document.
        const QList<Valor> litros = litrosPorCupom(antes);
        Valor soma;
        for (Valor l : litros) soma += l;
        const Valor marcados = TextoToValor3Dec(QString::fromLatin1(c.litrosMarcados).replace('.', ','));
        EXPECT_GE(soma, marcados);
        EXPECT_LE(soma, marcados + TextoToValor3Dec("0,001"));
        EXPECT_EQ(litros.value(0), TextoToValor3Dec(c.litrosPrimeiro));
        EXPECT_TRUE(marcasRestantes().isEmpty());
        EXPECT_FALSE(tela().EmitindoVendasComplementares);
        EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    }
    EXPECT_TRUE(dialogos_.first().startsWith("EMISSÃO AUTOMÁTICA PARA ENCERRAMENTO DO TURNO: ATENÇÃO\r\rO sistema fará"));
}

// Only this machine's live marks are sold; all of this machine's go, of every register; another
// machine's stay for it.
TEST_F(VendasComplementares, OnlyThisMachinesLiveMarksAreSold) {
    const int32_t antes = UltimaChaveCupom();
    marque({{0, bico_, "2.000"},
            {0, bico_, "7.000", {}, 601},
            {0, bico_, "3.000", "OUTRO-PDV"}});
    sqlServidor({QStringLiteral("INSERT INTO FECHCX_VDACOMPL (COD_CAIXA, DATAHORA_PENDENCIA, MACHINE_NAME, TIPO_PRODUTO, "
                                "CODIGO_PRODUTO, QDE, ENCERRANTE_FINAL) VALUES (%1, %2, '%3', 0, %4, 1, 0)")
                     .arg(turno_ + 1)
                     .arg(agora().parteInteira())
                     .arg(maquina_)
                     .arg(bico_)});
    dialogo();
    pagamentosAutomaticos(1);
    ASSERT_TRUE(tela().StartAUTOMACAOTimer());
    EXPECT_EQ(cuponsDesde(antes), QList<Valor>{TextoToValor("11,80")});
    EXPECT_EQ(marcasRestantes(), QStringList{"OUTRO-PDV/" + QString::number(turno_)});

    // A mark past its ten minutes alone: nothing to sell, nothing shown.
    dialogos_.clear();
    marque({{0, bico_, "7.000", {}, 601}});
    EXPECT_TRUE(tela().StartAUTOMACAOTimer());
    EXPECT_EQ(cuponsDesde(antes).size(), 1);
    EXPECT_TRUE(dialogos_.isEmpty());
}

// A mark whose records are gone is reported and skipped; the rest is sold.
TEST_F(VendasComplementares, AMarkWithoutItsRecordsIsSkipped) {
    const int32_t antes = UltimaChaveCupom();
    marque({{1, 987654, "1.000"}, {0, bico_, "1.000"}});
    dialogo();
    dialogo();
    pagamentosAutomaticos(1);
    ASSERT_TRUE(tela().StartAUTOMACAOTimer());
    EXPECT_EQ(cuponsDesde(antes), QList<Valor>{TextoToValor("5,90")});
    ASSERT_GE(dialogos_.size(), 2);
    EXPECT_EQ(dialogos_[1].toStdString(),
              "ATENÇÃO: ATENÇÃO\r\rNÃO foi possível abrir informações do produto tipo \"1\" de código \"987654\" para "
              "registro da venda complementar gerada a partir do processo de fechamento do turno!");
}

// Without a cash payment form the first document cannot close: the run stops, the operator is
// told the closing was abandoned, and nothing is stored.
TEST_F(VendasComplementares, WithoutCashTheRunStopsAndTheClosingIsAbandoned) {
    const int32_t antes = UltimaChaveCupom();
    marque({{0, bico_, "2000.000"}});
    QString descricao;
    RegFormaPagamento dinheiro;
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(ReturnFormaDinheiro(descricao), dinheiro));
    dinheiro.grave<"DELETED">(true);
    ASSERT_EQ(GraveRegistroCadastro(ArquivoDados(QStringLiteral("FORMASPG.DAT")), dinheiro), 0);
    ASSERT_LE(ReturnIndexFormaDinheiro(), 0);
    dialogo();
    dialogo();
    dialogo();
    EXPECT_FALSE(tela().StartAUTOMACAOTimer());
    EXPECT_TRUE(cuponsDesde(antes).isEmpty());
    EXPECT_EQ(pagamentosAutomaticos_, 0);
    ASSERT_FALSE(dialogos_.isEmpty());
    EXPECT_TRUE(dialogos_.last().contains("O processo de encerramento do turno foi abortado")) << dialogos_.last().toStdString();
    EXPECT_TRUE(marcasRestantes().isEmpty());
}
