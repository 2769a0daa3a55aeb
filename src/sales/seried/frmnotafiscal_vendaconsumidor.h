#pragma once
// The série D invoice register's screen: a view of RegistroNotasSerieD with its list page and
// its editor page.
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class RegistroNotasSerieD;

class TfrmNotaFiscal_VendaConsumidor final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmNotaFiscal_VendaConsumidor";
    // The register of that cash register, shown modally; refused without the local database.
    // A fuel typed there offers the nozzle's fuelings through abastecimentos.
    static void ExibaNotaFiscal(int32_t caixa, std::function<void(RegistroNotasSerieD&, int32_t bico)> abastecimentos);

    explicit TfrmNotaFiscal_VendaConsumidor(RegistroNotasSerieD& logica, QWidget* pai = nullptr);
    RegistroNotasSerieD& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* campo(const QString& nome, int maximo);
    void leiaCampos();

    RegistroNotasSerieD& logica_;
    QStackedWidget* paginas_ = nullptr;
    QTableWidget *lista_ = nullptr, *itens_ = nullptr;
    QLineEdit *vendedor_ = nullptr, *senha_ = nullptr, *cliente_ = nullptr, *cpfCnpj_ = nullptr, *numero_ = nullptr,
              *data_ = nullptr, *modelo_ = nullptr, *serie_ = nullptr, *subserie_ = nullptr, *cfop_ = nullptr,
              *cst_ = nullptr, *codigo_ = nullptr, *descricao_ = nullptr, *quantidade_ = nullptr, *total_ = nullptr;
    QLabel *rotuloDocumento_ = nullptr, *situacao_ = nullptr, *totalNota_ = nullptr, *motivo_ = nullptr;
    bool sincronizando_ = false;
};
