#include "payment/carteira/carteira_digital.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "payment/carteira/carteira_simulada.h"

#include <QDir>

namespace {

ServicoCarteira* g_servicoCarteira = nullptr;

// A line of the note: number|document|service id|value (4 decimals, whole)|status|moment.
QString linhaPedidoCarteira(const PedidoCarteira& p) {
    return QStringList{QString::number(p.numero), QString::number(p.documento), p.identificador,
                       QString::number(p.valor.bruto()), p.status, p.momento.toString(Qt::ISODate)}
        .join('|');
}

bool leiaLinhaPedidoCarteira(const QString& linha, PedidoCarteira& p) {
    const QStringList c = linha.split('|');
    if (c.size() != 6) return false;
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

// A missing note is an empty one; one that is there and cannot be read is a failure, so that no
// write over it drops its orders or draws its numbers again from 1.
bool leiaNotaCarteira(NotaCarteira& nota) {
    nota = {};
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
        PedidoCarteira p;
        if (leiaLinhaPedidoCarteira(l, p)) nota.pedidos << p;
    }
    return true;
}

bool graveNotaCarteira(const NotaCarteira& nota) {
    QDir().mkpath(frmMain().PastaPDV);
    QString texto = QStringLiteral("ULTIMO=") + QString::number(nota.ultimo) + QStringLiteral("\r\n");
    for (const PedidoCarteira& p : nota.pedidos) texto += linhaPedidoCarteira(p) + QStringLiteral("\r\n");
    return SubstituaArquivo(ArquivoPedidosCarteira(), Codec::paraWin1252(texto));
}

bool pedidoCarteiraEncerrado(const PedidoCarteira& p) {
    return p.status == StatusCarteira::Finalizado || p.status == StatusCarteira::Cancelado;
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
        if (p->documento != documento || p->valor != valor || p->status == StatusCarteira::Cancelado) continue;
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
    if (!leiaNotaCarteira(nota)) return false;
    const qsizetype antes = nota.pedidos.size();
    nota.pedidos.removeIf([documento](const PedidoCarteira& p) {
        return p.documento == documento && (pedidoCarteiraEncerrado(p) || p.status == StatusCarteira::Pago);
    });
    return nota.pedidos.size() == antes || graveNotaCarteira(nota);
}

int64_t NovoNumeroPedidoCarteira() {
    // A number is given only once the note holds it: one not kept would be given again.
    NotaCarteira nota;
    if (!leiaNotaCarteira(nota)) return 0;
    ++nota.ultimo;
    if (!graveNotaCarteira(nota)) return 0;
    return int64_t(frmMain().NumeroPDV) * 1000000000 + nota.ultimo;
}
