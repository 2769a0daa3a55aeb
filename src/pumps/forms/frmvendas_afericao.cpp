#include "pumps/forms/frmvendas_afericao.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QColor>
#include <QCompleter>
#include <QStringListModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* gradeAfericao(QWidget* pai, const char* nome, const QStringList& titulos) {
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->verticalHeader()->hide();
    return g;
}

QLineEdit* campoAfericao(QWidget* pai, const char* nome, int tamanho = 0) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

}  // namespace

TfrmVendas_Afericao::TfrmVendas_Afericao(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Aferição"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    caixa_ = new QLabel(this);
    caixa_->setObjectName(QStringLiteral("Caixa"));
    func_ = new QLabel(this);
    func_->setObjectName(QStringLiteral("Func"));
    topo->addWidget(caixa_, 1);
    topo->addWidget(func_, 1);
    l->addLayout(topo);
    auto* grades = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Selecione o bico que será aferido:"), this));
    lista_ = gradeAfericao(this, "Lista", {QStringLiteral("Bico"), QStringLiteral("Descrição")});
    esquerda->addWidget(lista_, 1);
    esquerda->addWidget(new QLabel(QStringLiteral("Aferições realizadas até o momento:"), this));
    listaDone_ = gradeAfericao(this, "ListaDone",
                               {QStringLiteral("Bico"), QStringLiteral("Descrição"), QStringLiteral("Finalidade"),
                                QStringLiteral("Litros")});
    esquerda->addWidget(listaDone_, 1);
    grades->addLayout(esquerda, 1);

    pnEdit_ = new QGroupBox(QStringLiteral("Registro da aferição"), this);
    pnEdit_->setObjectName(QStringLiteral("pnEdit"));
    auto* f = new QFormLayout(pnEdit_);
    cabecalho_ = new QLabel(pnEdit_);
    f->addRow(cabecalho_);
    litros_ = campoAfericao(pnEdit_, "pnEdit_Litros");
    finalidade_ = campoAfericao(pnEdit_, "pnEdit_Finalidade", 30);
    connect(finalidade_, &QLineEdit::editingFinished, this, [this] {
        logica_.Finalidade = finalidade_->text();
        logica_.FinalidadeExit();
        historico_->setStringList(logica_.historicoFinalidades);
    });
    historico_ = new QStringListModel(this);
    auto* completar = new QCompleter(historico_, finalidade_);
    completar->setCaseSensitivity(Qt::CaseInsensitive);
    finalidade_->setCompleter(completar);
    variacao_ = campoAfericao(pnEdit_, "pnEdit_Variacao", 4);
    atual_ = new QLabel(pnEdit_);
    atual_->setObjectName(QStringLiteral("pnEdit_Atual"));
    rotuloLitros_ = new QLabel(QStringLiteral("Litros"), pnEdit_);
    rotuloVariacao_ = new QLabel(QStringLiteral("Variação"), pnEdit_);
    rotuloAtual_ = new QLabel(QStringLiteral("Encerrante"), pnEdit_);
    f->addRow(rotuloLitros_, litros_);
    f->addRow(QStringLiteral("Finalidade"), finalidade_);
    f->addRow(rotuloVariacao_, variacao_);
    f->addRow(rotuloAtual_, atual_);
    // Several fuelings at once: each with its own variation (F5 or a double click edits it).
    bLista_ = gradeAfericao(pnEdit_, "bLista",
                            {QStringLiteral("#"), QStringLiteral("Comb."), QStringLiteral("Volume"), QStringLiteral("R$/L/m3"),
                             QStringLiteral("Total R$"), QStringLiteral("Variação")});
    bLista_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    f->addRow(bLista_);
    bLista_->hide();
    auto* intervencao = new QLabel(
        QStringLiteral("Se esta aferição foi gerada a partir de uma manutenção da bomba, preencha os campos abaixo"), pnEdit_);
    intervencao->setWordWrap(true);
    f->addRow(intervencao);
    numeroIntervencao_ = campoAfericao(pnEdit_, "pnEdit_NumeroIntervencao", 14);
    motivo_ = campoAfericao(pnEdit_, "pnEdit_Motivo", 80);
    interventor_ = campoAfericao(pnEdit_, "pnEdit_NomeInterventor", 40);
    cpf_ = campoAfericao(pnEdit_, "pnEdit_CPF", 14);
    empresa_ = campoAfericao(pnEdit_, "pnEdit_EmpresaInterventora", 40);
    cnpj_ = campoAfericao(pnEdit_, "pnEdit_CNPJ", 18);
    f->addRow(QStringLiteral("Intervenção"), numeroIntervencao_);
    f->addRow(QStringLiteral("Motivo"), motivo_);
    f->addRow(QStringLiteral("Interventor"), interventor_);
    f->addRow(QStringLiteral("CPF"), cpf_);
    f->addRow(QStringLiteral("Empresa"), empresa_);
    f->addRow(QStringLiteral("CNPJ"), cnpj_);
    f->addRow(new QLabel(QStringLiteral("Lançamento autorizado por"), pnEdit_));
    codigo_ = campoAfericao(pnEdit_, "pnEdit_Cod", 3);
    nomeFuncionario_ = new QLabel(pnEdit_);
    senha_ = campoAfericao(pnEdit_, "pnEdit_Senha");
    senha_->setEchoMode(QLineEdit::Password);
    auto* funcionario = new QHBoxLayout;
    funcionario->addWidget(codigo_);
    funcionario->addWidget(nomeFuncionario_, 1);
    f->addRow(QStringLiteral("Código"), funcionario);
    f->addRow(QStringLiteral("Senha"), senha_);
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), pnEdit_);
    auto* registrar = new QPushButton(QStringLiteral("F4 - Registrar"), pnEdit_);
    botoes->addWidget(cancelar);
    botoes->addWidget(registrar);
    f->addRow(botoes);
    grades->addWidget(pnEdit_, 1);
    l->addLayout(grades, 1);
    pnEdit_->hide();

    connect(lista_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (r >= 0 && r != logica_.linhaAtual && !logica_.pnEditVisivel) {
            logica_.ExibaBicoSelecionado(r);
            atualize();
        }
    });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { ListaEnter(); });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!codigo_->isModified()) return;
        codigo_->setModified(false);
        leiaCampos();  // what was typed stays as the employee is shown
        logica_.CodigoExit(codigo_->text());
        atualize();
    });
    connect(variacao_, &QLineEdit::editingFinished, this,
            [this] { variacao_->setText(AfericaoTurno::LimiteVariacao(variacao_->text())); });
    connect(bLista_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (preenchendo_ || c != 5) return;
        logica_.AtualizeVariacaoLinha(r, bLista_->item(r, c)->text());
        atualize();
    });
    connect(registrar, &QPushButton::clicked, this, [this] { registre(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_.CanceleEdicao();
        atualize();
        foque();
    });
    setMinimumSize(780, 560);
}

