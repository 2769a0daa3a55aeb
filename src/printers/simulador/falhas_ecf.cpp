#include "printers/simulador/falhas_ecf.h"

#include "common/caminhos.h"
#include "common/codec.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* Arquivo = "FALHAS.INI";

QString sn(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace

QString RuidoNaResposta(const QString& ruido, QString resposta) {
    if (ruido == QLatin1String("CORTE")) return resposta.left(resposta.size() / 2);
    if (ruido == QLatin1String("LIXO")) {
        for (QChar& c : resposta)
            if (c >= u'0' && c <= u'9') c = QChar(u'K' + (c.unicode() - u'0'));
        return resposta;
    }
    if (ruido == QLatin1String("ENORME")) {
        qsizetype inicio = 0;
        while (inicio < resposta.size() && !(resposta[inicio] >= u'0' && resposta[inicio] <= u'9')) ++inicio;
        qsizetype fim = inicio;
        while (fim < resposta.size() && resposta[fim] >= u'0' && resposta[fim] <= u'9') ++fim;
        if (fim > inicio) resposta.replace(inicio, fim - inicio, QString(qMax<qsizetype>(19, fim - inicio), u'9'));
    }
    return resposta;
}

QByteArray DefeitoNoArquivo(const QString& defeito, QByteArray bytes) {
    if (defeito == QLatin1String("CORTE")) {
        if (bytes.endsWith("\r\n")) bytes.chop(2);
        const qsizetype inicio = bytes.lastIndexOf('\n') + 1;
        bytes.chop((bytes.size() - inicio) / 2);
        return bytes;
    }
    qsizetype fim = bytes.indexOf('\r');
    if (fim < 0) fim = bytes.size();
    if (fim == 0) return bytes;
    if (defeito == QLatin1String("NUL")) bytes.insert(fim / 2, '\0');
    else if (defeito == QLatin1String("CR")) bytes.insert(fim / 2, '\r');
    return bytes;
}

bool GraveFalhasECF(const QString& pasta, const ConfiguracaoFalhasECF& f) {
    const QString arquivo = caminho(pasta, Arquivo);
    if (!f.erro && !f.semResposta && f.nak == 0 && !f.fimPapel && !f.poucoPapel && f.atrasoMs == 0 &&
        f.falharNoComando == 0 && f.semRespostaNoComando == 0 && !f.excecao && f.ruido.isEmpty() &&
        f.atrasoNoComando == 0 && f.repeticaoMs == 0 && f.pausaPedacosMs == 0 && !f.semDados &&
        f.respondaComo.isEmpty() && f.arquivo.isEmpty())
        return !QFile::exists(arquivo) || QFile::remove(arquivo);
    // A generation number makes every write a change, so equal switches set twice count again.
    static int geracao = 0;
    const QString texto = QStringLiteral(
                              "[Falhas]\r\nGeracao=%1\r\nErro=%2\r\nSemResposta=%3\r\nNAK=%4\r\nFimPapel=%5\r\n"
                              "PoucoPapel=%6\r\nAtraso=%7\r\nFalharNoComando=%8\r\nExcecao=%9\r\n"
                              "SemRespostaNoComando=%10\r\nRuido=%11\r\nAtrasoNoComando=%12\r\n"
                              "RespostaRepetida=%13\r\nPausaPedacos=%14\r\nSemDados=%15\r\nRespondaComo=%16\r\nArquivo=%17\r\n")
                              .arg(++geracao)
                              .arg(sn(f.erro), sn(f.semResposta))
                              .arg(f.nak)
                              .arg(sn(f.fimPapel), sn(f.poucoPapel))
                              .arg(f.atrasoMs)
                              .arg(f.falharNoComando)
                              .arg(sn(f.excecao))
                              .arg(f.semRespostaNoComando)
                              .arg(f.ruido)
                              .arg(f.atrasoNoComando)
                              .arg(f.repeticaoMs)
                              .arg(f.pausaPedacosMs)
                              .arg(sn(f.semDados), f.respondaComo, f.arquivo);
    QSaveFile s(arquivo);
    if (!s.open(QIODevice::WriteOnly)) return false;
    s.write(Codec::paraWin1252(texto));
    return s.commit();
}

void FalhasECF::leia(const QString& pasta, bool semMudanca) {
    // Read before every command: straight from the file, as it is mostly absent.
    if (pasta != pasta_) {
        pasta_ = pasta;
        nome_ = QFile::encodeName(caminho(pasta, Arquivo));
        ausente_ = false;
    }
    if (semMudanca && lido_ && ausente_) return;
    QByteArray texto;
    int fd;
    do fd = ::open(nome_.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    ausente_ = fd < 0 && errno == ENOENT;
    if (fd >= 0) {
        char bloco[4096];
        for (;;) {
            const ssize_t r = ::read(fd, bloco, sizeof bloco);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            texto.append(bloco, r);
        }
        ::close(fd);
    }
    if (lido_ && texto == texto_) return;
    lido_ = true;
    texto_ = texto;
    c_ = ConfiguracaoFalhasECF();
    contados_ = 0;
    for (const QByteArray& bruta : texto.split('\n')) {
        const QString linha = Codec::deWin1252(bruta).trimmed();
        const int igual = linha.indexOf('=');
        if (igual < 0) continue;
        const QString chave = linha.left(igual).trimmed().toUpper();
        const QString valor = linha.mid(igual + 1).trimmed();
        const bool sim = valor.startsWith('S', Qt::CaseInsensitive);
        if (chave == "ERRO") c_.erro = sim;
        else if (chave == "SEMRESPOSTA") c_.semResposta = sim;
        else if (chave == "NAK") c_.nak = qMax(0, valor.toInt());
        else if (chave == "FIMPAPEL") c_.fimPapel = sim;
        else if (chave == "POUCOPAPEL") c_.poucoPapel = sim;
        else if (chave == "ATRASO") c_.atrasoMs = qBound(0, valor.toInt(), 600000);
        else if (chave == "FALHARNOCOMANDO") c_.falharNoComando = qMax(0, valor.toInt());
        else if (chave == "EXCECAO") c_.excecao = sim;
        else if (chave == "SEMRESPOSTANOCOMANDO") c_.semRespostaNoComando = qMax(0, valor.toInt());
        else if (chave == "RUIDO") c_.ruido = valor.toUpper();
        else if (chave == "ATRASONOCOMANDO") c_.atrasoNoComando = qMax(0, valor.toInt());
        else if (chave == "RESPOSTAREPETIDA") c_.repeticaoMs = qBound(0, valor.toInt(), 600000);
        else if (chave == "PAUSAPEDACOS") c_.pausaPedacosMs = qBound(0, valor.toInt(), 600000);
        else if (chave == "SEMDADOS") c_.semDados = sim;
        else if (chave == "RESPONDACOMO") c_.respondaComo = valor;
        else if (chave == "ARQUIVO") c_.arquivo = valor.toUpper();
    }
}

FalhaComandoECF FalhasECF::proxima(const QString& pasta, bool semMudanca) {
    leia(pasta, semMudanca);
    ++contados_;
    if (c_.semResposta || (c_.semRespostaNoComando > 0 && contados_ == c_.semRespostaNoComando))
        return FalhaComandoECF::SemResposta;
    if (c_.nak > 0) return FalhaComandoECF::NAK;
    if (c_.erro || (c_.falharNoComando > 0 && contados_ == c_.falharNoComando))
        return FalhaComandoECF::Erro;
    return FalhaComandoECF::Nenhuma;
}

bool FalhasECF::consumaNAK() {
    if (c_.nak <= 0) return false;
    --c_.nak;
    return true;
}
