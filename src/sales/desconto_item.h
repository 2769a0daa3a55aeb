#pragma once
// The item discount dialog ("   Desconto no ítem"): an employee with the right to give manual
// item discounts types the item's final unit price (in reais or as a percentage), within the
// item's maximum discount plus the allowance the back office grants listed employees. Every
// discount granted goes to the month's log. The rules without a screen; frmvendas_descontoitem.h
// shows them.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>

// The back office's item-discount options (WC6169059.PEMU), read each time the dialog opens.
struct OpcoesDesconto {
    bool PermitirUsuarios = false;
    QList<int32_t> UsuariosPermitidos;  // back-office codes
    bool DescontoProdutos = false, DescontoCombustiveis = false, DescontoServicos = false;
    Valor PercentualProduto, PercentualCombustiveis, PercentualServicos;
};
// Defaults when the file is missing or fails its check.
OpcoesDesconto CarregueOpcoesDesconto();

class DescontoItem {
public:
    enum class Campo { CodVendedor, Senha, PrecoFinal };
    // tipo: 0 product, 1 fuel, 2 service.
    DescontoItem(int tipo, const QString& descricao, const QString& codigo, Valor quantidade, Valor precoTabela,
                 Valor descontoMaximo, const OpcoesDesconto& opcoes);

    void digitePrecoFinal(const QString& texto);
    void PrecoFinalExit();
    void digiteCodVendedor(const QString& texto);
    void CodVendedorExit();
    void digiteSenha(const QString& texto) { senha_ = texto; }
    // F4 or "F4 - Registrar": true when the discount was granted.
    bool Registre();
    // ESC: in the employee code the dialog closes without a discount; elsewhere the focus goes
    // back to the code.
    void Esc();
    void focalize(Campo campo) { foco_ = campo; }

    QString PrecoTabela() const { return formate(precoTabela_); }
    QString PrecoFinal() const { return precoFinal_; }
    QString Total() const { return total_; }
    QString DescAcres() const { return descAcres_; }
    QString lDesconto() const { return lDesconto_; }
    bool descontoAcimaMaximo() const { return acimaMaximo_; }
    QString DescMax() const { return ValorToTextoDescMax(); }
    QString CodVendedor() const { return codVendedor_; }
    QString VendedorNome() const { return vendedorNome_; }
    Campo foco() const { return foco_; }
    bool fechado() const { return fechado_; }
    bool registrado() const { return registrado_; }

    // What the item takes when the discount was granted.
    int32_t vendedorCodigoPemu() const { return codPemuVendedor_; }
    Valor precoFinal() const;
    Valor total() const;

    // The employee's allowance for the item's kind.
    Valor ReturnDescontoAdicionalVendedor() const;

private:
    QString formate(Valor v) const;
    QString ValorToTextoDescMax() const;
    void CalculeDesconto();
    bool identifique(int32_t indice);
    void limpeVendedor();
    bool VerifiqueAcessoDesconto();
    void RegistreLogDesconto(Valor percentual);

    int tipo_, decimais_;
    QString descricao_, codigo_;
    Valor quantidade_, precoTabela_, descontoMaximo_;
    OpcoesDesconto opcoes_;
    QString precoFinal_, total_, descAcres_, lDesconto_ = QStringLiteral("Desconto (%)");
    bool acimaMaximo_ = false;
    Valor percentual_, maximo_;
    QString codVendedor_, vendedorNome_, senha_;
    int32_t codPemuVendedor_ = 0, indiceVendedor_ = 0;
    Campo foco_ = Campo::CodVendedor;
    bool fechado_ = false, registrado_ = false;
};

// The dialog through the operator seam; true with the seller, the final price and the new item
// total when a discount was granted; false leaves the item at its table price.
bool InformeDescontoItem(int tipo, const QString& descricao, const QString& codigo, Valor quantidade,
                         Valor precoTabela, Valor descontoMaximo, int32_t& vendedorCodigoPemu, Valor& precoFinal,
                         Valor& total);
