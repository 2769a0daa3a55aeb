#include "cheques/frmconsultacheque_main.h"

#include "cheques/externa/consulta_externa.h"
#include "cheques/externa/lista_consultas.h"
#include "common/mensagens.h"
#include "common/operador.h"

#include <QColor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct CampoTela {
    const char* nome;
    const char* rotulo;
    int tamanho;
    QString ConsultaChequeExterna::*membro;
};

const CampoTela CamposConsulta[] = {
    {"CodFuncionario", "Funcionário(a) responsável", 3, &ConsultaChequeExterna::codFuncionario},
    {"FuncionarioNome", "", 40, &ConsultaChequeExterna::funcionarioNome},
    {"Senha", "Senha de acesso", 20, &ConsultaChequeExterna::senha},
    {"FormaPGTO", "Forma de pagamento", 20, &ConsultaChequeExterna::formaPgto},
    {"DataDeposito", "Data depósito", 10, &ConsultaChequeExterna::dataDeposito},
    {"Banco", "Banco", 3, &ConsultaChequeExterna::banco},
    {"Agencia", "Agência", 4, &ConsultaChequeExterna::agencia},
    {"CC", "Conta Corrente", 10, &ConsultaChequeExterna::cc},
    {"Num", "Nº Cheque", 20, &ConsultaChequeExterna::num},
    {"Valor", "Valor R$", 15, &ConsultaChequeExterna::valor},
    {"CNPJ", "CNPJ / CPF", 18, &ConsultaChequeExterna::cnpj},
    {"Identidade", "Identidade", 14, &ConsultaChequeExterna::identidade},
    {"Placa", "Placa :", 8, &ConsultaChequeExterna::placa},
    {"DescricaoVeiculo", "Descrição do veículo", 25, &ConsultaChequeExterna::descricaoVeiculo},
    {"DDDResidencial", "Residencial", 2, &ConsultaChequeExterna::dddResidencial},
    {"TelefoneResidencial", "", 8, &ConsultaChequeExterna::telResidencial},
    {"DDDComercial", "Comercial", 2, &ConsultaChequeExterna::dddComercial},
    {"TelefoneComercial", "", 8, &ConsultaChequeExterna::telComercial},
    {"DDDCelular", "Celular", 2, &ConsultaChequeExterna::dddCelular},
    {"TelefoneCelular", "", 8, &ConsultaChequeExterna::telCelular},
};

const char* const CamposConfig[] = {"Config_Host", "Config_Port", "Config_Usuario", "Config_Senha"};

bool somenteLeitura(const QString& nome) {
    return nome == u"FuncionarioNome" || nome == u"DataDeposito" || nome == u"Banco" || nome == u"Agencia" ||
           nome == u"CC" || nome == u"Num";
}

}  // namespace

