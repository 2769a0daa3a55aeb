#include "customers/fichas/requisicoes_fichas.h"

#include "common/estado.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/produtos/produtos.h"

namespace {

const QString ErroDesconhecidoFicha = QStringLiteral("ERRO DESCONHECIDO");

// The open tab's last item on the query: false with the error text.
bool leiaUltimoItemFicha(Consulta& q, const QString& identificacao, int64_t& chave, QString& erro) {
    erro = ErroDesconhecidoFicha;
    if (!opcoesPreVenda().Habilitada) {
        erro = QStringLiteral("PRE-VENDA INATIVA NO PEMUPDV");
        return false;
    }
    if (!frmMain().BDServerConectado) {
        erro = QStringLiteral("BANCO DE DADOS SERVER INATIVO NO PEMUPDV");
        return false;
    }
    q.definaSQL(QStringLiteral("SELECT INDEXFIELD FROM DOCAUX_MAIN WHERE STATUS=0 AND TIPO='0' AND IDENTIFICACAO=:IDENTIFICACAO"));
    q.parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    RegistreSQLDebugFicha(q);
    if (!q.abra()) {
        erro = QStringLiteral("ERRO SQL DOCAUX_MAIN");
        return false;
    }
    if (q.eof()) return false;
    chave = q.campo(QStringLiteral("INDEXFIELD")).inteiro64();
    q.feche();
    q.definaSQL(QStringLiteral("select first 1 * from DOCAUX_ITENS where TIPO='0' and INDEXFIELD=:INDEXFIELD "
                               "order by NUMERO_ITEM desc"));
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q.abra()) {
        erro = QStringLiteral("ERRO SQL DOCAUX_ITENS");
        return false;
    }
    if (q.eof()) {
        erro = QStringLiteral("NENHUM ITEM ENCONTRADO");
        return false;
    }
    if (q.campo(QStringLiteral("STATUS_ITEM")).texto() != QLatin1String("0")) {
        erro = QStringLiteral("ULTIMO ITEM ENCONTRA-SE CANCELADO!");
        return false;
    }
    return true;
}


}  // namespace

QString ServerResponda_SaldoFichaConsumo(const QStringList& campos) {
    if (!opcoesPreVenda().Habilitada) return QStringLiteral("PRÉ-VENDA NÃO ESTA HABILITADO NO SISTEMA.");
    if (!frmMain().BDServerConectado) return QStringLiteral("FIREBIRD INATIVO PARA BANCO DE DADOS PEMUPDV_SERVER!");
    if (campos.isEmpty()) return QStringLiteral("TAMANHO DA ESTRUTURA DO PEDIDO INCORRETO! Verifique a versão dos sistemas.");
    const QChar fe(0xFE);
    return fe + ValorToTexto(ReturnSaldoFicha(campos[0])) + fe;
}

bool ServerResponda_RegistreVendaItemFicha(const QStringList& campos, QString& resposta, const QString& requisicao) {
    resposta = QStringLiteral("ERRO DESCONHECIDO PROCESSAR REQUISICAO");
    if (!opcoesPreVenda().Habilitada) {
        resposta = QStringLiteral("PRÉ-VENDA DESABILITADA NO PEMUPDV");
        return false;
    }
    if (!frmMain().BDServerConectado) {
        resposta = QStringLiteral("CONEXAO BANCO INATIVA NO PEMUPDV");
        return false;
    }
    if (campos.size() < 5) {
        resposta = QStringLiteral("ERRO NO TAMANHO DA REQUISICAO");
        return false;
    }
    RegFuncionario vendedor;
    if (!ReturnFuncionario_ByCodigo(vendedor, TextoToInteiro(campos[0]))) vendedor = RegFuncionario();
    RegProduto produto;
    if (!ReturnProdutoMain_ByCodBarraIndexado(TextoInteiroToValor(campos[3].trimmed()), produto)) {
        resposta = QStringLiteral("ERRO AO LER INFORMACAO PRODUTO");
        return false;
    }
    const Valor quantidade = TextoToValor3Dec(campos[4]);
    // A product sold by the unit, not weighed, is never sold in fractions.
    const bool fracionavel = produto.leia<"UNIDADE">() != 0 || produto.leia<"PRODUTOPESADOBALANCA">();
    if (!fracionavel && !ValorInteiro(quantidade)) {
        resposta = QStringLiteral("VENDA FRACIONADA NAO PERMITIDA");
        return false;
    }
    const int64_t r = AdicioneItemFicha(nullptr, vendedor.leia<"CODIGOPEMU">(), campos[2].trimmed(), quantidade, produto, requisicao);
    // The same request served before: its item is on the tab already.
    if (r > 0 || r == ErroFicha::JaRegistrado) {
        resposta = QStringLiteral("OK");
        return true;
    }
    resposta = QStringLiteral("ERRO (") + QString::number(r) + QStringLiteral(") AO REGISTRAR PRE-VENDA");
    return false;
}

