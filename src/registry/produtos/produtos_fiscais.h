#pragma once
// What the sale and the fiscal documents read about a product besides its record: groups,
// stock texts, CFOP and CST, the FCP rate in force, the auxiliary tax data of W6169004AUX.DAT
// and the ANP code table.
#include "data/records/layouts_produtos.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class Consulta;
class Transacao;

inline constexpr const char* ArquivoProdutosGrupos = "PRODUTOS_GRUPOS.DAT";
inline constexpr const char* ArquivoGrupos = "GRUPOS.DAT";
inline constexpr const char* ArquivoDadosAuxiliares = "W6169004AUX.DAT";

// Insert in key order (PRODUTOS_GRUPOS.DAT by product, GRUPOS.DAT by group); the sorted writer's
// result code.
uint8_t GraveProdutoGrupo(const RegProdutoGrupo& entrada);
uint8_t GraveGrupo(const RegGrupo& grupo);

// The subgroup and family of the product of that back-office code, with their names; zeros and
// empty names when it has none.
struct SubgrupoFamiliaProduto {
    int32_t Subgrupo = 0, Familia = 0;
    QString DescricaoSubgrupo, DescricaoFamilia;
};
SubgrupoFamiliaProduto ReturnSubgrupoFamiliaProduto(int32_t codigoPemu);

// The product's group: its first entry of its kind in PRODUTOS_GRUPOS.DAT, else the group of
// its record; 0 when none.
int32_t ReturnProdutoGrupo(const RegProduto& produto);

// The stock less the quantities that open documents of every till hold (when the server
// database answers).
Valor ReturnEstoqueDisponivelProduto(const RegProduto& produto);
// The same reading, item after item, in the server connection's shared read transaction (each
// read still sees the last committed rows). A read-only transaction started and ended for every
// item leaves the transaction page for the item's own commit to write a second time.
// The FCP rate in force for an origin, asked of a stock reading so that one statement reads both;
// aliquota stays empty when the statement failed (zero when no rate is in force).
struct PedidoAliquotaFCP {
    int32_t tipoOrigem = 0;
    int32_t origem = 0;
    std::optional<Valor> aliquota;
};
class LeituraEstoqueDisponivel {
public:
    LeituraEstoqueDisponivel();
    ~LeituraEstoqueDisponivel();
    Valor leia(const RegProduto& produto, PedidoAliquotaFCP* fcp = nullptr);
    // The same figure with the reservation of the open document under chavePropria (negative)
    // given by the caller: only the other keys' rows are read, over the two key ranges beside it.
    Valor leia(const RegProduto& produto, int32_t chavePropria, Valor reservaPropria, PedidoAliquotaFCP* fcp = nullptr);

private:
    std::unique_ptr<Consulta> consulta_, consultaFCP_;
    std::unique_ptr<Consulta> outros_, outrosFCP_;
};
// The stock, a blank and the unit of the live product of that barcode; empty when the product
// keeps no stock (services, kits, fuels, own production) or is not found.
QString ReturnTextoEstoqueProduto(Valor codigoBarra);

// Digits 1 to 4 of CST_CFOP_SAIDA, or the default CFOP when the record has none.
int32_t ReturnCFOPProduto(const RegProduto& produto);
// Digits 5 to 7 of CST_CFOP_SAIDA.
int32_t ReturnCSTProduto(const RegProduto& produto);
// Whether an NFC-e or SAT coupon takes the CFOP; warns the operator when it does not.
bool CFOPPermitidoCupomEletronico(int32_t cfop);

// Opens on the query the VIGENCIA_ALIQUOTA_FCP row of the origin in force today; true when there
// is one (its column ALIQUOTA then holds the rate).
bool ConsulteAliquotaFCP(Consulta& consulta, int32_t tipoOrigem, int32_t origem);
// The same rate read in the transaction given (zero when there is none or the read fails), by a
// statement this thread keeps prepared for its connection instead of one prepared per item.
Valor AliquotaFCPEmVigor(Transacao& transacao, int32_t tipoOrigem, int32_t origem);

// The products' auxiliary tax data, as W6169004AUX.DAT gives them.
struct DadosFiscaisProduto {
    QString CSTPIS = QStringLiteral("49"), CSTCOFINS = QStringLiteral("49");
    Valor AliquotaPIS, AliquotaCOFINS;
    QString CEST;
    QString CodigoBeneficioFiscal;    // up to 10 characters
    QString MotivoDesoneracaoICMS;
    Valor PercentualBaseMantida;
};
// Reloads W6169004AUX.DAT into cadastros(); false when the file cannot be read.
bool CarregueDadosAuxiliaresProdutos();
// The product's line; false, and the defaults (CST 49), when it has none.
bool ReturnDadosAuxiliaresProduto(const RegProduto& produto, DadosFiscaisProduto& dados);
bool ReturnDadosFiscaisProduto(int32_t codigoPemu, int tipo, DadosFiscaisProduto& dados);

// Loads the ANP codes of TABELA_AUXILIAR_MAIN into cadastros(); false without the server database.
bool ListeTabelaANP();
// The description of a 9-digit ANP code; empty when absent.
QString ReturnDescricaoANP(const QString& codigoANP);

// Opens the PRODUTOS_MAIN row of the product on the query; true when it exists (a kit never does).
bool ProdutoExisteNoBD(Consulta& consulta, int32_t index);
