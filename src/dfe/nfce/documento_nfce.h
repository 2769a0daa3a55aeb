#pragma once
// The NFC-e (model 65, layout 4.00) of a stored coupon, and the NF-e (model 55) of the same sale,
// which shares the layout and differs in a few fields: the coupon as the document needs it
// (issuer, consumer, items with their tax data, payments), the item and coupon rules that keep a
// sale the authority would reject from being queued, and the XML itself. The XML leaves here
// unsigned, with the number 999999999 and the provisional key the queue marks for the spooler.
#include "common/valor.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <cstdint>

struct EmitenteNFCe {
    QString CNPJ, RazaoSocial, NomeFantasia, Logradouro, Numero, Complemento, Bairro;
    QString CodigoMunicipio, Municipio, UF, CEP, Telefone, IE;
    int RegimeTributario = 1;  // 1 Simples Nacional, 3 normal
};

// CPF (11 digits), CNPJ (14) or a foreign identification; nothing at all: no consumer.
struct DestinatarioNFCe {
    QString Documento, IdEstrangeiro, Nome;
    QString Logradouro, Numero, Complemento, Bairro, CodigoMunicipio, Municipio, UF, CEP, Email;
    QString IE;  // digits; empty: not a taxpayer of the ICMS (NF-e only)
    bool vazio() const { return Documento.isEmpty() && IdEstrangeiro.isEmpty(); }
};

struct ItemNFCe {
    int TipoItem = 0;  // 4: the heading of a kit, whose parts follow as items of their own
    bool Cancelado = false;
    int TipoProduto = 0;  // 0 product, 1 fuel, 2 other
    Valor CodigoBarras;
    QString Descricao, Unidade;
    int32_t NCM = 0, CFOP = 0, CST = 0;  // CST: origin digit and ICMS CST, or the CSOSN (101 to 900)
    Valor Quantidade, PrecoVenda, Total;
    Valor AliquotaICMS, AliquotaFCP, ValorFCP, TributosAproximados;
    // Effective-rate data of the product's row (CST 60 and CSOSN 500); 0: none.
    Valor AliquotaICMSEfetiva, BaseICMSEfetiva;
    int64_t CodigoANP = 0;
    QString DescricaoANP;
    Valor PercentualGLP, PercentualGNn, PercentualGNi, ValorPartidaGLP;
    QString CSTPIS = QStringLiteral("49"), CSTCOFINS = QStringLiteral("49");
    Valor AliquotaPIS, AliquotaCOFINS;
    QString CEST, CodigoBeneficioFiscal;
    int MotivoDesoneracaoICMS = 0;
    Valor PercentualBaseMantida;
    // The fueling: false when the item has no nozzle (a fuel item is then refused).
    bool TemBico = false;
    int Bico = 0, Bomba = 0, Tanque = 0;
    Valor EncerranteInicial, EncerranteFinal;
};

struct PagamentoNFCe {
    int TipoForma = 1, SubtipoForma = 0;  // of the payment form (RegFormaPagamento)
    Valor Quantia;
};

struct CupomNFCe {
    int Modelo = 65;  // 65 NFC-e, 55 NF-e
    QString NaturezaOperacao;  // empty: "VENDA"
    int32_t Chave = 0;  // CUPOM_MAIN key: the document's numeric code
    Valor Total;
    EmitenteNFCe Emitente;
    DestinatarioNFCe Destinatario;
    bool Interestadual = false;
    QList<ItemNFCe> Itens;
    QList<PagamentoNFCe> Pagamentos;
    int Serie = 1;
    int Ambiente = 1;  // 0 production, 1 homologation
    int TipoEmissao = 1;  // 1 normal, 9 off-line contingency, 5 the further contingency
    int IndicadorPresenca = 1;
    QDateTime Emissao, EntradaContingencia;
    QString Justificativa, VersaoSistema;
    // The consumer's additional information (already built), the authorised readers (CNPJ or CPF
    // digits, up to two), the technical responsible (left out when false).
    QString InformacoesComplementares;
    QStringList LeitoresAutorizados;
    bool ResponsavelTecnico = true;
    // Fuel readings go into the additional information (station in PR or the receipt option).
    bool TextoEncerrantes = false;
};

// Writes a value with a decimal point: 0 the integer part, 1 one decimal, 2, 3 and 4 decimals, 6
// four decimals and "00"; any other kind an empty text. Cut, never rounded.
QString NFCe_FormateValor(int tipo, Valor valor);

// The item rules: empty when the product may be sold and invoiced, else the refusal's text.
// `tipoDFe`: 0 NF-e, 1 SAT, 2 NFC-e (any other kind accepts every item).
struct RegrasItemNFCe {
    int tipoDFe = 2;
    QString UF;
    int RegimeTributario = 1;
};
QString NFCe_ValideItem(const ItemNFCe& item, const RegrasItemNFCe& regras);
// The coupon rules (total against the items, the numeric code); empty when it may be invoiced.
// `semValidacao`: the station's marker that turns them off.
QString NFCe_ValideCupom(const CupomNFCe& cupom, bool semValidacao = false);

// Text no field of the authority's layout accepts (outside Latin-1 or control characters);
// empty when the text may be written.
QString NFCe_CaracteresInvalidos(const QString& texto);

// The XML of the coupon (unsigned, of its model) and its provisional key (44 digits); false with the reason in
// `erro`, and no XML, when a rule refuses it.
bool NFCe_GereXMLCupom(const CupomNFCe& cupom, QString& xml, QString& chave, QString& erro);

inline constexpr const char* MensagemErroItensNFCe =
    "Erro na validação das informações dos produtos vendidos. Em caso de dúvidas, entre em contato com a Pemu "
    "Sistemas.";
