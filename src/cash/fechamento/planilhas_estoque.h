#pragma once
// The printed stock sheets: the count sheet of the closing's products page (80 columns), the
// stock sheet of a shift and the replenishment sheet of the base stock (132 columns, 17 cpi).
// Each is a list of 66-row pages shown in the report preview, which prints or saves them.
#include <QString>
#include <QStringList>

#include <cstdint>

class ContagemEstoque;

inline constexpr int LinhasPaginaPlanilha = 66;

// The count sheet: the rows that must be counted (all when none is required), with the register
// and the responsible of the closing in the heading.
QStringList GerePlanilhaContagem(const ContagemEstoque& contagem, const QString& caixa, const QString& func);
void ImprimaPlanilhaContagem(const ContagemEstoque& contagem, const QString& caixa, const QString& func);

// The stock sheet of a shift: its products at the opening (inicial) or now, of the groups in
// grupos (keys wrapped in 0xFE; empty: every group); without todos a product with no stock is
// left out. linhasECF receives the same sheet in the fiscal printer's width. False, with the
// message shown, when the shift or the products are missing.
bool GerePlanilhaEstoque(int32_t turno, const QString& grupos, bool todos, bool inicial, QStringList& paginas,
                         QStringList& linhasECF);
bool ImprimaPlanilhaEstoque(int32_t turno, const QString& grupos, bool todos, bool inicial);

// The replenishment sheet: the products with a base stock and what is missing to reach it (only
// those that miss some with soFaltantes).
bool GereReposicaoEstoque(const QString& grupos, bool soFaltantes, QStringList& paginas);
bool ImprimaReposicaoEstoque(const QString& grupos, bool soFaltantes);

// The pick of the shop products' groups: false when cancelled; grupos empty for every group.
bool EscolhaGruposProdutos(QString& grupos);
