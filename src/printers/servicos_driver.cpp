#include "printers/servicos_driver.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"

#include <QDate>
#include <QRegularExpression>
#include <QFile>

namespace driverecf {

QString TextoBuffer(const QByteArray& buffer) {
    const qsizetype fim = buffer.indexOf('\0');
    return Codec::deWin1252(fim < 0 ? buffer : buffer.left(fim));
}

uint16_t ConfiraItemValores(const QString& codigoRecebido, Valor quantidade, Valor preco, const QString& prefixo,
                            const std::function<void(const QString&)>& mostreErro, QString& codigo) {
    codigo = codigoRecebido.trimmed().rightJustified(13, '0');
    if (!CodigoProdutoNumerico(codigo)) {
        mostreErro(prefixo + QStringLiteral("Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        mostreErro(prefixo + QStringLiteral("Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        mostreErro(prefixo + QStringLiteral("Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return 0;
}

QByteArray BufferResposta(int n) { return QByteArray(qMax(n, 0), '\0'); }

QByteArray BufferSentinela(int largura) { return QByteArray(qMax(largura, 0) + 1, Sentinela); }

std::optional<QString> TextoSentinela(const QByteArray& buffer) {
    if (buffer.isEmpty() || buffer[0] == Sentinela) return std::nullopt;
    qsizetype fim = 0;
    while (fim < buffer.size() && buffer[fim] != '\0' && buffer[fim] != Sentinela) ++fim;
    return Codec::deWin1252(buffer.left(fim));
}

std::optional<QString> TextoLargura(const std::optional<QString>& resposta, int largura) {
    if (!resposta || resposta->size() != largura) return std::nullopt;
    return resposta;
}

std::optional<int64_t> NumeroExato(const std::optional<QString>& resposta, int n) {
    const std::optional<QString> t = TextoLargura(resposta, n);
    return t ? CampoNumero(*t, 1, n) : std::nullopt;
}

std::optional<Valor> CentavosExatos(const std::optional<QString>& resposta, int n) {
    const std::optional<int64_t> c = NumeroExato(resposta, n);
    return c ? ValorDeCentavos(*c) : std::nullopt;
}

std::optional<QStringList> CamposUltimaReducao(const std::optional<QString>& resposta) {
    static const int larguras[] = {2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14, 14};
    if (!resposta) return std::nullopt;
    const QStringList campos = resposta->split(u',');
    if (campos.size() != int(std::size(larguras))) return std::nullopt;
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].size() != larguras[i]) return std::nullopt;
    return campos;
}

bool ApagueRetornoAnterior(const QString& arquivo) {
    const QString achado = encontreArquivo(arquivo);
    if (QFile::exists(achado)) QFile::remove(achado);
    return !QFile::exists(achado);
}

std::optional<QString> Campo(const QString& resposta, int inicio, int n) {
    if (inicio < 1 || n < 1 || resposta.size() < inicio - 1 + n) return std::nullopt;
    return resposta.mid(inicio - 1, n);
}

std::optional<int64_t> CampoNumero(const QString& resposta, int inicio, int n) {
    const std::optional<QString> c = Campo(resposta, inicio, n);
    if (!c) return std::nullopt;
    const QString& t = *c;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < t.size() - 1 && t[zeros] == '0') ++zeros;
    if (t.size() - zeros > 18) return std::nullopt;
    return t.mid(zeros).toLongLong();
}

std::optional<Valor> ValorDeCentavos(int64_t centavos) {
    int64_t bruto = 0;
    if (__builtin_mul_overflow(centavos, int64_t(100), &bruto)) return std::nullopt;
    return Valor::deBruto(bruto);
}

std::optional<Valor> CampoCentavos(const QString& resposta, int inicio, int n) {
    const std::optional<int64_t> c = CampoNumero(resposta, inicio, n);
    return c ? ValorDeCentavos(*c) : std::nullopt;
}

std::optional<QString> CampoData(const QString& resposta, int inicio, int n) {
    const std::optional<QString> c = Campo(resposta, inicio, n);
    if (!c) return std::nullopt;
    QString d = c->trimmed();
    if (d.size() == 6) d = d.left(4) + "20" + d.mid(4);
    const QDate data = QDate::fromString(d, "ddMMyyyy");
    if (!data.isValid() || d.size() != 8) return std::nullopt;
    return data.toString("dd/MM/yyyy");
}

bool CodigoProdutoNumerico(const QString& codigo) {
    if (codigo.isEmpty() || codigo.size() > 14) return false;
    for (const QChar c : codigo)
        if (!c.isDigit()) return false;
    return true;
}

QStringList LinhasNaLargura(const QStringList& linhas, int largura) {
    QStringList r;
    for (const QString& linha : linhas) {
        if (linha.size() <= largura) {
            r << linha;
            continue;
        }
        QString texto = linha;
        while (texto.endsWith(' ')) texto.chop(1);
        if (texto.isEmpty()) r << QString();
        for (qsizetype i = 0; i < texto.size(); i += largura) r << texto.mid(i, largura);
    }
    return r;
}

QStringList LinhasMensagem(const QString& mensagem, int largura, int maximo) {
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = LinhasNaLargura(mensagem.split(quebra), largura);
    for (QString& l : linhas)
        while (l.endsWith(' ')) l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas.mid(0, maximo);
}

std::optional<Valor> ValorDoTexto(const QString& texto) {
    // Digits with their separators and a sign: letters where digits were are no value, never 0.
    const QString t = texto.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c < u'0' || c > u'9') && c != u'.' && c != u',' && !(i == 0 && (c == u'-' || c == u'+'))) return std::nullopt;
    }
    bool ok = false;
    const Valor v = TextoToValor4Dec(t, &ok);
    if (!ok) return std::nullopt;
    // The reader answers 0 for a text too long to be a value: a zero must be all zeros.
    if (v.zero())
        for (const QChar c : texto)
            if (c >= u'1' && c <= u'9') return std::nullopt;
    return v;
}

QString Digitos(Valor valor, int casas) {
    const Valor r = ArredondeValor(casas, valor);
    int64_t n = r.bruto() < 0 ? -r.bruto() : r.bruto();
    for (int i = casas; i < 4; ++i) n /= 10;
    return QString::number(n);
}

QString TextoDeCentavos(int64_t centavos) {
    const std::optional<Valor> v = ValorDeCentavos(centavos);
    return v ? ValorToTexto(*v) : QString();
}

void GraveAliquotasECF() {
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, "ALIQUOTAS_ECF.TXT"), frmMain().AliquotasECF);
}

void GraveFormasPagamentoECF() {
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, "FORMASPG_ECF.TXT"), frmMain().FormasPagamentoECF_Nomes);
}

uint16_t EntregueArquivoFiscal(const QString& arquivo, const QString& nome) {
    if (!QFile::exists(arquivo)) return 12;
    if (!camada::AssineArquivoFiscal(arquivo)) return 12;
    camada::OferecaArquivoFiscal(arquivo, nome);
    return 0;
}

void PortaPerdida() { frmMain().PortaECFAberta = false; }

}  // namespace driverecf
