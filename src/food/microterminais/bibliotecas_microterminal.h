#pragma once
// The driver libraries of the two order-pad microterminal families, as the server calls them.
// Family 0 is bound with the program; family 1 is loaded at run time and each of its functions is
// looked up by name at every call, so a library that lacks one makes that operation do nothing.
// Terminals are numbered from 0 (a byte); lines 0 and 1; columns 0 to 15.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class BibliotecaWTechLpt {
public:
    virtual ~BibliotecaWTechLpt() = default;
    // Non-zero when the terminals answer.
    virtual int32_t ConfigLpt(uint16_t porta, uint16_t tempo) = 0;
    virtual void Dll_Clear(uint8_t terminal) = 0;
    virtual void Dll_PosCur(uint8_t terminal, uint8_t linha, uint8_t coluna) = 0;
    virtual void Dll_Display(uint8_t terminal, const QByteArray& texto) = 0;
    // The cursor advances; character 8 moves it back one place.
    virtual void Dll_Echo(uint8_t terminal, uint8_t caractere) = 0;
    // 0 when no key waits, else the terminal's next key.
    virtual uint8_t Dll_Get(uint8_t terminal) = 0;
    virtual void Dll_Close() = 0;
};

class BibliotecaWiComm {
public:
    virtual ~BibliotecaWiComm() = default;
    // Whether the library exports the function of that name.
    virtual bool exporta(const char* nome) const = 0;
    // Exactly 1 when the terminals answer.
    virtual int32_t ConfigWi(uint16_t porta, uint16_t tempo) = 0;
    virtual void WiApagarTela(uint8_t terminal) = 0;
    virtual void WiPosicao(uint8_t terminal, uint8_t linha, uint8_t coluna) = 0;
    virtual void WiExibirTexto(uint8_t terminal, const QByteArray& texto) = 0;
    virtual void WiExibirCaracter(uint8_t terminal, uint8_t caractere) = 0;
    virtual uint8_t WiGet(uint8_t terminal) = 0;
    virtual void WiClose() = 0;
};

inline constexpr const char* ArquivoWTechLpt = "WTechLpt.dll";
inline constexpr const char* ArquivoWiComm = "WiComm.dll";

// Where the program finds the libraries: family 0's is part of the program, family 1's is loaded
// by name from the program folder. nullptr: not found. The program installs both.
struct ServicosMicroterminais {
    std::function<std::unique_ptr<BibliotecaWTechLpt>(const QString& pastaPrograma)> AbraWTechLpt;
    std::function<std::unique_ptr<BibliotecaWiComm>(const QString& pastaPrograma, const QString& nome)> CarregueWiComm;
};
ServicosMicroterminais& servicosMicroterminais();

// One family's driver operations, whichever library is behind them.
class DriverMicroterminal {
public:
    virtual ~DriverMicroterminal() = default;
    virtual bool inicie(uint16_t porta, uint16_t tempo) = 0;
    virtual void limpe(uint8_t terminal) = 0;
    virtual void posicione(uint8_t terminal, uint8_t linha, uint8_t coluna) = 0;
    virtual void exiba(uint8_t terminal, const QByteArray& texto) = 0;
    virtual void ecoe(uint8_t terminal, uint8_t caractere) = 0;
    virtual uint8_t leia(uint8_t terminal) = 0;
    virtual void feche() = 0;
};

std::unique_ptr<DriverMicroterminal> DriverWTechLpt(std::unique_ptr<BibliotecaWTechLpt> biblioteca);
std::unique_ptr<DriverMicroterminal> DriverWiComm(std::unique_ptr<BibliotecaWiComm> biblioteca);
