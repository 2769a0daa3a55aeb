#pragma once
// The PDV server's window: borderless, the station's console for the whole run in the SQL
// server mode. It shows ServidorMain's state in its panels and runs its four timers; the
// trigger listener of the tills lives here too.
#include "common/dialogs/formulario_modal.h"
#include "pdvserver/servidor_main.h"

#include <memory>

class GatilhoFilaEmissao;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

class TfrmServer_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmServer_Main";
    static constexpr int Largura = 1024, Altura = 673;

    explicit TfrmServer_Main(CondicoesServidor condicoes = {});
    ~TfrmServer_Main() override;

    ServidorMain& logica() { return *logica_; }
    QTimer* timerStartUp() const { return startUp_; }
    QTimer* timerCiclico() const { return ciclico_; }
    QTimer* timerOnLine() const { return onLine_; }
    QTimer* timerContingencia() const { return contingencia_; }
    QTableWidget* listaFlags() const { return flags_; }
    QTableWidget* listaOnLine() const { return listas_[0]; }
    QPushButton* botaoStatusSAT() const { return btnStatusSAT_; }
    QWidget* painelSAT() const { return pnSAT_; }
    QPlainTextEdit* memoLog() const { return log_; }
    QLabel* rotuloPorta() const { return porta_; }

    // Width and place on a screen: 1024 wide, or the screen less 60 pixels from 30 on a wider one.
    static QRect GeometriaNaTela(const QRect& tela);

    // Shows what the logic holds.
    void sincronize();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return encerrado_; }
    void escape() override;

private:
    QWidget* monteTopo();
    QWidget* monteConteudo();
    QWidget* painel(const char* nome, const QString& titulo, QWidget* conteudo, QLabel** rotulo = nullptr);
    QTableWidget* grade(const char* nome, const QStringList& cabecalhos, const QList<int>& centradas = {});
    QLabel* rotulo(const char* nome, const QString& texto = {});
    void CiclicoTimer();
    void DFe_Spooler_OnLineTimer();
    void DFe_Spooler_ContingenciaTimer();
    void rodeTimerSpooler(QTimer* timer, bool SupervisaoSpooler::*ligado, void (SupervisaoSpooler::*passe)());
    void termine();

    std::unique_ptr<ServidorMain> logica_;
    GatilhoFilaEmissao* gatilho_ = nullptr;
    QTimer *startUp_ = nullptr, *ciclico_ = nullptr, *onLine_ = nullptr, *contingencia_ = nullptr;
    QWidget *topo_ = nullptr, *fundo_ = nullptr, *xml_ = nullptr, *stWorking_ = nullptr, *pnDFE_ = nullptr, *aviso_ = nullptr;
    QLabel *xmlId_ = nullptr, *fecharXML_ = nullptr;
    QPlainTextEdit* xmlTexto_ = nullptr;
    QLabel *titulo_ = nullptr, *empresa_ = nullptr, *minimizar_ = nullptr, *fechar_ = nullptr;
    QLabel *bd_ = nullptr, *upTime_ = nullptr, *maquina_ = nullptr, *internet_ = nullptr;
    QLabel *atividade_ = nullptr, *buscando_ = nullptr, *porta_ = nullptr, *email_ = nullptr;
    QLabel *standAloneProcessados_ = nullptr, *standAloneDataHora_ = nullptr;
    QWidget* pnStandAlone_ = nullptr;
    QLabel *catracaStatus_ = nullptr, *catracaModelo_ = nullptr, *catracaCaminho_ = nullptr;
    QLabel *sc001_ = nullptr, *sc002_ = nullptr, *tituloFlags_ = nullptr, *flagChave_ = nullptr, *flagValor_ = nullptr;
    QLabel *syncUltima_ = nullptr, *syncProxima_ = nullptr, *syncNSU_ = nullptr;
    QLabel *tcpStatus_ = nullptr, *tcpPorta_ = nullptr, *tcpEndereco_ = nullptr;
    QPlainTextEdit *tcpConexao_ = nullptr, *tcpRequisicao_ = nullptr;
    // The handheld terminals' page service.
    QLabel *posStatus_ = nullptr, *posPorta_ = nullptr, *posEndereco_ = nullptr;
    QPlainTextEdit* posLog_ = nullptr;
    QTableWidget* posLista_ = nullptr;
    QLabel *quebraUltima_ = nullptr, *quebraProxima_ = nullptr, *quebraQuantidade_ = nullptr;
    QWidget* pnQuebraSeq_ = nullptr;
    QTableWidget* quebras_ = nullptr;
    QPushButton* contingenciaManual_ = nullptr;
    QLabel* fecharAviso_ = nullptr;
    QLabel *dfeAtivo_ = nullptr, *filaOnLine_ = nullptr, *filaContingencia_ = nullptr, *filaTimeOut_ = nullptr,
           *tempoMedio_ = nullptr, *avisoTitulo_ = nullptr, *avisoMotivo_ = nullptr;
    QPushButton* playFila_ = nullptr;
    QWidget* monteSAT();
    QWidget* statusServidor_ = nullptr;
    QPushButton* btnStatusSAT_ = nullptr;
    QWidget* pnSAT_ = nullptr;
    QLabel *satTitulo_ = nullptr, *satUltimoStatus_ = nullptr, *satOcultar_ = nullptr, *satDiagnostico_ = nullptr;
    QLabel *satRelogio_ = nullptr, *satEstado_ = nullptr, *satPendente_ = nullptr, *satQdePendente_ = nullptr;
    QWidget* satPnQdePendente_ = nullptr;
    QProgressBar* satBateria_ = nullptr;
    QList<QLabel*> satCampos_;
    QLabel *serieDFe_ = nullptr, *refazerXML_ = nullptr;
    QLabel *sync001_ = nullptr, *sync002_ = nullptr, *syncVersao_ = nullptr, *notasSegurasQde_ = nullptr;
    QTableWidget* notasSeguras_ = nullptr;
    QProgressBar *mainBar_ = nullptr, *barra_ = nullptr;
    QTableWidget *pdvs_ = nullptr, *flags_ = nullptr, *comandas_ = nullptr;
    QTableWidget* listas_[3] = {};
    QPlainTextEdit* log_ = nullptr;
    int linhasLogMostradas_ = 0;
    QString ultimaLinhaLog_;
    bool mostrado_ = false, encerrado_ = false;
};
