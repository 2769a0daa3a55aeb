#pragma once
// The inner constants of the program's check codes, digests, scramblers, line cipher and file
// signatures, and the fixed parameters every station passes to them.
//
// NEVER CHANGE ANY OF THESE NUMBERS OR TABLES. Files, records and messages written by one
// station are checked by every other station and by the back office with these same values;
// a change makes every stored check value, password and protected file of every station
// invalid. Tests pin the results (tests/common/verificacao_test.cpp) so that a change shows.
#include <array>
#include <cstdint>

namespace ConstantesVerificacao {

// Check text, current form.
inline constexpr uint64_t ControlePrimoA = 999999937;   // both primes below 10^9
inline constexpr uint64_t ControlePrimoB = 999999929;
inline constexpr uint64_t ControleSementeA = 618033;
inline constexpr uint64_t ControleSementeB = 141421;
inline constexpr uint64_t ControleMultA = 92821;
inline constexpr uint64_t ControleMultB = 69317;
inline constexpr std::array<uint64_t, 16> ControlePesos = {
    7, 3, 11, 5, 13, 2, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
inline constexpr std::array<uint8_t, 16> ControleMascaras = {
    0x5A, 0x3C, 0x96, 0x0F, 0xA5, 0x71, 0xC3, 0x1E, 0x69, 0xD2, 0x87, 0x4B, 0xE1, 0x2D, 0xB4, 0x78};

// Check text, older form.
inline constexpr uint64_t AntigoPrimoA = 4294967291;  // largest prime below 2^32
inline constexpr uint64_t AntigoPrimoB = 999999893;
inline constexpr uint64_t AntigoSemente = 271828;
inline constexpr uint64_t AntigoMult = 257;
inline constexpr std::array<uint64_t, 8> AntigoPesos = {3, 1, 4, 1, 5, 9, 2, 6};

// Record check values: the parameters of the check text they are cut from.
inline constexpr int NumericoP1 = 3;
inline constexpr int NumericoP2 = 7;

// Check digits of vouchers, cheque consultations and fleet identifications.
inline constexpr uint64_t VerificadorSemente = 97;
inline constexpr uint64_t VerificadorMult = 131;
// Multiplier and weights prime to 10, so that a single changed digit changes the code.
inline constexpr std::array<uint64_t, 10> VerificadorPesos = {3, 7, 9, 1, 7, 3, 1, 9, 3, 7};

// Password comparison hash of texts.
inline constexpr uint32_t HashTextoSemente = 2166136261u;  // FNV-1a offset basis
inline constexpr uint32_t HashTextoPrimo = 16777619u;      // FNV-1a prime
inline constexpr uint32_t HashTextoMultComprimento = 40503u;

// Older numeric form of employee passwords.
inline constexpr uint64_t SenhaPrimo = 2147483629;  // prime below 2^31
inline constexpr uint64_t SenhaSemente = 5381;
inline constexpr uint64_t SenhaMult = 257;
inline constexpr std::array<uint64_t, 10> SenhaPesos = {13, 7, 29, 3, 17, 11, 23, 5, 19, 31};

// Stored password digest and export line checks.
inline constexpr uint64_t HashSenhaSemente = 14695981039346656037ull;  // FNV-1a 64 basis
inline constexpr uint64_t HashSenhaPrimo = 1099511628211ull;           // FNV-1a 64 prime
inline constexpr uint64_t HashSenhaMultDivisor = 0x9E3779B97F4A7C15ull;
inline constexpr uint64_t HashSenhaPrimoPosicional = 2305843009213693951ull;  // 2^61 - 1
inline constexpr int HashSenhaDigitos = 10;  // base-36 characters of the digest
// The parameters under which employee passwords are stored, at every comparison.
inline constexpr char16_t SenhaFuncionarioIgnorado = u'\0';
inline constexpr int32_t SenhaFuncionarioDivisor = 7919;

// Substitutions of the hexadecimal digits of an MD5 (0 to f), one table per derived code.
inline constexpr char ParceiroFidelidadeTabela[] = "K7Q3XH9AMZ2PRW5D";
inline constexpr char EncerranteVarnelTabela[] = "4TJ8CN6FVB3YEL7G";

// Per-character scrambler: the amount each character moves along its range.
inline constexpr std::array<int, 16> EmbaralheDeslocamentos = {
    3, 1, 4, 1, 5, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2};
inline constexpr int EmbaralheMultLargura = 7;
// Fixed widths and check parameters of the scrambled settings texts.
inline constexpr int ComControleLargura = 11;
inline constexpr int ComControleP1 = 5;
inline constexpr int ComControleP2 = 9;
inline constexpr int LargoLargura = 17;
inline constexpr int LargoLetras = 4;  // random letters in front
inline constexpr int LargoInternoP1 = 6;
inline constexpr int LargoInternoP2 = 13;
inline constexpr int LargoExternoP1 = 8;
inline constexpr int LargoExternoP2 = 21;

// Line cipher.
inline constexpr std::array<int, 32> LinhaChave = {
    87, 14, 203, 56, 161, 9, 122, 240, 33, 178, 95, 67, 214, 5, 149, 228,
    41, 190, 72, 131, 18, 253, 106, 61, 170, 27, 236, 84, 117, 199, 48, 156};
inline constexpr int LinhaMultPosicao = 7;
inline constexpr int LinhaMultComprimento = 37;
inline constexpr int LinhaMaximo = 9999;  // longest coded line

// Check-lined lists shared with the back office: the pair of each kind of list.
inline constexpr int ListaKitsP1 = 14;  // product kits (W6169144.DAT, KITPRODUTOS.PEMU)
inline constexpr int ListaKitsP2 = 23;
inline constexpr int ListaFiscalP1 = 20;  // the back office's document options (WC6169069, WC6169080, WC6169093)
inline constexpr int ListaFiscalP2 = 29;
inline constexpr int ListaOpcoesP1 = 12;  // the back office's option files (WC6169066, WC6169098, ...)
inline constexpr int ListaOpcoesP2 = 31;
inline constexpr int ListaListasP1 = 22;  // the back office's list tables (WC6169004LI, ...)
inline constexpr int ListaListasP2 = 37;
inline constexpr int ListaSegundaP1 = 26;  // its second kind of lists (WC6169004GLP, CADANP, CADFCP)
inline constexpr int ListaSegundaP2 = 41;
inline constexpr int ListaRFIDP1 = 24;  // the RFID cards' special-price tables (W6169013RF)
inline constexpr int ListaRFIDP2 = 43;
// Keys of the scrambled single values of option files: codes and documents, the group password.
inline constexpr int ChaveCodigoOpcoes = 7;
inline constexpr int ChaveSenhaGruposOpcoes = 13;
// The key of the withdrawal correction answers when the back office's options give none; its
// generator of answers starts from the same one.
inline constexpr char ChaveCorrecaoSangriaPadrao[] = "Q7m2Vx9KpL4tR8cW1nZ6bH3jF5sD0gYe";
// Files exchanged with the pump-automation module, which checks them with the same pairs.
inline constexpr int AutomacaoConfigP1 = 16;  // the module's settings
inline constexpr int AutomacaoConfigP2 = 27;
inline constexpr int AutomacaoProgramacaoP1 = 18;  // blocking timetable and scheduled price lines
inline constexpr int AutomacaoProgramacaoP2 = 25;

// The shift export file, agreed with the back office that reads it: the divisor of every line's
// check field, the width of the files' signatures and the scrambler widths of the tank number and
// reading of the tank-reading lines.
inline constexpr int32_t ExportacaoDivisor = 7307;
inline constexpr int ExportacaoLarguraAssinatura = 19;
inline constexpr int ExportacaoLarguraTanque = 5;
inline constexpr int ExportacaoLarguraMedicao = 9;

// The last-coupon history files, checked by the program that collects them: the divisor of every
// line's check value.
inline constexpr int32_t HistoricoUCFDivisor = 6491;

}  // namespace ConstantesVerificacao
