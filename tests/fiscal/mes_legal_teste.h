#pragma once
// A fixture month for the legal files: a station with products, a nozzle, printer coupons of two
// days on ECF 1 with their Z records, NF-e and série D documents, all written into the record
// files as the storing leaves them. The golden totals are worked out here from the documents
// themselves, never from the writers.
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/encerrantes_z.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QVector>

inline Valor VL(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

struct ItemDoc {
    int32_t produto = 0;  // product key; for a fuel (tipo 1) the nozzle's
    int tipo = 0;
    Valor quantidade, total;
    Valor aliquota;
    bool cancelado = false;
    Valor descAcres;
    bool icmsst = false;
};

struct Doc {
    int32_t chave = 0;
    QString data;
    int32_t coo = 0;
    int32_t ccf = 1;  // -55 NF-e, -9 série D
    bool cancelado = false;
    int32_t cliente = 0;
    Valor serieD;
    QVector<ItemDoc> itens;
};

struct ProdutoFixture {
    int32_t chave;
    const char* codigo;
    int tipo;
    const char* descricao;
    int unidade;
    const char* aliquota;
    bool st;
    const char* preco;
};

// Products: 1 oil 18 %, 2 wash (service, ISS 5 %), 3 petrol (fuel, 25 %), 4 water (substitution).
inline const ProdutoFixture ProdutosMes[] = {
    {1, "7891000100103", 0, "OLEO MOTOR 1L", 0, "18", false, "35"},
    {2, "200", 2, "LAVAGEM SIMPLES", 0, "5", false, "40"},
    {3, "300", 1, "GASOLINA COMUM", 1, "25", false, "6,199"},
    {4, "7894900011517", 0, "AGUA MINERAL 500ML", 0, "0", true, "3,5"},
};

inline void GraveDoc(const Doc& d) {
    RegCupom r;
    r.grave<"INDEXFIELD">(d.chave);
    r.grave<"DATA">(d.data);
    r.grave<"HORA">(QStringLiteral("10:00"));
    r.grave<"CANCELADO">(d.cancelado);
    r.grave<"NUMERO_COO">(d.coo);
    r.grave<"NUMERO_CCF">(d.ccf);
    r.grave<"IDCOPIA">(1);
    r.grave<"COD_CAIXA">(1);
    r.grave<"CLIENTE_COD">(d.cliente);
    r.grave<"NUMERO_SERIED">(d.serieD);
    Valor total;
    for (const ItemDoc& i : d.itens)
        if (!i.cancelado) total += i.total;
    r.grave<"TOTAL">(total);
    const int32_t dia = DataToDiaSerial(d.data);
    r.grave<"DATA_MOVIMENTO">(QString::number(dia));
    r.grave<"NUMERO_REDUCAO">(QStringLiteral("1"));
    r.grave<"FORMAPG_COD">(1, 0);
    r.grave<"VALOR">(total, 0);
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), r, true), 0);
    int n = 0;
    for (const ItemDoc& i : d.itens) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(d.chave);
        p.grave<"NUMERO_ITEM">(++n);
        p.grave<"CANCELADO">(i.cancelado);
        p.grave<"TIPOITEM">(i.tipo);
        if (i.tipo == 1) {
            p.grave<"BICO_COD">(i.produto);
            p.grave<"PRODUTO_COD">(3);
        } else {
            p.grave<"PRODUTO_COD">(i.produto);
        }
        const ProdutoFixture& prod = ProdutosMes[i.tipo == 1 ? 2 : i.produto - 1];
        p.grave<"PRODUTO_CODBARRAS">(VL(prod.codigo));
        p.grave<"PRODUTO_FIGURACAO">(QString::fromLatin1(prod.descricao));
        p.grave<"PRODUTO_UNMEDIDA">(prod.unidade);
        p.grave<"QUANTIDADE">(i.quantidade);
        p.grave<"ALIQUOTA_ICMS">(i.aliquota);
        p.grave<"ICMSST">(i.icmsst);
        p.grave<"PRECO_VENDA">(i.total);
        p.grave<"TOTAL">(i.total);
        p.grave<"DESCACRES_ITEM">(i.descAcres);
        p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true), 0);
    }
    RegCupomIDX e;
    e.grave<"DIA">(dia);
    e.grave<"INDEXFIELD">(d.chave);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
    RegCupomDTM m;
    m.grave<"DATA_MOVIMENTO">(dia);
    m.grave<"INDEXFIELD">(d.chave);
    m.grave<"NUMERO_REDUCAO">(1);
    m.grave<"IDCOPIA">(1);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDTM(), m, true), 0);
}

