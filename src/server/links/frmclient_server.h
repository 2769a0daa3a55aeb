#pragma once
// The till's link window: a small borderless box on top of everything with the wait message and
// its gauge, alive while it exists (its LinkServidor writes the alive row every 30 seconds).
// One global instance, made when first needed; the static operations are what the modules call.
#include "server/links/link_servidor.h"
#include "server/links/painel_dfe.h"
#include "server/links/requisicao_tcp.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class TfrmClient_Server final : public QWidget {
public:
    ~TfrmClient_Server() override;

    // The instance, or nullptr while there is none.
    static TfrmClient_Server* instancia();
    // Makes the instance when there is none (its alive pass runs at once) and shows it.
    static TfrmClient_Server& CrieFormulario();
    // The instance, made hidden when there is none.
    static TfrmClient_Server& garantaFormulario();
    // Closes and frees the instance: alive writes stop until the next one.
    static void FecheFormulario();

    static void MostreMensagem(const QString& texto);
    static void MostreProgresso(int valor);
    static bool EnvieComando(const QString& comando, int esperaSegundos, QString& resposta, bool silencioso);
    static bool ServidorOnLine();
    static void SoliciteAtualizacaoInternet();
    static void SoliciteAtualizacaoSAT();
    static void SoliciteFlushStandAlone();
    // The TCP requests to the server (requisicao_tcp.h), whose waits show on this window.
    static bool EnvieRequisicaoTCP(const QStringList& linhas, int segundos, QString& saida) {
        return ::EnvieRequisicaoTCP(linhas, segundos, saida);
    }
    static bool DispareFilaOnLine(int ciclos) { return ::DispareFilaOnLine(ciclos); }
    static bool EnvieRequisicaoTCPHost(const QStringList& linhas, int segundos, QString& saida,
                                       const QString& host, int porta) {
        return ::EnvieRequisicaoTCPHost(linhas, segundos, saida, host, porta, &TfrmClient_Server::MostreProgresso);
    }
    // Has the requests' wait message and gauge (janela_espera_link.h) shown on this window.
    static void InstaleJanelaEspera();
    // The sale screen's document status panel (painel_dfe.h); needs no window.
    static void AtualizePainelDFe(const StatusSpoolerDFe& status) { ::AtualizePainelDFe(status); }

    LinkServidor& link() { return link_; }
    QString textoMensagem() const;
    QColor corBarra() const;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TfrmClient_Server();
    void Label1Click();
    void aoMudarMensagem(const QString& texto, bool visivel);
    void aoMudarProgresso(int valor, const QColor& cor);

    LinkServidor link_;
    QLabel* MSG = nullptr;
    QProgressBar* Barra = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lProcessando = nullptr;
    QColor corBarra_;
};
