#include "data/sem_conexao_bd.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "data/bd.h"

#include <QApplication>

namespace {

// Clears the attempt flag however the attempt ends.
struct FimTentativa {
    bool& tentando;
    ~FimTentativa() { tentando = false; }
};

QString& avisoOperacao() {
    static QString aviso;
    return aviso;
}

}  // namespace

void SemConexaoBD::DefinaAvisoOperacao(const QString& aviso) { avisoOperacao() = aviso; }

QString SemConexaoBD::AvisoOperacao() { return avisoOperacao(); }

SemConexaoBD::SemConexaoBD()
    : aguarde(AguardeMilissegundos), aoTerminar([] {
          // A start still under way runs no main loop for quit() to end: the program's own stop
          // unwinds it (every box answers, every nested wait ends) and then ends the loop that runs.
          SoliciteParada();
          QCoreApplication::exit(0);
          QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                    Qt::QueuedConnection);
      }) {
    caminhoBanco_ = QStringLiteral("(LOCAL NÃO DEFINIDO)");
    status_ = QStringLiteral("Reconectando...");
}

QString SemConexaoBD::ArquivoLog(const QDate& data) {
    return data.toString(QStringLiteral("MM-yyyy")) + QStringLiteral(" PERDA CONEXAO BD.LOG");
}

void SemConexaoBD::GravarLog(const QString& mensagem) {
    const EstadoMain& e = frmMain();
    const QDateTime agora = relogio().agora();
    const QString entrada = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(". PDV ") +
                            e.NomeMaquina + QStringLiteral(". ECF n") + QString::number(e.NumeroPDV) +
                            QStringLiteral(" NS: ") + e.NumeroSerieECF + QStringLiteral(". PEMUPDV v") +
                            e.VersaoSistema + QStringLiteral(":\r     ") + mensagem;
    // A log that cannot be written loses the entry without a word.
    AdicioneLinhaArquivo(caminho(e.PastaLog, ArquivoLog(agora.date())), entrada);
}

void SemConexaoBD::FormShow() {
    caminhoBanco_ = UpperCaseAcentuado(BD().IB_ConnectionSERVER.BancoDados);
    GravarLog(QStringLiteral("Perda de conexao com o banco de dados localizado em ") + emAspas() +
              QStringLiteral(". Tela de alerta exibida ao usuario e operacao bloqueada ate a volta da conexao."));
}

bool SemConexaoBD::TimerTimer() {
    if (!visivel_) return false;
    if (aoTrazerParaFrente) aoTrazerParaFrente();
    frmMain().definaLuz(LuzConexao::Server, false);
    if (!tentando_) {
        tentando_ = true;
        FimTentativa fim{tentando_};
        status_ = QStringLiteral("Reconectando...");
        corStatus_ = CorStatus::Branco;
        if (aguarde) aguarde(1000);
        ++tentativas_;
        const QString tentativa = QString::number(tentativas_) +
                                  QStringLiteral("a tentativa de reconexao com o banco de dados localizado em ") +
                                  emAspas();
        if (BD().FB_CONNECT_SERVER(false)) {
            GravarLog(tentativa + QStringLiteral(" - CONEXAO REESTABELECIDA!"));
            status_ = QStringLiteral("Reconectado com sucesso!");
            corStatus_ = CorStatus::Lima;
            if (aguarde) aguarde(3000);
            frmMain().definaLuz(LuzConexao::Server, true);
            visivel_ = false;
        } else {
            GravarLog(tentativa + QStringLiteral(" - SEM SUCESSO! "));
            status_ = QStringLiteral("Falha ao reconectar...");
            corStatus_ = CorStatus::Amarelo;
        }
    }
    if (intervalo_ < IntervaloMaximo) intervalo_ += 1000;
    return true;
}

namespace {
bool& terminoPedido() {
    static bool pedido = false;
    return pedido;
}
}  // namespace

bool SemConexaoBD::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const bool comModificador = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_F4 && comModificador) return true;  // the screen cannot be closed by keys
    if (tecla != Qt::Key_F10 || comModificador) return false;
    GravarLog(QStringLiteral("Apos ") + QString::number(tentativas_) +
              QStringLiteral(" tentativa(s) de reconexao com o banco de dados localizado em ") + emAspas() +
              QStringLiteral(", USUARIO teclou F10 solicitando TERMINO IMEDIATO da execucao do sistema!"));
    terminoPedido() = true;
    if (aoTerminar) aoTerminar();
    return true;
}

bool SemConexaoBD::TerminoPedidoPeloOperador() { return terminoPedido(); }
