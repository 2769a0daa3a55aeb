#pragma once
// A new customer brought in through the back office from the identification dialog (F2): the
// document is looked up there first, and when the back office does not know it the registration
// dialog (TfrmCadastrarCliente_PemuGas) sends the customer for registration. Either way the
// back office's answer is stored in the station's customer file. Both exchanges travel on the
// back-office link; the sender is a seam so tests answer for the back office.
#include "customers/registry/cliente_main.h"

#include <QString>

#include <functional>

// Sends an action with its request text and returns the answer; raises ErroSistema on failure.
using EnvioRetaguarda = std::function<QString(const QString& acao, const QString& texto)>;
// The program's sender: the back-office link of this run.
EnvioRetaguarda& envioRetaguardaClientes();

// What the identification dialog does after F2.
struct ResultadoNovoCliente {
    bool focarDocumento = false;  // back to the CPF/CNPJ field
    bool definirCliente = false;  // the customer field takes `cliente` and the focus
    QString cliente;
};
// nomeOperador: the operator identified on the sales screen, for the registration's note.
ResultadoNovoCliente CadastreNovoClienteRetaguarda(const QString& documentoDigitado, const QString& nomeOperador);

// The registration dialog without a screen.
class CadastroClientePemuGas {
public:
    enum class Campo {
        Cliente, CNPJ, IE, Placa, Hodometro, Contato, Telefone, ConsumoNFe, TipoLogradouro, Logradouro,
        Numero, Compl, Bairro, Cidade, UF, CEP, OBS, Email, Total
    };
    static const QStringList& TiposLogradouro();

    CadastroClientePemuGas(const QString& funcionario, const QString& documento);

    QString texto(Campo c) const { return campos_[int(c)]; }
    // Upper case (the e-mail lower case), cut to the field's size.
    void definaTexto(Campo c, const QString& texto);
    Campo foco() const { return foco_; }
    void focalize(Campo c) { foco_ = c; }
    static int limite(Campo c);

    void Enter();  // the next field; from the e-mail back to the name
    void Esc();    // "ESC - Retornar", only while "(F4) Salvar" is enabled
    void F4(bool modificador);
    void btnSalvarClick();

    bool salvarHabilitado() const { return salvarHabilitado_; }
    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }
    QString CODPEMUCliente() const { return codPemu_; }
    QString funcionario() const { return funcionario_; }
    // The customer the dialog sent (after a save).
    const TClienteMain& enviado() const { return enviado_; }

private:
    bool VerifiqueDadosBasicos();
    bool VerifiqueEndereco();
    bool EnvieCadastro();
    bool recuse(Campo c, const QString& mensagem);
    TClienteMain monteCliente() const;

    QString campos_[int(Campo::Total)];
    Campo foco_ = Campo::Cliente;
    QString funcionario_, codPemu_ = QStringLiteral("0");
    bool salvarHabilitado_ = true, fechado_ = false;
    int resultado_ = 0;
    TClienteMain enviado_;
};

// The dialog for the customer carrying the CPF/CNPJ; false when one is already open; raises
// ErroSistema when it closed without saving nor returning. registrado: the name of the customer
// saved (empty when the operator returned).
bool ExecuteCadastrarClientePemuGas(const TClienteMain& cliente, const QString& funcionario, const QString& nomeOperador,
                                    QString* registrado = nullptr);
