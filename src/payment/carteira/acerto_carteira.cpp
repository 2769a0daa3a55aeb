// The orders left noted by sales that ended without them, undone at the service.
#include "payment/carteira/carteira_digital.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/rede.h"
#include "common/valores.h"

#include <QFileInfo>

namespace {

bool deixado(const PedidoCarteira& p, int32_t vendaAberta, bool vendaAbertaEncerrada) {
    if (p.status == StatusCarteira::Cancelado) return false;
    // Another sale's finished order left the note with its stored coupon: one still noted paid a
    // sale that was never stored.
    return p.documento != vendaAberta || vendaAbertaEncerrada;
}

QString nomePedido(const PedidoCarteira& p) {
    return QStringLiteral("O pedido ") + QString::number(p.numero) + QStringLiteral(" da carteira digital (R$ ") +
           ValorToTextoMilhar(2, p.valor) + u')';
}

// Asks about one order and undoes it; false, with the reason, when it stays unsettled.
bool desfaca(PedidoCarteira& p, QString& erro) {
    ServicoCarteira& s = servicoCarteira();
    PedidoCarteira consultado = p;
    if (!s.ConsultePedido(consultado, erro)) return false;
    if (consultado.status.isEmpty()) {
        erro = QStringLiteral("o servidor respondeu sem a situação do pedido.");
        return false;
    }
    if (consultado.status == StatusCarteira::Desconhecido) {
        // The service never had it: nothing to undo.
        p.status = StatusCarteira::Cancelado;
        GravePedidoCarteira(p);
        return true;
    }
    p.identificador = consultado.identificador;
    p.status = consultado.status;
    if (p.status == StatusCarteira::Aberto) {
        if (!s.CancelePedido(consultado, erro)) return false;
        p.status = consultado.status;
        GravePedidoCarteira(p);
        if (p.status == StatusCarteira::Cancelado) {
            frmMain().SystemLog(QStringLiteral("Carteira digital: pedido ") + QString::number(p.numero) +
                                QStringLiteral(" deixado por uma venda encerrada, cancelado."));
            return true;
        }
    }
    if (p.status == StatusCarteira::Pago || p.status == StatusCarteira::Finalizado) {
        if (!s.EstornePedido(consultado, erro)) return false;
        if (consultado.status != StatusCarteira::Cancelado) {
            erro = QStringLiteral("o estorno não foi confirmado pelo servidor.");
            return false;
        }
        p.status = StatusCarteira::Cancelado;
        GravePedidoCarteira(p);
        const QString texto =
            nomePedido(p) +
            (p.outroValor     ? QStringLiteral(", que o servidor informou pago com outro valor que não o da venda,")
             : p.vendaGravada ? QStringLiteral(", pago pelo cliente para uma venda que foi gravada com outra forma de pagamento,")
                              : QStringLiteral(", pago pelo cliente para uma venda que não foi gravada,")) +
            QStringLiteral(" foi ESTORNADO: o valor volta para a conta do cliente.");
        frmMain().SystemLog(QStringLiteral("Carteira digital: ") + texto);
        TfrmMyTimerDialog::MostreAtencao(texto);
        return true;
    }
    GravePedidoCarteira(p);
    if (p.status == StatusCarteira::Cancelado) return true;
    erro = QStringLiteral("situação \"") + p.status + QStringLiteral("\" no servidor.");
    return false;
}

}  // namespace

bool AcertePedidosCarteiraDeixados(int32_t vendaAberta, bool vendaAbertaEncerrada) {
    QList<PedidoCarteira> anotados;
    if (!PedidosCarteiraAnotados(anotados)) {
        // Orders that cannot be read are not taken for none: they stay for the next time.
        const QString texto = QStringLiteral("Não foi possível ler os pedidos da carteira digital anotados em ") +
                              ArquivoPedidosCarteira() +
                              QStringLiteral(".\rEles serão consultados e desfeitos na próxima entrada em vendas.");
        frmMain().SystemLog(QStringLiteral("Carteira digital: ") + QString(texto).replace(u'\r', u' '));
        TfrmMyTimerDialog::MostreAtencao(texto);
        return false;
    }
    QList<PedidoCarteira> pedidos;
    for (const PedidoCarteira& p : anotados)
        if (deixado(p, vendaAberta, vendaAbertaEncerrada)) pedidos << p;
    if (pedidos.isEmpty()) return true;
    // The service is asked as this till, as the payment asks.
    QString nome, endereco, erro;
    ReturnNomeIPComputador(nome, endereco, erro);
    erro.clear();
    CaixaCarteira caixa;
    bool todos = true;
    if (!servicoCarteira().LocalizeCaixa(endereco, caixa, erro)) {
        todos = false;
    } else {
        for (PedidoCarteira& p : pedidos) {
            erro.clear();
            if (desfaca(p, erro)) continue;
            todos = false;
            break;
        }
    }
    if (!todos) {
        const QString texto = QStringLiteral("Há pedido da carteira digital de venda encerrada que não pôde ser "
                                             "consultado no servidor (") +
                              erro + QStringLiteral(").\rEle pode ter sido pago pelo cliente: será consultado e desfeito na "
                                                   "próxima entrada em vendas.");
        frmMain().SystemLog(QStringLiteral("Carteira digital: ") + QString(texto).replace(u'\r', u' '));
        TfrmMyTimerDialog::MostreAtencao(texto);
    }
    return todos;
}

bool AcertePedidosCarteiraAposVenda(int32_t venda) {
    // A note that is there but cannot be read is for the two steps to tell.
    if (!QFileInfo::exists(encontreArquivo(ArquivoPedidosCarteira()))) return true;
    const bool apagados = ApaguePedidosCarteiraDaVenda(venda);
    return AcertePedidosCarteiraDeixados(venda, true) && apagados;
}
