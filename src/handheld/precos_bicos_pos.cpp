#include "handheld/precos_bicos_pos.h"

#include "common/campos.h"
#include "common/valores.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"

#include <QMutexLocker>

namespace {

const QChar Fe(0xFE);

int32_t CodigoPemuProduto(int32_t indiceProduto) {
    RegProduto produto;
    if (indiceProduto <= 0 || !ReturnProdutoMain_ByIndex(indiceProduto, produto)) return 0;
    return produto.leia<"CODIGOPEMU">();
}

// The product entries (kind "1") of a group into the rules.
void CarregueGrupo(int32_t grupo, QHash<QString, PrecosEspeciaisPOS::Regra>& regras) {
    if (grupo <= 0) return;
    TabelaPrecoEspecial tabela;
    if (!CarregueTabelaPrecoEspecialFormaPagamento(grupo, tabela)) return;
    QStringList campos;
    for (const QString& linha : tabela.PrecosEspeciaisProduto) {
        SepareCamposMinimo(Fe, linha, campos, 4);
        if (campos[1].trimmed() != QLatin1String("1")) continue;
        regras.insert(PrecosEspeciaisPOS::Chave(grupo, campos[0].trimmed().toInt()),
                      {campos[2].trimmed().toUpper(), TextoToValor3Dec(campos[3].trimmed())});
    }
}

Valor Cem() { return Valor::deInteiro(100); }

Valor Percentual(Valor preco, Valor percentual) {
    return ArredondeValor(3, preco.vezes(Cem() + percentual).divididoPor(Cem()));
}

}  // namespace

QString PrecosEspeciaisPOS::Chave(int32_t grupo, int32_t produto) {
    return Fe + QString::number(grupo) + Fe + Fe + QString::number(produto) + Fe;
}

void PrecosEspeciaisPOS::AtualizePrecosEspeciaisBicos(int32_t grupoDebito, int32_t grupoCredito) {
    QHash<int32_t, Bico> bicos;
    QList<RegBico> registros;
    if (ListeRegistrosBicos(registros))
        for (const RegBico& b : registros) {
            if (b.leia<"DELETED">() || b.leia<"INDEXFIELD">() <= 0) continue;
            const int32_t numero = b.leia<"CodigoVenda">();
            if (!bicos.contains(numero))
                bicos.insert(numero, {QString(b.leia<"Hexa">()), CodigoPemuProduto(b.leia<"CodProduto">())});
        }
    QHash<QString, Regra> regras;
    CarregueGrupo(grupoDebito, regras);
    CarregueGrupo(grupoCredito, regras);
    QString descricao;
    RegFormaPagamento dinheiro;
    const int32_t indiceDinheiro = ReturnFormaDinheiro(descricao);
    if (indiceDinheiro > 0 && ReturnFormaPagamento_ByIndex(indiceDinheiro, dinheiro))
        CarregueGrupo(dinheiro.leia<"CODTABELAPRECOESPECIAL">(), regras);
    QMutexLocker l(&trava_);
    bicos_ = std::move(bicos);
    regras_ = std::move(regras);
}

int32_t PrecosEspeciaisPOS::ProdutoDoBico(int32_t bico) const {
    QMutexLocker l(&trava_);
    return bicos_.value(bico).produto;
}

QString PrecosEspeciaisPOS::CodigoHexaDoBico(int32_t bico) const {
    QMutexLocker l(&trava_);
    return bicos_.value(bico).hexa;
}

Valor PrecosEspeciaisPOS::PrecoDaRegra(const Regra& r, Valor p, Valor custo) {
    const Valor v = r.valor;
    if (r.tipo == QLatin1String("VF")) return v;
    if (r.tipo == QLatin1String("AV")) return p + v;
    if (r.tipo == QLatin1String("DV")) return p - v;
    if (r.tipo == QLatin1String("AP")) return Percentual(p, v);
    if (r.tipo == QLatin1String("DP")) return Percentual(p, -v);
    if (custo <= Valor()) return Valor();
    if (r.tipo == QLatin1String("PC")) return custo;
    if (r.tipo == QLatin1String("A1")) return custo + v;
    if (r.tipo == QLatin1String("A2")) return Percentual(custo, v);
    return Valor();
}

Valor PrecosEspeciaisPOS::CalculePrecoEspecial(int32_t grupo, int32_t bico, Valor ppl, Valor total, Valor quantidade,
                                               Valor& pplSaida) const {
    pplSaida = ppl;
    CalculeQuantidadePeloTotal(quantidade, total, ppl);
    const int32_t produto = ProdutoDoBico(bico);
    if (produto == 0) return total;
    Regra regra;
    {
        QMutexLocker l(&trava_);
        const auto it = regras_.constFind(Chave(grupo, produto));
        if (it == regras_.constEnd()) return total;
        regra = *it;
    }
    Valor custo;
    if (regra.tipo == QLatin1String("PC") || regra.tipo == QLatin1String("A1") || regra.tipo == QLatin1String("A2")) {
        RegProduto p;
        if (ReturnProdutoMain_ByCodigoPemu(produto, 1, p)) custo = p.leia<"PRECOCUSTO">();
    }
    const Valor novo = PrecoDaRegra(regra, ppl, custo);
    if (novo <= Valor()) return total;
    pplSaida = novo;
    return TextoToValor(ValorToTexto(novo.vezes(quantidade)));
}

BicoPorHexa LocalizeBicoPorHexa(const QString& hexa) {
    BicoPorHexa r;
    RegBico b;
    if (!ReturnBico_ByHexa(hexa, b)) return r;
    r.encontrado = true;
    r.indice = b.leia<"INDEXFIELD">();
    r.numero = b.leia<"CodigoVenda">();
    r.combustivel = CodigoPemuProduto(b.leia<"CodProduto">());
    r.sigla = QString(b.leia<"SiglaTanque">()).trimmed();
    r.descricao = QString(b.leia<"Identificacao">()).trimmed();
    return r;
}
