#pragma once
// "Exportando Dados": the small window on top of the others while a shift is exported, with its
// message and a three-picture animation; and the animation's rule, shared with the copy page of
// the export screen.
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The pictures' order: the first, then the second and the third in turn, one a second.
class AnimacaoExportacao {
public:
    static constexpr int Intervalo = 1000;  // milliseconds
    void inicie() { quadro_ = 0; }
    void avance() { quadro_ = quadro_ == 1 ? 2 : 1; }
    int quadro() const { return quadro_; }

private:
    int quadro_ = 0;
};

class TfrmExportando_PEMU final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmExportando_PEMU";
    // Creates the window when there is none, shows the text, starts the animation and paints
    // at once. Without a screen (a program of no windows) nothing is shown.
    static void MostreMensagem(const QString& mensagem);
    // Closes (and frees) the window, when there is one.
    static void Feche();
    // The window while it is up.
    static TfrmExportando_PEMU* instancia();

    QString mensagem() const;
    const AnimacaoExportacao& animacao() const { return animacao_; }
    void avanceAnimacao();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    TfrmExportando_PEMU();
    void mostreQuadro();

    QLabel* figura_ = nullptr;
    QLabel* mensagem_ = nullptr;
    QTimer* timer_ = nullptr;
    AnimacaoExportacao animacao_;
    bool fechando_ = false;
};

// The window up for a scope: shown with the text, closed on every way out.
class ExportandoPEMU {
public:
    explicit ExportandoPEMU(const QString& mensagem) { TfrmExportando_PEMU::MostreMensagem(mensagem); }
    ~ExportandoPEMU() { TfrmExportando_PEMU::Feche(); }
    ExportandoPEMU(const ExportandoPEMU&) = delete;
    ExportandoPEMU& operator=(const ExportandoPEMU&) = delete;
};
