#pragma once
// The PDV server's repairs of the stored XML of documents issued in contingency and rejected by
// the authority (STATUS 1003): the items renumbered, the items' NCM/CEST with the totals and the
// payment taken from an XML built anew from the coupon, or the items' cBenef and ICMS group with
// the totals. Each repair signs the document again and puts it back to 1001 for the spooler.
//
// Unlike the panel it replaces: an employee with the tools' access option confirms it (not one
// password shared by every station), the ICMS group is replaced inside each item only, and the
// repaired XML is stored only on the row still rejected, so a document the spooler issued
// meanwhile keeps its signed XML.
#include <QString>

#include <cstdint>

// The contents of item n (`det` with nItem n, from its start tag to its end tag); empty when
// absent. `inicio` and `fim` get its place in the text.
QString DFe_ItemXML(const QString& xml, int n, qsizetype* inicio = nullptr, qsizetype* fim = nullptr);
// The text inside the first element of that name; empty when absent.
QString DFe_ConteudoElementoXML(const QString& xml, const QString& nome);

// The item repairs over items 1 to `quantidade` present in both XMLs; `armazenado` changes in
// place. NCM replaced, CEST added after it when missing; cBenef removed and the new one put after
// CEST (or NCM); the ICMS group's contents taken from the regenerated item.
void CorrijaNCMCESTItens(int quantidade, const QString& gerado, QString& armazenado);
void CorrijaCBenefItens(int quantidade, const QString& gerado, QString& armazenado);
void CorrijaICMSItens(int quantidade, const QString& gerado, QString& armazenado);
// Items renumbered 1, 2, ... in their order, looking up to item 98; items from 99 stay.
QString RenumereItensXMLDFe(const QString& xml, int quantidade);

class ReparoXMLDFe {
public:
    // Opens the panel on an NFC-e server, on "Número do item". False: not opened.
    bool RefazerXmlNfceDblClick();
    void tipoChange();
    // The employee check, then the chosen repair.
    void btnRegistrarClick();
    void btnCancelarClick();

    // The repairs; `n` passes through to the document builder.
    bool RefazerXML(int32_t id, int n, int tipo);
    void RenumereItensXML();
    bool CorrijaCBenefMotDeson();
    // The coupon's items that reach the document (not cancelled, not of kind 4).
    static int ConteItensValidos(int32_t cupom);

    // The panel: 0 "Número do item", 1 "NCM/CEST/vPag", 2 "cBenef/motDeson".
    bool PainelVisivel = false;
    int Tipo = 0;
    bool IndexVisivel = false;
    QString IndexField = QStringLiteral("0"), CodFuncionario, Senha;

private:
    struct Documento;
    bool leiaDocumento(int32_t id, Documento& d);
    bool regenere(const Documento& d, int tipo, int tpEmis, int n, QString& gerado);
    // Signs again and stores with STATUS 1001; `titulo` of its messages. False leaves the row.
    bool assineEGrave(const Documento& d, QString xml, const QString& titulo);
};

// The named log of the refused attempts.
inline constexpr const char* LogRefazerXML = "NFCe_REFAZER_XML";
