#pragma once
// The dedicated TEF client library (CliSiTef): the pinpad at the till and the SiTef server on the
// network, driven by an interactive dialogue. This platform has no such library: the till speaks
// to the calls below, which the simulated card acquirer answers (sitef_simulado.h) unless a test
// installs another. Texts cross as the library's zero-terminated Windows-1252 buffers.
#include <QString>

#include <cstdint>

// Results the dialogue knows by name.
namespace RetornoSiTef {
inline constexpr int Continua = 10000;  // IniciaFuncao / ContinuaFuncao: go on with the dialogue
inline constexpr int Ok = 0;
}  // namespace RetornoSiTef

// The buffer exchanged with ContinuaFuncaoSiTefInterativo, terminator included.
inline constexpr int TamanhoBufferSiTef = 20001;

class BibliotecaCliSiTef {
public:
    virtual ~BibliotecaCliSiTef() = default;

    virtual int ConfiguraIntSiTefInterativo(const QString& endereco, const QString& loja,
                                            const QString& terminal, int reservado) = 0;
    virtual int ConfiguraIntSiTefInterativoEx(const QString& endereco, const QString& loja,
                                              const QString& terminal, int reservado,
                                              const QString& parametrosAdicionais) = 0;
    // 1 present, 0 absent, -1 the library is missing, anything else undocumented.
    virtual int VerificaPresencaPinPad() = 0;
    virtual int IniciaFuncaoSiTefInterativo(int funcao, const QString& valor, const QString& documento,
                                            const QString& data, const QString& hora,
                                            const QString& operador, const QString& restricoes,
                                            const QString& reservado) = 0;
    // buffer carries the till's answer in and the library's text out (at most tamanho - 1 bytes
    // each way); continuacao 0 go on, 1 back to the previous question, -1 cancel, or the values
    // some fields ask for.
    virtual int ContinuaFuncaoSiTefInterativo(int& comando, long& tipoCampo, short& tamanhoMinimo,
                                              short& tamanhoMaximo, QByteArray& buffer, int tamanho,
                                              int continuacao) = 0;
    virtual void FinalizaTransacaoSiTefInterativo(int confirma, const QString& documento,
                                                  const QString& data, const QString& hora) = 0;
    virtual int EscreveMensagemPermanentePinPad(const QString& mensagem) = 0;
};

// The library in use: the simulated acquirer of the station folder unless one was installed.
BibliotecaCliSiTef& cliSiTef();
// Installs a library (nullptr puts the simulated one back); the caller keeps ownership.
void instaleCliSiTef(BibliotecaCliSiTef* biblioteca);
