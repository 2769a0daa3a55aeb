#include "partners/wallet/pedido_itau.h"

#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/erro_prefixado.h"

#include <QJsonArray>
#include <QJsonDocument>

QString ValorJSONEscapado(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QStringLiteral("null");
    // Qt's writer escapes quotes, backslashes and control characters; the brackets go.
    const QByteArray json = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

void TItauPedido::AtribuirCampos() {
    ComPrefixoDeErro(QStringLiteral("Falha ao atribuir campos: "), [&] {
        const Consulta& q = QueryIniciada();
        idPedido = CampoTexto("INDEXFIELD");
        deleted = CampoBooleano("DELETED");
        dataHoraCriacao = q.campo(QStringLiteral("DATAHORA_CRIACAO")).valor();
        carrinhoId = CampoInteiro("CARRINHO_ID");
        valor = q.campo(QStringLiteral("VALOR")).valor();
        valorDesconto = q.campo(QStringLiteral("VALOR_DESCONTO")).valor();
        valorPremio = q.campo(QStringLiteral("VALOR_PREMIO")).valor();
        status = CampoTexto("STATUS");
        transacaoId = CampoTexto("TRANSACAO_ID");
    });
}

void TItauPedido::GraveRegistro() {
    ComPrefixoDeErro(QStringLiteral("Falha ao gravar registro na base de dados: "), [&] {
        Execute(QueryIniciada(),
                {"update or insert into CARTEIRADIGITAL_ITI_PEDIDO (INDEXFIELD, DELETED, DATAHORA_CRIACAO, CARRINHO_ID,",
                 "  VALOR, VALOR_DESCONTO, VALOR_PREMIO, STATUS, TRANSACAO_ID)",
                 "values (:INDEXFIELD, :DELETED, :DATAHORA_CRIACAO, :CARRINHO_ID, :VALOR, :VALOR_DESCONTO,",
                 "  :VALOR_PREMIO, :STATUS, :TRANSACAO_ID)", "matching (INDEXFIELD)"},
                {{"INDEXFIELD", idPedido},
                 {"DELETED", BoolToTF(deleted)},
                 {"DATAHORA_CRIACAO", dataHoraCriacao},
                 {"CARRINHO_ID", carrinhoId},
                 {"VALOR", valor},
                 {"VALOR_DESCONTO", valorDesconto},
                 {"VALOR_PREMIO", valorPremio},
                 {"STATUS", status},
                 {"TRANSACAO_ID", transacaoId}});
    });
}

int32_t TItauPedido::NovoIndexField() {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter nova sequência no banco de dados: "), [&] {
        const int32_t id = BD().FB_ProximoGenID(QueryIniciada(), QStringLiteral("CARTEIRADIGITAL_ITI_PEDIDO_G1"));
        if (id < 1)
            throw ExcecaoBD(QStringLiteral("Retorno do generator CARTEIRADIGITAL_ITI_PEDIDO_G1 menor ou igual a zero"));
        return id;
    });
}

std::unique_ptr<TItauPedido> TItauPedido::LocalizePorCarrinho(int32_t carrinho, Conexao* conexao) {
    return ComPrefixoDeErro(QStringLiteral("Falha ao obter registro pelo carrinho: "), [&] {
        auto pedido = std::make_unique<TItauPedido>(conexao);
        ComPrefixoDeErro(QStringLiteral("Falha ao carregar registro pela chave: "), [&] {
            Abra(pedido->QueryIniciada(),
                 {"select * from CARTEIRADIGITAL_ITI_PEDIDO", "where CARRINHO_ID = :CARRINHO_ID and DELETED = 'F'"},
                 {{"CARRINHO_ID", carrinho}});
        });
        if (pedido->Vazio()) return std::unique_ptr<TItauPedido>();
        pedido->LerRegistro();
        return pedido;
    });
}

QString TItauPedido::JSON() const {
    QString j = QStringLiteral("{ \"id_pedido\":") + ValorJSONEscapado(idPedido) + u',';
    j += QStringLiteral(" \"municipio\":") + ValorJSONEscapado(municipio) + u',';
    j += QStringLiteral(" \"valor\":") + ValorToTextoPonto(valor) + u',';
    j += QStringLiteral(" \"valor_desconto\":") + ValorToTextoPonto(valorDesconto) + u',';
    j += QStringLiteral(" \"valor_premio\":") + ValorToTextoPonto(valorPremio) + u',';
    j += QStringLiteral(" \"id_carrinho\":") + QString::number(carrinhoId) + u',';
    j += QStringLiteral(" \"status\":") + ValorJSONEscapado(status) + u',';
    j += QStringLiteral(" \"id_transacao\":") + ValorJSONEscapado(transacaoId);
    if (!itens.isEmpty()) {
        QStringList l;
        for (const TItauPedidoItem& i : itens)
            l << QStringLiteral(" { \"id_item\":") + ValorJSONEscapado(i.id) + QStringLiteral(", \"valor\":") +
                     ValorToTextoPonto(i.valor) + QStringLiteral(", \"quantidade_item\":") + ValorToTextoPonto(i.quantidade) +
                     QStringLiteral(", \"descricao\":") + ValorJSONEscapado(i.descricao) + QStringLiteral(" }");
        j += QStringLiteral(",\"itens_pedido\":[") + l.join(u',') + u']';
    }
    return j + u'}';
}
