#pragma once
// The PAF-ECF notices of the fuel trade, which the operator must read before going on: the till
// started without the pumps (fuel then only on paper série D invoices) and a tank whose stock is
// near its end or no longer covers the sale. Each is a rule class the tests drive and a
// borderless form kept on top that shows it.
#include "common/valor.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>

class QLabel;
class QTimer;

// The notice of a till without pump connection: Enter closes it only once its timer has run.
class AlertaSistemaSemAutomacao {
public:
    static constexpr int Espera = 10000;
    static constexpr int EsperaDebug = 500;

    int intervaloStartUp(bool modoDebug) const { return modoDebug ? EsperaDebug : Espera; }
    void StartUpTimer();
    bool liberado() const { return liberado_; }
    QString lEnter() const { return lEnter_; }
    // A key of the form; true when it closes the notice (modal result 1). Every other key is
    // swallowed, and F4 with Shift, Ctrl or Alt cannot close it either.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    static QString Titulo();
    static QStringList Textos();

private:
    bool liberado_ = false;
    QString lEnter_ = QStringLiteral("Leia atentamente as informações acima antes de prosseguir...");
};

// The tank stock notice: page 0 near the end, page 1 not enough stock. Only the drawn function
// key (F2 to F11) closes it.
class AvisoEstoqueTanque {
public:
    static AvisoEstoqueTanque ProximoFim(int32_t tanque, Valor volume);
    static AvisoEstoqueTanque Insuficiente(int32_t tanque);

    int pagina() const { return pagina_; }
    QString titulo() const { return titulo_; }
    QString texto() const { return texto_; }
    static QString TextoLegal();
    // On show: d from 0 to 9 gives the key F(d + 2).
    void sorteie(int d);
    int teclaContinuar() const { return tecla_; }
    QString btnOk() const { return btnOk_; }
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) const;

private:
    int pagina_ = 0;
    QString titulo_, texto_, btnOk_;
    int tecla_ = 0;
};

class TfrmPAF_AlertaSistemaSemAutomacao final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmPAF_AlertaSistemaSemAutomacao";
    explicit TfrmPAF_AlertaSistemaSemAutomacao(QWidget* pai = nullptr);
    // Shown modally through the operator.
    static void Execute();
    AlertaSistemaSemAutomacao& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    AlertaSistemaSemAutomacao logica_;
    QLabel* lEnter_ = nullptr;
    QTimer* startUp_ = nullptr;
};

class TfrmPAF_SemEstoqueCombustiveis final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmPAF_SemEstoqueCombustiveis";
    explicit TfrmPAF_SemEstoqueCombustiveis(const AvisoEstoqueTanque& aviso, QWidget* pai = nullptr);
    static void AviseEstoqueProximoFim(int32_t tanque, Valor volume);
    static void AviseEstoqueInsuficiente(int32_t tanque);
    AvisoEstoqueTanque& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    static void exiba(const AvisoEstoqueTanque& aviso);
    AvisoEstoqueTanque logica_;
    QLabel* btnOk_ = nullptr;
};

// The notice of the série D registration: only the drawn digit closes it.
class AvisoSerieD {
public:
    static QStringList Textos();
    void sorteie(int d);
    QString rodape() const { return rodape_; }
    // A character typed; true when it is the drawn digit.
    bool FormKeyPress(QChar tecla) const;
    // F4 (Alt+F4 too) never closes it.
    static bool FormKeyDown(int tecla) { return tecla == Qt::Key_F4; }

private:
    QString rodape_;
};

class TfrmInfo_SistemaEmModoSerieD final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmInfo_SistemaEmModoSerieD";
    explicit TfrmInfo_SistemaEmModoSerieD(QWidget* pai = nullptr);
    static void ExibaAviso();
    AvisoSerieD& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    AvisoSerieD logica_;
    QLabel* rodape_ = nullptr;
};
