#pragma once
// "Informações do cheque": the cheque typed in the cheque entry was taken here before. The stored
// cheque is shown as labels and the operator must wait five seconds before the button lets him go
// on (and change the cheque's data).
#include "data/records/layouts_cheques.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class ChequeInfo {
public:
    static constexpr int SegundosEspera = 5;
    static const QString Aviso;

    struct Rotulo {
        const char* nome;  // the form's label
        QString legenda;
        QString valor;
        bool visivel = true;
    };

    // nomeFuncionario: the employee of a record index, empty when none is found (the default reads
    // the employee registry).
    explicit ChequeInfo(const RegChequePDV& cheque, std::function<QString(int32_t indice)> nomeFuncionario = {});

    const QList<Rotulo>& rotulos() const { return rotulos_; }
    const Rotulo* rotulo(const char* nome) const;

    // The one-second timer; the button reads "Aguarde... n" until it reads "Ok (Enter)".
    void tique();
    bool botaoHabilitado() const { return contagem_ <= 0; }
    QString textoBotao() const;
    // Enter, ESC or a click: true when the form closes (only once the button is enabled).
    bool confirme() const { return botaoHabilitado(); }

private:
    QList<Rotulo> rotulos_;
    int contagem_ = SegundosEspera;
};

// The already-taken cheque of that code shown; nothing when it cannot be read.
void ExibaChequeJaRecebido(int32_t codigo);
