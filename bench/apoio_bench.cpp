#include "apoio_bench.h"

#include "common/estado.h"
#include "data/records/layouts_produtos.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

#include <QApplication>
#include <QFile>

void AplicacaoBench() {
    static int argc = 1;
    static char nome[] = "pdv_bench";
    static char* argv[] = {nome, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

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
        p.grave<"FIGURACAO">(QStringLiteral("PRODUTO %1").arg(i));
        p.grave<"VENDA">(Valor::deInteiro(i % 100 + 1));
        p.grave<"VENDAFINAL">(Valor::deInteiro(i % 100 + 1));
        p.grave<"ESTOQUEATUAL">(Valor::deInteiro(1000));
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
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
