#pragma once
// The Daruma32 library of this platform over the simulated fiscal printer of a folder, in-process:
// its calls and its answers (1 done; a refusal -1, the library's own failure; a printer that does
// not answer 0). The noise switch "CORTE" or "LIXO" spoils the answer of a reading that still says
// 1. A printer is attached to one till: while another process holds it, every call answers 0.
#include "printers/daruma32.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>

class Daruma32Simulada final : public BibliotecaDaruma32, public LigacaoECFSimulado {
public:
    explicit Daruma32Simulada(const QString& pasta);
    ~Daruma32Simulada() override = default;

    int Daruma_Registry_Porta(const QString& porta) override;
    int Daruma_FI_ProgramaHorarioVerao() override;
    int Daruma_FI_ProgramaTruncamento() override;
    int Daruma_FI_ProgramaArredondamento() override;
    int Daruma_FI_LerAliquotasComIndice(QByteArray& aliquotas) override;
    int Daruma_FI_ProgramaAliquota(const QString& aliquota, int iss) override;
    int Daruma_FI_ProgramaFormasPagamento(const QString& formas) override;
    int Daruma_FI_EqualizaFormasPgto() override;
    int Daruma_FI_AbreCupom(const QString& documento) override;
    int Daruma_FI_VendeItemTresDecimais(const QString& codigo, const QString& descricao, const QString& aliquota,
                                        const QString& quantidade, const QString& preco, const QString& tipo,
                                        const QString& valor) override;
    int Daruma_FI_CancelaItemAnterior() override;
    int Daruma_FI_CancelaItemGenerico(const QString& item) override;
    int Daruma_FI_CancelaCupom() override;
    int Daruma_FI_SubTotal(QByteArray& subtotal) override;
    int Daruma_FI_NumeroCupom(QByteArray& coo) override;
    int Daruma_FI_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) override;
    int Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
    int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) override;
    int Daruma_FI_StatusCupomFiscal(QByteArray& status) override;
    int Daruma_FI_ReducaoZ(const QString& data, const QString& hora) override;
    int Daruma_FI_LeituraX() override;
    int Daruma_FI_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_) override;
    int Daruma_FI_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_) override;
    int Daruma_FI_NumeroSerie(QByteArray& serie) override;
    int Daruma_FI_DataHoraImpressora(QByteArray& data, QByteArray& hora) override;
    int Daruma_FI_DataHoraReducao(QByteArray& data, QByteArray& hora) override;
    int Daruma_FI_GrandeTotal(QByteArray& total) override;
    int Daruma_FI_Sangria(const QString& valor) override;
    int Daruma_FI_Suprimento(const QString& valor, const QString& forma) override;
    int Daruma_FI_AbreRelatorioGerencial() override;
    int Daruma_FI_EnviarTextoCNF(const QString& texto) override;
    int Daruma_FI_FechaRelatorioGerencial() override;
    int Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                    const QString& coo) override;
    int Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
    int Daruma_FI_FechaComprovanteNaoFiscalVinculado() override;

private:
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    int leituras(const QString& descricao,
                 const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha);
    int leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta);
    // A rate of the layer ("18,00") or a fixed totalizer ("FF", "II", "NN") as the printer's code.
    QString codigoAliquota(const QString& aliquota) const;

    StatusECF ultimo_;
};
