#include "coupon/venda_aberta.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/estado.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>

namespace {

// The note's lines: the identity, and the opening's header when one was noted. A file of this
// till's own, far below the bound.
QList<QByteArray> linhasNota() {
    QFile f(ArquivoVendaAberta());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(16 * 1024).split('\n');
}

// The identity noted, 0 when none can be read.
int32_t identidadeAnotada() {
    const QList<QByteArray> linhas = linhasNota();
    if (linhas.isEmpty()) return 0;
    bool ok = false;
    const int32_t n = linhas.first().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The identity whose opening this process saw settled; 0 at a start.
int32_t& identidadeResolvida() {
    static int32_t n = 0;
    return n;
}

}  // namespace

QString ArquivoVendaAberta() {
    return caminho(frmMain().PastaPDV, QStringLiteral("VENDA_ABERTA_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".ID"));
}

int32_t InicieVendaAberta(const RegCupom* abertura) {
    int32_t atual = identidadeAnotada();
    // A sequence that starts anew (a lost file) starts at random: a number noted with a sale
    // before it is not taken again.
    if (atual <= 0 || atual >= INT32_MAX - 1) atual = int32_t(QRandomGenerator::system()->bounded(1, 1 << 30));
    const int32_t nova = atual + 1;
    QByteArray nota = QByteArray::number(nova) + "\r\n";
    if (abertura) nota += QByteArray(abertura->dados(), RegCupom::Tamanho).toHex() + "\r\n";
    if (!SubstituaArquivo(ArquivoVendaAberta(), nota)) {
        QFile::remove(ArquivoVendaAberta());
        frmMain().SystemLog(QStringLiteral("Erro ao gravar a identificação da venda em ") + ArquivoVendaAberta());
        return 0;
    }
    return nova;
}

int32_t IdentificadorVendaAberta() {
    const int32_t n = identidadeAnotada();
    return n > 0 ? n : InicieVendaAberta();
}

bool AberturaAnotada(RegCupom& abertura) {
    const QList<QByteArray> linhas = linhasNota();
    if (linhas.size() < 2) return false;
    const QByteArray hex = linhas.at(1).trimmed();
    // Hex digits only, exactly one record: anything else is not a header this till noted.
    if (hex.size() != 2 * RegCupom::Tamanho ||
        !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uchar(c)); }))
        return false;
    const QByteArray bytes = QByteArray::fromHex(hex);
    RegCupom r;
    std::copy(bytes.begin(), bytes.end(), r.dados());
    abertura = r;
    return true;
}

bool AberturaPendente() {
    const int32_t n = identidadeAnotada();
    return n == 0 || n != identidadeResolvida();
}

void AberturaResolvida(int32_t identidade) { identidadeResolvida() = identidade > 0 ? identidade : identidadeAnotada(); }
