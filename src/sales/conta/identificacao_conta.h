#pragma once
// The account identification dialog of the pre-sale work ("comanda" or table): the operator
// types the account's number; it must be one of the food settings' numbers, the account is
// found or opened in the database and loaded into the sale. The rules without a screen;
// frmdav_identificacao.h shows them.
#include <QString>

#include <cstdint>

class VendaFicha;

// The account the dialog identified.
struct ContaIdentificada {
    QString identificacao;
    int64_t numero = 0;  // the account's key
    bool nova = false;   // opened by this identification
};

class IdentificacaoConta {
public:
    static constexpr int TamanhoMaximo = 30;

    IdentificacaoConta(bool podeAbrirNova, VendaFicha& venda, int32_t vendedor);

    QString titulo() const;
    QString ID() const { return id_; }
    void digiteID(const QString& texto);
    // "ENTER - OK", Enter, F4 or the keypad's ENTER.
    void Confirme();
    // "ESC - Cancelar", the keypad's SAIR or Esc on the field.
    void Cancele();

    bool okHabilitado() const { return okHabilitado_; }
    bool somenteLeitura() const { return somenteLeitura_; }
    bool IDSelecionado() const { return selecionado_; }
    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }
    const ContaIdentificada& conta() const { return conta_; }

private:
    void libere();

    bool podeAbrirNova_;
    VendaFicha& venda_;
    int32_t vendedor_;
    QString id_;
    bool okHabilitado_ = true, somenteLeitura_ = false, selecionado_ = true, fechado_ = false;
    int resultado_ = 0;
    ContaIdentificada conta_;
};

// Shows the dialog; true with the account when one was identified and loaded into the sale.
bool IdentifiqueConta(bool podeAbrirNova, VendaFicha& venda, int32_t vendedor, ContaIdentificada& conta);
