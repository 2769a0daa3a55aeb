#include "cash/movimentos/opcoes_troca_valores.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

namespace {

QList<int32_t> indicesDasFormasPemu(const QString& lista) {
    QStringList codigos;
    SepareCampos(DelimitadorCampos, lista, codigos);
    QList<int32_t> indices;
    for (const QString& c : std::as_const(codigos)) {
        bool ok = false;
        const int32_t codigo = c.trimmed().toInt(&ok);
        RegFormaPagamento forma;
        if (!ok || codigo <= 0 || !ReturnFormaPagamento_ByCodigoPemu(codigo, forma)) continue;
        const int32_t indice = forma.leia<"INDEXFIELD">();
        if (!indices.contains(indice)) indices << indice;
    }
    return indices;
}

}  // namespace

OpcoesTrocaValores LeiaOpcoesTrocaValores() {
    OpcoesTrocaValores o;
    // A new copy in the share folder becomes the working copy first.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169099.PEMU"));
    if (!leitura.lido()) return o;
    const QStringList& l = leitura.linhas;
    const auto chave = [&](const char* nome) { return ReturnRestoItemPrefixo(l, QString::fromLatin1(nome) + u'=').trimmed(); };
    o.Ativa = chave("OP99_TROCA_VALORES_ATIVA").startsWith(u'T', Qt::CaseInsensitive);
    o.FormasRecebimento = indicesDasFormasPemu(chave("OP99_LISTA_FORMAS_PGTO_RECEBIMENTOS"));
    o.FormasTroco = indicesDasFormasPemu(chave("OP99_LISTA_FORMAS_PGTO_TROCO"));
    return o;
}
