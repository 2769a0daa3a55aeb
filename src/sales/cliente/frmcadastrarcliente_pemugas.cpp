#include "sales/cliente/frmcadastrarcliente_pemugas.h"

#include "common/erro.h"
#include "common/operador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using CCadJanela = CadastroClientePemuGas::Campo;

TfrmCadastrarCliente_PemuGas::TfrmCadastrarCliente_PemuGas(CadastroClientePemuGas& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Cadastro de cliente"));
    // The focused field in the system's highlight colour.
    setStyleSheet(QStringLiteral("QLineEdit:focus, QComboBox:focus { background: #FF8040; }"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barraTitulo(QStringLiteral("  Cadastrar novo cliente")));
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    const struct {
        CCadJanela campo;
        const char* rotulo;
    } campos[] = {{CCadJanela::Cliente, "Nome/Razão social :"},
                  {CCadJanela::CNPJ, "CPF/CNPJ :"},
                  {CCadJanela::IE, "IE :"},
                  {CCadJanela::Placa, "Placa :"},
                  {CCadJanela::Hodometro, "Hodômetro :"},
                  {CCadJanela::Contato, "Contato :"},
                  {CCadJanela::Telefone, "Telefone :"},
                  {CCadJanela::ConsumoNFe, "Consumos deste cliente devem ser registrados em nota fiscal modelo 55 (NFe):"},
                  {CCadJanela::TipoLogradouro, "Tipo :"},
                  {CCadJanela::Logradouro, "Logradouro :"},
                  {CCadJanela::Numero, "Número :"},
                  {CCadJanela::Compl, "Complemento :"},
                  {CCadJanela::Bairro, "Bairro :"},
                  {CCadJanela::Cidade, "Cidade :"},
                  {CCadJanela::UF, "UF :"},
                  {CCadJanela::CEP, "CEP :"},
                  {CCadJanela::OBS, " Informações adicionais "},
                  {CCadJanela::Email, "Endereço de email (opcional)"}};
    for (const auto& c : campos) {
        QWidget* w = nullptr;
        if (c.campo == CCadJanela::ConsumoNFe || c.campo == CCadJanela::TipoLogradouro) {
            auto* combo = new QComboBox(this);
            combo->addItems(c.campo == CCadJanela::ConsumoNFe ? QStringList{QStringLiteral("NÃO"), QStringLiteral("SIM")}
                                                      : CadastroClientePemuGas::TiposLogradouro());
            connect(combo, &QComboBox::currentTextChanged, this, [this, campo = c.campo](const QString& t) {
                if (!sincronizando_) logica_.definaTexto(campo, t);
            });
            w = combo;
        } else {
            auto* e = new QLineEdit(this);
            if (const int n = CadastroClientePemuGas::limite(c.campo); n > 0) e->setMaxLength(n);
            connect(e, &QLineEdit::textEdited, this, [this, campo = c.campo](const QString& t) {
                if (sincronizando_) return;
                logica_.definaTexto(campo, t);
                sincronize();
            });
            w = e;
        }
        w->installEventFilter(this);
        campos_[int(c.campo)] = w;
        form->addRow(new QLabel(QString::fromUtf8(c.rotulo), this), w);
    }
    auto* botoes = new QHBoxLayout;
    salvar_ = new QLabel(QStringLiteral("(F4) Salvar"), this);
    botoes->addWidget(salvar_);
    botoes->addWidget(new QLabel(QStringLiteral("ESC - Retornar"), this));
    raiz->addLayout(botoes);
    setMinimumWidth(600);
    sincronize();
}

void TfrmCadastrarCliente_PemuGas::sincronize() {
    sincronizando_ = true;
    for (int i = 0; i < int(CCadJanela::Total); ++i) {
        const QString t = logica_.texto(CCadJanela(i));
        if (auto* e = qobject_cast<QLineEdit*>(campos_[i]); e && e->text() != t) {
            const int cursor = e->cursorPosition();
            e->setText(t);
            e->setCursorPosition(qMin(cursor, int(t.size())));
        } else if (auto* c = qobject_cast<QComboBox*>(campos_[i]); c && c->currentText() != t) {
            c->setCurrentText(t);
        }
    }
    salvar_->setEnabled(logica_.salvarHabilitado());
    if (QWidget* w = campos_[int(logica_.foco())]) w->setFocus();
    sincronizando_ = false;
}

void TfrmCadastrarCliente_PemuGas::aposAcao() {
    sincronize();
    if (logica_.fechado()) done(logica_.resultado());
}

void TfrmCadastrarCliente_PemuGas::escape() {
    logica_.Esc();
    aposAcao();
}

void TfrmCadastrarCliente_PemuGas::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4)
        logica_.F4(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    else if (evento->key() == Qt::Key_Escape)
        logica_.Esc();
    aposAcao();
}

bool TfrmCadastrarCliente_PemuGas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn)
        for (int i = 0; i < int(CCadJanela::Total); ++i)
            if (objeto == campos_[i]) logica_.focalize(CCadJanela(i));
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.Enter();
            aposAcao();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool ExecuteCadastrarClientePemuGas(const TClienteMain& cliente, const QString& funcionario, const QString& nomeOperador,
                                    QString* registrado) {
    static bool aberto = false;
    if (aberto) return false;
    aberto = true;
    struct Fecha {
        ~Fecha() { aberto = false; }
    } fecha;
    const QString nome = !funcionario.trimmed().isEmpty()   ? funcionario
                         : !nomeOperador.trimmed().isEmpty() ? nomeOperador
                                                             : QStringLiteral("NÃO IDENTIFICADO");
    CadastroClientePemuGas logica(nome, cliente.cpf_cnpj);
    TfrmCadastrarCliente_PemuGas janela(logica);
    const int resultado = operador().exibaModal(janela, QString::fromLatin1(TfrmCadastrarCliente_PemuGas::NomeForma));
    if (resultado != 1 && resultado != 2)
        throw ErroSistema(QStringLiteral("Não houve retorno dos dados do cliente informados na tela"));
    if (registrado) *registrado = resultado == 1 ? logica.enviado().razaoSocial : QString();
    return true;
}
