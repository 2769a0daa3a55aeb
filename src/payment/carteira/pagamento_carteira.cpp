#include "payment/carteira/pagamento_carteira.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"

#include <QFile>

namespace {

const QString FalhaCarteira = QStringLiteral("Falha ao iniciar venda com carteira digital: ");

bool pedidoCarteiraPago(const PedidoCarteira& p) {
    return p.status == StatusCarteira::Pago || p.status == StatusCarteira::Finalizado;
}

// A paid order whose service tells another amount than the sale's is not the sale's payment: it is
// marked so in the note, where it waits to be refunded as any order the sale leaves.
bool pagoComOutroValor(PedidoCarteira& p, Valor valor, QString& erro) {
    if (!pedidoCarteiraPago(p) || !p.valorServico || *p.valorServico == valor) return false;
    p.outroValor = true;
    erro = QStringLiteral("o servidor informa o pedido ") + QString::number(p.numero) + QStringLiteral(" (situação \"") +
           p.status + QStringLiteral("\") com o valor R$ ") + ValorToTextoMilhar(2, *p.valorServico) +
           QStringLiteral(", e não R$ ") + ValorToTextoMilhar(2, valor) +
           QStringLiteral(": não é o pagamento desta venda, e será estornado quando ela terminar.");
    if (!GravePedidoCarteira(p))
        frmMain().SystemLog(QStringLiteral("Carteira digital: erro ao gravar o pedido ") + QString::number(p.numero));
    return true;
}

// A query answered without the order's status (a reply cut short) is a failure, never "not known".
bool semSituacao(const PedidoCarteira& p, QString& erro) {
    erro = QStringLiteral("Retorno do servidor sem a situação do pedido ") + QString::number(p.numero) + u'.';
    return false;
}

}  // namespace

PagamentoCarteira::PagamentoCarteira(PedidoCarteira pedido, QString enderecoIP, QString arquivoQRCode,
                                     SalvaQRCode salveQRCode)
    : pedido_(std::move(pedido)),
      enderecoIP_(std::move(enderecoIP)),
      arquivoQRCode_(std::move(arquivoQRCode)),
      salveQRCode_(std::move(salveQRCode)) {}

void PagamentoCarteira::FormShow() {
    pagina_ = Pagina::Aguarde;
    status_ = QStringLiteral("Preparando, aguarde...");
    timer_ = true;
}

QString PagamentoCarteira::carrinho() const {
    return criado_ && pedido_.numero > 0 ? QStringLiteral("Carrinho: ") + QString::number(pedido_.numero) : QString();
}

void PagamentoCarteira::btnCancelarClick() { cancelamentoSolicitado_ = true; }

void PagamentoCarteira::TimerTick() {
    if (fechada()) return;
    timer_ = false;
    QString erro;
    if (!passo(erro)) falhe(erro);
    if (!fechada()) timer_ = true;
    status_.clear();
}

bool PagamentoCarteira::passo(QString& erro) {
    CaixaCarteira caixa;
    if (!servicoCarteira().LocalizeCaixa(enderecoIP_, caixa, erro)) return false;
    if (caixa.identificador.isEmpty()) {
        erro = QStringLiteral("Este terminal \"") + enderecoIP_ + QStringLiteral("\" não foi cadastrado no módulo gerencial");
        return false;
    }
    status_ = QStringLiteral("Comunicando com servidor Itaú, aguarde...");
    if (!criado_) return crieOuRetomePedido(caixa, erro);
    if (cancelamentoSolicitado_) {
        pagina_ = Pagina::Aguarde;
        if (!servicoCarteira().CancelePedido(pedido_, erro)) return false;
        anote();
        if (pedido_.status == StatusCarteira::Cancelado) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Pedido: ") + QString::number(pedido_.numero) +
                                                QStringLiteral(" cancelado com sucesso!"));
            resultado_ = 3;
        } else {
            pagina_ = Pagina::QRCode;
        }
    }
    if (!servicoCarteira().ConsultePedido(pedido_, erro)) return false;
    if (pedido_.status == StatusCarteira::Desconhecido) {
        erro = QStringLiteral("Pedido ") + QString::number(pedido_.numero) + QStringLiteral(" não encontrado no servidor.");
        return false;
    }
    if (pedido_.status.isEmpty()) return semSituacao(pedido_, erro);
    if (pagoComOutroValor(pedido_, pedido_.valor, erro)) return false;
    return trateStatus(erro);
}

