#include "common/dialogs/frmsenha_func.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/envio_teclas.h"
#include "common/formularios.h"
#include "common/mensagens.h"
#include "common/operador.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

using Caixa = SenhaFuncionario::Caixa;
using Pagina = SenhaFuncionario::Pagina;

constexpr int Largura = 417;
constexpr int Altura = 550;
constexpr int AlturaTitulo = 27;
constexpr int Tecla = 80;
constexpr int Espaco = 3;
const QString TituloPadrao = QStringLiteral("   Acesso restrito");

QLabel* rotulo(QWidget* pai, const QString& texto, int x, int y, int largura) {
    auto* l = new QLabel(texto, pai);
    l->setGeometry(x, y, largura, 20);
    l->setFont(FonteArial(13, true));
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

// The two pictures of the blinking icon.
QPixmap figura(bool acesa) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(acesa ? QColor(255, 200, 0) : QColor(90, 90, 90));
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(6, 14, 20, 16, 3, 3);
    pintor.setPen(QPen(acesa ? QColor(255, 200, 0) : QColor(90, 90, 90), 3));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawArc(10, 3, 12, 20, 0, 180 * 16);
    return p;
}

}  // namespace

// On top: a login asked from a dialog that stays on top must not open behind it.
TfrmSenha_Func::TfrmSenha_Func()
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Senha de acesso"));
    setFixedSize(Largura, Altura);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmSenha_Func { background: rgb(16, 34, 48); }"
        "QLineEdit { font: bold 16px Arial; lineedit-password-character: 42; }"
        "QPushButton { background: rgb(0, 32, 55); color: white; border: 1px solid silver; "
        "font: bold 15px Arial; }"));

    titulo_ = new QLabel(TituloPadrao, this);
    titulo_->setGeometry(0, 0, Largura, AlturaTitulo);
    titulo_->setFont(FonteArial(13, true));
    titulo_->setStyleSheet(QStringLiteral("background: rgb(10, 14, 17); color: white;"));
    arrastePor(titulo_);

    icone_ = new QLabel(this);
    icone_->setGeometry(8, AlturaTitulo + 10, 32, 32);
    pisca_ = new QTimer(this);
    pisca_->setInterval(1000);
    connect(pisca_, &QTimer::timeout, this, [this] {
        const bool acesa = icone_->property("acesa").toBool();
        icone_->setProperty("acesa", !acesa);
        icone_->setPixmap(figura(!acesa));
    });
    icone_->setPixmap(figura(true));
    icone_->setProperty("acesa", true);

    paginas_ = new QStackedWidget(this);
    paginas_->setGeometry(48, AlturaTitulo + 4, Largura - 56, 180);
    paginas_->addWidget(monteNova());
    paginas_->addWidget(monteTroca());
    paginas_->addWidget(monteSenha());
    paginas_->addWidget(monteLogin());
    monteTeclado();
}

QLineEdit* TfrmSenha_Func::novaCaixa(QWidget* pai, Caixa qual, int maximo, bool senha) {
    auto* e = new QLineEdit(pai);
    e->setMaxLength(maximo);
    if (senha) e->setEchoMode(QLineEdit::Password);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, qual](const QString& t) {
        logica_.digite(qual, t);
        sincronize();
    });
    connect(e, &QLineEdit::returnPressed, this, [this] {
        logica_.Enter();
        sincronize();
    });
    if (qual == Caixa::Senha) caixasSenha_.append(e);
    else caixas_[size_t(qual)] = e;
    return e;
}

