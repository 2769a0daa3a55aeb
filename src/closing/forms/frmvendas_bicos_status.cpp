#include "closing/forms/frmvendas_bicos_status.h"

#include "cash/bicos_disponiveis.h"
#include "closing/encerrantes_turno.h"
#include "common/formularios.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* caixaEncerrante(QWidget* pai, const char* nome, bool leitura = true) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    c->setReadOnly(leitura);
    c->setAlignment(Qt::AlignRight);
    return c;
}

}  // namespace

void TfrmVendas_Bicos_Status::Execute(int32_t turno) {
    auto logica = std::make_unique<EncerrantesTurno>();
    if (!logica->Execute(turno)) return;
    TfrmVendas_Bicos_Status form(std::move(logica));
    CentralizeForm(&form);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmVendas_Bicos_Status::TfrmVendas_Bicos_Status(std::unique_ptr<EncerrantesTurno> logica, QWidget* pai)
    : QDialog(pai), logica_(std::move(logica)) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Encerrantes"));
    setMinimumSize(760, 520);
    auto* principal = new QVBoxLayout(this);
    auto* topo = new QLabel(logica_->Caixa + QStringLiteral(" - ") + logica_->Responsavel, this);
    principal->addWidget(topo);
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Bico"), QString::fromUtf8("Cód"), QStringLiteral("Produto"), QStringLiteral("R$"),
                             QStringLiteral("Encerrante Inicial"), QStringLiteral("Encerrante Atual"), QStringLiteral("Vendidos"),
                             QString::fromUtf8("Aferição")});
    lista_->setSelectionMode(logica_->automacao() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lista_->installEventFilter(this);
    principal->addWidget(lista_, 1);
    auto* caixas = new QGridLayout;
    bico_ = caixaEncerrante(this, "Bico");
    bico_->setAlignment(Qt::AlignLeft);
    venda_ = caixaEncerrante(this, "Venda");
    atual_ = caixaEncerrante(this, "Atual");
    real_ = caixaEncerrante(this, "Real", logica_->automacao());
    litros_ = caixaEncerrante(this, "Litros");
    total_ = caixaEncerrante(this, "Total");
    real_->installEventFilter(this);
    const std::pair<const char*, QLineEdit*> rotulos[] = {{"Bico", bico_},      {"Preço", venda_},  {"Encerrante atual", atual_},
                                                          {"Encerrante real", real_}, {"Litros", litros_}, {"Total R$", total_}};
    int coluna = 0;
    for (const auto& [rotulo, caixa] : rotulos) {
        caixas->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        caixas->addWidget(caixa, 1, coluna++);
    }
    principal->addLayout(caixas);
    implantacao_ = new QLabel(QString::fromUtf8("IMPLANTAÇÃO INICIAL DOS DADOS"), this);
    implantacao_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    implantacao_->setVisible(logica_->implantacaoVisivel());
    principal->addWidget(implantacao_);
    resumo_ = new QTableWidget(this);
    resumo_->setObjectName(QStringLiteral("Resumo"));
    resumo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resumo_->horizontalHeader()->hide();
    resumo_->verticalHeader()->hide();
    resumo_->setMaximumHeight(110);
    principal->addWidget(resumo_);
    auto* dicas = new QLabel(QString::fromUtf8("(INS) Inserir bicos  (DEL) Excluir bico") +
                                 (logica_->automacao() ? QString::fromUtf8("  (F5) Ler encerrante dos bicos selecionados.  "
                                                                           "(F10) Ler encerrante de todos os bicos.")
                                                       : QString()) +
                                 QStringLiteral("  (ESC) Retornar"),
                             this);
    dicas->setWordWrap(true);
    principal->addWidget(dicas);

    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (preenchendo_ || !item) return;
        logica_->Selecione(lista_->indexOfTopLevelItem(item));
    });
    connect(lista_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (preenchendo_) return;
        logica_->Selecionadas.clear();
        for (QTreeWidgetItem* i : lista_->selectedItems()) logica_->Selecionadas << lista_->indexOfTopLevelItem(i);
    });
    connect(real_, &QLineEdit::editingFinished, this, [this] {
        if (!real_->isReadOnly()) logica_->RealExit(real_->text());
    });
    logica_->mudou = [this] { atualizeCaixas(); };
    logica_->InsiraBicos = [this](int32_t turno) {
        if (TfrmBicosDisponiveis_Main::Execute(turno)) {
            logica_->AtualizeLista();
            atualize();
        }
    };
    atualize();
    monteResumo();
    lista_->setFocus();
}

