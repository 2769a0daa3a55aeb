#pragma once
// The CRM loyalty at the end of a sale (networks 2000 to 2999): the seller identifies himself,
// the customer is found by CPF, card or e-mail at the CRM server (or in the station's cache of
// CRM customers when it does not answer), confirms by fingerprint when the server keeps his
// prints, and the transaction is queued for the background posting.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The transaction number: the station's code as 3 digits, then the identifier's 14 digits cut
// 7 + 7 ("003.1233213.123233").
QString NSUFidelidade(int32_t pdvID, const QString& identificador);

struct DadosTransacaoCRM {
    QStringList linhasCupom;  // REG10./REG20. lines of the coupon
    QString cartao, pontos, cpf, cartaoAuxiliar, email;
    int32_t redeID = 0, pdvID = 0;
    QString nsu;
    int32_t vendedorPemu = 0;
    QString vendedorCPF, vendedorNome;
};
// The queued text: the coupon, REG01 and REG00 lines, every "þ" made "|", then "MD5:" and the
// digest of all that (CR LF after each line).
QString TextoTransacaoCRM(const DadosTransacaoCRM& d);

struct ClienteCRM {
    int32_t cartaoID = 0;
    Valor cpfCnpj;
    QString nome, cartao, email;
    QStringList biometrias, identificacoes;
};
bool GraveCacheCRM(const ClienteCRM& c);
// Found by card id, else CPF, else card number, else e-mail; the fingerprints with it.
bool BusqueCacheCRM(ClienteCRM& c);

// The form's state and rules; the window only shows them.
class TelaCRMFidelidade {
public:
    enum class Campo { VendedorCodigo, VendedorSenha, CPF, Cartao, Email, Nome };

    void inicie(const QStringList& linhasCupom, Valor pontos, const QString& cartaoBomba);

    // What the form shows.
    QString nsu, pontos, titulo;
    QString vendedorCodigo, vendedorNome, senha;
    QString cpf, cartao, email, nomeCliente;
    QString saldo;  // "" hidden, else the balance panel's text
    QString espera; // the waiting panel's text, "" hidden
    bool cartaoSomenteLeitura = false, botoesHabilitados = true;
    Campo foco = Campo::VendedorCodigo;

    // Leaving a field after a change.
    void VendedorCodigoExit();
    void CPFExit();
    void CartaoExit();
    void EmailExit();
    // Typing in the customer's fields hides the balance; in the seller's code, clears the seller.
    void digiteCliente();
    void digiteVendedor();
    // F4: consult and register. True when the transaction was queued (the form closes).
    bool Consulte();
    // Esc: closes without registering, only while the buttons are enabled.
    bool Retorne();

    bool registrado() const { return registrado_; }
    bool vendedorIndiceValido() const { return vendedorIndice_ > 0; }
    bool fechado() const { return fechado_; }
    // The server answered a known customer (the last F4).
    bool ConsulteClienteCRM(const QString& tipo, const QString& valor);

private:
    void limpeVendedor();
    bool assumaVendedor(int32_t indice);
    bool registre();
    QStringList linhasCupom_;
    int32_t vendedorPemu_ = 0, vendedorIndice_ = 0;
    QString vendedorCPF_;
    int32_t clienteID_ = 0, cartaoID_ = 0;
    bool cartaoBomba_ = false, registrado_ = false, fechado_ = false;
};

// The closing's loyalty step for a CRM network: true when the operator registered the
// transaction. The receipt lines are cleared and never filled.
bool IdentifiqueClienteCRM(int32_t chaveCupom, QStringList& linhas, int segundos, const QString& cartaoBomba);

// The fingerprint reader: true when the finger on it matches one of the templates. The
// station's reader is the simulated one (DATA/LEITOR_BIOMETRICO_SIMULADO/DEDO.TXT holds the
// template of the finger on it; FALHA.TXT makes it fail).
bool IdentifiqueDigital(const QStringList& modelos);
