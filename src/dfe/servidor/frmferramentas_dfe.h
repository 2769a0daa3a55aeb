#pragma once
// The PDV server's two document-tool panels as modal forms over their rules: the next-number
// change (AlteracaoProximoNumero) and the XML repairs (ReparoXMLDFe). They copy what is typed
// into the rules and show where the rules send the focus.
#include "common/dialogs/formulario_modal.h"

class AlteracaoProximoNumero;
class ReparoXMLDFe;
class QComboBox;
class QLabel;
class QLineEdit;

class TfrmAlteracaoProximoNumero final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmAlteracaoProximoNumero";
    explicit TfrmAlteracaoProximoNumero(AlteracaoProximoNumero& painel);
    // The series labels' double-click: the panel, then its result.
    static void Exiba(AlteracaoProximoNumero& painel);

protected:
    bool encerrado() const override;
    void escape() override;

private:
    void registre();

    AlteracaoProximoNumero& painel_;
    QComboBox* tipo_ = nullptr;
    QLineEdit *serie_ = nullptr, *numero_ = nullptr, *funcionario_ = nullptr, *senha_ = nullptr;
};

class TfrmReparoXMLDFe final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmReparoXMLDFe";
    explicit TfrmReparoXMLDFe(ReparoXMLDFe& painel);
    static void Exiba(ReparoXMLDFe& painel);

protected:
    bool encerrado() const override;
    void escape() override;

private:
    ReparoXMLDFe& painel_;
    QComboBox* tipo_ = nullptr;
    QLabel* rotuloIndex_ = nullptr;
    QLineEdit *index_ = nullptr, *funcionario_ = nullptr, *senha_ = nullptr;
};
