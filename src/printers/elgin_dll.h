#pragma once
// The Elgin printers' library (Elgin.DLL): the calls the model 27 driver makes. Every call answers
// 1 when done; a reading writes its answer into the caller's text of blanks, never past its size.
// The library is never given the port: it keeps its own settings (ELGIN.INI).
#include <QByteArray>
#include <QString>

#include <cstdint>

class BibliotecaElgin {
public:
    virtual ~BibliotecaElgin() = default;

    virtual int Elgin_AbrePortaSerial() = 0;
    virtual int Elgin_FechaPortaSerial() = 0;
    virtual int Elgin_RetornoImpressora(int& erro, QByteArray& texto) = 0;
    virtual int Elgin_ProgramaHorarioVerao() = 0;
    virtual int Elgin_ProgramaArredondamento() = 0;
    virtual int Elgin_ProgramaTruncamento() = 0;
    virtual int Elgin_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) = 0;
    virtual int Elgin_VerificaIndiceAliquotasIss(QByteArray& indices) = 0;
    virtual int Elgin_RetornoAliquotas(QByteArray& aliquotas) = 0;
    virtual int Elgin_ProgramaAliquota(const QString& aliquota, int iss) = 0;
    virtual int Elgin_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) = 0;
    virtual int Elgin_VerificaFormasPagamento(QByteArray& formas) = 0;
    virtual int Elgin_LeNomeRelatorioGerencial(const QString& indice, QByteArray& nome) = 0;
    virtual int Elgin_VerificaRecebimentoNaoFiscalMFD(QByteArray& totalizadores) = 0;
    virtual int Elgin_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) = 0;

    virtual int Elgin_AbreCupom(const QString& documento) = 0;
    virtual int Elgin_IdentificaConsumidor(const QString& documento, const QString& nome, const QString& endereco) = 0;
    virtual int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                            const QString& preco, const QString& quantidade, const QString& acrescimo,
                                            const QString& desconto, const QString& departamento,
                                            const QString& unidade) = 0;
    virtual int Elgin_CancelaItemAnterior() = 0;
    virtual int Elgin_CancelaItemGenerico(const QString& item) = 0;
    virtual int Elgin_CancelaCupom() = 0;
    virtual int Elgin_SubTotal(QByteArray& subtotal) = 0;
    virtual int Elgin_NumeroCupom(QByteArray& coo) = 0;
    virtual int Elgin_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) = 0;
    virtual int Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
    virtual int Elgin_TerminaFechamentoCupom(const QString& mensagem) = 0;
    virtual int Elgin_FechaCupomResumido(const QString& forma, const QString& mensagem) = 0;
    virtual int Elgin_FlagsFiscaisStr(QByteArray& flags) = 0;

    virtual int Elgin_ReducaoZ(const QString& data, const QString& hora) = 0;
    virtual int Elgin_LeituraX() = 0;
    virtual int Elgin_LeituraXSerial() = 0;
    virtual int Elgin_AberturaDoDia(const QString& valor, const QString& forma) = 0;
    virtual int Elgin_NumeroSerie(QByteArray& serie) = 0;
    virtual int Elgin_DataHoraImpressora(QByteArray& data, QByteArray& hora) = 0;
    virtual int Elgin_DataMovimentoUltimaReducaoMFD(QByteArray& data) = 0;
    virtual int Elgin_DataMovimento(QByteArray& data) = 0;
    virtual int Elgin_NumeroCaixa(QByteArray& caixa) = 0;
    virtual int Elgin_NumeroReducoes(QByteArray& reducoes) = 0;
    virtual int Elgin_GrandeTotal(QByteArray& total) = 0;
    virtual int Elgin_DadosUltimaReducao(QByteArray& dados) = 0;
    virtual int Elgin_DadosUltimaReducaoMFD(QByteArray& dados) = 0;
    virtual int Elgin_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int Elgin_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int Elgin_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int Elgin_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_,
                                                        const QString& tipo) = 0;
    virtual int Elgin_VersaoFirmware(QByteArray& versao) = 0;
    virtual int Elgin_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) = 0;
    virtual int Elgin_DataHoraSoftwareBasico(QByteArray& data, QByteArray& hora) = 0;
    virtual int Elgin_CNPJMFD(QByteArray& cnpj) = 0;

    virtual int Elgin_AbreRelatorioGerencial(const QString& indice) = 0;
    virtual int Elgin_AbreRelatorioGerencialMFD(const QString& indice) = 0;
    virtual int Elgin_RelatorioGerencial(const QString& texto) = 0;
    virtual int Elgin_FechaRelatorioGerencial() = 0;
    virtual int Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) = 0;
    virtual int Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
    virtual int Elgin_FechaComprovanteNaoFiscalVinculado() = 0;
    virtual int Wind_AcionaGuilhotina(int modo) = 0;
    virtual int Elgin_Sangria(const QString& valor) = 0;
    virtual int Elgin_Suprimento(const QString& valor, const QString& forma) = 0;
    virtual int Elgin_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) = 0;
    virtual int Elgin_AcionaGaveta() = 0;
    virtual int Elgin_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) = 0;
    virtual int Elgin_CodigoBarrasCODE39MFD(const QString& codigo) = 0;

    virtual int Elgin_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial,
                                  const QString& final_, const QString& usuario) = 0;
    virtual int Elgin_FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato,
                                      const QString& tipo, const QString& inicial, const QString& final_,
                                      const QString& usuario) = 0;
    virtual int Elgin_LeMemoriasBinario(const QString& arquivo, const QString& serie, int opcao) = 0;
    virtual int Elgin_LeStatusGeraBinario(int& status, int& fim, int& total, int& feito, QString& mensagem) = 0;
    virtual int Elgin_GeraArquivoATO17Binario(const QString& memoria, const QString& destino, const QString& inicial,
                                              const QString& final_, char tipo, const QString& usuario,
                                              const QString& formato) = 0;
};

// The library the Elgin driver calls: the one installed, else, on the station's simulated printer,
// the stand-in over it; nullptr when there is none.
BibliotecaElgin* bibliotecaElgin();
void instaleBibliotecaElgin(BibliotecaElgin* biblioteca);
