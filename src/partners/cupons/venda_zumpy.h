#pragma once
// The Zumpy exchange-coupon sale of one pending fueling (key Z of the fuelings list), without a
// screen: the seller and his password, the coupon validated at the service, one of the payment
// forms the coupon covers for this fuel chosen in the picker, the coupon used at the service and
// the partner recorded as the fueling's owner with the coupon's price per litre and payment form.
// TfrmZumpy_Venda and TfrmZumpy_SelecaoFormaPG draw it.
#include "common/valor.h"
#include "partners/cupons/requisicao_cupons.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
struct UsoCupomParceiro;

struct LinhaFormaZumpy {
    QString descricao;   // the payment form's
    Valor ppl;           // the coupon's price per litre
    Valor total;         // ppl x volume, four decimals
    Valor desconto;      // the fueling's value minus the total as shown
    int32_t indiceForma = 0;
    QString pplTexto() const;
    QString totalTexto() const;
    QString descontoTexto() const;
};

// The picker's rows for the coupon's products: those of this nozzle's fuel (the text before the
// first "-" found in the nozzle label), each matched to the payment forms of its payment kind.
// combustivel receives the fuel of the last product examined.
std::vector<LinhaFormaZumpy> LinhasFormasZumpy(const NoJSON& produtos, const QString& rotuloBico, Valor volume,
                                               Valor valor, QString& combustivel);

// The picker (TfrmZumpy_SelecaoFormaPG): Enter chooses the current row, Esc leaves.
class SelecaoFormaZumpy {
public:
    std::vector<LinhaFormaZumpy> linhas;
    int atual = 0;
    bool fechado = false, confirmado = false;
    QString descontoAtual() const;  // the sale form's "Desconto" label follows the selection
    void mova(int linha);
    void escolha();  // Enter or a double click
    void escape();
};

class QWidget;

class VendaZumpy {
public:
    enum class Campo { Cupom, VendedorCodigo, Senha };

    // The fuelings list's texts (nozzle sale code, volume, price per litre, value, fueling key).
    VendaZumpy(const QString& bico, const QString& volume, const QString& ppl, const QString& valor,
               const QString& abastecimento);

    // The form's start: false closes it without confirmation (the message already shown).
    bool Inicie();

    // Fields and labels.
    QString cupom, vendedorCodigo, vendedorNome, senha;
    QString lBico, lAbastecimento = QStringLiteral("Calculando desconto, aguarde..."), lVersao, lDesconto;
    QString painel;  // the communication panel's text; empty when hidden
    bool comunicando() const { return !painel.isEmpty(); }
    Campo foco = Campo::VendedorCodigo;

    void VendedorCodigoMudou(const QString& texto);
    void VendedorCodigoExit();
    void Enter();
    void Escape();
    void Registre();  // F4

    bool fechado = false, confirmado = false;
    // The choice (the picker's result).
    int32_t indiceForma = 0;
    Valor pplCupom;
    bool escolhido() const { return indiceForma > 0; }

    // Tests replace the service call.
    std::function<RespostaCupom(const QString& acao, const QString& parametros)> requisicao = RequisicaoZumpy;
    std::function<void()> mudou;
    // The sale form while it is up: the picker opens 5 pixels right of and below its corner.
    QWidget* janela = nullptr;

    int32_t codigoBico = 0, abastecimento = 0;
    Valor volume, ppl, valor;
    RegCliente cliente;
    RegBico bico;
    RegProduto produto;
    RegFuncionario vendedor;
    int32_t indiceVendedor = 0;

private:
    bool ConfiraDadosZumpy();
    bool ValideCupomEscolhaForma();
    bool SelecioneFormaPagamentoZumpy(const NoJSON& produtos);
    bool RegistreVendaZumpy();
    // The coupon's owner given to the fueling (the "use" reply's holder data, when it came).
    bool RegistreProprietarioZumpy(const UsoCupomParceiro& uso, const NoJSON* dados);
    RespostaCupom chame(const QString& acao, const QString& parametros);
    void aviso();
};
