#include "data/aviso_operador.h"

#include "common/operador.h"

int AvisoAtencao(const QString& mensagem, int segundosEspera) {
    Q_UNUSED(segundosEspera);  // the plain box has no reading time
    PedidoOperador pedido;
    pedido.tipo = TipoPedido::Atencao;
    pedido.titulo = QString::fromUtf8("ATENÇÃO");
    pedido.texto = mensagem;
    pedido.botoes = QStringList{QStringLiteral("Ok")};
    pedido.padrao = 0;
    return operador().responda(pedido).codigo;
}
