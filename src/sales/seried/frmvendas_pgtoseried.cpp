#include "sales/seried/frmvendas_pgtoseried.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "sales/seried/pagamento_serie_d.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using CampoSD = PagamentoSerieD::Campo;

ResultadoSerieD ExibaPagamentoSerieD(ContextoPagamento& contexto, const OpcoesSerieD& opcoes) {
    PagamentoSerieD logica(contexto, opcoes);
    TfrmVendas_PgtoSerieD forma(logica);
    logica.FormShow();
    forma.sincronize();
    operador().exibaModal(forma, QString::fromLatin1(TfrmVendas_PgtoSerieD::Nome));
    ResultadoSerieD r;
    r.pagamento = logica.resultadoPagamento();
    if (r.pagamento.resultado != 1) r.pagamento.resultado = -1;
    r.numeroNota = logica.numeroNota();
    r.diaNota = logica.diaNota();
    r.consumidor = logica.consumidor();
    return r;
}

QLineEdit* TfrmVendas_PgtoSerieD::novoCampo(int qual, int maximo) {
    auto* e = new QLineEdit(this);
    if (maximo > 0) e->setMaxLength(maximo);
    e->installEventFilter(this);
    campos_[size_t(qual)] = e;
    connect(e, &QLineEdit::textEdited, this, [this, qual] { leiaCampo(qual); });
    return e;
}

