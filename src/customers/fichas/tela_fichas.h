#pragma once
// The tab screen ("Fichas de Consumo") without a screen: the open tabs of the station (those
// already in the sale left out), refreshed every 5 seconds, the search by number, and Enter that
// sells the chosen tab into the sale. TfrmVendas_FichaConsumo shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class VendaFicha;

struct LinhaFichaTela {
    QString identificacao;
    Valor total;
    int64_t chave = 0;
    int32_t moduloOrigem = 0, moduloCodigo = 0;
};

// The food mode's screens and statements the tab screen's keys reach, installed at start. One
// not installed answers that its module is missing.
struct ServicosTelaFichas {
    // "+": the food mode's item-transfer screen for the tab (moves and merges).
    std::function<void(int64_t chave)> TransfiraMesa;
    // Del: the coupon-cancellation screen taking the tab's cancellation.
    std::function<void(const QString& identificacao, const QString& total)> CanceleFichaConsumo;
    // The statement of the open account into linhas (summed by product when consolidated); the
    // account's number, 0 or below when none.
    std::function<int64_t(const QString& identificacao, QStringList& linhas, bool consolidado)> MonteExtratoConta;
    std::function<void(int64_t conta)> RegistreConferenciaImpressa;
    // Enter in the tab mode: the tab whose items were just shown becomes the sales screen's
    // account (the one its closing saves).
    std::function<void(const QString& identificacao, int64_t chave)> ExibaContaNaTela;
};
ServicosTelaFichas& servicosTelaFichas();

class TelaFichasConsumo {
public:
    explicit TelaFichasConsumo(VendaFicha& venda);

    static constexpr int IntervaloAtualizacao = 5000;

    // On show: this PDV's tabs freed when no sale is open, the list read.
    void FormShow();
    // Reads the open tabs; false after the message when the select failed (the list emptied).
    bool AtualizeListaFichas();
    // F5: this PDV's tabs freed when no sale is open, the list read again.
    void Atualize();

    const QList<LinhaFichaTela>& linhas() const { return linhas_; }
    int linhaAtual() const { return atual_; }
    void selecione(int linha) { atual_ = linha >= 0 && linha < linhas_.size() ? linha : -1; }
    int64_t chaveSelecionada() const { return atual_ >= 0 ? linhas_[atual_].chave : 0; }

    // Enter or double click: the chosen tab sold into the sale, after the confirmation unless
    // the marker "CONFIRMAR_COMANDA_TELA_VENDAS.OFF" is in the program folder. In the tab mode the
    // tab is shown on the sales screen instead, every item with its cancellation, as the account
    // items are added to; refused while another account is on the screen, whose items it would
    // throw away. True when its items were entered.
    bool Escolha();
    // The search panel's Enter: the first row whose identification equals the text (a turnstile
    // prefix letter dropped); -1 when none.
    int Busque(const QString& texto);
    // The row of the identification for the sales screen, selected; -1 when none.
    int LocalizeFichaNaLista(const QString& identificacao);
    // "+": the chosen tab's items moved or merged on the food mode's transfer screen; only at the
    // till with no sale open.
    void Transfira();
    // Del: the chosen tab cancelled through the coupon-cancellation screen; only at the till with
    // no sale open.
    void Cancele();
    // F3 (analytic) or F4 (consolidated): the chosen tab's conference, printed on the fiscal
    // printer as the report "CONF.MESA", else in the report window as "CONFCONTA.TXT"; recorded as
    // printed.
    void Conferencia(bool consolidada);

    // The list does not change while a tab is entered.
    bool ocupada() const { return carregando_; }

private:
    QString semPrefixoCatraca(const QString& texto) const;

    VendaFicha& venda_;
    QList<LinhaFichaTela> linhas_;
    int atual_ = -1;
    bool confirmar_ = true;
    bool carregando_ = false;
};
