#pragma once
// The printer command layer: the single entry point for every fiscal-printer (ECF) command of
// the program. Each operation reads the configured model (frmMain().ModeloECF) and hands the
// command to that model's driver (driver_ecf.h), speaks to the printer itself through the MP-20 FI
// library (model 1) or the BemaFI32 library (model 11), or, for any other model, sends nothing.
//
// Operations take the port first (callers pass frmMain().PortaECF) and an out text last (cleared
// first: the printer's reply on model 1, the library's message on model 11, whatever the driver
// gives), and answer a 16-bit result code: 0 success, 10 the port did not open, 11 communication
// error, 12 invalid parameter or a printer status error, 13 old firmware, 15 the port did not
// close, 20 the library raised, the BemaFI32 codes -1..-28 as 16-bit values (their message was
// shown), 1..7 argument refusals, any other a driver's own code. Callers show a failure with
// ImpFiscal_MostraErro. They never raise. Main thread only, one at a time.
#include "common/valor.h"
#include "printers/driver_ecf.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace ResultadoECF {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t PortaNaoAberta = 10;
inline constexpr uint16_t ErroComunicacao = 11;
inline constexpr uint16_t ParametroInvalido = 12;
inline constexpr uint16_t FirmwareAntigo = 13;
inline constexpr uint16_t PortaNaoFechada = 15;
inline constexpr uint16_t ExcecaoBiblioteca = 20;
// The printer keeps no movement date to tell (its model has no such reading, or its day has no
// movement): not a failure of the printer, and never a date.
inline constexpr uint16_t DataNaoInformada = 14;
// The model has no reading of that setting: not a failure, and never a value.
inline constexpr uint16_t LeituraIndisponivel = 16;
}  // namespace ResultadoECF

// --- Frame --------------------------------------------------------------------------------------

bool OpenCom(uint16_t porta);
bool ImpFiscal_FechaPortaComando();
bool ImpFiscal_FechaPorta();
void ImpFiscal_MostraErro(uint16_t codigo);
QString ImpFiscal_NomeModelo(QString& nome);
bool ImpFiscal_OperacaoPermitida();
bool ImpFiscal_ProgramaIdAplicativo();
bool ImpFiscal_PerguntaRepetir();
int ImpFiscal_VersaoDll(QString& versao);

// --- The Bematech protocols ---------------------------------------------------------------------

QString ImpFiscal_LeArquivoStatus();
bool ImpFiscal_AnalisaRetorno(const QString& retorno);
uint16_t ImpFiscal_ReabreEStatus(uint16_t porta, QString& retorno);
uint16_t Analisa_iRetorno(int32_t resultado, QString& retorno);
uint16_t Analisa_iRetornoSemMensagem(int32_t resultado, QString& retorno);
uint16_t Analisa_RetornoImpressora();
uint16_t Analisa_RetornoImpressoraSemMensagem();

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ImpFiscal_AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                             const QString& endereco, QString& retorno);
uint16_t ImpFiscal_VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                             const QString& aliquota, const QString& quantidade, const QString& preco,
                             const QString& unidade, const QString& desconto, const QString& acrescimo,
                             uint16_t valorProduto, QString& retorno);
uint16_t ImpFiscal_VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                         const QString& aliquota, const QString& quantidade, bool fracionada,
                                         const QString& preco, const QString& unidade, const QString& desconto,
                                         bool descontoPercentual, const QString& acrescimo,
                                         const QString& totalItem, uint16_t valorProduto, QString& retorno);
uint16_t ImpFiscal_VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                    const QString& aliquota, Valor quantidade, Valor preco, Valor total,
                                    Valor desconto, Valor acrescimo, const QString& unidade,
                                    uint16_t valorProduto, QString& retorno);
uint16_t ImpFiscal_CancelaItemAnterior(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_CancelaItemGenerico(uint16_t porta, uint16_t item, QString& retorno);
uint16_t ImpFiscal_CancelaCupom(uint16_t porta, bool conferir, QString& retorno);
uint16_t ImpFiscal_SubTotal(uint16_t porta, QString& subtotal);
uint16_t ImpFiscal_IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& retorno);
uint16_t ImpFiscal_EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor,
                                        QString& retorno);
uint16_t ImpFiscal_TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& retorno);
uint16_t ImpFiscal_FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago,
                              const QString& mensagem, QString& retorno);
bool ImpFiscal_AcrescimoDescontoItem(uint16_t item, Valor desconto);
int ImpFiscal_AbreCupomMostraErro(const QString& texto);
int ImpFiscal_FechaCupomConferido(const QString& texto, const QString& mensagem);

// --- Programming and status ---------------------------------------------------------------------

