#include "cash/relatorio/leitura_turno.h"

#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>
#include <QUuid>

int LarguraRelatorioCaixa() {
    const int colunas = frmMain().ColunasECF;
    return colunas > 0 ? colunas : 40;
}


namespace relatorio_caixa {

ArquivoChave::ArquivoChave(const QString& nome, int tamanho)
    : a_(nome.isEmpty() ? nullptr : abraArquivoRegistros(nome, tamanho, ModoAbertura::Leitura)), tamanho_(tamanho) {}

ArquivoChave::~ArquivoChave() = default;

bool ArquivoChave::busque(int32_t chave, char* registro) {
    if (!a_) return false;
    if (BusqueRegistroPorChave(*a_, chave, registro) < 0) return false;
    int32_t lida = 0;
    memcpy(&lida, registro, sizeof lida);
    return lida == chave;
}

QList<QByteArray> ArquivoChave::todos(int32_t chave) {
    QList<QByteArray> lista;
    QByteArray r(tamanho_, '\0');
    if (!busque(chave, r.data())) return lista;
    for (;;) {
        int32_t lida = 0;
        memcpy(&lida, r.constData(), sizeof lida);
        if (lida != chave) break;
        lista << r;
        if (a_->posicao() >= a_->quantidade() || !a_->leia(r.data())) break;
    }
    return lista;
}

QList<QByteArray> ArquivoChave::arquivo() {
    QList<QByteArray> lista;
    if (!a_ || !a_->posicione(0)) return lista;
    const int64_t n = a_->quantidade();
    QByteArray r(tamanho_, '\0');
    for (int64_t i = 0; i < n; ++i) {
        if (!a_->leia(r.data())) continue;
        lista << r;
    }
    return lista;
}

QHash<int32_t, QList<QByteArray>> ArquivoChave::faixa(const QList<int32_t>& chaves) {
    QHash<int32_t, QList<QByteArray>> mapa;
    if (!a_ || chaves.isEmpty()) return mapa;
    const QSet<int32_t> procuradas(chaves.cbegin(), chaves.cend());
    const int32_t ultima = chaves.last();
    QByteArray r(tamanho_, '\0');
    int64_t inicio = -1;
    for (int32_t chave : chaves) {
        const int32_t p = BusqueRegistroPorChave(*a_, chave, r.data());
        if (p >= 0) {
            inicio = p;
            break;
        }
        if (p < -1) return mapa;
    }
    if (inicio < 0) return mapa;
    constexpr int64_t Bloco = 512;
    const int64_t n = a_->quantidade();
    QByteArray bloco;
    for (int64_t p = inicio; p < n;) {
        const int64_t k = qMin(Bloco, n - p);
        bloco.resize(k * tamanho_);
        if (!a_->posicione(p) || !a_->leia(bloco.data(), k)) break;
        for (int64_t i = 0; i < k; ++i) {
            int32_t chave = 0;
            memcpy(&chave, bloco.constData() + i * tamanho_, sizeof chave);
            if (chave > ultima) return mapa;
            if (procuradas.contains(chave)) mapa[chave] << bloco.mid(i * tamanho_, tamanho_);
        }
        p += k;
    }
    return mapa;
}

// A document whose use the tax authority denied stays in the files but sold nothing.
bool CupomDenegado(const RegCupom& cupom) { return cupom.leia<"OUTROS_DADOS_ADICIONAIS">().parteInteira() == 1004; }

ArquivosCuponsTurno::ArquivosCuponsTurno(int32_t turno, const CopiaCuponsTurno& copia) {
    const EstadoMain& e = frmMain();
    cupons = caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT"));
    itens = caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT"));
    if (turno < PrimeiroCodigoTurnoTabela || !copia) return;
    const QString pasta = caminho(e.PastaDados, QStringLiteral("BDTEMP"));
    QDir().mkpath(pasta);
    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    const QString cab = caminho(pasta, QStringLiteral("CM_") + marca + QStringLiteral(".TMP"));
    const QString its = caminho(pasta, QStringLiteral("CP_") + marca + QStringLiteral(".TMP"));
    if (copia(turno, cab, its)) {
        cupons = cab;
        itens = its;
        copias = true;
    } else {
        QFile::remove(cab);
        QFile::remove(its);
    }
}

ArquivosCuponsTurno::~ArquivosCuponsTurno() {
    if (!copias) return;
    QFile::remove(cupons);
    QFile::remove(itens);
}

namespace {
QString dadosRelatorio(const char* nome) { return caminho(frmMain().PastaDados, QString::fromLatin1(nome)); }
}  // namespace

LeituraTurno::LeituraTurno(int32_t turno, const QString& arquivoCupons, const QString& arquivoItens)
    : turno_(turno),
      cupons_(arquivoCupons, RegCupom::Tamanho),
      itens_(arquivoItens, RegCupomProduto::Tamanho),
      bicos_(dadosRelatorio("BICOS.DAT"), RegBico::Tamanho),
      produtos_(dadosRelatorio("PRODUTOS.DAT"), RegProduto::Tamanho),
      grupos_(dadosRelatorio("PRODUTOS_GRUPOS.DAT"), RegProdutoGrupo::Tamanho) {}

LeituraTurno::~LeituraTurno() = default;

void LeituraTurno::precarregue(const QList<int32_t>& chaves) {
    cupomCache_ = cupons_.faixa(chaves);
    itensCache_ = itens_.faixa(chaves);
    precarregado_ = true;
}

bool LeituraTurno::cupom(int32_t chave, RegCupom& cupom) {
    if (precarregado_) {
        auto i = cupomCache_.constFind(chave);
        if (i != cupomCache_.constEnd()) {
            cupom = RegCupom::deBytes(i->first());
            return true;
        }
    }
    return cupons_.busque(chave, cupom.dados());
}

QList<RegCupomProduto> LeituraTurno::itens(int32_t chave) {
    QList<RegCupomProduto> lista;
    if (precarregado_) {
        for (const QByteArray& b : itensCache_.value(chave)) lista << RegCupomProduto::deBytes(b);
        if (!lista.isEmpty() || itensCache_.contains(chave) || cupomCache_.contains(chave)) return lista;
    }
    for (const QByteArray& b : itens_.todos(chave)) lista << RegCupomProduto::deBytes(b);
    return lista;
}

Bico LeituraTurno::bico(int32_t indice) {
    auto i = cacheBicos_.constFind(indice);
    if (i != cacheBicos_.constEnd()) return *i;
    Bico b;
    RegBico r;
    if (bicos_.busque(indice, r.dados())) {
        b.achado = true;
        b.numero = r.leia<"CodigoVenda">();
        b.produto = r.leia<"CodProduto">();
        b.descricao = r.leia<"Identificacao">();
        b.sigla = r.leia<"SiglaTanque">();
        b.inicial = r.leia<"EncerranteInicial">();
        b.atual = r.leia<"EncerranteAtual">();
    }
    cacheBicos_.insert(indice, b);
    return b;
}

bool LeituraTurno::produto(int32_t indice, QString& descricao, int& unidade, Valor& preco) {
    RegProduto p;
    if (!produtos_.busque(indice, p.dados())) return false;
    descricao = p.leia<"DESCRICAO">();
    unidade = p.leia<"UNIDADE">();
    preco = p.leia<"VENDAFINAL">();
    return true;
}

QString LeituraTurno::grupoProduto(int32_t indice) {
    RegProdutoGrupo g;
    if (!grupos_.busque(indice, g.dados())) return QStringLiteral("GRUPO NAO DISPONIVEL");
    return g.leia<"NOMEGRUPO">().trimmed();
}

bool LeituraTurno::forma(int32_t indice, QString& descricao, int& tipo) {
    RegFormaPagamento f;
    if (indice <= 0 || !ReturnFormaPagamento_ByIndex(indice, f) || f.chave() != indice) return false;
    descricao = f.leia<"DESCRICAO">();
    tipo = f.leia<"TIPO">();
    return true;
}

bool LeituraTurno::funcionarioPemu(int32_t codigoPemu, QString& nome, int32_t& codigo) {
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorCodigoPemu(codigoPemu, f)) return false;
    nome = f.Nome;
    codigo = f.Codigo;
    return true;
}

QString LeituraTurno::funcionarioIndice(int32_t indice) {
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorIndice(indice, f)) return {};
    return f.Nome;
}

}  // namespace relatorio_caixa
