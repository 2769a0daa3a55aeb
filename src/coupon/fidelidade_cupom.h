#pragma once
// A stored coupon as the loyalty partners receive it: a header record REG10 and one REG20 per
// item not cancelled, with the points the sale earns by the back office's loyalty table
// (W6169150.DAT). Networks below 2000 take each record as one line of fields wrapped in 0xFE;
// from 2000 on, one "REGnn.FIELD:value" line per field.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The loyalty network of the station (set at start-up from its loyalty settings): the network's
// code and the station's code in it, 0 when the station belongs to none; its name, the address
// of its server and whether its cards are read by RFID at the pump.
struct RedeFidelidade {
    int32_t RedeID = 0;
    int32_t PDVID = 0;
    QString NomeRede;
    QString EnderecoRede;
    bool RFID = false;
    bool configurada() const { return RedeID > 0 && PDVID > 0; }
};
RedeFidelidade& redeFidelidade();

// The loyalty settings file of the program folder: lines "REDE_ID=", "PDV_ID=", "NOME_REDE=",
// "IP_REDE=" and "RFID=" ("SIM"), each line in the program's line cipher, the list closed by the
// check lines of this pair.
inline constexpr const char* ArquivoConfiguracaoFidelidade = "FIDELIDADE.KEY";
inline constexpr int ControleFidelidadeP1 = 23, ControleFidelidadeP2 = 5;
// Loads the station's network from the file; the settings are taken only when both codes are
// above 0 and the name and address are given (networks 2001 to 2999 reach a CRM server, whose
// address is made the URL of its script). Otherwise the station belongs to no network. True
// when a network was taken.
bool CarregueConfiguracaoFidelidade();
// The CRM server's script address from the address the settings give.
QString EnderecoServidorCRM(const QString& endereco, int32_t rede);

// Fills linhas (cleared first; left empty for a coupon missing or cancelled) and answers the
// points of the sale, 0 when not above 0.
Valor ReturnDadosCupomFidelidade(int32_t documento, QStringList& linhas);

// The points of one item under the table's rules; 0 for a service item or without a rule.
Valor PontosItemFidelidade(int tipoItem, int32_t produto, Valor quantidade, Valor total);

// The loyalty receipt on the fiscal printer as a management report, when the program folder
// holds FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON and there are lines.
void ImprimaComprovanteFidelidade(const QStringList& linhas);