void TfrmVendas_Afericao::atualize() {
    caixa_->setText(logica_.Caixa);
    func_->setText(logica_.Func);
    lista_->setRowCount(int(logica_.bicos.size()));
    for (int i = 0; i < int(logica_.bicos.size()); ++i) {
        lista_->setItem(i, 0, new QTableWidgetItem(IntToStrZeros(3, logica_.bicos[size_t(i)].numero)));
        lista_->setItem(i, 1, new QTableWidgetItem(logica_.bicos[size_t(i)].descricao));
    }
    if (logica_.linhaAtual >= 0 && lista_->currentRow() != logica_.linhaAtual) lista_->selectRow(logica_.linhaAtual);
    listaDone_->setRowCount(int(logica_.feitas.size()));
    for (int i = 0; i < int(logica_.feitas.size()); ++i) {
        const AfericaoTurno::Feita& d = logica_.feitas[size_t(i)];
        const QStringList c{IntToStrZeros(3, d.numero), d.descricao, d.finalidade, d.volume};
        for (int j = 0; j < c.size(); ++j) listaDone_->setItem(i, j, new QTableWidgetItem(c[j]));
    }
    pnEdit_->setVisible(logica_.pnEditVisivel);
    const bool multiplas = logica_.multiplas;
    for (QWidget* w : std::initializer_list<QWidget*>{litros_, variacao_, atual_, rotuloLitros_, rotuloVariacao_, rotuloAtual_})
        w->setVisible(!multiplas);
    bLista_->setVisible(multiplas);
    if (multiplas) {
        pnEdit_->setTitle(QStringLiteral("Registro de múltiplas aferições"));
        preenchendo_ = true;
        bLista_->setRowCount(int(logica_.selecionados.size()));
        for (int i = 0; i < int(logica_.selecionados.size()); ++i) {
            const AfericaoTurno::Selecionado& x = logica_.selecionados[size_t(i)];
            const QStringList c{IntToStrZeros(3, x.numero), x.sigla, ValorToTexto3Dec(x.volume), ValorToTexto3Dec(x.ppl),
                                ValorToTexto(x.valor), x.variacao};
            for (int j = 0; j < c.size(); ++j) {
                auto* item = new QTableWidgetItem(c[j]);
                if (j != 5) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                // Another seller's fueling, when only the calibration user's may be registered.
                if (opcoesAfericao().ativo() && !opcoesAfericao().doAferidor(x.vendedor))
                    item->setForeground(QColor(128, 0, 0));
                bLista_->setItem(i, j, item);
            }
        }
        if (logica_.linhaSelecionado >= 0) bLista_->selectRow(logica_.linhaSelecionado);
        preenchendo_ = false;
    }
    cabecalho_->setText(logica_.Cabecalho);
    atual_->setText(ValorToTextoMilhar(3, logica_.Atual));
    litros_->setText(logica_.Litros);
    finalidade_->setText(logica_.Finalidade);
    codigo_->setText(logica_.CodigoFuncionario);
    nomeFuncionario_->setText(logica_.NomeFuncionario);
    if (!logica_.pnEditVisivel) {
        for (QLineEdit* e : {variacao_, numeroIntervencao_, motivo_, interventor_, cpf_, empresa_, cnpj_, senha_}) e->clear();
    }
}

