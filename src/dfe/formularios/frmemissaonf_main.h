#pragma once
// The window of the invoice that replaces coupons over EmissaoNFCupons: each field edits the
// rules' text of the same name, Enter moves on, the rules decide the rest.
#include "common/dialogs/formulario_modal.h"

#include <QHash>

class EmissaoNFCupons;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfrmEmissaoNF_Main final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmEmissaoNF_Main";

    explicit TfrmEmissaoNF_Main(EmissaoNFCupons& regras);
    EmissaoNFCupons& regras() { return regras_; }
    QWidget* campo(const QString& nome) const { return campos_.value(nome); }

protected:
    bool encerrado() const override;
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* edite(const QString& nome, int limite, bool digitos = false);
    void saia(QWidget* w);
    void proximo(QWidget* w);
    void mostre();
    void btnGoClick();

    EmissaoNFCupons& regras_;
    QHash<QString, QWidget*> campos_;
    QHash<QWidget*, QString> nomes_;
    QList<QWidget*> ordem_;
    QListWidget *ListaCF_ = nullptr, *ListaCF2_ = nullptr;
    QComboBox* Tipo_ = nullptr;
    QPlainTextEdit* OBS_ = nullptr;
    QLabel *lCPFCNPJ_ = nullptr, *lCupons_ = nullptr, *TotalNF_ = nullptr, *VendedorNome_ = nullptr;
    QWidget* pnImportacao_ = nullptr;
    QPushButton* btnGo_ = nullptr;
    bool mostrando_ = false;
};
