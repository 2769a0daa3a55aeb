#pragma once
// Pre-sale documents (accounts and tabs, TIPO "0" of DOCAUX_MAIN) settled by the coupon that sold
// their items. A document is settled by exactly one coupon: the update is conditioned on the
// document still being open, so of two tills settling one document the second finds it taken
// and its operator is told which coupon took it; a settlement run again for the same coupon (the
// closing's recovery) finds its own mark and changes nothing. A merged document (STATUS 8) is
// followed to the document it went into.
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// The sale's documents settled by the stored coupon: STATUS 9 (closed, as every reader of the tabs
// takes it) with the coupon's key, copy id, number and printer serial, the server's time and the
// seller. preVendas lists the
// documents of every item, ativas those of the items not cancelled; outside the electronic-
// document modes several documents are first merged into one. True when every document is
// settled by this coupon; false (shown and logged) when one could not be, the others settled.
bool PREVENDA_RegistreBaixaPV(const RegCupom& cabecalho, const QList<int64_t>& preVendas,
                              const QList<int64_t>& ativas);

// The coupon of tabs closed on the server: its key, number, copy id and serial on each document,
// STATUS and seller left as they are.
bool RegistreBaixaFichasServidor(const RegCupom& cabecalho, const QList<int64_t>& ativas);

// The card-budget quotes (HABILIS_ORCAMENTO rows by GRID) settled by the coupon: its key and
// STATUS "F". True when they were updated; false with no quote or after the message.
bool HABILIS_BaixeOrcamentosDoCupom(const RegCupom& cabecalho, const QList<int64_t>& orcamentos);

// "PREVENDA_RegistreBaixaPV_<key, 12 digits>.LOG" of the log folder, written only while
// DEBUG_COMANDA.ON is in the program folder; an empty text deletes the file.
void GraveLogBaixaPV(int32_t chave, const QString& texto);

// The message of a document another coupon settled.
QString MensagemPreVendaJaBaixada(int64_t documento, int32_t coo, int32_t terminal);

// Tests widen the race: called with the document's key just before its conditioned update.
void instalePassoBaixaPreVenda(std::function<void(int64_t documento)> passo);
