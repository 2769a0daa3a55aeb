#include "payment/troco/frmvendas_troco.h"

#include "common/formularios.h"
#include "common/valores.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

TfrmVendas_Troco::TfrmVendas_Troco(RelacionamentoTroco& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Relacionamento do troco de cupom fiscal"));
    setFixedSize(760, 520);
    setFont(FonteArial(13));
    QLabel* titulo = rotulo(QStringLiteral("   Relacionamento do troco de cupom fiscal"), QRect(0, 0, 760, 26));
    titulo->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    arrastePor(titulo);
    cabecalho_ = rotulo({}, QRect(10, 32, 740, 110));
    cabecalho_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rotulo(QStringLiteral("Dados do operador (tecle F9 para acessar)"), QRect(10, 148, 400, 22));
    codigoOperador_ = new QLineEdit(this);
    codigoOperador_->setGeometry(10, 172, 50, 26);
    codigoOperador_->setMaxLength(3);
    nomeOperador_ = rotulo({}, QRect(70, 172, 400, 26));
    senha_ = new QLineEdit(this);
    senha_->setGeometry(480, 172, 120, 26);
    senha_->setMaxLength(8);
    senha_->setEchoMode(QLineEdit::Password);
    rotulo(QStringLiteral("Detalhamento das modalidades utilizadas no troco (tecle F5 para acessar)"), QRect(10, 206, 600, 22));
    linhas_ = new QTableWidget(0, 3, this);
    linhas_->setGeometry(10, 230, 740, 180);
    linhas_->setHorizontalHeaderLabels({QStringLiteral("Modalidade(s) utilizada(s) no troco"), QStringLiteral("Detalhes"),
                                        QStringLiteral("Valor R$")});
    linhas_->horizontalHeader()->setStretchLastSection(true);
    linhas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    linhas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    restante_ = rotulo({}, QRect(10, 414, 400, 22));
    rotulo(QStringLiteral("INSERT - Adicionar troco    DELETE - Apagar troco    F4 - Registrar relacionamento do troco"),
           QRect(10, 490, 740, 24));
    painelCheque_ = new QWidget(this);
    painelCheque_->setGeometry(120, 120, 520, 300);
    painelCheque_->setStyleSheet(QStringLiteral("background:#E0E0E0"));
    auto* tituloPainel = new QLabel(QStringLiteral("   Relacionamento do troco"), painelCheque_);
    tituloPainel->setGeometry(0, 0, 520, 24);
    auto* rotuloCheque = new QLabel(QStringLiteral("Cheque nº"), painelCheque_);
    rotuloCheque->setGeometry(10, 30, 80, 24);
    numeroCheque_ = new QLineEdit(painelCheque_);
    numeroCheque_->setGeometry(90, 30, 80, 24);
    numeroCheque_->setMaxLength(6);
    cheques_ = new QTableWidget(0, 3, painelCheque_);
    cheques_->setGeometry(10, 60, 500, 150);
    cheques_->setHorizontalHeaderLabels({QStringLiteral("Cheque"), QStringLiteral("Banco"), QStringLiteral("Valor")});
    cheques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cheques_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* rotuloValor = new QLabel(QStringLiteral("Valor R$"), painelCheque_);
    rotuloValor->setGeometry(10, 220, 80, 24);
    valorCheque_ = new QLineEdit(painelCheque_);
    valorCheque_->setGeometry(90, 220, 100, 24);
    valorCheque_->setMaxLength(12);
    auto* rotuloDeposito = new QLabel(QStringLiteral("Depósito"), painelCheque_);
    rotuloDeposito->setGeometry(200, 220, 70, 24);
    deposito_ = new QLineEdit(painelCheque_);
    deposito_->setGeometry(270, 220, 100, 24);
    auto* rodape = new QLabel(QStringLiteral("F4 - Registrar    ESC - Cancelar"), painelCheque_);
    rodape->setGeometry(10, 270, 500, 24);
    connect(codigoOperador_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!sincronizando_) logica_.digiteOperador(t);
    });
    connect(codigoOperador_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.OperadorExit();
        sincronize();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteSenha(t); });
    connect(numeroCheque_, &QLineEdit::returnPressed, this, [this] {
        logica_.LocalizeCheque(numeroCheque_->text().toInt());
        sincronize();
    });
    connect(cheques_, &QTableWidget::cellActivated, this, [this](int linha, int) {
        logica_.EscolhaCheque(linha);
        sincronize();
    });
    connect(valorCheque_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteValorCheque(t); });
    connect(deposito_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.digiteDeposito(deposito_->text());
        sincronize();
    });
}

