#include "pumps/forms/frmhelp_slideshow.h"

#include "common/operador.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmHelp_SlideShowForm::TfrmHelp_SlideShowForm(const QString& topico)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(TfrmHelp_SlideShow::NomeForma));
    logica_.Carregue(topico);
    setMinimumSize(760, 520);
    setStyleSheet(QStringLiteral("TfrmHelp_SlideShowForm{background:#303010;}"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Ajuda")));
    texto_ = new QLabel(this);
    texto_->setObjectName(QStringLiteral("Texto"));
    texto_->setWordWrap(true);
    texto_->setAlignment(Qt::AlignCenter);
    texto_->setFont(FonteArial(20, true));
    texto_->setStyleSheet(QStringLiteral("color:white;"));
    layout->addWidget(texto_, 1);
    figura_ = new QLabel(this);
    figura_->setObjectName(QStringLiteral("Figura"));
    figura_->setWordWrap(true);
    figura_->setAlignment(Qt::AlignCenter);
    figura_->setFont(FonteArial(18));
    figura_->setStyleSheet(QStringLiteral("background:white;color:black;border:4px solid #FFD700;padding:24px;"));
    layout->addWidget(figura_, 1);
    rodape_ = new QLabel(this);
    rodape_->setAlignment(Qt::AlignRight);
    rodape_->setStyleSheet(QStringLiteral("color:#FFD700;"));
    layout->addWidget(rodape_);
    mostre();
}

QString TfrmHelp_SlideShowForm::textoPagina() const {
    return texto_->isHidden() ? figura_->text() : texto_->text();
}

void TfrmHelp_SlideShowForm::mostre() {
    const auto& paginas = logica_.paginas();
    if (paginas.isEmpty()) return;
    const ApresentacaoAjuda::Pagina& p = paginas[logica_.pagina()];
    texto_->setText(p.textos.join(QStringLiteral("\n\n")));
    texto_->setVisible(!p.textos.isEmpty());
    figura_->setText(p.figura);
    figura_->setVisible(!p.figura.isEmpty());
    rodape_->setText(QStringLiteral("%1 / %2   ENTER - Prosseguir   ESC - Finalizar")
                         .arg(logica_.pagina() + 1)
                         .arg(paginas.size()));
}

void TfrmHelp_SlideShowForm::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        logica_.Avance();
        mostre();
    } else if (tecla == Qt::Key_Escape) {
        escape();
    }
}

void TfrmHelp_SlideShowForm::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    FormKeyDown(evento->key());
}

void TfrmHelp_SlideShowForm::escape() {
    logica_.Feche();
    accept();
}

void TfrmHelp_SlideShow::Execute(const QString& topico) {
    TfrmHelp_SlideShowForm form(topico);
    if (form.logica().paginas().isEmpty()) return;
    operador().exibaModal(form, QLatin1String(NomeForma));
}
