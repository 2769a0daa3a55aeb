#pragma once
// The record files of the freight-voucher exchanges (layouts_vale_frete.h) and the change cheques
// they give: lookups that answer absent on any failure without a message, and the writers, each
// through the sorted writer with the file created when missing.
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_vale_frete.h"

#include <QList>
#include <QString>

#include <cstdint>

inline constexpr const char* ArquivoValeFrete = "W6169123A.DAT";
inline constexpr const char* ArquivoDocumentosValeFrete = "W6169123A.VF";
inline constexpr const char* ArquivoTrocosValeFrete = "W6169123A.TRC";
inline constexpr const char* ArquivoCalculosFrete = "W6169123A.CLC";
// The network locks of an exchange's registration and of a freight-letter calculation.
inline constexpr const char* TravaValeFrete = "VALEFRETE";
inline constexpr const char* TravaChequeTrocoValeFrete = "CHEQUETROCO";
inline constexpr const char* TravaCalculoFrete = "CALCULOVF";
// The lock under which the sale's change marks its cheques (W6169124B.USO).
inline constexpr const char* TravaUsoChequesVenda = "W6169124B";

inline constexpr int TamanhoRegistroValeFrete = LayoutValeFrete::Tamanho;

QString CaminhoValeFrete(const char* nome);   // in the PDV folder
QString CaminhoChequeTroco(const char* nome); // in the data folder

// The finished exchange of that coupon among those of the last three days; 0 when none.
int32_t ReturnValeFrete_ByCupom(int32_t cupom);
// The header as stored (DELETED included); false when absent.
bool ReturnValeFrete(int32_t codigo, RegValeFrete& registro);
// DELETED of the header set to 0 in place; true when written back.
bool FinalizeProcesso(int32_t codigo);
// The exchange's vouchers and change lines whose DELETED is 0, in file order.
QList<RegDocumentoValeFrete> DocumentosValeFrete(int32_t codigo);
QList<RegTrocoValeFrete> TrocosValeFrete(int32_t codigo);

uint8_t VALEFRETE_SAVEMainArq(const RegValeFrete& r);
uint8_t VALEFRETE_SAVEDOCUMENTOS(const RegDocumentoValeFrete& r);
uint8_t VALEFRETE_SAVETROCO(const RegTrocoValeFrete& r);
uint8_t SAVE_CHEQUESTROCOUTILIZADOS(const RegUsoChequeTrocoFrete& r);
uint8_t GraveCalculo(const RegCalculoFrete& r);

// Next free code of W6169123A.DAT / W6169123A.CLC: 1 without a file, -1 when the last record
// cannot be read.
int32_t ProximoCodigoValeFrete();
int32_t returnnextcod();

bool LeiaCalculo(int32_t codigo, RegCalculoFrete& registro);
// The live change cheque of that code (DELETED 0).
bool LeiaChequeTroco(int32_t codigo, RegChequeTroco& registro);
// A live use of the cheque by an exchange (W6169124A.USO) or by a sale's change (W6169124B.USO).
bool ChequeTrocoUsadoValeFrete(int32_t codigo);
bool ChequeTrocoUsadoVenda(int32_t codigo);

// The live cheques of that number, in index order: Encontrados with the list, Usado when one of
// them was already given by an exchange (the list then empty), NaoEncontrado.
enum class ListaChequesTroco { Encontrados, Usado, NaoEncontrado };
ListaChequesTroco ListeChequesTroco(int32_t numero, QList<RegChequeTroco>& cheques);
