#pragma once
// W6169004AUX.DAT as the till keeps it between imports: the file's text and where the line of each
// back-office code and kind begins. A line is split into its fields only when a sale asks for it,
// so a catalogue of 300 000 products costs the start one read of the file and a table of positions,
// not a list of fields per line.
#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <cstdint>

class TabelaDadosAuxiliares {
public:
    void limpe();
    // The file's bytes as its lines read them (Windows-1252, CR LF or LF); the last line of a
    // code and kind holds.
    void carregue(QByteArray texto);
    // A line given in memory, over the file's.
    void insira(int32_t codigo, int tipo, const QStringList& campos);
    // The line's fields (at least ten, the missing ones empty); false when there is no line.
    bool campos(int32_t codigo, int tipo, QStringList& campos) const;
    qsizetype quantidade() const { return linhas_.size() + extras_.size(); }

private:
    static quint64 chave(int32_t codigo, int tipo) { return (quint64(quint32(codigo)) << 32) | quint32(tipo); }
    struct Linha {
        qsizetype inicio = 0, tamanho = 0;
    };
    QByteArray texto_;
    QHash<quint64, Linha> linhas_;
    QHash<quint64, QStringList> extras_;
};
