#pragma once
// The Sweda IF ST-100's library (CONVECF): the calls its driver makes. Every call answers 1 when
// done; 0 is a communication failure, -2 an invalid parameter, -8 a file error, -27 a printer
// status other than 6,0,0,0, -36 a payment not finished, -1 an execution error. Readings write
// their answer into the caller's text of blanks, never past its size.
#include <QByteArray>
#include <QString>

class BibliotecaConvECF {
public:
    virtual ~BibliotecaConvECF() = default;

    virtual int ECF_AbrePortaSerial() = 0;
    virtual int ECF_FechaPortaSerial() = 0;
    virtual int ECF_RetornoImpressora(int& ack, int& st1, int& st2) = 0;
    virtual int ECF_ProgramaHorarioVerao() = 0;

    virtual int ECF_LerAliquotasComIndice(QByteArray& aliquotas) = 0;
    virtual int ECF_ProgramaAliquota(const QString& aliquota, int iss) = 0;
    virtual int ECF_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) = 0;
    virtual int ECF_VerificaDescricaoFormasPagamento(QByteArray& formas) = 0;
    virtual int ECF_VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) = 0;
    virtual int ECF_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) = 0;
    virtual int ECF_VerificaRelatorioGerencialProgMFD(QByteArray& relatorios) = 0;
    virtual int ECF_VerificaRelatorioGerencialMFD(QByteArray& relatorios) = 0;
    virtual int ECF_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) = 0;

    virtual int ECF_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) = 0;
    virtual int ECF_AbreCupom(const QString& documento) = 0;
    // tipoQuantidade "I" (a whole number) or "F" (three decimals); the price with casasPreco
    // decimals; values as texts with a decimal comma; tipoDesconto "$".
    virtual int ECF_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                              const QString& tipoQuantidade, const QString& quantidade, int casasPreco,
                              const QString& preco, const QString& tipoDesconto, const QString& desconto) = 0;
    virtual int ECF_CancelaItemAnterior() = 0;
    virtual int ECF_CancelaItemGenerico(const QString& item) = 0;
    virtual int ECF_CancelaCupom() = 0;
    virtual int ECF_AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                             const QString& valor) = 0;
    virtual int ECF_SubTotal(QByteArray& subtotal) = 0;
    virtual int ECF_NumeroCupom(QByteArray& coo) = 0;
    virtual int ECF_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) = 0;
    virtual int ECF_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
    virtual int ECF_TerminaFechamentoCupom(const QString& mensagem) = 0;
    virtual int ECF_FechaCupomResumido(const QString& forma, const QString& mensagem) = 0;
    virtual int ECF_StatusCupomFiscal(QByteArray& estado) = 0;

    virtual int ECF_FechamentoDoDia() = 0;
    virtual int ECF_ReducaoZ(const QString& data, const QString& hora) = 0;
    virtual int ECF_LeituraX() = 0;
    virtual int ECF_LeituraXSerial() = 0;
    virtual int ECF_NumeroSerieMFD(QByteArray& serie) = 0;
    virtual int ECF_DataHoraImpressora(QByteArray& data, QByteArray& hora) = 0;
    virtual int ECF_DataHoraReducao(QByteArray& data, QByteArray& hora) = 0;
    virtual int ECF_NumeroCaixa(QByteArray& caixa) = 0;
    virtual int ECF_DataMovimento(QByteArray& data) = 0;
    virtual int ECF_NumeroReducoes(QByteArray& reducoes) = 0;
    virtual int ECF_GrandeTotal(QByteArray& total) = 0;
    virtual int ECF_DadosUltimaReducao(QByteArray& dados) = 0;
    virtual int ECF_DadosUltimaReducaoMFD(QByteArray& dados) = 0;
    virtual int ECF_LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int ECF_LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_,
                                                   const QString& tipo) = 0;
    virtual int ECF_LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_,
                                                      const QString& tipo) = 0;
    virtual int ECF_LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                                         const QString& tipo) = 0;
    virtual int ECF_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) = 0;
    virtual int ECF_CNPJMFD(QByteArray& cnpj) = 0;
    virtual int ECF_DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                                QByteArray& adicional) = 0;
    virtual int ECF_NumeroSubstituicoesProprietario(QByteArray& numero) = 0;
    virtual int ECF_VersaoFirmwareMFD(QByteArray& versao) = 0;
    virtual int ECF_ContadorCupomFiscalMFD(QByteArray& ccf) = 0;
    virtual int ECF_NumeroOperacoesNaoFiscais(QByteArray& gnf) = 0;
    virtual int ECF_ContadorComprovantesCreditoMFD(QByteArray& cdc) = 0;
    virtual int ECF_ContadorRelatoriosGerenciaisMFD(QByteArray& grg) = 0;

    virtual int ECF_AbreRelatorioGerencial() = 0;
    virtual int ECF_AbreRelatorioGerencialMFD(const QString& indice) = 0;
    virtual int ECF_RelatorioGerencial(const QString& texto) = 0;
    virtual int ECF_FechaRelatorioGerencial() = 0;
    virtual int ECF_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) = 0;
    virtual int ECF_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
    virtual int ECF_FechaComprovanteNaoFiscalVinculado() = 0;
    virtual int ECF_Suprimento(const QString& valor, const QString& forma) = 0;
    virtual int ECF_Sangria(const QString& valor) = 0;
    virtual int ECF_AbreRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) = 0;
    virtual int ECF_EfetuaRecebimentoNaoFiscalMFD(const QString& indice, const QString& valor) = 0;
    virtual int ECF_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                                       const QString& descricao) = 0;
    virtual int ECF_FechaRecebimentoNaoFiscalMFD(const QString& mensagem) = 0;
    virtual int ECF_CancelaRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) = 0;
    virtual int ECF_AcionaGaveta() = 0;
    virtual int ECF_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) = 0;
    virtual int ECF_CodigoBarrasITFMFD(const QString& codigo) = 0;

    virtual int ECF_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial,
                                const QString& final_, const QString& binario) = 0;
    virtual int ECF_DownloadMF(const QString& arquivo) = 0;
};

// The library the Sweda driver calls: the one installed, else, when CONFIG.INI names the simulated
// printer as the fiscal printer's device, the stand-in over it. nullptr when there is none.
BibliotecaConvECF* bibliotecaConvECF();
// Installs a library (nullptr drops the stand-in and puts the default back).
void instaleBibliotecaConvECF(BibliotecaConvECF* biblioteca);
// The folder where the library writes its reply file Retorno.txt: the key Path of section Sistema
// of CONVERSOR.INI (program folder first, then the system folder), the data folder without it.
QString PastaRetornoConvECF();
