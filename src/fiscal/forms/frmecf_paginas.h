#pragma once
// The windows of the commands menu's printer programming and file pages: the tax-rate form
// "   Adição de alíquotas", the management-report legends, the Espelho MFD page and the CAT 52
// page. Each forwards keys and fields to its logic (fiscal/comandos/programacao_comandos.h).
#include <QDialog>

class GravacaoAliquotas;
class LegendasRelatorios;
class PaginaEspelhoMFD;
class PaginaCAT52;
class QComboBox;
class QLineEdit;
class QTableWidget;

class TfrmAddAliquotas_Main final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddAliquotas_Main(GravacaoAliquotas& logica, QWidget* pai = nullptr);
    void btnGravarClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MostreAliquotas();
    GravacaoAliquotas& logica_;
    QComboBox* tipo_;
    QLineEdit* valor_;
    QTableWidget* grade_;
};

class TfrmECF_Legendas final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmECF_Legendas(LegendasRelatorios& logica, QWidget* pai = nullptr);
    void btnGravarClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MostreLegendasRelatoriosGerenciais();
    LegendasRelatorios& logica_;
    QTableWidget* grade_;
    QLineEdit* legenda_;
};

class TfrmECF_EspelhoMFD final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmECF_EspelhoMFD(PaginaEspelhoMFD& logica, QWidget* pai = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    PaginaEspelhoMFD& logica_;
    QLineEdit *de_, *ate_, *cooDe_, *cooAte_;
};

class TfrmECF_CAT52 final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmECF_CAT52(PaginaCAT52& logica, QWidget* pai = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    PaginaCAT52& logica_;
    QLineEdit *de_, *ate_, *pasta_;
};

// The entries of options 3, 28, 912 and 27.
void ExibaGravacaoAliquotas();
void ExibaLegendasRelatorios();
void ExibaPaginaEspelhoMFD();
void ExibaPaginaCAT52();
