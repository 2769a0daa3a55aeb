#include "registry/produtos/tabela_precos_terminal.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/layouts_produtos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"

QString ArquivoTabelaPrecosTerminal() { return caminho(frmMain().PastaDados, QStringLiteral("PRECOS_TERMINAL.TXT")); }

bool ExporteTabelaPrecosTerminal() {
    QByteArray tabela;
    const FimVarredura fim = VarraArquivo<LayoutProduto>(
        caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")), [&](const RegProduto& p, int64_t) {
            if (p.leia<"DELETED">()) return false;
            const QStringList campos{QString::number(p.leia<"CODIGOPEMU">()),
                                     QString::number(p.leia<"CODIGOBARRA">().parteInteira()),
                                     p.leia<"DESCRICAO">().trimmed(), ReturnSiglaUnidade(p.leia<"UNIDADE">()),
                                     ValorToTexto3Dec(p.leia<"VENDAFINAL">())};
            tabela += Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, campos)) + "\r\n";
            return false;
        });
    // A table made from part of the file would drop products the terminals sell.
    if (fim != FimVarredura::FimDoArquivo) {
        frmMain().SystemLog(QStringLiteral("Tabela de preços dos terminais não gerada: PRODUTOS.DAT não pôde ser lido"));
        return false;
    }
    QString erro;
    if (SubstituaArquivo(ArquivoTabelaPrecosTerminal(), tabela, &erro)) return true;
    frmMain().SystemLog(QStringLiteral("Tabela de preços dos terminais não gravada: ") + erro);
    return false;
}
