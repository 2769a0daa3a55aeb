#pragma once
// The employee registry form without a screen: the list of active employees, the edit panel,
// and New, Save, Modify, Cancel and Delete. A station whose master data come from the back
// office only browses. Saving an existing employee rewrites his record in place, so a failed
// write never loses him; a code already in use is refused on a change as well as on a new one.
// TfrmFuncionarios_CAD draws it.
#include "common/senha_protegida.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CadastroFuncionariosTela {
public:
    struct Linha {
        QString nome, codigo;  // the code in 3 digits
        int32_t indice = 0;
    };

    // The station's settings, given by the opener.
    bool PossuiRetaguarda = true;
    bool BloquearEdicaoCaixaAberto = false;
    std::function<bool()> CaixasAbertos;

    void ListeFuncionariosNaLista();
    // The employee of a row into the panel; back to browsing.
    void ExibaFuncionario(int linha);
    bool btnNewClick();
    bool btnModifyClick();
    void btnCancelClick();
    bool btnSaveClick();
    bool btnDelClick();
    void CodigoExit();
    // The kind changed: which password controls apply.
    void TipoChange(int tipo);
    // The new password (a new employee's, or a change of an existing one's).
    bool btnChangeSenhaClick();

    static QString ProximoCodigoFuncionario();
    static int32_t ProximoIndexFuncionario();
    bool ValideFuncionario();

    std::vector<Linha> linhas;
    int linhaAtual = -1;
    QString Total;
    bool editando = false;
    // The panel.
    QString Codigo, Nome, Cod = QStringLiteral("00000000");
    int Tipo = 0;
    int32_t CodigoPemu = 0;
    bool SenhaHabilitada = false, TrocaSenhaHabilitada = false;
    bool temSenha = false;            // the employee has a password (stored or new)
    SenhaProtegida NovaSenha;         // a password typed here, saved with the record
    QString SenhaAntiga, SenhaPemuGas;  // kept as stored

private:
    void limpe();
    void escrevaTotal();
    void ordene();
    bool novo() const { return Cod.toInt() == 0; }
};
