#pragma once
// The window "Consulta de cheques" over ConsultaChequeExterna: the consultation page (F4
// consults, F1 the list, F2 clears, F10 the settings behind their password, ESC leaves), the
// list of past consultations (Enter shows a row's report again) and the service settings.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class ConsultaChequeExterna;
class ListaConsultasExternas;
struct ServicosConsultaExterna;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

class TfrmConsultaCheque_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmConsultaCheque_Main";

    TfrmConsultaCheque_Main(int32_t caixa, int16_t tipoServico, const ServicosConsultaExterna& servicos,
                            QWidget* parent = nullptr);
    ~TfrmConsultaCheque_Main() override;

    // Creates the screen, shows it modally; the modal result (-1 through ESC).
    static int ExibaConsulta(int32_t caixa, int16_t tipoServico);

    ConsultaChequeExterna& logica() { return *logica_; }
    ListaConsultasExternas& lista() { return *lista_; }
    QLineEdit* campo(const char* nome) const;
    int paginaAtual() const;
    QTableWidget* grade() const { return bLista_; }

    void Consultar();     // F4
    void Listar();        // F1
    void Limpar();        // F2
    void Configuracoes(); // F10
    void ConfirmeSenhaConfig();
    void SalveConfig();   // F4 on the settings page
    void CodExit();       // ESC
    void MostrePagina(int pagina);
    void MostreLista();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void leiaCampos();
    void mostreCampos();
    void saia(QObject* campo);
    void entre(QObject* campo);
    void tecleGrade(QKeyEvent* e);

    std::unique_ptr<ConsultaChequeExterna> logica_;
    std::unique_ptr<ListaConsultasExternas> lista_;
    QStackedWidget* paginas_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* tempo_ = nullptr;
    QWidget* painelSenha_ = nullptr;
    QLineEdit* senhaConfig_ = nullptr;
    QListWidget* formas_ = nullptr;
    QTableWidget* bLista_ = nullptr;
    QPushButton* consultar_ = nullptr;
    std::function<void(const QString&)> exibaRelatorio_;
};
