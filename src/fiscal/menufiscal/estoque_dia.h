#pragma once
// The stock position at the end of the last closed fiscal day (W61690321.DAT in the data
// folder: a header naming the day and the printer, then a line per shop product and per fuel),
// written after every Z; and the movement mark W61690321.DT, the moment the next day's movement
// began.
#include <QString>
#include <QHash>
#include <QStringList>

#include "common/valor.h"

#include <cstdint>
#include <utility>
#include <vector>

QString ArquivoEstoqueDoDia();
QString ArquivoMarcaEstoqueDoDia();

// Sets the movement mark when there is none (the sales screen's start, each Menu Fiscal option).
void VerifiqueEstoqueDoDia();
// The snapshot of the closed day; false when the day is older than the stored one or the file
// could not be written (true, with nothing written, when there is no product and no fuel).
bool GraveEstoqueFinalDoDia(int32_t dia);

struct EstoqueDoDia {
    int32_t dia = 0;
    QStringList cabecalho;
    // A header value by its key ("NUMERO_FABRICACAO"), empty when absent.
    QString valor(const QString& chave) const;
    // The quantity of the product (fuel) of that record index, its first line holding; false when
    // the snapshot has none. Found by a table the read builds, so a catalogue's snapshot is read
    // against the catalogue once, never once per product.
    bool estoqueProduto(int32_t indice, Valor& quantidade) const;
    // The same with the walk's own place (walks of parts of the catalogue side by side).
    bool estoqueProduto(int32_t indice, Valor& quantidade, size_t& ultima) const;
    bool estoqueCombustivel(int32_t indice, Valor& quantidade) const;
    qsizetype quantidadeProdutos() const { return qsizetype(produtos.porIndice.size()); }
    qsizetype quantidadeCombustiveis() const { return qsizetype(combustiveis.porIndice.size()); }
    // The quantities by index (the first line of each), as the three-decimal text of the line's
    // amount reads. A walk of the catalogue asks in the order the snapshot was written, so the
    // entry after the last one found is tried before a search.
    struct Quantidades {
        std::vector<std::pair<int32_t, Valor>> porIndice;
        mutable size_t ultima = 0;
        bool procure(int32_t indice, Valor& quantidade) const { return procure(indice, quantidade, ultima); }
        bool procure(int32_t indice, Valor& quantidade, size_t& ultima) const;
    };
    Quantidades produtos, combustiveis;
};
// False when the snapshot has fewer than two lines.
bool LeiaEstoqueFinalDoDia(EstoqueDoDia& estoque);
