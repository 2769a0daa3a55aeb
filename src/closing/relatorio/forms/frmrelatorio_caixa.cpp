#include "closing/relatorio/forms/frmrelatorio_caixa.h"

#include "common/formularios.h"
#include "common/operador.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRelatorioCaixa::TfrmRelatorioCaixa(VisualizacaoRelatorioCaixa& logica, QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(logica_.titulo());
    setMinimumSize(640, 560);
    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QLabel(logica_.titulo(), this);
    cabecalho->setStyleSheet(QStringLiteral("background: gray; color: white; padding: 2px;"));
    layout->addWidget(cabecalho);
    texto_ = new QPlainTextEdit(this);
    QFont fixa(QStringLiteral("DejaVu Sans Mono"));
    fixa.setStyleHint(QFont::Monospace);
    fixa.setPointSize(11);
    texto_->setFont(fixa);
    texto_->setReadOnly(true);
    texto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto_->setPlainText(logica_.linhas().join(u'\n'));
    layout->addWidget(texto_, 1);
    auto* botoes = new QHBoxLayout;
    const struct {
        const char* legenda;
        int tecla;
    } lista[] = {{"(ESC) Retornar", Qt::Key_Escape}, {"(F2) Salvar PDF", Qt::Key_F2}, {"(F9) Imprimir", Qt::Key_F9}};
    for (const auto& b : lista) {
        auto* botao = new QPushButton(QString::fromLatin1(b.legenda), this);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setAutoDefault(false);
        const int k = b.tecla;
        connect(botao, &QPushButton::clicked, this, [this, k] { tecla(k); });
        botoes->addWidget(botao);
    }
    layout->addLayout(botoes);
    logica_.PergunteArquivo = [this](const QString& proposto) {
        QFileDialog d(this, QStringLiteral("Salvar PDF"), proposto, QStringLiteral("Arquivos PDF (*.pdf)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("pdf"));
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        if (operador().exibaModal(d, QStringLiteral("QFileDialog")) != mrOk || d.selectedFiles().isEmpty())
            return QString();
        return d.selectedFiles().first();
    };
}

void TfrmRelatorioCaixa::tecla(int k) {
    if (!logica_.FormKeyDown(k, Qt::NoModifier)) return;
    if (logica_.fechado()) done(mrOk);
}

void TfrmRelatorioCaixa::keyPressEvent(QKeyEvent* evento) {
    const int k = evento->key();
    if (k == Qt::Key_Escape || k == Qt::Key_F2 || k == Qt::Key_F9) tecla(k);
    else QDialog::keyPressEvent(evento);
}

void TfrmRelatorioCaixa::Exiba(VisualizacaoRelatorioCaixa& logica) {
    TfrmRelatorioCaixa d(logica);
    CentralizeForm(&d);
    operador().exibaModal(d, QLatin1String(NomeForma));
    logica.PergunteArquivo = nullptr;
}
