#include "printers/dfe_tipos.h"

#include "common/texto.h"
#include "common/valores.h"

int DFe_TipoDoModelo(int codigo) {
    switch (codigo) {
    case 55:
    case 900000: return tdNFe;
    case 59: return tdSAT;
    case 65: return tdNFCe;
    case 559: return tdNFeCancelamento;
    case 599: return tdSATCancelamento;
    case 659: return tdNFCeCancelamento;
    default: return tdECF;
    }
}

QString DFe_NomeDoModelo(int codigo) {
    switch (DFe_TipoDoModelo(codigo)) {
    case tdNFe:
    case tdNFeCancelamento: return QStringLiteral("NFe");
    case tdSAT:
    case tdSATCancelamento: return QStringLiteral("SAT");
    case tdNFCe:
    case tdNFCeCancelamento: return QStringLiteral("NFCe");
    default: return QStringLiteral("ECF");
    }
}

int DFe_ModeloDoTipo(uint8_t tipo) {
    static const int codigos[] = {55, 59, 65, 559, 599, 659, 999};
    const uint8_t t = tipo & 0x7F;
    return t <= tdECF ? codigos[t] : 999;
}

uint8_t DFe_TipoDoAmbiente(int codigo) { return codigo == 2 ? taHomologacao : taProducao; }

int DFe_AmbienteDoTipo(uint8_t tipo) { return tipo == taHomologacao ? 2 : 1; }

uint8_t DFe_TipoDaEmissao(int codigo) {
    switch (codigo) {
    case 9: return teOffLine;
    case 99: return teEmissao99;
    case 8: return teEmissao8;
    case 7: return teEmissao7;
    default: return teNormal;
    }
}

uint8_t DFe_MarcaDaImpressora(int modelo) {
    switch (modelo) {
    case 11: return miBematech;
    case 16: return miDaruma;
    case 25: return miEpson;
    case 23: return miSweda;
    case 28: return miElgin;
    case 29: return miTanca;
    case 27: return miUrano;
    case 99: return miWindows;
    default: return miPDF;
    }
}

namespace {

struct Fabricante {
    int codigo;
    const char* nome;
};

// By kind: the maker's code in the SAT settings and its name.
constexpr Fabricante Fabricantes[] = {{1, "DIMEP"}, {2, "TANCA"}, {3, "SWEDA"},  {4, "BEMATECH"},
                                      {5, "ELGIN"}, {8, "KRYPTUS"}, {6, "GERTEC"}, {7, "URANO"},
                                      {9, "CONTROL ID"}, {98, "EMULADOR"}, {99, "NENHUM"}};

}  // namespace

uint8_t DFe_FabricanteSATDoCodigo(int codigo) {
    for (uint8_t k = 0; k < fsNenhum; ++k)
        if (Fabricantes[k].codigo == codigo) return k;
    return fsNenhum;
}

int DFe_CodigoDoFabricanteSAT(uint8_t tipo) {
    const uint8_t t = tipo & 0x7F;
    return t <= fsNenhum ? Fabricantes[t].codigo : Fabricantes[fsNenhum].codigo;
}

void DFe_NomeDoFabricanteSAT(int codigo, QString& nome) {
    for (const Fabricante& f : Fabricantes)
        if (f.codigo == codigo) nome = QString::fromLatin1(f.nome);
}

uint8_t DFe_TipoDoIndicador(int codigo) { return codigo == 1 ? 1 : codigo == 2 ? 0 : 2; }

bool DFe_LayoutNaoE310(const QString& versao) { return TextoToInteiro(ReturnSoDigitos(versao)) != 310; }

int DFe_VersaoLayout(bool layoutNovo) { return layoutNovo ? 400 : 310; }