inline void GraveCadastrosMes() {
    for (const ProdutoFixture& f : ProdutosMes) {
        RegProduto p;
        p.grave<"INDEXFIELD">(f.chave);
        p.grave<"CODIGOBARRA">(VL(f.codigo));
        p.grave<"TIPO">(f.tipo);
        p.grave<"DESCRICAO">(QString::fromLatin1(f.descricao));
        p.grave<"FIGURACAO">(QString::fromLatin1(f.descricao));
        p.grave<"UNIDADE">(f.unidade);
        p.grave<"ALIQUOTAICMS">(VL(f.aliquota));
        p.grave<"SUBST_TRIBUTARIA">(f.st);
        p.grave<"VENDAFINAL">(VL(f.preco));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true), 0);
    }
    RegBico b;
    b.grave<"INDEXFIELD">(1);
    b.grave<"CodigoVenda">(1);
    b.grave<"CodProduto">(3);
    b.grave<"TanqueLMC">(1);
    ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("BICOS.DAT"), b, true), 0);
    RegCliente c;
    c.grave<"INDEXFIELD">(1);
    c.grave<"CODIGO">(VL("77"));
    c.grave<"NOME">(QStringLiteral("TRANSPORTES EXEMPLO LTDA"));
    c.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    c.grave<"IE">(QStringLiteral("0623079040081"));
    c.grave<"UF">(QStringLiteral("MG"));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), c, true), 0);
}

// The month: March 2026. Printer coupons on 02/03 and 03/03 (ECF 1), one Z per day; an NF-e on
// 02/03 (and a cancelled one), série D invoices on 03/03.
inline QVector<Doc> DocumentosMes() {
    return {
        // 02/03: oil twice, petrol, the oil sold once more under substitution, a cancelled item.
        {1, "02/03/2026", 101, 1, false, 0, {}, {{1, 0, VL("2"), VL("70"), VL("18")},
                                                  {1, 1, VL("20"), VL("123,98"), VL("25")},
                                                  {4, 0, VL("1"), VL("3,5"), VL("0"), false, {}, true},
                                                  {2, 2, VL("1"), VL("40"), VL("5"), true}}},
        {2, "02/03/2026", 102, 1, false, 0, {}, {{1, 0, VL("1"), VL("35"), VL("18"), false, VL("-2")},
                                                  {1, 0, VL("1"), VL("35"), VL("0"), false, {}, true}}},
        {3, "02/03/2026", 1501, -55, false, 1, {}, {{1, 0, VL("3"), VL("105"), VL("18"), false, VL("-1,5")},
                                                     {4, 0, VL("2"), VL("7"), VL("999")}}},
        {4, "02/03/2026", 1502, -55, true, 0, {}, {{1, 0, VL("1"), VL("35"), VL("18")}}},
        // 03/03: wash (ISS), petrol; série D 103, 101, 102 (index order not number order).
        {5, "03/03/2026", 103, 1, false, 0, {}, {{2, 2, VL("1"), VL("40"), VL("5")},
                                                  {1, 1, VL("10"), VL("61,99"), VL("25")}}},
        {6, "03/03/2026", 0, -9, false, 0, VL("103"), {{1, 0, VL("1"), VL("35"), VL("18")}}},
        {7, "03/03/2026", 0, -9, false, 0, VL("101"), {{4, 0, VL("2"), VL("7"), VL("0")}}},
        {8, "03/03/2026", 0, -9, false, 0, VL("102"), {{1, 1, VL("5"), VL("30,99"), VL("25")}}},
    };
}

