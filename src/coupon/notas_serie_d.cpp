#include "coupon/notas_serie_d.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

std::function<void(const char*)>& passoNotaSerieD() {
    static std::function<void(const char*)> p;
    return p;
}

void marqueNotaSerieD(const char* nome) {
    if (passoNotaSerieD()) passoNotaSerieD()(nome);
}

// The engine's answers to a second row with a unique key's values.
bool chaveDuplicadaNFD(const ErroBD& e) { return e.codigo == 335544665L || e.codigo == 335544349L; }

QString mensagemNFD(const ErroBD& e) { return e.mensagens.join('\r'); }

QString arquivoNSD() { return caminho(frmMain().PastaDados, QStringLiteral("WC6169NSD.SET")); }

}  // namespace

void instalePassoNotaSerieD(std::function<void(const char*)> passo) { passoNotaSerieD() = std::move(passo); }

Valor TotalItemNotaSerieD(const ItemNotaSerieD& item) { return ArredondeValor(2, item.total); }

Valor TotalNotaSerieD(const QVector<ItemNotaSerieD>& itens) {
    Valor total;
    for (const ItemNotaSerieD& i : itens) total += TotalItemNotaSerieD(i);
    return total;
}

bool NumeroNotaSerieDUtilizado(int32_t numero) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM NFD_MAIN WHERE NUMERO = :NUMERO"));
    q->parametro("NUMERO", numero);
    const bool achou = q->abra() && !q->eof();
    t->confirme();
    return achou;
}

