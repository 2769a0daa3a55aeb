#pragma once
// The makers' libraries of five receipt-printer brands are not on this platform either: MP2032.DLL
// (Bematech), DarumaFrameWork.dll, InterfaceEpsonNF.DLL, SI300.DLL (Sweda) and UranoPos.dll. Each
// interface below holds the functions its brand's unit calls, answering as the library does (its
// "ok" value where it has one), and has a stand-in, like BibliotecaHprt's, that writes ESC/POS
// bytes to the device of the port it opens (IMPRESSORAS.INI, dispositivos_nf.h). The Daruma,
// Epson and Sweda libraries take a text with markup elements; their stand-ins turn the elements
// into printer commands. Tests install libraries of their own, or make one missing.
#include <QByteArray>
#include <QString>

class BibliotecaBematech {
public:
    virtual ~BibliotecaBematech() = default;
    virtual int ConfiguraModeloImpressora(int modelo) = 0;
    virtual int IniciaPorta(const QString& porta) = 0;  // 1 opened
    virtual int FechaPorta() = 0;
    virtual int FormataTX(const QString& texto, int tipoLetra, int italico, int sublinhado, int expandido,
                          int negrito) = 0;  // 1 printed
    virtual int ConfiguraCodigoBarras(int altura, int largura, int posicao, int fonte, int margem) = 0;
    virtual int ImprimeCodigoQRCODE(int correcao, int modulo, int tipo, int versao, int codificacao,
                                    const QString& dados) = 0;
    virtual int ImprimeCodigoBarrasCODE128(const QString& dados) = 0;  // 1 printed
    virtual int AcionaGuilhotina(int modo) = 0;
    virtual int ComandoTX(const QByteArray& comando, int tamanho) = 0;
};

class BibliotecaDaruma {
public:
    virtual ~BibliotecaDaruma() = default;
    virtual bool temFuncao(const char* nome) const = 0;
    virtual int eDefinirProduto_Daruma(const QString& produto) = 0;
    virtual int regAlterarValor_Daruma(const QString& chave, const QString& valor) = 0;
    virtual int eBuscarPortaVelocidade_DUAL_DarumaFramework() = 0;
    virtual int iImprimirTexto_DUAL_DarumaFramework(const QString& texto, int tamanho) = 0;  // 1 printed
    virtual int iAcionarGaveta_DUAL_DarumaFramework() = 0;                                   // 1 opened
};

class BibliotecaEpson {
public:
    virtual ~BibliotecaEpson() = default;
    virtual bool temFuncao(const char* nome) const = 0;
    virtual int IniciaPorta(const QString& porta) = 0;  // 1 opened
    virtual int FechaPorta() = 0;
    virtual int ConfiguraCodigoBarras(int altura, int largura, int posicao, int fonte, int margem) = 0;
    virtual int ImprimeTextoTag(const QString& texto) = 0;  // 1 printed
    virtual int AcionaGaveta() = 0;
};

class BibliotecaSweda {
public:
    virtual ~BibliotecaSweda() = default;
    virtual bool temFuncao(const char* nome) const = 0;
    virtual int SI300_eBuscarPortaVelocidade() = 0;                            // 1 found
    virtual int SI300_iImprimirTexto(const QString& texto, int tamanho) = 0;  // 1 printed
    virtual int SI300_iAcionarGaveta() = 0;
};

class BibliotecaUrano {
public:
    virtual ~BibliotecaUrano() = default;
    virtual int AbreSocket(const QString& endereco, int espera) = 0;      // 7 or 9 opened
    virtual int AbrePortaSerial(const QString& porta, int espera) = 0;    // 1 opened
    virtual int FechaSocket() = 0;
    virtual int FechaPortaSerial() = 0;
    virtual int ImprimeTexto(const QString& texto, int a, int b, int c, int negrito) = 0;
    virtual int ImprimeCodigoQRCODE(int a, int b, int c, int d, const QString& dados) = 0;
    virtual int ImprimeCode128_C(const QString& dados, int a, int b, int c) = 0;
    virtual int AcionaGuilhotina() = 0;
    virtual int Abre_Gaveta() = 0;
};

// The library each unit uses: the one installed, else the stand-in; nullptr when it was made
// missing (the library did not load).
BibliotecaBematech* bibliotecaBematech();
BibliotecaDaruma* bibliotecaDaruma();
BibliotecaEpson* bibliotecaEpson();
BibliotecaSweda* bibliotecaSweda();
BibliotecaUrano* bibliotecaUrano();
void instaleBibliotecaBematech(BibliotecaBematech* biblioteca);
void instaleBibliotecaDaruma(BibliotecaDaruma* biblioteca);
void instaleBibliotecaEpson(BibliotecaEpson* biblioteca);
void instaleBibliotecaSweda(BibliotecaSweda* biblioteca);
void instaleBibliotecaUrano(BibliotecaUrano* biblioteca);
// Brand 0 Bematech ... 6 Urano, as the dispatcher numbers them.
void definaBibliotecaNFAusente(int marca, bool ausente);

// The ESC/POS bytes of a text with the markup elements of the Daruma, Epson and Sweda libraries:
// "<b>" bold, "<ce>" centred, "<gui></gui>" cut, "<qrcode>", "<code128>"; "<c>" closes a line;
// the elements that carry a setting ("<lmodulo>3</lmodulo>") are taken out with their value.
QByteArray EscPosDaMarcacao(const QString& texto);
