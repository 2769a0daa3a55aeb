#pragma once
// The report dialogs as data: each names its controls (dates, number and text edits, check
// boxes, buttons) and keeps their texts, marks, visibility and enabling in one logic object,
// whose handlers carry the system's names (CupomIniExit, btnOKClick, FormKeyDown). Tests drive
// the logic; TfrmFormularioRelatorio lays the controls out and forwards every event to it.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>

class QLabel;
class QWidget;

struct ControleRelatorio {
    // Sinal: the small circle that lights a row, light green while marked, white otherwise.
    enum Tipo { Data, Texto, Marca, Botao, Nota, Radio, Sinal };
    Tipo tipo;
    QString nome;
    QString legenda;  // the label before an edit, a box's or button's caption, a note's text
    QString aoLado;   // shown in the row of that control (a light before it, others after)
};

class FormularioRelatorio {
public:
    virtual ~FormularioRelatorio() = default;

    QString titulo, painel;
    QList<ControleRelatorio> controles;
    QHash<QString, QString> texto;
    QHash<QString, bool> marcado, visivel, habilitado, somenteLeitura;
    QString foco;
    // Enter moves the focus along this order (the key is swallowed).
    QStringList ordemEnter;

    // The modal result once the dialog closed; 0 while it is up.
    int resultado = 0;
    void feche(int r) { resultado = r; }

    bool visivelControle(const QString& nome) const { return visivel.value(nome, true); }
    bool habilitadoControle(const QString& nome) const { return habilitado.value(nome, true); }

    // Focus leaves a field / enters it.
    virtual void Saida(const QString&) {}
    virtual void Entrada(const QString&) {}
    // A button or a check box was clicked (a box's mark already changed).
    virtual void Clique(const QString&) {}
    // The keys of the whole dialog; true when the key was taken.
    virtual bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    // The keys FormKeyDown takes, asked before they reach a shortcut of the window around the form.
    virtual bool TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores) const;
    // Enter in a field: to the next of ordemEnter.
    void Enter(const QString& nome);
    // Esc clicks the cancel button when enabled.
    void FormKeyPress_Esc();

protected:
    // F-keys that click a button when it is enabled.
    QHash<int, QString> teclasBotoes;
    QString botaoCancelar = QStringLiteral("btnCancel");
    void cliqueSeHabilitado(const QString& botao);
};

class TfrmFormularioRelatorio final : public QDialog {
    Q_OBJECT
public:
    TfrmFormularioRelatorio(FormularioRelatorio& logica, const QString& nomeForma);
    // A module form without border in the layout of the area (the main form's work area); it owns
    // its logic and frees itself when it closes.
    TfrmFormularioRelatorio(std::unique_ptr<FormularioRelatorio> logica, const QString& nomeForma, QWidget* area);
    FormularioRelatorio& logica() { return logica_; }
    // Shows it modally through the operator; the modal result.
    int exiba();
    QWidget* controle(const QString& nome) const { return widgets_.value(nome); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void monte();
    void atualize();
    void depoisDoEvento();

    std::unique_ptr<FormularioRelatorio> dona_;
    FormularioRelatorio& logica_;
    QString nomeForma_;
    QHash<QString, QWidget*> widgets_;
    QHash<QWidget*, QString> nomes_;
    QHash<QString, QLabel*> rotulos_;
    bool atualizando_ = false;
};
