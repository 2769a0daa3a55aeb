#pragma once
// The string grids of the payment screens as their rules see them: fixed (heading) rows and
// columns, a row and a column count, a text per cell, also in the hidden columns past the
// column count where the screens keep each row's data, and display formats per cell, row and
// column. LimpeGrid, LimpeLinhaGrid and AlterneCoresGrid are the helpers every screen uses on its
// grids; the views draw a GradeTexto as it stands.
#include <QHash>
#include <QPair>
#include <QString>

#include <cstdint>

struct FormatoCelula {
    int alinhamento = 0;  // 0 left, 1 right, 2 centre
    bool quebraLinha = false;
    uint32_t cor = 0;     // 0: the grid's default
    bool negrito = false;
    bool operator==(const FormatoCelula&) const = default;
};

class GradeTexto {
public:
    int linhasFixas = 0, colunasFixas = 0;
    int linhas = 1, colunas = 1;

    QString celula(int coluna, int linha) const { return celulas_.value({coluna, linha}); }
    void defina(int coluna, int linha, const QString& texto);

    // Formats and hints; a cell, row or column without one has the grid's defaults.
    QHash<QPair<int, int>, FormatoCelula> formatosCelula;
    QHash<QPair<int, int>, QString> dicas;
    QHash<int, uint32_t> fundoLinha, fundoColuna;

    // An empty row put in at linha (the rows below move down), and a row taken out.
    void insiraLinha(int linha);
    void removaLinha(int linha);

private:
    QHash<QPair<int, int>, QString> celulas_;  // (column, row)
};

// Empties the data rows up to the column count plus extras, leaves one data row without
// formats of its own and resets every format. The fixed rows keep their texts.
void LimpeGrid(GradeTexto& grade, int colunasExtras);
// Empties one row from primeiraColuna to the column count plus 29; its formats stay.
void LimpeLinhaGrid(GradeTexto& grade, uint16_t linha, uint16_t primeiraColuna);
// Rows in two alternating backgrounds by their index in the grid (fixed rows counted).
void AlterneCoresGrid(GradeTexto& grade, uint32_t corPar, uint32_t corImpar);
