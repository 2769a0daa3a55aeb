#pragma once
// The windows of the stored coupon list: the list itself, the coupon panel (read-only or the
// editor), the search panel and the ECF-number panel. Thin views over ListaCupons and
// EditorCupom: they show the state and forward the keys.
#include "fiscal/coupons/editor_cupom.h"
#include "fiscal/coupons/linha_item_cupom.h"
#include "fiscal/coupons/lista_cupons.h"

#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace frm_lista_cupom {
class PainelSobreLista;
}

// A borderless screen of the main window's work area (a window of its own only where there is no
// main window); one instance, freed when it closes.
class TfrmEditCupom;

class TfrmListaCupom_Main final : public QFrame {
public:
    static constexpr const char* NomeForma = "TfrmListaCupom_Main";
    explicit TfrmListaCupom_Main(std::unique_ptr<ListaCupons> lista);
    ~TfrmListaCupom_Main() override;
    ListaCupons& logica() { return *lista_; }
    QTableWidget* grade() const { return grade_; }
    void mostre();
    // "Histórico de cupons": a change a crash left midway finished, then the list on its
    // newest page; the screen already open comes to the front.
    static void Execute();
    static TfrmListaCupom_Main* instancia();
    // The items of the search panel's comparison list, in its order.
    static const QStringList& ComparacoesBusca();
    // The coupon panel while it is open.
    TfrmEditCupom* painelCupom() const { return painelCupom_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void abraCupom(bool edicao);
    void abraBusca();
    void abraPainelECF();
    // The search and ECF-number panels over the list, one open at a time.
    void criePaineis();
    void vigie(QWidget* caixa);
    bool teclaPainel(QObject* caixa, QKeyEvent* e);
    QWidget* painelAberto() const;
    void fechePainel(QWidget* painel);
    void fechePaineis();
    void mostreBusca();
    void leiaBusca();
    void atualizeMarcas();
    void apliqueBusca();
    void apliqueTrocaECF();
    void fecheCupom();
    std::unique_ptr<ListaCupons> lista_;
    std::unique_ptr<EditorCupom> editor_;
    QPointer<TfrmEditCupom> painelCupom_;
    QTableWidget* grade_ = nullptr;
    QLabel* filtro_ = nullptr;
    frm_lista_cupom::PainelSobreLista *busca_ = nullptr, *painelECF_ = nullptr;
    QLineEdit *buscaDe_, *buscaAte_, *buscaCupom_, *buscaECF_, *buscaCliente_, *buscaValor_;
    QComboBox* buscaTipo_;
    QLabel* descricao_;
    QList<QLabel*> marcas_;
    QPushButton *buscaAplicar_, *buscaLimpar_, *ecfAplicar_;
    QLineEdit *ecfDe_, *ecfAte_, *ecfCupomDe_, *ecfCupomAte_, *ecfNumeroDe_, *ecfNumeroPara_;
};

// The coupon panel over the list: it stays until Esc, "Retornar" or the focus going back to the
// list closes it, asking first when changes would be lost.
class TfrmEditCupom final : public QFrame {
public:
    static constexpr const char* NomeForma = "TfrmEditCupom";
    explicit TfrmEditCupom(EditorCupom& editor, QWidget* tela = nullptr);
    EditorCupom& logica() { return editor_; }
    void mostre();
    // False when the operator keeps the changes on the panel.
    bool feche();
    void focaItens();
    std::function<void()> aoFechar;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void encerre();
    bool cabecalho(QObject* objeto, QEvent* evento);
    QString textoAoEntrar_;  // the box's text when it got the focus: a pick list only for a change
    void leiaCampos();
    // The item edit line: its boxes shown from the line's logic, and the focus where it says.
    bool linhaItem(QObject* objeto, QEvent* evento);
    void mostreLinha();
    LinhaItemCupom::Caixa caixaDaLinha(QObject* objeto) const;
    EditorCupom& editor_;
    LinhaItemCupom linha_;
    bool movendoFoco_ = false;
    QLineEdit *cupom_, *ecf_, *data_, *hora_, *turno_, *responsavel_, *cliente_, *cpfcnpj_, *placa_, *km_, *situacao_, *tipo_, *valor_, *dataReducao_,
        *numeroReducao_;
    QWidget* painelLinha_ = nullptr;
    QLabel* legendaSituacao_ = nullptr;
    QList<QPair<LinhaItemCupom::Caixa, QLineEdit*>> caixasLinha_;
    QLabel *titulo_, *totais_;
    QTableWidget* itens_ = nullptr;
};
