#include "dfe/fila/dfe_log.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QDir>
#include <QFileInfo>

namespace {

void anexeLogDFe(const QString& pasta, const QString& arquivo, const QString& mensagem) {
    if (!QDir().mkpath(pasta)) return;
    const QDateTime agora = relogio().agora();
    anexeLinhaNomeExato(caminho(pasta, arquivo),
                        agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(": ") + mensagem);
}

QString pastaMesDFe() {
    return comBarra(DFe_PastaLog() + relogio().agora().toString(QStringLiteral("yyyy-MM")));
}

}  // namespace

QString DFe_PastaLog() { return comBarra(caminho(frmMain().PastaLog, QStringLiteral("DFeLOG"))); }

void DFe_GraveLog(const QString& nome, const QString& mensagem) {
    anexeLogDFe(DFe_PastaLog(),
                relogio().agora().toString(QStringLiteral("yyyy-MM")) + ' ' + nome + QStringLiteral(" - DFe.log"),
                mensagem);
}

void DFe_GraveLogDebug(int32_t id, const QString& mensagem) {
    if (!QFileInfo::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("DEBUG_DFE.ON")))) return;
    anexeLogDFe(pastaMesDFe(), QString::number(id) + QStringLiteral(".DEBUG"), mensagem);
}

void DFe_GraveLogStatus(int32_t id, const QString& mensagem) {
    anexeLogDFe(pastaMesDFe(), QStringLiteral("STATUS.DEBUG"),
                QStringLiteral("DFe: ") + QString::number(id) + ' ' + mensagem);
}