TfrmConsultaCheque_Main::TfrmConsultaCheque_Main(int32_t caixa, int16_t tipoServico, const ServicosConsultaExterna& servicos,
                                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logica_(std::make_unique<ConsultaChequeExterna>(caixa, tipoServico, servicos)),
      lista_(std::make_unique<ListaConsultasExternas>()), exibaRelatorio_(servicos.exibaRelatorio) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Consulta de cheques"));
    setMinimumSize(760, 540);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(logica_->titulo(), this);
    titulo->setObjectName(QStringLiteral("Titulo"));
    raiz->addWidget(titulo);
    paginas_ = new QStackedWidget(this);
    raiz->addWidget(paginas_, 1);

    // CONSULTA
    auto* consulta = new QWidget(paginas_);
    auto* vc = new QVBoxLayout(consulta);
    auto* form = new QFormLayout;
    vc->addLayout(form);
    for (const CampoTela& c : CamposConsulta) {
        auto* e = new QLineEdit(consulta);
        e->setObjectName(QLatin1String(c.nome));
        e->setMaxLength(c.tamanho);
        e->setReadOnly(somenteLeitura(e->objectName()));
        // Enter skips what the operator cannot type; "Banco" keeps the focus that calls the reader.
        if (e->isReadOnly() && e->objectName() != u"Banco") e->setFocusPolicy(Qt::NoFocus);
        if (e->objectName() == u"Senha") e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), consulta);
        rotulo->setObjectName(QStringLiteral("l") + e->objectName());
        form->addRow(rotulo, e);
    }
    formas_ = new QListWidget(consulta);
    formas_->setObjectName(QStringLiteral("ListaFormas"));
    formas_->hide();
    formas_->installEventFilter(this);
    vc->addWidget(formas_);
    auto* statusLinha = new QHBoxLayout;
    status_ = new QLabel(consulta);
    status_->setObjectName(QStringLiteral("lStatus"));
    tempo_ = new QLabel(consulta);
    tempo_->setObjectName(QStringLiteral("TempoRestante"));
    statusLinha->addWidget(status_, 1);
    statusLinha->addWidget(tempo_);
    vc->addLayout(statusLinha);
    painelSenha_ = new QWidget(consulta);
    painelSenha_->setObjectName(QStringLiteral("pnSenha_Config"));
    auto* ps = new QHBoxLayout(painelSenha_);
    ps->addWidget(new QLabel(QStringLiteral("Digite a senha para acesso às configurações da consulta de cheque"), painelSenha_));
    senhaConfig_ = new QLineEdit(painelSenha_);
    senhaConfig_->setObjectName(QStringLiteral("SenhaAcessoConfig"));
    senhaConfig_->setEchoMode(QLineEdit::Password);
    senhaConfig_->installEventFilter(this);
    ps->addWidget(senhaConfig_);
    auto* confirmar = new QPushButton(QStringLiteral("Enter - Confirmar"), painelSenha_);
    connect(confirmar, &QPushButton::clicked, this, &TfrmConsultaCheque_Main::ConfirmeSenhaConfig);
    ps->addWidget(confirmar);
    painelSenha_->hide();
    vc->addWidget(painelSenha_);
    auto* botoes = new QHBoxLayout;
    consultar_ = new QPushButton(QStringLiteral("F4 - Consultar"), consulta);
    connect(consultar_, &QPushButton::clicked, this, &TfrmConsultaCheque_Main::Consultar);
    botoes->addWidget(consultar_);
    for (const auto& [texto, acao] : {std::pair{"F1 - Listar", &TfrmConsultaCheque_Main::Listar},
                                      {"F2 - Limpar", &TfrmConsultaCheque_Main::Limpar},
                                      {"F10 - Configurações", &TfrmConsultaCheque_Main::Configuracoes},
                                      {"ESC - Sair", &TfrmConsultaCheque_Main::CodExit}}) {
        auto* b = new QPushButton(QString::fromUtf8(texto), consulta);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
    }
    consultar_->setFocusPolicy(Qt::NoFocus);
    vc->addLayout(botoes);
    paginas_->addWidget(consulta);

    // LISTA
    auto* listaPagina = new QWidget(paginas_);
    auto* vl = new QVBoxLayout(listaPagina);
    bLista_ = new QTableWidget(0, 14, listaPagina);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels(ListaConsultasExternas::titulos());
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->verticalHeader()->hide();
    bLista_->installEventFilter(this);
    connect(bLista_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        lista_->reabra(linha, exibaRelatorio_);
    });
    vl->addWidget(bLista_, 1);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), listaPagina);
    retornar->setFocusPolicy(Qt::NoFocus);
    connect(retornar, &QPushButton::clicked, this, [this] { MostrePagina(0); });
    vl->addWidget(retornar);
    paginas_->addWidget(listaPagina);

    // CONFIG
    auto* config = new QWidget(paginas_);
    auto* vf = new QVBoxLayout(config);
    auto* fc = new QFormLayout;
    vf->addLayout(fc);
    const char* const rotulos[] = {"Host", "Porta", "Usuário :", "Senha :"};
    const int tamanhos[] = {100, 5, 8, 8};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(config);
        e->setObjectName(QLatin1String(CamposConfig[i]));
        e->setMaxLength(tamanhos[i]);
        if (i == 3) e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        fc->addRow(QString::fromUtf8(rotulos[i]), e);
    }
    auto* bc = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("F4 - Salvar"), config);
    connect(salvar, &QPushButton::clicked, this, &TfrmConsultaCheque_Main::SalveConfig);
    auto* voltar = new QPushButton(QStringLiteral("ESC - Retornar"), config);
    connect(voltar, &QPushButton::clicked, this, [this] { MostrePagina(0); });
    bc->addWidget(salvar);
    bc->addWidget(voltar);
    vf->addLayout(bc);
    vf->addStretch(1);
    paginas_->addWidget(config);

    logica_->aoMudar = [this] { mostreCampos(); };
    mostreCampos();
}

