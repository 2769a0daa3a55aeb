#pragma once
// The register of the paper consumer invoices (modelo 2, série D) in the local database:
// NFD_MAIN with its items NFD_ITENS, keys from NFD_G1. An invoice is written in one transaction
// (header and every item, or nothing); its stored total is the sum of its items' totals, each
// taken to the cent; its number is kept unique by the database, so a save repeated after a
// failure or a crash never stores the invoice twice. The last numbers typed are proposed from
// WC6169NSD.SET in the data folder. The shop products it sells leave the stock once it stands.
#include "common/valor.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct ItemNotaSerieD {
    int tipo = 0;  // 0 product, 1 fuel, 2 service
    int32_t codigo = 0;  // back-office code (for a fuel, its nozzle's)
    Valor aliquota, precoUnitario, custoUnitario, quantidade, total;
    bool substituicao = false;
    int32_t abastecimento = 0, dataAutomacao = 0, horaAutomacao = 0, bicoIndice = 0;
    Valor encerranteFinal;
    int32_t produtoIndice = -1;  // not stored: the product read again for the stock
};

struct NotaSerieD {
    int32_t chave = 0;
    int32_t caixa = 0, pdv = 0;
    int status = 0;  // above 0: cancelled
    int32_t dataEmissao = 0;  // day number
    int32_t horaEmissao = 0;  // seconds since midnight
    int32_t numero = 0;
    QString subserie;
    int32_t cfop = 0, cst = 0;
    int32_t cliente = 0;  // back-office code, 0 for a consumer by name only
    QString clienteNome, clienteCpfCnpj;
    int32_t vendedor = 0;
    Valor total;  // as stored; a new invoice's is worked out from its items
    QVector<ItemNotaSerieD> itens;
    QString motivoCancelamento;
};

// An item's total to the cent, and the invoice's: the sum of those.
Valor TotalItemNotaSerieD(const ItemNotaSerieD& item);
Valor TotalNotaSerieD(const QVector<ItemNotaSerieD>& itens);

enum class GravacaoNotaSerieD { Gravada, NumeroUtilizado, ChaveInvalida, FalhaMain, FalhaItens, FalhaConfirmacao };

// Some invoice (of any terminal, register or series) carries the number.
bool NumeroNotaSerieDUtilizado(int32_t numero);
// Stores a new invoice: its key taken, then the header and the items in one transaction. The
// key and total are set on the invoice; the database's message, when there is one, in *erro.
// `antesDaTransacao` runs once the key is known (the proposal file is written there).
GravacaoNotaSerieD GraveNotaSerieD(NotaSerieD& nota, QString* erro = nullptr,
                                   const std::function<void(const NotaSerieD&)>& antesDaTransacao = {});
// The invoice of that key with its items, in stored order; false when there is none.
bool LeiaNotaSerieD(int32_t chave, NotaSerieD& nota);

// A row of the list: the invoices of one terminal and register, by number.
struct LinhaNotaSerieD {
    int32_t numero = 0, chave = 0, dataEmissao = 0;
    int status = 0;
    QString serie, subserie, clienteNome;
    Valor total;
};
// Up to `quantidade` invoices of the terminal and register whose number is above (acima) or
// below the given one, the nearest first.
QVector<LinhaNotaSerieD> ListeNotasSerieD(int32_t pdv, int32_t caixa, int32_t numero, bool acima, int quantidade);

// The proposal file: the last number, sub-series, CFOP and CST typed on a save.
struct ConfiguracaoNSD {
    int32_t numero = 0;
    QString subserie, cfop, cst;
};
bool GraveConfiguracaoNSD(const ConfiguracaoNSD& c);
bool CarregueConfiguracaoNSD(ConfiguracaoNSD& c);

// --- Seam for the crash tests: called between the steps of a save with its marker -------------
void instalePassoNotaSerieD(std::function<void(const char* passo)> passo);
