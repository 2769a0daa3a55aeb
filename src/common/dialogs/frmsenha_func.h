#pragma once
// The login and password prompt "Senha de acesso" (borderless, 417 x 550, with a numeric touch
// pad that types through TSendkeys) and the smaller prompt "ATENÇÃO - ACESSO RESTRITO". Each
// operation shows one request modally through operador() (form names "TfrmSenha_Func" and
// "TfrmSenha_Ask"); the rules are SenhaFuncionario's and SenhaAvulsa's.
#include "common/dialogs/formulario_modal.h"
#include "common/dialogs/senha_funcionario.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

class TfrmSenha_Func final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmSenha_Func";

    // The employee's record index, or -1.
    static int PecaLogin(const QString& titulo);
    static int PecaAcessoOpcao(const QString& titulo, int16_t opcao);
    static bool PecaSenhaFuncionario(int32_t codigo);
    static bool PecaSenha(const QString& armazenada, const QString& titulo);
    // The employee confirms his password, then types a new one, which comes back protected.
    static bool PecaTrocaSenha(int32_t indiceFuncionario, SenhaProtegida& nova);
    static bool PecaNovaSenha(SenhaProtegida& nova);

    SenhaFuncionario& logica() { return logica_; }
    QLineEdit* caixa(SenhaFuncionario::Caixa qual) const;
    QStackedWidget* paginas() const { return paginas_; }
    QLabel* barraTitulo() const { return titulo_; }
    QLabel* rotuloNome() const { return rotuloNome_; }
    // The touch pad's keys by caption ("0".."9", "<-", "ENTER", "SAIR").
    QPushButton* teclaPad(const QString& legenda) const;
    QPushButton* botaoAcessar() const { return acessar_; }

    // After each event: shows the logic's state, and closes when it is done.
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return encerrado_; }
    void escape() override;

private:
    TfrmSenha_Func();
    int exiba(const QString& tituloJanela);
    QWidget* monteLogin();
    QWidget* monteSenha();
    QWidget* monteTroca();
    QWidget* monteNova();
    QLineEdit* novaCaixa(QWidget* pai, SenhaFuncionario::Caixa qual, int maximo, bool senha);
    QPushButton* novoBotao(QWidget* pai, const QString& legenda, const QRect& geometria);
    void botoesOkCancelar(QWidget* pagina, int topo);
    void monteTeclado();

    SenhaFuncionario logica_;
    QLabel* titulo_ = nullptr;
    QLabel* icone_ = nullptr;
    QTimer* pisca_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
    QLabel* rotuloNome_ = nullptr;
    QPushButton* acessar_ = nullptr;
    std::array<QLineEdit*, 5> caixas_{};     // by SenhaFuncionario::Caixa
    QList<QLineEdit*> caixasSenha_;          // the password box of each page that has one
    QList<QPushButton*> pad_;
    bool sincronizando_ = false;
    bool encerrado_ = false;
};

class TfrmSenha_Ask final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmSenha_Ask";
    static bool PecaSenha(const QString& prompt, const QString& esperada);

    SenhaAvulsa& logica() { return logica_; }
    QLineEdit* caixa() const { return caixa_; }
    QLabel* prompt() const { return prompt_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return encerrado_; }
    void escape() override;

private:
    TfrmSenha_Ask();
    SenhaAvulsa logica_;
    QLabel* prompt_ = nullptr;
    QLineEdit* caixa_ = nullptr;
    bool encerrado_ = false;
};

// The authorisation prompt of the shell: a system user logs in on the login prompt, the message
// as its title (the mode chooses nothing here). True when one did, with his record index as the
// result and his code as the identification; otherwise the result is -1.
class TfrmContraSenha_ASK {
public:
    static bool Executar(const QString& mensagem, int modo, int& resultado, QString& identificacao);
};
