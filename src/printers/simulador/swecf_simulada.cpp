#include "printers/simulador/swecf_simulada.h"

#include "common/codec.h"
#include "common/estado.h"
#include "printers/configuracao_ecf.h"

#include <cstring>
#include <memory>

int SwecfSimulada::ECFOpen(int porta, int, int, int) { return impressora_.AbrePortaSerial(porta, 0) ? 0 : 1; }

int SwecfSimulada::ECFWrite(const QByteArray& comando) {
    resposta_.clear();
    bool respondeu = false;
    const QString r = impressora_.resposta(Codec::deWin1252(comando), respondeu);
    if (!respondeu) return 1;
    resposta_ = Codec::paraWin1252(r);
    return 0;
}

int SwecfSimulada::ECFRead(QByteArray& buffer, int tamanho) {
    buffer = QByteArray(tamanho, '\0');
    std::memcpy(buffer.data(), resposta_.constData(), size_t(qMin<qsizetype>(tamanho, resposta_.size())));
    return 0;
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaSwecf {
    BibliotecaSwecf* instalada = nullptr;
    std::unique_ptr<SwecfSimulada> simulada;
    QString pasta;
    GeracaoSweda geracao = GeracaoSweda::V10;
};

InstaladaSwecf& swecf() {
    static InstaladaSwecf b;
    return b;
}

}  // namespace

BibliotecaSwecf* bibliotecaSwecf() {
    InstaladaSwecf& b = swecf();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    const GeracaoSweda geracao = frmMain().ModeloECF == 5 ? GeracaoSweda::V03 : GeracaoSweda::V10;
    if (!b.simulada || b.pasta != pasta || b.geracao != geracao) {
        b.simulada.reset();
        b.simulada = std::make_unique<SwecfSimulada>(pasta, geracao);
        b.pasta = pasta;
        b.geracao = geracao;
    }
    return b.simulada.get();
}

void instaleBibliotecaSwecf(BibliotecaSwecf* biblioteca) {
    InstaladaSwecf& b = swecf();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
