#pragma once
// What the export screens share: a caption, a column of text fields bound to their rules' texts,
// "Processar (F4)" and "Cancelar (ESC)". F4 runs the rules, Esc closes while nothing runs; a run
// that went to the end closes the screen when the rules say so.
#include "common/dialogs/formulario_modal.h"

#include <QVector>

#include <functional>

class QLineEdit;

class FormularioExportacao : public FormularioModal {
    Q_OBJECT
public:
    struct Campo {
        QString rotulo, nomeObjeto;
        QString* texto;
        QString mascara = {};  // an input mask ("99/99/9999" for a date); none when empty
    };
    // The input mask of a period's dates.
    static constexpr const char* MascaraData = "99/99/9999";
    // processe: the run, true when the screen should close.
    FormularioExportacao(const QString& titulo, const QVector<Campo>& campos, std::function<bool()> processe,
                         const QString& textoProcessar, const QString& textoRetornar);
    void processar();

protected:
    bool encerrado() const override { return fechado_; }
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaCampos();
    void mostreCampos();
    QVector<Campo> campos_;
    QVector<QLineEdit*> edicoes_;
    std::function<bool()> processe_;
    bool emExecucao_ = false, fechado_ = false;
};
