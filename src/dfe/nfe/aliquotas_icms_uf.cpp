#include "dfe/nfe/aliquotas_icms_uf.h"

#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/layouts_cupom.h"
#include "data/transacao.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <cstdlib>

Valor AliquotaDaUFNoTexto(const QString& aliquotas, const QString& uf) {
    const QString estado = uf.trimmed().toUpper();
    if (estado.size() != 2) return {};
    static const QRegularExpression separadores(QStringLiteral("[;|\\r\\n]"));
    for (const QString& entrada : aliquotas.split(separadores, Qt::SkipEmptyParts)) {
        const qsizetype igual = entrada.indexOf(u'=');
        if (igual < 0 || entrada.left(igual).trimmed().toUpper() != estado) continue;
        QString taxa = entrada.mid(igual + 1).trimmed();
        if (!taxa.contains(u',')) taxa.replace(u'.', u',');
        bool ok = false;
        const Valor v = TextoToValor4Dec(taxa, &ok);
        return ok && v > Valor() && v < Valor::deInteiro(100) ? v : Valor();
    }
    return {};
}

Valor ReturnAliquotaICMSUF(QChar tipo, const QString& uf, const Valor& codigoBarras) {
    if (tipo.isNull() || codigoBarras <= Valor()) return {};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select ALIQUOTA_UFS from TAB_ALIQUOTA_ICMS_GCPS where TIPO = :TIPO and CHAVE = :CHAVE"));
    q->parametro(QStringLiteral("TIPO"), QString(tipo));
    q->parametro(QStringLiteral("CHAVE"), QString::number(codigoBarras.parteInteira()));
    Valor r;
    if (BD().FB_OpenQuery(*q) && !q->eof()) r = AliquotaDaUFNoTexto(q->campo(QStringLiteral("ALIQUOTA_UFS")).texto(), uf);
    q->feche();
    t->confirme();
    return r;
}

QChar LetraTipoItemICMSUF(int tipoItem) {
    switch (tipoItem) {
    case 0: return u'P';
    case 1: return u'C';
    case 2: return u'S';
    case 3: return u'K';
    default: return {};
    }
}

std::function<void(int, Valor, Valor)>& atualizacaoAliquotaItensDocumento() {
    static std::function<void(int, Valor, Valor)> f;
    return f;
}

bool DFe_AjusteAliquotasICMSDaUF(int32_t cupom, const QString& uf) {
    struct ItemUF {
        int32_t produto = 0, numero = 0;
        int tipo = 0;
        Valor codigoBarras;
        bool substituicao = false;
    };
    QList<ItemUF> itens;
    int32_t ccf = 0;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select NUMERO_CCF from CUPOM_MAIN where INDEXFIELD = :CUPOM and CANCELADO = 'F'"));
        q->parametro(QStringLiteral("CUPOM"), cupom);
        if (!BD().FB_OpenQuery(*q) || q->eof()) {
            t->desfaca();
            return false;
        }
        ccf = q->campo(QStringLiteral("NUMERO_CCF")).inteiro();
        q->feche();
        if (std::abs(ccf) != -SentinelaCCF::NFe) {
            t->confirme();
            return true;
        }
        q->definaSQL(QStringLiteral("select PRODUTO_COD, NUMERO_ITEM, TIPOITEM, PRODUTO_CODBARRAS, ICMSST from CUPOM_ITENS "
                                    "where INDEXFIELD_CUPOM_MAIN = :CUPOM and CANCELADO = 'F' order by NUMERO_ITEM"));
        q->parametro(QStringLiteral("CUPOM"), cupom);
        if (!BD().FB_OpenQuery(*q)) {
            t->desfaca();
            return false;
        }
        for (; !q->eof(); q->proximo()) {
            ItemUF i;
            i.produto = q->campo(QStringLiteral("PRODUTO_COD")).inteiro();
            i.numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            i.tipo = q->campo(QStringLiteral("TIPOITEM")).inteiro();
            i.codigoBarras = Valor::deInteiro(q->campo(QStringLiteral("PRODUTO_CODBARRAS")).inteiro64());
            i.substituicao = q->campo(QStringLiteral("ICMSST")).texto().trimmed() != QLatin1String("F");
            itens << i;
        }
        q->feche();
        t->confirme();
    }
    if (itens.isEmpty()) return false;
    // A barcode's rate is looked up once, under the kind of its first item; an item of another
    // type (a kit's heading) has no kind letter and keeps its rate.
    struct TaxaUF {
        int tipo;
        Valor aliquota;
    };
    QHash<int64_t, TaxaUF> taxas;
    QList<const ItemUF*> mudados;
    for (const ItemUF& i : itens) {
        const QChar letra = LetraTipoItemICMSUF(i.tipo);
        if (letra.isNull()) continue;
        const int64_t chave = i.codigoBarras.parteInteira();
        if (!taxas.contains(chave)) taxas.insert(chave, {i.tipo, ReturnAliquotaICMSUF(letra, uf, i.codigoBarras)});
        if (taxas.value(chave).aliquota != Valor() && !i.substituicao) mudados << &i;
    }
    if (!mudados.isEmpty()) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        for (const ItemUF* i : mudados) {
            q->definaSQL(QStringLiteral("update CUPOM_ITENS set ALIQUOTA_ICMS = :ALIQUOTA where INDEXFIELD_CUPOM_MAIN = :CUPOM "
                                        "and PRODUTO_COD = :PRODUTO and NUMERO_ITEM = :NUMERO and ICMSST = 'F'"));
            q->parametro(QStringLiteral("ALIQUOTA"), taxas.value(i->codigoBarras.parteInteira()).aliquota);
            q->parametro(QStringLiteral("CUPOM"), cupom);
            q->parametro(QStringLiteral("PRODUTO"), i->produto);
            q->parametro(QStringLiteral("NUMERO"), i->numero);
            if (!q->execute()) {
                t->desfaca();
                return false;
            }
        }
        if (!t->confirme()) return false;
    }
    if (const auto& documento = atualizacaoAliquotaItensDocumento())
        for (auto i = taxas.cbegin(); i != taxas.cend(); ++i)
            if (i.value().aliquota > Valor()) documento(i.value().tipo, i.value().aliquota, Valor::deInteiro(i.key()));
    return true;
}
