#include "coupon/abastecimentos_vendidos.h"

#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_laterais.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"

namespace {
constexpr int Limite = 500;
}

void AbastecimentosVendidos::CarregueAbastecimentosVendidos() {
    lista_.clear();
    ConsultaPtr q, d;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    BD().FB_CriarQueryServerNaTransacao(d, *t);
    // The last 200 keys' items through the items' key index; the number's index (every numbered
    // document) is kept out of it (NUMERO_COO + 0), or the engine walks it from the first document.
    q->definaSQL(QStringLiteral(
        "SELECT CUPOM_ITENS.CHAVE_ABAST, CUPOM_MAIN.INDEXFIELD FROM CUPOM_ITENS, CUPOM_MAIN "
        "WHERE CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN >= ((SELECT MAX(INDEXFIELD) FROM CUPOM_MAIN) - 200) "
        "AND CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD AND CUPOM_MAIN.CANCELADO <> 'T' "
        "AND CUPOM_ITENS.CANCELADO = 'F' AND CUPOM_ITENS.BICO_COD > 0 AND CUPOM_MAIN.IDCOPIA = :PDV "
        "AND CUPOM_MAIN.NUMERO_COO + 0 > 0"));
    q->parametro("PDV", frmMain().NumeroPDV);
    if (!q->abra()) return;
    d->definaSQL(QStringLiteral("SELECT INDEXFIELD FROM DFE_MAIN WHERE STATUS = :STATUS "
                                "AND INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"));
    for (; !q->eof(); q->proximo()) {
        const Valor chave = q->campo("CHAVE_ABAST").valor();
        if (chave.bruto() <= 0) continue;
        d->parametro("STATUS", 1004);
        d->parametro("INDEXFIELD_CUPOM_MAIN", q->campo("INDEXFIELD").inteiro());
        // A coupon whose electronic document was refused did not sell its fuelings.
        const bool recusado = d->abra() && !d->eof();
        d->feche();
        if (!recusado) AdicioneAbastecimentoVendido(chave);
    }
}

void AbastecimentosVendidos::AdicioneAbastecimentoVendido(Valor chave) {
    while (lista_.size() > Limite) lista_.removeFirst();
    const QString texto = ValorToTextoLivre(chave);
    if (!lista_.contains(texto)) lista_ << texto;
}

bool AbastecimentosVendidos::AbastecimentoJaVendido(Valor chave) const {
    return chave.bruto() > 0 && lista_.contains(ValorToTextoLivre(chave));
}

void AbastecimentosVendidos::AdicioneAbastecimentosDoCupom(const BufferDocumento& buffer) {
    for (const RegCupomProduto& r : buffer.itens())
        if (r.leia<"CHAVE_ABAST">().bruto() > 0 && !r.leia<"CANCELADO">())
            AdicioneAbastecimentoVendido(r.leia<"CHAVE_ABAST">());
}

AbastecimentosVendidos& abastecimentosVendidos() {
    static AbastecimentosVendidos v;
    return v;
}

void CarregueAbastecimentosVendidos() { abastecimentosVendidos().CarregueAbastecimentosVendidos(); }

// Keys are whole numbers; anything else is no key.
static Valor chaveAbastecimento(const QString& chave) { return Valor::deInteiro(chave.trimmed().toLongLong()); }

bool AbastecimentoJaVendido(const QString& chave) {
    return abastecimentosVendidos().AbastecimentoJaVendido(chaveAbastecimento(chave));
}

void AdicioneAbastecimentoVendido(const QString& chave) {
    const Valor v = chaveAbastecimento(chave);
    if (v > Valor()) abastecimentosVendidos().AdicioneAbastecimentoVendido(v);
}

bool GraveInfoAdicionalAbastecimentos(int32_t chave, const QStringList& textosGrade) {
    if (estadoCupom().TipoAutomacao != 16) return false;
    QStringList textos;
    for (const QString& t : textosGrade)
        if (t.size() > 10) textos << t;
    if (GraveInfoAdicionalAbastecimentosCupom(chave, textos) == 0) return true;
    SystemLogAviso(QStringLiteral("Erro em disco ao salvar informações adicionais dos abastecimentos utilizados!"));
    return false;
}

int32_t ReturnConvenioCliente(int32_t cliente, const QStringList& clientes, const QStringList& convenios) {
    const qsizetype i = clientes.indexOf(QString::number(cliente));
    return i < 0 ? 0 : TextoToInteiro(convenios.value(i));
}
