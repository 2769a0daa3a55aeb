#pragma once
// The choice of the register to sell on ("   Seleção de caixa"), from the sales screen: the open
// shifts of the station in a grid; the chosen one replaces the shift the sales screen sells on.
#include <QList>
#include <QString>

#include <cstdint>

class SelecaoCaixa {
public:
    struct Linha {
        QString Caixa;
        QString Responsavel;
        QString Abertura;  // "DD/MM/YYYY às HH:MM"
        int32_t Turno = 0;
        int32_t IndiceResponsavel = 0;
    };

    // The open shifts whose register and responsible employee read; false with fewer than two
    // rows (there is nothing to change to).
    bool CarregueCaixasAbertos();
    // "ENTER - Selecionar caixa": the chosen shift's code, or -1 (nothing changed). The form
    // closes with that result unless fechar() says it stays for another choice.
    int32_t btnOkClick();
    bool fechar() const { return fechar_; }
    void selecione(int linha) { selecionada_ = linha; }

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    bool botaoHabilitado() const { return botaoHabilitado_; }

private:
    QList<Linha> linhas_;
    int selecionada_ = -1;
    bool botaoHabilitado_ = true;
    bool fechar_ = false;
};
