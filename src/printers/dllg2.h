#pragma once
// The Urano printers' generic library (DllG2): a command is sent by name after its named
// parameters, and the values it answers are read back by name. Every call takes a driver handle
// first; 0 is the instance opened first. DLLG2_ExecutaComando answers 1 when the printer executed
// the command, 0 when the printer did not answer and below 0 when it refused; the error of the
// last command (0 none) is read with DLLG2_ObtemCodErro, its name and circumstance as texts.
#include <QByteArray>
#include <QString>

class BibliotecaDLLG2 {
public:
    virtual ~BibliotecaDLLG2() = default;

    // A handle for the port ("COM1"); below 0 when the port did not open.
    virtual int DLLG2_IniciaDriver(const QString& porta) = 0;
    virtual int DLLG2_EncerraDriver(int handle) = 0;
    virtual int DLLG2_ConfiguraDriver(int handle, int velocidade) = 0;
    virtual int DLLG2_DefineTimeout(int handle, int segundos) = 0;

    virtual int DLLG2_LimpaParams(int handle) = 0;
    // tipo: 0 yes/no, 2 date, 4 integer, 6 decimal, 7 text, 9 coupon number.
    virtual int DLLG2_AdicionaParam(int handle, const QString& nome, const QString& valor, int tipo) = 0;
    virtual int DLLG2_ExecutaComando(int handle, const QString& comando) = 0;
    // The value nome of the last command into the buffer, never past its size.
    virtual int DLLG2_Retorno(int handle, int indice, const QString& nome, int tamanho, QByteArray& buffer) = 0;

    virtual int DLLG2_ObtemCodErro(int handle) = 0;
    virtual QString DLLG2_ObtemNomeErro(int handle) = 0;
    virtual QString DLLG2_ObtemCircunstancia(int handle) = 0;
    // The values the last command answered, as "Nome=valor" text, at most tamanho characters.
    virtual QString DLLG2_ObtemRetornos(int handle, int tamanho) = 0;
};

// The library the model 28 driver calls: the one installed, else, on the station's simulated
// printer, the stand-in over it; nullptr when there is none.
BibliotecaDLLG2* bibliotecaDLLG2();
void instaleBibliotecaDLLG2(BibliotecaDLLG2* biblioteca);
