#pragma once
// The digital wallet: the bank's service that takes a payment by QR code. The till creates an
// order for the sale, shows its till's QR code to the customer, and asks the service until it
// reports the order paid or cancelled. ServicoCarteira is the service as the till talks to it;
// servicoCarteira() is the simulated wallet (carteira_simulada.h) unless another is installed.
//
// Each order of this till is noted in CARTEIRA_DIGITAL.PND of the PDV folder before the service
// is asked to create it and after each change of its status. A document asks the service about
// its noted order before it ever makes a new one, so a payment whose reply was lost, or a till
// killed after the approval, is found paid instead of being charged again.
#include "common/valor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct CaixaCarteira {
    QString identificador;  // the till at the service; empty when the service has none
    QString qrCode;         // the text of the QR code the customer reads
};

struct ItemPedidoCarteira {
    int numero = 0;
    Valor quantidade, preco;
    QString texto;
};

namespace StatusCarteira {
inline const QString Pago = QStringLiteral("Pagamento Realizado");
inline const QString Finalizado = QStringLiteral("Pedido Finalizado");
inline const QString Cancelado = QStringLiteral("Cancelado");
inline const QString Aberto = QStringLiteral("Aguardando Pagamento");
inline const QString Criando = QStringLiteral("Criando");  // noted, the service's reply not yet had
// Never the service's: its own answer that it has no such order (never created there).
inline const QString Desconhecido = QStringLiteral("Desconhecido");
}  // namespace StatusCarteira

struct PedidoCarteira {
    QString identificador;  // the service's order id; empty until the service answered the creation
    int64_t numero = 0;     // our number, sent with the order (the service finds it by it too)
    int32_t documento = 0;  // the sale it pays: the open sale's identity (coupon/venda_aberta.h)
    QDateTime momento;
    QString cidade;
    Valor valor, desconto;
    QList<ItemPedidoCarteira> itens;
    QString status;
    // Its sale was stored without it (another payment took its place): noted with the order, so
    // its refund says so.
    bool vendaGravada = false;
    // The amount the service's last answer told for the order, when it tells one.
    std::optional<Valor> valorServico;
    // The service told it paid with another amount than the sale's: never the sale's payment, it
    // stays noted until it is refunded as any order the sale left.
    bool outroValor = false;
};

// The wallet service. Each call answers false, with the reason in erro, when the service could
// not be asked or refused; ConsultePedido answers true with StatusCarteira::Desconhecido only on
// the service's own answer that it does not know the order. An answer without a status is no
// answer: the order may be paid.
class ServicoCarteira {
public:
    virtual ~ServicoCarteira() = default;
    virtual bool LocalizeCaixa(const QString& endereco, CaixaCarteira& caixa, QString& erro) = 0;
    virtual bool CriePedido(const CaixaCarteira& caixa, PedidoCarteira& pedido, QString& erro) = 0;
    virtual bool ConsultePedido(PedidoCarteira& pedido, QString& erro) = 0;
    virtual bool AltereStatusPedido(PedidoCarteira& pedido, QString& erro) = 0;
    virtual bool CancelePedido(PedidoCarteira& pedido, QString& erro) = 0;
    // The refund of a paid order: the customer's money back, the order "Cancelado".
    virtual bool EstornePedido(PedidoCarteira& pedido, QString& erro) = 0;
    // The number of a new order (its cart at the service); 0 when none could be drawn.
    virtual int64_t NovoNumeroPedido();
};

ServicoCarteira& servicoCarteira();
void instaleServicoCarteira(ServicoCarteira* servico);  // nullptr: the simulated wallet again

// --- The note of this till's orders ---
QString ArquivoPedidosCarteira();
// Writes the order's line (replacing the one of its number), flushed to the disk. Orders of
// other documents that ended (finished or cancelled) are dropped from the note.
bool GravePedidoCarteira(const PedidoCarteira& pedido);
// Every noted order; false when the note is there but cannot be read. A note that cannot be read
// fails every write and gives no order number: nothing is written over orders not read.
bool PedidosCarteiraAnotados(QList<PedidoCarteira>& pedidos);
// The same, none when the note cannot be read.
QList<PedidoCarteira> PedidosCarteiraAnotados();
// The last noted order of the document for this value that did not end cancelled.
bool PedidoCarteiraDoDocumento(int32_t documento, Valor valor, PedidoCarteira& pedido);
// The sale's orders that paid it (or ended cancelled) out of the note: its coupon was stored, so no
// later sale can take them. Its other orders stay, marked as of a stored sale, for
// AcertePedidosCarteiraDeixados to undo.
// False when the note could not be read or rewritten: the sale is then noted as stored at the end
// of the note (and in memory), its orders are read as gone and the next rewrite drops them; the
// system log tells it.
bool ApaguePedidosCarteiraDaVenda(int32_t documento);
// Settles the noted orders no sale will take any more: every order of another sale than the open
// one, and the open sale's own once it ended (vendaAbertaEncerrada: stored, whose paying order
// already left the note, or dropped unstored). Each is asked about at the service and undone: a
// waiting one cancelled, a paid one refunded, the operator told of each whose customer had paid;
// one the service cannot settle now stays noted for the next time, and the operator is told so.
// True when none is left unsettled.
bool AcertePedidosCarteiraDeixados(int32_t vendaAberta, bool vendaAbertaEncerrada);
// Once the sale's coupon was stored: its orders out of the note, then the orders no sale will take
// settled (the two above). A till with no note has nothing for either: the note is looked for once.
bool AcertePedidosCarteiraAposVenda(int32_t venda);
// The next order number: the terminal's thousand-millions plus a sequence kept in the note; 0 when
// the note cannot be read or the number cannot be kept in it.
int64_t NovoNumeroPedidoCarteira();
