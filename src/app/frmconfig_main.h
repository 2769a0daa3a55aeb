#pragma once
// The settings form: one page per area of CONFIG.INI, one field per setting of the table in
// configuracoes.h. "Gravar" checks every field, saves the file and records the change in the
// settings history; only the fields the operator changed are written. "Cancelar" (Esc) leaves
// everything as it was.
#include "app/configuracoes.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TfrmMain;

class TfrmConfig_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmConfig_Main";

    // Shows the form modally through the operator seam; the state is reloaded after a save.
    static void Exiba(TfrmMain& principal);

    explicit TfrmConfig_Main(QWidget* pai = nullptr);
    const EdicaoConfiguracoes& edicao() const { return edicao_; }
    // The field of an item: a check box for S/N settings, an edit box for the others.
    QWidget* campo(int item) const { return campos_[size_t(item)]; }
    QPushButton* botaoGravar() const { return gravar_; }
    QTabWidget* paginas() const { return paginas_; }

    // Takes every field into the settings and saves them; false leaves the form open.
    bool Gravar();

private:
    EdicaoConfiguracoes edicao_;
    std::vector<QWidget*> campos_;
    QTabWidget* paginas_ = nullptr;
    QPushButton* gravar_ = nullptr;
};