TfrmConsultaCheque_Main::~TfrmConsultaCheque_Main() = default;

int TfrmConsultaCheque_Main::ExibaConsulta(int32_t caixa, int16_t tipoServico) {
    TfrmConsultaCheque_Main tela(caixa, tipoServico, ServicosConsultaExterna{});
    const int r = operador().exibaModal(tela, QString::fromLatin1(NomeForma));
    return r;
}

QLineEdit* TfrmConsultaCheque_Main::campo(const char* nome) const { return findChild<QLineEdit*>(QLatin1String(nome)); }
int TfrmConsultaCheque_Main::paginaAtual() const { return paginas_->currentIndex(); }

void TfrmConsultaCheque_Main::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    MostrePagina(logica_->abra());
}

void TfrmConsultaCheque_Main::leiaCampos() {
    for (const CampoTela& c : CamposConsulta)
        if (QLineEdit* e = campo(c.nome)) (*logica_).*(c.membro) = e->text().toUpper();
}

void TfrmConsultaCheque_Main::mostreCampos() {
    for (const CampoTela& c : CamposConsulta)
        if (QLineEdit* e = campo(c.nome); e && e->text() != (*logica_).*(c.membro)) e->setText((*logica_).*(c.membro));
    status_->setText(logica_->status());
    tempo_->setText(logica_->tempoRestante());
    consultar_->setEnabled(!logica_->ocupada());
    const auto cor = [this](const char* rotulo, bool valido) {
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("l") + QLatin1String(rotulo)))
            l->setStyleSheet(valido ? QStringLiteral("color: white; background: #23415a")
                                    : QStringLiteral("color: yellow; background: #23415a"));
    };
    cor("CodFuncionario", logica_->codPemuFuncionario > 0);
    cor("Senha", logica_->confiraSenha());
    cor("FormaPGTO", logica_->codFormaPgto > 0);
    for (const char* n : {"Banco", "Agencia", "CC", "Num"}) cor(n, !logica_->cmc7.isEmpty());
    cor("Valor", !logica_->valor.isEmpty());
    cor("DDDResidencial", logica_->foneValido(logica_->dddResidencial, logica_->telResidencial));
    cor("DDDComercial", logica_->foneValido(logica_->dddComercial, logica_->telComercial));
    cor("DDDCelular", logica_->foneValido(logica_->dddCelular, logica_->telCelular));
}

void TfrmConsultaCheque_Main::MostrePagina(int pagina) {
    paginas_->setCurrentIndex(pagina);
    if (pagina == ConsultaChequeExterna::PaginaConsulta) {
        logica_->limpe();
        if (QLineEdit* e = campo("CodFuncionario")) e->setFocus();
    } else if (pagina == ConsultaChequeExterna::PaginaLista) {
        MostreLista();
        bLista_->setFocus();
    } else {
        logica_->recarregueConfig();
        const ConfigConsultaExterna& c = logica_->config();
        campo("Config_Host")->setText(c.host);
        campo("Config_Port")->setText(c.porta ? QString::number(c.porta) : QString());
        campo("Config_Usuario")->setText(c.usuario);
        campo("Config_Senha")->setText(c.senha);
        campo("Config_Host")->setFocus();
        campo("Config_Host")->selectAll();
    }
}

void TfrmConsultaCheque_Main::MostreLista() {
    if (lista_->linhas().isEmpty()) lista_->carregueUltimaPagina();
    const auto& linhas = lista_->linhas();
    bLista_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QColor fundo = i % 2 == 0 ? QColor(0x11, 0x1A, 0x21) : QColor(0x22, 0x3A, 0x4C);
        const QColor texto = linhas[i].grau == 1 ? Qt::yellow : linhas[i].grau == 2 ? Qt::red : Qt::white;
        for (int c = 0; c < 14; ++c) {
            auto* item = new QTableWidgetItem(linhas[i].celulas.value(c));
            item->setBackground(fundo);
            item->setForeground(c == 8 && linhas[i].grau == 0 ? QColor(Qt::yellow) : texto);
            bLista_->setItem(i, c, item);
        }
    }
    if (lista_->selecionada() >= 0) bLista_->selectRow(lista_->selecionada());
}

