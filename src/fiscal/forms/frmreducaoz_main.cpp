#include "fiscal/forms/frmreducaoz_main.h"

#include "common/operador.h"
#include "fiscal/forms/frmreducaoz_processamento.h"
#include "fiscal/zreduction/reducaoz_main.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum PaginaPainel { PaginaVazia, PaginaEntrada, PaginaEdicao, PaginaLocalizar, PaginaAlterarECF };

QTableWidget* grade(int colunas, const QStringList& cabecalhos, QWidget* pai) {
    auto* t = new QTableWidget(0, colunas, pai);
    t->setHorizontalHeaderLabels(cabecalhos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// The entry panel's fields: name, caption, help.
struct CampoEntrada {
    const char* nome;
    const char* legenda;
    const char* ajuda;
    QString ReducaoZMain::Entrada::*membro;
};
const CampoEntrada CamposEntrada[] = {
    {"Data", "Data do movimento:", "Data do movimento (\"Movimento do Dia\")", &ReducaoZMain::Entrada::Data},
    {"Caixa", "Número do caixa:", "Número do caixa", &ReducaoZMain::Entrada::Caixa},
    {"PriCoo", "COO do primeiro cupom:", "\"COO do primeiro cupom fiscal\"", &ReducaoZMain::Entrada::PriCoo},
    {"UltCoo", "COO do último cupom:", "COO do último cupom fiscal", &ReducaoZMain::Entrada::UltCoo},
    {"ReducaoCOO", "COO da redução Z:", "COO da redução Z", &ReducaoZMain::Entrada::ReducaoCOO},
    {"DataEmissaoReducao", "Emissão da redução Z:", "Data de emissão da redução Z",
     &ReducaoZMain::Entrada::DataEmissaoReducao},
    {"HoraEmissaoReducao", "Hora de emissão:", "Hora de emissão da redução Z", &ReducaoZMain::Entrada::HoraEmissaoReducao},
    {"Reinicios", "Reinícios:", "Número de Reinícios", &ReducaoZMain::Entrada::Reinicios},
    {"GTInicioDia", "Grande total no início do dia:", "Valor do Grande Total no início do dia",
     &ReducaoZMain::Entrada::GTInicioDia},
    {"GTFimDia", "Grande total no final do dia:", "Grande total no final do dia", &ReducaoZMain::Entrada::GTFimDia},
    {"Reducoes", "Reduções:", "Número de reduções", &ReducaoZMain::Entrada::Reducoes},
    {"NumeroDeSerie", "Número de série:", "", &ReducaoZMain::Entrada::NumeroDeSerie},
};

struct CampoAlteracao {
    const char* nome;
    const char* legenda;
    QString ReducaoZMain::AlteracaoECF::*membro;
};
const CampoAlteracao CamposAlteracao[] = {
    {"DataINI", "Data         De:", &ReducaoZMain::AlteracaoECF::DataINI},
    {"DataFIM", "Data     Até:", &ReducaoZMain::AlteracaoECF::DataFIM},
    {"CupomIni", "Cupom inicial:", &ReducaoZMain::AlteracaoECF::CupomIni},
    {"CupomFim", "Cupom final:", &ReducaoZMain::AlteracaoECF::CupomFim},
    {"ECFDe", "Nº do ECF de", &ReducaoZMain::AlteracaoECF::ECFDe},
    {"ECFPara", "para", &ReducaoZMain::AlteracaoECF::ECFPara},
};

}  // namespace

TfrmReducaoZ_Main::TfrmReducaoZ_Main(QWidget* pai) : QDialog(pai), logica_(std::make_unique<ReducaoZMain>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QString::fromUtf8(ReducaoZMain::Titulo));
    setMinimumSize(780, 560);
    resize(980, 680);
    auto* raiz = new QVBoxLayout(this);

    bLista_ = grade(10, ReducaoZMain::Cabecalhos(), this);
    bLista_->installEventFilter(this);
    connect(bLista_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha >= 0 && linha != anterior && linha != logica_->selecionada()) {
            logica_->selecione(linha);
            atualize();
        }
    });
    connect(bLista_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        logica_->tecleLista(Qt::Key_Return);
        atualize();
    });
    bLista_->setMinimumHeight(180);
    raiz->addWidget(bLista_, 3);

    ListaST_ = grade(4, {QStringLiteral(" Totalizador"), QStringLiteral("Valor R$"), QStringLiteral(" Totalizador"),
                         QStringLiteral("Valor R$")},
                     this);
    ListaST_->setFocusPolicy(Qt::NoFocus);
    ListaST_->setMinimumHeight(90);
    raiz->addWidget(ListaST_, 1);

    paineis_ = new QStackedWidget(this);
    paineis_->addWidget(new QWidget(paineis_));

    // Entry of a day.
    auto* pnAdd = new QWidget(paineis_);
    auto* entrada = new QVBoxLayout(pnAdd);
    auto* tituloAdd = new QLabel(QStringLiteral("  Movimentação do dia - Informações da Redução Z"), pnAdd);
    entrada->addWidget(tituloAdd);
    auto* formulario = new QFormLayout;
    for (const CampoEntrada& c : CamposEntrada) {
        auto* edit = new QLineEdit(pnAdd);
        const QString nome = QString::fromLatin1(c.nome);
        edit->setObjectName(nome);
        edit->installEventFilter(this);
        if (nome == QLatin1String("NumeroDeSerie")) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
        }
        connect(edit, &QLineEdit::editingFinished, this, [this, nome, edit] {
            // The ECF number fills the panel again only when it was changed.
            if (nome == QLatin1String("Caixa") && !edit->isModified()) return;
            edit->setModified(false);
            paraLogica();
            logica_->saiaCampo(nome);
            daLogica();
        });
        campos_[nome] = edit;
        formulario->addRow(QString::fromUtf8(c.legenda), edit);
    }
    entrada->addLayout(formulario);
    Cod_ = new QLabel(pnAdd);
    entrada->addWidget(Cod_);
    HelpInfo_ = new QLabel(pnAdd);
    entrada->addWidget(HelpInfo_);
    // Calculation 1 shows the day's totals and saves them with F4; the current one stores at once.
    if (logica_->calculo1()) {
        Lista_ = grade(2, {QString(), QString()}, pnAdd);
        Lista_->horizontalHeader()->hide();
        Lista_->setFocusPolicy(Qt::NoFocus);
        entrada->addWidget(Lista_);
        auto* aviso = new QLabel(QStringLiteral("Certifique-se de que os valores exibidos ao lado estão extamente iguais "
                                                "aos valores impressos na Redução Z da data informada."),
                                 pnAdd);
        aviso->setWordWrap(true);
        entrada->addWidget(aviso);
        entrada->addWidget(new QLabel(QStringLiteral("(F4) Salvar    (ESC) Retornar"), pnAdd));
    } else {
        entrada->addWidget(new QLabel(QStringLiteral("VERSÃO 2.00"), pnAdd));
    }
    paineis_->addWidget(pnAdd);

    // Inspection of a day.
    auto* pnEdit = new QWidget(paineis_);
    auto* edicao = new QVBoxLayout(pnEdit);
    tituloEdicao_ = new QLabel(pnEdit);
    edicao->addWidget(tituloEdicao_);
    ListaEdicao_ = grade(2, {QString(), QString()}, pnEdit);
    ListaEdicao_->horizontalHeader()->hide();
    ListaEdicao_->installEventFilter(this);
    connect(ListaEdicao_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { logica_->EditeValorEdicao(); });
    edicao->addWidget(ListaEdicao_);
    edicao->addWidget(new QLabel(logica_->calculo1() ? QStringLiteral("(CTRL+Z) Desfazer    (F4) Salvar    (ESC) Retornar")
                                                     : QStringLiteral("(CTRL+Z) Desfazer    (ESC) Retornar"),
                                 pnEdit));
    paineis_->addWidget(pnEdit);

    // Search by date.
    auto* pnLocalizar = new QWidget(paineis_);
    auto* localizar = new QFormLayout(pnLocalizar);
    Busca_ = new QLineEdit(pnLocalizar);
    Busca_->setObjectName(QStringLiteral("Busca"));
    Busca_->installEventFilter(this);
    localizar->addRow(QStringLiteral("Informe a data desejada:"), Busca_);
    paineis_->addWidget(pnLocalizar);

    // Coupons moved between ECF numbers.
    auto* pnAlterarECF = new QWidget(paineis_);
    auto* alterar = new QVBoxLayout(pnAlterarECF);
    alterar->addWidget(new QLabel(QStringLiteral("  Alteração do nº do ECF"), pnAlterarECF));
    auto* formAlterar = new QFormLayout;
    for (const CampoAlteracao& c : CamposAlteracao) {
        auto* edit = new QLineEdit(pnAlterarECF);
        edit->setObjectName(QStringLiteral("pnAlterarECF_") + QString::fromLatin1(c.nome));
        edit->installEventFilter(this);
        camposECF_[QString::fromLatin1(c.nome)] = edit;
        formAlterar->addRow(QString::fromUtf8(c.legenda), edit);
    }
    alterar->addLayout(formAlterar);
    alterar->addWidget(new QLabel(QStringLiteral("(F4) Salvar    (ESC) Cancelar"), pnAlterarECF));
    paineis_->addWidget(pnAlterarECF);
    raiz->addWidget(paineis_, 2);

    auto* teclas = new QLabel(QStringLiteral("(INS) Incluir  (DEL) Excluir  (ENTER) Consultar  (F8) Recalcular valores  "
                                             "(F10) Processar automaticamente à partir do último lançamento  "
                                             "(ESPAÇO) Localizar  (CTRL+N) Alterar nº do ECF  (ESC) Sair"),
                              this);
    teclas->setWordWrap(true);
    raiz->addWidget(teclas);

    logica_->abraProcessamentoAutomatico = [] { TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::Execute(); };
    atualize();
}

