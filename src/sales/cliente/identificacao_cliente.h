#pragma once
// The customer identification of a sale (TfrmVendas_ClienteID) without a screen: the customer
// found by identification code, CPF/CNPJ, plate or name, or a consumer typed by hand, with the
// plate, the odometer, the state registration and a complementary text; the checks of "F4 -
// Registrar" and the hand-over to the sales screen with the customer's special prices and
// messages. The window shows this state and forwards the operator's keys.
#include "data/records/layouts_clientes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TelaVendas;

class IdentificacaoCliente {
public:
    enum class Campo { Cliente, CNPJ, IE, Placa, ListaPlacas, Odometro, Info };

    explicit IdentificacaoCliente(TelaVendas& tela);

    // Pre-fills the dialog from the sales screen and the caller's arguments (codigoCliente: the
    // customer's identification code, 0 none), then runs what showing it runs.
    void abra(const QString& placa, bool travarCliente, const QString& info, int64_t codigoCliente);
    // The automatic identification of a dialog opened with a customer code (its timer's tick).
    void TimerIdentificacaoAutomatica();
    bool timerAutomaticoAtivo() const { return timerAutomatico_; }

    // --- Fields as the operator edits them --------------------------------------------------
    QString texto(Campo c) const;
    bool habilitado(Campo c) const;
    void definaCliente(const QString& texto);  // any change undoes the identification
    void definaTexto(Campo c, const QString& texto);
    Campo foco() const { return foco_; }
    void focalize(Campo c);

    void ClienteEnter();
    void PlacaEnter();
    // The plate list: the row confirmed (from 0).
    void ListaPlacasEnter(int linha);
    // Leaving the odometer; false when the operator kept the focus there.
    bool OdometroExit();
    // "F4 - Registrar": the checks and, when all pass, the hand-over; the dialog then closes.
    void btnOKClick();
    // Esc: back to the customer field, else out without identification.
    void Esc();
    // "F2 - Novo cliente": the customer of the CPF/CNPJ typed brought in through the back office.
    void btnCadastrarClienteClick();
    // "F11 - Cartão pré-pago": the prepaid card's holder fills the customer fields; its account
    // stays for the sale.
    void btnCartaoPrePagoClick();
    // F8 on a station with the distributor's card: the card's balance, a requisition or the
    // prepaid tickets consulted, by the type the operator picks.
    void btnConsultaCorrentistaClick();
    int64_t contaDepSaq() const { return contaDepSaq_; }

    // --- What the window shows ----------------------------------------------------------------
    bool identificado() const { return identificado_; }
    const RegCliente& cliente() const { return cliente_; }
    QString legendaDocumento() const { return legendaDocumento_; }  // "CNPJ / CPF :", "CNPJ", "CPF"
    QString descricaoVeiculo() const { return descricaoVeiculo_; }
    QString dicaOdometro() const { return dicaOdometro_; }  // "km|date" of the newest coupon
    // Rows of the plate list: "þplateþþdescriptionþ".
    const QStringList& placas() const { return linhasPlacas_; }
    bool listaPlacasVisivel() const { return listaPlacasVisivel_; }
    const QStringList& historico() const { return historico_; }
    bool precosEspeciaisVisivel() const { return precosEspeciaisVisivel_; }
    bool PlacaAutorizada() const;
    // The CPF/CNPJ typed is one the back office blocks for coupons (never for a POS sale).
    bool CPFCNPJBloqueado() const;
    // The associate already identified by fingerprint by the caller (0 none), and his name.
    void definaAssociadoBiometrico(int32_t associado) { associadoBiometrico_ = associado; }
    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }
    int32_t formaPagamentoEscolhida() const { return formaEscolhida_; }

    // A plate as the field keeps it: letters and digits only, a hyphen after the third.
    static QString FormatePlaca(const QString& placa);

private:
    bool IdentifiqueClientePorCodigo(const QString& digitos);
    void IdentifiqueClientePorPlaca(const QString& texto);
    void EscolhaClienteNaLista(const QString& texto);
    // Fills the dialog from the record; porValidade: the document from the first valid of
    // CNPJ and CPF.
    void preencha(const RegCliente& r, bool porValidade);
    void listePlacas();
    void naoLido(const QString& mensagem);
    // The manager's password and the fingerprint the customer needs; false stops the chain.
    bool autorizacoesDoCliente();
    // On-account sales on-line only: the operator's choice to go on off-line; false stops.
    bool identificacaoForaDeLinha();
    void feche(int resultado);

    TelaVendas& tela_;
    QString campos_[7];
    bool habilitados_[7] = {true, true, true, true, true, true, true};
    Campo foco_ = Campo::Cliente;
    bool identificado_ = false;
    RegCliente cliente_;
    bool apenasPlacasCadastradas_ = false;
    int64_t codigoCliente_ = 0;
    QString legendaDocumento_ = QStringLiteral("CNPJ / CPF :");
    QString descricaoVeiculo_, dicaOdometro_;
    QStringList linhasPlacas_, placasNormalizadas_, historico_;
    bool listaPlacasVisivel_ = false;
    bool precosEspeciaisVisivel_ = false;
    bool clienteAlterado_ = true;
    bool placaAlterada_ = false;
    int32_t odometroAoEntrar_ = 0;
    bool odometroAlterado_ = false;
    bool timerAutomatico_ = false;
    int32_t formaEscolhida_ = 0;
    int64_t contaDepSaq_ = 0;
    int32_t associadoBiometrico_ = 0;
    bool biometriaPerguntada_ = false;
    bool fechado_ = false;
    int resultado_ = 0;
};

// The dialog for the sale on the screen (F10); its effect is the screen's customer state.
void IdentifiqueClienteNaVenda(TelaVendas& tela, const QString& placa = {}, bool travarCliente = false,
                               const QString& info = {}, int64_t codigoCliente = 0);