GravacaoNotaSerieD GraveNotaSerieD(NotaSerieD& nota, QString* erro,
                                   const std::function<void(const NotaSerieD&)>& antesDaTransacao) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    nota.total = TotalNotaSerieD(nota.itens);
    nota.chave = BD().FB_ProximoGenID(*q, QStringLiteral("NFD_G1"));
    if (nota.chave <= 0) return GravacaoNotaSerieD::ChaveInvalida;
    if (antesDaTransacao) antesDaTransacao(nota);
    marqueNotaSerieD("chave");
    t->inicie();
    q->definaSQL(QStringLiteral(
        "INSERT INTO NFD_MAIN (INDEXFIELD, CODIGO_CAIXA, STATUS, SYNC, SYNC_ID, PDV, DATA_EMISSAO, HORA_EMISSAO, "
        "NUMERO, MODELO, SERIE, SUBSERIE, CFOP, CST, CLIENTE, CLIENTE_NOME, CLIENTE_CPFCNPJ, VENDEDOR, TOTAL) "
        "VALUES (:INDEXFIELD, :CODIGO_CAIXA, '0', 0, 0, :PDV, :DATA_EMISSAO, :HORA_EMISSAO, :NUMERO, '2', 'D', "
        ":SUBSERIE, :CFOP, :CST, :CLIENTE, :CLIENTE_NOME, :CLIENTE_CPFCNPJ, :VENDEDOR, :TOTAL)"));
    q->parametro("INDEXFIELD", nota.chave);
    q->parametro("CODIGO_CAIXA", nota.caixa);
    q->parametro("PDV", nota.pdv);
    q->parametro("DATA_EMISSAO", nota.dataEmissao);
    q->parametro("HORA_EMISSAO", nota.horaEmissao);
    q->parametro("NUMERO", nota.numero);
    q->parametro("SUBSERIE", nota.subserie.trimmed().left(3));
    q->parametro("CFOP", nota.cfop);
    q->parametro("CST", nota.cst);
    q->parametro("CLIENTE", nota.cliente);
    q->parametro("CLIENTE_NOME", nota.clienteNome.trimmed().left(60));
    q->parametro("CLIENTE_CPFCNPJ", nota.clienteCpfCnpj.left(14));
    q->parametro("VENDEDOR", nota.vendedor);
    q->parametro("TOTAL", nota.total);
    if (!q->execute()) {
        const bool duplicada = chaveDuplicadaNFD(q->erro());
        if (erro) *erro = mensagemNFD(q->erro());
        t->desfaca();
        return duplicada ? GravacaoNotaSerieD::NumeroUtilizado : GravacaoNotaSerieD::FalhaMain;
    }
    marqueNotaSerieD("main");
    q->definaSQL(QStringLiteral(
        "INSERT INTO NFD_ITENS (INDEXFIELD, SYNC, TIPO_PRODUTO, CODIGO_PRODUTO, ALIQUOTA_ICMS, SUBST, PRECO_UNITARIO, "
        "CUSTO_UNITARIO, QUANTIDADE, DESCACRES, TOTAL, COD_ABAST_AUTOMACAO, DATA_AUTOMACAO, HORA_AUTOMACAO, "
        "INDEXFIELD_BICO, ENCERRANTE_FINAL) VALUES (:INDEXFIELD, 0, :TIPO_PRODUTO, :CODIGO_PRODUTO, :ALIQUOTA_ICMS, "
        ":SUBST, :PRECO_UNITARIO, :CUSTO_UNITARIO, :QUANTIDADE, 0, :TOTAL, :COD_ABAST_AUTOMACAO, :DATA_AUTOMACAO, "
        ":HORA_AUTOMACAO, :INDEXFIELD_BICO, :ENCERRANTE_FINAL)"));
    bool itensGravados = true;
    for (const ItemNotaSerieD& i : nota.itens) {
        q->parametro("INDEXFIELD", nota.chave);
        q->parametro("TIPO_PRODUTO", i.tipo);
        q->parametro("CODIGO_PRODUTO", i.codigo);
        q->parametro("ALIQUOTA_ICMS", ArredondeValor(3, i.aliquota));
        q->parametro("SUBST", i.substituicao ? "T" : "F");
        q->parametro("PRECO_UNITARIO", ArredondeValor(3, i.precoUnitario));
        q->parametro("CUSTO_UNITARIO", ArredondeValor(3, i.custoUnitario));
        q->parametro("QUANTIDADE", ArredondeValor(3, i.quantidade));
        q->parametro("TOTAL", TotalItemNotaSerieD(i));
        q->parametro("COD_ABAST_AUTOMACAO", i.abastecimento);
        q->parametro("DATA_AUTOMACAO", i.dataAutomacao);
        q->parametro("HORA_AUTOMACAO", i.horaAutomacao);
        q->parametro("INDEXFIELD_BICO", i.bicoIndice);
        q->parametro("ENCERRANTE_FINAL", ArredondeValor(3, i.encerranteFinal));
        if (!q->execute()) {
            if (erro && itensGravados) *erro = mensagemNFD(q->erro());
            itensGravados = false;
        }
    }
    if (!itensGravados) {
        t->desfaca();
        return GravacaoNotaSerieD::FalhaItens;
    }
    marqueNotaSerieD("itens");
    if (!t->confirme()) {
        if (erro) *erro = mensagemNFD(t->erro());
        return GravacaoNotaSerieD::FalhaConfirmacao;
    }
    marqueNotaSerieD("confirmada");
    // The shop products leave the stock once the invoice stands; fuels are kept by their tanks.
    for (const ItemNotaSerieD& i : nota.itens)
        if (i.tipo == 0 && i.produtoIndice >= 0 && !AtualizeEstoqueProduto(i.produtoIndice, -1, i.quantidade))
            frmMain().SystemLog(QStringLiteral("Erro ao atualizar o estoque do produto da nota série D ") +
                                QString::number(nota.numero));
    return GravacaoNotaSerieD::Gravada;
}

