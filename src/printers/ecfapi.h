#pragma once
// The Itautec printers' library (ECFAPI): the calls the Itautec drivers make. Every call answers
// 0 when done; any other value is a code of the Itautec message table (itautec_mensagens.h).
// Buffers are the caller's, zero-filled, and the library never writes past their size. Registers,
// dates and times come as digits at their register's full width (leading zeros), ended by a zero
// byte: a reply of another length is cut or garbled, never a shorter number.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace LarguraECFAPI {
inline constexpr int GrandeTotal = 18;  // E4ValAtu 1, cents
inline constexpr int Cupom = 6;         // E4ValAtu 3, the COO
inline constexpr int SubTotal = 14;     // E4InfCup 504, cents
inline constexpr int Data = 6;          // E4RdData's dates, DDMMYY ("000000" no reduction yet)
inline constexpr int Hora = 6;          // E4RdData's time, HHMMSS
}  // namespace LarguraECFAPI

class BibliotecaECFAPI {
public:
    virtual ~BibliotecaECFAPI() = default;

    virtual int E4Open(int porta, int modo) = 0;
    // Date DDMMYY, time HHMMSS, the daylight-saving flag and the date of the last reduction.
    virtual int E4RdData(QByteArray& data, QByteArray& hora, uint8_t& verao, QByteArray& dataReducao, uint8_t& outro) = 0;
    virtual int E4Verao(int verao) = 0;
    virtual int E4Reset(int tipo) = 0;
    // cupom: a fiscal coupon is open; bloqueio: the day has movement, no register may be created.
    virtual int E4StaECF(uint8_t& cupom, uint8_t& bloqueio) = 0;
    // A partial register's legend (its name, or its rate "18,00" for a tax-rate register).
    virtual int E4VerRP(int registro, QByteArray& legenda, QByteArray& segundo) = 0;
    // categoria 1 department, 2 ICMS rate, 5 payment form.
    virtual int E4RPCria(int categoria, const QString& nome, const QByteArray& sinal, uint8_t& numero) = 0;
    // registro 1 grand total (cents), 3 coupon number; each at its width.
    virtual int E4ValAtu(int registro, QByteArray& valor) = 0;
    // info 504: the subtotal of the open coupon in cents.
    virtual int E4InfCup(int info, QByteArray& valor) = 0;
    // Seven buffers; the first is the serial number.
    virtual int E4InfECF(QList<QByteArray>& buffers, uint8_t& outro) = 0;
    virtual int E4IniCP(int tipo, const QString& consumidor) = 0;
    virtual int E4IteCF(int aliquota, const QString& codigo, const QString& descricao, const QString& quantidade,
                        const QString& preco) = 0;
    virtual int E4DesIt(int tipo, int aliquota, int opcao, const QString& valor, const QString& texto) = 0;
    virtual int E4CanIt(int aliquota, int item, const QString& valor, const QString& texto) = 0;
    virtual int E4CanCup() = 0;
    virtual int E4AcrCup(int tipo, const QString& valor, const QString& texto) = 0;
    virtual int E4DesCup(int tipo, const QString& valor, const QString& texto) = 0;
    virtual int E4TotCup() = 0;
    virtual int E4RegPag(int registro, const QString& valor) = 0;
    virtual int E4Troco() = 0;
    virtual int E4OpeCNF(int registro, const QString& sinal, const QString& legenda, const QString& valor) = 0;
    // tipo 0 opening reading, 4 Leitura X, 5 Redução Z, 18 linked voucher, 19 non-fiscal operation.
    virtual int E4IniCup(int tipo) = 0;
    virtual int E4Print(const QString& texto) = 0;
    virtual int E4FimCup() = 0;
    // tipo 0 by dates (digits), 1 by reductions (four digits).
    virtual int E4LMF(int tipo, int opcao, const QString& inicial, const QString& final_) = 0;
    virtual int E4OpenGv() = 0;
};

// The library the Itautec drivers call: the one installed, else, on the station's simulated
// printer, the stand-in over it; nullptr when there is none.
BibliotecaECFAPI* bibliotecaECFAPI();
void instaleBibliotecaECFAPI(BibliotecaECFAPI* biblioteca);
// The same calls of the 3EBR printers' library (ECFITAAPI), as the v7.00 driver reaches it.
BibliotecaECFAPI* bibliotecaECFITAAPI();
void instaleBibliotecaECFITAAPI(BibliotecaECFAPI* biblioteca);
