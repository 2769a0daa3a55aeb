#include "printers/mp20fi.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "printers/configuracao_ecf.h"
#include "printers/protocolo_mp20.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSerialPort>

namespace {

int tempoLimiteMs = 5000;

// A reply file is removed and written anew: overwriting it would make the file system flush it
// to the disk on every command.
void graveRetorno(const QString& nome, const QByteArray& conteudo) {
    const QString arquivo = caminho(PastaRetornoMP20(), nome);
    QFile::remove(arquivo);
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) f.write(conteudo + "\r\n");
}

// Commands that make the printer work for long: the reductions and the readings.
bool comandoDemorado(const QByteArray& comando) {
    const QByteArray numero = comando.mid(2, 2);
    return numero == "05" || numero == "06" || numero == "08" || numero == "69";
}

// Each frame sent gets its own reference; the first one of a run is drawn, so that an answer a
// printer still holds from an earlier run is not taken either.
QByteArray proximaReferencia() {
    static uint32_t ultima = QRandomGenerator::global()->bounded(10000u);
    ultima = (ultima + 1) % 10000;
    return QByteArray::number(ultima).rightJustified(ProtocoloMP20::TamanhoReferencia, '0');
}

// What the line answered to one frame.
struct RespostaLinha {
    enum Tipo { Quadro, Recusa, Nada } tipo = Nada;
    ProtocoloMP20::Resposta resposta;
};

// Reads the printer's answer to the frame of that reference until it comes whole or the time is
// up; the time limit is the answer's, however slowly its pieces come. Noise, stray bytes, cut or
// damaged frames and answers to other frames (a late one, one sent twice) are skipped. A NAK may
// be noise too: it is a refusal only when nothing else came in the whole time, since anything else
// may be the printer's answer to a command it executed.
RespostaLinha leiaResposta(QSerialPort& porta, int limite, const QByteArray& referencia, const QByteArray& numero) {
    ProtocoloMP20::LeitorQuadros leitor;
    RespostaLinha r;
    bool nak = false, outros = false;
    const auto extraia = [&] {
        ProtocoloMP20::Quadro q;
        while (leitor.extraia(q)) {
            if (q.tipo != ProtocoloMP20::Quadro::Conteudo || !q.integro) continue;
            ProtocoloMP20::Resposta resposta;
            if (!ProtocoloMP20::leiaResposta(q.conteudo, resposta)) continue;
            if (resposta.referencia != referencia || resposta.numero != numero) continue;
            r = {RespostaLinha::Quadro, resposta};
            return true;
        }
        return false;
    };
    porta.clearError();
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        if (extraia()) return r;
        const qint64 agora = relogio.elapsed();
        if (agora >= limite) break;
        if (porta.bytesAvailable() == 0 && !porta.waitForReadyRead(int(qMax<qint64>(1, limite - agora)))) {
            if (porta.error() != QSerialPort::NoError && porta.error() != QSerialPort::TimeoutError) break;
            continue;
        }
        const QByteArray bytes = porta.readAll();
        for (char c : bytes) (c == ProtocoloMP20::NAK ? nak : outros) = true;
        leitor.acrescente(bytes);
    }
    // Time is up: a start that never ended may hide a refusal after it.
    while (leitor.descarteInicio())
        if (extraia()) return r;
    if (nak && !outros) r.tipo = RespostaLinha::Recusa;
    return r;
}

}  // namespace

