#pragma once
// The station's customers: CLIENTES.DAT in the data folder, 484-byte records in ascending order
// of INDEXFIELD, with its three indexes CLIENTES.IDX (names), CLIENTES.COD (identification
// codes) and CLIENTES.CPF (CNPJ, else CPF). Every call opens, searches and closes its files and
// keeps nothing; lookups answer absent (false, 0) on any failure and show nothing. Deleted
// records are returned too: the callers decide.
//
// An index is derived data and may be stale (a customer edited since the last rebuild): a
// lookup through an index checks that the record it reaches still carries the key it was
// looked up by, so that a stale or damaged entry never hands out another customer.
#include "common/valor.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_clientes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

QString ArquivoClientes();
QString ArquivoIndiceNomesClientes();    // CLIENTES.IDX
QString ArquivoIndiceCodigosClientes();  // CLIENTES.COD
QString ArquivoIndiceCPFClientes();      // CLIENTES.CPF

// Customer types (TIPO).
namespace TipoCliente {
inline constexpr int16_t Correntista = 0;
inline constexpr int16_t ValeFrete = 1;
inline constexpr int16_t ChequeAutorizado = 2;
inline constexpr int16_t PagamentoAntecipado = 3;
inline constexpr int16_t AVista = 4;
}  // namespace TipoCliente
// "CORRENTISTA", "VALE-FRETE", ...; empty for a type the table lacks.
QString DescricaoTipoCliente(int tipo);

// How a lookup ended, for the callers that tell the operator why a customer was not read.
enum class BuscaCliente {
    Encontrado,
    Ausente,        // no record or entry has the key
    SemArquivo,     // the file or its index could not be opened
    ErroLeitura,    // a positioning or read failed
    Inconsistente,  // the entry leads to a record of another key (a stale or damaged index)
};

BuscaCliente BusqueCliente_ByIndex(int32_t indice, RegCliente& cliente);
BuscaCliente BusqueCliente_ByCodigo(Valor codigo, RegCliente& cliente);
BuscaCliente BusqueCliente_ByCPFCNPJ(Valor documento, RegCliente& cliente);

bool ReturnCliente_ByIndex(RegCliente& cliente, int32_t indice);
bool ReturnCliente_ByCodigo(RegCliente& cliente, Valor codigo);
// The INDEXFIELD of the first CLIENTES.COD entry of the code; 0 when none.
int32_t ReturnIndexCliente_ByCodigo(Valor codigo);
// The first customer of the document's run of entries whose record can be read.
bool ReturnCliente_ByCPFCNPJ(RegCliente& cliente, Valor documento);
// The INDEXFIELD of every entry of the document, in index order, as decimal texts.
void ListeCPFCNPJClientes(QStringList& lista, Valor documento);
// Scans CLIENTES.DAT from the start; unreadable records are passed over.
bool ReturnCliente_ByCodigoPemu(RegCliente& cliente, int32_t codigoPemu);
int32_t ReturnIndexCliente_ByCodigoPemu(int32_t codigoPemu);

// The record index for a new customer: 1 for a missing or empty file, -1 when the last record
// cannot be read.
int32_t ReturnNextCodCliente();

// SALDO += sinal × valor, in place. The read, the sum and the write run under the network lock
// of the customer file, so two tills never lose each other's update. True without touching the
// file when the customer-balance setting is off.
bool AtualizeSaldoCliente(int32_t indice, int sinal, Valor valor);

// Every field zero or empty, TIPO 4.
void LimpeRegistroCliente(RegCliente& cliente);
bool ClienteOpcaoDigito2(int32_t opcoes);
bool ClienteExigeNFe(int32_t opcoes);
// OPCOES with digit d (1 to 8) set on or off.
int32_t DefinaDigitoOpcaoCliente(int32_t opcoes, int digito, bool ligado);
bool ClienteParceiroZumpy(const RegCliente& cliente);

// The document value: the digits of CNPJ when it is not empty, else of CPF; 0 without digits.
Valor DocumentoCliente(const RegCliente& cliente);
Valor DocumentoDeTexto(const QString& texto);

// The per-customer parameters the import loads ("code=value" lines), and the value of a code.
QStringList& ParametrosClientes();
QString ReturnParametroCliente(int32_t codigoPemu);

// Customer settings of CONFIG.INI that this area reads.
struct ConfigClientes {
    bool SaldoClientes = true;        // balances change with sales and payments
    bool CadastroSoGerencial = false; // registry data changed only at the back office
    bool ClientesSoImportados = false;
    bool ExibirLimiteCredito = false;
    bool PlacaAlfanumerica = false;
    bool SomentePlacasCadastradas = false;
    bool HistoricoConsumo = false;
    bool DigitoVerificadorCodigo = false;
    int ExigirPlaca = 0;              // 1: a plate of at least 5 characters is required
};
ConfigClientes& configClientes();
// From the CONFIG.INI lines; missing keys keep the defaults.
ConfigClientes LeiaConfigClientes(const QStringList& config);
// Loads CONFIG.INI into configClientes(); false when it could not be read (defaults kept).
bool CarregueConfigClientes();

int TamanhoRegistroCliente();
bool SalveVersaoClientes();
int LeiaVersaoClientes();
// The stamp's read and write given to the start-up's version check.
void RegistreVersaoClientes();

// The first entry of a 64-bit-keyed index (CLIENTES.COD, CLIENTES.CPF) whose key is chave:
// its position, -1 absent, -2 the first positioning failed, -3 a read failed.
int32_t BusqueChaveCliente(ArquivoRegistros& indice, Valor chave, RegCodigoCliente& entrada);