TfrmVendas_Bicos_Status::~TfrmVendas_Bicos_Status() {
    if (logica_) logica_->mudou = nullptr;
}

void TfrmVendas_Bicos_Status::atualize() {
    preenchendo_ = true;
    lista_->clear();
    for (const LinhaEncerranteTurno& l : std::as_const(logica_->Linhas)) {
        auto* item = new QTreeWidgetItem(lista_, {l.Identificacao, IntToStrZeros(3, l.Codigo), l.Produto, ValorToTexto3Dec(l.Preco),
                                                  ValorToTexto3Dec(l.Inicial), ValorToTexto3Dec(l.Atual),
                                                  ValorToTexto3Dec(l.Vendidos), ValorToTexto3Dec(l.Afericao)});
        for (int c = 3; c < 8; ++c) item->setTextAlignment(c, Qt::AlignRight);
    }
    if (logica_->selecionada() >= 0) lista_->setCurrentItem(lista_->topLevelItem(logica_->selecionada()));
    preenchendo_ = false;
    atualizeCaixas();
}

void TfrmVendas_Bicos_Status::atualizeCaixas() {
    const EncerrantesTurno& l = *logica_;
    bico_->setText(l.Bico);
    bico_->setCursorPosition(0);
    venda_->setText(l.Venda);
    atual_->setText(l.Atual);
    if (!real_->hasFocus()) real_->setText(l.Real);
    litros_->setText(l.Litros);
    litros_->setToolTip(l.DicaLitros);
    total_->setText(l.Total);
    total_->setToolTip(l.DicaTotal);
    total_->setStyleSheet(l.TotalNegativo ? QStringLiteral("color: red;") : QString());
    if (lista_->topLevelItemCount() != l.Linhas.size()) atualize();
}

