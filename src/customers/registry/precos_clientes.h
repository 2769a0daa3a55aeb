#pragma once
// A customer's special prices: his links to price groups (CLIENTES_GRUPO_PRECOS.DAT), the groups'
// rules (GRUPOS_PRECOS_PRODUTOS.DAT) and the choice of group by form of payment
// (CLIENTES_GRUPO_PRECOSMP.DAT), handed to the sales screen as its three lists.
#include "common/valor.h"
#include "registry/precos/precos_especiais.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

QString ArquivoClientesGrupoPrecos();    // CLIENTES_GRUPO_PRECOS.DAT
QString ArquivoClientesGrupoPrecosMP();  // CLIENTES_GRUPO_PRECOSMP.DAT

// What the sales screen is doing when a customer's tables are loaded, and what the load leaves
// for it. Without a screen (the handheld pages) the tables load whole.
struct VendaPrecosCliente {
    bool telaAberta = false;
    int32_t formaPreSelecionada = 0;       // the sale's pre-selected payment form, 0 none
    QString descricaoFormaPreSelecionada;
    bool semEscolhasCliente = false;       // the screen's mode without customer choices
    // The choice of payment form for the customer's rule ("þgroup|kind|...þ" entries): the
    // form's record index (0 or less: none) and the chosen groups ("þ"-wrapped).
    std::function<int32_t(const QString& regra, QString& grupos)> escolhaFormaPagamento;

    int32_t formaEscolhida = 0;     // the form chosen here
    bool exibicaoPorGrupo = false;  // a loaded group asks for its own display
};

// Loads the customer's rules into the table (item rules sorted, set keys and rules, the first
// group's password, the label); true when any item rule or set key was loaded.
bool CarregueTabelasPrecoEspecialCliente(int32_t codigoPemu, TabelaPrecoEspecial& tabela,
                                         VendaPrecosCliente* venda = nullptr);
// Some link names an existing group that has rules.
bool ClientePossuiTabelaPrecoEspecial(int32_t codigoPemu);

// The lists loaded from CLIENTES_GRUPO_PRECOSMP.DAT: customer codes and their entries.
struct GruposPrecoMP {
    QStringList codigos, entradas;
};
GruposPrecoMP& gruposPrecoMP();
// The check pair of CLIENTES_GRUPO_PRECOSMP.DAT, the same where it is written (the data update).
inline constexpr int ParametroGruposPrecoMP1 = 14, ParametroGruposPrecoMP2 = 11;
void ListeGruposPrecoMP(QStringList& codigos, QStringList& entradas);
// The customer's entries with "|" as "þ" and ";" as "|"; empty when he has none.
QString ReturnTabelasPrecoCliente(int32_t codigoPemu);
// "þkindþ" per distinct payment modality above 0 of the customer's entries.
QString ListeModalidadesCliente(int32_t codigoPemu);

// The special unit price of a rule on a base price b and a cost price c; 0 when the rule gives none.
Valor PrecoEspecialRegra(const QString& regra, Valor valor, Valor base, Valor custo);
// The special total of a fuel sale at a nozzle; the default total when no rule applies.
Valor CalculePrecoEspecialCliente(int32_t codigoPemu, int32_t codigoVendaBico, Valor& precoUnitario,
                                  Valor totalPadrao, Valor quantidade, Valor precoBase);
