#pragma once
// The functions of the BemaFI32 library that the layer calls for the Bematech MFD printers
// (model 11). Every function answers 1 on success, 0 on a communication error and a negative
// number for the library's own errors; text answers are written into a buffer the caller fills
// with blanks first, never past its size. A function may raise (a missing or failing library):
// the layer catches it.
//
// The vendor library does not exist on this platform; BemaFI32Simulada (bemafi32_simulada.h)
// stands in for it and drives the simulated printer in-process.
#include <QByteArray>
#include <QString>

class BibliotecaBemaFI32 {
public:
    virtual ~BibliotecaBemaFI32() = default;

    virtual int AbrePortaSerial() = 0;
    virtual int FechaPortaSerial() = 0;
    virtual int VersaoDll(QByteArray& versao) = 0;
    virtual int ProgramaIdAplicativoMFD(const QString& id) = 0;
    virtual int RetornoImpressora(int& ack, int& st1, int& st2) = 0;
    virtual int RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3) = 0;
    virtual int VerificaEstadoImpressora(int& ack, int& st1, int& st2) = 0;
    virtual int ResetaImpressora() = 0;

    // Coupon.
    virtual int AbreCupomMFD(const QString& cpf, const QString& nome, const QString& endereco) = 0;
    virtual int AbreCupom(const QString& cpf) = 0;
    virtual int VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                      const QString& preco, const QString& quantidade, const QString& acrescimo,
                                      const QString& desconto, const QString& departamento,
                                      const QString& unidade) = 0;
    virtual int CancelaItemAnterior() = 0;
    virtual int CancelaItemGenerico(const QString& item) = 0;
    virtual int CancelaCupom() = 0;
    virtual int SubTotal(QByteArray& subtotal) = 0;
    virtual int IniciaFechamentoCupomMFD(const QString& tipo, const QString& modo, const QString& acrescimo,
                                         const QString& desconto) = 0;
    virtual int IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) = 0;
    virtual int EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
    virtual int TerminaFechamentoCupom(const QString& mensagem) = 0;
    virtual int FechaCupom(const QString& forma, const QString& tipo, const QString& modo, const QString& ajuste,
                           const QString& pago, const QString& mensagem) = 0;
    virtual int AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                         const QString& valor) = 0;
    virtual int NumeroCupom(QByteArray& coo) = 0;

    // Programming.
    virtual int ProgramaHorarioVerao() = 0;
    virtual int ProgramaTruncamento() = 0;
    virtual int ProgramaArredondamento() = 0;
    // "1" when the printer cuts item values to the cent, "0" when it rounds them.
    virtual int VerificaTruncamento(QByteArray& flag) = 0;
    virtual int RetornoAliquotas(QByteArray& aliquotas) = 0;
    virtual int VerificaIndiceAliquotasIss(QByteArray& indices) = 0;
    virtual int ProgramaAliquota(const QString& aliquota, int iss) = 0;
    virtual int ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) = 0;

    // Day.
    virtual int ReducaoZ(const QString& data, const QString& hora) = 0;
    virtual int LeituraX() = 0;
    virtual int LeituraXSerial() = 0;
    virtual int AberturaDoDia(const QString& valor, const QString& forma) = 0;

    // Readings.
    virtual int DataHoraImpressora(QByteArray& data, QByteArray& hora) = 0;
    virtual int DataHoraReducao(QByteArray& data, QByteArray& hora) = 0;
    virtual int DataMovimento(QByteArray& data) = 0;
    virtual int NumeroSerieMFD(QByteArray& serie) = 0;
    virtual int NumeroSerie(QByteArray& serie) = 0;
    virtual int NumeroCaixa(QByteArray& caixa) = 0;
    virtual int NumeroReducoes(QByteArray& reducoes) = 0;
    virtual int GrandeTotal(QByteArray& total) = 0;
    virtual int VerificaFormasPagamentoMFD(QByteArray& formas) = 0;
    virtual int VerificaRelatorioGerencialMFD(QByteArray& relatorios) = 0;
    virtual int VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) = 0;

    // Reports, vouchers, non-fiscal documents and the drawer.
    virtual int RelatorioGerencial(const QString& texto) = 0;
    virtual int AbreRelatorioGerencialMFD(const QString& indice) = 0;
    virtual int FechaRelatorioGerencial() = 0;
    virtual int NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) = 0;
    virtual int AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) = 0;
    virtual int UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
    virtual int FechaComprovanteNaoFiscalVinculado() = 0;
    virtual int AcionaGuilhotinaMFD(int modo) = 0;
    virtual int ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) = 0;
    virtual int CodigoBarrasCODE128MFD(const QString& codigo) = 0;
    virtual int Suprimento(const QString& valor, const QString& forma) = 0;
    virtual int Sangria(const QString& valor) = 0;
    virtual int NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) = 0;
    virtual int RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) = 0;
    virtual int AcionaGaveta() = 0;

    // Fiscal memory and detail memory. Dates are texts as the layer passes them; the kind is
    // "c" (complete) or "s" (simplified). The serial readings write the library folder's
    // "Retorno.txt"; the downloads write the file named (a bare name into the library folder).
    virtual int LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    virtual int LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                                     const QString& tipo) = 0;
    virtual int DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial, const QString& final_,
                            const QString& usuario) = 0;
    virtual int FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato,
                                const QString& tipo, const QString& inicial, const QString& final_,
                                const QString& usuario) = 0;
    // The Ato COTEPE 17/04 file "<serial>_<first date's digits>_<last date's digits>.TXT" in the
    // library folder, from the printer (no source file) or from a download.
    virtual int ArquivoMFD(const QString& origem, const QString& inicial, const QString& final_, const QString& tipo,
                           const QString& usuario, int geracao, const QString& chavePublica,
                           const QString& chavePrivada, int arquivoUnico) = 0;
    virtual int DownloadMF(const QString& arquivo) = 0;
    virtual int FormatoDadosMF(const QString& origem, const QString& destino, const QString& formato,
                               const QString& tipoLeitura, const QString& tipoParametro, const QString& inicial,
                               const QString& final_) = 0;

    // Last reduction, identity and counters.
    virtual int DadosUltimaReducao(QByteArray& dados) = 0;
    virtual int DadosUltimaReducaoMFD(QByteArray& dados) = 0;
    virtual int MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) = 0;
    virtual int CNPJMFD(QByteArray& cnpj) = 0;
    virtual int DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                            QByteArray& memoriaAdicional) = 0;
    virtual int NumeroSubstituicoesProprietario(QByteArray& numero) = 0;
    virtual int VersaoFirmwareMFD(QByteArray& versao) = 0;
    virtual int ContadorCupomFiscalMFD(QByteArray& ccf) = 0;
    virtual int NumeroOperacoesNaoFiscais(QByteArray& gnf) = 0;
    virtual int ContadorRelatoriosGerenciaisMFD(QByteArray& grg) = 0;
    virtual int ContadorComprovantesCreditoMFD(QByteArray& cdc) = 0;
};

// The library the layer calls: the one installed, or else the stand-in over the simulated
// printer of the station (recreated when the station's folder changes). nullptr when the
// library is missing: every call then counts as one that raised.
BibliotecaBemaFI32* bemaFI32();
// Installs a library (nullptr puts the stand-in back); the caller keeps ownership.
void instaleBemaFI32(BibliotecaBemaFI32* biblioteca);
// Makes the library missing (true) or present again.
void definaBemaFI32Ausente(bool ausente);
