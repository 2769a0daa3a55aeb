#include "partners/cashback/frmbeblue_main.h"

#include "common/formularios.h"
#include "common/valores.h"
#include "partners/cashback/tela_beblue.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* digitos(QWidget* pai, int tamanho) {
    auto* e = new QLineEdit(pai);
    e->setMaxLength(tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace

// Above the payment window it is opened from, which stays on top itself.
TfrmBeBlue_Main::TfrmBeBlue_Main(TelaBeBlue& logica)
    : FormularioParceiro(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("BeBlue"));
    setFont(FonteArial(14));
    setMinimumWidth(520);
    const QColor foco(TelaBeBlue::CorFoco & 0xFF, (TelaBeBlue::CorFoco >> 8) & 0xFF, (TelaBeBlue::CorFoco >> 16) & 0xFF);
    setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: %1; } QPushButton:hover { background-color: yellow; }"
                                 "QPushButton { background-color: silver; }")
                      .arg(foco.name()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Pemu Sistemas")));
    NtbkBeBlue_Transacoes = new QStackedWidget(this);
    // Page 0: identification.
    auto* gerar = new QWidget(NtbkBeBlue_Transacoes);
    gerar->setObjectName(QStringLiteral("PageGerarPontos"));
    auto* f0 = new QFormLayout(gerar);
    edtCPF_Cliente = digitos(gerar, 14);
    f0->addRow(QStringLiteral("CPF do(a) cliente"), edtCPF_Cliente);
    auto* vendedor = new QHBoxLayout;
    CodFuncionario = digitos(gerar, 3);
    FuncionarioNome = new QLineEdit(gerar);
    FuncionarioNome->setReadOnly(true);
    FuncionarioNome->setFocusPolicy(Qt::NoFocus);
    vendedor->addWidget(CodFuncionario);
    vendedor->addWidget(FuncionarioNome, 1);
    f0->addRow(QStringLiteral("Vendedor(a)"), vendedor);
    lCPFFuncionario = new QLabel(gerar);
    f0->addRow(QString(), lCPFFuncionario);
    NtbkBeBlue_Transacoes->addWidget(gerar);
    // Page 1: redemption.
    auto* resgatar = new QWidget(NtbkBeBlue_Transacoes);
    resgatar->setObjectName(QStringLiteral("PageResgatarPontos"));
    auto* f1 = new QFormLayout(resgatar);
    lblValor = new QLabel(resgatar);
    f1->addRow(QStringLiteral("Valor"), lblValor);
    edtResgatePontos_CPF = digitos(resgatar, 14);
    f1->addRow(QStringLiteral("CPF do(a) cliente"), edtResgatePontos_CPF);
    edtResgatePontos_Senha = digitos(resgatar, 9);
    edtResgatePontos_Senha->setEchoMode(QLineEdit::Password);
    f1->addRow(QStringLiteral("Senha do(a) cliente"), edtResgatePontos_Senha);
    NtbkBeBlue_Transacoes->addWidget(resgatar);
    layout->addWidget(NtbkBeBlue_Transacoes);
    lblAmbienteHomologacao = new QLabel(QStringLiteral("Ambiente HOMOLOGAÇÃO apenas para testes"), this);
    lblAmbienteHomologacao->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(lblAmbienteHomologacao);
    auto* botoes = new QHBoxLayout;
    btnGo = new QPushButton(QStringLiteral("F4 - Registrar pontos"), this);
    btnRetornar = new QPushButton(QStringLiteral("ESC - Sair descartando pontos"), this);
    for (QPushButton* b : {btnGo, btnRetornar}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    for (QLineEdit* e : {edtCPF_Cliente, CodFuncionario, edtResgatePontos_CPF, edtResgatePontos_Senha}) e->installEventFilter(this);
    connect(CodFuncionario, &QLineEdit::editingFinished, this, [this] {
        if (!CodFuncionario->isModified()) return;
        CodFuncionario->setModified(false);
        logica_.CodFuncionario = CodFuncionario->text();
        logica_.CodFuncionarioExit();
        sincronize();
    });
    connect(btnGo, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(btnRetornar, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
    edtCPF_Cliente->setText(logica_.edtCPF_Cliente);
    edtResgatePontos_CPF->setText(logica_.edtResgatePontos_CPF);
    sincronize();
}

void TfrmBeBlue_Main::leiaCampos() {
    logica_.edtCPF_Cliente = edtCPF_Cliente->text();
    logica_.edtResgatePontos_CPF = edtResgatePontos_CPF->text();
    logica_.edtResgatePontos_Senha = edtResgatePontos_Senha->text();
}

void TfrmBeBlue_Main::sincronize() {
    const TelaBeBlue& l = logica_;
    NtbkBeBlue_Transacoes->setCurrentIndex(l.pagina());
    if (CodFuncionario->text() != l.CodFuncionario) CodFuncionario->setText(l.CodFuncionario);
    CodFuncionario->setReadOnly(l.vendedorSomenteLeitura);
    FuncionarioNome->setText(l.FuncionarioNome);
    lCPFFuncionario->setText(l.lCPFFuncionario);
    lblValor->setText(ValorToTexto(l.lbl_ValorPagamento));
    lblAmbienteHomologacao->setVisible(l.homologacao);
    btnGo->setEnabled(!l.ocupado);
    btnRetornar->setEnabled(!l.ocupado);
    switch (l.foco) {
    case TelaBeBlue::Campo::CPFCliente: edtCPF_Cliente->setFocus(); break;
    case TelaBeBlue::Campo::CodFuncionario: CodFuncionario->setFocus(); break;
    case TelaBeBlue::Campo::ResgateCPF: edtResgatePontos_CPF->setFocus(); break;
    case TelaBeBlue::Campo::ResgateSenha: edtResgatePontos_Senha->setFocus(); break;
    }
    if (l.fechado() && isVisible()) done(l.ok() ? Accepted : Rejected);
}

void TfrmBeBlue_Main::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (key == Qt::Key_F4) {
        if (modificadores & Qt::ShiftModifier) return;
        leiaCampos();
        // Out of the way while it works (the partner's wait shows in the link window): the loop
        // ends here and the caller runs the rules. Hiding the window inside its own loop would end
        // that loop all the same, and the window shown again after it would block the sale for good.
        done(PedidoRegistro);
        return;
    } else if (key == Qt::Key_Escape) {
        logica_.btnRetornarClick();
    }
    sincronize();
    if (logica_.fechado()) done(logica_.ok() ? Accepted : Rejected);
}

bool TfrmBeBlue_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && objeto == edtCPF_Cliente) {
        logica_.edtCPF_Cliente = edtCPF_Cliente->text();
        logica_.edtCPF_ClienteEnter();
        edtCPF_Cliente->setText(logica_.edtCPF_Cliente);
        edtCPF_Cliente->selectAll();
    }
    return FormularioParceiro::eventFilter(objeto, evento);
}

bool TfrmBeBlue_Main::encerrado() const { return logica_.fechado(); }
