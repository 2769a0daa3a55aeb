#include "estacao_produtos.h"

#include "common/estado.h"
#include "data/records/layouts_produtos.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

#include <QFile>

Valor CodigoBarrasEstacaoGrande(int32_t i) {
    const int64_t fabricante = (int64_t(i / 1000) * 2654435761u) % 100000;
    return Valor::deInteiro(7890000000000 + fabricante * 100000 + (i % 1000) * 7);
}

bool GraveProdutosEstacaoGrande() {
    QFile f(frmMain().PastaDados + ArquivoProdutos);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bloco;
    for (int32_t i = 1; i <= ProdutosEstacaoGrande; ++i) {
        RegProduto p;
        p.grave<"INDEXFIELD">(i);
        p.grave<"CODIGOPEMU">(100000 + i);
        p.grave<"CODIGOBARRA">(CodigoBarrasEstacaoGrande(i));
        p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1 %2").arg(char('A' + i % 26)).arg(i));
        p.grave<"VENDAFINAL">(Valor::deInteiro(i % 100 + 1));
        bloco += p.bytes();
        if (bloco.size() > (1 << 22)) {
            if (f.write(bloco) != bloco.size()) return false;
            bloco.clear();
        }
    }
    if (f.write(bloco) != bloco.size()) return false;
    f.close();
    return RecrieIndicesProdutosComProgresso();
}
