#pragma once
// The shift totalizers screen ("Encerrantes"), a thin view over EncerrantesTurno; and the
// screen of the nozzles that may be added to the shift (TfrmBicosDisponiveis_Main), over
// BicosDisponiveis. Both are shown modally through operador().
#include <QDialog>

#include <cstdint>
#include <memory>

class BicosDisponiveis;
class EncerrantesTurno;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;

class TfrmVendas_Bicos_Status final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Bicos_Status";
    static void Execute(int32_t turno);

    explicit TfrmVendas_Bicos_Status(std::unique_ptr<EncerrantesTurno> logica, QWidget* pai = nullptr);
    ~TfrmVendas_Bicos_Status() override;
    EncerrantesTurno& logica() { return *logica_; }
    QTreeWidget* lista() const { return lista_; }
    QLineEdit* real() const { return real_; }
    QTableWidget* resumo() const { return resumo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int resultado) override;

private:
    void atualize();
    void atualizeCaixas();
    void monteResumo();

    std::unique_ptr<EncerrantesTurno> logica_;
    QTreeWidget* lista_ = nullptr;
    QLineEdit *bico_ = nullptr, *venda_ = nullptr, *atual_ = nullptr, *real_ = nullptr, *litros_ = nullptr, *total_ = nullptr;
    QLabel* implantacao_ = nullptr;
    QTableWidget* resumo_ = nullptr;
    bool preenchendo_ = false;
};

class TfrmBicosDisponiveis_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmBicosDisponiveis_Main";
    // True when nozzles were added to the shift.
    static bool Execute(int32_t turno);

    explicit TfrmBicosDisponiveis_Main(BicosDisponiveis& logica, QWidget* pai = nullptr);
    QTreeWidget* lista() const { return lista_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualize();
    BicosDisponiveis& logica_;
    QTreeWidget* lista_ = nullptr;
};