QLabel* TfrmVendas_Troco::rotulo(const QString& texto, const QRect& geometria) {
    auto* l = new QLabel(texto, this);
    l->setGeometry(geometria);
    return l;
}

void TfrmVendas_Troco::sincronize() {
    sincronizando_ = true;
    const CupomTroco& c = logica_.cupom();
    QString texto = QStringLiteral("Cupom fiscal: %1   Data movimento: %2   Data emissão: %3   Hora emissão: %4\n")
                        .arg(c.numero, c.dataMovimento, c.dataEmissao, c.horaEmissao);
    if (!c.placa.isEmpty()) texto += QStringLiteral("Placa: ") + c.placa + QStringLiteral("   ");
    if (!c.odometro.isEmpty()) texto += QStringLiteral("Odômetro: ") + c.odometro;
    texto += '\n';
    for (qsizetype i = 0; i < c.formas.size(); ++i)
        texto += c.formas[i] + QStringLiteral("  R$ ") + c.valores[i] +
                 (c.vencimentos[i].isEmpty() ? QString() : QStringLiteral("  Vencimento ") + c.vencimentos[i]) + '\n';
    texto += QStringLiteral("Valor cupom R$: %1   Valor recebido R$: %2   Troco R$: %3")
                 .arg(ValorToTextoMilhar(2, c.total), ValorToTextoMilhar(2, c.recebido), ValorToTextoMilhar(2, c.troco));
    cabecalho_->setText(texto);
    if (codigoOperador_->text() != logica_.codigoOperador()) codigoOperador_->setText(logica_.codigoOperador());
    nomeOperador_->setText(logica_.nomeOperador());
    const QList<LinhaTroco>& linhas = logica_.linhas();
    linhas_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        linhas_->setItem(i, 0, new QTableWidgetItem(linhas[i].descricao));
        linhas_->setItem(i, 1, new QTableWidgetItem(linhas[i].detalhes));
        linhas_->setItem(i, 2, new QTableWidgetItem(ValorToTextoMilhar(2, linhas[i].valor)));
    }
    restante_->setText(QStringLiteral("Troco restante R$ ") + ValorToTextoMilhar(2, logica_.TrocoRestante()));
    painelCheque_->setVisible(logica_.editando());
    const QList<ChequeTrocoLivre>& candidatos = logica_.candidatos();
    cheques_->setRowCount(int(candidatos.size()));
    for (int i = 0; i < int(candidatos.size()); ++i) {
        cheques_->setItem(i, 0, new QTableWidgetItem(IntToStrZeros(6, candidatos[i].numero)));
        cheques_->setItem(i, 1, new QTableWidgetItem(candidatos[i].banco));
        cheques_->setItem(i, 2, new QTableWidgetItem(candidatos[i].valor.bruto() > 0
                                                         ? ValorToTextoMilhar(2, candidatos[i].valor)
                                                         : QStringLiteral("EM BRANCO")));
    }
    valorCheque_->setEnabled(logica_.valorEditavel());
    if (valorCheque_->text() != logica_.valorCheque()) valorCheque_->setText(logica_.valorCheque());
    if (deposito_->text() != logica_.deposito()) deposito_->setText(logica_.deposito());
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == u"OK" ? Accepted : Rejected);
}

void TfrmVendas_Troco::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    switch (evento->key()) {
    case Qt::Key_Insert:
        if (logica_.Insira()) numeroCheque_->setFocus();
        break;
    case Qt::Key_Delete: logica_.Apague(linhas_->currentRow()); break;
    case Qt::Key_F4:
        if (logica_.editando()) {
            logica_.digiteValorCheque(valorCheque_->text());
            logica_.digiteDeposito(deposito_->text());
            logica_.RegistreCheque();
        } else {
            logica_.Registre();
        }
        break;
    case Qt::Key_F5: linhas_->setFocus(); break;
    case Qt::Key_F9: codigoOperador_->setFocus(); break;
    default: FormularioModal::keyPressEvent(evento); return;
    }
    sincronize();
}

void TfrmVendas_Troco::escape() {
    if (logica_.editando()) logica_.CanceleEdicao();
    else logica_.Saia();
    sincronize();
}
