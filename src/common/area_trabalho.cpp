#include "common/area_trabalho.h"

#include "common/operador.h"

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

ServicosAreaTrabalho& servicosAreaTrabalho() {
    static ServicosAreaTrabalho s;
    return s;
}

bool ExibaNaAreaTrabalho(QWidget* tela, const QString& legenda, const QString& nome, const QList<TeclaTela>& teclas) {
    const ServicosAreaTrabalho& s = servicosAreaTrabalho();
    if (s.exiba && s.exiba(*tela, legenda, teclas)) return true;
    QDialog janela;
    janela.setWindowTitle(legenda);
    janela.setMinimumSize(tela->minimumSize());
    auto* v = new QVBoxLayout(&janela);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(tela);
    // The screen closes itself (and is deleted): its window ends with it. A window ended from
    // outside takes the screen with it.
    const QMetaObject::Connection fim = QObject::connect(tela, &QObject::destroyed, &janela, &QDialog::accept);
    tela->setFocus();
    operador().exibaModal(janela, nome);
    QObject::disconnect(fim);
    return false;
}

int ExibaModalSobreAreaTrabalho(QDialog& forma, const QString& nome) {
    const ServicosAreaTrabalho& s = servicosAreaTrabalho();
    const QRect area = s.retangulo ? s.retangulo() : QRect();
    if (!area.isEmpty()) {
        forma.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        forma.move(area.topLeft() + QPoint(10, 12));
    }
    return operador().exibaModal(forma, nome);
}

TabelaCosturas CosturasComum() {
    const ServicosAreaTrabalho& s = servicosAreaTrabalho();
    return {
        {QStringLiteral("Telas na área de trabalho da janela principal"), QStringLiteral("ServicosAreaTrabalho::exiba"), GanchoPreenchido(s.exiba), {}},
        {QStringLiteral("Telas na área de trabalho da janela principal"), QStringLiteral("ServicosAreaTrabalho::devolva"), GanchoPreenchido(s.devolva),
         {}},
        {QStringLiteral("Telas na área de trabalho da janela principal"), QStringLiteral("ServicosAreaTrabalho::retangulo"),
         GanchoPreenchido(s.retangulo), {}},
    };
}
