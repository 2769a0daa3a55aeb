#pragma once
// The request and answer files between the tills and the file-based PDV server: the two shared
// folders under the PDV data folder, the names of the requests, the header line every request
// begins with, and the checks a name or a header from outside passes before anything acts on it.
//
// A request is <base>.ASK in the request folder, where the base is the request name in capitals,
// "_" and the sending till's identification; its answer is <base>.RET in the answer folder. Both
// appear by a rename from a temporary name, so neither side ever reads a half-written file.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace RequisicaoServidor {
inline constexpr const char* SaveCupomMain = "ASK_SAVE_CUPOM_MAIN_";
inline constexpr const char* SaveCupomProdutos = "ASK_SAVE_CUPOM_PRODUTOS_";
inline constexpr const char* SaveCaixasLancamentos = "ASK_SAVE_CAIXAS_LANCAMENTOS_";
inline constexpr const char* CupomMainNextCod = "ASK_CUPOM_MAIN_NEXTCOD_";
inline constexpr const char* CuponsPorData = "ASK_RETURN_CUPOMFISCAL_BYDATA_";
inline constexpr const char* CuponsPorIndice = "ASK_RETURN_CUPOMFISCAL_BYINDEXFIELD_";
inline constexpr const char* ServidorAtivo = "ASK_SERVER_ATIVO_";
inline constexpr const char* Desligamento = "ASK_SHUTDOWN_SERVER_";
}  // namespace RequisicaoServidor

// What a till knows of the file-based server for the whole run.
struct EstadoServidorArquivo {
    bool ServidorArquivoDisponivel = false;  // the server answered at start, or this machine is it
    bool EsteServidorArquivo = false;        // this machine runs the server
    bool ExigirServidor = false;             // a presence check was answered: insist on time-outs
};
EstadoServidorArquivo& estadoServidorArquivo();

// BDE/REQ/ and BDE/RESP/ in the PDV data folder, with the final separator; the server's own
// records (kept answers, the journal of a store under way, the tills it knows) in BDE/SERVIDOR/.
QString PastaRequisicoesServidor();
QString PastaRespostasServidor();
QString PastaControleServidor();
// SERVER_PDV.NFO in the program folder: the running server's machine, written when it starts.
QString ArquivoNFOServidor();
// Creates the three folders; false when one cannot be made.
bool CriePastasServidorArquivo();

// This till's part of request names: its identification, with every character that a file name
// shared between systems must not hold made "_".
QString IdentificacaoRequisicao();

// Limits of what the server reads from a request: longer files and fields are refused or cut.
inline constexpr qint64 TamanhoMaximoRequisicao = 64 * 1024;
inline constexpr int TamanhoMaximoBase = 120;
inline constexpr int TamanhoMaximoCampoCabecalho = 80;

// True for a request base the server may act on: letters, digits, "_", "-" and single dots, at
// most TamanhoMaximoBase characters, beginning "ASK_". Nothing else ever reaches a path.
bool BaseRequisicaoValida(const QString& base);

// Line 1 of a request: seven fields each wrapped in 0xFE (name, trade name, printer serial,
// terminal number, machine name, date, time), then the request's id, which a till resending the
// same request after a time-out keeps, so that the server answers it again instead of doing it
// twice.
struct CabecalhoRequisicao {
    QString nome, nomeFantasia, serieECF, maquina, data, hora, id;
    int32_t pdv = 0;
    int campos = 0;  // how many fields the line had
};
QString MonteCabecalhoRequisicao(const CabecalhoRequisicao& c);
// Fields cut to TamanhoMaximoCampoCabecalho and stripped of control characters.
CabecalhoRequisicao LeiaCabecalhoRequisicao(const QString& linha);
// A new id: the identification, the time and a counter of the run.
QString NovoIdRequisicao();

// The answer in place for the till: written as <base>.ASK in the answer folder, flushed to the
// disk and renamed to <base>.RET (an older .RET of the base is replaced). False when it could not.
bool GraveRespostaServidor(const QString& base, const QStringList& linhas);
