#pragma once
// The Schalter printers' library (dll32phi): the calls the model 12 driver makes. A command
// answers 0 when done and otherwise its error code; a status call answers a fixed-position text,
// or "Erro: " and the error code in characters 7-9. The library keeps the serial connection.
#include <QString>

class BibliotecaSchalter {
public:
    virtual ~BibliotecaSchalter() = default;

    // The port counted from 0 (COM1 is 0).
    virtual int ChangePort(int porta) = 0;

    // 6-11 COO, 12-17 time HHMMSS, 18-25 date DD/MM/YY, 26-46 subtotal, 47-67 grand total.
    virtual QString ecfStatusCupom(int& tipo) = 0;
    // 3-5 the printer's state code.
    virtual QString ecfStatusImp() = 0;
    // 30-38 the serial number.
    virtual QString ecfStatusEquipo() = 0;
    // Position 0-8: 2 "S" for an ISS rate, 3-7 the rate.
    virtual QString ecfStatusAliquotas(int posicao) = 0;
    // Number 0-19: 4-19 the payment form's name.
    virtual QString ecfStatusPayTypes(int numero) = 0;

    virtual int ecfImpCab(int modo) = 0;
    virtual int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade,
                               const QString& preco, int aliquota, const QString& unidade, const QString& casas) = 0;
    virtual int ecfDescItem(int tipo, const QString& texto, const QString& valor) = 0;
    virtual int ecfCancItem(const QString& texto) = 0;
    virtual int ecfCancItemDef(const QString& item, const QString& texto) = 0;
    virtual int ecfCancVenda(const QString& operador) = 0;
    virtual int ecfCancDoc(const QString& operador) = 0;
    // acrescimo 1 a surcharge, 0 a discount.
    virtual int ecfCancAcresDescSubTotal(int acrescimo, int tipo, const QString& texto, const QString& valor) = 0;
    virtual int ecfPagamento(int tipo, const QString& forma, const QString& valor, int modo) = 0;
    virtual int ecfImpLinha(const QString& linha) = 0;
    virtual int ecfFimTrans(const QString& operador) = 0;
    virtual int ecfReducaoZ(const QString& operador) = 0;
    virtual int ecfLeituraX(const QString& operador) = 0;
    virtual int ecfLXGerencial(const QString& operador) = 0;
    // tipo 1; dates as six digits, or reductions by number.
    virtual int ecfLeitMemFisc(int tipo, const QString& dataInicial, const QString& dataFinal, int reducaoInicial,
                               int reducaoFinal, const QString& texto) = 0;
    virtual int ecfInicCNFVinculado(const QString& coo, const QString& forma, const QString& valor) = 0;
    virtual int ecfAbreGaveta() = 0;
};

// The library the Schalter driver calls: the one installed, else, on the station's simulated
// printer, the stand-in over it; nullptr when there is none.
BibliotecaSchalter* bibliotecaSchalter();
void instaleBibliotecaSchalter(BibliotecaSchalter* biblioteca);
