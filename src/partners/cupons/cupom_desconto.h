#pragma once
// The discount coupon of one pending fueling (key L of the fuelings list), without a screen: the
// coupon number (six digits and a modulo-11 check digit) checked with the service (F2), the
// discount it gives on this fueling shown, and on F4 the coupon confirmed at the service and its
// holder recorded as the fueling's owner with the coupon's price per litre.
// TfrmVendas_DescontoPromocional draws it.
#include "common/valor.h"
#include "partners/cupons/requisicao_cupons.h"
#include "registry/nozzles/bicos.h"

struct UsoCupomParceiro;

#include <QString>

#include <cstdint>
#include <functional>

// The number's digits when it has seven and the last is the check digit of the first six; empty
// otherwise.
QString DigitosCupomDesconto(const QString& digitado);
// "123456-7".
QString NumeroCupomDesconto(const QString& digitos);

class CupomDesconto {
public:
    // The fuelings list's texts (nozzle sale code, volume, price per litre, value, fueling key) and
    // the fueling seller's CPF.
    CupomDesconto(const QString& bico, const QString& volume, const QString& ppl, const QString& valor,
                  const QString& abastecimento, Valor cpfVendedor);

    // The form's start: false closes it without confirmation.
    bool Inicie();

    QString cupom;  // digits and "-" only
    QString lBico, lAbastecimento, lDesconto = QStringLiteral("0,00"), lVersao;
    QString ajuda = QStringLiteral("Entre com o número do cupom de desconto.");
    QString painel;
    bool comunicando() const { return !painel.isEmpty(); }
    bool botoesHabilitados = true;

    void CupomMudou(const QString& texto);
    bool Consulte();   // F2
    void Registre();   // F4
    void Escape();

    bool fechado = false, confirmado = false;
    Valor pplCupom;

    std::function<RespostaCupom(const QString& acao, const QString& parametros)> requisicao = RequisicaoCupomDesconto;
    std::function<void()> mudou;

    int32_t codigoBico = 0, abastecimento = 0;
    Valor volume, ppl, valor, cpfVendedor;
    RegBico bico;

private:
    bool ConfiraCupomDesconto();
    bool ConsulteCupomDesconto();
    bool RegistreCupomDesconto();
    // F4's work: a confirmation left without its answer is settled by asking the service first.
    bool RegistreNotado();
    UsoCupomParceiro usoDoCupom() const;
    bool RegistreDonoCupomDesconto(const UsoCupomParceiro& uso, const NoJSON* resposta);
    QString parametros() const;
    RespostaCupom chame(const QString& acao);
    void aviso();
};
