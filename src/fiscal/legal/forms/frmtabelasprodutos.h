#pragma once
// The windows of the two product tables: "Arquivo Eletrônico Inciso XII" and the dialog of the
// "Arquivo magnétivo ATO COTEPE ICMS 25/04", thin views over TelaIncisoXII and TelaCotepe2504.
#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class TelaCotepe2504;
class TelaIncisoXII;

class TfrmArquivoEletronicoIncisoXII_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmArquivoEletronicoIncisoXII_Main";
    explicit TfrmArquivoEletronicoIncisoXII_Main(QWidget* pai = nullptr);
    ~TfrmArquivoEletronicoIncisoXII_Main() override;
    static void Execute(bool assinar = false);
    TelaIncisoXII& logica() { return *logica_; }
    void btnProcessarClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::unique_ptr<TelaIncisoXII> logica_;
    QLineEdit *CNPJ_ = nullptr, *IE_ = nullptr, *Nome_ = nullptr, *IM_ = nullptr;
};

class TfrmArquivoMagnetico_Cotepe2504 final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmArquivoMagnetico_Cotepe2504";
    explicit TfrmArquivoMagnetico_Cotepe2504(QWidget* pai = nullptr);
    ~TfrmArquivoMagnetico_Cotepe2504() override;
    static void Execute(bool assinar = false);
    TelaCotepe2504& logica() { return *logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::unique_ptr<TelaCotepe2504> logica_;
    QLineEdit *Path_ = nullptr, *FileName_ = nullptr;
};
