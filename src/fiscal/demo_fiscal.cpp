#include "fiscal/demo_fiscal.h"

#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/pastas_estacao.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/integracao/integracao_rm.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/movimento_dia.h"

#include <QFile>

namespace {

// Keys below those of the coupon generator (its first is 10 000 000), so that the till's own sales
// never meet them, yet above zero: a negative key is an open document to every reader of the
// coupon files. A printer serial of its own, so that no sale of the simulated printer is taken for
// one of them.
constexpr int32_t PrimeiraChave = 100000;
const QString SerieAnterior = QStringLiteral("DEMO0000000000000001");
constexpr int32_t Ecf = 1;

struct ItemDemo {
    int32_t centavos;
    int aliquota;  // 999 exempt, 998 non-incident
    bool cancelado;
};

bool graveCupom(int32_t chave, int32_t dia, int32_t coo, int32_t reducao, bool cancelado, int32_t descontoCentavos,
                const QVector<ItemDemo>& itens) {
    RegCupom r;
    const QString data = DiaSerialToData(dia);
    r.grave<"INDEXFIELD">(chave);
    r.grave<"DATA">(data);
    r.grave<"HORA">(QStringLiteral("10:%1").arg(coo % 60, 2, 10, QLatin1Char('0')));
    r.grave<"CANCELADO">(cancelado);
    r.grave<"NUMERO_COO">(coo);
    r.grave<"NUMERO_CCF">(coo);
    r.grave<"IDCOPIA">(Ecf);
    r.grave<"DESCACRES">(Valor::deBruto(-int64_t(descontoCentavos) * 100));
    Valor total;
    for (const ItemDemo& i : itens)
        if (!i.cancelado) total += Valor::deBruto(int64_t(i.centavos) * 100);
    total -= Valor::deBruto(int64_t(descontoCentavos) * 100);
    r.grave<"TOTAL">(total);
    r.grave<"FORMAPG_COD">(1, 0);
    r.grave<"VALOR">(total, 0);
    r.grave<"DATA_MOVIMENTO">(QString::number(dia));
    r.grave<"NUMERO_REDUCAO">(QString::number(reducao));
    r.grave<"NUMERO_SERIE_ECF">(SerieAnterior);
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    int numero = 0;
    for (const ItemDemo& i : itens) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        p.grave<"NUMERO_ITEM">(++numero);
        p.grave<"CANCELADO">(i.cancelado);
        p.grave<"PRODUTO_COD">(numero);
        p.grave<"QUANTIDADE">(Valor::deInteiro(1));
        p.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(i.aliquota));
        p.grave<"PRECO_VENDA">(Valor::deBruto(int64_t(i.centavos) * 100));
        p.grave<"TOTAL">(Valor::deBruto(int64_t(i.centavos) * 100));
        p.grave<"PRODUTO_DESC">(QStringLiteral("PRODUTO DEMONSTRACAO %1").arg(numero));
        p.grave<"NUMERO_SERIE_ECF">(SerieAnterior);
        p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
        if (GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true) != 0) return false;
    }
    RegCupomIDX e;
    e.grave<"DIA">(dia);
    e.grave<"INDEXFIELD">(chave);
    RegCupomDTM d;
    d.grave<"DATA_MOVIMENTO">(dia);
    d.grave<"INDEXFIELD">(chave);
    d.grave<"NUMERO_REDUCAO">(reducao);
    d.grave<"IDCOPIA">(Ecf);
    return GraveRegistroOrdenado(ArquivoCupomDAT(), r, true) == 0 &&
           GraveRegistroOrdenado(ArquivoCupomIDX(), e, true) == 0 &&
           GraveRegistroOrdenado(ArquivoCupomDTM(), d, true) == 0;
}

}  // namespace

namespace {

// The station's codes in the RM accounting system, so that its export runs from the first day.
bool crieConfiguracaoRMDemo() {
    const QString arquivo = IntegracaoRM::ArquivoConfiguracao();
    if (QFile::exists(arquivo)) return true;
    IntegracaoRM rm;
    rm.FormCreate();
    const QString secao = QStringLiteral("CONFIGURACAO RMSISTEMAS");
    return GraveChaveINI(arquivo, secao, QStringLiteral("COLIGADA"), QStringLiteral("1")) &&
           GraveChaveINI(arquivo, secao, QStringLiteral("FILIAL"), QStringLiteral("1")) &&
           GraveChaveINI(arquivo, secao, QStringLiteral("Nº MAQUINA"), QStringLiteral("1"));
}

}  // namespace

bool CrieFiscalDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    if (!crieConfiguracaoRMDemo()) return false;
    if (QFile::exists(ArquivoReducaoZDAT())) return true;
    const int32_t hoje = ReturnDiaSerialHoje();
    int32_t chave = PrimeiraChave, coo = 1000;
    Valor gt = Valor::deInteiro(25000);
    for (int atras = 12; atras >= 1; --atras) {
        const int32_t dia = SubtraiaDiasDiaSerial(hoje, atras);
        const int32_t reducao = 100 + (12 - atras);
        const int32_t primeiro = coo;
        if (!graveCupom(chave++, dia, coo++, reducao, false, 0, {{4990, 18, false}, {1250, 7, false}}) ||
            !graveCupom(chave++, dia, coo++, reducao, false, 500, {{3000, 18, false}, {2000, 25, false}, {990, 999, false}}) ||
            !graveCupom(chave++, dia, coo++, reducao, atras % 4 == 0, 0, {{1500, 18, false}, {800, 18, atras % 3 == 0}}))
            return false;
        if (atras <= 5) continue;
        // The eighth day back was registered before its last coupon was stored.
        const bool faltaCupom = atras == 8;
        const int32_t ultimo = coo - 1 + (faltaCupom ? 1 : 0);
        const int32_t z = GraveMovimentoDoDia(DiaSerialToData(dia), primeiro, 86000, dia, ultimo + 1, Ecf, 1, reducao,
                                              ultimo, gt);
        RegReducaoZ r;
        if (z <= 0 || !ReturnReducaoZ_ByIndexField(r, z)) return false;
        if (!AtualizeRegistroZ(z, SerieAnterior)) return false;
        if (faltaCupom && !graveCupom(chave++, dia, coo++, reducao, false, 0, {{7000, 18, false}})) return false;
        gt = r.leia<"GTFINAL">();
    }
    return CUPOM_GraveVersaoArquivo() && CUPOM_PRODUTOS_GraveVersaoArquivo();
}

QStringList GuiaFiscalDemo() {
    return {QStringLiteral("  Registro das reduções Z: menu Fiscal > Redução Z. A lista mostra os dias registrados; Enter"),
            QStringLiteral("     consulta o dia, F8 recalcula o dia a partir dos cupons (o oitavo dia para trás ganha"),
            QStringLiteral("     R$ 70,00 e leva a diferença aos dias seguintes), Insert registra o próximo dia (Enter"),
            QStringLiteral("     até Reduções), F10 processa os dias que faltam até ontem (ECF 1, Enter, F4)."),
            QStringLiteral("     Excluir (Del) pede o arquivo W6169EZ03.ON na pasta DATA.")};
}