void TfrmVendas_Bicos_Status::monteResumo() {
    const QList<ResumoCombustivelTurno> resumo = logica_->MonteResumoCombustiveis();
    resumo_->setVisible(!resumo.isEmpty());
    if (resumo.isEmpty()) return;
    if (resumo.size() < 8) {
        resumo_->setColumnCount(int(resumo.size()));
        resumo_->setRowCount(3);
        for (int c = 0; c < resumo.size(); ++c) {
            const ResumoCombustivelTurno& r = resumo[c];
            auto* nome = new QTableWidgetItem(r.Produto);
            nome->setForeground(Qt::white);
            nome->setBackground(QColor(0, 0, 128));
            resumo_->setItem(0, c, nome);
            resumo_->setItem(1, c, new QTableWidgetItem(QStringLiteral("R$ ") + ValorToTexto3Dec(r.Preco) + u'/' + r.Sigla.trimmed()));
            auto* litros = new QTableWidgetItem(ValorToTexto3Dec(r.Litros));
            QFont negrito = litros->font();
            negrito.setBold(true);
            litros->setFont(negrito);
            resumo_->setItem(2, c, litros);
        }
        resumo_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    resumo_->setColumnCount(6);
    resumo_->setRowCount(1 + int(resumo.size() + 1) / 2);
    const QStringList cabecalho{QString::fromUtf8("Combustível"), QStringLiteral("Preço/L/M3"), QStringLiteral("Vendidos")};
    for (int c = 0; c < 6; ++c) resumo_->setItem(0, c, new QTableWidgetItem(cabecalho[c % 3]));
    for (int i = 0; i < resumo.size(); ++i) {
        const int linha = 1 + i / 2, base = (i % 2) * 3;
        resumo_->setItem(linha, base, new QTableWidgetItem(resumo[i].Produto));
        resumo_->setItem(linha, base + 1, new QTableWidgetItem(ValorToTexto3Dec(resumo[i].Preco)));
        resumo_->setItem(linha, base + 2, new QTableWidgetItem(ValorToTexto3Dec(resumo[i].Litros)));
    }
}

bool TfrmVendas_Bicos_Status::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && objeto == real_ && logica_->automacao()) {
        lista_->setFocus();
        MostreMensagem(QStringLiteral("Para verificar o encerrante do bico, tecle (F5) para leitura através da automação de bombas!"));
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (objeto == real_ && (enter || k->key() == Qt::Key_Escape)) {
            if (enter) logica_->RealExit(real_->text());
            lista_->setFocus();
            return true;
        }
        if (objeto == lista_ && enter && !real_->isReadOnly()) {
            real_->setFocus();
            real_->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_Bicos_Status::keyPressEvent(QKeyEvent* evento) {
    if (logica_->FormKeyDown(evento->key(), evento->modifiers())) {
        if (logica_->fechado()) done(mrOk);
        else atualize();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmVendas_Bicos_Status::done(int resultado) {
    logica_->FormClose();
    QDialog::done(resultado);
}

bool TfrmBicosDisponiveis_Main::Execute(int32_t turno) {
    BicosDisponiveis logica;
    if (!logica.Execute(turno)) return false;
    TfrmBicosDisponiveis_Main form(logica);
    CentralizeForm(&form);
    operador().exibaModal(form, QLatin1String(NomeForma));
    return logica.registrado();
}

TfrmBicosDisponiveis_Main::TfrmBicosDisponiveis_Main(BicosDisponiveis& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QString::fromUtf8("Bicos disponíveis para utilização no caixa"));
    setMinimumSize(600, 400);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QString::fromUtf8("Selecione abaixo os bicos disponíveis que deseja vincular ao caixa aberto já aberto."), this));
    principal->addWidget(new QLabel(logica_.Caixa + QStringLiteral(" - ") + logica_.Func, this));
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QString::fromUtf8("Código"), QString::fromUtf8("Descrição do Bico"), QStringLiteral("Produto"),
                             QStringLiteral("Encerrante Inicial")});
    lista_->installEventFilter(this);
    principal->addWidget(lista_, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (const auto& [legenda, tecla] : {std::pair{"(F4) Registrar", int(Qt::Key_F4)}, std::pair{"(ESC) Retornar", int(Qt::Key_Escape)}}) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        const int k = tecla;
        connect(b, &QPushButton::clicked, this, [this, k] {
            logica_.FormKeyDown(k, Qt::NoModifier);
            if (logica_.fechado()) done(mrOk);
            else atualize();
        });
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) logica_.selecionada = lista_->indexOfTopLevelItem(item);
    });
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        const int i = lista_->indexOfTopLevelItem(item);
        if (i >= 0) logica_.Linhas[i].Marcado = item->checkState(0) == Qt::Checked;
    });
    atualize();
    lista_->setFocus();
}

void TfrmBicosDisponiveis_Main::atualize() {
    const QSignalBlocker bloqueio(lista_);
    lista_->clear();
    for (const LinhaBicoDisponivel& l : std::as_const(logica_.Linhas)) {
        auto* item = new QTreeWidgetItem(lista_, {l.Codigo, l.Descricao, l.Produto, l.Encerrante});
        item->setCheckState(0, l.Marcado ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(3, Qt::AlignRight);
    }
    if (logica_.selecionada >= 0) lista_->setCurrentItem(lista_->topLevelItem(logica_.selecionada));
}

bool TfrmBicosDisponiveis_Main::eventFilter(QObject* objeto, QEvent* evento) {
    // Space ticks the row and moves on, rather than the list's own selection.
    if (objeto == lista_ && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
        keyPressEvent(static_cast<QKeyEvent*>(evento));
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmBicosDisponiveis_Main::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) {
        if (logica_.fechado()) done(mrOk);
        else atualize();
        return;
    }
    QDialog::keyPressEvent(evento);
}