// A Z record of the fixture: the day's printer coupons.
inline void GraveZ(const QString& data, int32_t primeiro, int32_t ultimo, int32_t reducoes, Valor gtInicial, Valor bruta) {
    RegReducaoZ r;
    r.grave<"DATA">(DataToDiaSerial(data));
    r.grave<"NUMEROECF">(1);
    r.grave<"NUMEROSERIEECF">(QStringLiteral("BE0000000001"));
    r.grave<"PRIMEIROCOO">(primeiro);
    r.grave<"ULTIMOCOO">(ultimo);
    r.grave<"REDUCOES">(reducoes);
    r.grave<"REINICIOS">(1);
    r.grave<"GTINICIAL">(gtInicial);
    r.grave<"VENDABRUTA">(bruta);
    r.grave<"GTFINAL">(gtInicial + bruta);
    ASSERT_GT(RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), Valor()}}, true), 0);
}

// The Z totalizer history of nozzle 1 (a litre off the pumps' count on 01/03): 999 at the close of 01/03, 1020 of 02/03, 1030 of 03/03.
inline void GraveHistoricoEncerrantesMes() {
    const char* dias[] = {"01/03/2026", "02/03/2026", "03/03/2026"};
    const char* valores[] = {"999", "1020", "1030"};
    QFile f(frmMain().PastaPDV + QLatin1String(ArquivoEncerranteZ));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3; ++i) {
        RegEncerranteReducaoZ h;
        h.grave<"DiaReducao">(DataToDiaSerial(QLatin1String(dias[i])));
        h.grave<"IndexBico">(1);
        h.grave<"CodigoVenda">(1);
        h.grave<"Encerrante">(VL(valores[i]));
        f.write(h.dados(), RegEncerranteReducaoZ::Tamanho);
    }
}

// A litre of nozzle 1 calibrated on 02/03: the pumps moved 21 litres that day, the coupons sold 20.
inline void GraveAfericoesMes() {
    RegAfericao r;
    r.grave<"COD_CAIXA">(1);
    r.grave<"VOLUME">(VL("1"));
    r.grave<"BICO">(1);
    r.grave<"DATA_ABASTECIMENTO">(DataToDiaSerial(QStringLiteral("02/03/2026")));
    r.grave<"DATA_REGISTRO">(DataToDiaSerial(QStringLiteral("02/03/2026")));
    ASSERT_EQ(GraveRegistroOrdenado(frmMain().PastaPDV + QStringLiteral("AFERICAO.DAT"), r, true), ResultadoGravacao::Ok);
}

class MesLegal : public ::testing::Test {
protected:
    MesLegal() {
        frmMain().NumeroPDV = 1;
        frmMain().NumeroSerieECF = QStringLiteral("BE0000000001");
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-95");
        frmMain().InscricaoEstadual = QStringLiteral("062.307.904.0081");
        frmMain().RazaoSocial = QStringLiteral("POSTO EXEMPLO LTDA");
        frmMain().Cidade = QStringLiteral("BELO HORIZONTE");
        frmMain().UF = QStringLiteral("MG");
        frmMain().Logradouro = QStringLiteral("AV AMAZONAS");
        frmMain().Bairro = QStringLiteral("CENTRO");
    }
    void graveMes() {
        GraveCadastrosMes();
        for (const Doc& d : DocumentosMes()) GraveDoc(d);
        // Gross sale of a day: its coupons' items before discounts, cancelled ones included.
        GraveZ(QStringLiteral("02/03/2026"), 101, 102, 1, VL("1000"), VL("309,48"));
        GraveZ(QStringLiteral("03/03/2026"), 103, 103, 2, VL("1309,48"), VL("101,99"));
        // The printer's documents file (its Z and readings), none of them in the month.
        estacao.escreva(QStringLiteral("DATA/PDV/W6169153.DAT"), {});
    }
    // The server database of the station, connected with the whole schema (the pump interventions).
    void conecteServidor() { CrieBancosEstacaoTeste(estacao.pasta()); }
    void TearDown() override { TBD::libere(); }
    EstacaoTemporaria estacao;
};