QPushButton* TfrmSenha_Func::novoBotao(QWidget* pai, const QString& legenda, const QRect& geometria) {
    auto* b = new QPushButton(legenda, pai);
    b->setGeometry(geometria);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

void TfrmSenha_Func::botoesOkCancelar(QWidget* pagina, int topo) {
    connect(novoBotao(pagina, QStringLiteral("Ok"), {0, topo, 90, 30}), &QPushButton::clicked, this, [this] {
        logica_.Ok();
        sincronize();
    });
    connect(novoBotao(pagina, QStringLiteral("Cancelar"), {100, topo, 90, 30}), &QPushButton::clicked, this,
            [this] {
                logica_.Cancelar();
                sincronize();
            });
}

QWidget* TfrmSenha_Func::monteNova() {
    auto* p = new QWidget;
    rotulo(p, QStringLiteral("Entre com a senha de acesso"), 0, 10, 300);
    novaCaixa(p, Caixa::NovaSenha, SenhaFuncionario::MaximoSenha, true)->setGeometry(0, 32, 200, 26);
    rotulo(p, QStringLiteral("Redigite a senha para verificação"), 0, 66, 300);
    novaCaixa(p, Caixa::Confirmacao, SenhaFuncionario::MaximoSenha, true)->setGeometry(0, 88, 200, 26);
    botoesOkCancelar(p, 130);
    return p;
}

QWidget* TfrmSenha_Func::monteTroca() {
    auto* p = new QWidget;
    rotulo(p, QStringLiteral("Digite sua senha de acesso atual"), 0, 30, 300);
    novaCaixa(p, Caixa::Senha, SenhaFuncionario::MaximoSenha, true)->setGeometry(0, 54, 200, 26);
    botoesOkCancelar(p, 100);
    return p;
}

QWidget* TfrmSenha_Func::monteSenha() {
    auto* p = new QWidget;
    rotuloNome_ = rotulo(p, QString(), 0, 10, 340);
    rotulo(p, QStringLiteral("Entre com a senha de acesso"), 0, 34, 300);
    novaCaixa(p, Caixa::Senha, SenhaFuncionario::MaximoSenha, true)->setGeometry(0, 58, 200, 26);
    botoesOkCancelar(p, 100);
    return p;
}

QWidget* TfrmSenha_Func::monteLogin() {
    auto* p = new QWidget;
    rotulo(p, QStringLiteral("Nome/código do usuário"), 0, 10, 300);
    novaCaixa(p, Caixa::Login, SenhaFuncionario::MaximoLogin, false)->setGeometry(0, 32, 340, 26);
    rotulo(p, QStringLiteral("Senha de acesso"), 0, 66, 300);
    novaCaixa(p, Caixa::Senha, SenhaFuncionario::MaximoSenha, true)->setGeometry(0, 88, 200, 26);
    acessar_ = novoBotao(p, QStringLiteral("Acessar"), {0, 130, 120, 34});
    connect(acessar_, &QPushButton::clicked, this, [this] {
        logica_.Acessar();
        sincronize();
    });
    return p;
}

void TfrmSenha_Func::monteTeclado() {
    const int esquerda = (Largura - (4 * Tecla + 3 * Espaco)) / 2;
    const int topo = Altura - (4 * Tecla + 3 * Espaco) - 8;
    auto lugar = [&](int coluna, int linha, int colunas, int linhas) {
        return QRect(esquerda + coluna * (Tecla + Espaco), topo + linha * (Tecla + Espaco),
                     colunas * Tecla + (colunas - 1) * Espaco, linhas * Tecla + (linhas - 1) * Espaco);
    };
    struct Def {
        const char* legenda;
        QString envia;
        QRect geometria;
    };
    const QList<Def> teclas = {
        {"7", "7", lugar(0, 0, 1, 1)}, {"8", "8", lugar(1, 0, 1, 1)}, {"9", "9", lugar(2, 0, 1, 1)},
        {"4", "4", lugar(0, 1, 1, 1)}, {"5", "5", lugar(1, 1, 1, 1)}, {"6", "6", lugar(2, 1, 1, 1)},
        {"1", "1", lugar(0, 2, 1, 1)}, {"2", "2", lugar(1, 2, 1, 1)}, {"3", "3", lugar(2, 2, 1, 1)},
        {"0", "0", lugar(0, 3, 2, 1)},
        {"<-", QString(QChar(8)), lugar(3, 0, 1, 1)},
        {"ENTER", QString(QChar(13)), lugar(3, 1, 1, 2)},
        {"SAIR", QString(QChar(27)), lugar(3, 3, 1, 1)},
    };
    for (const Def& d : teclas) {
        QPushButton* b = novoBotao(this, QString::fromLatin1(d.legenda), d.geometria);
    b->setFont(FonteArial(d.legenda[1] ? 15 : 30, true));
        const QString envia = d.envia;
        connect(b, &QPushButton::clicked, this, [envia] { TSendkeys().SendKeys(envia); });
        pad_.append(b);
    }
}

QLineEdit* TfrmSenha_Func::caixa(Caixa qual) const {
    if (qual != Caixa::Senha) return caixas_[size_t(qual)];
    switch (logica_.pagina()) {
    case Pagina::ChangeSenha: return caixasSenha_.value(0);
    case Pagina::Senha: return caixasSenha_.value(1);
    case Pagina::Login: return caixasSenha_.value(2);
    case Pagina::AskNewSenha: break;
    }
    return nullptr;
}

QPushButton* TfrmSenha_Func::teclaPad(const QString& legenda) const {
    for (QPushButton* b : pad_)
        if (b->text() == legenda) return b;
    return nullptr;
}

void TfrmSenha_Func::sincronize() {
    if (encerrado_ || sincronizando_) return;
    if (logica_.fechado()) {
        encerrado_ = true;
        pisca_->stop();
        done(logica_.confirmado() ? mrOk : mrCancel);
        return;
    }
    sincronizando_ = true;
    paginas_->setCurrentIndex(int(logica_.pagina()));
    rotuloNome_->setText(logica_.rotuloNome());
    for (Caixa c : {Caixa::Login, Caixa::Senha, Caixa::NovaSenha, Caixa::Confirmacao}) {
        QLineEdit* e = caixa(c);
        if (e && e->text() != logica_.texto(c)) {
            const QSignalBlocker bloqueio(e);
            e->setText(logica_.texto(c));
        }
    }
    if (QLineEdit* e = caixa(logica_.foco())) {
        e->setFocus();
        if (logica_.textoSelecionado()) e->selectAll();
    }
    sincronizando_ = false;
}

bool TfrmSenha_Func::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && !sincronizando_) {
        for (Caixa c : {Caixa::Login, Caixa::Senha, Caixa::NovaSenha, Caixa::Confirmacao})
            if (objeto == caixa(c)) {
                logica_.focalize(c);
                sincronize();
                break;
            }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmSenha_Func::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_Escape) return escape();
    QDialog::keyPressEvent(evento);
}