TfrmReducaoZ_Main::~TfrmReducaoZ_Main() = default;

void TfrmReducaoZ_Main::Execute() {
    TfrmReducaoZ_Main forma;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmReducaoZ_Main::paraLogica() {
    for (const CampoEntrada& c : CamposEntrada) (*logica_).entrada.*c.membro = campos_[QString::fromLatin1(c.nome)]->text();
    for (const CampoAlteracao& c : CamposAlteracao)
        logica_->alteracao.*c.membro = camposECF_[QString::fromLatin1(c.nome)]->text();
}

void TfrmReducaoZ_Main::daLogica() {
    for (const CampoEntrada& c : CamposEntrada) {
        QLineEdit* e = campos_[QString::fromLatin1(c.nome)];
        if (e->text() != logica_->entrada.*c.membro) e->setText(logica_->entrada.*c.membro);
    }
    campos_[QStringLiteral("GTInicioDia")]->setEnabled(logica_->entrada.GTInicioHabilitado);
    campos_[QStringLiteral("Data")]->setEnabled(logica_->entrada.DataHabilitada);
    Cod_->setText(logica_->entrada.Cod);
    HelpInfo_->setText(logica_->entrada.HelpInfo);
}

void TfrmReducaoZ_Main::atualize() {
    const auto& linhas = logica_->linhas();
    const QSignalBlocker bloqueio(bLista_);
    bLista_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const auto& l = linhas[i];
        const QStringList colunas = l.colunas();
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QColor cor = l.gerado() ? QColor(128, 0, 0) : QColor(Qt::black);
            if (c >= 7 && l.semVenda()) cor = Qt::gray;
            if (c == 9 && l.gtAcima()) cor = Qt::red;
            item->setForeground(cor);
            if (l.adulterado()) {
                QFont f = item->font();
                f.setStrikeOut(true);
                item->setFont(f);
            }
            bLista_->setItem(i, c, item);
        }
    }
    if (logica_->selecionada() >= 0) bLista_->setCurrentCell(logica_->selecionada(), 0);
    const auto totais = logica_->totalizadores();
    ListaST_->setRowCount(int((totais.size() + 1) / 2));
    for (int i = 0; i < totais.size(); ++i) {
        ListaST_->setItem(i / 2, (i % 2) * 2, new QTableWidgetItem(totais[i].first));
        auto* valor = new QTableWidgetItem(totais[i].second);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ListaST_->setItem(i / 2, (i % 2) * 2 + 1, valor);
    }
    daLogica();
    ListaEdicao_->setRowCount(int(logica_->edicao.size()));
    for (int i = 0; i < logica_->edicao.size(); ++i) {
        ListaEdicao_->setItem(i, 0, new QTableWidgetItem(logica_->edicao[i].legenda));
        auto* valor = new QTableWidgetItem(logica_->edicao[i].valor);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ListaEdicao_->setItem(i, 1, valor);
    }
    if (Lista_) {
        Lista_->setRowCount(int(logica_->totaisDia.size()));
        for (int i = 0; i < logica_->totaisDia.size(); ++i) {
            Lista_->setItem(i, 0, new QTableWidgetItem(logica_->totaisDia[i].first));
            auto* valor = new QTableWidgetItem(logica_->totaisDia[i].second);
            valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Lista_->setItem(i, 1, valor);
        }
    }
    tituloEdicao_->setText(logica_->tituloEdicao + QStringLiteral("   ") + logica_->serieEdicao);
    for (const CampoAlteracao& c : CamposAlteracao)
        camposECF_[QString::fromLatin1(c.nome)]->setText(logica_->alteracao.*c.membro);
    mostrePainel();
}

