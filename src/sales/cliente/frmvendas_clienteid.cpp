#include "sales/cliente/frmvendas_clienteid.h"

#include "common/campos.h"
#include "common/operador.h"
#include "customers/historico/historico_consumo.h"
#include "sales/tela_vendas.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using C = IdentificacaoCliente::Campo;

TfrmVendas_ClienteID::TfrmVendas_ClienteID(IdentificacaoCliente& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Identificação do cliente e/ou vendedor"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barraTitulo(QStringLiteral("   Identificação do consumidor")));
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    const struct {
        C campo;
        const char* rotulo;
        int maximo;
    } campos[] = {{C::Cliente, "Cliente :", 0},   {C::CNPJ, "CNPJ / CPF :", 18}, {C::IE, "IE :", 18},
                  {C::Placa, "Placa :", 8},       {C::Odometro, "Km/horímetro :", 8}, {C::Info, "Informação :", 80}};
    for (const auto& c : campos) {
        auto* e = new QLineEdit(this);
        if (c.maximo) e->setMaxLength(c.maximo);
        e->installEventFilter(this);
        campos_[int(c.campo)] = e;
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
        if (c.campo == C::CNPJ) legendaDocumento_ = rotulo;
        form->addRow(rotulo, e);
        connect(e, &QLineEdit::textEdited, this, [this, campo = c.campo](const QString& t) {
            if (sincronizando_) return;
            logica_.definaTexto(campo, t);
            if (campo == C::Cliente || campo == C::Placa) sincronize();
        });
    }
    veiculo_ = new QLabel(this);
    form->addRow(new QLabel(QStringLiteral("Veículo :"), this), veiculo_);
    placas_ = new QTableWidget(0, 2, this);
    placas_->horizontalHeader()->hide();
    placas_->verticalHeader()->hide();
    placas_->setColumnWidth(0, 82);
    placas_->setColumnWidth(1, 204);
    placas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    placas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    placas_->installEventFilter(this);
    raiz->addWidget(placas_);
    historico_ = new QTableWidget(0, 5, this);
    historico_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Cupom"), QStringLiteral("Volume"),
                                           QStringLiteral("Km final"), QStringLiteral("Média (Km/L/m3)")});
    historico_->verticalHeader()->hide();
    historico_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(historico_);
    dica_ = new QLabel(this);
    raiz->addWidget(dica_);
    auto* botoes = new QHBoxLayout;
    botaoRegistrar_ = new QLabel(QStringLiteral("F4 - Registrar"), this);
    botaoPrecos_ = new QLabel(QStringLiteral("F9 - Preços especiais"), this);
    botoes->addWidget(botaoRegistrar_);
    auto* novo = new QLabel(QStringLiteral("F2 - Novo cliente"), this);
    novo->setToolTip(QStringLiteral("Cadastrar novo cliente direto no módulo gerêncial"));
    botoes->addWidget(novo);
    botoes->addWidget(botaoPrecos_);
    botoes->addWidget(new QLabel(QStringLiteral("ESC - Sair"), this));
    raiz->addLayout(botoes);
    setMinimumWidth(560);
    timerAutomatico_ = new QTimer(this);
    timerAutomatico_->setSingleShot(true);
    timerAutomatico_->setInterval(100);
    connect(timerAutomatico_, &QTimer::timeout, this, [this] {
        logica_.TimerIdentificacaoAutomatica();
        aposAcao();
    });
    if (logica_.timerAutomaticoAtivo()) timerAutomatico_->start();
    sincronize();
}

QLineEdit* TfrmVendas_ClienteID::campo(C c) const { return campos_[int(c)]; }

