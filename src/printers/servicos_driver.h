#pragma once
// What the drivers of the models served through a maker's library share: one call of the library,
// the fixed-width answers read field by field, the value texts in the libraries' digit form, the
// checks of an item sold by its values, the payments of the coupon being closed, the inspection
// files of the printer's tables, a fiscal file handed to the operator, and a port given up after
// a communication failure.
#include "common/valor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace driverecf {

// The buffer's text up to its first zero byte (at most its width), from Windows-1252.
QString TextoBuffer(const QByteArray& buffer);
// A buffer of n zero bytes for a library to write its answer into.
QByteArray BufferResposta(int n);
// A folder a library answers with: up to the system's longest path (MAX_PATH), since a station's
// folder may be deep.
inline constexpr int TamanhoPastaBiblioteca = 260;

// A reading's answer is this call's only when the library wrote it: the buffer is filled with a
// byte no answer holds (Sentinela) and made one byte longer than the answer's width, so an
// untouched buffer, an empty answer and one of another width (another call's left in it, another
// command's) show.
inline constexpr char Sentinela = '\x7F';
QByteArray BufferSentinela(int largura);
// What the library wrote into a BufferSentinela, up to a zero byte or the first sentinel left;
// nullopt when it wrote nothing (the first byte is still the sentinel).
std::optional<QString> TextoSentinela(const QByteArray& buffer);
// The answer when it is exactly that wide, else nullopt.
std::optional<QString> TextoLargura(const std::optional<QString>& resposta, int largura);
// An answer that is exactly n digits (a counter, an amount in cents): its number; nullopt for
// one shorter, longer or with anything but digits.
std::optional<int64_t> NumeroExato(const std::optional<QString>& resposta, int n);
std::optional<Valor> CentavosExatos(const std::optional<QString>& resposta, int n);
// The last reduction's answer of the Bematech-compatible libraries: sixteen fields joined by
// commas, each of its width (2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14, 14: 631
// characters); nullopt for anything else (another command's answer, a cut one).
std::optional<QStringList> CamposUltimaReducao(const std::optional<QString>& resposta);
// The reply file a library writes for a reading, deleted before the call: a file left from an
// earlier reading is never taken for this one's. False when it is still there.
bool ApagueRetornoAnterior(const QString& arquivo);

// Characters inicio..inicio+n-1 of an answer, counted from 1; nullopt when the answer is shorter
// (a cut answer is no answer).
std::optional<QString> Campo(const QString& resposta, int inicio, int n);
// The same field when it fills its width with digits; nullopt otherwise (a cut or noisy answer
// is no number, never a shorter one).
std::optional<int64_t> CampoNumero(const QString& resposta, int inicio, int n);
// A field of cents that fills its width with digits, as a value; nullopt when it is none or does
// not fit a value (an 18-digit total of nines).
std::optional<Valor> CampoCentavos(const QString& resposta, int inicio, int n);
// The printer's cents as a value; nullopt when they do not fit.
std::optional<Valor> ValorDeCentavos(int64_t centavos);
// A date field DDMMYYYY (or DDMMYY) as DD/MM/YYYY; nullopt when it is no valid date.
std::optional<QString> CampoData(const QString& resposta, int inicio, int n);

// A product code the printers take: digits only, at most 14.
bool CodigoProdutoNumerico(const QString& codigo);

// The lines of a report on a printer of the given width: a line that does not fit goes on in the
// next ones instead of losing its end (its trailing blanks are no text).
QStringList LinhasNaLargura(const QStringList& linhas, int largura);
// A coupon's closing message as at most maximo lines of the printer's width: a line break of the
// text ends a line (no control character reaches a fixed-field command), a longer line goes on in
// the next; the blank lines at its end are no text.
QStringList LinhasMensagem(const QString& mensagem, int largura, int maximo);
// A value text of the layer ("12,50", "-3,5", "1,500") as a value; nullopt when it is none
// (anything but digits, separators and a sign) or does not fit a value.
std::optional<Valor> ValorDoTexto(const QString& texto);
// The value rounded to casas decimals, written as digits without separator nor sign (12,50 with
// 2 decimals is "1250").
QString Digitos(Valor valor, int casas);
// Cents as a value text with a comma (1250 -> "12,50"); empty when they do not fit a value.
QString TextoDeCentavos(int64_t centavos);

// The payments registered on the coupon being closed: the printer's key of each (its form's
// number or name) and the value as sent, in order.
struct PagamentosCupom {
    QStringList chaves, valores;
    void limpe() {
        chaves.clear();
        valores.clear();
    }
    void acrescente(const QString& chave, const QString& valor) {
        chaves << chave;
        valores << valor;
    }
    // The order in which a linked voucher tries the payments: those of the form the caller names
    // first (a card's voucher belongs to the card), then the others from the last to the first.
    QList<qsizetype> ordemVinculado(const QString& chave) const {
        QList<qsizetype> nomeados, outros;
        for (qsizetype i = chaves.size() - 1; i >= 0; --i)
            (!chave.trimmed().isEmpty() && chaves[i].trimmed().compare(chave.trimmed(), Qt::CaseInsensitive) == 0 ? nomeados : outros) << i;
        return nomeados + outros;
    }
};

// The checks of an item sold by its values before it reaches the printer: the product code padded
// to 13 digits must be digits (12), the quantity (3) and the unit price (4) above zero, each
// refusal shown through mostreErro with the driver's prefix ("ELGIN: "). 0 and the padded code
// in codigo otherwise.
uint16_t ConfiraItemValores(const QString& codigoRecebido, Valor quantidade, Valor preco, const QString& prefixo,
                            const std::function<void(const QString&)>& mostreErro, QString& codigo);

// ALIQUOTAS_ECF.TXT and FORMASPG_ECF.TXT in the program folder, from the tables just read.
void GraveAliquotasECF();
void GraveFormasPagamentoECF();

// Hands a file the library wrote to the operator: 12 when it does not exist or could not be
// signed, else it is offered under its display name and 0.
uint16_t EntregueArquivoFiscal(const QString& arquivo, const QString& nome);

// The printer stopped answering: the port is taken as closed so that the next operation opens it
// again (a printer switched off and on, a cable plugged back).
void PortaPerdida();

// One call of a maker's library as it answered: semBiblioteca without the library, excecao when it
// threw.
template <typename Biblioteca>
int ResultadoBiblioteca(Biblioteca* biblioteca, const std::function<int(Biblioteca&)>& chamada, int semBiblioteca,
                        int excecao) {
    if (!biblioteca) return semBiblioteca;
    try {
        return chamada(*biblioteca);
    } catch (...) {
        return excecao;
    }
}

// One call of a maker's library: its answer, or semResposta when there is no library or it threw;
// semResposta means the printer stopped answering, so the port is given up.
template <typename Biblioteca>
int ChameBiblioteca(Biblioteca* biblioteca, const std::function<int(Biblioteca&)>& chamada, int semResposta) {
    const int resultado = ResultadoBiblioteca(biblioteca, chamada, semResposta, semResposta);
    if (resultado == semResposta) PortaPerdida();
    return resultado;
}

}  // namespace driverecf
