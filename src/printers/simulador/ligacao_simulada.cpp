#include "printers/simulador/ligacao_simulada.h"

#include "common/caminhos.h"
#include "common/codec.h"

#include <QFile>
#include <QThread>

#include <cstring>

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

bool LigacaoECFSimulado::semArquivoNovo() const {
    const QString& r = ecf_->falhas().ruido;
    return r == QLatin1String("ANTERIOR") || r == QLatin1String("OUTRO") || r == QLatin1String("VAZIO") ||
           r == QLatin1String("INTOCADO");
}

std::optional<QByteArray> LigacaoECFSimulado::respostaLida(const QString& comando, const QByteArray& resposta) {
    const QString& ruido = ecf_->falhas().ruido;
    std::optional<QByteArray> r;
    if (ruido == QLatin1String("ANTERIOR")) {
        r = respostas_.isEmpty() ? QByteArray() : respostas_.last().second;
    } else if (ruido == QLatin1String("OUTRO")) {
        r = QByteArray();
        for (const auto& [outro, texto] : std::as_const(respostas_))
            if (outro != comando) {
                r = texto;
                break;
            }
    } else if (ruido == QLatin1String("VAZIO")) {
        r = QByteArray();
    } else if (ruido != QLatin1String("INTOCADO")) {
        r = comRuido(resposta);
    }
    // A library that gave no answer of its own keeps no new one: the next call finds the same buffer.
    if (semArquivoNovo()) return r;
    respostas_.removeIf([&](const QPair<QString, QByteArray>& p) { return p.first == comando; });
    respostas_.append({comando, resposta});
    while (respostas_.size() > 16) respostas_.removeFirst();
    return r;
}

QString LigacaoECFSimulado::textoLido(const QString& comando, const QString& resposta) {
    return Codec::deWin1252(respostaLida(comando, Codec::paraWin1252(resposta)).value_or(QByteArray()));
}

void LigacaoECFSimulado::escrevaResposta(QByteArray& buffer, const std::optional<QByteArray>& resposta) {
    if (!resposta || buffer.isEmpty()) return;
    if (resposta->isEmpty()) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer.data(), resposta->constData(), size_t(qMin(buffer.size(), resposta->size())));
}
