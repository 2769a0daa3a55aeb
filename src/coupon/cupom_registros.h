#pragma once
// Reading the stored coupons of the terminal: the kind of a document told by NUMERO_CCF, the
// check number of every record, the lookups by key, day and number, the last coupon of a
// terminal, the rebuild of the two date indexes, the text listings, the record-size stamps of the
// files the sales screen owns, and the last série D document. Writing belongs to the storing
// (coupon/grava_cupom.h). Every call opens the files it needs and closes them before returning;
// a missing file is not an error.
#include "data/records/layouts_cupom.h"
#include "registry/arquivos_cadastros.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "printers/documentos_nao_fiscais.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

// The files, in the PDV folder.
QString ArquivoCupomDAT();
QString ArquivoCupomProdutosDAT();
QString ArquivoCupomIDX();
QString ArquivoCupomDTM();

// --- Kind of a document (decided on NUMERO_CCF alone) -------------------------------------------
bool Cupom_IsSerieD(const RegCupom& r);
bool Cupom_IsNFeCF(const RegCupom& r);
bool Cupom_IsNFe(const RegCupom& r);
bool Cupom_IsSAT(const RegCupom& r);
bool Cupom_IsNFCe(const RegCupom& r);
bool Cupom_IsTransposicaoEstoque(const RegCupom& r);
bool Cupom_IsDFe(const RegCupom& r);         // NFC-e, NF-e or SAT CF-e
// An electronic document whose use was denied carries the refusal's status as its further
// additional-data number.
inline constexpr int32_t StatusDocumentoDenegado = 1004;
bool Cupom_UsoDenegado(const RegCupom& r);
bool Cupom_IsCupomFiscal(const RegCupom& r); // printer coupons and SAT CF-e
// The ICMS rate an item is charged at, as the legal files book it: 0 under tax substitution (the
// rate kept with the item is the chain's), for an exempt (999) or a non-taxed (998) item.
Valor AliquotaICMSDoItem(const RegCupomProduto& item);

// --- Check numbers (the CHECKSUM field itself is not covered) ----------------------------------
int32_t Cupom_CalculeCodigoVerificacao(const RegCupom& r);
int32_t CupomProduto_CalculeCodigoVerificacao(const RegCupomProduto& r);
bool Cupom_VerifiqueIntegridade(const RegCupom& r);
bool CupomProduto_VerifiqueIntegridade(const RegCupomProduto& r);
bool DocumentoNaoFiscal_VerifiqueIntegridade(const RegDocumentoNaoFiscal& r);

// --- Lookups (the output is untouched when the answer is false) ---------------------------------
bool ReturnCupom_ByIndexField(RegCupom& r, int32_t chave);
// Through CUPOM.IDX: the coupon of that issue day and number; serie above 0 also asks for
// NUMERO_SERIE_ECF read as an integer.
bool ReturnCupom_ByNumero(RegCupom& r, int32_t dia, int32_t serie, int32_t numero);
// The same with the issuing terminal (IDCOPIA) as the filter.
bool ReturnCupom_ByNumeroIdCopia(RegCupom& r, int32_t dia, int32_t pdv, int32_t numero);
// Adds to lista the key of every coupon of that issue day and number (of that terminal; below 1
// any); true when it added one.
bool ListeCupons_ByNumero(QStringList& lista, int32_t dia, int32_t pdv, int32_t numero);
// The last record of the file of that terminal with NUMERO_COO 0 or more.
bool ReturnUltimoCupom_ByPDV(int32_t pdv, RegCupom& r);
// The last record of the file with NUMERO_COO above 0.
bool ReturnUltimoCupom(RegCupom& r);
// Every item stored under a header key, in file order.
QVector<RegCupomProduto> ReturnItensCupom(int32_t chave);
// The same for a reader that must have them all: false when the item file cannot be opened or a
// read fails (a key with no items is read whole, empty).
bool LeiaItensCupom(int32_t chave, QVector<RegCupomProduto>& itens);
// The coupon of that key: Encontrado, FimDoArquivo when no record has it, SemArquivo or ErroLeitura.
FimVarredura LeiaCupom_ByIndexField(RegCupom& r, int32_t chave);

