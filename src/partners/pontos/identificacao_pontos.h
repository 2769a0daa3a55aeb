#pragma once
// What the points programmes' dialogs share: the customer identified by CPF/CNPJ or card and the
// seller by code (picked from the list when unknown), checked before registering. Each programme
// adds its own registration and the card it takes.
#include <QString>

#include <cstdint>

class IdentificacaoPontos {
public:
    enum class Campo { Tipo, Identificacao, VendedorCodigo };
    enum class Tipo { CPFCNPJ, Cartao };

    virtual ~IdentificacaoPontos() = default;

    Tipo tipo = Tipo::CPFCNPJ;
    QString rotuloIdentificacao = QStringLiteral("CPF/CNPJ do(a) cliente");
    int tamanhoIdentificacao = 14;
    QString identificacao, vendedorCodigo, vendedorNome, vendedorCPF;
    int32_t vendedorPemu = 0;
    bool vendedorSomenteLeitura = false, ocupado = false;
    Campo foco = Campo::VendedorCodigo;

    void mudeTipo(Tipo novo);
    // Typing in the seller code: the seller found before is no longer the one named.
    void VendedorCodigoChange(const QString& texto);
    // Leaving the seller code: looked up when it changed since it was last looked up.
    void saiaVendedorCodigo();
    void VendedorCodigoExit();
    // Enter in a field moves to the next: the type to the customer, the customer to the seller, and
    // the seller, once found, to the customer's identification, the field left to fill.
    void Enter();
    int SelecioneVendedor(int32_t indiceFuncionario);
    // F4 or the button.
    virtual void registre() = 0;
    // Esc: leaves on the seller code, else moves there.
    virtual void escape();

    bool fechado() const { return fechado_; }
    int32_t resultado() const { return resultado_; }

protected:
    // The screen's seller when he has a PEMU code (then kept), else the document's; the focus on
    // the customer once the seller may register.
    void preselecioneVendedor(int32_t vendedorTela, int32_t vendedorDocumento);
    // The seller, then the customer; each refusal told, its field focused.
    bool ValideDados();
    // The card's digits as the programme takes them.
    virtual bool cartaoValido(const QString& digitos) const = 0;

    bool fechado_ = false;
    int32_t resultado_ = 0;

private:
    bool vendedorAlterado_ = false;
};
