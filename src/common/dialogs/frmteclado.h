#pragma once
// The on-screen keyboard TfrmTeclado (a panel of 1007 x 252 docked in a form, typing into the
// focused widget through TSendkeys) and the colour-scheme chooser TfrmTelaPDV_DefinicaoCores
// (modal through operador(), form name "TfrmTelaPDV_DefinicaoCores").
#include "common/dialogs/definicao_cores.h"
#include "common/dialogs/formulario_modal.h"
#include "common/dialogs/teclado_tela.h"

#include <QDialog>
#include <QFrame>
#include <QHash>

class QLabel;
class QListWidget;

class TfrmTeclado final : public QFrame {
    Q_OBJECT
public:
    // Closes a keyboard that is shown and shows a new one inside the parent, at top and left.
    static TfrmTeclado* MostreTeclado(QWidget* pai, uint16_t topo, uint16_t esquerda, bool arrastar);
    static int LarguraTeclado() { return TecladoTela::Largura; }
    static int AlturaTeclado() { return TecladoTela::Altura; }
    static void RestaureCoresTeclas();
    // The keyboard shown, or nullptr.
    static TfrmTeclado* instancia();

    TecladoTela& logica() { return logica_; }
    QWidget* tecla(const QString& nome) const { return teclas_.value(nome); }
    void pressione(const QString& nome);
    void solte(const QString& nome);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TfrmTeclado(QWidget* pai);
    void pinte();
    TecladoTela logica_;
    QHash<QString, QFrame*> teclas_;
    QPoint arrasto_;
};

// Docks the keyboard in a form that takes text, when the till works with a touch screen
// (EstadoMain::TelaToque): the form grows by the keyboard's height and takes at least its width,
// its content centred, and the keyboard sits under the content, following the form's bottom. A
// form whose keyboard another window took gets it back without growing again. False when nothing
// was done: no touch screen, or the keyboard already docked in this form.
bool PosicioneTeclado(QWidget* forma);

class TfrmTelaPDV_DefinicaoCores final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTelaPDV_DefinicaoCores";
    static int MostreDefinicaoCores();

    DefinicaoCores& logica() { return logica_; }
    QListWidget* lista() const { return lista_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return encerrado_; }
    void escape() override;

private:
    TfrmTelaPDV_DefinicaoCores();
    DefinicaoCores logica_;
    QListWidget* lista_ = nullptr;
    bool sincronizando_ = false;
    bool encerrado_ = false;
};
