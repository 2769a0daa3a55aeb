#pragma once
// The menu of cash movements of an open shift ("Lançamento de caixa"), from the main menu's
// "Outros lançamentos" and from the sales screen: each row opens the form of its movement for
// the same shift; the menu stays open until Esc.
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class MenuMovimentosCaixa {
public:
    struct Opcao {
        int Codigo = 0;
        QString Descricao;
        QString Legenda;  // "1".."9", then "A", "B"...
    };

    // relacionamentoCheques: the cheque register of the shift, offered only where the caller
    // gives it (the open registers list's "Outros lançamentos").
    void Prepare(bool daTelaVendas, int32_t turno, std::function<void(int32_t)> relacionamentoCheques = {}) {
        daTelaVendas_ = daTelaVendas;
        turno_ = turno;
        relacionamentoCheques_ = std::move(relacionamentoCheques);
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

private:
    void execute(const std::function<void(int32_t)>& movimento, const QString& descricao);

    QList<Opcao> opcoes_;
    int selecionada_ = -1;
    int32_t turno_ = 0;
    bool daTelaVendas_ = false;
    std::function<void(int32_t)> relacionamentoCheques_;
};
