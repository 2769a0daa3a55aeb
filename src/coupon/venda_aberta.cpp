#include "coupon/venda_aberta.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/estado.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// The identity noted, 0 when none can be read.
int32_t identidadeAnotada() {
    QFile f(ArquivoVendaAberta());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const int32_t n = f.read(32).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}  // namespace

QString ArquivoVendaAberta() {
    return caminho(frmMain().PastaPDV, QStringLiteral("VENDA_ABERTA_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".ID"));
}

int32_t InicieVendaAberta() {
    int32_t atual = identidadeAnotada();
    // A sequence that starts anew (a lost file) starts at random: a number noted with a sale
    // before it is not taken again.
    if (atual <= 0 || atual >= INT32_MAX - 1) atual = int32_t(QRandomGenerator::system()->bounded(1, 1 << 30));
    const int32_t nova = atual + 1;
    if (!SubstituaArquivo(ArquivoVendaAberta(), QByteArray::number(nova) + "\r\n")) {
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
