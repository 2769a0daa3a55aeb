#pragma once
// The menu of cash movements of an open shift ("Lançamento de caixa"), from the main menu's
// "Outros lançamentos" and from the sales screen: each row opens the form of its movement for
// the same shift; the menu stays open until Esc. It sits above the areas whose screens it opens
// (cash, payment, customers, cheques, pumps, the sales screen) and calls them directly.
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// The movements the menu opens, each for the shift, and the conditions of their rows. A row
// without its screen is not offered, or tells the operator it comes in a later version.
struct EntradasMovimentosCaixa {
    std::function<void(int32_t turno)> Sangria, Suprimento, Despesa, Receita, Vale, PagamentoFatura, Inventario,
        EmissaoValeCompra, Afericao, RecebimentoChequeDevolvido, CartoesRFID, PagamentoCliente, NotasSerieD;
    // The cheque register of the shift, offered only from the open registers list.
    std::function<void(int32_t turno)> RelacionamentoCheques;
    // The value exchange of a shift for a customer (back-office code, 0 none).
    std::function<void(int32_t turno, int32_t cliente)> TrocaValores;
    // The back-office code of the customer identified on the sales screen; 0 when none.
    std::function<int32_t()> ClienteTelaVendas;
    std::function<bool()> ExisteFormaValeCompra, RecebimentoChequeHabilitado, CartaoProprioConfigurado,
        AutomacaoAtiva, TrocaValoresHabilitada;
};

// The station's own screens; the cheque register only when asked (the open registers list).
EntradasMovimentosCaixa EntradasMovimentosCaixaDaEstacao(bool relacionamentoCheques = false);

class MenuMovimentosCaixa {
public:
    struct Opcao {
        int Codigo = 0;
        QString Descricao;
        QString Legenda;  // "1".."9", then "A", "B"...
    };

    void Prepare(bool daTelaVendas, int32_t turno) {
        daTelaVendas_ = daTelaVendas;
        turno_ = turno;
    }
    // The rows the station offers, renumbered for the keyboard.
    void FormShow();
    // A letter or digit selects the row of that caption; true when one did.
    bool selecionePorTecla(const QString& texto);
    void selecione(int linha) { selecionada_ = linha; }
    // "ENTER - Executar": the selected row's movement.
    void btnOKClick();

    const QList<Opcao>& opcoes() const { return opcoes_; }
    int selecionada() const { return selecionada_; }
    int32_t turno() const { return turno_; }

    std::function<void()> aoMudar;
    EntradasMovimentosCaixa entradas = EntradasMovimentosCaixaDaEstacao();

private:
    void execute(const std::function<void(int32_t)>& movimento, const QString& descricao);

    QList<Opcao> opcoes_;
    int selecionada_ = -1;
    int32_t turno_ = 0;
    bool daTelaVendas_ = false;
};
