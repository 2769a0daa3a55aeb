#pragma once
// The invoice that replaces fiscal coupons: the operator lists the stored coupons of a purchase,
// names the recipient and the seller, and the PDV server issues one NF-e (or a model 1/1A invoice)
// in their place. These are the form's rules without a screen (TfrmEmissaoNF_Main shows them) and
// the request the till sends; the server's side is in atendimento_nf_cupons.h.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

template <class L>
class Registro;
struct LayoutCupom;
struct LayoutCliente;

class EmissaoNFCupons {
public:
    // The street types of the address, in the order the street split tries them.
    static const QStringList TiposLogradouro;

    // `modeloNF`: 1 NF-e, 0 model 1/1A.
    explicit EmissaoNFCupons(int modeloNF = LeiaModeloNFPDV());
    // "NFPDV.MODELO_NF=" of WC6169111.PEMU in the data folder; 1 (NF-e) when absent.
    static int LeiaModeloNFPDV();

    // --- The fields, as the window shows them ------------------------------------------------
    int ModeloNF = 1;
    QString Titulo;
    QString Data, Cupom;
    QStringList ListaCF, ListaCF2;  // entries: text (200) + INDEXFIELD (8) + total (2 decimals)
    int SelecionadoCF = -1, SelecionadoCF2 = 0;
    bool PainelImportacao = false;
    QString lCupons, TotalNF;
    QString CODPEMUCliente = QStringLiteral("0");
    QString Cliente, lCPFCNPJ = QStringLiteral("CPF/CNPJ"), CNPJ, IE, Placa, Hodometro, Telefone;
    QString CodVendedor, VendedorNome;
    QString Tipo = QStringLiteral("RUA"), Logradouro, Numero, Compl, Bairro, Cidade, UF, CEP;
    QString OBS, Email;
    QString Foco;  // the field to focus: "Cupom", "ListaCF", "Cliente", ...
    bool Enviando = false;
    int Resultado = 0;  // 1 once the form closes
    bool PagoForma999 = false;
    // The sale spread its discount or increase over the items (several payment forms with
    // special prices): the request carries the items at the spread prices.
    bool EspalheDescontoAcrescimo = false;

    // --- What the form does ---------------------------------------------------------------------
    // Enter in the coupon field.
    void CupomEnter();
    // The coupon of that day and number: listed, or offered among several terminals' coupons;
    // true also when it was listed already.
    bool AdicioneCupom(int32_t dia, int32_t numero);
    // Enter or F4 on the selection panel; ESC on it.
    void Selecionar();
    void FecheSelecao();
    // Del on the list.
    void RemovaSelecionado();
    void AtualizeContagemCupons();
    void PreenchaDestinatarioDoCupom(int32_t chave);
    // Typing in the name forgets the customer chosen before; leaving it looks the name up.
    void ClienteChange();
    void ClienteExit();
    void ProcureClientePorNome(const QString& texto);
    void CNPJEnter();
    void CNPJExit();
    void CodVendedorExit();
    void TipoExit();
    bool ValideEndereco();
    // F4: checks the form, sends the request; true when the invoice was issued.
    bool btnGoClick();
    // ESC: false while the request runs.
    bool btnRetornarClick();

    // The street type the street begins with (a whole word: "AVENIDA BRASIL" is no "AV"), taken
    // off the street; empty when none.
    static QString SepareTipoLogradouro(QString& rua);
    // A list entry of a coupon.
    static QString EntradaLista(const Registro<LayoutCupom>& cupom, int modelo);
    static int32_t ChaveDaEntrada(const QString& entrada);
    static Valor TotalDaEntrada(const QString& entrada);

    // --- The request (sent by btnGoClick) -------------------------------------------------------
    // The request's lines; false, after telling the operator, when the items could not be read.
    bool MonteRequisicao(QStringList& linhas);
    // The "100" records of the coupons' items; true when at least one was appended.
    bool MonteItensRequisicao(const QList<int32_t>& cupons, QStringList& linhas);
    // Sends the request and handles the answer; true when the server issued the invoice.
    bool EnvieRequisicaoNF();
    // Marks the listed coupons with the invoice that replaced them.
    void MarqueCupons(int32_t numero, int32_t numero2, int32_t dia);

    // --- The model 1/1A invoice: through the request folder of SERVER.CON -----------------------
    // The server's folders (line 1's folder + "REQ" and + "RESP") and time limit in seconds (line
    // 2, 30 when not positive) from SERVER.CON of the data folder; false when no folder is set.
    bool LerServerCON();
    QString PastaRequisicoesServidor, PastaRespostasServidor;
    int TempoLimiteServidor = 30;
    // Writes the request, waits for the server's answer, marks the coupons and prints the
    // invoice's mirror; true once the mirror was printed.
    bool EnvieRequisicaoPasta(const QStringList& linhas);
    // The customer the server registered for the recipient, kept in the till's customer file.
    void CadastreClienteRecebido(int32_t codigoPemu, const QString& codigo);
    // Seams: the wait between looks at the answer folder (it must process the program's events)
    // and the operator's cancel in the wait window.
    std::function<void(int ms)> AguardeServidor;
    std::function<bool()> EsperaCancelada;

    // Seams: the coupon's authorised document (model and key; model 0 when none) and the sending
    // of the request file (the reply text and file), the COMM channel by default.
    std::function<void(int32_t cupom, int& modelo, QString& chave)> DocumentoDoCupom;
    std::function<bool(const QString& arquivoRequisicao, QString& resp, QString& arquivoResposta)> EnvieCOMM;

private:
    void adicioneEntrada(const QString& entrada);
    void preenchaCliente(const Registro<LayoutCliente>& cliente, bool porNome);
};

// The request kind of the COMM channel and the receipt printed for an NF-e.
inline constexpr const char* RequisicaoEmissaoNFSubstituicao = "SERVER.EMISSAO_NF_SUBSCF_PDV";
QStringList ComprovanteNFeSubstituicao(const QString& nome, const QString& documento, const QString& chave,
                                       int32_t numero, int colunas);

// Prints a report file on the report printer: its layout keys ("TAMANHOQDELINHAS=",
// "TAMANHOQDECOLUNAS=", ...) then its positioned lines, "#" followed by the fields line, column
// and text each wrapped in 0xFE. False when the file is missing.
bool LerLayoutImpressaoRelatorio(const QString& arquivo);

// Opens the form (with a stored coupon when `cupom` is above 0) unless it is open already.
void AbraEmissaoNF(int32_t cupom);
