#pragma once
// The windows of the returned-cheque search: "Consulta de cheques" (PesquisaCheques), the list
// "Ocorrências" of what it found, and the amount dialog of the TEF consultation.
#include <QDialog>

#include <memory>

class PesquisaCheques;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
struct ResultadoDevolvidos;

class TfrmCheques_Pesquisa final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCheques_Pesquisa";
    explicit TfrmCheques_Pesquisa(const QString& documento, QWidget* parent = nullptr);
    ~TfrmCheques_Pesquisa() override;
    PesquisaCheques& logica() { return *logica_; }
    QLineEdit* campo(const char* nome) const;
    void Consultar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<PesquisaCheques> logica_;
};

// "Ocorrências": the returned cheques found, with the registering station of the selected one.
class TfrmCheques_Lista final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCheques_Lista";
    TfrmCheques_Lista(const ResultadoDevolvidos& resultado, const QString& cabecalho, QWidget* parent = nullptr);
    QTableWidget* lista() const { return lista_; }
    QString origem() const;  // the "Origem das informações" of the selected row

private:
    void mostreOrigem();
    QTableWidget* lista_ = nullptr;
    QLabel* origem_ = nullptr;
    QList<QStringList> origens_;
};

// "Consulta TELEDATA via TEF Dedicada": ENTER confirms (1), ESC cancels (-1).
class TfrmValorDialog_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmValorDialog_Main";
    explicit TfrmValorDialog_Main(QWidget* parent = nullptr);
    QLineEdit* campo() const { return valor_; }
    const QString& valorConfirmado() const { return confirmado_; }
    void Confirme();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* valor_ = nullptr;
    QString confirmado_;
};