void TfrmVendas_Afericao::foque() {
    if (logica_.campoFoco.isEmpty()) return;
    if (QWidget* w = findChild<QWidget*>(logica_.campoFoco)) w->setFocus();
}

void TfrmVendas_Afericao::ListaEnter() {
    if (!logica_.ListaEnter()) return;
    atualize();
    foque();
    if (logica_.pnEdit_LitrosEnter()) atualize();
    foque();
}

void TfrmVendas_Afericao::leiaCampos() {
    logica_.Litros = litros_->text();
    logica_.Finalidade = finalidade_->text();
    logica_.Variacao = variacao_->text();
    logica_.NumeroIntervencao = numeroIntervencao_->text();
    logica_.Motivo = motivo_->text();
    logica_.NomeInterventor = interventor_->text();
    logica_.CPF = cpf_->text();
    logica_.EmpresaInterventora = empresa_->text();
    logica_.CNPJ = cnpj_->text();
    logica_.Senha = senha_->text();
}

void TfrmVendas_Afericao::registre() {
    if (!logica_.pnEditVisivel) return;
    leiaCampos();
    if (logica_.multiplas) {
        const int sem = logica_.VerifiqueVariacoesInformadas();
        if (sem >= 0) {
            atualize();
            bLista_->setFocus();
            bLista_->editItem(bLista_->item(sem, 5));
            return;
        }
        if (logica_.RegistreAfericoesSelecionadas()) done(1);
        else {
            atualize();
            foque();
        }
        return;
    }
    logica_.pnEdit_btnOkClick();
    atualize();
    foque();
}

void TfrmVendas_Afericao::cancele() {
    logica_.CanceleAfericao(listaDone_->currentRow());
    atualize();
    listaDone_->setFocus();
}

void TfrmVendas_Afericao::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_D:
        if (listaDone_->hasFocus() && listaDone_->currentRow() >= 0 && evento->modifiers() == Qt::NoModifier) {
            MostreInformacao(logica_.InformacoesAdicionais(listaDone_->currentRow()));
            return;
        }
        break;
    case Qt::Key_Delete:
        if (listaDone_->hasFocus()) {
            cancele();
            return;
        }
        break;
    case Qt::Key_F5:
        if (logica_.multiplas && bLista_->currentRow() >= 0) {
            bLista_->setFocus();
            bLista_->editItem(bLista_->item(bLista_->currentRow(), 5));
            return;
        }
        break;
    case Qt::Key_F4:
        registre();
        return;
    case Qt::Key_Escape:
        if (logica_.pnEditVisivel && !logica_.multiplas) {
            logica_.CanceleEdicao();
            atualize();
            foque();
            return;
        }
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lista_->hasFocus()) {
            ListaEnter();
            return;
        }
        focusNextChild();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmVendas_Afericao::Execute(int32_t turno) {
    TfrmVendas_Afericao form;
    if (!form.logica().Abra(turno)) return;
    form.logica().CarregueHistoricoFinalidades();
    form.historico_->setStringList(form.logica().historicoFinalidades);
    form.atualize();
    form.lista_->setFocus();
    operador().exibaModal(form, QLatin1String(NomeForma));
    form.logica().GuardeHistoricoFinalidades();
}

void TfrmVendas_Afericao::RegistreMultiplasAfericoes(int32_t turno) {
    TfrmVendas_Afericao form;
    if (!form.logica().AbraMultiplas(turno)) return;
    form.logica().CarregueHistoricoFinalidades();
    form.historico_->setStringList(form.logica().historicoFinalidades);
    form.atualize();
    form.foque();
    operador().exibaModal(form, QLatin1String(NomeForma));
    form.logica().GuardeHistoricoFinalidades();
}
