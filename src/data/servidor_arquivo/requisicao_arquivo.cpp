#include "data/servidor_arquivo/requisicao_arquivo.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <unistd.h>

namespace {

bool caractereNomeValido(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'-' || c == u'.';
}

QString campoCabecalhoLimpo(const QString& campo) {
    QString limpo;
    limpo.reserve(qMin(campo.size(), TamanhoMaximoCampoCabecalho));
    for (QChar c : campo) {
        if (limpo.size() >= TamanhoMaximoCampoCabecalho) break;
        if (c.unicode() >= 32 && c != DelimitadorCampos) limpo += c;
    }
    return limpo.trimmed();
}

}  // namespace

EstadoServidorArquivo& estadoServidorArquivo() {
    static EstadoServidorArquivo estado;
    return estado;
}

QString PastaRequisicoesServidor() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("BDE/REQ"))); }
QString PastaRespostasServidor() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("BDE/RESP"))); }
QString PastaControleServidor() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("BDE/SERVIDOR"))); }

QString ArquivoNFOServidor() { return caminho(frmMain().PastaPrograma, QStringLiteral("SERVER_PDV.NFO")); }

bool CriePastasServidorArquivo() {
    bool ok = true;
    for (const QString& pasta : {PastaRequisicoesServidor(), PastaRespostasServidor(), PastaControleServidor()})
        ok = QDir().mkpath(pasta) && ok;
    return ok;
}

QString IdentificacaoRequisicao() {
    QString id = frmMain().IdentificacaoPDV.left(40);
    for (QChar& c : id)
        if (!caractereNomeValido(c) || c == u'.') c = u'_';
    return id.isEmpty() ? QStringLiteral("1") : id;
}

bool BaseRequisicaoValida(const QString& base) {
    if (base.size() < 5 || base.size() > TamanhoMaximoBase) return false;
    if (!base.startsWith(QLatin1String("ASK_"), Qt::CaseInsensitive)) return false;
    if (base.contains(QLatin1String(".."))) return false;
    for (QChar c : base)
        if (!caractereNomeValido(c)) return false;
    return true;
}

QString MonteCabecalhoRequisicao(const CabecalhoRequisicao& c) {
    QStringList campos{c.nome, c.nomeFantasia, c.serieECF, QString::number(c.pdv), c.maquina, c.data, c.hora};
    if (!c.id.isEmpty()) campos << c.id;
    QString linha;
    for (const QString& campo : campos) linha += DelimitadorCampos + campo + DelimitadorCampos;
    return linha;
}

CabecalhoRequisicao LeiaCabecalhoRequisicao(const QString& linha) {
    CabecalhoRequisicao c;
    if (!linha.contains(DelimitadorCampos)) return c;
    QStringList campos;
    SepareCampos(DelimitadorCampos, linha.left(TamanhoMaximoCampoCabecalho * 10), campos);
    c.campos = int(campos.size());
    const auto campo = [&](int i) { return i < campos.size() ? campoCabecalhoLimpo(campos[i]) : QString(); };
    c.nome = campo(0);
    c.nomeFantasia = campo(1);
    c.serieECF = campo(2);
    bool ok = false;
    c.pdv = campo(3).toInt(&ok);
    if (!ok) c.pdv = 0;
    c.maquina = campo(4);
    c.data = campo(5);
    c.hora = campo(6);
    c.id = campo(7);
    return c;
}

QString NovoIdRequisicao() {
    static std::atomic<int> contador{0};
    return IdentificacaoRequisicao() + u'-' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-' +
           QString::number(::getpid()) + u'-' + QString::number(++contador);
}

bool GraveRespostaServidor(const QString& base, const QStringList& linhas) {
    const QString escrita = caminho(PastaRespostasServidor(), base + QStringLiteral(".ASK"));
    const QString pronta = caminho(PastaRespostasServidor(), base + QStringLiteral(".RET"));
    {
        QFile f(escrita);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QByteArray bytes = Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
            f.close();
            QFile::remove(escrita);
            return false;
        }
    }
    // rename(2) replaces an older answer of the base in the same step.
    if (::rename(QFile::encodeName(escrita).constData(), QFile::encodeName(pronta).constData()) != 0) {
        QFile::remove(escrita);
        return false;
    }
    SincronizePastaDoArquivo(pronta);
    return true;
}
