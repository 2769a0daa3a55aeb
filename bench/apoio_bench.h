// What the benchmarks share: the application a window needs, an operator that answers at once,
// and a large station's products (300 000 records in key order with their three indexes,
// written into the data folder the process state points at) and stored coupons.
#pragma once

#include "common/operador.h"
#include "common/valor.h"

#include <QString>

#include <QElapsedTimer>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The application of the benchmark program, offscreen; made once.
void AplicacaoBench();

// The station folder's settings name the simulated fiscal printer on port 1 of the model, its
// instance starts afresh with one 18 % rate.
void ImpressoraSimuladaBench(const QString& pasta, int16_t modelo);

// Any notice would wait for the operator: here it is answered at once.
class OperadorAutomatico final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador&) override { return {mrOk, {}}; }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
};

constexpr int32_t ProdutosEstacaoGrande = 300000;

// Barcodes as a shop holds them: runs of items of 300 makers, each maker a prefix of its own
// somewhere in the range of the country's codes.
Valor CodigoBarrasEstacaoGrande(int32_t produto);

// Writes PRODUTOS.DAT as one block and rebuilds the indexes; false when they could not be made.
bool GraveProdutosEstacaoGrande();

constexpr int32_t CuponsEstacaoGrande = 1000000;

// The stored coupons of a busy station, keys 1..1 000 000 over the last thousand days, two
// items each: CUPOM.DAT, CUPOM_PRODUTOS.DAT, CUPOM.IDX and CUPOM.DTM written through the record
// module in large blocks (no sorted inserts), with their check values and record-size stamps;
// false when a write failed.
bool GraveCuponsEstacaoGrande();

// Times between pairs of the closing's named steps (the first from the closing's start when
// named "inicio"), through the closing's step seam.
class PassosCronometrados {
public:
    explicit PassosCronometrados(std::vector<std::pair<std::string, std::string>> pares);
    ~PassosCronometrados();
    void pare();
    void comece();
    double ms(size_t par) const;

private:
    void marque(const char* nome);
    std::vector<std::pair<std::string, std::string>> pares_;
    std::vector<qint64> inicio_, fim_;
    QElapsedTimer relogio_;
};
