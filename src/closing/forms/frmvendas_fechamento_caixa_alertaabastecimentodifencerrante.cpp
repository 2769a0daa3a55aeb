#include "closing/forms/frmvendas_fechamento_caixa_alertaabastecimentodifencerrante.h"

#include "closing/alerta_diferenca_encerrante.h"
#include "common/formularios.h"
#include "common/operador.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

bool TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::Execute(int32_t bico, int32_t responsavel,
                                                                          const QString& senhaGerente, Valor diferenca,
                                                                          Valor encerranteAutomacao,
                                                                          Valor encerranteSistema) {
    AlertaDiferencaEncerrante logica(bico, responsavel, senhaGerente, diferenca, encerranteAutomacao,
                                     encerranteSistema);
    TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante tela(logica);
    operador().exibaModal(tela, QLatin1String(NomeForma));
    return logica.autorizado();
}

TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante(
    AlertaDiferencaEncerrante& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setFont(FonteArial(13));
    auto* grade = new QGridLayout(this);
    int linha = 0;
    auto* titulo = barraTitulo(QString::fromUtf8("   ATENÇÃO"));
    grade->addWidget(titulo, linha, 0);
    auto* contra = new QLabel(logica_.ContraSenha, this);
    contra->setObjectName(QStringLiteral("ContraSenha"));
    grade->addWidget(contra, linha++, 1, Qt::AlignRight);
    const auto texto = [&](const QString& t, const char* nome = nullptr, bool negrito = false) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        if (nome) l->setObjectName(QLatin1String(nome));
        if (negrito) l->setStyleSheet(QStringLiteral("font-weight: bold"));
        grade->addWidget(l, linha++, 0, 1, 2);
        return l;
    };
    texto(logica_.lAtencao, "lAtencao", true);
    texto(QString::fromUtf8("FOI IDENTIFICADA UMA DIFERENÇA ENTRE O VOLUME VENDIDO E O VOLUME DE SAÍDA A PARTIR DA "
                            "DIFERENÇA ENTRE OS ENCERRANTES INICIAIS E FINAIS DO BICO."),
          nullptr, true);
    texto(QStringLiteral("Bico : ") + logica_.Bico, "Bico");
    texto(QStringLiteral("Encerrante final esperado : ") + logica_.EncerranteSistema, "EncerranteSistema");
    texto(QStringLiteral("Encerrante final informado pela bomba : ") + logica_.EncerranteAutomacao,
          "EncerranteAutomacao");
    texto(QString::fromUtf8("Diferença apurada (L/M3) : ") + logica_.Diferenca, "Diferenca");
    texto(QString::fromUtf8("Esta diferença pode ter sido causada por mal funcionamento da bomba, por manutenção "
                            "realizada na bomba (CPU) ou por problema de comunicação com sua placa de automação."));
    texto(QString::fromUtf8("VERIFIQUE COM SEU GERENTE QUAL PROCEDIMENTO DEVE SER ADOTADO!"), nullptr, true);
    texto(QString::fromUtf8(">> GERENTE: EM CASO DE DÚVIDA, ENTRE EM CONTATO COM A ADMINISTRAÇÃO <<"));
    texto(QString::fromUtf8("Para prosseguir com o fechamento de seu caixa EMITINDO o cupom fiscal relativo a diferença "
                            "acima, será necessária a autorização do gerente. IMPORTANTE: O cupom fiscal emitido deve "
                            "ser entregue à administração."));
    texto(QString::fromUtf8("Senha de autorização"));
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("Senha"));
    senha_->setEchoMode(QLineEdit::Password);
    grade->addWidget(senha_, linha++, 0, 1, 2);
    texto(QString::fromUtf8("ATENÇÃO: Esta senha é definida no software GERENCIAL. Informe-se com o gerente "
                            "administrativo."));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setAutoDefault(false);
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancel"));
    cancelar_->setAutoDefault(false);
    grade->addWidget(ok_, linha, 0);
    grade->addWidget(cancelar_, linha, 1);
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteSenha(t);
        sincronize();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        logica_.F4();
        sincronize();
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] { escape(); });
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        logica_.Timer();
        sincronize();
    });
    timer_->start();
    setMinimumWidth(640);
    sincronize();
    CentralizeForm(this);
}

bool TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::encerrado() const { return logica_.fechado(); }

void TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::escape() {
    logica_.Esc();
    sincronize();
}

void TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::sincronize() {
    ok_->setText(logica_.textoBotao());
    cancelar_->setVisible(logica_.cancelarVisivel());
    if (!logica_.timerAtivo()) timer_->stop();
    if (senha_->text() != logica_.Senha) senha_->setText(logica_.Senha);
    if (logica_.fechado() && isVisible()) done(logica_.autorizado() ? Accepted : Rejected);
}

void TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        logica_.F4();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}
