#pragma once
// The small kinds the electronic-document code, the sales screen and the receipt printing share,
// and their conversions from and to the codes stored in the database, the option files and the
// command line. Kinds are one-byte values.
#include <QString>

#include <cstdint>

// Document kind (the queue's TipoDFe numbers): 0 NF-e, 1 SAT, 2 NFC-e, 3..5 their cancellation documents, 6 ECF.
enum TipoDocumentoDFe : uint8_t { tdNFe, tdSAT, tdNFCe, tdNFeCancelamento, tdSATCancelamento, tdNFCeCancelamento, tdECF };
// Environment: 0 production (TP_AMB 1), 1 homologation (TP_AMB 2).
enum TipoAmbienteDFe : uint8_t { taProducao, taHomologacao };
// Emission kind from TP_EMIS: 1 normal, 9 off-line NFC-e, 99, 8, 7.
enum TipoEmissaoDFe : uint8_t { teNormal, teOffLine, teEmissao99, teEmissao8, teEmissao7 };
// Receipt-printer brand.
enum MarcaImpressoraNF : uint8_t { miBematech, miDaruma, miEpson, miSweda, miElgin, miTanca, miUrano, miWindows, miPDF };
// SAT maker.
enum FabricanteSAT : uint8_t {
    fsDimep, fsTanca, fsSweda, fsBematech, fsElgin, fsKryptus, fsGertec, fsUrano, fsControlID, fsEmulador, fsNenhum
};

// An int like the queue table's own declaration of it (dfe/fila/dfe_main.h): one function for both.
int DFe_TipoDoModelo(int codigo);
QString DFe_NomeDoModelo(int codigo);
int DFe_ModeloDoTipo(uint8_t tipo);
uint8_t DFe_TipoDoAmbiente(int codigo);
int DFe_AmbienteDoTipo(uint8_t tipo);
uint8_t DFe_TipoDaEmissao(int codigo);
uint8_t DFe_MarcaDaImpressora(int modelo);
uint8_t DFe_FabricanteSATDoCodigo(int codigo);
int DFe_CodigoDoFabricanteSAT(uint8_t tipo);
// The maker's name; a code outside the table leaves nome as it was.
void DFe_NomeDoFabricanteSAT(int codigo, QString& nome);
uint8_t DFe_TipoDoIndicador(int codigo);
bool DFe_LayoutNaoE310(const QString& versao);
int DFe_VersaoLayout(bool layoutNovo);
