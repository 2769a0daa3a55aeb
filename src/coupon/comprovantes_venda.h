#pragma once
// Paper printed around a sale besides its fiscal document: the credit-sale receipt the customer
// signs, printed after the closing as a management report. The footer's CUPOM MANIA lines live
// here too. The customer registry and the sales screen sit above this area: what only they know
// comes in ExtrasComprovantePrazo.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

// What the customer registry and the sales screen add to the credit-sale receipt.
struct ExtrasComprovantePrazo {
    QString nomeCliente;         // the customer record's name; empty: the header's
    QString codigoIdentificacao; // put before the name when the station prints it
    QString razaoSocial;         // printed when it differs from the name
    QString endereco;            // one line
    QString descricaoVeiculo;
    QString consumoVeiculo;      // the payment screen's consumption text for the plate
    QStringList associado;       // the fleet associate's lines
    bool cartaoConvenio = false; // the sale carries agreement-card data: no receipt
    bool clienteNoFim = false;   // the customer block after the signature
};

// A sale to an identified customer whose first payment form is the customer voucher.
bool Cupom_IsVendaAPrazo(const RegCupom& cupom);

// The receipt's lines, every copy after the first preceded by its separator and the station
// header; empty when no receipt is due.
QStringList MonteComprovanteConsumoAPrazo(const RegCupom& cupom, const QVector<RegCupomProduto>& itens, int vias,
                                          const ExtrasComprovantePrazo& extras);
// Printed as one management report; true when it printed.
bool ImprimaComprovanteConsumoAPrazo(const RegCupom& cupom, int vias, const ExtrasComprovantePrazo& extras);

// The closing's receipt for a credit sale, when the station prints one ("OP12_3", copies
// "OP12_Vias", 2 by default, in the sales section of CONFIG.INI).
struct ConfigComprovantePrazo {
    bool imprimir = false;
    int vias = 2;
};
ConfigComprovantePrazo& configComprovantePrazo();
void carregueConfigComprovantePrazo(const QStringList& configIni);


// "CUPOM MANIA" of the footer for a station in RJ: empty elsewhere or without a coupon number.
QString ReturnLinhaPromocaoSMS(int largura, const QString& uf, const QString& inscricaoEstadual,
                               const QString& dataHoje, int32_t coo, int32_t numeroECF);