uint16_t ImpFiscal_ProgramaHorarioVerao(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_ProgramaMoeda(uint16_t porta, const QString& simbolo, QString& retorno);
uint16_t ImpFiscal_ProgramaLinhasEntreCupons(uint16_t porta, uint16_t linhas, QString& retorno);
// silencioso: a refusal is answered, not shown (a printer whose day has sales refuses it).
uint16_t ImpFiscal_ProgramaArredondamento(uint16_t porta, bool truncar, QString& retorno, bool silencioso = false);
// How the printer works out an item's value: 0 with truncando set when it cuts to the cent and
// clear when it rounds; LeituraIndisponivel when the model cannot tell, another code on a failure.
uint16_t ImpFiscal_LeArredondamento(uint16_t porta, bool& truncando);
uint16_t ImpFiscal_ResetaImpressora(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_VerificaEstado(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_LeAliquotas(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& retorno);
void ImpFiscal_IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& indice);
void ImpFiscal_FormataAliquota(const QString& aliquota, QString& formatada);
uint16_t ImpFiscal_ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& retorno);
uint16_t ImpFiscal_ProgramaUnidadeMedida(uint16_t porta, const QString& unidade, QString& retorno);
uint16_t ImpFiscal_ProgramaDepartamentos(uint16_t porta, const QString& nomes, QString& retorno);
uint16_t ImpFiscal_ProgramaArredondamentoMFD(bool silencioso);
void ImpFiscal_ConfiguraDarumaFramework();

// --- Day ----------------------------------------------------------------------------------------

uint16_t ImpFiscal_ReducaoZ(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_LeituraX(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_LeituraXSerial(uint16_t porta, QString& retorno, QStringList& linhas);
uint16_t ImpFiscal_AbreDia(uint16_t porta, const QString& responsavel, QString& retorno);
uint16_t ImpFiscal_AberturaDoDia(uint16_t porta, QString& retorno);

// --- Readings -----------------------------------------------------------------------------------

uint16_t ImpFiscal_LeVariavel(uint16_t porta, const QString& variavel, QString& retorno);
uint16_t ImpFiscal_DataHoraReducao(uint16_t porta, QString& data);
int32_t ReturnNumeroDoCaixa(uint16_t porta);
uint16_t ImpFiscal_NumeroReducoes(uint16_t porta, int32_t& reducoes);
// 0 only with a valid DD/MM/YYYY date; DataNaoInformada when the printer has none to tell; any
// other code a reading that failed (silent, refused, cut or garbled answer).
uint16_t ImpFiscal_DataMovimento(uint16_t porta, QString& data);
// The grand total with the result code of the reading (0 read); the value is 0 on failure, which
// callers never take for a total.
uint16_t ImpFiscal_LeGrandeTotal(uint16_t porta, Valor& total);
uint16_t ImpFiscal_ReducaoZPendente(uint16_t porta, bool& pendente);
uint16_t ImpFiscal_CupomFiscalAberto(uint16_t porta, bool& aberto);
uint16_t ImpFiscal_DocumentoAberto(uint16_t porta, bool& aberto);
uint16_t ImpFiscal_NumeroSerie(uint16_t porta, QString& serie);
uint16_t ImpFiscal_LeTotalizadoresNaoFiscais(uint16_t porta, QString& retorno);
uint16_t Return_FormasPGTO(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_NumeroCupom(uint16_t porta, QString& coo);
uint16_t ImpFiscal_CarregaRelatoriosGerenciais(uint16_t porta, QString& retorno);
uint16_t ImpFiscal_ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores);
int ImpFiscal_VerificaPapel();

// Other parts of the program know two readings by these names.
inline int32_t ImpFiscal_NumeroCaixa(uint16_t porta) { return ReturnNumeroDoCaixa(porta); }
inline uint16_t ImpFiscal_LeFormasPagamento(uint16_t porta, QString& retorno) { return Return_FormasPGTO(porta, retorno); }

// --- Management reports and linked vouchers -----------------------------------------------------

uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& mensagem);
uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                     int copias, QString& mensagem);
uint16_t ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                    const QStringList& linhas, int copias, QString& mensagem);
uint16_t ImpFiscal_RelatorioGerencial(uint16_t porta, const QString& texto, QString& mensagem);
uint16_t ImpFiscal_FechaRelatorioGerencial(uint16_t porta, QString& mensagem);
uint16_t ImpFiscal_AbreRelatorioGerencial(uint16_t porta, QString& mensagem);
uint16_t ImpFiscal_AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int coo,
                                                     QString& mensagem);
uint16_t ImpFiscal_UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& mensagem);
uint16_t ImpFiscal_FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& mensagem);
void ImpFiscal_ConfiguraCodigoBarras();
uint16_t ImpFiscal_ImprimeCodigoBarras(const QString& codigo, int altura, QString& mensagem);
uint16_t ImpFiscal_NomeiaRelatorioGerencial(uint16_t porta, int indice, const QString& nome, int& indiceUsado);

