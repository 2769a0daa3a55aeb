#pragma once
// What a till started as a process of its own for a race needs: the wait for the file that lets
// the tills go together, and an operator nobody sits in front of.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <cstdio>

// False when the file did not appear within the time.
inline bool EspereArquivo(const QString& arquivo, int limiteMs = 60000) {
    QElapsedTimer decorrido;
    decorrido.start();
    while (!QFile::exists(arquivo)) {
        if (decorrido.elapsed() > limiteMs) return false;
        QThread::msleep(1);
    }
    return true;
}

// Every box is answered and its text written to the error output, where the test reads it.
class OperadorAusente final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (auto* dialogo = qobject_cast<TfrmMyTimerDialog*>(&d))
            std::fprintf(stderr, "dialog: %s\n", qPrintable(dialogo->logica().mensagem()));
        else
            std::fprintf(stderr, "form: %s\n", qPrintable(nome));
        return mrOk;
    }
};
