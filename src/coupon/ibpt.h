#pragma once
// The approximate taxes of the items of a sale (the consumer-transparency table, IBPT): a table
// of rates by product class and code, or by NCM, kept in memory for the run.
#include "common/valor.h"
#include "data/records/layouts_produtos.h"

#include <QHash>
#include <QString>

struct LinhaIBPT {
    Valor Total, Federal, Estadual, Municipal;  // rates, percent
    QString Fonte;
};

class TabelaIBPT {
public:
    // Keys as the table's lines carry them: "1þ" + barcode for a product, "0þ" for a fuel, "2þ"
    // for a service, "9þ" + the eight-digit NCM.
    void defina(const QString& chave, const LinhaIBPT& linha) { linhas_.insert(chave, linha); }
    void limpe() { linhas_.clear(); }
    bool vazia() const { return linhas_.isEmpty(); }
    const LinhaIBPT* linha(const QString& chave) const;

private:
    QHash<QString, LinhaIBPT> linhas_;
};

// The table of the run; empty until loaded.
TabelaIBPT& tabelaIBPT();

struct TributosItem {
    Valor Total, Federal, Estadual, Municipal;
    QString Fonte;
    bool PeloNCM = false;
};

// The item's approximate taxes on its value: by the product's own line, else (not for a
// service) by its NCM line; zero when the table has neither.
TributosItem IBPT_CalculeTributosItem(const RegProduto& produto, Valor valorItem);