void TfrmReducaoZ_Main::mostrePainel() {
    // Only a panel in use takes room from the list.
    paineis_->setVisible(logica_->painel() != ReducaoZMain::Painel::Lista);
    switch (logica_->painel()) {
    case ReducaoZMain::Painel::Lista: paineis_->setCurrentIndex(PaginaVazia); break;
    case ReducaoZMain::Painel::Entrada: paineis_->setCurrentIndex(PaginaEntrada); break;
    case ReducaoZMain::Painel::Edicao: paineis_->setCurrentIndex(PaginaEdicao); break;
    case ReducaoZMain::Painel::Localizar: paineis_->setCurrentIndex(PaginaLocalizar); break;
    case ReducaoZMain::Painel::AlterarECF: paineis_->setCurrentIndex(PaginaAlterarECF); break;
    }
}

void TfrmReducaoZ_Main::focalizeEntrada() {
    QLineEdit* alvo = campos_[logica_->entrada.DataHabilitada ? QStringLiteral("Data") : QStringLiteral("PriCoo")];
    alvo->setFocus();
    alvo->selectAll();
}

void TfrmReducaoZ_Main::entreEdicao(const QString& campo) {
    for (const CampoEntrada& c : CamposEntrada)
        if (campo == QLatin1String(c.nome)) {
            logica_->entrada.HelpInfo = QString::fromUtf8(c.ajuda);
            HelpInfo_->setText(logica_->entrada.HelpInfo);
        }
}

