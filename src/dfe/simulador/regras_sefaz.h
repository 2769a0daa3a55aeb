#pragma once
// The simulated tax authority's rules over a document's figures, checked after its schema and its
// signature, as the real authority checks them: each item's value against its quantity and unit
// price, the totals against the items' sums, the total of the document against its parts, the
// payments and the change against the total, and the fuel group's totalizers.
#include <QString>

#include <libxml/tree.h>

struct RegraSefaz {
    int cStat = 0;  // 0: every figure holds
    QString motivo;
};

// The first rule the document (its infNFe element) breaks.
RegraSefaz ConfiraRegrasSefaz(xmlNodePtr infNFe);
