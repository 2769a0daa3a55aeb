#include "customers/frota/forms/frmvendas_clientefrota.h"

#include "common/operador.h"
#include "common/texto.h"
#include "customers/frota/identificacao_frota.h"
#include "customers/frota/saque_frota.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campoFrota(QWidget* pai, const char* nome, int tamanho, bool senha) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(tamanho);
    if (senha) c->setEchoMode(QLineEdit::Password);
    return c;
}

void textoSeMudou(QLineEdit* c, const QString& t) {
    if (c->text() != t) c->setText(t);
}

}  // namespace

// --- Identification --------------------------------------------------------------------------

QLineEdit* TfrmVendas_ClienteFrotaID::campo(const char* nome, int tamanho, bool senha) {
    return campoFrota(this, nome, tamanho, senha);
}

TfrmVendas_ClienteFrotaID::TfrmVendas_ClienteFrotaID(IdentificacaoFrota& logica, QWidget* pai) : QDialog(pai), l_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Identificação do cliente frota"));
    setMinimumSize(640, 560);
    auto* principal = new QVBoxLayout(this);
    banner_ = new QLabel(this);
    banner_->setAlignment(Qt::AlignCenter);
    principal->addWidget(banner_);
    auto* f = new QFormLayout;
    principal->addLayout(f);
    id_ = campo("AssociadoID", 30);
    placa_ = campo("edtPlaca", 8);
    km_ = campo("Km", 9);
    requisicao_ = campo("Requisicao", 20);
    info_ = campo("Info", 120);
    codigo_ = campo("CodVendedor", 3);
    senha_ = campo("SenhaResponsavel", 20, true);
    nome_ = new QLabel(this);
    documento_ = new QLabel(this);
    veiculo_ = new QLabel(this);
    cliente_ = new QLabel(this);
    cnpj_ = new QLabel(this);
    ie_ = new QLabel(this);
    vendedor_ = new QLabel(this);
    versao_ = new QLabel(this);
    f->addRow(Utf8("Associado(a)"), id_);
    f->addRow(QStringLiteral("Nome"), nome_);
    f->addRow(QStringLiteral("CPF/CNPJ"), documento_);
    f->addRow(QStringLiteral("Placa"), placa_);
    placas_ = new QListWidget(this);
    placas_->setObjectName(QStringLiteral("ListaPlacas_Cliente"));
    placas_->setVisible(false);
    placas_->installEventFilter(this);
    f->addRow(QString(), placas_);
    placa_->installEventFilter(this);
    f->addRow(QStringLiteral("Km"), km_);
    f->addRow(Utf8("Veículo"), veiculo_);
    f->addRow(Utf8("Requisição"), requisicao_);
    f->addRow(QStringLiteral("Cliente"), cliente_);
    f->addRow(QStringLiteral("CNPJ"), cnpj_);
    f->addRow(Utf8("Inscrição estadual"), ie_);
    f->addRow(Utf8("Informações (tecle F11 para acessar)"), info_);
    f->addRow(Utf8("Responsável"), codigo_);
    f->addRow(QStringLiteral("Nome"), vendedor_);
    f->addRow(QStringLiteral("Senha"), senha_);
    principal->addWidget(versao_);

    limites_ = new QWidget(this);
    limites_->setObjectName(QStringLiteral("pnLimites"));
    limites_->setFocusPolicy(Qt::StrongFocus);
    limites_->installEventFilter(this);
    auto* fl = new QFormLayout(limites_);
    fl->addRow(new QLabel(Utf8("   Limites e operações"), limites_));
    limite_ = new QLabel(limites_);
    saldo_ = new QLabel(limites_);
    disponivel_ = new QLabel(limites_);
    status_ = new QLabel(limites_);
    motivo_ = new QLabel(limites_);
    regras_ = new QLabel(limites_);
    teclasLimites_ = new QLabel(limites_);
    fl->addRow(Utf8("Limite de crédito R$ :"), limite_);
    fl->addRow(QStringLiteral("Saldo atual R$ :"), saldo_);
    fl->addRow(Utf8("Limite disponível R$ :"), disponivel_);
    fl->addRow(QStringLiteral("Status atual para consumo :"), status_);
    fl->addRow(QString(), motivo_);
    fl->addRow(regras_);
    fl->addRow(teclasLimites_);
    principal->addWidget(limites_);
    consultas_ = new QLabel(Utf8("F8 - Consulta    F9 - Preços especiais    F10 - Histórico"), this);
    principal->addWidget(consultas_);
    auto* teclas = new QLabel(Utf8("F4 - Registrar    F1 - Limites e operações    ESC - Sair"), this);
    principal->addWidget(teclas);

    IdentificacaoFrota& l = l_;
    connect(id_, &QLineEdit::textEdited, this, [this, &l](const QString& t) {
        l.definaAssociadoID(t);
        atualize();
    });
    connect(id_, &QLineEdit::returnPressed, this, [this, &l] {
        if (l.AssociadoID.trimmed().isEmpty()) l.AssociadoIDEnter();
        atualize();
        foque();
    });
    connect(id_, &QLineEdit::editingFinished, this, [this, &l] {
        l.AssociadoIDExit();
        atualize();
    });
    connect(placa_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaPlaca(t); });
    connect(placa_, &QLineEdit::editingFinished, this, [this, &l] {
        l.PlacaExit();
        atualize();
    });
    connect(km_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaKm(t); });
    connect(requisicao_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaRequisicao(t); });
    connect(info_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaInfo(t); });
    connect(codigo_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaCodigo(t); });
    connect(codigo_, &QLineEdit::editingFinished, this, [this, &l] {
        if (l.responsavel.indice <= 0) l.CodVendedorExit();
        atualize();
    });
    connect(senha_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaSenha(t); });
    connect(senha_, &QLineEdit::editingFinished, this, [this, &l] {
        l.SenhaExit();
        atualize();
        if (l.resultado() != 0) reject();
    });
}

