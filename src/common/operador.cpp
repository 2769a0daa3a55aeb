#include "common/operador.h"
#include "common/pedidos_operador.h"
#include "common/atualizacao_adiada.h"

#include "common/dialogs/caixa_mensagem.h"
#include "common/dialogs/frmdroplist_padrao.h"
#include "common/mensagens.h"
#include "common/parada.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QScreen>

#include <atomic>

namespace {

Operador* g_instalado = nullptr;
std::atomic<uint64_t> g_pedidos{0};

// Off unless asked (QT_LOGGING_RULES="pdv.operador.debug=true"): what each box said, for a run
// watched from outside that only sees the screen.
Q_LOGGING_CATEGORY(lcOperador, "pdv.operador", QtWarningMsg)

}  // namespace

Operador& operador() {
    static OperadorQt qt;
    // Every wait for the operator goes through here: the screen behind the box is brought up to
    // date first.
    ++g_pedidos;
    EntregueAtualizacoesAdiadas();
    return g_instalado ? *g_instalado : qt;
}

void instaleOperador(Operador* novo) { g_instalado = novo; }

uint64_t PedidosAoOperador() { return g_pedidos.load(); }

void Operador::exibaNaoModal(QWidget& tela, const QString&) {
    tela.show();
    tela.raise();
    tela.activateWindow();
}

RespostaOperador OperadorQt::responda(const PedidoOperador& pedido) {
    RespostaOperador resposta;
    // A stop of the program answers every box as a new request would, without showing it.
    if (ParadaSolicitada()) {
        resposta.codigo = pedido.tipo == TipoPedido::Escolha ? -1 : int(mrCancel);
        return resposta;
    }
    qCDebug(lcOperador).noquote() << "box:" << pedido.titulo << '|' << pedido.texto << '|' << pedido.botoes.join('/');
    QWidget* pai = QApplication::activeWindow();
    switch (pedido.tipo) {
    case TipoPedido::Texto: {
        bool ok = false;
        resposta.texto = QInputDialog::getText(pai, pedido.titulo, pedido.texto, QLineEdit::Normal,
                                               pedido.valorInicial, &ok);
        resposta.codigo = ok ? mrOk : mrCancel;
        return resposta;
    }
    case TipoPedido::Escolha: {
        // The program's own pick list.
        const int linha = TfrmDropList_Padrao::EscolhaLinha(
            pedido.titulo.isEmpty() ? pedido.texto : pedido.titulo, pedido.botoes, pedido.padrao);
        resposta.codigo = linha;
        resposta.texto = linha >= 0 ? pedido.botoes[linha] : QString();
        return resposta;
    }
    default: break;
    }
    TfrmCaixaMensagem caixa(pedido, pai);
    const QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen();
    if (tela) caixa.ajusteATela(tela->availableGeometry());
    caixa.exec();
    resposta.codigo = caixa.resposta();
    return resposta;
}

int OperadorQt::exibaModal(QDialog& dialogo, const QString&) {
    if (ParadaSolicitada()) return int(mrCancel);
    // A form waits for the operator: the input a device's talk was holding is given back, as a
    // box gives it back. Not taken again after: its holder may have let it go meanwhile (the
    // payment screen does, inside its own form), and a block taken back then would stay for good.
    DesbloqueieTecladoMouse();
    const Qt::WindowModality modalidade = dialogo.windowModality();
    const int resultado = dialogo.exec();
    // A form hidden and shown again inside its loop ends that loop and is left up, no longer
    // modal to Qt yet still blocking every other window: nothing would take a key or a click.
    // Closed as the modal window it was, the others are given back.
    if (dialogo.isVisible()) {
        dialogo.setWindowModality(Qt::ApplicationModal);
        dialogo.hide();
        dialogo.setWindowModality(modalidade);
    }
    return resultado;
}
