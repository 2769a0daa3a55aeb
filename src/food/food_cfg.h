#pragma once
// The food-service settings the back office exports for each till (WC61693663.DAT in the data
// folder): the tables ("MESA") and comandas ("COMANDA") usable as accounts, with their hall and
// service percentage, the product that carries the service charge, and the keypad settings of
// the order pads. Loaded whole on each load; the order-pad thread reads it while the main
// thread may load it again, so every reader and the swap of a load take the one lock.
#include "common/valor.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct DefinicaoMesaComanda {
    QString Identificacao;  // upper case; before expansion a range written first-last
    QString IndexField;     // the same text; its integer value is the definition's key
    QString Tipo;           // "MESA" or "COMANDA"
    QString Sessao;         // hall number
    QString PercentualServico = QStringLiteral("0,0");
    QString PrecoEspAberturaConsumo = QStringLiteral("T");
    // A special-price rule; no rule while Tabela is empty.
    QString Tabela, DiaSemana, DataDe, DataAte, HoraDe, HoraAte;
};

// The special prices of a shift (cash register), by its name.
struct RegraTurno {
    QString Nome;
    QString Tabela, DiaSemana, DataDe, DataAte, HoraDe, HoraAte;
};

// What a food till switches off of the fuel station in the areas above this one: the item
// surcharge setting and the automatic coupon emission. The program installs it.
struct ServicosFood {
    std::function<void()> DesligueRecursosPosto;
};
ServicosFood& servicosFood();

// The back office's general options that food accounts follow; the general options' loader sets
// them each time it reads its file.
struct OpcoesGeraisFood {
    // Food accounts ask for a delivery place.
    bool SolicitarLocalEntrega = true;
    // A pre-sale till asks the account's settings before its first item.
    bool DefinicoesContaNaAberturaMesa = false;
};
OpcoesGeraisFood& opcoesGeraisFood();

// A till runs in food mode when the back office turns accounts on (pre-sale options) and its
// food settings name it: a section "PDV=" + this machine; the pre-sale tills (/PV, /COMANDA)
// also under "PDV=TODOS". A station that only lends its tables to those tills keeps its pumps.
bool EstacaoEmModoFood(bool tillPreVenda);

class TFoodCFG {
public:
    static constexpr const char* ArquivoConfiguracoes = "WC61693663.DAT";

    // Loads the data folder's export file and writes the usable numbers to COMANDAS.TXT; false,
    // after its own error box, when no number is usable.
    bool CarregueComandasDisponiveis();
    // The load itself into the given list; true when at least one definition exists.
    bool CarregueConfiguracoesFood(const QString& arquivo, QStringList& comandas);

    // The identification (trimmed by the caller) normalised in place: a turnstile's letter
    // dropped, padded to the comanda digits; true when it is a usable number.
    bool ComandaValida(QString& identificacao) const;
    // "MESA", "COMANDA", or "CONTA" for an identification without a definition.
    QString TipoDaMesaComanda(const QString& identificacao) const;
    int32_t IndexFieldDaMesaComanda(const QString& identificacao) const;
    int32_t SessaoDaMesaComanda(const QString& identificacao) const;
    Valor PercentualServicoMesaComanda(const QString& identificacao) const;
    // The account's special-price rules are judged at its opening (else at the moment of the sale).
    bool PrecoEspecialPelaAbertura(const QString& identificacao) const;

    void LimpeContaAtual();
    void LimpeConfiguracoes();
    // In food mode: no pump automation, no item surcharge, no automatic coupon emission.
    void DesligueRecursosPostoModoFood();
    // A load of this process is running (the load handles events while it waits).
    bool CarregandoConfiguracoes() const { return carregando_; }

    // The definitions mirrored for the database side (FOOD_MESACOMANDA, FOOD_MESACOMANDA_PE) when
    // the export file changed since the last mirror; values bound, never written into the SQL.
    bool GraveMesasComandasBD(const QString& arquivo);
    // FOOD_CFG rewritten: the pre-sale options and every key of the export file.
    bool GraveFoodCFG(const QString& arquivo);

    QStringList ComandasDisponiveis() const;
    QList<RegraTurno> RegrasTurno() const;
    QList<DefinicaoMesaComanda> Definicoes() const;
    int32_t DigitosComanda() const;
    int32_t TempoMaximoInatividade() const;

    int32_t ProdutoServico_Codigo = 0;
    int32_t ProdutoServico_IndexField = 0;
    Valor ProdutoServico_CodigoBarras;

    // The account being sold.
    bool ContaAtualEhMesa = false;
    int32_t SessaoContaAtual = 0;
    Valor PercentualServicoContaAtual;
    QStringList TabelasContaAtual;  // names of the special-price tables applied

private:
    bool carregueConfiguracoes(const QString& arquivo, QStringList& comandas);
    void graveRelatorio() const;
    const DefinicaoMesaComanda* definicao(const QString& identificacao) const;

    mutable QMutex trava_;
    QList<DefinicaoMesaComanda> definicoes_;
    QList<RegraTurno> regrasTurno_;
    QHash<QString, int> primeiraDefinicao_;  // upper-cased identification -> first row
    QStringList comandas_;
    QSet<QString> comandasMaiusculas_;
    int32_t digitosComanda_ = 0;
    int32_t tempoMaximoInatividade_ = 60;
    bool carregando_ = false;
};

TFoodCFG& FoodCFG();
