#pragma once
// The electronic-document settings of the station as the main form holds them after loading the
// NFC-e, NF-e and secure-invoice options, the active model's copy of them, and the configuration
// text the document library and the transmitter program read. The CSC, the secure-invoice
// password and the CSRT are secrets: they go into the configuration text only, never to a log.
#include <QString>

#include <cstdint>

struct ConfiguracaoDFe {
    // The active model's settings (the spooler copies the NF-e or NFC-e ones in before it serves
    // a row; the sale copies them in when it chooses the model).
    int32_t DFeSerie = 1;
    int DFeAmbiente = 1;  // 0 production, 1 homologation
    int DFeTipoCertificado = 0;
    QString DFeNomeCertificado;
    QString DFeIdTokenCSC, DFeCSC;
    int DFeRegimeTributario = 1;

    int NFCeAmbiente = 1, NFCeTipoCertificado = 0, NFCeRegimeTributario = 1;
    QString NFCeNomeCertificado, NFCeNumeroSerieCertificado, NFCeIdTokenCSC, NFCeCSC;
    int NFeAmbiente = 1, NFeTipoCertificado = 0, NFeRegimeTributario = 1;
    QString NFeNomeCertificado, NFeNumeroSerieCertificado;
    bool NFeHabilitadaNoPDV = false;  // NF-e may be issued at the till

    bool NotaSeguraAtivada = false;
    QString NotaSeguraLogin, NotaSeguraSenha;
    QString IdCSRT, CSRT;

    // The consumer's data are asked at the payment (F10).
    bool SolicitarDadosConsumidor = false;

    // A station of São Paulo released to issue NFC-e in contingency (off unless given to it).
    bool ContingenciaLiberadaSP = false;

    // The detailed receipt model: the DANFE lists the items.
    bool ExtratoCompleto = true;

    // The issuer's address details the station's identification lacks.
    QString EmitenteNumero, EmitenteComplemento, EmitenteCEP, EmitenteTelefone;
};
ConfiguracaoDFe& configDFe();

// The back office's option files of the documents, check-lined: "WC6169069.PEMU" (NFC-e),
// "WC6169080.PEMU" (NF-e) and "WC6169093.PEMU" (secure invoice), each taken over from the share
// folder when a readable copy is there. Each resets its settings first; false when its file is
// missing, fails its check or says "EMPTY" (that working copy is then deleted). The NFC-e one
// also sets the server's count of failures before contingency and its minutes in contingency.
bool CarregueOpcoesNFCe();
bool CarregueOpcoesNFe();
bool CarregueOpcoesNotaSegura();
// The three, and the SAT's signature in SAT mode, at the start of a document mode.
void CarregueOpcoesDFe();
// "WC6169072.PEMU": the commercial application's signature (the first "SIGNAC=" record's field
// 0). A signature that is not 344 characters is refused with its error on a SAT till, unless
// "SAT.DEMO" is in the program folder. True when a "SIGNAC=" line was found.
bool CarregueOpcoesSAT();
// "WC6169071.PEMU": the first "SPOOLER=" record naming `maquina` exactly gives the activation code
// (field 2, kept in memory only) and the maker's code (field 4; an unknown code gives none). True
// when the file assigns a SAT to the machine; otherwise, on a SAT till, the error names it.
bool CarregueSpoolerWC6169071(const QString& maquina);

// The library folders of the program folder: "NFCE/", "NFE/", and the documents folder "DFE/".
QString DFe_PastaNFCe();
QString DFe_PastaNFe();
QString DFe_PastaDFe();

// The printer layer's environment conversion (printers/dfe_tipos.h, whose kind names clash with
// the queue's): TP_AMB 1 for production (0), 2 for homologation (1).
int DFe_AmbienteDoTipo(uint8_t tipo);
// The same layer's SAT makers: the kind of a maker's code in the SAT settings (10 none for an
// unknown code), and the code of a kind.
uint8_t DFe_FabricanteSATDoCodigo(int codigo);
int DFe_CodigoDoFabricanteSAT(uint8_t tipo);

// The configuration texts (lines "key=value" joined by CR LF); layout flag 0 asks for the 3.10
// layout, any other for 4.00. Both create the month's log, error and recipient-XML folders.
QString NFCe_MonteConfiguracao(int versaoLayout);
QString NFe_MonteConfiguracao(int versaoLayout);
// By document kind: 0 and 3 NF-e, 2 and 5 NFC-e, any other empty.
QString DFe_MonteConfiguracao(int tipo, bool versaoLayoutNova);

// "<temporary folder>NFCe_<tick count>.conf", a name not in use.
QString DFe_NomeArquivoConfiguracaoTemporario();
// Writes the configuration text into a new temporary file readable by this user only; the file
// name, empty when it could not be written. The reader deletes it once read.
QString DFe_GraveConfiguracaoTemporaria(const QString& configuracao);
