#include "cash/movimentos/forms/frmsangria_coleta.h"

#include "cash/movimentos/coleta.h"
#include "cash/movimentos/sangrias.h"
#include "cash/servicos_caixa.h"
#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campoColeta(QWidget* pai, const char* nome, int tamanho, bool senha = false) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(tamanho);
    if (senha) c->setEchoMode(QLineEdit::Password);
    return c;
}

QTableWidget* gradeColeta(QWidget* pai, const char* nome, const QStringList& colunas) {
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(colunas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void celulaColeta(QTableWidget* g, int linha, int coluna, const QString& texto) {
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

}  // namespace

void TfrmSangria_Coleta::Execute(int32_t turno) {
    if (turno <= 0) {
        MostreMensagem(Utf8("Para acessar esta opção, selecione o caixa onde o lançamento será registrado!"));
        return;
    }
    TfrmSangria_Coleta form;
    if (!form.logica().Prepare(turno)) return;
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmSangria_Coleta::TfrmSangria_Coleta(QWidget* pai) : QDialog(pai), logica_(std::make_unique<TelaColeta>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Coleta de valores"));
    setMinimumSize(760, 520);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QStringLiteral("   Coleta de valores"), this));
    paginas_ = new QStackedWidget(this);
    principal->addWidget(paginas_);

    auto* acesso = new QWidget(paginas_);
    auto* fa = new QFormLayout(acesso);
    fa->addRow(new QLabel(QStringLiteral("   ACESSO RESTRITO - Identifique-se"), acesso));
    senhaOperacao_ = campoColeta(acesso, "Acesso_SenhaOperacao", 20, true);
    codigo_ = campoColeta(acesso, "Acesso_CodVendedor", 12);
    nome_ = campoColeta(acesso, "Acesso_Nome", 40);
    nome_->setReadOnly(true);
    senha_ = campoColeta(acesso, "Acesso_Senha", 20, true);
    fa->addRow(Utf8("Senha desta operação"), senhaOperacao_);
    fa->addRow(Utf8("Código"), codigo_);
    fa->addRow(Utf8("Operador"), nome_);
    fa->addRow(Utf8("Senha de acesso"), senha_);
    fa->addRow(new QLabel(QStringLiteral("F4 - Acessar      ESC - Cancelar"), acesso));
    paginas_->addWidget(acesso);

    auto* lista = new QWidget(paginas_);
    auto* vl = new QVBoxLayout(lista);
    vl->addWidget(new QLabel(QStringLiteral("Lista de coletas registradas"), lista));
    bListaRec_ = gradeColeta(lista, "bListaRec", {"Data", "Hora", Utf8("Código"), Utf8("Responsável"), "Empresa", "Valor R$"});
    vl->addWidget(bListaRec_);
    vl->addWidget(new QLabel(QStringLiteral("INSERT - Nova coleta      ENTER - Visualizar      ESC - Sair"), lista));
    paginas_->addWidget(lista);

    auto* cad = new QWidget(paginas_);
    auto* vc = new QVBoxLayout(cad);
    vc->addWidget(new QLabel(QStringLiteral("Lista de sangrias a serem coletadas"), cad));
    bLista_ = gradeColeta(cad, "bLista", {"Data", "Hora", Utf8("Número"), Utf8("Responsável"), "Valor R$", "Ok?"});
    bLista_->installEventFilter(this);
    vc->addWidget(bLista_);
    totalSim_ = new QLabel(cad);
    totalNao_ = new QLabel(cad);
    vc->addWidget(totalSim_);
    vc->addWidget(totalNao_);
    auto* fc = new QFormLayout;
    vc->addLayout(fc);
    empresa_ = new QComboBox(cad);
    empresa_->setObjectName("Empresa");
    fiel_ = campoColeta(cad, "Fiel", 50);
    placa_ = campoColeta(cad, "Placa", 8);
    placa_->setInputMask(QStringLiteral(">AAA-9999;_"));
    guia_ = campoColeta(cad, "GuiaTransporte", 30);
    obs_ = campoColeta(cad, "Observacoes", 200);
    fc->addRow(QStringLiteral("Empresa"), empresa_);
    fc->addRow(QStringLiteral("Fiel"), fiel_);
    fc->addRow(QStringLiteral("Placa"), placa_);
    fc->addRow(QStringLiteral("Guia de transporte"), guia_);
    fc->addRow(Utf8("Observações"), obs_);
    vc->addWidget(new QLabel(Utf8("ESPAÇO - Conferir      F4 - Registrar      F10 - Corrigir valor da sangria      "
                                  "ESC - Cancelar"),
                             cad));
    pnCorrecao_ = new QWidget(cad);
    pnCorrecao_->setObjectName("pnCorrecao");
    auto* fk = new QFormLayout(pnCorrecao_);
    auto* explica = new QLabel(Utf8("Para efetuar a correção do valor de uma sangria, obtenha a senha de autorização "
                                    "informando os códigos abaixo para o setor administrativo."),
                               pnCorrecao_);
    explica->setWordWrap(true);
    fk->addRow(new QLabel(Utf8("   Correção de valor"), pnCorrecao_));
    fk->addRow(explica);
    correcaoNumero_ = new QLabel(pnCorrecao_);
    correcaoErrado_ = new QLabel(pnCorrecao_);
    correcaoPedido_ = new QLabel(pnCorrecao_);
    correcaoChave_ = new QLabel(pnCorrecao_);
    correcaoValor_ = campoColeta(pnCorrecao_, "pnCorrecao_ValorCorreto", 12);
    correcaoSenha_ = campoColeta(pnCorrecao_, "pnCorrecao_Senha", 30);
    fk->addRow(Utf8("1. Número da sangria a ser corrigida"), correcaoNumero_);
    fk->addRow(Utf8("2. Valor lançado incorretamente"), correcaoErrado_);
    fk->addRow(Utf8("3. Valor correto da sangria"), correcaoValor_);
    fk->addRow(Utf8("4. Código do pedido de correção"), correcaoPedido_);
    fk->addRow(Utf8("5. Chave geradora (confirme)"), correcaoChave_);
    fk->addRow(Utf8("Senha de autorização :"), correcaoSenha_);
    fk->addRow(new QLabel(QStringLiteral("F4 - Corrigir      ESC - Cancelar"), pnCorrecao_));
    pnCorrecao_->hide();
    vc->addWidget(pnCorrecao_);
    paginas_->addWidget(cad);

    TelaColeta& l = *logica_;
    connect(senhaOperacao_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaSenhaOperacao(t); });
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaCodigo(t); });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (codigo_->isModified()) logica_->CodVendedorExit();
        codigo_->setModified(false);
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaSenha(t); });
    connect(senha_, &QLineEdit::editingFinished, this, [this] { logica_->SenhaExit(); });
    connect(empresa_, &QComboBox::currentIndexChanged, this, [this](int i) { logica_->definaEmpresa(i); });
    connect(fiel_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaFiel(t); });
    connect(placa_, &QLineEdit::textChanged, this, [this](const QString& t) { logica_->definaPlaca(t); });
    connect(guia_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaGuia(t); });
    connect(obs_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaObservacao(t); });
    connect(correcaoValor_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaValorCorreto(t); });
    connect(correcaoSenha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaSenhaCorrecao(t); });
    l.aoMudar = [this] { atualize(); };
}