void TfrmSenha_Func::escape() {
    logica_.Esc();
    sincronize();
}

int TfrmSenha_Func::exiba(const QString& tituloJanela) {
    if (!tituloJanela.isEmpty()) setWindowTitle(tituloJanela);
    CentralizeForm(this);
    DesbloqueieTecladoMouse();
    pisca_->start();
    sincronize();
    if (!encerrado_) operador().exibaModal(*this, QLatin1String(NomeForma));
    pisca_->stop();
    return logica_.confirmado() ? mrOk : mrCancel;
}

int TfrmSenha_Func::PecaLogin(const QString& titulo) {
    TfrmSenha_Func d;
    d.logica_.prepareLogin(0);
    if (!titulo.isEmpty()) d.titulo_->setText("   " + titulo);
    d.exiba(titulo);
    return d.logica_.resultadoLogin();
}

int TfrmSenha_Func::PecaAcessoOpcao(const QString& titulo, int16_t opcao) {
    TfrmSenha_Func d;
    d.logica_.prepareLogin(opcao);
    d.exiba(titulo);
    return d.logica_.resultadoLogin();
}

bool TfrmSenha_Func::PecaSenhaFuncionario(int32_t codigo) {
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    DadosFuncionario f;
    const int32_t indice = cadastro ? cadastro->indicePorCodigo(codigo) : 0;
    if (indice <= 0 || !cadastro->porIndice(indice, f)) {
        TfrmMyTimerDialog::MostreMensagem("Erro ao abrir informações do funcionário código " +
                                          QString::number(codigo) + '!');
        return false;
    }
    TfrmSenha_Func d;
    d.logica_.prepareSenhaFuncionario(f);
    return d.exiba(QString()) == mrOk;
}

bool TfrmSenha_Func::PecaSenha(const QString& armazenada, const QString& titulo) {
    TfrmSenha_Func d;
    d.logica_.prepareSenha(armazenada);
    if (!titulo.isEmpty()) d.titulo_->setText("   " + titulo);
    return d.exiba(QString()) == mrOk;
}

