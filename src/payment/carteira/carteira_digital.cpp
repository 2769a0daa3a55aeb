#include "payment/carteira/carteira_digital.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "payment/carteira/carteira_simulada.h"

#include <QDir>
#include <QSet>

namespace {

ServicoCarteira* g_servicoCarteira = nullptr;

// A line of the note: number|document|service id|value (4 decimals, whole)|status|moment, and its
// marks when it has any: "G" its sale was stored without it, "V" told paid with another amount.
const QChar MarcaVendaGravada = u'G';
const QChar MarcaOutroValor = u'V';

QString linhaPedidoCarteira(const PedidoCarteira& p) {
    QStringList c{QString::number(p.numero), QString::number(p.documento), p.identificador,
                  QString::number(p.valor.bruto()), p.status, p.momento.toString(Qt::ISODate)};
    QString marcas;
    if (p.vendaGravada) marcas += MarcaVendaGravada;
    if (p.outroValor) marcas += MarcaOutroValor;
    if (!marcas.isEmpty()) c << marcas;
    return c.join('|');
}

bool leiaLinhaPedidoCarteira(const QString& linha, PedidoCarteira& p) {
    const QStringList c = linha.split('|');
    if (c.size() != 6 && c.size() != 7) return false;
    const QString marcas = c.value(6);
    for (const QChar m : marcas)
        if (m != MarcaVendaGravada && m != MarcaOutroValor) return false;
    if (c.size() == 7 && marcas.isEmpty()) return false;
    p.vendaGravada = marcas.contains(MarcaVendaGravada);
    p.outroValor = marcas.contains(MarcaOutroValor);
    bool ok = false;
    p.numero = c[0].toLongLong(&ok);
    if (!ok) return false;
    p.documento = c[1].toInt();
    p.identificador = c[2];
    p.valor = Valor::deBruto(c[3].toLongLong());
    p.status = c[4];
    p.momento = QDateTime::fromString(c[5], Qt::ISODate);
    return true;
}

struct NotaCarteira {
    int64_t ultimo = 0;
    QList<PedidoCarteira> pedidos;
};

// An order paid with another amount ends only refunded.
bool pedidoCarteiraEncerrado(const PedidoCarteira& p) {
    if (p.outroValor) return p.status == StatusCarteira::Cancelado;
    return p.status == StatusCarteira::Finalizado || p.status == StatusCarteira::Cancelado;
}

// The orders that leave the note with their sale's stored coupon.
bool saiComAVendaGravada(const PedidoCarteira& p) {
    return pedidoCarteiraEncerrado(p) || (p.status == StatusCarteira::Pago && !p.outroValor);
}

// A stored sale whose paying orders could not be taken out of the note (it could not be rewritten)
// is noted instead by a line added at its end, the sale twice so that a line cut by a stop is never
// read as another sale, and kept here too. Such a sale's orders are read as gone: no settling takes
// them for a sale that was never stored, and the next rewrite drops them with the line.
const QString PrefixoVendaGravada = QStringLiteral("GRAVADA=");
QSet<int32_t> g_vendasGravadas;

QString linhaVendaGravada(int32_t documento) {
    return PrefixoVendaGravada + QString::number(documento) + u'=' + QString::number(documento);
}

bool leiaLinhaVendaGravada(const QString& linha, int32_t& documento) {
    const QStringList c = linha.mid(PrefixoVendaGravada.size()).split(u'=');
    bool ok = false, ok2 = false;
    if (c.size() != 2) return false;
    documento = c[0].toInt(&ok);
    return ok && c[1].toInt(&ok2) == documento && ok2 && documento > 0;
}

// A missing note is an empty one; one that is there and cannot be read is a failure, so that no
// write over it drops its orders or draws its numbers again from 1.
bool leiaNotaCarteira(NotaCarteira& nota) {
    nota = {};
    QSet<int32_t> vendasGravadas = g_vendasGravadas;
    QStringList linhas;
    switch (LeiaArquivoTexto(ArquivoPedidosCarteira(), linhas)) {
    case LeituraArquivo::Ok: break;
    case LeituraArquivo::Inexistente: return true;
    case LeituraArquivo::NaoAbre:
    case LeituraArquivo::NaoLe:
        frmMain().SystemLog(QStringLiteral("Carteira digital: não foi possível ler ") + ArquivoPedidosCarteira());
        return false;
    }
    for (const QString& l : linhas) {
        if (l.startsWith(QStringLiteral("ULTIMO="))) {
            nota.ultimo = l.mid(7).toLongLong();
            continue;
        }
        if (int32_t gravada = 0; l.startsWith(PrefixoVendaGravada)) {
            if (leiaLinhaVendaGravada(l, gravada)) vendasGravadas.insert(gravada);
            continue;
        }
        PedidoCarteira p;
        if (leiaLinhaPedidoCarteira(l, p)) nota.pedidos << p;
    }
    nota.pedidos.removeIf([&vendasGravadas](const PedidoCarteira& p) {
        return vendasGravadas.contains(p.documento) && saiComAVendaGravada(p);
    });
    for (PedidoCarteira& p : nota.pedidos)
        if (vendasGravadas.contains(p.documento)) p.vendaGravada = true;
    return true;
}

bool graveNotaCarteira(const NotaCarteira& nota) {
    QDir().mkpath(frmMain().PastaPDV);
    QString texto = QStringLiteral("ULTIMO=") + QString::number(nota.ultimo) + QStringLiteral("\r\n");
    for (const PedidoCarteira& p : nota.pedidos) texto += linhaPedidoCarteira(p) + QStringLiteral("\r\n");
    if (!SubstituaArquivo(ArquivoPedidosCarteira(), Codec::paraWin1252(texto))) return false;
    // The note was read without the stored sales' orders: they are gone from the disk now.
    g_vendasGravadas.clear();
    return true;
}

}  // namespace

