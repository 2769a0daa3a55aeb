#pragma once
// The Daruma32 library of this platform over the simulated fiscal printer of a folder, in-process:
// its calls and its answers (1 done; a refusal -1, the library's own failure; a printer that does
// not answer 0). The noise switch "CORTE" or "LIXO" spoils the answer of a reading that still says
// 1. A printer is attached to one till: while another process holds it, every call answers 0.
#include "printers/daruma32.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/biblioteca_fi_simulada.h"

#include <QMap>

#include <functional>
#include <optional>

class Daruma32Simulada final : public BibliotecaDaruma32, public BibliotecaFISimulada {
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

    int Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) override;
    int Daruma_Registry_AplMensagem1(const QString& texto) override;
    int Daruma_Registry_AplMensagem2(const QString& texto) override;
    int Daruma_Registry_Path(const QString& pasta) override;
    int Daruma_Registry_MFD_LeituraMFCompleta(const QString& completa) override;
    int Daruma_Registry_AlterarRegistry(const QString& secao, const QString& chave, const QString& valor) override;
    int Daruma_Registry_RetornaValor(const QString& secao, const QString& chave, QByteArray& valor) override;
    int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) override;
    int Daruma_FI_RetornaErroExtendido(QByteArray& erro) override;
    int Daruma_FIMFD_RetornaInformacao(const QString& indice, QByteArray& valor) override;
    int Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) override;
    int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                            const QString& tipoQuantidade, const QString& quantidade, int casas, const QString& preco,
                            const QString& tipoDesconto, const QString& desconto) override;
    int Daruma_FI_UsaUnidadeMedida(const QString& unidade) override;
    int Daruma_FI_StatusComprovanteNaoFiscalVinculado(QByteArray& status) override;
    int Daruma_FI_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_) override;
    int Daruma_FI_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_) override;
    int Daruma_FIMFD_DownloadDaMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int Daruma_FIMFD_GerarMFPAF_Data(const QString& inicial, const QString& final_) override;
    int Daruma_FI_VerificaFormasPagamentoEx(QByteArray& formas) override;
    int Daruma_FI_RelatorioGerencial(const QString& texto) override;
    int Daruma_FI_SaltarLinhas(int linhas) override;
    int Daruma_FIMFD_AcionarGuilhotina() override;
    int Daruma_FI_PalavraStatusBinario(QByteArray& status) override;
    int Daruma_FI_DadosUltimaReducao(QByteArray& dados) override;
    int Daruma_FI_RetornaCRO(QByteArray& cro) override;
    int Daruma_FI_RetornaCRZ(QByteArray& crz) override;
    int Daruma_FI_RetornaGNF(QByteArray& gnf) override;
    int Daruma_FI_AcionaGaveta() override;
    int Daruma_FI_DataMovimento(QByteArray& data) override;
    int Daruma_FI_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) override;
    int Daruma_FI_VerificaTotalizadoresNaoFiscaisEx(QByteArray& totalizadores) override;
    int Daruma_FI_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) override;
    int Daruma_FIMFD_ProgramaRelatoriosGerenciais(const QString& nome) override;

    // The library's settings as written (section "ECF" for the keys without one).
    QString registro(const QString& secao, const QString& chave) const;

private:
    // A rate of the layer ("18,00") or a fixed totalizer ("FF", "II", "NN") as the printer's code.
    QString codigoAliquota(const QString& aliquota) const;

    // The file the library writes into the folder of its "Path" setting; false when it could not.
    bool grave(const QString& secao, const QString& nome, const QStringList& linhas) const;
    // The information of an index, nullopt when the library has none.
    std::optional<QString> informacao(const QString& indice) const;

    QMap<QString, QString> registro_;
};
