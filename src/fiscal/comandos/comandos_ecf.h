#pragma once
// The fiscal-printer commands menu "   Opções adicionais": the options that apply to the
// terminal's mode and printer model, each with its numeric code, and the run of the chosen one.
// The rules live here; TfrmECF_Comandos shows them.
#include "registry/nozzles/encerrantes_z.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

// The X reading's last word, wherever it is asked.
inline constexpr char TextoLeituraXEmitida[] = "Leitura X emitida com sucesso!";

struct OpcaoComandoECF {
    QString texto;
    int codigo = -1;  // -1: a separator row
};

class ComandosECF {
public:
    // abertoDaTelaVendas: opened over the sales screen, whose register is caixa; fontes: the Z
    // totalizer history's sources, for the X reading's control report, the Z and the Menu Fiscal.
    ComandosECF(bool abertoDaTelaVendas, int32_t caixa, FontesEncerrantesZ fontes);
    const QVector<OpcaoComandoECF>& opcoes() const { return opcoes_; }
    // Runs the option of that row; false when it is a separator (after the message).
    bool execute(int linha);
    static QVector<OpcaoComandoECF> MonteOpcoes(bool abertoDaTelaVendas);

private:
    void leituraX();
    bool abertoDaTelaVendas_;
    int32_t caixa_;
    FontesEncerrantesZ fontes_;
    QVector<OpcaoComandoECF> opcoes_;
};

// What the menu reaches above the fiscal area; the program fills it.
struct ServicosComandosECF {
    // Option 999: the open registers list's cancellation of the last coupon.
    std::function<void()> CanceleUltimoCupom;
};
ServicosComandosECF& servicosComandosECF();

// The menu's entry (main menu "Opções adicionais", Alt+F11 of the sales screen): refused while
// a coupon is open on the sales screen.
void ExibaComandos(bool abertoDaTelaVendas, int32_t caixa, bool cupomAberto, const FontesEncerrantesZ& fontes);
