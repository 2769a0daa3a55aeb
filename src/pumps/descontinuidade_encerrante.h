#pragma once
// The totalizer discontinuity declaration: the panel found a nozzle whose last fueling did not
// start where the one before it ended, and the nozzle stays blocked for sale until an identified
// operator says why: a communication failure (the difference becomes a pending fueling of
// origin 7) or a pump maintenance with a new totalizer (the pump-maintenance register takes it).
// One terminal declares at a time (the lock "DESCENC"). TfrmPAF_DescontinuidadeDeEncerrante
// draws it.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class DescontinuidadeEncerrante {
public:
    struct Entrada {
        QString bico;
        int32_t id = 0;
        QString volume, encerrante, encerranteInicial, valor;  // three decimals; the value shown with two
        bool volumeNegativo = false;
        Valor anterior, posterior, diferenca;  // the totalizers around the gap and the gap itself
        int32_t dia = 0, minutos = 0;          // when the fueling was captured
    };
    enum Motivo { ManutencaoComTroca = 2, FalhaComunicacao = 1 };

    // The nozzles and the fuelings that revealed each; bicosDoTurno: the shift's nozzle numbers
    // wrapped in 0xFE. False when the shift has none of them (nothing offered).
    bool Prepare(const QStringList& bicos, const QStringList& ids, const QString& bicosDoTurno);
    // Reads the fuelings and builds the message; false (result 2) when none could be read.
    bool FormShow();
    // The operator's code left: the employee shown; false when there is none of that code.
    bool CodigoExit(const QString& codigo);
    // F4 on the current page.
    void Avance(const QString& senha, Motivo motivo = ManutencaoComTroca);
    // Esc on page 0: the reminder five minutes ahead, with the operator identified.
    void Postergue(const QString& senha);
    // Every close: the lock released and the panel told to read again.
    void Feche(int resultado);

    std::vector<Entrada> entradas;
    size_t cursor = 0;
    int pagina = 0;
    int resultado = 0;  // 0 open, 1 done, 2 not done
    QString Mensagem, NomeOperador;
    int32_t indiceOperador = 0, codigoPemuOperador = 0;
    bool travado = false;

    // The panel's next reminder, on the clock's monotonic counter (ms; 0 now): a clock set back or
    // forward neither delays nor hastens it.
    std::function<void(qint64)> definaProximoAviso;
    // Whether a reminder set for that moment is due.
    static bool AvisoDevido(qint64 proximo);
    // The pump-maintenance register for the nozzles left; false when it is not available.
    std::function<bool()> registroManutencao;

private:
    void mostreProximo();
    void registre(const QString& texto) const;
};

QString ArquivoLogDescontinuidade();
