#pragma once
// The NF-e (model 55) of the sale on the sales screen, issued by the till at its closing: the
// operator confirms the CFOP and the nature of the operation and names the recipient (prefilled
// from the sale's customer, looked up by code or name, or typed); the request goes out as five
// texts (header, issuer, recipient, totals, items) built from the open document, and the issuer
// given to the form sends them and answers with the access key and the authorised XML. Logic of
// the form `TfrmVendas_EmissaoNFe`, testable without a screen.
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>
#include <functional>

class BufferDocumento;
struct PedidoXMLDFe;

struct DestinatarioEmissaoNFe {
    QString Nome, CpfCnpj, IE, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP;
};

// The texts as the issuer takes them: lines joined by CR (the items by CR LF, fields wrapped in
// the byte 0xFE).
struct TextosEmissaoNFe {
    QString cabecalho, emitente, destinatario, totais, itens;
};

// Sends the texts; true with the key and the XML of the issued document; false with the text to
// show (empty when the operator was already told).
using EmissorNFe = std::function<bool(const TextosEmissaoNFe& textos, QString& chave, QString& xml, QString& mensagens)>;

enum class CampoEmissaoNFe {
    Nenhum, CFOP, NaturezaOperacao, NomeCliente, CpfCnpj, IE, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP
};

class EmissaoNFe {
public:
    EmissaoNFe(int32_t numero, int32_t serie, const BufferDocumento& documento, EmissorNFe emissor);

    // Captions of the form.
    QString lblNumeroNFe() const;
    QString lblSerieNFe() const;
    QString pnAmbiente() const;
    QString lCPFCNPJ() const { return rotuloCpfCnpj_; }
    // 1 production (PRODUCAO_NFE.ON in the data folder), 2 homologation.
    int ambiente() const { return ambiente_; }

    QString CFOP, NaturezaOperacao;
    DestinatarioEmissaoNFe Destinatario;
    CampoEmissaoNFe foco = CampoEmissaoNFe::CFOP;

    // On showing: the sale's customer, when it has one, as the recipient.
    void PreenchaDestinatarioDaVenda();
    // The name was changed: the recipient found before is forgotten, the other fields cleared.
    void NomeAlterado();
    // Enter in the name field: a code (digits) or a name searched in the customer file.
    void ProcureCliente();
    void EntreCpfCnpj();
    void MudeCpfCnpj();
    void SaiaCpfCnpj();
    void SaiaIE();
    // The nature of an empty nature field from CFOP.DAT.
    void SaiaCFOP();
    // The recipient's state is known (typed, or from the customer): a sale's CFOP follows it, the
    // interstate operation (6xxx) for another state, the internal one (5xxx) for the station's.
    void SaiaUF();

    // The first check that fails shows its message, takes the focus and answers its field.
    CampoEmissaoNFe ValideDestinatario();
    // F4: the checks, the texts and the issue; sets the result.
    void Emita();
    // ESC: -1 unless the issue is running.
    void Retorne();

    bool emitindo() const { return emitindo_; }
    // 0 while open, 1 issued, -1 given up or refused.
    int resultado() const { return resultado_; }
    bool encerrado() const { return resultado_ != 0; }
    bool clienteEscolhido() const { return clienteEscolhido_; }
    const RegCliente& cliente() const { return cliente_; }
    QString chave() const { return chave_; }
    QString xml() const { return xml_; }

    // The texts of the request from the form's data and the open document; false, with the
    // descriptions of the items whose product was not found, when one is missing.
    bool MonteTextos(TextosEmissaoNFe& textos, QString& produtosFaltantes) const;

private:
    void LimpeDestinatario();
    void AssumaCliente(int32_t indice);

    int32_t numero_, serie_;
    const BufferDocumento& documento_;
    EmissorNFe emissor_;
    int ambiente_ = 2;
    QString rotuloCpfCnpj_ = QStringLiteral("CNPJ/CPF");
    bool emitindo_ = false;
    int resultado_ = 0;
    bool clienteEscolhido_ = false;
    bool nomeModificado_ = false;
    RegCliente cliente_;
    QString chave_, xml_;
};

// What an issue hands back to the sales screen.
struct ResultadoEmissaoNFe {
    QString chave, xml;
    DestinatarioEmissaoNFe destinatario;
    bool clienteEscolhido = false;  // the recipient was found in the customer file by the form
    RegCliente cliente;
};

// The queue's request of the NF-e from the form's texts: the CFOP and nature of the header text,
// the recipient text as it stands, the series.
PedidoXMLDFe NFe_PedidoDaEmissao(const TextosEmissaoNFe& textos, int32_t serie);

// The till's own NF-e files, in "DATA/PDV/NFE/" of the program folder: the last number used in a
// series ("NUMERO_ULTIMA_NFE.<series>"; 0 when missing or not above 0), and the name, without
// extension, of a stored coupon's NF-e files (key 8 digits, "_", number 8 digits).
QString NFe_PastaNFe();
int32_t ReturnNumeroUltimaNFe(int32_t serie);
bool GraveNumeroUltimaNFe(int32_t numero, int32_t serie);
QString ReturnArquivoNFe(int32_t chaveCupom, int32_t numero);
// The access key of the NF-e issued for a stored coupon: the digits of the first line of the
// coupon's key file (its NF-e name and ".CHA"), when more than ten; else empty.
QString ReturnChaveAcessoNFe(const RegCupom& cupom);

// "NFE_EMITIDAS/" of the data folder.
QString NFe_PastaEmitidas();
// The CFOP's description in CFOP.DAT (the program folder's, else the data folder's); empty when
// absent or deleted.
QString ReturnNaturezaCFOP(int32_t cfop);
// Writes `texto` as a UTF-8 file, replacing one of that name whole; true when the file exists after.
bool SalveArquivoUTF8(const QString& arquivo, const QString& texto);
