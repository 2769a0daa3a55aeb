#pragma once
// The modal dialogs of the dedicated TEF dialogue: white, borderless forms headed "SiTef" over
// the rules of dialogos_tef.h. Each Execute shows its form through the operator seam (the form's
// class name is the name scripts use) and gives the outcome of its rules; a form closed any other
// way counts as a cancel.
#include "payment/tef/dialogos_tef.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

class TfrmTEFDedicada_LeituraCampo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTEFDedicada_LeituraCampo";
    // 0 and the text, -1 go back, 1 cancel.
    static int Execute(int modo, const QString& titulo, int minimo, int maximo, QString& texto);

    LeituraCampoTEF& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    TfrmTEFDedicada_LeituraCampo();
    void atualize();
    LeituraCampoTEF logica_;
    QLabel* titulo_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

class TfrmTEFDedicada_LeituraCheque final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTEFDedicada_LeituraCheque";
    // 0 and the cheque answer, 2 go back, 1 cancel.
    static int Execute(const QString& titulo, QString& texto);

    LeituraChequeTEF& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    TfrmTEFDedicada_LeituraCheque();
    void atualize();
    LeituraChequeTEF logica_;
    QList<QLineEdit*> campos_;
};

class TfrmTEFDedicada_MenuOpcoes final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTEFDedicada_MenuOpcoes";
    // The option number (1 or more), or -1.
    static int Execute(const QString& titulo, const QString& opcoes);

    MenuOpcoesTEF& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    TfrmTEFDedicada_MenuOpcoes();
    MenuOpcoesTEF logica_;
    QListWidget* lista_ = nullptr;
};

class TfrmTEFDedicada_ShowMemo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTEFDedicada_ShowMemo";
    // Shows the text until the operator presses Enter.
    static void Execute(const QString& texto);

    const QString& texto() const { return texto_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    TfrmTEFDedicada_ShowMemo();
    QString texto_;
    QTextEdit* memo_ = nullptr;
};
