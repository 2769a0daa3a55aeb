#include "reports/cupons_armazenados.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"

bool CuponsArmazenados::abra(bool comIndice) {
    const QString pasta = frmMain().PastaPDV;
    cupons_ = abraArquivoRegistros(caminho(pasta, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!cupons_) return false;
    itens_ = abraArquivoRegistros(caminho(pasta, QStringLiteral("CUPOM_PRODUTOS.DAT")), RegCupomProduto::Tamanho,
                                  ModoAbertura::Leitura);
    if (!itens_) {
        cupons_.reset();
        return false;
    }
    if (comIndice)
        indice_ = abraArquivoRegistros(caminho(pasta, QStringLiteral("CUPOM.IDX")), RegCupomIDX::Tamanho,
                                       ModoAbertura::Leitura);
    return true;
}

bool CuponsArmazenados::leiaEm(ArquivoRegistros& arquivo, int64_t posicao, char* destino) {
    return arquivo.posicione(posicao) && arquivo.leia(destino);
}

int64_t CuponsArmazenados::primeiraEntradaDoDia(int32_t dia) {
    if (!indice_) return -1;
    const int64_t n = indice_->quantidade();
    if (n < 0) return -1;
    int64_t baixo = 0, alto = n;
    RegCupomIDX entrada;
    while (baixo < alto) {
        const int64_t meio = baixo + (alto - baixo) / 2;
        if (!leiaEm(*indice_, meio, entrada.dados())) return -1;
        if (entrada.leia<"DIA">() < dia) baixo = meio + 1;
        else alto = meio;
    }
    return baixo;
}

bool CuponsArmazenados::leiaEntrada(int64_t posicao, RegCupomIDX& entrada) {
    return indice_ && leiaEm(*indice_, posicao, entrada.dados());
}

bool CuponsArmazenados::leiaCabecalho(int32_t chave, RegCupom& cupom) {
    if (!cupons_) return false;
    // The header after the last one read is the next coupon's, unless the file has a gap there.
    if (proximoCabecalho_ >= 0 && proximoCabecalho_ < cupons_->quantidade() &&
        leiaEm(*cupons_, proximoCabecalho_, cupom.dados()) && cupom.chave() == chave) {
        ++proximoCabecalho_;
        return true;
    }
    const int32_t posicao = BusqueRegistroPorChave(*cupons_, chave, cupom);
    if (posicao < 0) return false;
    proximoCabecalho_ = posicao + 1;
    return true;
}

CuponsArmazenados::Itens CuponsArmazenados::itensDoCupom(int32_t chave, QVector<RegCupomProduto>& itens) {
    itens.clear();
    if (!itens_) return Itens::FalhaPosicao;
    const int64_t total = itens_->quantidade();
    RegCupomProduto item;
    int64_t posicao = -1;
    // Where the last run ended starts this one when the record before it has a lower key.
    if (proximoItem_ >= 0 && proximoItem_ < total && leiaEm(*itens_, proximoItem_, item.dados()) &&
        item.chave() == chave) {
        if (chaveUltimosItens_ < chave) posicao = proximoItem_;
    }
    if (posicao < 0) {
        const int32_t achado = BusqueRegistroPorChave(*itens_, chave, item);
        if (achado == -1) return Itens::Ausentes;
        if (achado < 0) return Itens::FalhaPosicao;
        posicao = achado;
        if (!itens_->posicione(posicao)) return Itens::FalhaPosicao;
    } else if (!itens_->posicione(posicao)) {
        return Itens::FalhaPosicao;
    }
    int64_t p = posicao;
    for (; p < total; ++p) {
        if (!itens_->posicione(p) || !itens_->leia(item.dados())) continue;
        if (item.chave() != chave) break;
        itens.append(item);
    }
    proximoItem_ = p;
    chaveUltimosItens_ = chave;
    return itens.isEmpty() ? Itens::Ausentes : Itens::Encontrados;
}