TfrmSangria_Coleta::~TfrmSangria_Coleta() = default;

void TfrmSangria_Coleta::carregueLista() {
    QList<ColetaRegistrada> coletas;
    LeiaUltimasColetas(coletas);
    bListaRec_->setRowCount(int(coletas.size()));
    for (int i = 0; i < coletas.size(); ++i) {
        const ColetaRegistrada& c = coletas[i];
        QString data, hora;
        SegundosToDataHoraTextos(c.dataHora, data, hora);
        celulaColeta(bListaRec_, i, 0, data);
        celulaColeta(bListaRec_, i, 1, hora);
        celulaColeta(bListaRec_, i, 2, FormateNumeroSangria(c.numero));
        celulaColeta(bListaRec_, i, 3, c.responsavel);
        celulaColeta(bListaRec_, i, 4, c.empresa);
        celulaColeta(bListaRec_, i, 5, ValorToTextoMilhar(2, c.total));
        bListaRec_->item(i, 0)->setData(Qt::UserRole, QVariant::fromValue<qint64>(c.numero));
    }
    if (!coletas.isEmpty()) bListaRec_->selectRow(int(coletas.size()) - 1);
}

void TfrmSangria_Coleta::carreguePendentes() {
    const QList<SangriaPendente>& p = logica_->pendentes();
    bLista_->setRowCount(int(p.size()));
    for (int i = 0; i < p.size(); ++i) {
        QString data, hora;
        SegundosToDataHoraTextos(p[i].dataHora, data, hora);
        FuncionarioCaixa f;
        celulaColeta(bLista_, i, 0, data);
        celulaColeta(bLista_, i, 1, hora);
        celulaColeta(bLista_, i, 2, FormateNumeroSangria(p[i].numero));
        celulaColeta(bLista_, i, 3,
                     cadastrosCaixa().funcionarioPorCodigoPemu(p[i].responsavel, f) ? f.Nome
                                                                                    : Utf8("(*FUNCIONÁRIO NÃO IDENTIFICADO*)"));
        celulaColeta(bLista_, i, 4, ValorToTextoMilhar(2, p[i].valor));
        celulaColeta(bLista_, i, 5, p[i].conferida ? QStringLiteral("OK") : QString());
    }
}