QString TextoStatusMP20(uint8_t st1, uint8_t st2) {
    static const char* const textos1[8] = {"NUMERO DE PARAMETROS INVALIDO", "CUPOM FISCAL ABERTO",
                                           "COMANDO INEXISTENTE", "COMANDO NAO INICIADO COM ESC",
                                           "IMPRESSORA EM ERRO", "ERRO NO RELOGIO", "POUCO PAPEL",
                                           "FIM DE PAPEL"};
    static const char* const textos2[8] = {"COMANDO NAO EXECUTADO", "CGC/IE NAO PROGRAMADOS",
                                           "CANCELAMENTO NAO PERMITIDO", "CAPACIDADE DE ALIQUOTAS LOTADA",
                                           "ALIQUOTA NAO PROGRAMADA", "ERRO NA MEMORIA CMOS",
                                           "MEMORIA FISCAL LOTADA", "TIPO DE PARAMETRO INVALIDO"};
    QStringList partes;
    for (int bit = 7; bit >= 0; --bit)
        if (st1 & (1 << bit)) partes << textos1[bit];
    for (int bit = 7; bit >= 0; --bit)
        if (st2 & (1 << bit)) partes << textos2[bit];
    return partes.join(", ");
}

MP20FISerial::MP20FISerial() = default;
MP20FISerial::~MP20FISerial() = default;

void MP20FISerial::definaTempoLimite(int milissegundos) { tempoLimiteMs = qMax(1, milissegundos); }

int MP20FISerial::IniPortaStr(const QString& porta) {
    porta_ = std::make_unique<QSerialPort>(DispositivoPortaECF(porta));
    if (!porta_->open(QIODevice::ReadWrite)) {
        porta_.reset();
        return 0;
    }
    porta_->setBaudRate(QSerialPort::Baud9600);
    porta_->setDataBits(QSerialPort::Data8);
    porta_->setParity(QSerialPort::NoParity);
    porta_->setStopBits(QSerialPort::OneStop);
    porta_->setFlowControl(QSerialPort::NoFlowControl);
    return 1;
}

int MP20FISerial::FechaPorta() {
    if (porta_) porta_->close();
    porta_.reset();
    return 1;
}

int MP20FISerial::FormataTX(const QString& comando) {
    if (!porta_ || !porta_->isOpen()) return 1;
    const QByteArray texto = Codec::paraWin1252(comando);
    // ESC, "|", the command's two digits and ESC at least: no frame is shorter than its header.
    if (texto.size() < 5 || texto.front() != ProtocoloMP20::ESC || texto.back() != ProtocoloMP20::ESC) return -2;
    const int limite = comandoDemorado(texto) ? 10 * tempoLimiteMs : tempoLimiteMs;
    const QByteArray numero = ProtocoloMP20::numeroComando(texto);
    // A frame the printer refused (it executed nothing) is sent once more; a second refusal is a
    // communication error. Any other trouble is one at once: the command is never sent twice
    // when the printer may have executed it.
    for (int envio = 0; envio < 2; ++envio) {
        const QByteArray referencia = proximaReferencia();
        porta_->clear(QSerialPort::Input);
        porta_->readAll();
        porta_->write(ProtocoloMP20::quadroComando(referencia, texto));
        if (!porta_->waitForBytesWritten(limite)) return 1;
        const RespostaLinha r = leiaResposta(*porta_, limite, referencia, numero);
        if (r.tipo == RespostaLinha::Recusa) continue;
        if (r.tipo == RespostaLinha::Nada) return 1;
        const ProtocoloMP20::Resposta& q = r.resposta;
        graveRetorno("STATUS.RET", Codec::paraWin1252(TextoStatusMP20(q.st1, q.st2)));
        if (!q.dados.isEmpty()) graveRetorno("MP20FI.RET", q.dados);
        if (q.st1 & 4) return -3;
        if ((q.st1 & 1) || (q.st2 & 128)) return -2;
        return 0;
    }
    return 1;
}

namespace {

BibliotecaMP20FI*& instalada() {
    static BibliotecaMP20FI* b = nullptr;
    return b;
}

}  // namespace

BibliotecaMP20FI& mp20fi() {
    static MP20FISerial serial;
    return instalada() ? *instalada() : serial;
}

void instaleMP20FI(BibliotecaMP20FI* biblioteca) { instalada() = biblioteca; }
