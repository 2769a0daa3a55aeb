#pragma once
// A station with stored coupons of fixture days, for the Z register's tests: coupons written
// straight into the coupon record files as the storing leaves them.
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

#include <QVector>

inline Valor V(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

struct ItemFixture {
    Valor total;
    Valor aliquota;
    bool icmsst = false;
    int tipo = 0;
    bool cancelado = false;
    Valor descAcresItem;
    int32_t bico = 0;    // a fuel item's nozzle record index
    Valor quantidade;    // zero: one unit
};

struct CupomFixture {
    int32_t chave = 0;
    QString data;  // DD/MM/YYYY
    int32_t coo = 0;
    int32_t ecf = 1;
    bool cancelado = false;
    Valor descAcres;
    QVector<ItemFixture> itens;
    int32_t ccf = 1;
    int32_t reducao = 1;
    QString dataMovimento;  // the fiscal day; empty: the issue day
};

inline void GraveCupomFixture(const CupomFixture& c) {
    RegCupom r;
    r.grave<"INDEXFIELD">(c.chave);
    r.grave<"DATA">(c.data);
    r.grave<"HORA">(QStringLiteral("10:00"));
    r.grave<"CANCELADO">(c.cancelado);
    r.grave<"NUMERO_COO">(c.coo);
    r.grave<"NUMERO_CCF">(c.ccf);
    r.grave<"IDCOPIA">(c.ecf);
    r.grave<"COD_CAIXA">(1);
    r.grave<"DESCACRES">(c.descAcres);
    Valor total;
    for (const ItemFixture& i : c.itens)
        if (!i.cancelado) total += i.total;
    r.grave<"TOTAL">(total + c.descAcres);
    const int32_t dia = DataToDiaSerial(c.data);
    const int32_t movimento = c.dataMovimento.isEmpty() ? dia : DataToDiaSerial(c.dataMovimento);
    r.grave<"DATA_MOVIMENTO">(QString::number(movimento));
    r.grave<"NUMERO_REDUCAO">(QString::number(c.reducao));
    r.grave<"FORMAPG_COD">(1, 0);
    r.grave<"VALOR">(total + c.descAcres, 0);
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), r, true), 0);
    int n = 0;
    for (const ItemFixture& i : c.itens) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(c.chave);
        p.grave<"NUMERO_ITEM">(++n);
        p.grave<"CANCELADO">(i.cancelado);
        p.grave<"TIPOITEM">(i.tipo);
        p.grave<"PRODUTO_COD">(n);
        p.grave<"QUANTIDADE">(i.quantidade.zero() ? Valor::deInteiro(1) : i.quantidade);
        p.grave<"BICO_COD">(i.bico);
        p.grave<"ALIQUOTA_ICMS">(i.aliquota);
        p.grave<"ICMSST">(i.icmsst);
        p.grave<"PRECO_VENDA">(i.total);
        p.grave<"TOTAL">(i.total);
        p.grave<"DESCACRES_ITEM">(i.descAcresItem);
        p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true), 0);
    }
    RegCupomIDX e;
    e.grave<"DIA">(dia);
    e.grave<"INDEXFIELD">(c.chave);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
    RegCupomDTM d;
    d.grave<"DATA_MOVIMENTO">(movimento);
    d.grave<"INDEXFIELD">(c.chave);
    d.grave<"NUMERO_REDUCAO">(c.reducao);
    d.grave<"IDCOPIA">(c.ecf);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDTM(), d, true), 0);
}

class FiscalTeste : public ::testing::Test {
protected:
    FiscalTeste() {
        frmMain().NumeroPDV = 1;
        frmMain().NumeroSerieECF = QStringLiteral("BE0000000001");
        frmMain().PortaECF = 0;
    }
    void grave(const QVector<CupomFixture>& cupons) {
        for (const CupomFixture& c : cupons) GraveCupomFixture(c);
    }
    // A stored Z record of a day, as typed by hand, with the grand totals of its day.
    int32_t zManual(const QString& data, int32_t ecf, int32_t reducoes, Valor gtInicial, Valor bruta,
                    int32_t ultimoCOO = 0) {
        RegReducaoZ r;
        r.grave<"DATA">(DataToDiaSerial(data));
        r.grave<"NUMEROECF">(ecf);
        r.grave<"REDUCOES">(reducoes);
        r.grave<"REINICIOS">(1);
        r.grave<"ULTIMOCOO">(ultimoCOO);
        r.grave<"GTINICIAL">(gtInicial);
        r.grave<"VENDABRUTA">(bruta);
        r.grave<"GTFINAL">(gtInicial + bruta);
        return RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), Valor()}}, true);
    }

    EstacaoTemporaria estacao;
};