bool TfrmVendas_ClienteFrotaID::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == placa_ && evento->type() == QEvent::FocusIn && !l_.listaPlacasVisivel && l_.PlacaEnter()) {
        placas_->clear();
        for (const auto& p : l_.ListaPlacas_Cliente) placas_->addItem(p.placa + QStringLiteral("   ") + p.descricao);
        // At most five rows in sight.
        placas_->setMaximumHeight(placas_->sizeHintForRow(0) * qMin(5, placas_->count()) + 2 * placas_->frameWidth());
        placas_->setCurrentRow(qMax(0, l_.listaPlacasLinha));
        placas_->setVisible(true);
        placas_->setFocus();
        return false;
    }
    if (objeto == placas_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            if (tecla == Qt::Key_Escape) l_.ListaPlacasEsc();
            else l_.ListaPlacasEnter(placas_->currentRow());
            placas_->setVisible(false);
            atualize();
            foque();
            return true;
        }
    }
    // Leaving the limits panel for another field (not for a dialog it opened) hides it.
    if (objeto == limites_ && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason || razao == Qt::MouseFocusReason) {
            l_.LimitesExit();
            atualize();
        }
    }
    if (objeto == placas_ && evento->type() == QEvent::FocusOut) {
        l_.listaPlacasVisivel = false;
        placas_->setVisible(false);
    }
    return QDialog::eventFilter(objeto, evento);
}

int32_t TfrmVendas_ClienteFrotaID::Execute() {
    atualize();
    operador().exibaModal(*this, QLatin1String(NomeForma));
    return l_.resultado() != 0 ? l_.resultado() : -1;
}

void TfrmVendas_ClienteFrotaID::atualize() {
    const IdentificacaoFrota& l = l_;
    textoSeMudou(id_, l.AssociadoID);
    textoSeMudou(placa_, l.edtPlaca);
    textoSeMudou(km_, l.Km);
    textoSeMudou(requisicao_, l.Requisicao);
    textoSeMudou(info_, l.Info);
    textoSeMudou(codigo_, l.responsavel.codigo);
    if (l.responsavel.senha.isEmpty()) senha_->clear();
    id_->setReadOnly(l.cupomAberto || l.dadosSomenteLeitura());
    placa_->setReadOnly(l.placaSomenteLeitura || l.dadosSomenteLeitura());
    for (QLineEdit* e : {km_, requisicao_, info_, codigo_, senha_}) e->setReadOnly(l.dadosSomenteLeitura());
    nome_->setText(l.AssociadoDESCRICAO);
    documento_->setText(l.A_CPFCNPJ);
    veiculo_->setText(l.DescricaoVeiculo);
    cliente_->setText(l.Cliente);
    cnpj_->setText(l.CNPJ);
    ie_->setText(l.IE);
    vendedor_->setText(l.responsavel.nome);
    versao_->setText(l.PEMUGASInfo + QStringLiteral("   ") + l.CodigoConsulta);
    banner_->setVisible(l.bannerVisivel || l.cupomAberto);
    banner_->setText(l.cupomAberto ? Utf8("ALTERAÇÕES NÃO PERMITIDAS - CUPOM FISCAL ABERTO")
                     : l.consumoAutorizado ? QStringLiteral("CONSUMO AUTORIZADO")
                                           : Utf8("CONSUMO NÃO AUTORIZADO"));
    banner_->setStyleSheet(l.consumoAutorizado ? QStringLiteral("background: green; color: white")
                                               : QStringLiteral("background: maroon; color: white"));
    limites_->setVisible(l.pnLimites);
    consultas_->setVisible(l.botoesConsulta && !l.pnLimites);
    limite_->setText(l.Limite);
    saldo_->setText(l.Saldo);
    disponivel_->setText(l.Disponivel);
    status_->setText(l.Status);
    motivo_->setText(l.MotivoBloqueio);
    regras_->setText(Utf8("Consumo somente via requisição? ") + l.SomenteRequisicao + Utf8("   Permite saques? ") +
                     l.PermiteSaques + Utf8("   Permite depósitos? ") + l.PermiteDepositos);
    teclasLimites_->setText((l.permiteSaques ? QStringLiteral("F6 - Saque    ") : QString()) +
                            (l.permiteDepositos ? Utf8("F8 - Depósito    ") : QString()) + QStringLiteral("ESC - Retornar"));
}

