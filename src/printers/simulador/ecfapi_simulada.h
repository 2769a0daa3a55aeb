#pragma once
// The Itautec library (ECFAPI) of this platform over the simulated fiscal printer of a folder,
// in-process: its calls and its answers (0 done; a refusal the printer's error number of the
// Itautec table; a printer that does not answer 0x0B2C). The printer's registers are numbered as
// the library numbers them: ICMS rates from 20, ISS rates from 36, the non-fiscal totalizers from
// 40 (SANGRIA and SUPRIMENTO first), the payment forms from 60. A management report is printed
// inside a Leitura X. The noise switch "LIXO" spoils the digits of a reading that still says 0.
#include "printers/ecfapi.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>
#include <optional>

class ECFAPISimulada final : public BibliotecaECFAPI, public LigacaoECFSimulado {
public:
    // prefixo names the library in the journal ("ECFITAAPI " for the 3EBR one).
    explicit ECFAPISimulada(const QString& pasta, const QString& prefixo = {});
    ~ECFAPISimulada() override = default;

    int E4Open(int porta, int modo) override;
    int E4RdData(QByteArray& data, QByteArray& hora, uint8_t& verao, QByteArray& dataReducao, uint8_t& outro) override;
    int E4Verao(int verao) override;
    int E4Reset(int tipo) override;
    int E4StaECF(uint8_t& cupom, uint8_t& bloqueio) override;
    int E4VerRP(int registro, QByteArray& legenda, QByteArray& segundo) override;
    int E4RPCria(int categoria, const QString& nome, const QByteArray& sinal, uint8_t& numero) override;
    int E4ValAtu(int registro, QByteArray& valor) override;
    int E4InfCup(int info, QByteArray& valor) override;
    int E4InfECF(QList<QByteArray>& buffers, uint8_t& outro) override;
    int E4IniCP(int tipo, const QString& consumidor) override;
    int E4IteCF(int aliquota, const QString& codigo, const QString& descricao, const QString& quantidade,
                const QString& preco) override;
    int E4DesIt(int tipo, int aliquota, int opcao, const QString& valor, const QString& texto) override;
    int E4CanIt(int aliquota, int item, const QString& valor, const QString& texto) override;
    int E4CanCup() override;
    int E4AcrCup(int tipo, const QString& valor, const QString& texto) override;
    int E4DesCup(int tipo, const QString& valor, const QString& texto) override;
    int E4TotCup() override;
    int E4RegPag(int registro, const QString& valor) override;
    int E4Troco() override;
    int E4OpeCNF(int registro, const QString& sinal, const QString& legenda, const QString& valor) override;
    int E4IniCup(int tipo) override;
    int E4Print(const QString& texto) override;
    int E4FimCup() override;
    int E4LMF(int tipo, int opcao, const QString& inicial, const QString& final_) override;
    int E4OpenGv() override;

private:
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    int leitura(const QString& descricao, const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha);
    // The printer's rate code ("01".."16", "FF", "II", "NN") of a register; empty when none.
    QString aliquotaDoRegistro(int registro) const;
    std::optional<QString> legenda(int registro) const;

    QString prefixo_;
    int documento_ = -1;          // the kind E4IniCup opened, -1 none
    Valor ajuste_;
    QString mensagem_;
    QString operacao_;            // the non-fiscal operation: legend|value|form
};