bool LeiaNotaSerieD(int32_t chave, NotaSerieD& nota) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT * FROM NFD_MAIN WHERE INDEXFIELD = :CHAVE"));
    q->parametro("CHAVE", chave);
    if (!q->abra() || q->eof()) return false;
    nota = NotaSerieD();
    nota.chave = q->campo("INDEXFIELD").inteiro();
    nota.caixa = q->campo("CODIGO_CAIXA").inteiro();
    nota.status = q->campo("STATUS").texto().trimmed().toInt();
    nota.pdv = q->campo("PDV").inteiro();
    nota.dataEmissao = q->campo("DATA_EMISSAO").inteiro();
    nota.horaEmissao = q->campo("HORA_EMISSAO").inteiro();
    nota.numero = q->campo("NUMERO").inteiro();
    nota.subserie = q->campo("SUBSERIE").texto().trimmed();
    nota.cfop = q->campo("CFOP").inteiro();
    nota.cst = q->campo("CST").inteiro();
    nota.cliente = q->campo("CLIENTE").inteiro();
    nota.clienteNome = q->campo("CLIENTE_NOME").texto().trimmed();
    nota.clienteCpfCnpj = q->campo("CLIENTE_CPFCNPJ").texto().trimmed();
    nota.vendedor = q->campo("VENDEDOR").inteiro();
    nota.total = q->campo("TOTAL").valor();
    q->feche();
    if (nota.status > 0) {
        q->definaSQL(QStringLiteral("SELECT FIRST 1 MOTIVO FROM NFD_CANCELAMENTO WHERE INDEXFIELD = :CHAVE"));
        q->parametro("CHAVE", chave);
        if (q->abra() && !q->eof()) nota.motivoCancelamento = q->campo("MOTIVO").texto().trimmed();
        q->feche();
    }
    // The rows have no key of their own: the engine gives them back in the order they were
    // written.
    q->definaSQL(QStringLiteral("SELECT * FROM NFD_ITENS WHERE INDEXFIELD = :CHAVE"));
    q->parametro("CHAVE", chave);
    if (!q->abra()) return false;
    for (; !q->eof(); q->proximo()) {
        ItemNotaSerieD i;
        i.tipo = q->campo("TIPO_PRODUTO").inteiro();
        i.codigo = q->campo("CODIGO_PRODUTO").inteiro();
        i.aliquota = q->campo("ALIQUOTA_ICMS").valor();
        i.substituicao = q->campo("SUBST").texto().trimmed() == QLatin1String("T");
        i.precoUnitario = q->campo("PRECO_UNITARIO").valor();
        i.custoUnitario = q->campo("CUSTO_UNITARIO").valor();
        i.quantidade = q->campo("QUANTIDADE").valor();
        i.total = q->campo("TOTAL").valor();
        i.abastecimento = q->campo("COD_ABAST_AUTOMACAO").inteiro();
        i.dataAutomacao = q->campo("DATA_AUTOMACAO").inteiro();
        i.horaAutomacao = q->campo("HORA_AUTOMACAO").inteiro();
        i.bicoIndice = q->campo("INDEXFIELD_BICO").inteiro();
        i.encerranteFinal = q->campo("ENCERRANTE_FINAL").valor();
        nota.itens << i;
    }
    t->confirme();
    return true;
}

QVector<LinhaNotaSerieD> ListeNotasSerieD(int32_t pdv, int32_t caixa, int32_t numero, bool acima, int quantidade) {
    QVector<LinhaNotaSerieD> linhas;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT FIRST %1 NUMERO, INDEXFIELD, DATA_EMISSAO, STATUS, SERIE, SUBSERIE, "
                                "CLIENTE_NOME, TOTAL FROM NFD_MAIN WHERE NUMERO %2 :NUMERO AND PDV = :PDV AND "
                                "CODIGO_CAIXA = :CAIXA ORDER BY NUMERO %3")
                     .arg(std::max(1, quantidade))
                     .arg(acima ? QStringLiteral(">") : QStringLiteral("<"))
                     .arg(acima ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    q->parametro("NUMERO", numero);
    q->parametro("PDV", pdv);
    q->parametro("CAIXA", caixa);
    if (!q->abra()) return linhas;
    for (; !q->eof(); q->proximo()) {
        LinhaNotaSerieD l;
        l.numero = q->campo("NUMERO").inteiro();
        l.chave = q->campo("INDEXFIELD").inteiro();
        l.dataEmissao = q->campo("DATA_EMISSAO").inteiro();
        l.status = q->campo("STATUS").texto().trimmed().toInt();
        l.serie = q->campo("SERIE").texto().trimmed();
        l.subserie = q->campo("SUBSERIE").texto().trimmed();
        l.clienteNome = q->campo("CLIENTE_NOME").texto().trimmed();
        l.total = q->campo("TOTAL").valor();
        linhas << l;
    }
    t->confirme();
    return linhas;
}

bool GraveConfiguracaoNSD(const ConfiguracaoNSD& c) {
    QFile::remove(arquivoNSD());
    return SaveFileFromStringList(arquivoNSD(), {QString::number(c.numero), c.subserie, c.cfop, c.cst});
}

bool CarregueConfiguracaoNSD(ConfiguracaoNSD& c) {
    c = ConfiguracaoNSD();
    if (!QFile::exists(arquivoNSD())) return false;
    const QStringList l = ArquivoToLista(arquivoNSD());
    if (l.isEmpty()) return false;
    c.numero = TextoToInteiro(l.value(0).trimmed());
    c.subserie = l.value(1).trimmed();
    c.cfop = l.value(2).trimmed();
    c.cst = l.value(3).trimmed();
    return true;
}
