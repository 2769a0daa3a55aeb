#pragma once
// What the program's own modal forms share: they close only when their rules say so (the window
// manager's close and Esc go to the rules instead), Alt+F4 and Ctrl+F4 do nothing, and a
// borderless form is dragged by its title bar.
#include <QDialog>
#include <QFont>

class QKeyEvent;
class QLabel;

// The forms' Arial of a size in pixels.
QFont FonteArial(int pixels, bool negrito = false);

class FormularioModal : public QDialog {
public:
    // Alt+F4 or Ctrl+F4, which the forms swallow.
    static bool FecharPeloSistema(const QKeyEvent* evento);

protected:
    explicit FormularioModal(Qt::WindowFlags flags) : QDialog(nullptr, flags) {}
    // The rules have ended the request.
    virtual bool encerrado() const = 0;
    // Esc, or a close the rules have not asked for.
    virtual void escape() = 0;
    // Dragging this widget moves the form.
    void arrastePor(QWidget* alca);
    // The dark title bar of the sale's dialogs, which drags the form.
    QLabel* barraTitulo(const QString& texto);

    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<QWidget*> alcas_;
    QPoint arrasto_;
};
