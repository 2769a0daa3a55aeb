#include "common/ordenacao.h"

#include "common/campos.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ends every sort key, before the line's former position.
constexpr QChar MarcaPosicao{u'\u00FE'};

enum class Tipo { Texto, Inteiro, Decimal };

struct CampoOrdem {
    int numero = 0;
    bool comoTexto = false;  // marked "S"
    Tipo tipo = Tipo::Texto;
};

// The fields named by CamposAOrdenar; empty when none is usable.
QList<CampoOrdem> leiaCamposAOrdenar(const QString& CamposAOrdenar) {
    const QString texto = TireEspacos(UpperCaseAcentuado(CamposAOrdenar));
    if (texto.isEmpty()) return {CampoOrdem{}};
    QList<CampoOrdem> campos;
    for (const QString& bruto : texto.split(u',')) {
        const QString item = TireEspacos(bruto);
        if (item.isEmpty()) continue;
        CampoOrdem campo;
        if (item.contains(u'S')) {
            campo.comoTexto = true;
            campo.numero = TextoToInteiro(ReturnSoDigitos(item));
        } else {
            // Anything that is not a number stands for field 0.
            campo.numero = TextoToInteiro(item);
            if (campo.numero < 0) continue;
        }
        campos.append(campo);
    }
    return campos;
}

// "5-" and "1-2" lose their "-"; only a leading "-" makes a number negative.
QString sinalNoInicio(QString campo) {
    if (campo.indexOf(u'-') > 0) campo.remove(u'-');
    return campo;
}

// The sign mark ("0" negative, "1" otherwise) and the number in largura digits, negatives as
// 10^largura - |n| so that more negative comes first. Text that is no integer counts as 0.
QString parteInteiro(const QString& campo, int largura) {
    const QString texto = sinalNoInicio(campo);
    bool negativo = texto.startsWith(u'-');
    QString digitos = negativo ? texto.mid(1) : texto;
    if (!SoDigitos(digitos)) {
        negativo = false;
        digitos = QStringLiteral("0");
    }
    digitos = TireZerosEsquerda(digitos);
    if (digitos == u"0") negativo = false;
    digitos = digitos.rightJustified(largura, u'0');
    if (!negativo) return QChar(u'1') + digitos;
    // Ten's complement, digit by digit, so that any width works.
    for (QChar& c : digitos) c = QChar(u'9' - (c.unicode() - u'0'));
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != u'9') {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            break;
        }
        digitos[i] = u'0';
    }
    return QChar(u'0') + digitos;
}

// The sign mark and the value in ten-thousandths in 20 digits, negatives offset by 10^19.
QString parteDecimal(const QString& campo) {
    const int64_t bruto = TextoToValor4Dec(sinalNoInicio(campo)).bruto();
    constexpr uint64_t Deslocamento = 10000000000000000000ULL;
    const bool negativo = bruto < 0;
    const uint64_t numero = negativo ? Deslocamento - (uint64_t(0) - uint64_t(bruto))
                                     : uint64_t(bruto);
    return QChar(negativo ? u'0' : u'1') + QString::number(numero).rightJustified(20, u'0');
}

// The lines rebuilt in the list order of their keys, or the reverse.
void reordene(QStringList& lista, const QStringList& chaves, bool ascendente) {
    std::vector<std::u32string> ordem;
    ordem.reserve(size_t(chaves.size()));
    for (const QString& chave : chaves) ordem.push_back(chaveOrdemLista(chave));
    std::vector<qsizetype> indices(size_t(lista.size()));
    std::iota(indices.begin(), indices.end(), 0);
    std::stable_sort(indices.begin(), indices.end(),
                     [&](qsizetype a, qsizetype b) { return ordem[size_t(a)] < ordem[size_t(b)]; });
    if (!ascendente) std::reverse(indices.begin(), indices.end());
    QStringList ordenada;
    ordenada.reserve(lista.size());
    for (qsizetype i : indices) ordenada.append(lista[i]);
    lista = ordenada;
}

}  // namespace

