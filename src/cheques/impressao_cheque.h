#pragma once
// Cheque printing: a cheque the outside consultation program consulted, filled in on a serial
// cheque printer in two passes (the face: bank layout, city, date, payee, amount; then the back:
// the consultation, phones, plate and vehicle). The consultation is found by its code, its number,
// "-" and one check digit; the consultation file also serves the cheque entry.
#include "common/valor.h"
#include "data/records/layouts_cheques.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// CONSULTAS.DAT of the consultation folder (CONSULTAS\ of the program folder, or CheckCheck_MainDir
// when the integration is on and that folder exists).
QString ArquivoConsultasCheque();
// The consultation of that number: false when the file cannot be read, it is absent or its status
// is not 0.
bool LeiaConsultaCheque(RegConsultaCheckCheck& consulta, int32_t numero);
// A typed code: without "-" one goes before its last character; true when the number is above 0
// and its check digit is right.
bool LeiaCodigoConsulta(const QString& codigo, int32_t& numero, int& digito);

// The printer's layout character of a bank ("1" for banks it does not know).
QChar LayoutBancoCheque(int32_t banco);
// "(" two digits ") " four "-" the rest, for 10 digits (an 11-digit phone loses its first one).
QString FormateTelefone(const QString& telefone);

struct FrenteCheque {
    int32_t banco = 0;
    QString cidade, favorecido;
    QDate data;
    QString valor;  // as typed or shown, with thousands dots and a decimal comma
};
QByteArray ComandoFrenteCheque(const FrenteCheque& frente);

struct VersoCheque {
    QString funcionario, formaPagamento, codigoConsulta;
    QString telResidencial, propResidencial, endResidencial;
    QString telComercial, propComercial, endComercial;
    QString placa, veiculo;
};
QList<QByteArray> ComandosVersoCheque(const VersoCheque& verso);

// The port of the cheque printer ("COM" and its number; 0: none).
class PortaImpressoraCheques {
public:
    virtual ~PortaImpressoraCheques() = default;
    virtual bool abra() = 0;
    virtual bool envie(const QByteArray& bytes) = 0;
    virtual void feche() = 0;
};

// The form's rules: the code's exit, the value and the print button that takes face and back in turn.
class ImpressaoCheque {
public:
    explicit ImpressaoCheque(PortaImpressoraCheques* porta, int numeroPorta);

    QString codigo, valor;
    // The consultation shown, and the coupon that took its cheque ("NÃO EMITIDO" when none).
    bool consultaValida() const { return consultaValida_; }
    const RegConsultaCheckCheck& consulta() const { return consulta_; }
    QString cupom() const { return cupom_; }
    QString tipoConsulta() const;

    // Leaving the code box: false keeps the focus there (a negative consultation says so).
    bool saiaCodigo();
    void saiaValor();
    // F4: asks for the cheque, prints the pass whose turn it is; the button's caption after it.
    bool imprima();
    QString legendaBotao() const;
    bool proximoVerso() const { return verso_; }

private:
    PortaImpressoraCheques* porta_;
    int numeroPorta_;
    bool consultaValida_ = false, verso_ = false;
    RegConsultaCheckCheck consulta_;
    QString codigoLido_, cupom_;
};

// The station's printer: the serial device of "ImpressaoCheques_PortaCOM" (4800 8N1), or, with
// "ImpressaoCheques_Dispositivo=SIMULADOR", the simulated cheque printer (pdv-ecf --cheques) on a
// pseudo-terminal started the first time it is needed and stopped with the till.
// "ImpressaoCheques_Habilitar": anything but "N" (an absent key included) enables the printing.
bool ImpressaoChequesHabilitada();
std::unique_ptr<PortaImpressoraCheques> PortaImpressoraChequesDaEstacao(int& numeroPorta, const QString& programa = {});
void PararImpressoraChequesSimulada();
QString PastaImpressoraChequesSimulada();
// The form "Informe os dados abaixo para a impressão do cheque.", opened with the till's last
// consultation code (LCONS file).
void ExibaImpressaoCheque();