QString ServerResponda_CanceleUltimoItemFicha(const QStringList& campos) {
    if (campos.size() < 4) return QStringLiteral("ERRO NO TAMANHO DA REQUISICAO");
    QString resposta;
    return CanceleUltimoItemFichaServidor(campos[0], resposta) ? QStringLiteral("OK") : resposta;
}

QString ServerResponda_UltimoItemFicha(const QStringList& campos) {
    if (campos.size() != 1) return QStringLiteral("ERRO NO TAMANHO DA REQUISICAO");
    QString resposta;
    ReturnUltimoItemFichaServidor(campos[0], resposta);
    return resposta;
}

bool ReturnUltimoItemFichaServidor(const QString& identificacao, QString& resposta) {
    return ReturnUltimoItemFicha(BD().FB_ConexaoServerDaThread(), identificacao, resposta);
}

bool ReturnUltimoItemFicha(Conexao* conexao, const QString& identificacao, QString& resposta) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!BD().FB_CriarQueryConexaoVerificada(conexao, q, t)) {
        resposta = ErroDesconhecidoFicha;
        return false;
    }
    t->SomenteLeitura = true;
    int64_t chave = 0;
    if (!leiaUltimoItemFicha(*q, identificacao, chave, resposta)) return false;
    const auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
    resposta = u'|' + c("CODIGO_ITEM").texto() + "||" + c("TIPO_ITEM").texto() + "||" +
               ValorToTexto3Dec(c("PRECO_UNITARIO").valor()) + "||" + ValorToTexto3Dec(c("QUANTIDADE").valor()) + "||" +
               ValorToTexto(c("VALOR_ITEM").valor()) + "||" + c("DESCRICAO_ITEM").texto() + "||" +
               c("NUMERO_ITEM").texto() + "||" + c("VENDEDOR").texto() + u'|';
    return true;
}

bool CanceleUltimoItemFichaServidor(const QString& identificacao, QString& resposta) {
    return CanceleUltimoItemFicha(BD().FB_ConexaoServerDaThread(), identificacao, resposta);
}

bool CanceleUltimoItemFicha(Conexao* conexao, const QString& identificacao, QString& resposta) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (!BD().FB_CriarQueryConexaoVerificada(conexao, q, t)) {
        resposta = ErroDesconhecidoFicha;
        return false;
    }
    int64_t chave = 0;
    if (!leiaUltimoItemFicha(*q, identificacao, chave, resposta)) return false;
    const int32_t numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
    const Valor valor = q->campo(QStringLiteral("VALOR_ITEM")).valor();
    q->feche();
    t->confirme();
    resposta = QStringLiteral("ERRO AO CANCELAR ULTIMO ITEM VENDIDO!");
    // The item and the total change together: a total never stays lowered for an item still
    // active, nor the other way round. The item's status is part of the condition, so a second
    // request for the same item changes nothing.
    if (!t->inicie()) return false;
    q->definaSQL(QStringLiteral("update DOCAUX_ITENS set STATUS_ITEM='9' where NUMERO_ITEM=:NUMERO and "
                                "INDEXFIELD=:INDEXFIELD and TIPO='0' and STATUS_ITEM='0'"));
    q->parametro(QStringLiteral("NUMERO"), numero);
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->execute() || q->linhasAfetadas() != 1) {
        t->desfaca();
        return false;
    }
    q->definaSQL(QStringList{QStringLiteral("update DOCAUX_MAIN"), QStringLiteral("set VALOR_TOTAL = VALOR_TOTAL - :VALOR_ITEM"),
                             QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q->parametro(QStringLiteral("VALOR_ITEM"), valor);
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->execute() || !t->confirme()) {
        t->desfaca();
        return false;
    }
    resposta.clear();
    return true;
}

bool AtendaComandoFicha(const QString& comando, const QStringList& parametros, QString& resposta, const QString& requisicao) {
    if (comando == u"ASK_SALDOFICHACONSUMO") resposta = ServerResponda_SaldoFichaConsumo(parametros);
    else if (comando == u"REGISTRE_VENDAITEMFICHA") ServerResponda_RegistreVendaItemFicha(parametros, resposta, requisicao);
    else if (comando == u"REGISTRE_CANCELAMENTO_ULTIMO_ITEM_FICHA") resposta = ServerResponda_CanceleUltimoItemFicha(parametros);
    else if (comando == u"ASK_RETURN_ULTIMO_PRODUTO_VENDIDO_FICHA") resposta = ServerResponda_UltimoItemFicha(parametros);
    else return false;
    return true;
}
