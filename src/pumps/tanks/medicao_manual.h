#pragma once
// The tanks measured with a dipstick: the operator types each tank's volume. For a shift (number
// above 0) the readings go to W6169162.DAT under the shift; for a month end (0 or below) under that
// number; in the PAF-ECF stock form (-1 on a PAF station) they become the tanks' stock in
// W6169002.DAT and are printed as "ESTOQUE FÍSICO DE COMBUSTÍVEIS". A reading that cannot be stored
// is reported and the window stays open.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class MedicaoTanquesManual {
public:
    struct Linha {
        int32_t tanque = 0;
        QString combustivel;
        QString volume;  // thousands dots, no decimals; empty until typed
        Valor capacidade;
    };
    enum class Abertura { Mostrar, NadaAMedir, Falha };

    int32_t Turno = 0;
    bool ModoPAF = false;
    QString NomeCaixa, NomeResponsavel, Instrucao;
    QList<Linha> Lista;
    int Selecionada = 0;

    Abertura Carregue(int32_t numero);
    // The back office's option: a shift measures only the tanks of its own nozzles.
    static bool SomenteTanquesDosCaixas();
    // The PAF stock form's side panel, heading first.
    static QStringList TextosPAF();
    // The typed digits for a row; false (with its message) when refused, the entry kept.
    bool InformeVolume(int linha, const QString& digitos);
    // F4: every row typed, confirmed, stored; true when the window closes with OK.
    bool btnGoClick();

    // Where the PAF stock report goes; the fiscal printer by default.
    std::function<void(const QStringList& linhas)> imprima;
    // The report lines of the PAF form, kept for the printer.
    QStringList LinhasRelatorio;

private:
    bool graveTurno();
    bool graveEstoquePAF();
};

class TfrmMedicaoTanques_Manual {
public:
    static constexpr const char* NomeForma = "TfrmMedicaoTanques_Manual";
    // True when the readings were registered or there was nothing to measure.
    static bool Execute(int32_t numero);
};
