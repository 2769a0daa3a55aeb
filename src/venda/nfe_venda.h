#pragma once
// The NF-e the till issues for the sale on the screen (its NF-e registration on an
// electronic-document till): the closing's document steps that open the issue form, send the
// request through the station's spooler, keep the till's NF-e files and end with the DANFE PDF.
struct EtapasFechamento;
class TelaVendas;

// The series of the NF-e issued at the till.
inline constexpr int SerieNFeDaVenda = 2;

void InstaleEtapasNFeDaVenda(TelaVendas& tela, EtapasFechamento& etapas);
