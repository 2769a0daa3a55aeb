#pragma once
// The Schalter library (dll32phi) of this platform over the simulated fiscal printer of a folder,
// in-process: its commands (0 done, else the printer's error code; 4 when the printer does not
// answer) and its fixed-position status texts ("Erro: " and the code on failure). The tax rates
// sit from position 1 (position 0 holds a zero rate), the payment forms from number 0. The noise
// switch "CORTE" answers a status text cut in half.
#include "printers/dll32phi.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>

class SchalterSimulada final : public BibliotecaSchalter, public LigacaoECFSimulado {
public:
    explicit SchalterSimulada(const QString& pasta);
    ~SchalterSimulada() override = default;

    int ChangePort(int porta) override;
    QString ecfStatusCupom(int& tipo) override;
    QString ecfStatusImp() override;
    QString ecfStatusEquipo() override;
    QString ecfStatusAliquotas(int posicao) override;
    QString ecfStatusPayTypes(int numero) override;
    int ecfImpCab(int modo) override;
    int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& preco,
                       int aliquota, const QString& unidade, const QString& casas) override;
    int ecfDescItem(int tipo, const QString& texto, const QString& valor) override;
    int ecfCancItem(const QString& texto) override;
    int ecfCancItemDef(const QString& item, const QString& texto) override;
    int ecfCancVenda(const QString& operador) override;
    int ecfCancDoc(const QString& operador) override;
    int ecfCancAcresDescSubTotal(int acrescimo, int tipo, const QString& texto, const QString& valor) override;
    int ecfPagamento(int tipo, const QString& forma, const QString& valor, int modo) override;
    int ecfImpLinha(const QString& linha) override;
    int ecfFimTrans(const QString& operador) override;
    int ecfReducaoZ(const QString& operador) override;
    int ecfLeituraX(const QString& operador) override;
    int ecfLXGerencial(const QString& operador) override;
    int ecfLeitMemFisc(int tipo, const QString& dataInicial, const QString& dataFinal, int reducaoInicial, int reducaoFinal,
                       const QString& texto) override;
    int ecfInicCNFVinculado(const QString& coo, const QString& forma, const QString& valor) override;
    int ecfAbreGaveta() override;

private:
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    QString status(const QString& descricao, const std::function<QString()>& resposta);

    Valor ajuste_;
    QString mensagem_;
};
