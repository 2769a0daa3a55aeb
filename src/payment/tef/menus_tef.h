#pragma once
// The TEF administrative menus: the choice of the kind of TEF (TfrmTEF_SelecaoTIPO) and the
// dial-up menu (TfrmTEF_Comandos) with the dial-up cheque consultation and the managers'
// administrative functions. Their rules live in MenuTEF (lines, keys, what a line runs); the
// forms (frmtef_menus.h) show them without blocking. AbraModuloTEF is the main menu's "Módulo TEF".
#include <QString>
#include <QStringList>

#include <functional>

class MenuTEF {
public:
    virtual ~MenuTEF() = default;
    const QString& titulo() const { return titulo_; }
    const QString& instrucao() const { return instrucao_; }
    const QStringList& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    bool botoesHabilitados() const { return botoes_; }
    bool aberto() const { return aberto_; }

    // Shown: the lines (re)built and the first one selected.
    virtual void exiba();
    void selecione(int linha);
    // Enter and double click run the selected line; Esc closes; the digits 1 to 4 select the line
    // of that number when there is one; Ctrl+F4 and Alt+F4 do nothing. True when the key was used.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void execute();
    void feche();

    std::function<void()> aoMudar;

protected:
    virtual void monteLinhas() = 0;
    // Runs the line; false when it was no line of this menu (the buttons are enabled again).
    virtual bool executeLinha(const QString& linha) = 0;
    void mudou() const {
        if (aoMudar) aoMudar();
    }

    QString titulo_, instrucao_;
    QStringList linhas_;
    int selecionada_ = 0;
    bool botoes_ = true;
    bool aberto_ = false;
};

class SelecaoTipoTEF final : public MenuTEF {
public:
    SelecaoTipoTEF();

protected:
    void monteLinhas() override;
    bool executeLinha(const QString& linha) override;
};

class ComandosTEF final : public MenuTEF {
public:
    ComandosTEF();

protected:
    void monteLinhas() override;
    bool executeLinha(const QString& linha) override;
};

// The forms, created once and shown without blocking; the rules for scripts and tests.
SelecaoTipoTEF& TfrmTEF_SelecaoTIPO_Execute();
ComandosTEF& TfrmTEF_Comandos_Execute();

// "Módulo TEF": the kind choice when both TEFs are on, the dial-up menu when only the dial-up
// one is, the dedicated administrative functions when only the dedicated one is.
void AbraModuloTEF();