bool PagamentoCarteira::crieOuRetomePedido(const CaixaCarteira& caixa, QString& erro) {
    // The order is found again by the sale's identity: without one of its own, another sale of the
    // same amount would be taken as paid by this one's order.
    if (pedido_.documento <= 0) {
        erro = QStringLiteral("a venda não tem identificação própria (falha ao gravar a identificação da venda no "
                              "disco). Nenhum pedido foi criado; utilize outra forma de pagamento.");
        return false;
    }
    // The document's order noted by an earlier try (a reply lost, a till stopped) is asked about
    // first: a paid one is the payment, an open one is waited for again.
    PedidoCarteira anotado;
    if (PedidoCarteiraDoDocumento(pedido_.documento, pedido_.valor, anotado)) {
        if (!servicoCarteira().ConsultePedido(anotado, erro)) return false;
        if (anotado.status.isEmpty()) return semSituacao(anotado, erro);
        QString outro;
        if (pagoComOutroValor(anotado, pedido_.valor, outro)) {
            // Not this sale's: a new order is made for it below.
            frmMain().SystemLog(QStringLiteral("Carteira digital: ") + outro);
        } else if (anotado.status != StatusCarteira::Desconhecido && anotado.status != StatusCarteira::Cancelado) {
            pedido_.numero = anotado.numero;
            pedido_.identificador = anotado.identificador;
            pedido_.status = anotado.status;
            criado_ = true;
            if (!pedidoCarteiraPago(pedido_)) {
                anote();
            } else {
                frmMain().SystemLog(QStringLiteral("Carteira digital: pedido ") + QString::number(pedido_.numero) +
                                    QStringLiteral(" do cupom ") + QString::number(pedido_.documento) +
                                    QStringLiteral(" encontrado pago."));
                return trateStatus(erro);
            }
        } else {
            // Cancelled, or the creation never reached the service.
            anotado.status = StatusCarteira::Cancelado;
            GravePedidoCarteira(anotado);
        }
    }
    if (!criado_) {
        pedido_.numero = servicoCarteira().NovoNumeroPedido();
        if (pedido_.numero == 0) {
            erro = QStringLiteral("Falha ao obter o número do pedido.");
            return false;
        }
        pedido_.status = StatusCarteira::Criando;
        if (!GravePedidoCarteira(pedido_)) {
            erro = QStringLiteral("Erro ao gravar o pedido em disco.");
            pedido_.numero = 0;
            return false;
        }
        if (!servicoCarteira().CriePedido(caixa, pedido_, erro)) return false;
        criado_ = true;
        anote();
    }
    QFile::remove(arquivoQRCode_);
    if (!salveQRCode_ || !salveQRCode_(caixa.qrCode, arquivoQRCode_) || !QFile::exists(arquivoQRCode_)) {
        erro = QStringLiteral("Arquivo do QRCode não foi encontrado, falha ao gerar o arquivo: ") + arquivoQRCode_;
        return false;
    }
    pagina_ = Pagina::QRCode;
    return true;
}

bool PagamentoCarteira::trateStatus(QString& erro) {
    if (pedido_.status == StatusCarteira::Pago) {
        pagina_ = Pagina::Aguarde;
        return finalize(erro);
    }
    if (pedido_.status == StatusCarteira::Finalizado) {
        anote();
        resultado_ = 1;
    } else if (pedido_.status == StatusCarteira::Cancelado) {
        anote();
        resultado_ = 2;
    }
    return true;
}

