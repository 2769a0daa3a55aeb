#include "registry/escolhas.h"

#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

namespace {

QString codigoBarras(Valor codigo) { return IntToStrZeros(14, codigo.parteInteira()); }

// The rows of the description index that aceita takes, with their keys and kinds.
void linhasProdutos(const std::function<bool(int tipo)>& aceita, QStringList& linhas, QList<int32_t>& chaves,
                    QList<int>& tipos) {
    VarraArquivo<LayoutIndiceDescricaoProduto>(
        ArquivoDados(ArquivoIndiceDescricao), [&](const RegIndiceDescricaoProduto& e, int64_t) {
            const int tipo = e.leia<"TIPO">();
            if (aceita(tipo)) {
                linhas << AlinheTextoEsquerda(e.leia<"DESCRICAO">(), 45) + ' ' + codigoBarras(e.leia<"CODIGOBARRA">());
                chaves << e.leia<"INDEXFIELD">();
                tipos << tipo;
            }
            return false;
        });
}

}  // namespace

int EscolhaNaLista(const QString& titulo, const QStringList& linhas, int preselecionada) {
    PedidoOperador pedido;
    pedido.tipo = TipoPedido::Escolha;
    pedido.titulo = titulo;
    pedido.botoes = linhas;
    pedido.padrao = preselecionada;
    const RespostaOperador r = operador().responda(pedido);
    return r.codigo >= 0 && r.codigo < linhas.size() ? r.codigo : -1;
}

int LinhaPreselecionada(const QStringList& linhas, const QString& texto) {
    const QString procurado = UpperCaseSemAcentos(texto.trimmed());
    if (procurado.isEmpty()) return 0;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (UpperCaseSemAcentos(linhas[i]).startsWith(procurado)) return int(i);
    return 0;
}

int32_t EscolhaProduto(const QString& texto) {
    QStringList linhas;
    QList<int32_t> chaves;
    QList<int> tipos;
    linhasProdutos([](int tipo) { return tipo != 1; }, linhas, chaves, tipos);
    if (linhas.isEmpty()) return 0;
    const int i = EscolhaNaLista(QStringLiteral("Produtos"), linhas, LinhaPreselecionada(linhas, texto));
    return i < 0 ? 0 : chaves[i];
}

int32_t EscolhaProdutoOuCombustivel(const QString& texto, int& tipo) {
    QStringList linhas;
    QList<int32_t> chaves;
    QList<int> tipos;
    linhasProdutos([](int) { return true; }, linhas, chaves, tipos);
    tipo = 0;
    if (linhas.isEmpty()) return 0;
    const int i = EscolhaNaLista(QStringLiteral("Produtos e combustíveis"), linhas, LinhaPreselecionada(linhas, texto));
    if (i < 0) return 0;
    tipo = tipos[i] == 1 ? 1 : 0;
    return chaves[i];
}

int32_t EscolhaKitProdutos(const QString& texto) {
    QStringList linhas;
    QList<int32_t> ids;
    for (const QString& l : cadastros().ListaKitsProdutos) {
        if (TextoToInteiro(ReturnCampo(4, DelimitadorCampos, l).trimmed()) != 0) continue;
        linhas << AlinheTextoEsquerda(ReturnCampo(1, DelimitadorCampos, l).trimmed(), 45) + ' ' +
                      ReturnCampo(3, DelimitadorCampos, l).trimmed();
        ids << TextoToInteiro(ReturnCampo(0, DelimitadorCampos, l).trimmed());
    }
    if (linhas.isEmpty()) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Nenhum KIT de produto foi cadastrado até o momento!"));
        return 0;
    }
    const int i = EscolhaNaLista(QStringLiteral("Kits de produtos"), linhas, LinhaPreselecionada(linhas, texto));
    return i < 0 ? 0 : ids[i];
}

int32_t EscolhaFormaPagamento(const QString& texto, bool ofereceValeCliente, bool permiteValeFrete,
                              int32_t convenio) {
    QStringList linhas;
    QList<int32_t> chaves;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
        const int32_t codigo = f.leia<"CODIGOPEMU">();
        if (f.leia<"DELETED">() || codigo == CodigoFormaPemu::NuncaOferecida ||
            (codigo == CodigoFormaPemu::ValeCliente && !ofereceValeCliente) ||
            (codigo == CodigoFormaPemu::ValeFrete && !permiteValeFrete))
            return false;
        QString descricao = f.leia<"DESCRICAO">().trimmed();
        // The customer voucher of an agreement carries the agreement's number.
        if (codigo == CodigoFormaPemu::ValeCliente && convenio > 0)
            descricao += QStringLiteral(" - CONVÊNIO ") + QString::number(convenio);
        linhas << descricao;
        chaves << f.chave();
        return false;
    });
    if (linhas.isEmpty()) return -1;
    const int i = EscolhaNaLista(QStringLiteral("Formas de pagamento"), linhas, LinhaPreselecionada(linhas, texto));
    return i < 0 ? -1 : chaves[i];
}

int32_t EscolhaFuncionario(const QString& texto, int32_t* codigo) {
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    if (nomes.isEmpty()) return -1;
    QStringList linhas, porNome;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        linhas << IntToStrZeros(3, TextoToInteiro(codigos[i])) + QStringLiteral(" - ") + nomes[i].trimmed();
        porNome << nomes[i].trimmed();
    }
    const int i = EscolhaNaLista(QStringLiteral("Funcionários"), linhas, LinhaPreselecionada(porNome, texto));
    if (i < 0 || i >= indices.size()) return -1;
    if (codigo) *codigo = TextoToInteiro(codigos[i]);
    return TextoToInteiro(indices[i]);
}
