#pragma once
// "Bicos": the nozzle registry form, a thin view over CadastroBicos (the fuels' tree, the
// available nozzles, the tank grid and the fields of the nozzle on show).
#include <QDialog>

#include <functional>
#include <memory>

class CadastroBicos;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class TfrmBicos_CAD final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmBicos_CAD";
    struct Abertura {
        bool somenteGerencial = false;  // the back office owns the registries
        bool senhaAcesso = false;       // "Acesso aos cadastros.": an employee allowed option 23 first
        std::function<bool()> exigirCaixasEncerrados;
        std::function<bool()> confirmeSenhaMaster;  // Ctrl+Alt+A's password
    };
    // Shows the form, after the access check when the settings ask for it.
    static void Execute(const Abertura& abertura);

    explicit TfrmBicos_CAD(QWidget* pai = nullptr);
    ~TfrmBicos_CAD() override;
    CadastroBicos& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaCampos();
    void mostreCampos();
    void exibaSelecionado();

    std::unique_ptr<CadastroBicos> logica_;
    QTreeWidget* lista_ = nullptr;
    QListWidget* bicos_ = nullptr;
    QTableWidget* tanques_ = nullptr;
    QLineEdit *codigo_ = nullptr, *id_ = nullptr, *produto_ = nullptr, *ini_ = nullptr, *atual_ = nullptr,
              *maximo_ = nullptr;
    QCheckBox* diferenciado_ = nullptr;
    QLabel *cod_ = nullptr, *corrompido_ = nullptr;
    QPushButton *novo_ = nullptr, *salvar_ = nullptr, *alterar_ = nullptr, *cancelar_ = nullptr, *excluir_ = nullptr;
};
