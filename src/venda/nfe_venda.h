#pragma once
// The NF-e the till issues for the sale on the screen (its NF-e registration on an
// electronic-document till): the closing's document steps that open the issue form, send the
// request through the station's spooler, keep the till's NF-e files and end with the DANFE PDF.
#include <QString>

#include <cstdint>

struct EtapasFechamento;
class TelaVendas;

// The series of the NF-e issued at the till.
inline constexpr int SerieNFeDaVenda = 2;

void InstaleEtapasNFeDaVenda(TelaVendas& tela, EtapasFechamento& etapas);

// The till's own record of an issued NF-e beside its coupon (key file, XML) and the series' last
// number; and its DANFE as a PDF.
void GuardeNFeDaVenda(int32_t cupom, int32_t numero, const QString& chave, const QString& xml);
void GereDANFENFeDaVenda(const QString& chave, const QString& xml);
