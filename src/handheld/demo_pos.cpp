#include "handheld/demo_pos.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"

#include <QStringList>

bool CrieTerminaisDemo(const QString& pastaEstacao) {
    const QString opcoes = caminho(pastaEstacao, QStringLiteral("DATA/WC6169779.PEMU"));
    const ArquivoOpcoes& formato = *ArquivoOpcoesPorNome(QStringLiteral("WC6169779.PEMU"));
    QStringList linhas = LeiaArquivoOpcoes(formato, opcoes).linhas;
    // The bridge, and the terminals' card payments on the station's own card forms (3 CARTAO
    // DEBITO, 4 CARTAO CREDITO), for fuelings and for coupons alike.
    const QString demo[][2] = {{QStringLiteral("VERUZID_ENDERECOSERVIDOR_PHP"), QLatin1String(EnderecoPonteDemo)},
                               {QStringLiteral("VERUZID_FORMAPGPADRAO_DEBITO"), QStringLiteral("3")},
                               {QStringLiteral("VERUZID_FORMAPGPADRAO_CREDITO"), QStringLiteral("4")},
                               {QStringLiteral("VERUZID_PGTOCUPOM_DEBITO"), QStringLiteral("3")},
                               {QStringLiteral("VERUZID_PGTOCUPOM_CREDITO"), QStringLiteral("4")}};
    QStringList novas;
    for (const auto& [chave, valor] : demo)
        if (ReturnRestoItemPrefixo(linhas, chave + QLatin1Char('=')).trimmed().isEmpty())
            novas << chave + QLatin1Char('=') + valor;
    return novas.isEmpty() || GraveArquivoOpcoes(formato, opcoes, linhas + novas);
}
