#pragma once
// What the fueling-coupon windows share: the nozzle and fueling labels over the coupon field, the
// discount, the version and the communication panel, the start-up checks run once the window is
// up, and the keys a field hands to the window.
#include "common/dialogs/formulario_modal.h"

#include <QList>

class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class FormularioCupomAbastecimento : public FormularioModal {
protected:
    // Lays out the title bar, the nozzle and fueling labels and the "Cupom" row; the window adds
    // its own rows to campos_ and its own lines to layout_, then calls termine().
    FormularioCupomAbastecimento(const QString& titulo, const QString& barra, int tamanhoCupom, const QString& estilo);
    // The version and the communication panel under the rest; the window opens over the sales screen.
    void termine();
    void mostre(const QString& bico, const QString& abastecimento, const QString& desconto, const QString& versao,
                const QString& painel, const QString& cupom);

    // A key pressed in a field: true when it is taken (every key while communicating, the named
    // ones through tecla()).
    bool tecleNoCampo(QEvent* evento, const QList<int>& teclas);

    virtual void tecla(int key, Qt::KeyboardModifiers modificadores) = 0;
    virtual void inicie() = 0;
    virtual bool comunicando() const = 0;

    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

public:
    void setVisible(bool visivel) override;

    QVBoxLayout* layout_;
    QFormLayout* campos_;
    QLineEdit* Cupom;
    QLabel *lBico, *lAbastecimento, *lDesconto, *lVersao, *pnComunicando;

private:
    bool iniciado_ = false, posicionado_ = false;
};