bool TfrmSenha_Func::PecaTrocaSenha(int32_t indiceFuncionario, SenhaProtegida& nova) {
    TfrmSenha_Func d;
    d.logica_.prepareTroca(indiceFuncionario);
    const bool ok = d.exiba(QString()) == mrOk;
    nova = ok ? d.logica_.novaSenha() : SenhaProtegida();
    return ok;
}

bool TfrmSenha_Func::PecaNovaSenha(SenhaProtegida& nova) {
    TfrmSenha_Func d;
    d.logica_.prepareNova();
    const bool ok = d.exiba(QString()) == mrOk;
    nova = ok ? d.logica_.novaSenha() : SenhaProtegida();
    return ok;
}

TfrmSenha_Ask::TfrmSenha_Ask() : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(NomeForma));
    setFixedSize(371, 221);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmSenha_Ask { background: maroon; }"
        "QLineEdit { font: bold 16px Arial; lineedit-password-character: 9679; }"
        "TMyStaticText, QPushButton { color: silver; background: maroon; border: none; font: bold 13px Arial; }"
        "QPushButton:hover { color: yellow; background: rgb(16, 34, 48); }"));
    auto* titulo = new QLabel(QStringLiteral("   ATENÇÃO - ACESSO RESTRITO"), this);
    titulo->setGeometry(0, 0, width(), 24);
    titulo->setFont(FonteArial(12, true));
    titulo->setStyleSheet(QStringLiteral("background: rgb(10, 14, 17); color: white;"));
    prompt_ = new QLabel(this);
    prompt_->setGeometry(10, 32, width() - 20, 90);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setWordWrap(true);
    prompt_->setFont(FonteArial(15, true));
    prompt_->setStyleSheet(QStringLiteral("color: silver;"));
    caixa_ = new QLineEdit(this);
    caixa_->setGeometry((width() - 160) / 2, 130, 160, 26);
    caixa_->setMaxLength(SenhaFuncionario::MaximoSenha);
    caixa_->setEchoMode(QLineEdit::Password);
    connect(caixa_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digite(t);
        sincronize();
    });
    connect(caixa_, &QLineEdit::returnPressed, this, [this] {
        logica_.Enter();
        sincronize();
    });
    auto botao = [this](const QString& legenda, int x) {
        auto* b = new QPushButton(legenda, this);
        b->setGeometry(x, 180, 160, 26);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    connect(botao(QStringLiteral("ESC - Retornar"), 10), &QPushButton::clicked, this, [this] {
        logica_.Esc();
        sincronize();
    });
    connect(botao(QStringLiteral("ENTER - Acessar"), width() - 170), &QPushButton::clicked, this, [this] {
        logica_.Enter();
        sincronize();
    });
}

void TfrmSenha_Ask::sincronize() {
    if (encerrado_) return;
    if (logica_.fechado()) {
        encerrado_ = true;
        done(logica_.confirmado() ? mrOk : mrCancel);
        return;
    }
    prompt_->setText(logica_.prompt());
    if (caixa_->text() != logica_.senha()) {
        const QSignalBlocker bloqueio(caixa_);
        caixa_->setText(logica_.senha());
    }
    caixa_->setFocus();
    if (logica_.textoSelecionado()) caixa_->selectAll();
}

void TfrmSenha_Ask::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_Escape) return escape();
    QDialog::keyPressEvent(evento);
}

void TfrmSenha_Ask::escape() {
    logica_.Esc();
    sincronize();
}

bool TfrmSenha_Ask::PecaSenha(const QString& prompt, const QString& esperada) {
    TfrmSenha_Ask d;
    d.logica_.prepare(prompt, esperada);
    CentralizeForm(&d);
    d.sincronize();
    operador().exibaModal(d, QLatin1String(NomeForma));
    return d.logica_.confirmado();
}

bool TfrmContraSenha_ASK::Executar(const QString& mensagem, int modo, int& resultado, QString& identificacao) {
    (void)modo;
    identificacao.clear();
    resultado = TfrmSenha_Func::PecaLogin(mensagem);
    DadosFuncionario f;
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    if (resultado <= 0 || !cadastro || !cadastro->porIndice(resultado, f)) {
        resultado = -1;
        return false;
    }
    identificacao = QString::number(f.Codigo);
    return true;
}
