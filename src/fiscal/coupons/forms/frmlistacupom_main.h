#pragma once
// The windows of the stored coupon list: the list itself, the coupon panel (read-only or the
// editor), the search panel and the ECF-number panel. Thin views over ListaCupons and
// EditorCupom: they show the state and forward the keys.
#include "fiscal/coupons/editor_cupom.h"
#include "fiscal/coupons/lista_cupons.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmListaCupom_Main final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmListaCupom_Main";
    explicit TfrmListaCupom_Main(ListaCupons& lista);
    ListaCupons& logica() { return lista_; }
    QTableWidget* grade() const { return grade_; }
    void mostre();
    // "Histórico de cupons": a change a crash left midway finished, then the list on its
    // newest page.
    static void Execute();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void abraCupom(bool edicao);
    void abraBusca();
    void abraPainelECF();
    ListaCupons& lista_;
    QTableWidget* grade_ = nullptr;
    QLabel* filtro_ = nullptr;
};

class TfrmEditCupom final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmEditCupom";
    explicit TfrmEditCupom(EditorCupom& editor);
    EditorCupom& logica() { return editor_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    bool cabecalho(QObject* objeto, QEvent* evento);
    QString textoAoEntrar_;  // the box's text when it got the focus: a pick list only for a change
    void leiaCampos();
    void insiraItem();
    void editeItem(int linha);
    int editandoLinha_ = -1;  // the row the edit line replaces; -1 adds a row
    EditorCupom& editor_;
    QLineEdit *cupom_, *ecf_, *data_, *hora_, *turno_, *responsavel_, *cliente_, *cpfcnpj_, *placa_, *km_, *situacao_, *tipo_, *valor_, *dataReducao_,
        *numeroReducao_, *codigo_, *quantidade_, *preco_;
    QLabel *titulo_, *totais_;
    QTableWidget* itens_ = nullptr;
};