TfrmVendas_PgtoSerieD::TfrmVendas_PgtoSerieD(PagamentoSerieD& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QString::fromLatin1(Nome));
    setWindowTitle(QStringLiteral("Fechando Série D"));
    auto* raiz = new QVBoxLayout(this);

    auto* cabecalho = new QGroupBox(QStringLiteral("   Registrando nota fiscal modelo 2 série D (tecle F1 para acessar)"), this);
    auto* hc = new QHBoxLayout(cabecalho);
    hc->addWidget(new QLabel(QStringLiteral("Número"), cabecalho));
    hc->addWidget(novoCampo(int(CampoSD::Numero), 8));
    hc->addWidget(new QLabel(QStringLiteral("Data"), cabecalho));
    hc->addWidget(novoCampo(int(CampoSD::Data), 10));
    hc->addWidget(new QLabel(QStringLiteral("Modelo  2"), cabecalho));
    hc->addWidget(new QLabel(QStringLiteral("Série  D"), cabecalho));
    raiz->addWidget(cabecalho);

    auto* consumidor = new QGroupBox(QStringLiteral("   Identificação do consumidor (tecle F5 para acessar)"), this);
    auto* gc = new QGridLayout(consumidor);
    gc->addWidget(new QLabel(QStringLiteral("Consumidor(a) :"), consumidor), 0, 0);
    gc->addWidget(novoCampo(int(CampoSD::Cliente), 45), 0, 1, 1, 3);
    rotuloCNPJ_ = new QLabel(consumidor);
    gc->addWidget(rotuloCNPJ_, 1, 0);
    gc->addWidget(novoCampo(int(CampoSD::CNPJ), 18), 1, 1);
    gc->addWidget(new QLabel(QStringLiteral("Placa :"), consumidor), 1, 2);
    gc->addWidget(novoCampo(int(CampoSD::Placa), 8), 1, 3);
    gc->addWidget(new QLabel(QStringLiteral("Km :"), consumidor), 2, 0);
    gc->addWidget(novoCampo(int(CampoSD::Odometro), 8), 2, 1);
    raiz->addWidget(consumidor);

    auto* folha = new QGroupBox(QStringLiteral("   Registrando pagamento (tecle F9 para acessar)"), this);
    auto* gf = new QGridLayout(folha);
    for (int k = 0; k < 4; ++k) {
        gf->addWidget(novoCampo(int(CampoSD::Forma1) + k, 4), k, 0);
        gf->addWidget(novoCampo(int(CampoSD::Valor1) + k, 14), k, 1);
        datas_[size_t(k)] = new QLabel(folha);
        gf->addWidget(datas_[size_t(k)], k, 2);
    }
    total_ = new QLabel(folha);
    pago_ = new QLabel(folha);
    troco_ = new QLabel(folha);
    gf->addWidget(total_, 4, 0);
    gf->addWidget(pago_, 4, 1);
    gf->addWidget(troco_, 4, 2);
    raiz->addWidget(folha);

    auto* operadorCaixa = new QGroupBox(QStringLiteral("Operador(a)"), this);
    auto* ho = new QHBoxLayout(operadorCaixa);
    ho->addWidget(novoCampo(int(CampoSD::CodVendedor), 3));
    vendedorNome_ = new QLabel(operadorCaixa);
    ho->addWidget(vendedorNome_, 1);
    ho->addWidget(new QLabel(QStringLiteral("Senha"), operadorCaixa));
    QLineEdit* senha = novoCampo(int(CampoSD::Senha), 8);
    senha->setEchoMode(QLineEdit::Password);
    ho->addWidget(senha);
    raiz->addWidget(operadorCaixa);

    auto* botoes = new QHBoxLayout;
    btnOk_ = new QPushButton(QStringLiteral("ENTER - Registrar pagamento e finalizar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    botoes->addWidget(btnOk_);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    btnOk_->installEventFilter(this);
    connect(btnOk_, &QPushButton::clicked, this, [this] { logica_.btnOkClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { logica_.Cancele(); });
    for (QLineEdit* e : campos_)
        if (e) e->setStyleSheet(QStringLiteral("QLineEdit:focus { background: #FF8040; }"));
    logica_.aoMudar = [this] { sincronize(); };
    setMinimumSize(640, 480);
    sincronize();
}

void TfrmVendas_PgtoSerieD::leiaCampo(int qual) {
    if (sincronizando_) return;
    QString t = campos_[size_t(qual)]->text().toUpper();
    auto& l = logica_;
    switch (CampoSD(qual)) {
        case CampoSD::Numero: l.numero = t; break;
        case CampoSD::Data: l.data = t; break;
        case CampoSD::Cliente: l.digiteCliente(t); break;
        case CampoSD::CNPJ: l.cnpj = t; break;
        case CampoSD::Placa: l.placa = t; break;
        case CampoSD::Odometro: l.odometro = t; break;
        case CampoSD::CodVendedor:
            l.digiteCodVendedor(t);
            vendedorNome_->clear();
            break;
        case CampoSD::Senha: l.senha = t; break;
        default:
            if (qual >= int(CampoSD::Forma1) && qual <= int(CampoSD::Forma4))
                l.linhas[size_t(qual - int(CampoSD::Forma1))].forma = t;
            else if (qual >= int(CampoSD::Valor1) && qual <= int(CampoSD::Valor4))
                l.linhas[size_t(qual - int(CampoSD::Valor1))].valor = t;
    }
}

void TfrmVendas_PgtoSerieD::saia(int qual) {
    auto& l = logica_;
    if (qual == int(CampoSD::Data)) l.DataExit();
    else if (qual == int(CampoSD::CNPJ)) l.CNPJExit();
    else if (qual >= int(CampoSD::Valor1) && qual <= int(CampoSD::Valor4)) l.ValorExit(qual - int(CampoSD::Valor1) + 1);
    else if (qual == int(CampoSD::CodVendedor)) l.CodVendedorExit();
}

void TfrmVendas_PgtoSerieD::sincronize() {
    sincronizando_ = true;
    const auto& l = logica_;
    const auto ponha = [this](CampoSD c, const QString& t) {
        QLineEdit* e = campos_[size_t(c)];
        if (e->text() != t) e->setText(t);
    };
    ponha(CampoSD::Numero, l.numero);
    ponha(CampoSD::Data, l.data);
    campos_[size_t(CampoSD::Numero)]->setReadOnly(!l.numeroEditavel());
    campos_[size_t(CampoSD::Data)]->setReadOnly(!l.dataEditavel());
    campos_[size_t(CampoSD::Numero)]->setToolTip(l.numeroSugerido() > 0 ? QString::number(l.numeroSugerido()) : QString());
    ponha(CampoSD::Cliente, l.cliente);
    ponha(CampoSD::CNPJ, l.cnpj);
    ponha(CampoSD::Placa, l.placa);
    ponha(CampoSD::Odometro, l.odometro);
    ponha(CampoSD::CodVendedor, l.codVendedor);
    ponha(CampoSD::Senha, l.senha);
    rotuloCNPJ_->setText(l.rotuloCNPJ);
    vendedorNome_->setText(l.vendedorNome());
    for (int k = 0; k < 4; ++k) {
        const auto& ln = l.linhas[size_t(k)];
        ponha(PagamentoSerieD::forma(k + 1), ln.forma);
        ponha(PagamentoSerieD::valor(k + 1), ln.valor);
        campos_[size_t(PagamentoSerieD::forma(k + 1))]->setVisible(ln.visivel);
        campos_[size_t(PagamentoSerieD::valor(k + 1))]->setVisible(ln.visivel);
        campos_[size_t(PagamentoSerieD::forma(k + 1))]->setToolTip(ln.descricaoFiscal);
        campos_[size_t(PagamentoSerieD::forma(k + 1))]->setReadOnly(ln.formaSomenteLeitura);
        campos_[size_t(PagamentoSerieD::valor(k + 1))]->setReadOnly(ln.valorSomenteLeitura);
        datas_[size_t(k)]->setText(ln.indice >= 0 ? ln.descricao + QLatin1Char(' ') + ln.dataDeposito : QString());
    }
    total_->setText(QStringLiteral("Total R$ ") + ValorToTextoMilhar(2, l.Total()));
    pago_->setText(QStringLiteral("Pago R$ ") + ValorToTextoMilhar(2, l.TotalRecebido()));
    const Valor troco = l.Troco();
    troco_->setText((troco.bruto() < 0 ? QStringLiteral("Falta receber R$ ") : QStringLiteral("Troco R$ ")) +
                    ValorToTextoMilhar(2, troco.bruto() < 0 ? -troco : troco));
    QWidget* alvo = l.foco() == CampoSD::Ok ? static_cast<QWidget*>(btnOk_) : campos_[size_t(l.foco())];
    if (alvo && isVisible() && !alvo->hasFocus()) {
        alvo->setFocus();
        // What is typed over a field the rules moved to replaces its text.
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) e->selectAll();
    }
    sincronizando_ = false;
    if (l.encerrado() && isVisible()) done(l.resultado() == 1 ? QDialog::Accepted : QDialog::Rejected);
}

bool TfrmVendas_PgtoSerieD::eventFilter(QObject* objeto, QEvent* evento) {
    int qual = -1;
    for (size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i] == objeto) qual = int(i);
    if (sincronizando_) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn && qual >= 0) {
        const CampoSD c = CampoSD(qual);
        logica_.focalize(c);
        if (c >= CampoSD::Forma1 && c <= CampoSD::Forma4) logica_.FormaEntra(qual - int(CampoSD::Forma1) + 1);
        if (c >= CampoSD::Valor1 && c <= CampoSD::Valor4) logica_.ValorEntra(qual - int(CampoSD::Valor1) + 1);
        if (c == CampoSD::Numero || c == CampoSD::Data) logica_.EntreCabecalho();
        sincronize();
    } else if (evento->type() == QEvent::FocusIn && objeto == btnOk_ && logica_.foco() != CampoSD::Ok) {
        logica_.btnOkEnter();
    }
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QDialog::eventFilter(objeto, evento);
        if (objeto == btnOk_) {
            logica_.btnOkClick();
            return true;
        }
        if (qual < 0) return false;
        const CampoSD c = CampoSD(qual);
        if (c >= CampoSD::Forma1 && c <= CampoSD::Forma4) logica_.FormaEnter(qual - int(CampoSD::Forma1) + 1);
        else if (c == CampoSD::Cliente) logica_.ClienteEnter();
        else if (c >= CampoSD::Valor1 && c <= CampoSD::Valor4) saia(qual);
        else if (c == CampoSD::CodVendedor) logica_.CodVendedorExit();
        else if (c == CampoSD::Senha) logica_.btnOkEnter();
        else {
            saia(qual);
            focusNextChild();
        }
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_PgtoSerieD::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_F1: logica_.focalize(CampoSD::Data); break;
        case Qt::Key_F5: logica_.focalize(CampoSD::Cliente); break;
        case Qt::Key_F9: logica_.focalize(CampoSD::Forma1); break;
        case Qt::Key_Escape: logica_.Esc(); break;
        default: QDialog::keyPressEvent(evento); return;
    }
    sincronize();
}

void TfrmVendas_PgtoSerieD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    sincronize();
    // The automatic modes run once, just after the window shows.
    if (timersDisparados_) return;
    timersDisparados_ = true;
    if (logica_.timerFechamentoDinheiro())
        QTimer::singleShot(50, this, [this] { logica_.Timer_FechamentoAutomaticoDinheiro(); });
    if (logica_.timerFormaPreDefinida()) {
        bloqueio_.emplace();
        QTimer::singleShot(50, this, [this] {
            logica_.Timer_FormaPGPreDefinida();
            bloqueio_.reset();
        });
    }
    if (logica_.timerPagamentoVale()) QTimer::singleShot(50, this, [this] { logica_.Timer_PagamentoViaVALE(); });
}

void TfrmVendas_PgtoSerieD::reject() {
    // Esc reaches the rules; the window closes only when they end it.
    if (logica_.encerrado()) QDialog::reject();
}
