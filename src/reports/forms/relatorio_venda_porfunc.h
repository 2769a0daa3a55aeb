#pragma once
// TfrmRelatorio_Venda_PorFunc ("Vendas Por Funcionário"): the period, the employees and products
// picked in the multi-select list, the kind of item, and the options of the sales per employee.
#include "reports/forms/formulario_relatorio.h"

class VendasPorFuncionarioForm final : public FormularioRelatorio {
public:
    static constexpr const char* NomeForma = "TfrmRelatorio_Venda_PorFunc";
    VendasPorFuncionarioForm();

    QString SelecaoFuncionarios, SelecaoProdutos;

    void Saida(const QString& nome) override;
    void Clique(const QString& nome) override;
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    bool TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores) const override;
    void btnSelect_FuncClick();
    void btnSelect_ProdClick();
    void btnOKClick();
    int TipoProduto() const;

    static QString ArquivoPadroes();
    void LerPadroes();
    void SalvarPadroes();

    // The one instance, a borderless form in the area's layout (the main form's work area),
    // brought to the front; created when there is none.
    static TfrmFormularioRelatorio* Exiba(QWidget* area);

private:
    void mostreSelecao(const QString& campo, const QString& selecao, const QString& sufixo, const QString& sinal);
    bool funcEditado_ = false, prodEditado_ = false;
};
