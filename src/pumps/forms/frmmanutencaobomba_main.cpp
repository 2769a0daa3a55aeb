#include "pumps/forms/frmmanutencaobomba_main.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/descontinuidade_encerrante.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campoManutencao(QWidget* pai, const char* nome, bool somenteLeitura = false) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QStringList itensLista(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

}  // namespace

TfrmManutencaoBomba_Main::TfrmManutencaoBomba_Main(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Manutenção de bombas"));
    auto* l = new QVBoxLayout(this);
    auto* cab = new QGridLayout;
    data_ = campoManutencao(this, "edtData", true);
    hora_ = campoManutencao(this, "edtHora", true);
    funcionario_ = campoManutencao(this, "edtFuncionario", true);
    funcionario_->setFocusPolicy(Qt::NoFocus);
    senha_ = campoManutencao(this, "edtSenha");
    senha_->setEchoMode(QLineEdit::Password);
    laudo_ = campoManutencao(this, "edtNumeroLaudo");
    laudo_->setMaxLength(20);
    empresa_ = campoManutencao(this, "edtEmpresa");
    empresa_->setMaxLength(50);
    cnpj_ = campoManutencao(this, "edtCNPJ");
    cnpj_->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    tecnico_ = campoManutencao(this, "edtTecnico");
    tecnico_->setMaxLength(50);
    cpf_ = campoManutencao(this, "edtCPF");
    cpf_->setInputMask(QStringLiteral("999.999.999-99;_"));
    const auto linha = [&](int r, int c, const QString& rotulo, QWidget* w) {
        cab->addWidget(new QLabel(rotulo, this), r, c * 2);
        cab->addWidget(w, r, c * 2 + 1);
    };
    linha(0, 0, QStringLiteral("Data"), data_);
    linha(0, 1, QStringLiteral("Hora"), hora_);
    linha(1, 0, QStringLiteral("Funcionário(a)"), funcionario_);
    linha(1, 1, QStringLiteral("Senha"), senha_);
    linha(2, 0, QStringLiteral("Número da intervenção"), laudo_);
    linha(3, 0, QStringLiteral("Empresa interventora"), empresa_);
    linha(3, 1, QStringLiteral("CNPJ"), cnpj_);
    linha(4, 0, QStringLiteral("Técnico responsável"), tecnico_);
    linha(4, 1, QStringLiteral("CPF"), cpf_);
    l->addLayout(cab);

    bicos_ = new QTableWidget(0, 5, this);
    bicos_->setObjectName(QStringLiteral("bListaBicos"));
    bicos_->setHorizontalHeaderLabels({QStringLiteral("Bico"), QStringLiteral("Encerrante anterior"),
                                       QStringLiteral("Encerrante posterior"), QStringLiteral("Diferença"),
                                       QStringLiteral("Motivo da intervenção")});
    bicos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bicos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bicos_->setSelectionMode(QAbstractItemView::SingleSelection);
    bicos_->horizontalHeader()->setStretchLastSection(true);
    bicos_->verticalHeader()->hide();
    l->addWidget(bicos_, 1);
    connect(bicos_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { abraBico(r); });

    pnManutencao_ = new QGroupBox(QStringLiteral("   Manutenção de bico de abastecimento"), this);
    pnManutencao_->setObjectName(QStringLiteral("pnManutencao"));
    auto* p = new QFormLayout(pnManutencao_);
    edtBico_ = campoManutencao(pnManutencao_, "edtBico", true);
    edtMotivo_ = campoManutencao(pnManutencao_, "edtMotivo");
    edtMotivo_->setMaxLength(100);
    edtJustificativa_ = campoManutencao(pnManutencao_, "edtJustificativa");
    edtJustificativa_->setMaxLength(144);
    edtMedidas_ = campoManutencao(pnManutencao_, "edtMedidasAdotadas");
    edtMedidas_->setMaxLength(144);
    edtRemovido_ = campoManutencao(pnManutencao_, "edtLacresRemovidos");
    edtAplicado_ = campoManutencao(pnManutencao_, "edtLacresAplicados");
    removidos_ = new QListWidget(pnManutencao_);
    removidos_->setObjectName(QStringLiteral("bListaRemovidos"));
    aplicados_ = new QListWidget(pnManutencao_);
    aplicados_->setObjectName(QStringLiteral("bListaAplicados"));
    removidos_->setMaximumHeight(70);
    aplicados_->setMaximumHeight(70);
    edtDescricao_ = campoManutencao(pnManutencao_, "edtDescricao", true);
    edtDescricao_->setFocusPolicy(Qt::NoFocus);
    edtBomba_ = campoManutencao(pnManutencao_, "edtBomba", true);
    edtBomba_->setFocusPolicy(Qt::NoFocus);
    edtAnterior_ = campoManutencao(pnManutencao_, "edtEncerranteAnterior", true);
    edtPosterior_ = campoManutencao(pnManutencao_, "edtEncerrantePosterior", true);
    edtDiferenca_ = campoManutencao(pnManutencao_, "edtDiferenca", true);
    edtDiferenca_->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {edtAnterior_, edtPosterior_, edtDiferenca_}) e->setAlignment(Qt::AlignRight);
    edtBomba_->setMaximumWidth(60);
    auto* bico = new QGridLayout;
    const auto par = [this, bico](int linha, int coluna, const QString& rotulo, QLineEdit* e) {
        bico->addWidget(new QLabel(rotulo, pnManutencao_), linha, coluna * 2);
        bico->addWidget(e, linha, coluna * 2 + 1);
    };
    par(0, 0, QStringLiteral("Bico"), edtBico_);
    par(0, 1, QStringLiteral("Descrição"), edtDescricao_);
    par(0, 2, QStringLiteral("Bomba"), edtBomba_);
    par(1, 0, QStringLiteral("Encerrante anterior"), edtAnterior_);
    par(1, 1, QStringLiteral("Encerrante posterior"), edtPosterior_);
    par(1, 2, QStringLiteral("Diferença"), edtDiferenca_);
    p->addRow(bico);
    p->addRow(QStringLiteral("Motivo"), edtMotivo_);
    p->addRow(new QLabel(QStringLiteral("Justificativa da ocorrência (o que levou a descontinuidade de encerrantes)"),
                         pnManutencao_));
    p->addRow(edtJustificativa_);
    p->addRow(new QLabel(QStringLiteral("Medidas adotadas para correção da ocorrência"), pnManutencao_));
    p->addRow(edtMedidas_);
    auto* lacres = new QGridLayout;
    lacres->addWidget(new QLabel(QStringLiteral("Lacres removidos"), pnManutencao_), 0, 0);
    lacres->addWidget(new QLabel(QStringLiteral("Lacres aplicados"), pnManutencao_), 0, 1);
    lacres->addWidget(edtRemovido_, 1, 0);
    lacres->addWidget(edtAplicado_, 1, 1);
    lacres->addWidget(removidos_, 2, 0);
    lacres->addWidget(aplicados_, 2, 1);
    p->addRow(lacres);
    auto* confirmaBico = new QPushButton(QStringLiteral("F4 - Confirmar"), pnManutencao_);
    p->addRow(confirmaBico);
    pnManutencao_->hide();
    l->addWidget(pnManutencao_);
    connect(confirmaBico, &QPushButton::clicked, this, [this] { confirmeBico(); });
    const auto lacre = [this](QLineEdit* e, QListWidget* lista) {
        connect(e, &QLineEdit::returnPressed, this, [this, e, lista] {
            QStringList l = itensLista(lista);
            if (!ManutencaoBomba::AdicioneLacre(l, e->text())) {
                lista->setFocus();
                return;
            }
            lista->clear();
            lista->addItems(l);
            e->clear();
        });
    };
    lacre(edtRemovido_, removidos_);
    lacre(edtAplicado_, aplicados_);

    auto* botoes = new QHBoxLayout;
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    auto* salvar = new QPushButton(QStringLiteral("F4 - Confirmar"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    botoes->addWidget(retornar);
    botoes->addStretch(1);
    botoes->addWidget(salvar);
    l->addLayout(botoes);
    connect(retornar, &QPushButton::clicked, this, [this] { reject(); });
    // The fields a new maintenance types (read-only for a discontinuity's register).
    connect(funcionario_, &QLineEdit::editingFinished, this, [this] {
        if (logica_.descontinuidade || logica_.visualizando || !funcionario_->isModified()) return;
        funcionario_->setModified(false);
        if (logica_.codigoPemuFuncionario > 0) return;
        logica_.FuncionarioExit(funcionario_->text());
        funcionario_->setText(logica_.nomeFuncionario);
    });
    connect(funcionario_, &QLineEdit::textEdited, this, [this] {
        logica_.indiceFuncionario = logica_.codigoPemuFuncionario = 0;
    });
    connect(edtBico_, &QLineEdit::textEdited, this, [this] {
        logica_.painel = ManutencaoBomba::Painel();
        for (QLineEdit* e : {edtDescricao_, edtBomba_, edtAnterior_, edtPosterior_, edtDiferenca_, edtMotivo_,
                             edtRemovido_, edtAplicado_})
            e->clear();
        removidos_->clear();
        aplicados_->clear();
    });
    connect(edtBico_, &QLineEdit::editingFinished, this, [this] {
        if (logica_.descontinuidade || !edtBico_->isModified()) return;
        edtBico_->setModified(false);
        logica_.painel.bico.justificativa = edtJustificativa_->text();
        logica_.painel.bico.medidas = edtMedidas_->text();
        if (!logica_.BicoExit(edtBico_->text())) {
            if (logica_.painel.bico.indice <= 0 && logica_.campoFoco != QLatin1String("edtBico")) edtBico_->clear();
            edtBico_->setFocus();
            edtBico_->selectAll();
            return;
        }
        mostrePainel();
        foque(logica_.campoFoco);
    });
    connect(edtPosterior_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.PosteriorChange(t);
        edtDiferenca_->setText(logica_.painel.diferenca);
    });
    connect(edtPosterior_, &QLineEdit::editingFinished, this, [this] {
        if (edtPosterior_->isReadOnly() || edtPosterior_->text().trimmed().isEmpty()) return;
        edtPosterior_->setText(FormateTextoMilhar(edtPosterior_->text(), 3));
        logica_.PosteriorChange(edtPosterior_->text());
    });
    connect(edtAnterior_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.painel.anterior = t; });
    connect(salvar, &QPushButton::clicked, this, [this] { salve(); });
    setMinimumSize(760, 560);
}

