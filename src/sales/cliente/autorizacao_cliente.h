#pragma once
// What a customer's identification may need besides its fields: the manager's password for
// customers of restricted groups, and the fingerprint of one of the customer's associates.
#include "common/dialogs/formulario_modal.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLineEdit;

// The manager-password rules without a screen: three wrong tries close it refused.
class SenhaAutorizacaoCliente {
public:
    explicit SenhaAutorizacaoCliente(QString esperada) : esperada_(std::move(esperada)) {}
    // Enter with the field's text: 1 accepted, -1 refused for good, 0 try again (said why).
    int confirme(const QString& digitada);
    int falhas() const { return falhas_; }

private:
    QString esperada_;
    int falhas_ = 0;
};

class TfrmAskSenha_AutorizacaoIdentificacaoCliente final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAskSenha_AutorizacaoIdentificacaoCliente";

    TfrmAskSenha_AutorizacaoIdentificacaoCliente(const QString& esperada, const QString& nomeCliente);
    // True when the manager's password was typed.
    static bool Execute(const QString& esperada, const QString& nomeCliente);

    SenhaAutorizacaoCliente& logica() { return logica_; }
    QLineEdit* campoSenha() const { return senha_; }
    // Enter in the field: the rules decide, the form closes when they end.
    void confirme();

protected:
    bool encerrado() const override { return resultado_ != 0; }
    void escape() override;

private:
    SenhaAutorizacaoCliente logica_;
    QLineEdit* senha_ = nullptr;
    int resultado_ = 0;
};

// The fingerprint reader: the BIO_ASSOCIADOS row (INDEXFIELD) whose finger it read for the
// customer's identification code, 0 or less when none matched. The program's reader is the
// simulated one: it answers the number kept in BIOMETRIA.SIM of the program folder.
using LeitorBiometrico = std::function<int32_t(int modo, int64_t codigoCliente)>;
LeitorBiometrico& leitorBiometrico();

struct BiometriaValidada {
    QString placa, dados, nome;
};
// The fingerprint of one of the customer's associates; false after saying why. perguntou: the
// operator already agreed to read fingerprints while this dialog is open (kept across calls).
bool ValideBiometriaCliente(int64_t codigoCliente, const QString& nomeCliente, bool& perguntou,
                            BiometriaValidada& validada);
