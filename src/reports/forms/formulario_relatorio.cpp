#include "reports/forms/formulario_relatorio.h"

#include "common/controles.h"
#include "common/operador.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

bool FormularioRelatorio::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_F4 && (modificadores & (Qt::ControlModifier | Qt::AltModifier))) return true;
    auto botao = teclasBotoes.constFind(tecla);
    if (botao == teclasBotoes.constEnd()) return false;
    cliqueSeHabilitado(*botao);
    return true;
}

bool FormularioRelatorio::TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores) const {
    if (tecla == Qt::Key_F4 && (modificadores & (Qt::ControlModifier | Qt::AltModifier))) return true;
    return teclasBotoes.contains(tecla);
}

void FormularioRelatorio::Enter(const QString& nome) {
    const int i = int(ordemEnter.indexOf(nome));
    if (i < 0) return;
    for (int passo = 1; passo <= ordemEnter.size(); ++passo) {
        const QString proximo = ordemEnter[(i + passo) % ordemEnter.size()];
        if (visivelControle(proximo) && habilitadoControle(proximo)) {
            Saida(nome);
            foco = proximo;
            Entrada(proximo);
            return;
        }
    }
}

void FormularioRelatorio::FormKeyPress_Esc() {
    // A form without a cancel button closes on Esc.
    for (const ControleRelatorio& c : controles)
        if (c.nome == botaoCancelar) {
            cliqueSeHabilitado(botaoCancelar);
            return;
        }
    feche(-1);
}

void FormularioRelatorio::cliqueSeHabilitado(const QString& botao) {
    if (habilitadoControle(botao) && visivelControle(botao)) Clique(botao);
}