// --- Non-fiscal operations and the drawer -------------------------------------------------------

uint16_t ImpFiscal_SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& retorno);
int ImpFiscal_NomeiaTotalizadorNaoFiscal(uint16_t porta, const QString& nome, bool criar);
uint16_t ImpFiscal_RecebimentoNaoFiscal(uint16_t porta, int indice, const QString& forma, const QString& valor,
                                        QString& retorno);
void ImpFiscal_AcionaGaveta(uint16_t porta);

// --- Fiscal memory and MFD files ----------------------------------------------------------------
// Dates DD/MM/YYYY, reductions and COO numbers as digit texts, the kind 'c' complete or 's'
// simplified, the MFD range mode 1 dates or 2 COO numbers. The files made for model 11 are
// signed (EAD) and then offered to the operator; an unsigned one is not offered (the binary
// files are, after a notice).

uint16_t ImpFiscal_LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                            QString& retorno);
uint16_t ImpFiscal_LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                               QChar tipo, QString& retorno);
uint16_t ImpFiscal_LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_,
                                                  QChar tipo, QString& retorno, QStringList& linhas);
uint16_t ImpFiscal_LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                     QChar tipo, QString& retorno, QStringList& linhas);
uint16_t ImpFiscal_EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t modo,
                              QString& retorno);
uint16_t ImpFiscal_ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& retorno);
uint16_t ImpFiscal_ArquivoBinarioMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t modo,
                                     QString& retorno);
uint16_t ImpFiscal_ArquivoBinarioMF(uint16_t porta, const QString& inicial, const QString& final_, QString& retorno);
// The CAT 52 files of a period (DD/MM/YYYY) from the printer's memory, models 27 and 28: mode 1
// into the folder given (ending in a separator), mode 0 where the printer's own settings say.
// 0 when every day's file was made and signed; 12 otherwise (each day left out was named).
uint16_t ImpFiscal_GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                                    const QString& pasta);
// Model 27 only: ELGIN.INI of the program folder with its key "CorrigeRelogioZ" at 0; false,
// after the notice, otherwise (the start-up then ends the program).
bool ImpFiscal_VerificaElginIni();
// The key pair the Ato COTEPE 17/04 file is generated with, 256 hexadecimal digits each: the
// settings "ChavePublicaAto1704" and "ChavePrivadaAto1704" of CONFIG.INI's printer section,
// the program's own pair when they are absent.
QString ChavePublicaAto1704();
QString ChavePrivadaAto1704();

// --- Last reduction, identity and counters ------------------------------------------------------

uint16_t ImpFiscal_DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& dados);
bool ImpFiscal_ObtemDadosUltimaReducao(uint16_t porta, bool& modo, Valor& grandeTotal, int32_t& contador,
                                       QString& data, int32_t& contadorMFD);
uint16_t ImpFiscal_MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo);
Valor ImpFiscal_CNPJ();
uint16_t ImpFiscal_CNPJMFD(QString& cnpj);
uint16_t ImpFiscal_DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                       QChar& memoriaAdicional);
uint16_t ImpFiscal_VersaoFirmware(QString& versao);
uint16_t ImpFiscal_RetornoImpressoraMFD();
uint16_t ImpFiscal_ContadorCupomFiscal(uint16_t porta, QString& contador);
uint16_t ImpFiscal_ContadorOperacoesNaoFiscais(uint16_t porta, QString& contador);
uint16_t ImpFiscal_ContadorComprovantesCredito(uint16_t porta, QString& contador);
uint16_t ImpFiscal_ContadorRelatoriosGerenciais(uint16_t porta, QString& contador);
uint16_t ImpFiscal_ContadorReducoesZ(uint16_t porta, QString& contador);

// --- Seams --------------------------------------------------------------------------------------

// The layer's pauses (7 s after a model-1 report opens, 2 s per "@DELAY", 10 s between the
// reduction counter's readings ...). By default they wait while the events run; tests install
// one that only moves their clock. nullptr puts the default back.
void instalePausaECF(std::function<void(int milissegundos)> pausa);
// Another EAD signer of the files the layer makes (true when signed), for tests; by default
// AssineArquivoEAD (printers/assinatura_ead.h). nullptr puts the default back.
void instaleAssinaturaArquivoEAD(std::function<bool(const QString& arquivo)> assina);
// Where a made file is offered to the operator (by default the generated-file viewer); tests
// note it instead. nullptr puts the default back.
void instaleOfertaArquivoGerado(std::function<bool(const QString& arquivo, const QString& nome)> oferta);
bool OfertaArquivoGeradoInstalada();
// The result of the last BemaFI32 call.
int32_t UltimoRetornoBemaFI32();
