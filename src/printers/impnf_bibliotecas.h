#pragma once
// The receipt-printer units that print through the maker's library (bibliotecas_nf.h) instead of
// building the bytes: Bematech (brand 0), Daruma (1), Epson (2), Sweda (3) and Urano (6). The
// Bematech and Urano libraries are called line by line; the Daruma, Epson and Sweda ones take the
// whole receipt as a text with markup elements.
//
// Results of ImprimaLinhas: 0 printed; 1 the port or the library did not open; 2 a bar code
// (Bematech) or the print call (Daruma, Epson) failed; 3 a Bematech text line failed twice; the
// Sweda answers its library's value when it is not 1. The Urano always answers 0.
#include "printers/impnf.h"

class ImpNF_Bematech final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int copias) override;
    void AbraGaveta() override;

private:
    bool AbraPorta();
};

class ImpNF_Daruma final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int copias) override;
    void AbraGaveta() override;

private:
    bool Inicialize();
};

class ImpNF_Epson final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int copias) override;
    void AbraGaveta() override;

private:
    bool portaAberta_ = false;  // left open by the last print: closed before the next one opens
};

class ImpNF_Sweda final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int copias) override;
    void AbraGaveta() override;
    // Conversor.ini of the program folder, the library's settings, written when missing.
    static void GereConversorIni();
};

class ImpNF_Urano final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int copias) override;
    void AbraGaveta() override;

private:
    bool AbraPorta(bool paraGaveta);
    void FechePorta();
};