void TfrmVendas_ClienteFrotaID::foque() {
    QLineEdit* alvo = id_;
    switch (l_.foco) {
    case IdentificacaoFrota::Campo::Placa: alvo = placa_; break;
    case IdentificacaoFrota::Campo::Km: alvo = km_; break;
    case IdentificacaoFrota::Campo::Requisicao: alvo = requisicao_; break;
    case IdentificacaoFrota::Campo::Info: alvo = info_; break;
    case IdentificacaoFrota::Campo::CodVendedor: alvo = codigo_; break;
    case IdentificacaoFrota::Campo::Senha: alvo = senha_; break;
    case IdentificacaoFrota::Campo::Limites:
        // The panel holds the focus itself, so that nothing is typed into the fields meanwhile.
        if (l_.pnLimites) {
            limites_->setFocus();
            return;
        }
        break;
    default: break;
    }
    alvo->setFocus();
    alvo->selectAll();
}

void TfrmVendas_ClienteFrotaID::keyPressEvent(QKeyEvent* evento) {
    if (!l_.FormKeyDown(evento->key(), evento->modifiers())) return QDialog::keyPressEvent(evento);
    atualize();
    if (l_.resultado() > 0) accept();
    else if (l_.resultado() < 0) reject();
    else foque();
}

// --- Withdrawal --------------------------------------------------------------------------------

TfrmVendas_ClienteFrota_Saque::TfrmVendas_ClienteFrota_Saque(TelaSaqueFrota& logica, QWidget* pai) : QDialog(pai), l_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Operação de saque da conta corrente"));
    setMinimumSize(520, 300);
    auto* f = new QFormLayout(this);
    f->addRow(Utf8("Associado(a)"), new QLabel(l_.AssociadoID, this));
    f->addRow(QStringLiteral("Nome"), new QLabel(l_.AssociadoDESCRICAO, this));
    f->addRow(Utf8("Limite máximo disponível para saque R$ :"), new QLabel(l_.SaqueMaximo, this));
    valor_ = campoFrota(this, "Valor", 15, false);
    codigo_ = campoFrota(this, "CodVendedor", 3, false);
    senha_ = campoFrota(this, "SenhaResponsavel", 20, true);
    vendedor_ = new QLabel(this);
    f->addRow(QStringLiteral("Valor do saque R$ :"), valor_);
    f->addRow(Utf8("Responsável"), codigo_);
    f->addRow(QStringLiteral("Nome"), vendedor_);
    f->addRow(QStringLiteral("Senha"), senha_);
    f->addRow(new QLabel(QStringLiteral("F4 - Sacar    ESC - Retornar"), this));
    TelaSaqueFrota& l = l_;
    connect(valor_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaValor(t); });
    connect(valor_, &QLineEdit::editingFinished, this, [this, &l] {
        l.ValorExit();
        atualize();
    });
    connect(codigo_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaCodigo(t); });
    connect(codigo_, &QLineEdit::editingFinished, this, [this, &l] {
        if (l.responsavel.indice <= 0) l.CodVendedorExit();
        atualize();
    });
    connect(senha_, &QLineEdit::textEdited, this, [&l](const QString& t) { l.definaSenha(t); });
    connect(senha_, &QLineEdit::editingFinished, this, [this, &l] {
        l.SenhaExit();
        atualize();
        if (l.fechado()) reject();
    });
}

void TfrmVendas_ClienteFrota_Saque::atualize() {
    textoSeMudou(valor_, l_.Valor_Texto());
    textoSeMudou(codigo_, l_.responsavel.codigo);
    vendedor_->setText(l_.responsavel.nome);
    if (l_.responsavel.senha.isEmpty()) senha_->clear();
}

void TfrmVendas_ClienteFrota_Saque::keyPressEvent(QKeyEvent* evento) {
    if (!l_.FormKeyDown(evento->key(), evento->modifiers())) return QDialog::keyPressEvent(evento);
    atualize();
    if (l_.fechado()) {
        accept();
        return;
    }
    QLineEdit* alvo = l_.foco == TelaSaqueFrota::Campo::Codigo ? codigo_ : l_.foco == TelaSaqueFrota::Campo::Senha ? senha_ : valor_;
    alvo->setFocus();
    alvo->selectAll();
}

void InstaleDialogoSaqueFrota() {
    servicosSaqueFrota().exibaSaque = [](const QString& id, const QString& nome, Valor maximo, int32_t& indice) {
        TelaSaqueFrota logica;
        logica.Prepare(id, nome, maximo);
        TfrmVendas_ClienteFrota_Saque dialogo(logica);
        operador().exibaModal(dialogo, QLatin1String(TfrmVendas_ClienteFrota_Saque::NomeForma));
        indice = logica.indiceResponsavel();
        return logica.valor();
    };
}
