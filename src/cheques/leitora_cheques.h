#pragma once
// The CMC-7 cheque reader: a keyboard-wedge device that types the cheque's magnetic line and
// ends it with Enter (or "Ç" on some keyboard layouts). LeituraCheque holds the rules of the
// reading dialog: a line is accepted only when its 30 digits carry the three right check digits
// and split into the cheque's bank data; anything else is a reading error and another try.
//
// The device is reached through leitoraCheques(): the dialog asks it for the next line passed
// through it; the station's simulated reader stands in for the real one (simulador/).
#include <QString>

#include <memory>

// The seven fields the reader hands on, in the order of its result record.
struct ChequeLido {
    QString banco, agencia, conta, numero, compensacao;
    QString cmc7;  // "<" digits 1-8 "<" digits 9-18 ">" digits 19-30 ":"
    // þbancoþþagenciaþþcontaþþþþnumeroþþcompensacaoþþcmc7þ (the fourth field is empty).
    QString registro() const;
};

class LeituraCheque {
public:
    enum class Resultado { Incompleta, Aceita, ErroLeitura };

    explicit LeituraCheque(bool obrigatoria = false) : obrigatoria_(obrigatoria) {}

    // A character typed into the edit box; Enter and "Ç" end the line.
    Resultado digite(QChar c);
    // A whole line ended by Enter: the text of the box at that moment.
    Resultado termineLinha(const QString& texto);
    // ESC: the dialog ends without a cheque. Returns whether the operator may now type the
    // cheque's data by hand (the reader is in use but not compulsory).
    bool cancele();

    const QString& texto() const { return texto_; }
    bool erroVisivel() const { return erroVisivel_; }
    void escondaErro() { erroVisivel_ = false; }  // 2 seconds after it shows
    bool avisoObrigatorio() const { return obrigatoria_; }
    const ChequeLido& cheque() const { return cheque_; }

private:
    bool obrigatoria_;
    QString texto_;
    bool erroVisivel_ = false;
    ChequeLido cheque_;
};

// The reader device: the next line passed through it, empty while none was.
class DispositivoLeitoraCheques {
public:
    virtual ~DispositivoLeitoraCheques() = default;
    virtual QString proximaLinha() = 0;
    // A reading starts: what the device sent before it (a cheque passed after the operator left
    // the last reading) is thrown away, never handed to the next customer's reading.
    virtual void descarteEspera() {}
};
// The device in force; nullptr when the station has none (the operator types the line).
DispositivoLeitoraCheques* leitoraCheques();
// Installs a device (nullptr removes it); the caller keeps ownership.
void instaleLeitoraCheques(DispositivoLeitoraCheques* leitora);

// The dialog "Leitura de cheques": true with the cheque read, false when cancelled. manual
// receives whether the operator chose to type the cheque instead (ESC, reader not compulsory).
bool LeiaCheque(ChequeLido& cheque, bool obrigatoria, bool* manual = nullptr);
