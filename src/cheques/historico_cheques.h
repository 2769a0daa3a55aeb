#pragma once
// "Histórico de cheques": the issuer's cheques as the back office answered a consultation, on two
// pages (the cheques received, to receive and returned, with the totals and the verdict; then the
// names, plates, phones, addresses and earlier consultations linked to the document). F4 goes on
// and closes on the last page, F3 goes back, ESC closes only on the last page.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

struct HistoricoCheque;
class QKeyEvent;
class QStackedWidget;

struct LinhaHistoricoCheque {
    QStringList colunas;
    bool destacada = false;  // red: to receive, returned, or a marked passage
};

class HistoricoChequesTela {
public:
    // aberto: the station's own cheques not yet known to the back office ("Em aberto no PDV"),
    // shown with the limits when the advanced control is on.
    HistoricoChequesTela(const HistoricoCheque& h, bool controleAvancado, const QString& aberto = {});

    QList<LinhaHistoricoCheque> recebidos, devolvidos, passagens;
    QStringList nomes, placas, telefones, enderecos;
    QString codigoConsulta, qdeRecebidos, totalRecebidos, qdeAReceber, totalAReceber;
    QString qdeDevolvidos, totalDevolvidos, qdeRecuperado, totalRecuperado;
    bool limitesVisiveis = false;
    QString valorMaximoPorCheque = QStringLiteral("N/D"), limiteDeCredito = QStringLiteral("N/D"),
            chequesEmAbertoNoPDV = QStringLiteral("N/D"), restricoes;
    bool consta = false, listaNegra = false, escura = false;
    QString textoNadaConsta = QStringLiteral("NADA CONSTA");

    int pagina() const { return pagina_; }
    // The keys of the window: true when it closes.
    bool F3();
    bool F4();
    bool Esc();

private:
    int pagina_ = 0;
};

class TfrmVendas_HistoricoCheques final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_HistoricoCheques";
    explicit TfrmVendas_HistoricoCheques(HistoricoChequesTela& logica, QWidget* parent = nullptr);
    QStackedWidget* paginas() const { return paginas_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    HistoricoChequesTela& logica_;
    QStackedWidget* paginas_ = nullptr;
};

// Shows the history the back office answered (one window at a time; a second is not opened).
void ExibaHistoricoCheques(const HistoricoCheque& h, bool controleAvancado, const QString& aberto = {});