int64_t ServicoCarteira::NovoNumeroPedido() { return NovoNumeroPedidoCarteira(); }

ServicoCarteira& servicoCarteira() {
    static CarteiraSimulada simulada;
    return g_servicoCarteira ? *g_servicoCarteira : simulada;
}

void instaleServicoCarteira(ServicoCarteira* servico) { g_servicoCarteira = servico; }

QString ArquivoPedidosCarteira() { return caminho(frmMain().PastaPDV, "CARTEIRA_DIGITAL.PND"); }

bool GravePedidoCarteira(const PedidoCarteira& pedido) {
    NotaCarteira nota;
    if (!leiaNotaCarteira(nota)) return false;
    QList<PedidoCarteira> mantidos;
    for (const PedidoCarteira& p : nota.pedidos) {
        if (p.numero == pedido.numero) continue;
        if (p.documento != pedido.documento && pedidoCarteiraEncerrado(p)) continue;
        mantidos << p;
    }
    mantidos << pedido;
    nota.pedidos = mantidos;
    nota.ultimo = std::max(nota.ultimo, pedido.numero % 1000000000);
    return graveNotaCarteira(nota);
}

bool PedidoCarteiraDoDocumento(int32_t documento, Valor valor, PedidoCarteira& pedido) {
    NotaCarteira nota;
    if (documento <= 0 || !leiaNotaCarteira(nota)) return false;
    for (auto p = nota.pedidos.crbegin(); p != nota.pedidos.crend(); ++p) {
        if (p->documento != documento || p->valor != valor || p->status == StatusCarteira::Cancelado || p->outroValor)
            continue;
        pedido = *p;
        return true;
    }
    return false;
}

bool PedidosCarteiraAnotados(QList<PedidoCarteira>& pedidos) {
    NotaCarteira nota;
    const bool lida = leiaNotaCarteira(nota);
    pedidos = nota.pedidos;
    return lida;
}

QList<PedidoCarteira> PedidosCarteiraAnotados() {
    QList<PedidoCarteira> pedidos;
    PedidosCarteiraAnotados(pedidos);
    return pedidos;
}

bool ApaguePedidosCarteiraDaVenda(int32_t documento) {
    NotaCarteira nota;
    if (leiaNotaCarteira(nota)) {
        const qsizetype antes = nota.pedidos.size();
        nota.pedidos.removeIf(
            [documento](const PedidoCarteira& p) { return p.documento == documento && saiComAVendaGravada(p); });
        bool marcado = false;
        for (PedidoCarteira& p : nota.pedidos) {
            if (p.documento != documento || p.vendaGravada) continue;
            p.vendaGravada = marcado = true;
        }
        if ((nota.pedidos.size() == antes && !marcado) || graveNotaCarteira(nota)) return true;
    }
    // The coupon stands whatever the disk does: its orders must never be refunded as a dropped
    // sale's, in this run or after a restart. The line is added in place (on the disk before the
    // answer), the whole note could not be replaced; the empty line before it ends any line a stop cut.
    g_vendasGravadas.insert(documento);
    const bool anotada = anexeLinhaSincronizada(ArquivoPedidosCarteira(), QStringLiteral("\r\n") + linhaVendaGravada(documento));
    frmMain().SystemLog(QStringLiteral("Carteira digital: os pedidos que pagaram a venda ") + QString::number(documento) +
                        QStringLiteral(" não puderam ser retirados de ") + ArquivoPedidosCarteira() +
                        (anotada ? QStringLiteral("; a venda foi anotada como gravada no fim do arquivo.")
                                 : QStringLiteral("; nem a anotação da venda como gravada foi possível: até o arquivo ser "
                                                  "regravado nesta execução, os pedidos dela não são desfeitos.")));
    return false;
}

int64_t NovoNumeroPedidoCarteira() {
    // A number is given only once the note holds it: one not kept would be given again.
    NotaCarteira nota;
    if (!leiaNotaCarteira(nota)) return 0;
    ++nota.ultimo;
    if (!graveNotaCarteira(nota)) return 0;
    return int64_t(frmMain().NumeroPDV) * 1000000000 + nota.ultimo;
}
