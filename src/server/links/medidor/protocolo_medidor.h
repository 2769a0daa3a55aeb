#pragma once
// The exchange with the tank-gauge module over TCP, both sides: commands go in framed chunks of
// at most 1000 characters ("id|C|n|S" or "|N", 1B FF, the chunk, FF 1B, a check text), every chunk
// but the last echoed as its header + "OK"; the reply comes as FE 1B FF FE 1B, a short header,
// 1B FF, the body (one record per line, fields wrapped in "þ") and FF 1B. Texts are Windows-1252
// bytes on the wire. Only Qt and common: the simulated module links it too.
#include "common/valor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace medidor {

inline constexpr int TamanhoPedaco = 1000;
// The check text's weights, the same on both sides of the link.
inline constexpr int PesoControle1 = 37, PesoControle2 = 11;
// A reply header longer than this is no header; a body longer than this is refused.
inline constexpr int LimiteCabecalho = 40;
inline constexpr qsizetype LimiteResposta = 4 << 20;
// Outside a reply only echoes come (a header and "OK"): what runs past this is dropped.
inline constexpr qsizetype LimiteTextoRecebido = 64 << 10;

inline const QByteArray FimCabecalho = QByteArrayLiteral("\x1B\xFF");
inline const QByteArray FimCorpo = QByteArrayLiteral("\xFF\x1B");
inline const QByteArray InicioResposta = QByteArrayLiteral("\xFE\x1B\xFF\xFE\x1B");

inline const QString ComandoUltimaMedicao = QStringLiteral("RETURN_ULTIMA_MEDICAO_CADA_TANQUE|");
inline const QString RespostaOcupado = QStringLiteral("ERRO: O SISTEMA ESTÁ OCUPADO");

struct Quadro {
    QString cabecalho;  // "id|C|n|S": the echo begins with it
    QByteArray bytes;   // the whole frame as sent
    bool ultimo = false;
};

// The frames of one command's payload, in order; an empty payload still goes as one frame.
QList<Quadro> MonteQuadros(const QString& id, const QString& carga);
// The command that measures one tank; the tank must fit two digits (1 to 99).
QString ComandoMedicao(int32_t tanque);

// The module's side of a frame taken from the front of the buffer.
struct QuadroLido {
    QString cabecalho, id, pedaco;
    int numero = 0;
    bool ultimo = false;
};
enum class Extracao { Incompleto, Quadro, Invalido };
// Invalido drops what cannot be a frame (a bad header or check) up to the next one.
Extracao ExtraiaQuadro(QByteArray& buffer, QuadroLido& quadro);

// A reply frame around a body.
QByteArray MonteResposta(const QString& cabecalho, const QString& corpo);

// The till's reader of what the module sends: a reply under way fills Resposta until its end
// mark; anything else lands in TextoRecebido (the echoes).
class LeitorResposta {
public:
    // Clears the reply (at the start of each command).
    void limpeResposta();
    void receba(const QByteArray& bytes);
    bool excedeu() const { return excedeu_; }

    QString CabecalhoResposta, Resposta, TextoRecebido;
    bool RespostaCompleta = false;

private:
    enum class Estado { Livre, Cabecalho, Corpo };
    void guardeTexto(const QByteArray& bytes);
    Estado estado_ = Estado::Livre;
    QByteArray pendente_;
    bool excedeu_ = false;
};

// One record of a reply: day number, minutes after midnight, tank, volume.
struct LeituraTanque {
    int32_t dia = 0, minutos = 0, tanque = 0;
    Valor volume;
    QString textoVolume;
};
// False for a line with fewer than 6 fields, a tank that is not a positive number, or a volume
// that is not litres as the module writes them: digits, then a comma and up to three decimals
// (no sign, no thousands dots).
bool LeiaRegistro(const QString& linha, LeituraTanque& leitura);
bool VolumeMedidorValido(const QString& texto);
// The body's lines, empty ones left out.
QStringList LinhasResposta(const QString& corpo);

}  // namespace medidor
