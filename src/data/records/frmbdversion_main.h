#pragma once
// The conversion screen "Verificador/conversor de versão do banco de dados" and the start-up's
// check of the record files' versions (versoes_arquivos.h). The screen shows TelaConversao: a
// notice page with (F4) Iniciar atualização and (ESC) Terminar, the progress page with its two
// gauges, and the end page with its countdown. It is shown modally through operador() (form name
// "TfrmBDVersion_Main"); scripts drive logica().
#include "data/records/tela_conversao.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class TfrmBDVersion_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmBDVersion_Main";

    // True when every file is at its current layout and the check-value fills ran; false when
    // the program must end (an error was shown, or the conversion screen was shown and closed).
    // Runs under the network lock of the shared data folder.
    static bool VerificarVersoesArquivos();
    // Shows the screen modally on the page.
    static void AbrirConversao(int pagina);
    // The one-time fill of the coupons' movement dates and the rebuild of CUPOM.DTM, moving the
    // gauge (0 to 100); false ends the program.
    static bool RecriarIndiceDataCupons(const std::function<void(int)>& barra);

    explicit TfrmBDVersion_Main(QWidget* pai = nullptr);

    TelaConversao& logica() { return logica_; }
    QStackedWidget* Pages() const { return paginas_; }
    QLabel* VersaoAtual() const { return versaoAtual_; }
    QLabel* Atual() const { return atual_; }
    QLabel* Contador() const { return contador_; }
    QProgressBar* Barra() const { return barra_; }
    QProgressBar* BarraTotal() const { return barraTotal_; }
    QPushButton* btnGo() const { return btnGo_; }
    QPushButton* btnQuit() const { return btnQuit_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();

    TelaConversao logica_;
    QStackedWidget* paginas_ = nullptr;
    QLabel *versaoAtual_ = nullptr, *atual_ = nullptr, *contador_ = nullptr;
    QProgressBar *barra_ = nullptr, *barraTotal_ = nullptr;
    QPushButton *btnGo_ = nullptr, *btnQuit_ = nullptr;
    bool fechado_ = false;
};
