#include "pumps/forms/frmqevo_config.h"

#include "common/operador.h"
#include "common/parada.h"
#include "common/texto.h"
#include "pumps/comandos_automacao.h"
#include "pumps/config_modulo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TfrmQEVO_Config::Execute() {
    TfrmQEVO_Config tela;
    tela.logica().carregue();
    tela.mostre();
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

TfrmQEVO_Config::TfrmQEVO_Config(QWidget* pai) : QDialog(pai), logica_(std::make_unique<TelaConfigModulo>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Configurações do módulo de leitura das bombas"));
    setMinimumWidth(640);
    auto* layout = new QVBoxLayout(this);
    versao_ = new QLabel(Utf8("Versão do módulo de automação: ") + identidadeAutomacao().VersaoModulo, this);
    layout->addWidget(versao_);
    auto* campos = new QFormLayout;
    campos->setRowWrapPolicy(QFormLayout::WrapLongRows);
    const auto lista = [this](const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->addItems(itens);
        return c;
    };
    const QStringList simNao{Utf8("SIM"), Utf8("NÃO")};
    porta_ = lista({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"});
    tipoPlaca_ = lista({"Company CBC-01", "Company CBC-03", "Company CBC-04/05", "PEMU Pump Control"});
    abastecimentos_ = new QLineEdit(this);
    abastecimentos_->setValidator(new QIntValidator(0, 9999, abastecimentos_));
    mudanca_ = lista(simNao);
    bloqueio_ = lista(simNao);
    debug_ = lista(simNao);
    logAbastecimentos_ = lista(simNao);
    logComandos_ = lista(simNao);
    casas_ = lista({"0", "1", "2*", "3"});
    leituraRapida_ = lista(simNao);
    rotuloLeituraRapida_ = new QLabel(Utf8("Utilizar recurso de leitura rápida de encerrante?"), this);
    campos->addRow(Utf8("Porta de comunicação a utilizar:"), porta_);
    campos->addRow(Utf8("Modelo de protocolo da placa controladora:"), tipoPlaca_);
    campos->addRow(Utf8("Número de abastecimentos pendentes para bloqueio automático do bico (0: não bloquear)"),
                   abastecimentos_);
    campos->addRow(Utf8("Habilitar programação para mudança automática de preço de venda dos bicos de abastecimento?"),
                   mudanca_);
    campos->addRow(Utf8("Habilitar programação de intervalo(s) para bloqueio automático dos bicos de abastecimento?"),
                   bloqueio_);
    campos->addRow(Utf8("Exibir na tela do software de automação o comando que está sendo enviado para a placa (Debug)?"),
                   debug_);
    campos->addRow(Utf8("Criar arquivo de LOG com todos os abastecimentos lidos da placa controladora?"),
                   logAbastecimentos_);
    campos->addRow(Utf8("Criar arquivo de LOG de todos os comandos enviados e recebidos da placa controladora?"),
                   logComandos_);
    campos->addRow(Utf8("Número de casas decimais do encerrante lido"), casas_);
    campos->addRow(rotuloLeituraRapida_, leituraRapida_);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    salvar_ = new QPushButton(Utf8("Salvar (F4)"), this);
    cancelar_ = new QPushButton(Utf8("Cancelar (ESC)"), this);
    botoes->addStretch(1);
    botoes->addWidget(salvar_);
    botoes->addWidget(cancelar_);
    layout->addLayout(botoes);
    connect(salvar_, &QPushButton::clicked, this, [this] { salve(); });
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(tipoPlaca_, &QComboBox::currentIndexChanged, this, [this] {
        leiaCampos();
        mostre();
    });
}

TfrmQEVO_Config::~TfrmQEVO_Config() = default;

void TfrmQEVO_Config::mostre() {
    const ConfigModuloBombas& c = logica_->config;
    const QList<QPair<QComboBox*, int>> listas{{porta_, c.porta},           {tipoPlaca_, c.tipoPlaca},
                                               {mudanca_, c.mudancaProgramada}, {bloqueio_, c.bloqueioProgramado},
                                               {debug_, c.debug},           {logAbastecimentos_, c.logAbastecimentos},
                                               {logComandos_, c.logComandos}, {casas_, c.casasDecimais},
                                               {leituraRapida_, c.leituraRapida}};
    for (const auto& [lista, indice] : listas) {
        lista->blockSignals(true);
        lista->setCurrentIndex(indice >= 0 && indice < lista->count() ? indice : -1);
        lista->blockSignals(false);
    }
    abastecimentos_->setText(c.abastecimentosBloqueio);
    const bool visivel = c.leituraRapidaVisivel(!leituraRapida_->isHidden());
    leituraRapida_->setVisible(visivel);
    rotuloLeituraRapida_->setVisible(visivel);
}

void TfrmQEVO_Config::leiaCampos() {
    ConfigModuloBombas& c = logica_->config;
    c.porta = porta_->currentIndex();
    c.tipoPlaca = tipoPlaca_->currentIndex();
    c.abastecimentosBloqueio = abastecimentos_->text();
    c.mudancaProgramada = mudanca_->currentIndex();
    c.bloqueioProgramado = bloqueio_->currentIndex();
    c.debug = debug_->currentIndex();
    c.logAbastecimentos = logAbastecimentos_->currentIndex();
    c.logComandos = logComandos_->currentIndex();
    c.casasDecimais = casas_->currentIndex();
    c.leituraRapida = leituraRapida_->currentIndex();
}

void TfrmQEVO_Config::salve() {
    leiaCampos();
    salvar_->setEnabled(false);
    cancelar_->setEnabled(false);
    const bool encerra = logica_->salve();
    salvar_->setEnabled(true);
    cancelar_->setEnabled(true);
    if (!encerra) return;
    accept();
    // The module was told to switch off: the till ends too, and both start on the new settings.
    SoliciteParada();
}

void TfrmQEVO_Config::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        if (!(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) salve();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}
