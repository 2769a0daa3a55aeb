#include "payment/grade_texto.h"

#include <algorithm>

namespace {

// The cells, formats or hints of rows from linha on moved by passo rows.
template <class T>
void movaLinhasGrade(QHash<QPair<int, int>, T>& mapa, int linha, int passo) {
    QHash<QPair<int, int>, T> novo;
    for (auto i = mapa.cbegin(); i != mapa.cend(); ++i) {
        const int l = i.key().second;
        if (l < linha) novo.insert(i.key(), i.value());
        else if (passo > 0 || l != linha) novo.insert({i.key().first, l >= linha ? l + passo : l}, i.value());
    }
    mapa = novo;
}

void movaFundosGrade(QHash<int, uint32_t>& mapa, int linha, int passo) {
    QHash<int, uint32_t> novo;
    for (auto i = mapa.cbegin(); i != mapa.cend(); ++i) {
        if (i.key() < linha) novo.insert(i.key(), i.value());
        else if (passo > 0 || i.key() != linha) novo.insert(i.key() + passo, i.value());
    }
    mapa = novo;
}

}  // namespace

void GradeTexto::defina(int coluna, int linha, const QString& texto) {
    if (texto.isEmpty()) celulas_.remove({coluna, linha});
    else celulas_.insert({coluna, linha}, texto);
}

void GradeTexto::insiraLinha(int linha) {
    movaLinhasGrade(celulas_, linha, 1);
    movaLinhasGrade(formatosCelula, linha, 1);
    movaLinhasGrade(dicas, linha, 1);
    movaFundosGrade(fundoLinha, linha, 1);
    ++linhas;
}

void GradeTexto::removaLinha(int linha) {
    movaLinhasGrade(celulas_, linha, -1);
    movaLinhasGrade(formatosCelula, linha, -1);
    movaLinhasGrade(dicas, linha, -1);
    movaFundosGrade(fundoLinha, linha, -1);
    linhas = std::max(linhas - 1, 0);
}

void LimpeGrid(GradeTexto& grade, int colunasExtras) {
    const int ultimaLinha = std::max(grade.linhas - 1, grade.linhasFixas);
    for (int l = grade.linhasFixas; l <= ultimaLinha; ++l)
        for (int c = 0; c <= grade.colunas + colunasExtras; ++c) grade.defina(c, l, {});
    // Rows past the count keep the texts of their hidden columns, as the grid does.
    grade.linhas = grade.linhasFixas + 1;
    grade.insiraLinha(grade.linhasFixas);
    grade.removaLinha(grade.linhasFixas + 1);
    for (int c = grade.colunasFixas; c <= grade.colunas + 29; ++c) grade.defina(c, grade.linhasFixas, {});
    grade.formatosCelula.clear();
    grade.fundoLinha.clear();
    grade.fundoColuna.clear();
}

void LimpeLinhaGrid(GradeTexto& grade, uint16_t linha, uint16_t primeiraColuna) {
    const int ultima = std::max(grade.colunas + 29, int(primeiraColuna));
    for (int c = primeiraColuna; c <= ultima; ++c) grade.defina(c, linha, {});
}

void AlterneCoresGrid(GradeTexto& grade, uint32_t corPar, uint32_t corImpar) {
    const int ultimaLinha = std::max(grade.linhas - 1, grade.linhasFixas);
    for (int l = grade.linhasFixas; l <= ultimaLinha; ++l) grade.fundoLinha.insert(l, l % 2 == 0 ? corPar : corImpar);
}