void TfrmVendas_ClienteID::sincronize() {
    sincronizando_ = true;
    for (C c : {C::Cliente, C::CNPJ, C::IE, C::Placa, C::Odometro, C::Info}) {
        QLineEdit* e = campos_[int(c)];
        if (e->text() != logica_.texto(c)) e->setText(logica_.texto(c));
        e->setEnabled(logica_.habilitado(c));
    }
    legendaDocumento_->setText(logica_.legendaDocumento());
    veiculo_->setText(logica_.descricaoVeiculo());
    dica_->setText(logica_.dicaOdometro());
    botaoPrecos_->setVisible(logica_.precosEspeciaisVisivel());
    placas_->setRowCount(int(logica_.placas().size()));
    for (int i = 0; i < logica_.placas().size(); ++i) {
        placas_->setItem(i, 0, new QTableWidgetItem(ReturnCampo(0, DelimitadorCampos, logica_.placas().at(i))));
        placas_->setItem(i, 1, new QTableWidgetItem(ReturnCampo(1, DelimitadorCampos, logica_.placas().at(i))));
    }
    placas_->setVisible(logica_.listaPlacasVisivel() && !logica_.placas().isEmpty());
    const auto linhas = CarregueHistoricoPlaca(logica_.historico());
    historico_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        const auto& l = linhas[size_t(i)];
        int k = 0;
        for (const QString& t : {l.data, l.cupom, l.volume, l.km, l.media}) historico_->setItem(i, k++, new QTableWidgetItem(t));
    }
    historico_->setVisible(!linhas.empty());
    if (logica_.foco() == C::ListaPlacas) placas_->setFocus();
    else if (QLineEdit* e = campos_[int(logica_.foco())]) e->setFocus();
    sincronizando_ = false;
}

void TfrmVendas_ClienteID::aposAcao() {
    sincronize();
    if (logica_.fechado()) done(logica_.resultado());
}

void TfrmVendas_ClienteID::escape() {
    logica_.Esc();
    aposAcao();
}

void TfrmVendas_ClienteID::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier)) return;
    if (tecla == Qt::Key_F4) logica_.btnOKClick();
    else if (tecla == Qt::Key_F2) logica_.btnCadastrarClienteClick();
    else if (tecla == Qt::Key_F11) logica_.btnCartaoPrePagoClick();
    else if (tecla == Qt::Key_F8) logica_.btnConsultaCorrentistaClick();
    else if (tecla == Qt::Key_Escape) logica_.Esc();
    aposAcao();
}

void TfrmVendas_ClienteID::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    FormKeyDown(evento->key(), evento->modifiers());
}

bool TfrmVendas_ClienteID::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        for (C c : {C::Cliente, C::CNPJ, C::IE, C::Placa, C::Odometro, C::Info})
            if (objeto == campos_[int(c)]) logica_.focalize(c);
        if (objeto == placas_) logica_.focalize(C::ListaPlacas);
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F2 || k->key() == Qt::Key_F11 || k->key() == Qt::Key_F8 ||
            k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
        if (enter) {
            if (objeto == placas_) logica_.ListaPlacasEnter(placas_->currentRow());
            else if (objeto == campos_[int(C::Cliente)]) logica_.ClienteEnter();
            else if (objeto == campos_[int(C::Placa)]) logica_.PlacaEnter();
            else if (objeto == campos_[int(C::Odometro)]) {
                if (logica_.OdometroExit()) logica_.focalize(C::Info);
            } else if (objeto == campos_[int(C::CNPJ)]) logica_.focalize(C::IE);
            else if (objeto == campos_[int(C::IE)]) logica_.focalize(C::Placa);
            else if (objeto == campos_[int(C::Info)]) logica_.focalize(C::Cliente);
            aposAcao();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void IdentifiqueClienteNaVenda(TelaVendas& tela, const QString& placa, bool travarCliente, const QString& info,
                               int64_t codigoCliente) {
    IdentificacaoCliente logica(tela);
    logica.abra(placa, travarCliente, info, codigoCliente);
    TfrmVendas_ClienteID janela(logica);
    operador().exibaModal(janela, QString::fromLatin1(TfrmVendas_ClienteID::NomeForma));
    tela.focalize(CampoVenda::Cod);
}
