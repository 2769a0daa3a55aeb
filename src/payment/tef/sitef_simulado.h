#pragma once
// The simulated card acquirer behind the dedicated TEF library: a SiTef server and a pinpad that
// play scripted dialogues (menus, fields, the PIN on the pinpad, approval, denial, no answer) and
// keep, in DATA/SITEF_SIMULADO/ of the station:
//   TRANSACOES.TXT  every approved transaction with its state (PENDENTE until the till confirms
//                   it, then CONFIRMADA, DESFEITA or CANCELADA), rewritten whole after each change
//                   so that a till killed at any point finds it again;
//   JORNAL.TXT      every call received and what the acquirer did (typed card data masked);
//   ROTEIRO.INI     how the next dialogues go; FALHAS.INI  the switches that make it fail.
// A transaction a terminal left pending for another document is undone when that terminal starts
// its next function, as the acquirer does with a transaction the till never finished.
#include "payment/tef/clisitef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

QString PastaSiTefSimulado();

// How the sales dialogues go ([Venda] of ROTEIRO.INI).
struct RoteiroSiTefSimulado {
    QString modalidade = QStringLiteral("MENU");   // MENU (the operator chooses), CREDITO, DEBITO
    QString resultado = QStringLiteral("APROVADA");  // APROVADA, NEGADA, SEM_RESPOSTA
    bool digitado = false;     // card number, expiry and security code typed at the till
    bool senha = true;         // a debit card asks for its PIN on the pinpad
    bool comprovante = true;   // the approval brings the two receipt copies (121, 122)
    bool nsu = true;           // the approval brings the NSU (133)
    bool combustivel = false;  // the acquirer asks for the document's fuel products
    int esperas = 2;           // polls for the operator's cancel while the card is awaited
    int codigoNegacao = 5;     // what a denied dialogue returns
    int proximoNSU = 0;        // the NSU of the next approval (0: the one after the last given)
};

// Failure switches ([Falhas] of FALHAS.INI).
struct FalhasSiTefSimulado {
    int configura = 0;       // result of the configuration
    int pinpad = 1;          // result of the pinpad check
    int inicia = 10000;      // result of starting a function
    int falhaNaChamada = 0;  // the Nth ContinuaFuncao call of a function answers retornoFalha
    int retornoFalha = -5;
    int atrasoMs = 0;        // every call of the dialogue takes this long
};

bool GraveRoteiroSiTefSimulado(const RoteiroSiTefSimulado& roteiro);
bool GraveFalhasSiTefSimulado(const FalhasSiTefSimulado& falhas);

struct TransacaoSiTefSimulada {
    QString nsu, funcao, documento, data, hora, valor, modalidade, estado, terminal;
};
// The acquirer's transactions as they stand on disk.
QList<TransacaoSiTefSimulada> TransacoesSiTefSimulado();

class CliSiTefSimulada final : public BibliotecaCliSiTef {
public:
    CliSiTefSimulada();
    ~CliSiTefSimulada() override;

    int ConfiguraIntSiTefInterativo(const QString& endereco, const QString& loja, const QString& terminal,
                                    int reservado) override;
    int ConfiguraIntSiTefInterativoEx(const QString& endereco, const QString& loja, const QString& terminal,
                                      int reservado, const QString& parametrosAdicionais) override;
    int VerificaPresencaPinPad() override;
    int IniciaFuncaoSiTefInterativo(int funcao, const QString& valor, const QString& documento,
                                    const QString& data, const QString& hora, const QString& operador,
                                    const QString& restricoes, const QString& reservado) override;
    int ContinuaFuncaoSiTefInterativo(int& comando, long& tipoCampo, short& tamanhoMinimo,
                                      short& tamanhoMaximo, QByteArray& buffer, int tamanho,
                                      int continuacao) override;
    void FinalizaTransacaoSiTefInterativo(int confirma, const QString& documento, const QString& data,
                                          const QString& hora) override;
    int EscreveMensagemPermanentePinPad(const QString& mensagem) override;

    struct Passo;

private:
    void jornal(const QString& linha) const;
    void monteVenda();
    void monteCheque();
    void monteAdministrativa();
    void autorize();
    void executeOpcaoAdministrativa();
    int termine(int retorno);

    QString loja_, terminal_;
    bool configurada_ = false;
    // The function in progress.
    bool ativa_ = false;
    int funcao_ = 0;
    QString valor_, documento_, data_, hora_, restricoes_;
    RoteiroSiTefSimulado roteiro_;
    FalhasSiTefSimulado falhas_;
    std::vector<std::unique_ptr<Passo>> passos_;
    int atual_ = -1;
    int chamadas_ = 0;
    int fim_ = 0;  // the result the dialogue ends with once its steps are done
    std::map<QString, QString> respostas_;
};