bool PagamentoCarteira::finalize(QString& erro) {
    PedidoCarteira finalizado = pedido_;
    finalizado.status = StatusCarteira::Finalizado;
    if (!servicoCarteira().AltereStatusPedido(finalizado, erro)) return false;
    pedido_.status = StatusCarteira::Finalizado;
    anote();
    resultado_ = 1;
    return true;
}

void PagamentoCarteira::falhe(const QString& erro) {
    // An order that exists may have been paid whatever the failure: asked once more, a paid one
    // stands as the payment and an open one is cancelled, so the customer never pays twice.
    // Unsettled: the bank may hold the order, even paid, and could not be asked or could not cancel it.
    bool incerto = pedido_.numero != 0 && !pedido_.outroValor;
    if (pedido_.numero != 0 && !pedido_.outroValor) {
        PedidoCarteira consultado = pedido_;
        QString erroConsulta;
        if (servicoCarteira().ConsultePedido(consultado, erroConsulta)) {
            if (pagoComOutroValor(consultado, pedido_.valor, erroConsulta)) {
                // Paid, not as this sale's payment: the settling of the orders the sale leaves undoes it.
                pedido_ = consultado;
                incerto = false;
            } else if (pedidoCarteiraPago(consultado)) {
                pedido_.identificador = consultado.identificador;
                pedido_.status = consultado.status;
                if (pedido_.status == StatusCarteira::Pago) {
                    PedidoCarteira finalizado = pedido_;
                    finalizado.status = StatusCarteira::Finalizado;
                    if (servicoCarteira().AltereStatusPedido(finalizado, erroConsulta))
                        pedido_.status = StatusCarteira::Finalizado;
                }
                anote();
                frmMain().SystemLog(QStringLiteral("Carteira digital: pedido ") + QString::number(pedido_.numero) +
                                    QStringLiteral(" pago apesar da falha: ") + erro);
                resultado_ = 1;
                return;
            }
            if (consultado.status.isEmpty() || consultado.outroValor) {
                // An answer without the status tells nothing: the order may be paid.
            } else if (consultado.status == StatusCarteira::Desconhecido) {
                pedido_.status = StatusCarteira::Cancelado;  // the service never had it
                anote();
                incerto = false;
            } else if (consultado.status == StatusCarteira::Cancelado) {
                incerto = false;
            } else if (servicoCarteira().CancelePedido(consultado, erroConsulta)) {
                pedido_.status = consultado.status;
                anote();
                incerto = consultado.status != StatusCarteira::Cancelado;
            }
        }
    }
    QString aviso = FalhaCarteira + erro;
    if (incerto)
        aviso += QStringLiteral("\r\rO pedido ") + QString::number(pedido_.numero) +
                 QStringLiteral(" pode ter sido pago pelo cliente: confira no aplicativo dele antes de receber por outra "
                                "forma. A próxima tentativa desta venda com a carteira digital consulta o pedido antes de "
                                "criar outro.");
    TfrmMyTimerDialog::MostreAtencao(aviso);
    resultado_ = 3;
}

void PagamentoCarteira::anote() {
    if (!GravePedidoCarteira(pedido_))
        frmMain().SystemLog(QStringLiteral("Carteira digital: erro ao gravar o pedido ") + QString::number(pedido_.numero));
}

PedidoCarteira PedidoCarteiraDaVenda(int32_t documento, Valor valor, Valor desconto, const BufferDocumento* buffer) {
    PedidoCarteira p;
    p.documento = documento;
    p.momento = relogio().agora();
    p.valor = valor;
    p.desconto = desconto;
    if (!buffer) return p;
    for (const RegCupomProduto& r : buffer->itens()) {
        if (r.leia<"CANCELADO">()) continue;
        p.itens << ItemPedidoCarteira{int(r.leia<"NUMERO_ITEM">()), r.leia<"QUANTIDADE">(), r.leia<"PRECO_VENDA">(),
                                      r.leia<"PRODUTO_DESC">().trimmed()};
    }
    return p;
}