void TfrmSangria_Coleta::atualize() {
    const TelaColeta& l = *logica_;
    const int pagina = int(l.pagina());
    if (paginas_->currentIndex() != pagina) {
        paginas_->setCurrentIndex(pagina);
        if (l.pagina() == TelaColeta::Pagina::Lista) {
            carregueLista();
            bListaRec_->setFocus();
        }
        if (l.pagina() == TelaColeta::Pagina::Cadastro) {
            empresa_->clear();
            for (const EmpresaColeta& e : l.opcoes().empresas) empresa_->addItem(e.nome);
            fiel_->clear(), placa_->clear(), guia_->clear(), obs_->clear();
            bLista_->setFocus();
        }
    }
    nome_->setText(l.VendedorNome());
    if (l.pagina() == TelaColeta::Pagina::Cadastro) {
        const int atual = bLista_->currentRow();
        carreguePendentes();
        if (atual >= 0) bLista_->selectRow(atual);
        totalSim_->setText(l.TotalConferidas());
        totalNao_->setText(l.TotalNaoConferidas());
        const bool correcao = l.correcaoAberta();
        if (correcao && (pnCorrecao_->isHidden() || correcaoPedido_->text() != l.CorrecaoPedido())) {
            // A new request takes a new answer.
            if (pnCorrecao_->isHidden()) correcaoValor_->clear();
            correcaoSenha_->clear();
            correcaoNumero_->setText(l.CorrecaoNumero());
            correcaoErrado_->setText(l.CorrecaoValorErrado());
            correcaoPedido_->setText(l.CorrecaoPedido());
            correcaoChave_->setText(l.CorrecaoChaveGeradora());
            pnCorrecao_->show();
            correcaoValor_->setFocus();
        } else if (!correcao && !pnCorrecao_->isHidden()) {
            pnCorrecao_->hide();
            bLista_->setFocus();
        }
        for (QWidget* w : std::initializer_list<QWidget*>{bLista_, empresa_, fiel_, placa_, guia_, obs_})
            w->setEnabled(!correcao);
    }
    if (l.resultado() != 0 && isVisible()) done(l.resultado());
}

bool TfrmSangria_Coleta::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == bLista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Space) {
            const int linha = bLista_->currentRow();
            logica_->AltereConferida(linha);
            if (linha + 1 < bLista_->rowCount()) bLista_->selectRow(linha + 1);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // A bar-code reader types the withdrawal's number and Enter.
            if (!digitado_.isEmpty()) logica_->ConfiraNumero(digitado_);
            digitado_.clear();
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && (t[0].isDigit() || t[0] == u'.'))
            digitado_ += t;
        else
            digitado_.clear();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSangria_Coleta::keyPressEvent(QKeyEvent* evento) {
    TelaColeta& l = *logica_;
    // Alt+F4 and the other modified F4 do not close the screen.
    if (evento->key() == Qt::Key_F4 && evento->modifiers() != Qt::NoModifier) return;
    switch (evento->key()) {
        case Qt::Key_F4:
            if (l.correcaoAberta()) l.CorrecaoGo();
            else if (l.pagina() == TelaColeta::Pagina::Acesso) l.AcessoGo();
            else if (l.pagina() == TelaColeta::Pagina::Cadastro) {
                l.definaEmpresa(empresa_->currentIndex());
                l.btnRegistrarClick();
            }
            return;
        case Qt::Key_F10:
            if (l.pagina() == TelaColeta::Pagina::Cadastro && !l.correcaoAberta()) l.AbraCorrecao(bLista_->currentRow());
            return;
        case Qt::Key_Insert:
            if (l.pagina() == TelaColeta::Pagina::Lista) l.NovaColeta();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (l.pagina() == TelaColeta::Pagina::Lista) {
                const int linha = bListaRec_->currentRow();
                ImprimaRelatorioColeta(linha >= 0 ? bListaRec_->item(linha, 0)->data(Qt::UserRole).toLongLong() : 0, true);
                return;
            }
            focusNextChild();
            return;
        case Qt::Key_Escape:
            l.btnCancelClick();
            return;
        default: QDialog::keyPressEvent(evento);
    }
}
