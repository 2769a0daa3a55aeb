#pragma once
// The Lumbrex chain's loyalty: when FIDELIDADE_LUMBREX.ON is in the program folder, a coupon the
// operator closes offers the card dialog, and a registered card writes the sale as a fixed-width
// transaction file (.CFT) into the loyalty exchange folder, which the programme's own exchange
// collects. The till keeps nothing else of it. A view, TfrmFidelidade_Lumbrex, shows the dialog.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <cstdint>
#include <functional>

inline constexpr const char* MarcadorFidelidadeLumbrex = "FIDELIDADE_LUMBREX.ON";
// The station's integration token in the programme: 32 lowercase hexadecimal digits, CONFIG.INI's
// [Fidelidade - Lumbrex] "Token"; the default below when the setting is missing or not such a token.
inline constexpr const char* TokenPadraoLumbrex = "5f3a9c0e7b2d4e6f8a1c3b5d7e9f0a2c";
QString TokenIntegracaoLumbrex();
// Lumbrex cards are shown with this prefix before their 12 digits.
inline constexpr const char* PrefixoCartaoLumbrex = "0069";

// The card as typed (up to 16 digits) completed with zeros on the left to 16, its last 12 kept.
QString CartaoLumbrex(const QString& digitado);

struct ItemLumbrex {
    Valor codigoBarras;
    int32_t codigoPemu = 0;
    QString descricao;
    int32_t grupo = 0;
    QString nomeGrupo;
    Valor quantidade, precoUnitario;
};

struct PagamentoLumbrex {
    int tipo = 0;  // the payment form's TIPO
    int32_t codigoPemu = 0;
    QString descricao;
    Valor valor;
};

struct ClienteLumbrex {
    QString nome, cpf, cnpj, ie, logradouro, numero, bairro, cep, complemento, cidade, uf;
};

struct TransacaoLumbrex {
    QString cartao;  // the 12 digits
    QString nsu;
    QString data;    // "DD/MM/YYYY"
    QString hora;    // "HH:MM"
    Valor total;
    QString vendedor;
    bool cancelado = false;
    QList<ItemLumbrex> itens;
    QList<PagamentoLumbrex> pagamentos;
    ClienteLumbrex cliente;
};

// The file's lines: the header, the items in coupon order, the payments and the customer.
QStringList LinhasTransacaoLumbrex(const TransacaoLumbrex& t);

// The product group's code (name in nome) for the item: a fuel is always group 999 "COMBUSTIVEL";
// else the first entry of the product and item type in PRODUTOS_GRUPOS.DAT; 0 and empty when none.
int32_t GrupoProdutoLumbrex(int tipoItem, int32_t produto, QString& nome);

// The dialog's rules: the card typed (digits only) and the NSU shown; F4 or Enter registers, Esc
// returns.
class TelaFidelidadeLumbrex {
public:
    QString nsu, cartaoDigitado;
    // A key of the form; Enter or F4 registers (with Shift, Ctrl or Alt F4 is swallowed), Esc returns.
    void tecla(int key, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    bool fechado() const { return fechado_; }
    bool registrado() const { return registrado_; }
    // The card completed when registered (12 digits).
    QString cartao() const { return cartao_; }

private:
    QString cartao_;
    bool fechado_ = false, registrado_ = false;
};

// The whole step for a stored coupon: the dialog, then the transaction file. True when the file
// was written (the closing then refuses the coupon's cancellation, as for the loyalty network).
// With registrada, the file is first written beside the till (LUMBREX_PENDENTE/<coupon> of the
// PDV folder), registrada runs, and only then the file moves into the exchange folder: a till
// stopped in between finds the coupon's transaction pending and never asks for the card again.
bool RegistreFidelidadeLumbrex(int32_t chaveCupom, const std::function<void()>& registrada = {});
// Whether the coupon has a transaction file written and not yet moved into the exchange.
bool TransacaoLumbrexPendente(int32_t chaveCupom);
// The coupon's pending file moved into the exchange folder; false when one could not be moved.
bool EntregueTransacaoLumbrex(int32_t chaveCupom);
