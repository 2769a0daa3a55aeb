#pragma once
// A digital-wallet order: a row of CARTEIRADIGITAL_ITI_PEDIDO (the bank's order id as its key,
// the till's cart number from CARTEIRADIGITAL_ITI_PEDIDO_G1) and its items, which live only in
// memory and in the order's JSON. Failures are raised with the record's prefixes.
#include "common/valor.h"
#include "data/tbdpadrao.h"

#include <QList>
#include <QString>

#include <memory>

struct TItauPedidoItem {
    QString id;
    Valor valor, quantidade;
    QString descricao;
};

namespace StatusPedidoItau {
inline const QString Pago = QStringLiteral("Pagamento Realizado");
inline const QString Finalizado = QStringLiteral("Pedido Finalizado");
inline const QString Cancelado = QStringLiteral("Cancelado");
}  // namespace StatusPedidoItau

class TItauPedido : public TBDPadrao {
public:
    explicit TItauPedido(Conexao* conexao = nullptr) : TBDPadrao(conexao) {}

    QString idPedido;
    bool deleted = false;
    Valor dataHoraCriacao;  // the program's timestamp
    QString municipio;
    Valor valor, valorDesconto, valorPremio;
    int32_t carrinhoId = 0;
    QString status;
    QString transacaoId;
    QList<TItauPedidoItem> itens;

    void AtribuirCampos() override;
    void GraveRegistro();
    int32_t NovoIndexField();
    // The order of the cart that is not deleted; nullptr when there is none.
    static std::unique_ptr<TItauPedido> LocalizePorCarrinho(int32_t carrinho, Conexao* conexao);

    // The order as the bank takes it at its creation; texts escaped by a JSON writer.
    QString JSON() const;
};

// A text as a JSON value: null when blank, else the escaped string between double quotes.
QString ValorJSONEscapado(const QString& texto);
