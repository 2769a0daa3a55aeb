#pragma once
// The record files the closing writes: one RegEncerranteCaixa per nozzle of a closed shift in
// CAIXAS_ENCERRANTES.DAT and the shift's tank readings in W6169162.DAT, both in the PDV folder and
// ascending by the shift code, and the nozzles' totalizers in BICOS.DAT.
#include "common/valor.h"
#include "data/records/layout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct LayoutEncerranteCaixa {
    static constexpr int Tamanho = 52;
    static constexpr CampoRegistro Campos[] = {
        {"CodigoCaixa", 0, campo::Int32},
        {"IndexBico", 4, campo::Int32},
        {"CodigoPemu", 8, campo::Int32},
        {"EncerranteInicial", 12, campo::Moeda},
        {"EncerranteSistema", 20, campo::Moeda},  // the nozzle's current totalizer before the close
        {"EncerranteFinal", 28, campo::Moeda},    // typed or read at the closing
        {"EncerranteMaximo", 36, campo::Moeda},
        {"PrecoUnitario", 44, campo::Moeda},
    };
};
using RegEncerranteCaixa = Registro<LayoutEncerranteCaixa>;

struct LayoutMedicaoTanque {
    static constexpr int Tamanho = 24;
    static constexpr CampoRegistro Campos[] = {
        {"CodigoCaixa", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"Tanque", 8, campo::Int32},
        {"Medicao", 12, campo::Texto(10)},
        {"RESERVADO2", 23, campo::Bytes(1)},
    };
};
using RegMedicaoTanque = Registro<LayoutMedicaoTanque>;

QString ArquivoEncerrantesCaixa();
QString ArquivoMedicoesTanques();

// The shift's record of that back-office code rewritten (bytes 20, 28 and 44) and synced; Ausente
// when the shift has none (a missing file too), Falhou when the file could not be read or written.
enum class GravacaoEncerrante { Gravado, Ausente, Falhou };
GravacaoEncerrante AtualizeEncerranteCaixa(const RegEncerranteCaixa& registro);
// Inserted by the sorted writer and synced; false when it is not on the disk.
bool InsiraRegistroEncerranteCaixa(const RegEncerranteCaixa& registro);
// The shift's records, in file order; false when the file is there and could not be read whole.
bool LeiaEncerrantesDoCaixa(int32_t turno, QList<RegEncerranteCaixa>& lista);
// The same for the reports, which show what could be read, the operator told when the file could
// not be read whole.
QList<RegEncerranteCaixa> EncerrantesDoCaixa(int32_t turno);

// "[<nozzle key>]<final totalizer>" lines into BICOS.DAT and CAIXAS_ENCERRANTES.DAT. A nozzle this
// closing already moved (its record of the shift holds the same final totalizer and the nozzle
// stands on it) is left as it is, so a closing run again counts nothing twice.
// False when BICOS.DAT cannot be read or a record or nozzle could not be written (logged).
bool GraveEncerrantesFinais(int32_t turno, const QStringList& encerrantesDigitados);

// "þtankþþreadingþ" lines of the shift; the readings an interrupted closing of the shift stored
// are withdrawn first. True once they are on the disk; false, after the message, otherwise.
bool GraveMedicoesTanquesFechamento(int32_t turno, const QStringList& medicoes);
// The shift's readings marked deleted and synced; false when the file is there and could not be
// read or written (a missing file has none).
bool ExcluaMedicoesTanqueTurno(int32_t turno);
// The shift's valid readings, in file order; false when the file is there and could not be read.
bool LeiaMedicoesTanquesTurno(int32_t turno, QList<RegMedicaoTanque>& lista);
// The same as "þtankþþreadingþ" lines, for the reports.
QStringList MedicoesTanquesTurno(int32_t turno);
// The cash report's tank readings of the shift at width W: the title, a heading, two readings a
// line; "NENHUMA MEDICAO FOI REGISTRADA" when there is none.
QStringList LinhasMedicaoTurno(int32_t turno, int largura, const QString& titulo);

// The totalizer with only the last six digits of its whole part.
Valor ReduzaEncerranteSeisDigitos(Valor encerrante);
