#include "printers/simulador/ligacao_simulada.h"

#include "common/caminhos.h"
#include "common/codec.h"

#include <QFile>
#include <QThread>

#include <stdexcept>
#include <string>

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

FalhaComandoECF LigacaoECFSimulado::receba(const QString& comando, const char* biblioteca) {
    const FalhaComandoECF f = ecf_->receba(comando);
    if (ecf_->falhas().excecao) throw std::runtime_error(std::string(biblioteca) + ": falha da biblioteca");
    if (ecf_->atrasoResposta() > 0) QThread::msleep(ulong(ecf_->atrasoResposta()));
    return f;
}

QByteArray LigacaoECFSimulado::comRuido(QByteArray b) const {
    if (ecf_->falhas().ruido.isEmpty()) return b;
    return Codec::paraWin1252(RuidoNaResposta(ecf_->falhas().ruido, Codec::deWin1252(b)));
}
