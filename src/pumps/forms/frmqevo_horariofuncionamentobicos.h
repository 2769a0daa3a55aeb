#pragma once
// "Horário de bloqueio automático dos bicos": a thin view over TelaBloqueioBicos (one row a
// nozzle, one column a weekday, and the panel where a day's interval is typed).
#include <QDialog>

#include <memory>

class TelaBloqueioBicos;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmQEVO_HorarioFuncionamentoBicos final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_HorarioFuncionamentoBicos";
    // Reads the module's timetable and shows it.
    static void Execute();

    explicit TfrmQEVO_HorarioFuncionamentoBicos(QWidget* pai = nullptr);
    ~TfrmQEVO_HorarioFuncionamentoBicos() override;
    TelaBloqueioBicos& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void editeCelula();
    void confirmeEdicao();
    void salve();

    std::unique_ptr<TelaBloqueioBicos> logica_;
    QTableWidget* grade_ = nullptr;
    QGroupBox* painel_ = nullptr;
    QLabel* bico_ = nullptr;
    QLineEdit *inicio_ = nullptr, *fim_ = nullptr;
    QPushButton *registrar_ = nullptr, *cancelar_ = nullptr;
};