// The same two lookups for a listing that asks for many keys mostly in rising order (a day's
// coupons): each file stays open from its first successful opening, and a key is first looked for
// just after the last one found there, as the first of its run; otherwise by halving, as above.
// The answers are the ones LeiaCupom_ByIndexField and LeiaItensCupom give. An open file holds
// off the tills that store a coupon, so each is let go and opened again every
// ConsultasPorAbertura lookups: a writer waits for a few lookups, never for the whole listing.
class LeitorCupons {
public:
    static constexpr int ConsultasPorAbertura = 64;

    FimVarredura cupom(int32_t chave, RegCupom& r);
    bool itens(int32_t chave, QVector<RegCupomProduto>& itens);

private:
    static ArquivoRegistros* aberto(std::unique_ptr<ArquivoRegistros>& arquivo, int& consultas, const QString& nome,
                                    int tamanho);

    std::unique_ptr<ArquivoRegistros> cupons_, itens_;
    int consultasCupons_ = 0, consultasItens_ = 0;
    int64_t aposCupom_ = 0, aposItens_ = 0;
};

// --- Indexes rebuilt from CUPOM.DAT (written beside and moved over the old index) --------------
void RecrieIndiceCupons();
void RecrieIndiceDataCupons();

// --- Listings into the temporary folder: CUPOM.TXT and CUPOM_PRODUTOS.TXT ----------------------
void ExporteCuponsTXT();
void ExporteCuponsProdutosTXT();

// --- Record-size stamps (NAME.BD): the size, the stamp written, the stamp read (0 when none) ----
int32_t CUPOM_TamanhoRegistro();
bool CUPOM_GraveVersaoArquivo();
int32_t CUPOM_LeiaVersaoArquivo();
int32_t CUPOM_PRODUTOS_TamanhoRegistro();
bool CUPOM_PRODUTOS_GraveVersaoArquivo();
int32_t CUPOM_PRODUTOS_LeiaVersaoArquivo();
int32_t GRUPOS_PRECOS_TamanhoRegistro();
bool GRUPOS_PRECOS_GraveVersaoArquivo();
int32_t GRUPOS_PRECOS_LeiaVersaoArquivo();
int32_t W6169153_TamanhoRegistro();
bool W6169153_GraveVersaoArquivo();
int32_t W6169153_LeiaVersaoArquivo();
int32_t W6169013_TamanhoRegistro();
bool W6169013_GraveVersaoArquivo();
int32_t W6169013_LeiaVersaoArquivo();
int32_t INFORMACOESCOMPLEMENTARES_TamanhoRegistro();
bool INFORMACOESCOMPLEMENTARES_GraveVersaoArquivo();
int32_t INFORMACOESCOMPLEMENTARES_LeiaVersaoArquivo();
int32_t W6169132_TamanhoRegistro();
bool W6169132_GraveVersaoArquivo();
int32_t W6169132_LeiaVersaoArquivo();

// --- The last série D document (W6169D1221.DAT: "NUMERO=" and "CFOP=") --------------------------
void GraveUltimaSerieD(const RegCupom& r);
QString LeiaUltimaSerieD(const QString& chave);

// --- Small readers of neighbouring files (a group by key: registry/precos/precos_especiais.h) -----------------------------------------------------
bool ReturnGrupoPreco_ByDescricao(RegGrupoPreco& r, const QString& nome);
Valor BICOS_ReturnPrecoProduto(const RegBico& bico);   // the product's sale price; 0 not found
Valor BICOS_ReturnPrecoProduto2(const RegBico& bico);  // its cost price; 0 not found
