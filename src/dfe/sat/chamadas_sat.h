#pragma once
// Every conversation with the SAT: a fresh session number for each call, the request and the
// reply in the day's SAT log, the "|"-separated reply turned into a record of 0xFE-wrapped fields
// and judged by its reply code. The sale also leaves the mark that lets a sale whose reply went
// missing be found again by its session. Around the calls: the readable text of a reply, the
// files of the issued CF-e, the makers' names and the device's dates.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// The device's reply codes the program acts on.
namespace CodigoSAT {
constexpr int VendaEmitida = 6000;
constexpr int VendaEmProcessamento = 6098;
constexpr int VendaErroDesconhecido = 6099;
constexpr int CancelamentoEmitido = 7000;
constexpr int EmOperacao = 8000;
constexpr int TesteFimAFimOk = 9000;
constexpr int StatusOperacional = 10000;
constexpr int SessaoNaoExiste = 11003;
constexpr int CodigoAlterado = 18000;
}  // namespace CodigoSAT

QString SAT_NomeFabricante(int fabricante);
// The activation code never goes whole into a log or a file: its last two characters name it.
QString SAT_CodigoMascarado(const QString& codigo);
// PEMUSAT.INI of the program folder says "DECODIFICARUTF8=S" (or "SIM"); read at every reply.
bool SAT_DecodificarUTF8();

// The next session number of DFE_SESSAO_SAT_G1: its last six digits, never 0 (a value ending in
// 000000 is passed over); 0 only when the generator cannot be read, after telling the operator.
int SAT_ProximaSessao();

// The raw reply rewritten as the record (every "|" two 0xFE, the whole wrapped in 0xFE), decoded
// from UTF-8 first when `decodificar`, and its fields in `lista` (at least 40 entries). A blank
// reply stays blank and gives 40 empty entries.
void SAT_SepareResposta(QString& resposta, QStringList& lista, bool decodificar);
// Field 1 read as an integer (06000 reads 6000); 0 when missing.
int SAT_CodigoResposta(const QStringList& campos);
// Well-formed: the record holds at least two fields.
bool SAT_RespostaBemFormada(const QString& registro);
QString SAT_TextoExcecao(const QString& mensagem);
// "(" code ") " message, and the authority's message when there is one.
QString SAT_TextoRetorno(const QString& registro);

// The sale of document `id`. True when the SAT issued it in this session (reply 06000 with the
// session sent and its QR signature), also when the reply had to be fetched again by its session.
// The reply comes back as the record. `sessao` gets the session the sale was sent in.
bool SAT_EnviarDadosVenda(int32_t id, const QString& codigoAtivacao, const QString& xml, QString& resposta,
                          int* sessao = nullptr);
bool SAT_CancelarUltimaVenda(const QString& codigoAtivacao, const QString& chave, const QString& xml,
                             QString& resposta);
// These two hand back the raw reply (the callers split it).
bool SAT_ConsultarNumeroSessao(const QString& codigoAtivacao, int sessaoConsultada, QString& resposta);
bool SAT_ConsultarUltimaSessaoFiscal(const QString& codigoAtivacao, QString& resposta);
// The SAT's layout version as the server last read it ("00.07", "00.08"; empty when unknown).
QString SAT_UltimoLayout();
// A SAT of layout 00.07 (as the server's status shows it) has no ConsultarUltimaSessaoFiscal: it
// is not asked, and answers nothing.
bool SAT_SemConsultaUltimaSessaoFiscal();
// The reply code; the reply as the record.
int SAT_ConsultarStatusOperacional(const QString& codigoAtivacao, QString& resposta);
// The raw reply of ConsultarSAT.
QString SAT_ConsultarSATSimples();
bool SAT_ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& xml, QString& resposta);
bool SAT_TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo, QString& resposta);
// The device's state in `lista` (at least 30 entries): the operational status when the SAT is in
// operation, else the five fields of ConsultarSAT. Answers the reply code, or
// SemRespostaConsultaSAT with an empty list when the device did not answer.
inline constexpr int SemRespostaConsultaSAT = -1;
int SAT_ConsultarSAT(QStringList& lista);

// The issued XML in SAT/XML_DESTINATARIO/<yyyy-mm>/ of the program folder: "AD<key>.xml" for a
// sale (kind 1), "ADC<key>.xml" for a cancellation (kind 4), else "<key>.xml".
bool SAT_GraveXML(int tipo, const QString& xml, const QString& chave);

// "yyyymmddhhmmss" as "dd/mm/yyyy hh:mm:ss"; "yyyymmdd" as "dd/mm/yyyy"; anything else trimmed.
QString SAT_FormateDataHora(const QString& texto);
QString SAT_FormateData(const QString& texto);

// The texts the SAT makers' libraries exchange in UTF-8: a text to its UTF-8 bytes, a reply read
// in 8 bits back from UTF-8, a Base64 field to its bytes.
QByteArray SAT_UTF8Encode(const QString& texto);
QString SAT_UTF8Decode(const QString& texto);
QByteArray SAT_DecodeBase64(const QString& texto);

// The XML a reply field carries in Base64 (UTF-8 inside).
QString SAT_XMLDaResposta(const QString& campo);
// The digits of "CFe" + key.
QString SAT_ChaveDaResposta(const QString& campo);
// The key a cancellation CF-e cancels: the digits of the chCanc of its CFeCanc/infCFe; empty when
// the XML is not well formed, names none there, or not as "CFe" and 44 digits.
QString SAT_ChaveCanceladaDoXML(const QString& xml);