int ComparaTextos(const QString& a, const QString& b) {
    if (a == b) return 0;
    return comparaOrdemLista(a, b) < 0 ? -1 : 1;
}

void Sort_TXTFile(QChar delimitador, QStringList& lista, const QString& CamposAOrdenar,
                  bool ascendente, int larguraTexto, int larguraNumero) {
    if (lista.isEmpty()) return;
    QList<CampoOrdem> campos = leiaCamposAOrdenar(CamposAOrdenar);
    if (campos.isEmpty()) {
        MostreMensagem(QStringLiteral("Erro.Função Sort_TXTFile - Parâmetro CamposAOrdenar inválido!"));
        return;
    }

    QList<QStringList> registros(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        SepareCampos(delimitador, lista[i], registros[i]);
        for (const CampoOrdem& campo : campos)
            if (campo.numero >= registros[i].size())
                throw std::out_of_range("Sort_TXTFile: linha " + std::to_string(i) +
                                        " sem o campo " + std::to_string(campo.numero));
    }
    for (CampoOrdem& campo : campos) {
        const QString& primeiro = registros[0][campo.numero];
        if (campo.comoTexto) campo.tipo = Tipo::Texto;
        else if (NumeroInteiroValido(primeiro)) campo.tipo = Tipo::Inteiro;
        else if (NumeroValido(primeiro)) campo.tipo = Tipo::Decimal;
        else campo.tipo = Tipo::Texto;
    }

    // Every key gets the same widths: a width that grew on a later line would otherwise put a
    // "|" against a blank or a digit, and the earlier lines out of order.
    int w = larguraTexto > 0 ? larguraTexto : 100;
    int h = larguraNumero > 0 ? larguraNumero : 20;
    for (const QStringList& registro : registros) {
        for (const CampoOrdem& campo : campos) {
            const int tamanho = int(registro[campo.numero].size());
            if (campo.tipo == Tipo::Texto) w = std::max(w, tamanho);
            else if (campo.tipo == Tipo::Inteiro) h = std::max(h, tamanho);
        }
    }

    QStringList chaves;
    chaves.reserve(lista.size());
    for (qsizetype i = 0; i < registros.size(); ++i) {
        QString chave;
        for (const CampoOrdem& campo : campos) {
            const QString& valor = registros[i][campo.numero];
            switch (campo.tipo) {
            case Tipo::Texto: chave += AlinheTextoEsquerda(valor, w); break;
            case Tipo::Inteiro: chave += parteInteiro(valor, h); break;
            case Tipo::Decimal: chave += parteDecimal(valor); break;
            }
            chave += u'|';
        }
        chave += MarcaPosicao;
        chave += QString::number(i);
        chaves.append(chave);
    }
    reordene(lista, chaves, ascendente);
}

void Sort_TXTFileColunas(QStringList& lista, const QString& colunas, bool ascendente) {
    if (lista.isEmpty()) return;
    struct Faixa {
        int de, ate;
    };
    QList<Faixa> faixas;
    QString texto = colunas;
    texto.replace(u';', u',');
    for (const QString& bruto : texto.split(u',')) {
        const QString item = TireEspacos(bruto);
        if (item.isEmpty()) continue;
        const qsizetype traco = item.indexOf(u'-');
        int de = TextoToInteiro(TireEspacos(traco < 0 ? item : item.left(traco)));
        int ate = traco < 0 ? de : TextoToInteiro(TireEspacos(item.mid(traco + 1)));
        faixas.append({std::max(de, 1), std::max(ate, 1)});
    }

    QStringList chaves;
    chaves.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        QString chave;
        for (const Faixa& f : faixas) {
            const int largura = f.ate - f.de + 1;
            if (largura > 0) chave += AlinheTextoEsquerda(lista[i].mid(f.de - 1, largura), largura);
        }
        chave += MarcaPosicao;
        chave += IntToStrZeros(8, i);
        chaves.append(chave);
    }
    reordene(lista, chaves, ascendente);
}
