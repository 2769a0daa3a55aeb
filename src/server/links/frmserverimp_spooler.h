#pragma once
// The print server's window: the last print jobs, the switch that silences print error messages
// and the presence listener it starts. A thin view over SpoolerImpressao; one for the run of the
// print-server mode.
#include "server/links/spooler_impressao.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TfrmServerImp_OnLineCheck;

class TfrmServerImp_Spooler final : public QWidget {
    Q_OBJECT
public:
    // Creates the window with its presence listener on the configured print port, and minimises
    // the program's windows. True.
    static bool Inicie(QWidget& principal);
    static TfrmServerImp_Spooler* instancia();
    // The error-message switch the print jobs read; off without the window.
    static bool BloquearMensagemErro();

    explicit TfrmServerImp_Spooler(QWidget& principal, SpoolerImpressao::RegistroBloqueio registro = {},
                                   int portaPresenca = -1);
    ~TfrmServerImp_Spooler() override;

    void AdicioneLog(const QString& mensagem, const QString& endereco, const QString& status);

    SpoolerImpressao& logica() { return logica_; }
    QTableWidget* bLista() const { return bLista_; }
    QCheckBox* chkBloquearMensagemErro() const { return chk_; }
    QLabel* Titulo() const { return titulo_; }
    QLabel* NomeEmpresa() const { return empresa_; }
    const TfrmServerImp_OnLineCheck* presenca() const { return presenca_.get(); }

    void btnMinimizarClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* evento) override;  // FormShow
    void closeEvent(QCloseEvent* evento) override;  // FormClose

private:
    void chkBloquearMensagemErroClick();
    void bListaEnter();
    void bListaExit();
    void mostreTrabalhos();

    QWidget& principal_;
    SpoolerImpressao logica_;
    QLabel* titulo_ = nullptr;
    QLabel* empresa_ = nullptr;
    QCheckBox* chk_ = nullptr;
    QTableWidget* bLista_ = nullptr;
    QPushButton* btnMinimizar_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    bool fecharPressionado_ = false;
    std::unique_ptr<TfrmServerImp_OnLineCheck> presenca_;
};
