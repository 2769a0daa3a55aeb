#include "printers/simulador/ligacao_simulada.h"

#include "common/caminhos.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LigacaoECFSimulado::LigacaoECFSimulado(const QString& pasta) : ecf_(std::make_unique<ECFSimulado>(pasta)) {
    trava_ = ::open(QFile::encodeName(caminho(ecf_->pasta(), "SIMULADOR.LCK")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                    0644);
}

LigacaoECFSimulado::~LigacaoECFSimulado() {
    if (trava_ >= 0) ::close(trava_);
}

bool LigacaoECFSimulado::conectada() {
    if (!conectada_ && trava_ >= 0 && ::flock(trava_, LOCK_EX | LOCK_NB) == 0) {
        conectada_ = true;
        ecf_ = std::make_unique<ECFSimulado>(ecf_->pasta());
    }
    return conectada_;
}
