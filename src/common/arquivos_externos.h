#pragma once
// The files other programs write that the program reads: each one's name (a "*" where the name
// varies: a terminal's identification, a transaction's number), who writes it and its form. Every
// one is read whole through LeiaArquivoExterno (common/arquivo_texto.h) in its form, or, when it
// carries check lines, under its check; scripts/verifique-arquivos-externos fails on another
// reader that opens one, and the table's test reads each through the one reader.
#include <QChar>

#include <span>

enum class FormaArquivoExterno {
    Linhas,  // text lines, Windows-1252, CR LF
    Campos,  // lines of fields each wrapped in the byte 0xFE
};

struct ArquivoExterno {
    const char* nome;      // as its writer names it; "*" for the part that varies
    const char* escritor;  // who writes it
    FormaArquivoExterno forma;

    // The delimiter its lines are read with (none for plain lines).
    QChar delimitador() const { return forma == FormaArquivoExterno::Campos ? QChar(0xFE) : QChar(); }
};

std::span<const ArquivoExterno> ArquivosExternos();
