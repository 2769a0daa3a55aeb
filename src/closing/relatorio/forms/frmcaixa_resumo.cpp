#include "closing/relatorio/forms/frmcaixa_resumo.h"

#include "closing/relatorio/resumo_turno.h"

#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCaixa_Resumo::TfrmCaixa_Resumo(ResumoTurno& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QString::fromUtf8("  Resumo das operações do turno"));
    setMinimumSize(780, 560);
    auto* principal = new QVBoxLayout(this);
    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Turno :"), this), 0, 0);
    cabecalho->addWidget(new QLabel(logica_.Caixa, this), 0, 1);
    cabecalho->addWidget(new QLabel(QString::fromUtf8("Responsável :"), this), 1, 0);
    cabecalho->addWidget(new QLabel(logica_.Responsavel, this), 1, 1);
    principal->addLayout(cabecalho);
    auto* corpo = new QHBoxLayout;
    auto* figuras = new QGridLayout;
    figuras->addWidget(new QLabel(QString::fromUtf8("Lançamentos"), this), 0, 1);
    figuras->addWidget(new QLabel(QStringLiteral("Valor R$"), this), 0, 2);
    int linha = 1;
    const auto figura = [&](const QString& rotulo, const QString& qde, Valor valor, const QString& sinal) {
        figuras->addWidget(new QLabel(rotulo, this), linha, 0);
        figuras->addWidget(new QLabel(qde, this), linha, 1, Qt::AlignRight);
        auto* v = new QLabel(ValorToTexto(valor), this);
        figuras->addWidget(v, linha, 2, Qt::AlignRight);
        figuras->addWidget(new QLabel(sinal, this), linha, 3);
        ++linha;
        return v;
    };
    const ResumoTurno& r = logica_;
    figura(QStringLiteral("Abertura de Caixa:"), {}, r.Abertura, {});
    figura(QString::fromUtf8("Reforços:"), QString::number(r.QdeReforcos), r.Reforcos, QStringLiteral("+"));
    figura(QStringLiteral("Pagamento de Clientes:"), QString::number(r.QdePgtoCli), r.PgtoCli, QStringLiteral("+"));
    figura(QStringLiteral("Vendas ao Consumidor:"), QString::number(r.QdeVendas), r.Vendas, QStringLiteral("+"));
    if (r.QdeCancelados > 0) {
        figuras->addWidget(new QLabel(QStringLiteral("Vendas Canceladas:"), this), linha, 0);
        figuras->addWidget(new QLabel(QString::number(r.QdeCancelados), this), linha, 1, Qt::AlignRight);
        figuras->addWidget(new QLabel(QStringLiteral("-"), this), linha++, 3);
    }
    figura(QStringLiteral("Total Geral:"), QString::number(r.QdeTotal), r.Total, QStringLiteral("="));
    figura(QStringLiteral("Sangrias:"), QString::number(r.QdeSangria), r.Sangrias, QStringLiteral("-"));
    figura(QStringLiteral("Despesas"), QString::number(r.QdeDespesas), r.Despesas, QStringLiteral("-"));
    if (r.MostrarMaos) {
        maos_ = figura(QString::fromUtf8("Valor em Mãos:"), {}, r.Maos, QStringLiteral("="));
        if (r.MaosEmAlerta) maos_->setStyleSheet(QStringLiteral("color: red;"));
    }
    figuras->setRowStretch(linha, 1);
    corpo->addLayout(figuras);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QString::fromUtf8("Resumo de operações"), this));
    texto_ = new QPlainTextEdit(this);
    QFont fixa(QStringLiteral("DejaVu Sans Mono"));
    fixa.setStyleHint(QFont::Monospace);
    texto_->setFont(fixa);
    texto_->setReadOnly(true);
    texto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto_->setPlainText(r.Relatorio.join(u'\n'));
    direita->addWidget(texto_, 1);
    corpo->addLayout(direita, 1);
    principal->addLayout(corpo, 1);
    // Two rows: the six captions side by side are wider than an 800-pixel screen.
    auto* botoes = new QGridLayout;
    int posicao = 0;
    for (const auto& [legenda, tecla] : {std::pair{"(F2) Relatório do caixa", int(Qt::Key_F2)},
                                         std::pair{"(F5) Planilha de vendas (estoque inicial)", int(Qt::Key_F5)},
                                         std::pair{"(F10) Planilha de vendas (estoque atual)", int(Qt::Key_F10)},
                                         std::pair{"(F7) Venda de produtos e serviços", int(Qt::Key_F7)},
                                         std::pair{"(ESC) Retornar", int(Qt::Key_Escape)},
                                         std::pair{"(Enter) Ok", int(Qt::Key_Return)}}) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        const int k = tecla;
        connect(b, &QPushButton::clicked, this, [this, k] {
            if (logica_.FormKeyDown(k) && logica_.fechado()) done(mrOk);
        });
        botoes->addWidget(b, posicao / 3, posicao % 3);
        ++posicao;
    }
    principal->addLayout(botoes);
}

void TfrmCaixa_Resumo::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key())) {
        if (logica_.fechado()) done(mrOk);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmCaixa_Resumo::Execute(int32_t turno, const QString& caixa, const QString& responsavel) {
    ResumoTurno r;
    if (!r.Carregue(turno, caixa, responsavel)) return;
    TfrmCaixa_Resumo d(r);
    CentralizeForm(&d);
    operador().exibaModal(d, QLatin1String(NomeForma));
}
