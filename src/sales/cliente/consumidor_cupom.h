#pragma once
// The consumer of the fiscal document ("   Identificação do consumidor" at the payment, F10): who
// bought when no registered customer is identified, stored once per document in CONSUMIDOR_CUPOM of
// the server database and linked to the sale by its INDEXFIELD only. The rules without a screen;
// frmconsumidor_cupom.h shows them.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class ConsumidorCupom {
public:
    enum class Campo {
        Estrangeiro, TipoDocumento, Identificacao, IE, Cliente, Placa, Email, TipoEndereco, Logradouro, Numero,
        Complemento, Bairro, Cidade, UF, CEP, Total
    };
    static const QStringList& TiposEndereco();  // "RUA", "AV.", ...
    static const QStringList& DominiosEmail();  // the four e-mail buttons

    // nfce: the electronic-document kind of the sale is NFC-e (the foreign choice is then required).
    explicit ConsumidorCupom(bool nfce);

    void FormShow();
    // 0 "NÃO", 1 "SIM", -1 none chosen.
    void EstrangeiroChange(int indice);
    // A street type by its position in the list, -1 none.
    void TipoEnderecoChange(int indice);
    // A text typed into a field: upper case, cut to the field's length, digits only where the
    // field takes digits only.
    void digite(Campo campo, const QString& texto);
    void IdentificacaoEnter();
    void IdentificacaoExit();
    void IEExit();
    // Enter: the next field.
    void Enter();
    void focalize(Campo campo) { foco_ = campo; }
    void CompleteEmail(const QString& dominio);
    // The image beside the CEP: the address of the typed CEP from the postcode library, shown
    // with the waiting panel while it is asked; nothing while a lookup is under way.
    void btnConsultaCNPJClick();
    bool buscandoCEP() const { return buscandoCEP_; }
    // The view shows (true) and hides (false) the waiting panel.
    std::function<void(bool)> MostreBuscaCEP;

    // The stored row of the document, when there is one, on screen.
    void CarregueConsumidor(const QString& estrangeiro, const QString& identificacao);
    // False after its message, with the field concerned focused and selected.
    bool VerifiqueConsumidor();
    bool GraveConsumidor();
    void Registrar();        // F4
    void SemIdentificacao(); // F2

    QString texto(Campo campo) const { return textos_[size_t(campo)]; }
    int estrangeiro() const { return estrangeiro_; }
    bool ehEstrangeiro() const { return estrangeiro_ == 1; }
    int tipoEndereco() const { return tipoEndereco_; }
    int limite(Campo campo) const;
    QString rotuloIdentificacao() const;
    QString rotuloIE() const { return rotuloIE_; }
    bool somenteLeitura(Campo campo) const;
    QString COD() const { return QString::number(cod_).rightJustified(8, u'0'); }
    Campo foco() const { return foco_; }
    bool selecionado() const { return selecionado_; }
    bool fechado() const { return fechado_; }
    // TfrmVendas_Main.ConsumidorCupomID: the row stored by F4, 0 otherwise.
    int32_t consumidorID() const { return consumidorID_; }

private:
    QString& t(Campo campo) { return textos_[size_t(campo)]; }
    bool recuse(Campo campo, const QString& mensagem);
    void limpeEndereco();
    void formateIdentificacao();

    bool nfce_;
    std::array<QString, size_t(Campo::Total)> textos_;
    int estrangeiro_ = 0, tipoEndereco_ = -1;
    int32_t cod_ = 0, consumidorID_ = 0;
    QString rotuloIE_;
    Campo foco_ = Campo::Estrangeiro;
    bool selecionado_ = false, fechado_ = false, buscandoCEP_ = false;
};

// Shows the dialog; the INDEXFIELD of the consumer stored for the sale, 0 without one.
int32_t IdentifiqueConsumidorCupom();