bool TfrmManutencaoBomba_Main::prepareNovo() {
    if (!logica_.btnNovoClick()) return false;
    for (QLineEdit* e : {data_, hora_, funcionario_}) e->setReadOnly(false);
    funcionario_->setFocusPolicy(Qt::StrongFocus);
    edtBico_->setReadOnly(false);
    edtAnterior_->setReadOnly(false);
    atualize();
    foque(logica_.campoFoco);
    return true;
}

void TfrmManutencaoBomba_Main::mostrePainel() {
    const ManutencaoBomba::Painel& p = logica_.painel;
    edtDescricao_->setText(p.bico.descricao);
    edtBomba_->setText(p.bico.bomba > 0 ? QString::number(p.bico.bomba) : QString());
    edtAnterior_->setText(p.anterior);
    edtPosterior_->setText(p.posterior);
    edtPosterior_->setReadOnly(p.posteriorLido);
    edtPosterior_->setFocusPolicy(p.posteriorLido ? Qt::NoFocus : Qt::StrongFocus);
    edtDiferenca_->setText(p.diferenca);
    edtMotivo_->setText(p.bico.motivo);
    edtJustificativa_->setText(p.bico.justificativa);
    edtMedidas_->setText(p.bico.medidas);
}

void TfrmManutencaoBomba_Main::abraBicoNovo() {
    logica_.painel = ManutencaoBomba::Painel();
    edtBico_->clear();
    removidos_->clear();
    aplicados_->clear();
    mostrePainel();
    edtPosterior_->setReadOnly(false);
    pnManutencao_->show();
    edtBico_->setFocus();
}

