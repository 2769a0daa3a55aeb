#pragma once
// The purchase voucher issue ("Emissão de vale-compra") of an open cash register, without a
// screen: the responsible employee, the coupon whose change the vouchers pay, the customer and
// the vouchers; F4 checks, asks and issues. TfrmEmissaoContraVale_Main shows it.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"
#include "payment/vales/emissao_vales.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

class TelaEmissaoValeCompra {
public:
    TelaEmissaoValeCompra(int32_t caixa, QString descricaoCaixa);
    // The vouchers of a value exchange's change: no coupon, the value typed; "(F4) Emitir" only
    // checks and gives the pending voucher line, which the exchange issues when it is stored.
    static TelaEmissaoValeCompra ParaTrocaValores(int32_t caixa, QString descricaoCaixa);
    bool trocaValores() const { return trocaValores_; }
    QString linhaPendente() const { return linhaPendente_; }

    // --- The fields as the operator leaves them ---
    void CodigoFuncionarioExit(const QString& codigo);
    void Senha(const QString& senha) { senha_ = senha; }
    void NumeroCupomExit(const QString& numero);
    void DocumentoExit(const QString& documento);
    void Nome(const QString& nome) { dados_.nome = nome.left(45); }
    void ValorExit(const QString& valor);
    void Parcelas(const QString& texto) { dados_.parcelas = texto.trimmed().toInt(); }
    void Validade(const QString& de, const QString& ate);
    void Intervalo(const QString& texto) { dados_.intervalo = texto.trimmed().toInt(); }
    // F4 / "(F4) Emitir": the checks, the confirmation and the issue.
    void Emitir();
    // F2 / "(F2) Novo".
    void Novo();
    void Sair() { fechada_ = true; }

    // --- What the screen shows ---
    QString codigoFuncionario() const { return codigo_; }
    QString nomeFuncionario() const { return dados_.funcionarioNome; }
    QString numeroCupom() const { return numeroCupom_; }
    bool secaoHabilitada() const { return cupom_ > 0 || trocaValores_; }
    QList<QPair<QString, Valor>> pagamentos() const { return pagamentos_; }
    QString consumo() const;
    QString troco() const;
    QString rotuloDocumento() const;
    QString dias() const;
    const DadosEmissaoVale& dados() const { return dados_; }
    QString valor() const;
    bool emitindo() const { return emitindo_; }
    bool fechada() const { return fechada_; }
    bool emitida() const { return emitida_; }
    QStringList vales() const { return vales_; }

private:
    void esquecaCupom();
    bool CupomPermiteVale(const RegCupom& c);
    void ExibaCupom(const RegCupom& c);

    QString codigo_, senha_, numeroCupom_;
    int32_t cupom_ = 0;
    Valor total_, troco_;
    QList<QPair<QString, Valor>> pagamentos_;
    DadosEmissaoVale dados_;
    QStringList vales_;
    bool emitindo_ = false, fechada_ = false, emitida_ = false, trocaValores_ = false;
    QString linhaPendente_;
};
