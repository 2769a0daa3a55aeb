#include "dfe/spooler/interno_spooler.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"

#include <QHash>
#include <QMutex>

namespace spooler_dfe {

QDateTime agora() { return relogio().agora(); }

void mudeStatus(int32_t id, int status, const QString& rotina, const QString& prefixo, std::vector<CampoDFe> junto,
                bool marcaFim) {
    junto.push_back({QStringLiteral("STATUS"), status});
    DFe_AtualizeCampos(id, junto, marcaFim, rotina);
    DFe_GraveLogDebug(id, prefixo + QStringLiteral("STATUS foi alterado para %1").arg(status));
}

QString timeoutOwner() {
    return frmMain().NomeMaquina + QChar(0xFE) + ReturnDataAtual() + ' ' + ReturnHoraAtual();
}

namespace {

QMutex g_travaInicios;
QHash<int32_t, MomentoNotado> g_inicios;

}  // namespace

QDateTime inicieDocumento(int32_t id) {
    const MomentoNotado momento = MomentoNotado::agora();
    QMutexLocker trava(&g_travaInicios);
    g_inicios.insert(id, momento);
    return momento.gravado;
}

bool inicioMaisVelhoQue(int32_t id, const QDateTime& gravado, int segundos) {
    if (!gravado.isValid()) return true;
    {
        QMutexLocker trava(&g_travaInicios);
        const qint64 decorridos = g_inicios.value(id).segundosDesde(gravado);
        if (decorridos >= 0) return decorridos > segundos;
    }
    return true;
}

qint64 idadeEnvio(int32_t id, const QDateTime& gravado) {
    if (!gravado.isValid()) return -1;
    {
        QMutexLocker trava(&g_travaInicios);
        const qint64 noRun = g_inicios.value(id).segundosDesde(gravado);
        if (noRun >= 0) return noRun;
    }
    // Begun before this run began: at least as old as the run.
    return relogio().milissegundos() / 1000;
}

qint64 instanteSpooler() { return relogio().milissegundos(); }

int timeoutTransmissorMs(int tipo, bool onLine) {
    const ConfigSpooler& c = configSpooler();
    const bool nfe = tipo == TipoDFe::NFe || tipo == TipoDFe::CancelamentoNFe;
    if (nfe) return 2 * c.DFeTimeOutTransmissor * 1000;
    return (onLine ? c.DFeTimeOutNFCeOnline : c.DFeTimeOutTransmissor) * 1000;
}

QString chaveDocumento(int tipo, int32_t id) {
    const bool nfe = tipo == TipoDFe::NFe || tipo == TipoDFe::CancelamentoNFe;
    return (nfe ? QStringLiteral("/NFE:") : QStringLiteral("/NFCE:")) + QString::number(id);
}

QStringList prepareTransmissor(int tipo, bool layoutPosterior, int timeoutMs, const QStringList& operacao) {
    const QString arquivo = Spooler_GraveConfiguracaoTransmissor(tipo, layoutPosterior);
    if (arquivo.isEmpty()) {
        frmMain().GravarLogNomeado(QStringLiteral("DFe"), QStringLiteral("Arquivo de configuração do transmissor "
                                                                          "não pôde ser criado em ") +
                                                              frmMain().PastaTemp);
        return {};
    }
    return DFe_ArgumentosTransmissor(arquivo, timeoutMs, operacao);
}

}  // namespace spooler_dfe
