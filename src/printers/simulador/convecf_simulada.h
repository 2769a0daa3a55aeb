#pragma once
// The Sweda IF ST-100's library of this platform over the simulated fiscal printer of a folder,
// in-process: its calls, its answers (1 done; a refusal of the printer -27 with the status bytes
// of its cause for ECF_RetornoImpressora, a value it cannot read -2, a printer that does not
// answer 0) and its reply file Retorno.txt. The noise switch "CORTE" or "LIXO" spoils the answer of
// a reading that still says 1. A printer is attached to one till: while another process holds
// it, every call answers 0.
#include "printers/convecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>
#include <memory>

class ConvECFSimulada final : public BibliotecaConvECF, public LigacaoECFSimulado {
public:
    explicit ConvECFSimulada(const QString& pasta);
    ~ConvECFSimulada() override = default;

    int ECF_AbrePortaSerial() override;
    int ECF_FechaPortaSerial() override;
    int ECF_RetornoImpressora(int& ack, int& st1, int& st2) override;
    int ECF_ProgramaHorarioVerao() override;
    int ECF_LerAliquotasComIndice(QByteArray& aliquotas) override;
    int ECF_ProgramaAliquota(const QString& aliquota, int iss) override;
    int ECF_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) override;
    int ECF_VerificaDescricaoFormasPagamento(QByteArray& formas) override;
    int ECF_VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) override;
    int ECF_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) override;
    int ECF_VerificaRelatorioGerencialProgMFD(QByteArray& relatorios) override;
    int ECF_VerificaRelatorioGerencialMFD(QByteArray& relatorios) override;
    int ECF_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) override;
    int ECF_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) override;
    int ECF_AbreCupom(const QString& documento) override;
    int ECF_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                      const QString& tipoQuantidade, const QString& quantidade, int casasPreco, const QString& preco,
                      const QString& tipoDesconto, const QString& desconto) override;
    int ECF_CancelaItemAnterior() override;
    int ECF_CancelaItemGenerico(const QString& item) override;
    int ECF_CancelaCupom() override;
    int ECF_AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                     const QString& valor) override;
    int ECF_SubTotal(QByteArray& subtotal) override;
    int ECF_NumeroCupom(QByteArray& coo) override;
    int ECF_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) override;
    int ECF_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
    int ECF_TerminaFechamentoCupom(const QString& mensagem) override;
    int ECF_FechaCupomResumido(const QString& forma, const QString& mensagem) override;
    int ECF_StatusCupomFiscal(QByteArray& estado) override;
    int ECF_FechamentoDoDia() override;
    int ECF_ReducaoZ(const QString& data, const QString& hora) override;
    int ECF_LeituraX() override;
    int ECF_LeituraXSerial() override;
    int ECF_NumeroSerieMFD(QByteArray& serie) override;
    int ECF_DataHoraImpressora(QByteArray& data, QByteArray& hora) override;
    int ECF_DataHoraReducao(QByteArray& data, QByteArray& hora) override;
    int ECF_NumeroCaixa(QByteArray& caixa) override;
    int ECF_DataMovimento(QByteArray& data) override;
    int ECF_NumeroReducoes(QByteArray& reducoes) override;
    int ECF_GrandeTotal(QByteArray& total) override;
    int ECF_DadosUltimaReducao(QByteArray& dados) override;
    int ECF_DadosUltimaReducaoMFD(QByteArray& dados) override;
    int ECF_LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int ECF_LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int ECF_LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_,
                                              const QString& tipo) override;
    int ECF_LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                                 const QString& tipo) override;
    int ECF_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) override;
    int ECF_CNPJMFD(QByteArray& cnpj) override;
    int ECF_DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                        QByteArray& adicional) override;
    int ECF_NumeroSubstituicoesProprietario(QByteArray& numero) override;
    int ECF_VersaoFirmwareMFD(QByteArray& versao) override;
    int ECF_ContadorCupomFiscalMFD(QByteArray& ccf) override;
    int ECF_NumeroOperacoesNaoFiscais(QByteArray& gnf) override;
    int ECF_ContadorComprovantesCreditoMFD(QByteArray& cdc) override;
    int ECF_ContadorRelatoriosGerenciaisMFD(QByteArray& grg) override;
    int ECF_AbreRelatorioGerencial() override;
    int ECF_AbreRelatorioGerencialMFD(const QString& indice) override;
    int ECF_RelatorioGerencial(const QString& texto) override;
    int ECF_FechaRelatorioGerencial() override;
    int ECF_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) override;
    int ECF_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
    int ECF_FechaComprovanteNaoFiscalVinculado() override;
    int ECF_Suprimento(const QString& valor, const QString& forma) override;
    int ECF_Sangria(const QString& valor) override;
    int ECF_AbreRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) override;
    int ECF_EfetuaRecebimentoNaoFiscalMFD(const QString& indice, const QString& valor) override;
    int ECF_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                               const QString& descricao) override;
    int ECF_FechaRecebimentoNaoFiscalMFD(const QString& mensagem) override;
    int ECF_CancelaRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) override;
    int ECF_AcionaGaveta() override;
    int ECF_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) override;
    int ECF_CodigoBarrasITFMFD(const QString& codigo) override;
    int ECF_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial, const QString& final_,
                        const QString& binario) override;
    int ECF_DownloadMF(const QString& arquivo) override;

private:
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    int leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta);
    int leituras(const QString& descricao, const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha);
    bool retorno(const QStringList& linhas) const;

    StatusECF ultimo_;
    bool recebimento_ = false;
    int totalizador_ = 0;
    Valor valorRecebimento_;
    QString formaRecebimento_;
};