void TfrmConsultaCheque_Main::Consultar() {
    if (paginaAtual() == ConsultaChequeExterna::PaginaConfig) {
        SalveConfig();
        return;
    }
    leiaCampos();
    const QString foco = logica_->valideCampos();
    if (!foco.isEmpty()) {
        if (QLineEdit* e = campo(foco.toLatin1().constData())) {
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    logica_->consulte();
    if (logica_->paginaPedida() == ConsultaChequeExterna::PaginaConfig) MostrePagina(ConsultaChequeExterna::PaginaConfig);
    mostreCampos();
}

void TfrmConsultaCheque_Main::Listar() {
    lista_ = std::make_unique<ListaConsultasExternas>();
    MostrePagina(ConsultaChequeExterna::PaginaLista);
}

void TfrmConsultaCheque_Main::Limpar() {
    logica_->limpe();
    campo("CodFuncionario")->setFocus();
}

void TfrmConsultaCheque_Main::Configuracoes() {
    painelSenha_->show();
    senhaConfig_->setFocus();
    senhaConfig_->selectAll();
}

void TfrmConsultaCheque_Main::ConfirmeSenhaConfig() {
    const auto r = logica_->acessoConfig.confira(senhaConfig_->text());
    senhaConfig_->clear();
    if (r == AcessoConfigConsulta::Resultado::Recusada) return;
    painelSenha_->hide();
    MostrePagina(r == AcessoConfigConsulta::Resultado::Aceita ? ConsultaChequeExterna::PaginaConfig
                                                               : ConsultaChequeExterna::PaginaConsulta);
}

void TfrmConsultaCheque_Main::SalveConfig() {
    QString mensagem;
    const QString foco = ValideConfigConsulta(campo("Config_Host")->text(), campo("Config_Port")->text(),
                                              campo("Config_Usuario")->text(), campo("Config_Senha")->text(), mensagem);
    if (!foco.isEmpty()) {
        MostreMensagem(mensagem);
        campo(foco.toLatin1().constData())->setFocus();
        campo(foco.toLatin1().constData())->selectAll();
        return;
    }
    ConfigConsultaExterna c;
    c.host = campo("Config_Host")->text().trimmed().toUpper();
    c.porta = campo("Config_Port")->text().trimmed().toInt();
    c.usuario = campo("Config_Usuario")->text().toUpper();
    c.senha = campo("Config_Senha")->text().toUpper();
    if (!SalveConfigConsulta(c)) {
        MostreErro(QStringLiteral("Erro ao salvar as configurações da consulta de cheques!"));
        return;
    }
    MostreMensagem(QStringLiteral("Configurações salvas com sucesso!"));
    MostrePagina(ConsultaChequeExterna::PaginaConsulta);
}

void TfrmConsultaCheque_Main::CodExit() {
    if (painelSenha_->isVisible()) {
        painelSenha_->hide();
        MostrePagina(ConsultaChequeExterna::PaginaConsulta);
        return;
    }
    if (paginaAtual() != ConsultaChequeExterna::PaginaConsulta) {
        MostrePagina(ConsultaChequeExterna::PaginaConsulta);
        return;
    }
    QLineEdit* codigo = campo("CodFuncionario");
    if (codigo->isEnabled() && !codigo->hasFocus()) {
        codigo->setFocus();
        return;
    }
    done(-1);
}

void TfrmConsultaCheque_Main::keyPressEvent(QKeyEvent* e) {
    const bool semModificador = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (e->key()) {
    case Qt::Key_F4:
        if (semModificador) Consultar();
        return;
    case Qt::Key_F1:
        if (paginaAtual() == 0) Listar();
        return;
    case Qt::Key_F2:
        if (paginaAtual() == 0) Limpar();
        return;
    case Qt::Key_F10:
        if (paginaAtual() == 0) Configuracoes();
        return;
    case Qt::Key_Escape: CodExit(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TfrmConsultaCheque_Main::entre(QObject* o) {
    const QString nome = o->objectName();
    if (nome == u"Banco") {
        // The reader's dialog after the focus change has ended.
        QTimer::singleShot(0, this, [this] {
            logica_->leiaChequeLeitora();
            mostreCampos();
            campo("Valor")->setFocus();
        });
    } else if (nome == u"FormaPGTO") {
        formas_->clear();
        for (const auto& f : logica_->formasCheque())
            formas_->addItem(f.descricao + QStringLiteral("  ") + QString::number(f.codigo).rightJustified(3, u'0'));
        formas_->setVisible(formas_->count() > 0);
    } else if (nome == u"CNPJ") {
        campo("CNPJ")->setText(QString(logica_->cnpj).remove(u'.').remove(u'/').remove(u'-'));
    }
}

void TfrmConsultaCheque_Main::saia(QObject* o) {
    const QString nome = o->objectName();
    // The employee is looked up again only when his code changed (which clears the password).
    const bool codigoMudou = nome == u"CodFuncionario" && campo("CodFuncionario")->text().toUpper() != logica_->codFuncionario;
    leiaCampos();
    if (codigoMudou) logica_->saiaFuncionario();
    else if (nome == u"Valor") logica_->saiaValor();
    else if (nome == u"CNPJ") logica_->saiaCNPJ();
    else if (nome == u"DDDResidencial") logica_->saiaDDD(logica_->dddResidencial, logica_->telResidencial);
    else if (nome == u"DDDComercial") logica_->saiaDDD(logica_->dddComercial, logica_->telComercial);
    else if (nome == u"DDDCelular") logica_->saiaDDD(logica_->dddCelular, logica_->telCelular);
    mostreCampos();
}

void TfrmConsultaCheque_Main::tecleGrade(QKeyEvent* e) {
    lista_->selecione(bLista_->currentRow());
    const int antes = lista_->selecionada();
    switch (e->key()) {
    case Qt::Key_End: lista_->carregueUltimaPagina(); break;
    case Qt::Key_Home: lista_->carreguePrimeiraPagina(); break;
    case Qt::Key_PageDown: lista_->pagineAbaixo(); break;
    case Qt::Key_PageUp: lista_->pagineAcima(); break;
    case Qt::Key_Down:
        if (antes != int(lista_->linhas().size()) - 1) return;
        lista_->desca();
        break;
    case Qt::Key_Up:
        if (antes != 0) return;
        lista_->suba();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: lista_->reabra(antes, exibaRelatorio_); return;
    default: return;
    }
    MostreLista();
}

bool TfrmConsultaCheque_Main::eventFilter(QObject* o, QEvent* e) {
    if (o == bLista_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int tecla = k->key();
        if (tecla == Qt::Key_Escape) {
            MostrePagina(0);
            return true;
        }
        const bool propria = tecla == Qt::Key_End || tecla == Qt::Key_Home || tecla == Qt::Key_PageDown ||
                             tecla == Qt::Key_PageUp || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        const bool borda = (tecla == Qt::Key_Down && bLista_->currentRow() == bLista_->rowCount() - 1) ||
                           (tecla == Qt::Key_Up && bLista_->currentRow() == 0);
        if (propria || borda) {
            tecleGrade(k);
            return true;
        }
        return false;
    }
    if (o == formas_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const auto formas = logica_->formasCheque();
            const int i = formas_->currentRow();
            if (i >= 0 && i < formas.size()) logica_->escolhaForma(formas[i]);
            formas_->hide();
            mostreCampos();
            campo("Banco")->setFocus();
            return true;
        }
        return false;
    }
    if (o == senhaConfig_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ConfirmeSenhaConfig();
            return true;
        }
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (!edit) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) entre(o);
    else if (e->type() == QEvent::FocusOut && paginaAtual() == 0 && !painelSenha_->isVisible() && o != senhaConfig_) saia(o);
    else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (edit->objectName() == u"FormaPGTO") {
                leiaCampos();
                if (!logica_->informeFormaPagamento()) {
                    if (formas_->isVisible() && formas_->count() > 0) {
                        formas_->setCurrentRow(0);
                        formas_->setFocus();
                    } else {
                        edit->selectAll();
                    }
                    return true;
                }
                formas_->hide();
                mostreCampos();
                campo("Banco")->setFocus();
                return true;
            }
            focusNextChild();
            return true;
        }
        if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && edit->objectName() == u"FormaPGTO" && formas_->isVisible()) {
            formas_->setFocus();
            if (formas_->currentRow() < 0) formas_->setCurrentRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
