#pragma once
// Stored coupons for the report tests: headers, items and the date index written through the
// record module into a temporary station, with the clock fixed on 20/03/2026.
#include "common/relogio.h"
#include "common/valor.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

struct ItemTeste {
    int tipo = 0;
    QString descricao;
    const char* quantidade = "1";
    const char* preco = "0";
    const char* total = nullptr;  // quantity × price when absent
    const char* aliquota = "18";
    bool cancelado = false;
    const char* descAcres = "0";  // the item's discount (negative) or surcharge
    int32_t produto = 1;
    int32_t produtoPemu = 0;
    uint16_t vendedorPemu = 0;
    bool substituicao = false;  // ICMSST
};

struct CupomTeste {
    int32_t chave;
    QString data;
    int32_t coo;
    QList<ItemTeste> itens;
    const char* descAcres = "0";
    bool cancelado = false;
    int32_t ecf = 1;
    bool denegado = false;
    int32_t formaPagamento = 1;
    int32_t vendedor = 0;
    int32_t caixa = 0;
    QString cliente;
    int32_t clienteCod = 0;
    const char* total = nullptr;  // the items' totals plus descAcres when absent
};

class CuponsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the coupons (keys ascending) with their items and index entries.
    void graveCupons(const QList<CupomTeste>& cupons);
    // The station's usual coupons: two days, discounts, surcharges, cancellations, services,
    // fuels, an item of kind 4, a denied document and a coupon of another ECF.
    void graveCuponsPadrao();
    // FORMASPG.DAT: 1 DINHEIRO, 2 CHEQUE, 3 CARTAO DEBITO.
    void graveFormasPagamento();
    // The groups of PRODUTOS_GRUPOS.DAT: product key and group name.
    void graveGrupos(const QList<QPair<int32_t, QString>>& grupos);

    static QStringList leiaGabarito(const QString& nome);
    // Keeps what a test got beside the golden text, for a person to compare.
    static void guardeAtual(const QString& nome, const QStringList& linhas);
    static QStringList leiaTexto(const QString& arquivo);

    std::unique_ptr<EstacaoTemporaria> estacao;
    // A question no test expected fails the test instead of waiting for a screen.
    std::unique_ptr<OperadorRoteirizado> operadorPadrao;
    std::unique_ptr<RelogioFixo> relogio;
};

Valor V(const char* texto);