void TfrmManutencaoBomba_Main::abandone() {
    if (logica_.modificado &&
        MostreDialogoMensagem(TituloDaAplicacao(),
                              QStringLiteral("Alguns dados foram modificados. Deseja realmente abandonar a digitação da "
                                             "manutenção?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    QDialog::reject();
}

void TfrmManutencaoBomba_Main::atualize() {
    data_->setText(logica_.data);
    hora_->setText(logica_.hora);
    funcionario_->setText(logica_.nomeFuncionario);
    laudo_->setText(logica_.numeroLaudo);
    empresa_->setText(logica_.empresa);
    tecnico_->setText(logica_.tecnico);
    if (logica_.visualizando) {
        cnpj_->setText(logica_.cnpj);
        cpf_->setText(logica_.cpf);
        for (QLineEdit* e : {senha_, laudo_, empresa_, cnpj_, tecnico_, cpf_}) e->setReadOnly(true);
    }
    bicos_->setRowCount(int(logica_.bicos.size()));
    for (int i = 0; i < int(logica_.bicos.size()); ++i) {
        const ManutencaoBomba::Bico& b = logica_.bicos[size_t(i)];
        const QStringList c{IntToStrZeros(3, b.numero), ValorToTextoMilhar(3, b.anterior), ValorToTextoMilhar(3, b.posterior),
                            ValorToTextoMilhar(3, b.diferenca), b.motivo};
        for (int j = 0; j < c.size(); ++j) {
            auto* item = new QTableWidgetItem(c[j]);
            if (j > 0 && j < 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bicos_->setItem(i, j, item);
        }
    }
    if (bicos_->currentRow() < 0 && bicos_->rowCount() > 0) bicos_->selectRow(0);
}

void TfrmManutencaoBomba_Main::leiaCampos() {
    if (!logica_.descontinuidade) {
        logica_.data = data_->text();
        logica_.hora = hora_->text();
    }
    logica_.senha = senha_->text();
    logica_.numeroLaudo = laudo_->text();
    logica_.empresa = empresa_->text();
    logica_.cnpj = cnpj_->text();
    logica_.tecnico = tecnico_->text();
    logica_.cpf = cpf_->text();
}

void TfrmManutencaoBomba_Main::foque(const QString& campo) {
    if (campo.isEmpty()) return;
    if (QWidget* w = findChild<QWidget*>(campo)) w->setFocus();
}

void TfrmManutencaoBomba_Main::abraBico(int linha) {
    if (!logica_.descontinuidade) return;
    if (linha < 0 || linha >= int(logica_.bicos.size()) || logica_.bicos[size_t(linha)].numero <= 0) return;
    const ManutencaoBomba::Bico& b = logica_.bicos[size_t(linha)];
    linhaPainel_ = linha;
    edtBico_->setText(IntToStrZeros(3, b.numero));
    edtDescricao_->setText(b.descricao);
    edtBomba_->setText(b.bomba > 0 ? QString::number(b.bomba) : QString());
    edtAnterior_->setText(ValorToTextoMilhar(3, b.anterior));
    edtPosterior_->setText(ValorToTextoMilhar(3, b.posterior));
    edtDiferenca_->setText(ValorToTextoMilhar(3, b.diferenca));
    edtMotivo_->setText(b.motivo);
    edtJustificativa_->setText(b.justificativa);
    edtMedidas_->setText(b.medidas);
    removidos_->clear();
    removidos_->addItems(b.removidos);
    aplicados_->clear();
    aplicados_->addItems(b.aplicados);
    pnManutencao_->show();
    edtMotivo_->setFocus();
    edtMotivo_->selectAll();
}

void TfrmManutencaoBomba_Main::confirmeBico() {
    if (!logica_.descontinuidade) {
        logica_.painel.anterior = edtAnterior_->text();
        if (!logica_.ConfirmeBicoNovo(edtMotivo_->text(), edtJustificativa_->text(), edtMedidas_->text(),
                                      itensLista(removidos_), itensLista(aplicados_))) {
            foque(logica_.campoFoco);
            return;
        }
        linhaPainel_ = int(logica_.bicos.size()) - 1;
    } else if (!logica_.ConfirmeBico(linhaPainel_, edtMotivo_->text(), edtJustificativa_->text(), edtMedidas_->text(),
                              itensLista(removidos_), itensLista(aplicados_))) {
        foque(logica_.campoFoco);
        return;
    }
    pnManutencao_->hide();
    atualize();
    bicos_->selectRow(linhaPainel_);
    bicos_->setFocus();
}

void TfrmManutencaoBomba_Main::salve() {
    leiaCampos();
    if (logica_.btnSalvarClick()) {
        accept();
        return;
    }
    atualize();
    if (logica_.empresa.isEmpty()) empresa_->clear();
    if (logica_.cnpj.isEmpty()) cnpj_->clear();
    foque(logica_.campoFoco);
}

void TfrmManutencaoBomba_Main::keyPressEvent(QKeyEvent* evento) {
    if (logica_.visualizando) {
        if (evento->key() == Qt::Key_Escape) QDialog::reject();
        return;
    }
    if (!logica_.descontinuidade && bicos_->hasFocus() && !pnManutencao_->isVisible()) {
        if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_Insert) {
            abraBicoNovo();
            return;
        }
        if (evento->key() == Qt::Key_Delete) {
            if (logica_.RemovaBico(bicos_->currentRow())) atualize();
            return;
        }
    }
    switch (evento->key()) {
    case Qt::Key_F4:
        if (evento->modifiers() != Qt::NoModifier) return;
        if (pnManutencao_->isVisible()) confirmeBico();
        else salve();
        return;
    case Qt::Key_Escape:
        if (pnManutencao_->isVisible()) {
            pnManutencao_->hide();
            bicos_->setFocus();
        } else {
            reject();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (bicos_->hasFocus()) {
            abraBico(bicos_->currentRow());
            return;
        }
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TfrmManutencaoBomba_Main::reject() {
    if (logica_.visualizando) QDialog::reject();
    else if (logica_.descontinuidade) logica_.Retorne();
    else abandone();
}

namespace {

// The list page: Home, End, Page Up/Down and the arrows move over the stored maintenances.
class ListaManutencoesForm final : public QDialog {
public:
    explicit ListaManutencoesForm(bool somenteConsulta) : somenteConsulta_(somenteConsulta) {
        setObjectName(QStringLiteral("TfrmManutencaoBomba_Lista"));
        setWindowTitle(QStringLiteral("Manutenção de bombas"));
        auto* l = new QVBoxLayout(this);
        grade_ = new QTableWidget(0, 4, this);
        grade_->setObjectName(QStringLiteral("bLista"));
        grade_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Número do laudo"),
                                           QStringLiteral("Empresa interventora")});
        grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade_->setSelectionMode(QAbstractItemView::SingleSelection);
        grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grade_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        grade_->verticalHeader()->hide();
        grade_->installEventFilter(this);
        l->addWidget(grade_, 1);
        auto* botoes = new QHBoxLayout;
        auto* sair = new QPushButton(QStringLiteral("ESC - Sair"), this);
        auto* ver = new QPushButton(QStringLiteral("Enter - Visualizar"), this);
        auto* novo = new QPushButton(QStringLiteral("F2 - Novo"), this);
        novo->setObjectName(QStringLiteral("btnNovo"));
        novo->setVisible(!somenteConsulta_);
        botoes->addWidget(sair);
        botoes->addStretch(1);
        botoes->addWidget(novo);
        botoes->addWidget(ver);
        l->addLayout(botoes);
        connect(sair, &QPushButton::clicked, this, &QDialog::reject);
        connect(ver, &QPushButton::clicked, this, [this] { visualize(); });
        connect(novo, &QPushButton::clicked, this, [this] { registreNova(); });
        connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { visualize(); });
        connect(grade_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
            if (!preenchendo_ && r >= 0) lista_.linhaAtual = r;
        });
        setMinimumSize(640, 480);
        lista_.UltimaPagina();
        mostre();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != grade_ || evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
        auto* k = static_cast<QKeyEvent*>(evento);
        const int ultima = int(lista_.linhas.size()) - 1;
        switch (k->key()) {
        case Qt::Key_Home: lista_.PrimeiraPagina(); break;
        case Qt::Key_End:
        case Qt::Key_F5: lista_.UltimaPagina(); break;
        case Qt::Key_PageDown:
            if (lista_.linhaAtual != ultima) return false;
            lista_.ProximaPagina();
            break;
        case Qt::Key_PageUp:
            if (lista_.linhaAtual != 0) return false;
            lista_.PaginaAnterior();
            break;
        case Qt::Key_Down:
            if (lista_.linhaAtual != ultima) return false;
            lista_.ProximaLinha();
            break;
        case Qt::Key_Up:
            if (lista_.linhaAtual != 0) return false;
            lista_.LinhaAnterior();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: visualize(); return true;
        case Qt::Key_F2:
        case Qt::Key_Insert: registreNova(); return true;
        default: return false;
        }
        mostre();
        return true;
    }

private:
    void mostre() {
        preenchendo_ = true;
        grade_->setRowCount(int(lista_.linhas.size()));
        for (int i = 0; i < int(lista_.linhas.size()); ++i) {
            const ListaManutencoes::Linha& x = lista_.linhas[size_t(i)];
            const QStringList c{x.data, x.hora, x.laudo, x.empresa};
            for (int j = 0; j < c.size(); ++j) grade_->setItem(i, j, new QTableWidgetItem(c[j]));
        }
        if (lista_.linhaAtual >= 0) grade_->selectRow(lista_.linhaAtual);
        preenchendo_ = false;
    }
    void visualize() {
        if (lista_.chaveAtual() <= 0) return;
        TfrmManutencaoBomba_Main form;
        if (!form.logica().MostreManutencao(lista_.chaveAtual())) return;
        form.atualize();
        operador().exibaModal(form, QLatin1String(TfrmManutencaoBomba_Main::NomeForma));
        grade_->setFocus();
    }
    // F2 - Novo: pending fuelings that refuse it close the list too.
    void registreNova() {
        if (somenteConsulta_) return;
        TfrmManutencaoBomba_Main form;
        if (!form.prepareNovo()) {
            QDialog::reject();
            return;
        }
        operador().exibaModal(form, QLatin1String(TfrmManutencaoBomba_Main::NomeForma));
        if (form.logica().chave > 0) {
            lista_.UltimaPagina();
            mostre();
        }
        grade_->setFocus();
    }
    bool somenteConsulta_ = false;
    ListaManutencoes lista_;
    QTableWidget* grade_ = nullptr;
    bool preenchendo_ = false;
};

}  // namespace

void TfrmManutencaoBomba_Main::Execute(bool somenteConsulta) {
    if (!frmMain().BDServerConectado) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rA conexão do FIREBIRD com o banco de dados PEMUPDV_SERVER.FDB NÃO está "
                                        "ativa impossibilitando a utilização deste recurso!"));
        return;
    }
    ListaManutencoesForm form(somenteConsulta);
    operador().exibaModal(form, QStringLiteral("TfrmManutencaoBomba_Lista"));
}

bool TfrmManutencaoBomba_Main::ExecuteDescontinuidade(int32_t caixa, const DescontinuidadeEncerrante& declaracao) {
    if (!frmMain().BDServerConectado) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rA conexão do FIREBIRD com o banco de dados PEMUPDV_SERVER.FDB NÃO está "
                                        "ativa impossibilitando a utilização deste recurso!"));
        return false;
    }
    TfrmManutencaoBomba_Main form;
    if (!form.logica().PrepareDescontinuidade(declaracao, caixa)) return false;
    form.atualize();
    form.senha_->setFocus();
    operador().exibaModal(form, QLatin1String(NomeForma));
    return form.logica().chave > 0;
}
