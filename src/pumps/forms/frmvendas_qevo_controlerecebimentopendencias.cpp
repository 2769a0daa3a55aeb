#include "pumps/forms/frmvendas_qevo_controlerecebimentopendencias.h"

#include "common/operador.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmVendas_QEVO_ControleRecebimentoPendencias::TfrmVendas_QEVO_ControleRecebimentoPendencias(QWidget* pai)
    : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Controle de recebimento de pendências"));
    auto* l = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Bico"), this));
    cod_ = new QLineEdit(this);
    cod_->setMaxLength(3);
    cod_->installEventFilter(this);
    esquerda->addWidget(cod_);
    recebidos_ = new QLabel(this);
    esquerda->addWidget(recebidos_);
    auto* ajuda = new QLabel(
        QStringLiteral("Ajuda - Comandos disponíveis\n\nSelecione o abastecimento que foi recebido e tecle ESPAÇO     para "
                       "marcar seu  registro no sistema.\n\nTecle F10  no campo BICO para fechar esta tela de consulta.\n\n"
                       "Este módulo foi criado apenas para auxílio do caixa controlando o recebimento dos abastecimentos em "
                       "postos automatizados (leitura automática das bom- bas), enquanto o ECF encontra-se em manutenção. "
                       "\n\nTodo abastecimento listado ao lado continua pendente até que a impressora fiscal esteja apta a "
                       "imprimí-los."),
        this);
    ajuda->setWordWrap(true);
    esquerda->addWidget(ajuda, 1);
    l->addLayout(esquerda, 1);
    area_ = new AreaAbastecimentos(this);
    l->addWidget(area_, 2);
    area_->lista()->grade()->installEventFilter(this);
    logica_.filtreLista = [this](int32_t bico) {
        area_->lista()->logica().Atualize(bico);
        area_->lista()->grade()->setFocus();
    };
    logica_.FormShow();
    recebidos_->setText(logica_.tRecebidos);
    resize(900, 560);
}

bool TfrmVendas_QEVO_ControleRecebimentoPendencias::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == cod_) {
        if (k->key() == Qt::Key_F10) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            cod_->clear();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.CodEnter(cod_->text());
            cod_->clear();
            return true;
        }
        // Only digits.
        if (!k->text().isEmpty() && !k->text()[0].isDigit() && k->text()[0].isPrint()) return true;
        return false;
    }
    if (objeto == area_->lista()->grade()) {
        if (k->key() == Qt::Key_Space) {
            const ListaAbastecimentos& lista = area_->lista()->logica();
            if (lista.linhaAtual >= 0 && lista.linhaAtual < int(lista.linhas.size())) {
                const LinhaAbastecimento& linha = lista.linhas[size_t(lista.linhaAtual)];
                if (linha.indexfield() > 0)
                    logica_.Marque(linha.indexfield(), linha.colunas[ColunaAbast::HoraOuVendedor],
                                   linha.colunas[ColunaAbast::Valor]);
                recebidos_->setText(logica_.tRecebidos);
            }
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            cod_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_QEVO_ControleRecebimentoPendencias::closeEvent(QCloseEvent* evento) {
    logica_.FormClose();
    QDialog::closeEvent(evento);
}

void TfrmVendas_QEVO_ControleRecebimentoPendencias::Execute() {
    TfrmVendas_QEVO_ControleRecebimentoPendencias form;
    operador().exibaModal(form, QLatin1String(NomeForma));
    form.logica().FormClose();
}
