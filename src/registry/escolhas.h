#pragma once
// The pick lists of the registries. Each builds its rows and asks the operator seam for a
// choice (operador(), TipoPedido::Escolha), the row whose text begins with the given text
// preselected.
#include <QString>
#include <QStringList>

#include <cstdint>

// The row chosen, -1 when cancelled. The one place the registries' pick lists reach the
// operator, so that the shared pick-list dialog replaces the plain choice here alone.
int EscolhaNaLista(const QString& titulo, const QStringList& linhas, int preselecionada);
// The first row that begins with the text (case and accents ignored); 0 when none does.
int LinhaPreselecionada(const QStringList& linhas, const QString& texto);

// The live employees, "code - name", the one whose name begins with the text preselected; the
// record index chosen, -1 when cancelled or none is registered; codigo, when given, receives
// the chosen one's identification code.
int32_t EscolhaFuncionario(const QString& texto, int32_t* codigo = nullptr);
// The live shop products and services of PRODUTOS.IDX; the key chosen, 0 or less when none.
int32_t EscolhaProduto(const QString& texto);
// The same with the fuels; tipo receives 0 for a product, 1 for a fuel.
int32_t EscolhaProdutoOuCombustivel(const QString& texto, int& tipo);
// The active kits; the kit id chosen, 0 or less when none. Without kits it says so.
int32_t EscolhaKitProdutos(const QString& texto);
// The live payment forms; the customer voucher (1000) only when offered, the freight voucher
// (1001) only when allowed, 1003 never. The key chosen, -1 when cancelled.
int32_t EscolhaFormaPagamento(const QString& texto, bool ofereceValeCliente, bool permiteValeFrete,
                              int32_t convenio);
