#include "common/controles.h"

#include "common/teclas.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <stdexcept>

namespace {

void definaCorTexto(QWidget* controle, bool negativo) {
    QPalette p = controle->palette();
    const QColor cor = negativo ? QColor(Qt::red) : QColor(Qt::black);
    p.setColor(QPalette::Text, cor);
    p.setColor(QPalette::WindowText, cor);
    controle->setPalette(p);
}

void formateEdit(QLineEdit* edit, int largura, int decimais) {
    if (!edit) return;
    bool negativo = false;
    edit->setText(TextoEditValor(edit->text(), largura, decimais, &negativo));
    definaCorTexto(edit, negativo);
    edit->setModified(false);
}

}  // namespace

QString TextoEditValor(const QString& texto, int largura, int decimais, bool* negativo) {
    Valor valor;
    QString mascarado;
    if (decimais == 3) {
        valor = TextoToValor3Dec(NormalizeTextoValor3Dec(texto));
        mascarado = ValorToTexto3DecSeparador(u',', valor);
    } else {
        valor = TextoToValor(NormalizeTextoValor(texto));
        mascarado = ValorToTextoMascara(valor);
    }
    if (negativo) *negativo = valor < Valor();
    if (mascarado.size() > largura) return ReturnUltimosCaracteres(largura, mascarado);
    return AlinheTextoDireita(mascarado, largura);
}

void FormateEditValor(QLineEdit* edit, int largura) { formateEdit(edit, largura, 2); }

void FormateEditValor3Dec(QLineEdit* edit, int largura) { formateEdit(edit, largura, 3); }

void FormateLabelValor(QLabel* label, Valor valor) {
    if (!label) return;
    label->setText(ValorToTextoMascara(valor));
    definaCorTexto(label, valor.corte(2) < Valor());
}

void AjusteEditTexto(QLineEdit* edit) {
    if (!edit) return;
    edit->setText(TireEspacos(edit->text()));
    definaCorTexto(edit, false);
    edit->setModified(false);
    edit->selectAll();
}

bool CorSinalizador(int estado, QColor& cor) {
    switch (estado) {
    case 0: cor = QColor(128, 255, 128); return true;
    case 1: cor = QColor(255, 255, 0); return true;
    case 2: cor = QColor(255, 128, 128); return true;
    case 3: cor = QColor(255, 255, 255); return true;
    default: return false;
    }
}

void DefinaCorSinalizador(QWidget* forma, int estado) {
    if (!forma) return;
    QColor cor;
    if (CorSinalizador(estado, cor)) {
        QPalette p = forma->palette();
        p.setColor(QPalette::Window, cor);
        forma->setPalette(p);
        forma->setAutoFillBackground(true);
    }
    forma->update();
}

void DefinaEstilo(QWidget* w, const QString& estilo) {
    if (w->styleSheet() != estilo) w->setStyleSheet(estilo);
}

int IndiceItemCombo(const QStringList& itens, const QString& texto) {
    if (itens.isEmpty()) return -1;
    const int i = int(itens.indexOf(UpperCaseAcentuado(texto)));
    return i < 0 ? 0 : i;
}

void SelecioneItemCombo(QComboBox* combo, const QString& texto) {
    if (!combo) return;
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i) itens.append(combo->itemText(i));
    const int indice = IndiceItemCombo(itens, texto);
    if (indice >= 0) combo->setCurrentIndex(indice);
}

int32_t CodigoItemCombo(const QString& item, int posicao) {
    return TextoToInteiro(TireEspacos(item.mid(std::max(posicao, 1) - 1, 9)));
}

int32_t ReturnCodigoItemCombo(QComboBox* combo, int posicao) {
    if (!combo || combo->currentIndex() < 0)
        throw std::out_of_range("ReturnCodigoItemCombo: nenhum item selecionado");
    return CodigoItemCombo(combo->itemText(combo->currentIndex()), posicao);
}

int ProximaLinhaGrid(const QStringList& celulas, int atual, const QString& texto) {
    const int linhas = int(celulas.size());
    if (linhas == 0 || texto.isEmpty()) return -1;
    const QString procurado = UpperCaseAcentuado(texto);
    const int inicio = atual < 0 || atual >= linhas - 1 ? 0 : atual + 1;
    for (int i = inicio; i < linhas; ++i)
        if (celulas[i].startsWith(procurado)) return i;
    if (inicio > 0)
        for (int i = 0; i < linhas; ++i)
            if (celulas[i].startsWith(procurado)) return i;
    return -1;
}

void LocalizeLinhaGrid(QAbstractItemView* grade, int coluna, const QString& texto) {
    if (!grade || !grade->model()) return;
    QAbstractItemModel* modelo = grade->model();
    QStringList celulas;
    for (int r = 0; r < modelo->rowCount(); ++r)
        celulas.append(modelo->index(r, coluna).data(Qt::DisplayRole).toString());
    const QModelIndex atual = grade->currentIndex();
    const int linha = ProximaLinhaGrid(celulas, atual.isValid() ? atual.row() : -1, texto);
    if (linha < 0) return;
    const QModelIndex novo = modelo->index(linha, atual.isValid() ? atual.column() : coluna);
    grade->setCurrentIndex(novo);
    grade->scrollTo(novo);
}

void LocalizeLinhaGridLetra(QAbstractItemView* grade, QChar tecla) {
    const QChar letra = CaractereMaiusculo(tecla);
    QChar filtrada = letra;
    FiltreTeclaAlfanumerica(filtrada);
    if (filtrada == TeclaNula) return;
    LocalizeLinhaGrid(grade, 1, QString(letra));
}

int ProcureNaArvorePorEstado(QTreeWidget* arvore, int estado) {
    if (!arvore) return -1;
    int indice = 0;
    for (QTreeWidgetItemIterator it(arvore); *it; ++it, ++indice) {
        const QVariant dado = (*it)->data(0, PapelIndiceEstado);
        if (dado.isValid() && dado.toInt() == estado) return indice;
    }
    return -1;
}

void EsvazieLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}