namespace {

// A field's text as the dialogs keep it: a date with the blanks of its mask ("  /  /    ").
QString textoCampo(const QLineEdit* e) { return !e->inputMask().isEmpty() ? e->displayText() : e->text(); }

// The light of a row: a circle in the colour DefinaCorSinalizador leaves in the palette.
class SinalRelatorio final : public QWidget {
public:
    explicit SinalRelatorio(QWidget* pai) : QWidget(pai) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(128, 128, 128));
        p.setBrush(palette().color(QPalette::Window));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

TfrmFormularioRelatorio::TfrmFormularioRelatorio(FormularioRelatorio& logica, const QString& nomeForma)
    : logica_(logica), nomeForma_(nomeForma) {
    monte();
}

TfrmFormularioRelatorio::TfrmFormularioRelatorio(std::unique_ptr<FormularioRelatorio> logica, const QString& nomeForma,
                                                 QWidget* area)
    : QDialog(area), dona_(std::move(logica)), logica_(*dona_), nomeForma_(nomeForma) {
    // A plain child, not a window: set before it is ever shown.
    setWindowFlags(Qt::Widget);
    monte();
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the form (Esc, or the logic's own close) ends it for good.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (area && area->layout()) area->layout()->addWidget(this);
}

void TfrmFormularioRelatorio::monte() {
    setObjectName(nomeForma_);
    setWindowTitle(logica_.titulo);
    auto* principal = new QVBoxLayout(this);
    if (!logica_.painel.isEmpty()) {
        auto* painel = new QLabel(logica_.painel, this);
        painel->setFrameShape(QFrame::Panel);
        principal->addWidget(painel);
    }
    auto* campos = new QFormLayout;
    auto* marcas = new QVBoxLayout;
    // Two buttons a row: the long captions of the period dialogs stay whole at 800 pixels.
    auto* botoes = new QGridLayout;
    int nBotoes = 0;
    principal->addLayout(campos);
    principal->addLayout(marcas);
    principal->addStretch();
    principal->addLayout(botoes);
    // Each edit, box and radio has a row of its own; controls placed beside one join its row.
    QHash<QString, QHBoxLayout*> linhas;
    const auto linhaPropria = [&linhas](const QString& nome, QWidget* w) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(w, 1);
        linhas.insert(nome, linha);
        return linha;
    };
    QList<std::pair<QWidget*, ControleRelatorio>> aoLado;
    for (const ControleRelatorio& c : logica_.controles) {
        QWidget* w = nullptr;
        switch (c.tipo) {
            case ControleRelatorio::Data:
            case ControleRelatorio::Texto: {
                auto* e = new QLineEdit(this);
                // A date is typed as its digits over the slashes of the field.
                if (c.tipo == ControleRelatorio::Data) e->setInputMask(QStringLiteral("99/99/9999"));
                auto* rotulo = new QLabel(c.legenda, this);
                rotulos_.insert(c.nome, rotulo);
                if (c.aoLado.isEmpty()) campos->addRow(rotulo, linhaPropria(c.nome, e));
                connect(e, &QLineEdit::textEdited, this, [this, nome = c.nome, e] { logica_.texto[nome] = textoCampo(e); });
                w = e;
                break;
            }
            case ControleRelatorio::Marca:
            case ControleRelatorio::Radio: {
                QAbstractButton* b = c.tipo == ControleRelatorio::Marca ? static_cast<QAbstractButton*>(new QCheckBox(c.legenda, this))
                                                                        : new QRadioButton(c.legenda, this);
                if (c.aoLado.isEmpty()) marcas->addLayout(linhaPropria(c.nome, b));
                connect(b, &QAbstractButton::clicked, this, [this, nome = c.nome, b] {
                    if (atualizando_) return;
                    logica_.marcado[nome] = b->isChecked();
                    logica_.Clique(nome);
                    depoisDoEvento();
                });
                w = b;
                break;
            }
            case ControleRelatorio::Botao: {
                auto* b = new QPushButton(c.legenda, this);
                b->setAutoDefault(false);
                if (c.aoLado.isEmpty()) {
                    botoes->addWidget(b, nBotoes / 2, nBotoes % 2);
                    ++nBotoes;
                }
                connect(b, &QPushButton::clicked, this, [this, nome = c.nome] {
                    logica_.Clique(nome);
                    depoisDoEvento();
                });
                w = b;
                break;
            }
            case ControleRelatorio::Nota: {
                auto* l = new QLabel(c.legenda, this);
                if (c.aoLado.isEmpty()) marcas->addWidget(l);
                w = l;
                break;
            }
            case ControleRelatorio::Sinal:
                w = new SinalRelatorio(this);
                break;
        }
        if (!c.aoLado.isEmpty()) aoLado << std::make_pair(w, c);
        w->setObjectName(c.nome);
        w->installEventFilter(this);
        widgets_.insert(c.nome, w);
        nomes_.insert(w, c.nome);
    }
    for (const auto& [w, c] : aoLado) {
        QHBoxLayout* linha = linhas.value(c.aoLado);
        if (!linha) {
            marcas->addWidget(w);
            continue;
        }
        if (c.tipo == ControleRelatorio::Sinal) linha->insertWidget(0, w, 0, Qt::AlignVCenter);
        else linha->addWidget(w);
    }
    setMinimumWidth(520);
    atualize();
}

int TfrmFormularioRelatorio::exiba() {
    const int r = operador().exibaModal(*this, nomeForma_);
    return logica_.resultado ? logica_.resultado : r;
}

void TfrmFormularioRelatorio::atualize() {
    atualizando_ = true;
    for (auto it = widgets_.constBegin(); it != widgets_.constEnd(); ++it) {
        const QString& nome = it.key();
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (textoCampo(e) != logica_.texto.value(nome)) e->setText(logica_.texto.value(nome));
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(logica_.marcado.value(nome));
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            r->setChecked(logica_.marcado.value(nome));
        } else if (dynamic_cast<SinalRelatorio*>(w)) {
            DefinaCorSinalizador(w, logica_.marcado.value(nome) ? 0 : 3);
            w->setAutoFillBackground(false);  // only the circle takes the colour
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(logica_.somenteLeitura.value(nome));
        w->setVisible(logica_.visivelControle(nome));
        w->setEnabled(logica_.habilitadoControle(nome));
        if (QLabel* rotulo = rotulos_.value(nome)) {
            rotulo->setVisible(logica_.visivelControle(nome));
            rotulo->setEnabled(logica_.habilitadoControle(nome));
        }
    }
    if (QWidget* w = widgets_.value(logica_.foco); w && !w->hasFocus() && isVisible()) w->setFocus();
    atualizando_ = false;
}

void TfrmFormularioRelatorio::depoisDoEvento() {
    if (logica_.resultado != 0) {
        done(logica_.resultado);
        return;
    }
    atualize();
}

void TfrmFormularioRelatorio::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        logica_.FormKeyPress_Esc();
        depoisDoEvento();
        return;
    }
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) {
        depoisDoEvento();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TfrmFormularioRelatorio::eventFilter(QObject* objeto, QEvent* evento) {
    const QString nome = nomes_.value(static_cast<QWidget*>(objeto));
    if (!nome.isEmpty() && !atualizando_) {
        // A form inside the main window keeps its keys from the window's menu (F4, Alt+S).
        if (evento->type() == QEvent::ShortcutOverride) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (logica_.TeclaPropria(tecla->key(), tecla->modifiers())) {
                evento->accept();
                return true;
            }
        }
        if (evento->type() == QEvent::FocusIn) {
            logica_.foco = nome;
            logica_.Entrada(nome);
            QMetaObject::invokeMethod(this, [this] { depoisDoEvento(); }, Qt::QueuedConnection);
            // What is typed on entering a date takes the whole date's place.
            if (auto* e = qobject_cast<QLineEdit*>(objeto); e && !e->inputMask().isEmpty())
                QMetaObject::invokeMethod(e, [e] { e->selectAll(); }, Qt::QueuedConnection);
        } else if (evento->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(objeto)) {
            logica_.texto[nome] = textoCampo(static_cast<QLineEdit*>(objeto));
            logica_.Saida(nome);
            QMetaObject::invokeMethod(this, [this] { depoisDoEvento(); }, Qt::QueuedConnection);
        } else if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                if (auto* e = qobject_cast<QLineEdit*>(objeto)) logica_.texto[nome] = textoCampo(e);
                logica_.Enter(nome);
                depoisDoEvento();
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                logica_.FormKeyPress_Esc();
                depoisDoEvento();
                return true;
            }
            // The field's text reaches the logic before the key acts, so that what the key
            // writes into the field (a pick list's choice) stays.
            if (auto* e = qobject_cast<QLineEdit*>(objeto)) logica_.texto[nome] = textoCampo(e);
            if (logica_.FormKeyDown(tecla->key(), tecla->modifiers())) {
                depoisDoEvento();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
