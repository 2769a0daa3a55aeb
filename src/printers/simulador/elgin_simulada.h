#pragma once
// The Elgin library of this platform over the simulated fiscal printer of a folder, in-process: its
// calls, its answers (1 done; a refusal -1 with the printer's error code and text for
// Elgin_RetornoImpressora; a printer that does not answer 0), the text readings into impr.txt of
// the program folder, and the memory reading and Ato COTEPE 17/04 file of the CAT 52 stand-ins.
// The noise switch "CORTE" or "LIXO" spoils the answer of a reading that still says 1. A printer is
// attached to one till: while another process holds it, every call answers 0.
#include "printers/elgin_dll.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/biblioteca_fi_simulada.h"

#include <functional>
#include <memory>

class ElginSimulada final : public BibliotecaElgin, public BibliotecaFISimulada {
public:
    explicit ElginSimulada(const QString& pasta);
    ~ElginSimulada() override = default;

    int Elgin_AbrePortaSerial() override;
    int Elgin_FechaPortaSerial() override;
    int Elgin_RetornoImpressora(int& erro, QByteArray& texto) override;
    int Elgin_ProgramaHorarioVerao() override;
    int Elgin_ProgramaArredondamento() override;
    int Elgin_ProgramaTruncamento() override;
    int Elgin_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) override;
    int Elgin_VerificaIndiceAliquotasIss(QByteArray& indices) override;
    int Elgin_RetornoAliquotas(QByteArray& aliquotas) override;
    int Elgin_ProgramaAliquota(const QString& aliquota, int iss) override;
    int Elgin_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) override;
    int Elgin_VerificaFormasPagamento(QByteArray& formas) override;
    int Elgin_LeNomeRelatorioGerencial(const QString& indice, QByteArray& nome) override;
    int Elgin_VerificaRecebimentoNaoFiscalMFD(QByteArray& totalizadores) override;
    int Elgin_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) override;
    int Elgin_AbreCupom(const QString& documento) override;
    int Elgin_IdentificaConsumidor(const QString& documento, const QString& nome, const QString& endereco) override;
    int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota, const QString& preco, const QString& quantidade, const QString& acrescimo, const QString& desconto, const QString& departamento, const QString& unidade) override;
    int Elgin_CancelaItemAnterior() override;
    int Elgin_CancelaItemGenerico(const QString& item) override;
    int Elgin_CancelaCupom() override;
    int Elgin_SubTotal(QByteArray& subtotal) override;
    int Elgin_NumeroCupom(QByteArray& coo) override;
    int Elgin_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) override;
    int Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
    int Elgin_TerminaFechamentoCupom(const QString& mensagem) override;
    int Elgin_FechaCupomResumido(const QString& forma, const QString& mensagem) override;
    int Elgin_FlagsFiscaisStr(QByteArray& flags) override;
    int Elgin_ReducaoZ(const QString& data, const QString& hora) override;
    int Elgin_LeituraX() override;
    int Elgin_LeituraXSerial() override;
    int Elgin_AberturaDoDia(const QString& valor, const QString& forma) override;
    int Elgin_NumeroSerie(QByteArray& serie) override;
    int Elgin_DataHoraImpressora(QByteArray& data, QByteArray& hora) override;
    int Elgin_DataMovimentoUltimaReducaoMFD(QByteArray& data) override;
    int Elgin_DataMovimento(QByteArray& data) override;
    int Elgin_NumeroCaixa(QByteArray& caixa) override;
    int Elgin_NumeroReducoes(QByteArray& reducoes) override;
    int Elgin_GrandeTotal(QByteArray& total) override;
    int Elgin_DadosUltimaReducao(QByteArray& dados) override;
    int Elgin_DadosUltimaReducaoMFD(QByteArray& dados) override;
    int Elgin_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_, const QString& tipo) override;
    int Elgin_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_, const QString& tipo) override;
    int Elgin_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_, const QString& tipo) override;
    int Elgin_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_, const QString& tipo) override;
    int Elgin_VersaoFirmware(QByteArray& versao) override;
    int Elgin_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) override;
    int Elgin_DataHoraSoftwareBasico(QByteArray& data, QByteArray& hora) override;
    int Elgin_CNPJMFD(QByteArray& cnpj) override;
    int Elgin_AbreRelatorioGerencial(const QString& indice) override;
    int Elgin_AbreRelatorioGerencialMFD(const QString& indice) override;
    int Elgin_RelatorioGerencial(const QString& texto) override;
    int Elgin_FechaRelatorioGerencial() override;
    int Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) override;
    int Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
    int Elgin_FechaComprovanteNaoFiscalVinculado() override;
    int Wind_AcionaGuilhotina(int modo) override;
    int Elgin_Sangria(const QString& valor) override;
    int Elgin_Suprimento(const QString& valor, const QString& forma) override;
    int Elgin_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) override;
    int Elgin_AcionaGaveta() override;
    int Elgin_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) override;
    int Elgin_CodigoBarrasCODE39MFD(const QString& codigo) override;
    int Elgin_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial, const QString& final_, const QString& usuario) override;
    int Elgin_FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato, const QString& tipo, const QString& inicial, const QString& final_, const QString& usuario) override;
    int Elgin_LeMemoriasBinario(const QString& arquivo, const QString& serie, int opcao) override;
    int Elgin_LeStatusGeraBinario(int& status, int& fim, int& total, int& feito, QString& mensagem) override;
    int Elgin_GeraArquivoATO17Binario(const QString& memoria, const QString& destino, const QString& inicial, const QString& final_, char tipo, const QString& usuario, const QString& formato) override;

private:
    bool impr(const QStringList& linhas) const;

    QString consumidor_;
    int linhasMemoria_ = 0;
};
