#include "exchange/precos_app.h"

#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/layouts_produtos.h"
#include "data/transacao.h"
#include "registry/arquivos_cadastros.h"

#include <QHash>
#include <QMultiHash>

#include <vector>

Valor PrecoRegraApp(const QString& regra, Valor valor, Valor venda, Valor custo, bool combustivel) {
    const Valor cem = Valor::deInteiro(100);
    const auto percentual = [&](Valor base, Valor fator) {
        return ArredondeValor(combustivel ? 3 : 2, base.vezes(fator).divididoPor(cem));
    };
    const QString r = regra.trimmed().toUpper();
    if (r == QLatin1String("VF")) return valor;
    if (r == QLatin1String("AV")) return venda + valor;
    if (r == QLatin1String("DV")) return venda - valor;
    if (r == QLatin1String("AP")) return percentual(venda, cem + valor);
    if (r == QLatin1String("DP")) return percentual(venda, cem - valor);
    if (r == QLatin1String("PC")) return custo;
    if (r == QLatin1String("A1")) return custo + valor;
    if (r == QLatin1String("A2")) return percentual(custo, cem + valor);
    return venda;
}

int SincronizeTabelaPrecosApp(RelatorioImportacao& relatorio) {
    relatorio.progresso(0);
    struct Produto {
        int tipo = 0;
        int32_t codigo = 0;
        Valor venda, custo;
    };
    // The products by their key text ("type|code") and by their group text ("3|group" for shop
    // products, "4|group" for the others), in file order.
    std::vector<Produto> produtos;
    QHash<QString, qsizetype> porCodigo;
    QMultiHash<QString, qsizetype> porGrupo;
    QHash<int32_t, int32_t> grupoDoProduto;
    VarraArquivo<LayoutProdutoGrupo>(CaminhoDados(QStringLiteral("PRODUTOS_GRUPOS.DAT")), [&](const RegProdutoGrupo& g, int64_t) {
        if (!grupoDoProduto.contains(g.leia<"INDEXFIELD">())) grupoDoProduto.insert(g.leia<"INDEXFIELD">(), g.leia<"GRUPO">());
        return false;
    });
    VarraArquivo<LayoutProduto>(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), [&](const RegProduto& p, int64_t) {
        const Produto x{p.leia<"TIPO">(), p.leia<"CODIGOPEMU">(), p.leia<"VENDAFINAL">(), p.leia<"PRECOCUSTO">()};
        const qsizetype i = qsizetype(produtos.size());
        produtos.push_back(x);
        const QString chave = QStringLiteral("%1|%2").arg(x.tipo).arg(x.codigo);
        if (!porCodigo.contains(chave)) porCodigo.insert(chave, i);
        porGrupo.insert(QStringLiteral("%1|%2").arg(x.tipo == 0 ? 3 : 4).arg(grupoDoProduto.value(p.leia<"INDEXFIELD">())), i);
        return false;
    });
    relatorio.progresso(50);
    QHash<int32_t, QString> nomes;
    VarraArquivo<LayoutGrupoPreco>(CaminhoDados(QStringLiteral("GRUPOS_PRECOS.DAT")), [&](const RegGrupoPreco& g, int64_t) {
        nomes.insert(g.leia<"INDEXFIELD">(), g.leia<"NOME">());
        return false;
    });
    struct Linha {
        QString tabela;
        int tipo;
        int32_t codigo;
        Valor valor;
    };
    std::vector<Linha> linhas;
    VarraArquivo<LayoutGrupoPrecoProduto>(CaminhoDados(QStringLiteral("GRUPOS_PRECOS_PRODUTOS.DAT")),
                                          [&](const RegGrupoPrecoProduto& r, int64_t) {
        const int tipo = r.leia<"TIPO">();
        const QString chave = QStringLiteral("%1|%2").arg(tipo).arg(r.leia<"CODIGO">());
        QList<qsizetype> alvos;
        if (tipo >= 0 && tipo <= 2) {
            if (porCodigo.contains(chave)) alvos << porCodigo.value(chave);
        } else if (tipo == 3 || tipo == 4) {
            alvos = porGrupo.values(chave);
            std::sort(alvos.begin(), alvos.end());
        }
        for (qsizetype i : std::as_const(alvos)) {
            const Produto& p = produtos[size_t(i)];
            linhas.push_back({nomes.value(r.leia<"GRUPO">()), p.tipo, p.codigo,
                              PrecoRegraApp(r.leia<"REGRA">(), r.leia<"VALOR">(), p.venda, p.custo, p.tipo == 1)});
        }
        return false;
    });
    // The table is replaced whole or not at all; every value bound.
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    bool ok = t.inicie();
    if (ok) {
        q.definaSQL(QStringLiteral("delete from FOOD_TABPE_DETALHES"));
        ok = q.execute();
    }
    if (ok) q.definaSQL(QStringLiteral("insert into FOOD_TABPE_DETALHES (TABELA, TIPO, CODIGO_PEMU, VALOR) values "
                                       "(:TABELA, :TIPO, :CODIGO_PEMU, :VALOR)"));
    for (size_t i = 0; ok && i < linhas.size(); ++i) {
        q.parametro(QStringLiteral("TABELA"), linhas[i].tabela);
        q.parametro(QStringLiteral("TIPO"), linhas[i].tipo);
        q.parametro(QStringLiteral("CODIGO_PEMU"), linhas[i].codigo);
        q.parametro(QStringLiteral("VALOR"), linhas[i].valor);
        ok = q.execute();
    }
    if (ok) ok = t.confirme();
    if (!ok) {
        frmMain().BDLog(QStringLiteral("Erro ao gravar FOOD_TABPE_DETALHES: %1").arg(q.erro().texto()), false);
        t.desfaca();
    }
    relatorio.progresso(100);
    return ok ? int(linhas.size()) : -1;
}
