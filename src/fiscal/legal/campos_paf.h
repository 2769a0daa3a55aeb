#pragma once
// The fixed-width fields of the PAF-ECF legal files (Movimento por ECF, Registros do PAF-ECF):
// texts left-aligned and cut, integers and amounts zero-filled on the left. A number too wide
// for its field is never cut: the line notes the record and field, and the file is refused.
#include "common/valor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

// The amount with 2, 3 or 4 decimals (kind 6: four decimals and "00"), digits only, zero-filled
// to the width; false in cabe when it has more digits than the width.
QString FormateCampoNumerico(int tipo, int largura, Valor valor, bool* cabe = nullptr);

// One record line built field by field; the first field that does not fit is kept as the
// line's fault ("R04, colunas 67-80: 123456789012345 não cabe em 14 posições").
class LinhaPAF {
public:
    explicit LinhaPAF(const QString& tipo);
    LinhaPAF& a(const QString& texto, int largura);             // A w
    LinhaPAF& n(int64_t inteiro, int largura);                  // N w
    LinhaPAF& v(int decimais, int largura, Valor valor);        // V d,w (absolute value)
    LinhaPAF& d(int32_t dia);                                    // YYYYMMDD of a day number
    LinhaPAF& dt(const QString& data);                          // YYYYMMDD of DD/MM/YYYY
    LinhaPAF& h(int32_t segundos);                               // HHMMSS
    LinhaPAF& c(const QString& documento);                      // CNPJ/CPF in 14 digits
    const QString& texto() const { return texto_; }
    const QString& falha() const { return falha_; }

private:
    void excede(const QString& valor, int largura);
    QString tipo_, texto_, falha_;
};

// The same fields made straight as the file's Windows-1252 bytes, in one line object a walk reuses
// (recomece) for each of a catalogue's hundreds of thousands of lines: no allocation, text or
// growable-buffer check per line. Texts come as the stored bytes they already are.
class LinhaBytesPAF {
public:
    explicit LinhaBytesPAF(const char* tipo);
    // Empty again, but for the record's type, and without fault.
    void recomece();
    LinhaBytesPAF& a(QByteArrayView bytes, int largura);       // A w
    LinhaBytesPAF& v(int decimais, int largura, Valor valor);  // V d,w (absolute value)
    QByteArrayView bytes() const { return {texto_.data(), qsizetype(texto_.size())}; }
    const QString& falha() const { return falha_; }

private:
    std::string texto_;
    const char* tipo_;
    QString falha_;
};
