#include "pumps/forms/frmpaf_descontinuidadedeencerrante.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/mensagens.h"
#include "common/estado.h"
#include "common/operador.h"
#include "pumps/forms/frmmanutencaobomba_main.h"
#include "pumps/painel_bicos.h"
#include "sales/tela_vendas.h"

#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The panel's next reminder of a declaration (on the monotonic counter).
qint64& proximoAvisoDescontinuidade() {
    static qint64 t = 0;
    return t;
}

}  // namespace

TfrmPAF_DescontinuidadeDeEncerrante::TfrmPAF_DescontinuidadeDeEncerrante(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Descontinuidade de encerrantes - Função PAF-ECF"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("CX ID: ") + QString::number(frmMain().CaixaAtual), this));
    paginas_ = new QStackedWidget(this);
    auto* p0 = new QWidget(paginas_);
    auto* f0 = new QFormLayout(p0);
    mensagem_ = new QLabel(p0);
    mensagem_->setWordWrap(true);
    f0->addRow(mensagem_);
    codigo_ = new QLineEdit(p0);
    codigo_->setMaxLength(3);
    nome_ = new QLabel(p0);
    senha_ = new QLineEdit(p0);
    senha_->setEchoMode(QLineEdit::Password);
    f0->addRow(QStringLiteral("Código"), codigo_);
    f0->addRow(QString(), nome_);
    f0->addRow(QStringLiteral("Senha"), senha_);
    auto* avancar0 = new QPushButton(QStringLiteral("F4 - Avançar"), p0);
    auto* postergar = new QPushButton(QStringLiteral("ESC - Avise-me novamente dentro de 5 minutos"), p0);
    f0->addRow(postergar, avancar0);
    paginas_->addWidget(p0);
    auto* p1 = new QWidget(paginas_);
    auto* f1 = new QVBoxLayout(p1);
    bico_ = new QLabel(p1);
    bico_->setWordWrap(true);
    f1->addWidget(bico_);
    motivo_ = new QListWidget(p1);
    motivo_->setWordWrap(true);
    auto* manutencao = new QListWidgetItem(
        QStringLiteral("Foi realizada manutenção na bomba onde este bico está conectado com alteração de seu encerrante "
                       "(troca de CPU). Esta diferença de volume NÃO foi gerada por abastecimentos reais e será "
                       "justificada por laudo técnico fornecido pela empresa responsável pela manutenção."),
        motivo_);
    manutencao->setData(Qt::UserRole, int(DescontinuidadeEncerrante::ManutencaoComTroca));
    auto* falha = new QListWidgetItem(
        QStringLiteral("Houve falha de comunicação do concentrador com a(s) bomba(s) e o volume detectado como diferença "
                       "entre encerrantes foi resultado de abastecimento(s) realizado(s) durante este momento."),
        motivo_);
    falha->setData(Qt::UserRole, int(DescontinuidadeEncerrante::FalhaComunicacao));
    motivo_->setCurrentRow(0);
    f1->addWidget(motivo_, 1);
    auto* avancar1 = new QPushButton(QStringLiteral("F4 - Avançar"), p1);
    f1->addWidget(avancar1);
    paginas_->addWidget(p1);
    l->addWidget(paginas_, 1);
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!logica_.CodigoExit(codigo_->text()) && !codigo_->text().isEmpty())
            MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        senha_->clear();
        atualize();
    });
    connect(avancar0, &QPushButton::clicked, this, [this] { avance(); });
    connect(avancar1, &QPushButton::clicked, this, [this] { avance(); });
    connect(postergar, &QPushButton::clicked, this, [this] { postergue(); });
    resize(720, 480);
}

void TfrmPAF_DescontinuidadeDeEncerrante::atualize() {
    if (logica_.resultado != 0) {
        done(logica_.resultado);
        return;
    }
    mensagem_->setText(QString(logica_.Mensagem).replace('\r', '\n'));
    nome_->setText(logica_.NomeOperador);
    paginas_->setCurrentIndex(logica_.pagina);
    if (logica_.pagina == 1 && logica_.cursor < logica_.entradas.size()) {
        const DescontinuidadeEncerrante::Entrada& e = logica_.entradas[logica_.cursor];
        bico_->setText(QStringLiteral("Bico ") + e.bico + QStringLiteral("\nEncerrante inicial: ") + e.encerranteInicial +
                       QStringLiteral("\nEncerrante final: ") + e.encerrante + QStringLiteral("\nVolume: ") + e.volume +
                       QStringLiteral(" L/M3\nR$ ") + e.valor);
        motivo_->setFocus();
    }
}

void TfrmPAF_DescontinuidadeDeEncerrante::avance() {
    const auto motivo = DescontinuidadeEncerrante::Motivo(motivo_->currentItem() ? motivo_->currentItem()->data(Qt::UserRole).toInt()
                                                                             : DescontinuidadeEncerrante::ManutencaoComTroca);
    logica_.Avance(senha_->text(), motivo);
    atualize();
}

void TfrmPAF_DescontinuidadeDeEncerrante::postergue() {
    if (logica_.pagina != 0) return;
    logica_.Postergue(senha_->text());
    atualize();
}

void TfrmPAF_DescontinuidadeDeEncerrante::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        if (evento->modifiers() == Qt::NoModifier) avance();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        if (logica_.indiceOperador > 0 || codigo_->hasFocus()) postergue();
        else codigo_->setFocus();
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && motivo_->hasFocus()) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rPara prosseguir, tecle \"F4\" ou clique no botão abaixo!\r\r*** Lembre-se "
                                      "que o registro de descontinuidade gerará informações que serão prestadas ao fisco. "
                                      "Portanto, em caso de dúvidas, chame o(a) gerente antes de prosseguir."));
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TfrmPAF_DescontinuidadeDeEncerrante::Execute() {
    const QString ctl = caminho(frmMain().PastaDados, QStringLiteral("DESCENC.CTL"));
    if (QFile::exists(ctl) && !ArquivoDisponivel(ctl)) return false;
    PainelBicos* painel = painelBicos();
    TelaVendas* tela = telaVendas();
    if (!painel || painel->DescontinuidadeBicos.isEmpty() || !tela || tela->FechandoCupom ||
        !tela->documento().itens().isEmpty() || tela->CupomAbertoNaTela())
        return false;
    if (!DescontinuidadeEncerrante::AvisoDevido(proximoAvisoDescontinuidade())) return false;
    TfrmPAF_DescontinuidadeDeEncerrante form;
    DescontinuidadeEncerrante& l = form.logica();
    l.definaProximoAviso = [](qint64 t) { proximoAvisoDescontinuidade() = t; };
    // The nozzles declared a maintenance go to its register, on this shift, while the declaration stays up.
    l.registroManutencao = [&l, tela] { return TfrmManutencaoBomba_Main::ExecuteDescontinuidade(tela->caixa(), l); };
    if (!l.Prepare(painel->DescontinuidadeBicos, painel->DescontinuidadeIndexfield, painel->BicosDoTurno)) return false;
    if (!l.FormShow()) return false;
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
    if (l.resultado == 0) l.Feche(2);
    return l.resultado == 1;
}
