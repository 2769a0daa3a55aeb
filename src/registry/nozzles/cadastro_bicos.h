#pragma once
// The nozzle registry form "Bicos" without its window: the fuel products with their nozzles, the
// nozzles without a product, the fields of the nozzle on show, its modes and what each button
// does. A changed nozzle is rewritten in its place (a failed write never loses it), keeping the
// values the form does not show; a sale code another live nozzle uses is refused on a change too.
#include "common/valor.h"
#include "data/records/layouts_bicos.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct ProdutoBicos {
    int32_t chave = 0;
    QString descricao;
    std::vector<std::pair<int32_t, QString>> bicos;  // key, identification
};

class CadastroBicos {
public:
    // The station's registries belong to the back office: every change is refused.
    bool somenteGerencial = false;
    // Saving a changed nozzle is refused while a register is open (the caller's check, which
    // shows its own message).
    std::function<bool()> exigirCaixasEncerrados;

    // ListeProdutosBicos + ListeBicosNaArvore; a product list that failed to load unlinks nothing.
    void carregue();
    std::vector<ProdutoBicos> produtos;
    std::vector<std::pair<int32_t, QString>> disponiveis;
    bool produtosCarregados = false;

    // The fields.
    QString Codigo, Id, ini, Atual, Maximo, Produto;
    bool PrecoDiferenciado = false;
    int32_t Cod = 0, CodProduto = 0;
    bool corrompido = false;
    bool editando = false;

    void ExibaBico(int32_t chave);
    void novo();     // F2
    bool altere();   // F5
    void cancele();  // F6
    bool salve();    // F4
    bool exclua();   // F8, after the question
    // Drag and drop: a nozzle to a product (0 back to the available ones).
    bool vincule(int32_t chave, int32_t produto);
    // Leaving the sale code: three digits, 0 becomes the next free number.
    void saiaCodigo();
    // Ctrl+Alt+A: a nozzle shown without an initial totalizer gets one, after the Master
    // password; the value is added to its stored current totalizer. True when it was.
    bool corrijaEncerranteInicial();
    // Asks the Master password; none installed (no password set) refuses the correction.
    std::function<bool()> confirmeSenhaMaster;

private:
    bool recuse() const;
    bool valide() const;
    RegBico monte() const;
    RegBico guardado_;
};
