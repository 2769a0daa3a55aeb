#pragma once
// The dialog of the card authorisation code (rules in codigo_autorizacao.h), and the card data of
// a cash register's payments for the shift export.
#include "payment/tef/codigo_autorizacao.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QLabel;
class QLineEdit;

class TfrmVendas_Pgto_CodigoAutorizacaoCartao final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmVendas_Pgto_CodigoAutorizacaoCartao";

    // The code typed (at least 3 characters) / the last four digits; empty when the dialog ended
    // otherwise than by a valid entry.
    static QString PecaCodigoAutorizacao(const QString& formaPagamento, Valor valor);
    static QString PecaFinalCartao(const QString& formaPagamento, Valor valor);
    // The card data of the register's payments, row by row: the payment keys ("þ" coupon "þþ"
    // sequence "þ") and the card data ("|CV=<NSU>||AUT=<code>||CODPEMUVEND=<seller>|" when the
    // payment has an NSU, else its additional data). True when the query ran.
    static bool ExporteDadosCartao(int32_t caixa, QStringList& chaves, QStringList& dados);

    CodigoAutorizacaoCartao& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    TfrmVendas_Pgto_CodigoAutorizacaoCartao();
    static QString peca(CodigoAutorizacaoCartao::Pagina pagina, const QString& formaPagamento, Valor valor);
    void atualize();

    CodigoAutorizacaoCartao logica_;
    QLabel* cartao_ = nullptr;
    QLabel* valor_ = nullptr;
    QLabel* instrucao_ = nullptr;
    QLabel* dica_ = nullptr;
    QLineEdit* edit_ = nullptr;
};
