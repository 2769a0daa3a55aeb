#include "fiscal/legal/documentos_periodo.h"

#include "common/calendario.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/totalizacao_cupons.h"

#include <QFileInfo>

#include <algorithm>

namespace documentos_periodo {

QString nomeDe(const QString& caminho) { return QFileInfo(caminho).fileName(); }

FalhaFonte falha(const QString& caminho, bool ausente) { return {false, nomeDe(caminho), ausente}; }


}  // namespace documentos_periodo

QString MensagemFonteLegal(const FalhaFonte& falha, const QString& fechamento) {
    if (falha.ok) return QString();
    return (falha.ausente ? QStringLiteral("Arquivo ") + falha.arquivo + QStringLiteral(" NÃO encontrado!")
                          : QStringLiteral("Não foi possível ler o arquivo ") + falha.arquivo + QStringLiteral("!")) +
           QStringLiteral("\r") + fechamento;
}

FalhaFonte ConfiraArquivosCupons(bool exigidos) {
    const QString arquivos[] = {ArquivoCupomIDX(), ArquivoCupomDAT(), ArquivoCupomProdutosDAT()};
    bool algum = false;
    for (const QString& a : arquivos) algum = algum || QFileInfo::exists(a);
    if (!algum && !exigidos) return {};
    for (const QString& a : arquivos)
        if (!QFileInfo::exists(a)) return documentos_periodo::falha(a, true);
    return {};
}

FalhaFonte PercorraDocumentosDoPeriodo(int32_t diaInicial, int32_t diaFinal,
                                       const std::function<bool(const RegCupom&)>& leiaItens,
                                       const std::function<bool(const RegCupom&, const QVector<RegCupomProduto>&)>& aceite) {
    using namespace documentos_periodo;
    FalhaAbertura f = FalhaAbertura::Nenhuma;
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura, &f);
    if (!idx) return f == FalhaAbertura::Ausente ? FalhaFonte{} : falha(ArquivoCupomIDX(), false);
    const int64_t n = idx->quantidade();
    int64_t pos = primeiraEntradaDoDia(*idx, diaInicial);
    if (n < 0 || pos < 0) return falha(ArquivoCupomIDX(), false);
    if (pos >= n) return {};
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura, &f);
    if (!dat) return falha(ArquivoCupomDAT(), f == FalhaAbertura::Ausente);
    auto itens = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura, &f);
    const bool semItens = !itens;
    const bool itensAusentes = f == FalhaAbertura::Ausente;
    constexpr int64_t Bloco = 256;
    QByteArray bloco(int(Bloco * RegCupomIDX::Tamanho), '\0');
    while (pos < n) {
        const int64_t k = std::min(Bloco, n - pos);
        if (!idx->posicione(pos) || !idx->leia(bloco.data(), k)) return falha(ArquivoCupomIDX(), false);
        pos += k;
        for (int64_t j = 0; j < k; ++j) {
            const RegCupomIDX e = RegCupomIDX::deBytes(
                QByteArrayView(bloco.constData() + j * RegCupomIDX::Tamanho, RegCupomIDX::Tamanho));
            if (e.leia<"DIA">() > diaFinal) return {};
            if (e.leia<"DIA">() < diaInicial) continue;
            RegCupom r;
            const int32_t achado = BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), r);
            if (achado == -1) continue;  // an entry whose header was removed: nothing stored to report
            if (achado < 0) return falha(ArquivoCupomDAT(), false);
            QVector<RegCupomProduto> lista;
            if (leiaItens(r)) {
                if (semItens) return falha(ArquivoCupomProdutosDAT(), itensAusentes);
                RegCupomProduto p;
                const int32_t primeiro = BusqueRegistroPorChave(*itens, r.chave(), p);
                if (primeiro < -1) return falha(ArquivoCupomProdutosDAT(), false);
                if (primeiro >= 0) {
                    for (;;) {
                        if (p.chave() != r.chave()) break;
                        lista.append(p);
                        if (itens->posicao() >= itens->quantidade()) break;
                        if (!itens->leia(p.dados())) return falha(ArquivoCupomProdutosDAT(), false);
                    }
                }
            }
            if (!aceite(r, lista)) return {};
        }
    }
    return {};
}
