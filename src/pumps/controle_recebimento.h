#pragma once
// The received pendings control: while the fiscal printer is out of service, the cashier marks
// the fuelings whose money he took; they stay pending in the automation until the printer can
// issue them. The marks live in W6169022.DAT of the terminal's folder, one line per fueling
// (its code in 8 digits, its time in 5 characters, its total as the list shows it), read at
// every opening and written at every closing. TfrmVendas_QEVO_ControleRecebimentoPendencias
// draws it.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class ControleRecebimentoPendencias {
public:
    static QString Arquivo();
    static QString Linha(int32_t id, const QString& horaDia, const QString& total);

    void FormShow();
    // ENTER in the nozzle field: a nozzle without automation filters the pending list (through
    // filtreLista); one with it opens the finished fuelings of the nozzle for selling.
    void CodEnter(const QString& cod);
    // SPACE on a row of the pending list.
    void Marque(int32_t id, const QString& horaDia, const QString& total);
    void FormClose();

    QStringList Recebidos;
    QString tRecebidos;
    std::function<void(int32_t bico)> filtreLista;

private:
    void escrevaContagem();
};