bool TfrmReducaoZ_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        entreEdicao(objeto->objectName());
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    if (objeto == bLista_) {
        if (tecla->key() == Qt::Key_Escape) return false;
        if (!logica_->tecleLista(tecla->key(), ctrl)) return false;
        atualize();
        if (logica_->painel() == ReducaoZMain::Painel::Entrada) focalizeEntrada();
        else if (logica_->painel() == ReducaoZMain::Painel::Edicao) ListaEdicao_->setFocus();
        else if (logica_->painel() == ReducaoZMain::Painel::Localizar) {
            Busca_->clear();
            Busca_->setFocus();
        } else if (logica_->painel() == ReducaoZMain::Painel::AlterarECF)
            camposECF_[QStringLiteral("DataINI")]->setFocus();
        return true;
    }
    if (objeto == ListaEdicao_) {
        if (enter) logica_->EditeValorEdicao();
        else if (ctrl && tecla->key() == Qt::Key_Z) logica_->DesfacaEdicao(ListaEdicao_->currentRow());
        else return false;
        atualize();
        return true;
    }
    if (objeto == Busca_ && enter) {
        logica_->Localize(Busca_->text());
        atualize();
        bLista_->setFocus();
        return true;
    }
    if (!enter) return false;
    // Enter moves to the next field; the last field of the entry registers the day.
    auto* edit = qobject_cast<QLineEdit*>(objeto);
    if (!edit) return false;
    const QString nome = edit->objectName();
    if (campos_.contains(nome)) {
        paraLogica();
        logica_->saiaCampo(nome);
        daLogica();
        const bool ultimo = nome == QLatin1String("GTInicioDia") ||
                            (nome == QLatin1String("Reducoes") && !logica_->entrada.GTInicioHabilitado);
        if (nome == QLatin1String("Reducoes") && logica_->entrada.GTInicioHabilitado) {
            campos_[QStringLiteral("GTInicioDia")]->setFocus();
        } else if (ultimo) {
            if (logica_->RegistreMovimento() && !logica_->calculo1()) {
                atualize();
                bLista_->setFocus();
            } else {
                atualize();
                campos_[QStringLiteral("GTFimDia")]->setFocus();
            }
        } else if (nome == QLatin1String("GTFimDia")) {
            focalizeEntrada();
        } else {
            focusNextChild();
        }
        return true;
    }
    if (nome == QLatin1String("pnAlterarECF_ECFPara")) camposECF_[QStringLiteral("DataINI")]->setFocus();
    else focusNextChild();
    return true;
}

void TfrmReducaoZ_Main::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento); }

void TfrmReducaoZ_Main::FormKeyDown(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        if (logica_->painel() != ReducaoZMain::Painel::Lista) {
            logica_->mostreLista();
            atualize();
            bLista_->setFocus();
        } else {
            reject();
        }
        return;
    }
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        paraLogica();
        switch (logica_->painel()) {
        case ReducaoZMain::Painel::AlterarECF: logica_->SalveAlteracaoECF(); break;
        case ReducaoZMain::Painel::Entrada: logica_->SalveMovimento(); break;
        case ReducaoZMain::Painel::Edicao: logica_->SalveEdicao(); break;
        default: break;
        }
        atualize();
        // A panel that saved gives the list back.
        if (logica_->painel() == ReducaoZMain::Painel::Lista) bLista_->setFocus();
        return;
    }
    if (evento->key() == Qt::Key_F5 || evento->key() == Qt::Key_F8 || evento->key() == Qt::Key_F10) {
        logica_->tecleLista(evento->key());
        atualize();
        return;
    }
    QDialog::keyPressEvent(evento);
}
