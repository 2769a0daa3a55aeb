#include "dfe/formularios/frmdfe_listagem.h"

#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "dfe/formularios/listagem_dfe.h"
#include "dfe/formularios/reimpressao_dfe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmDFe_Listagem::TfrmDFe_Listagem(ListagemDFe& regras)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), regras_(regras) {
    setObjectName(QString::fromLatin1(NomeForma));
    setMinimumSize(760, 520);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(barraTitulo(regras.Titulo));

    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(8, 4, 8, 0);
    cbQuantidade_ = new QComboBox;
    cbQuantidade_->setObjectName(QStringLiteral("cbQuantidade"));
    for (const int q : ListagemDFe::Quantidades) cbQuantidade_->addItem(QString::number(q) + QStringLiteral(" Registros"));
    cbQuantidade_->setFocusPolicy(Qt::NoFocus);
    topo->addWidget(cbQuantidade_);
    topo->addStretch(1);
    lFiltro_ = new QLabel(QStringLiteral("(TODOS)"));
    lFiltro_->setObjectName(QStringLiteral("lFiltro"));
    topo->addWidget(lFiltro_);
    cbFiltro_ = new QComboBox;
    cbFiltro_->setObjectName(QStringLiteral("cbFiltro"));
    cbFiltro_->setFocusPolicy(Qt::NoFocus);
    topo->addWidget(cbFiltro_);
    v->addLayout(topo);

    bLista_ = new QTableWidget(0, int(ListagemDFe::Cabecalhos.size()));
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels(ListagemDFe::Cabecalhos);
    bLista_->horizontalHeaderItem(6)->setToolTip(QStringLiteral("Situação:\r(N)ormal\r(C)ancelado"));
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setAlternatingRowColors(true);
    bLista_->verticalHeader()->hide();
    bLista_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bLista_->horizontalHeader()->setStretchLastSection(true);
    bLista_->installEventFilter(this);
    v->addWidget(bLista_, 1);

    pnLocalizar_ = new QWidget;
    pnLocalizar_->setObjectName(QStringLiteral("pnLocalizar"));
    auto* loc = new QGridLayout(pnLocalizar_);
    edNumero_ = new QLineEdit;
    edNumero_->setObjectName(QStringLiteral("edNumero"));
    edValor_ = new QLineEdit;
    edValor_->setObjectName(QStringLiteral("edValor"));
    loc->addWidget(new QLabel(QStringLiteral("Nº do documento")), 0, 0);
    loc->addWidget(edNumero_, 0, 1);
    loc->addWidget(new QLabel(QStringLiteral("Valor do documento R$ : ")), 1, 0);
    loc->addWidget(edValor_, 1, 1);
    loc->addWidget(new QLabel(QStringLiteral("F4 - Localizar")), 2, 1);
    edNumero_->installEventFilter(this);
    edValor_->installEventFilter(this);
    connect(edNumero_, &QLineEdit::textEdited, this, [this](const QString& t) {
        regras_.LocalizarNumero = t;
        regras_.LocalizarValor.clear();
        edValor_->clear();
    });
    connect(edValor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        regras_.LocalizarValor = t;
        regras_.LocalizarNumero.clear();
        edNumero_->clear();
    });
    v->addWidget(pnLocalizar_);

    pnXML_ = new QWidget;
    pnXML_->setObjectName(QStringLiteral("pnXML"));
    auto* px = new QVBoxLayout(pnXML_);
    px->addWidget(new QLabel(QStringLiteral("  Visualização do XML gerador do documento fiscal")));
    memoXML_ = new QPlainTextEdit;
    memoXML_->setReadOnly(true);
    memoXML_->setFocusPolicy(Qt::NoFocus);
    px->addWidget(memoXML_);
    v->addWidget(pnXML_, 1);

    auto* det = new QGridLayout;
    det->setContentsMargins(8, 0, 8, 0);
    const auto rotulo = [&](int linha, const QString& texto, QLabel*& valor, const char* nome) {
        det->addWidget(new QLabel(texto), linha, 0);
        valor = new QLabel;
        valor->setObjectName(QString::fromLatin1(nome));
        det->addWidget(valor, linha, 1);
    };
    rotulo(0, QStringLiteral("Nome do cliente:"), lCliente_, "lCliente");
    rotulo(1, QStringLiteral("Placa:"), lPlaca_, "lPlaca");
    rotulo(2, QStringLiteral("Vendedor:"), lVendedor_, "lVendedor");
    rotulo(3, QStringLiteral("Responsável:"), lResponsavel_, "lResponsavel");
    rotulo(4, QStringLiteral("Turno:"), lTurno_, "lTurno");
    v->addLayout(det);

    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(8, 4, 8, 8);
    if (regras.Modo == 0) rodape->addWidget(new QLabel(QStringLiteral("F1 - Exibir XML")));
    rodape->addWidget(new QLabel(regras.Acao));
    rodape->addWidget(new QLabel(QStringLiteral("ESPAÇO - Localizar")));
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("ESC - Retornar")));
    v->addLayout(rodape);

    connect(bLista_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (preenchendo_) return;
        regras_.Selecionada = linha;
        mostre();
    });
    connect(cbQuantidade_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (preenchendo_) return;
        regras_.MudeQuantidade(ListagemDFe::Quantidades.value(i, 200));
        preencha();
    });
    connect(cbFiltro_, &QComboBox::activated, this, [this](int i) {
        regras_.MudeFiltro(cbFiltro_->itemText(i));
        preencha();
    });
    setFocusPolicy(Qt::StrongFocus);
    preencha();
}

void TfrmDFe_Listagem::preencha() {
    preenchendo_ = true;
    bLista_->setRowCount(int(regras_.Linhas.size()));
    for (int i = 0; i < regras_.Linhas.size(); ++i) {
        const LinhaListagemDFe& l = regras_.Linhas.at(i);
        for (int c = 0; c < ListagemDFe::Cabecalhos.size(); ++c) {
            auto* item = new QTableWidgetItem(l.coluna(c));
            if (c == 6 && l.Cancelado) item->setForeground(Qt::red);
            if (c == 7 || c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bLista_->setItem(i, c, item);
        }
    }
    if (!regras_.Estacoes.isEmpty() && cbFiltro_->count() != regras_.Estacoes.size()) {
        cbFiltro_->clear();
        cbFiltro_->addItems(regras_.Estacoes);
    }
    preenchendo_ = false;
    mostre();
}

void TfrmDFe_Listagem::mostre() {
    preenchendo_ = true;
    if (regras_.Selecionada >= 0 && bLista_->currentRow() != regras_.Selecionada)
        bLista_->setCurrentCell(regras_.Selecionada, 0);
    preenchendo_ = false;
    const bool filtro = !regras_.Estacoes.isEmpty();
    lFiltro_->setVisible(filtro);
    cbFiltro_->setVisible(filtro);
    lFiltro_->setText(regras_.Filtro.isEmpty() ? QStringLiteral("(TODOS)") : regras_.Filtro);
    const ListagemDFe::Detalhes d = regras_.DetalhesSelecionada();
    lCliente_->setText(d.Cliente);
    lCliente_->setStyleSheet(d.ClienteNaoIdentificado ? QStringLiteral("color: #b8a000") : QString());
    lPlaca_->setText(d.Placa);
    lPlaca_->setStyleSheet(d.PlacaNaoInformada ? QStringLiteral("color: #b8a000") : QString());
    lVendedor_->setText(d.Vendedor);
    lResponsavel_->setText(d.Responsavel);
    lTurno_->setText(d.Turno);
    const bool localizar = pnLocalizar_->isVisible();
    pnLocalizar_->setVisible(regras_.PainelLocalizar);
    if (regras_.PainelLocalizar && !localizar) {
        edNumero_->clear();
        edValor_->clear();
        edNumero_->setFocus();
    } else if (!regras_.PainelLocalizar && localizar) {
        bLista_->setFocus();
    }
    pnXML_->setVisible(regras_.PainelXML);
    if (regras_.PainelXML && regras_.Selecionada >= 0) memoXML_->setPlainText(regras_.Linhas.at(regras_.Selecionada).XML);
    if (regras_.Resultado != 0) done(1);
}

bool TfrmDFe_Listagem::encerrado() const { return regras_.Resultado != 0; }

void TfrmDFe_Listagem::escape() {
    regras_.Escape();
    mostre();
}

bool TfrmDFe_Listagem::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == edNumero_ || objeto == edValor_) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                auto* campo = static_cast<QLineEdit*>(objeto);
                if (campo->text().trimmed().isEmpty()) (campo == edNumero_ ? edValor_ : edNumero_)->setFocus();
                else regras_.Localize();
                mostre();
                return true;
            }
            if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
                keyPressEvent(k);
                return true;
            }
        } else if (objeto == bLista_) {
            const int t = k->key();
            if (t == Qt::Key_F1 || t == Qt::Key_F4 || t == Qt::Key_Space || t == Qt::Key_Escape || t == Qt::Key_Return ||
                t == Qt::Key_Enter) {
                keyPressEvent(k);
                return true;
            }
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmDFe_Listagem::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F1: regras_.F1(); break;
    case Qt::Key_F4:
        regras_.F4();
        if (regras_.PainelLocalizar && regras_.LocalizarNumero.isEmpty() && regras_.LocalizarValor.isEmpty())
            edNumero_->selectAll();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (regras_.Modo == 0 && !regras_.PainelLocalizar) regras_.Reimprima();
        break;
    case Qt::Key_Space:
        if (!regras_.PainelLocalizar) regras_.Espaco();
        break;
    case Qt::Key_Escape: regras_.Escape(); break;
    default: FormularioModal::keyPressEvent(evento); return;
    }
    mostre();
}

void ExibaUltimosDocumentos(int modo, const ServicosListagemDFe& s) {
    static bool aberta = false;
    if (aberta) return;
    const EstadoMain& m = frmMain();
    if (modo == 1) {
        if (s.turno <= 0 || (s.CaixaIndisponivel && s.CaixaIndisponivel())) return;
        if (!m.ModoNFCe() && !m.ModoSAT()) return;
    } else if (!m.ModoDFe()) {
        return;
    }
    ListagemDFe regras(modo, s.turno);
    if (modo == 1 && !regras.CancelamentoPDV) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rPara realizar o cancelamento do DFe no caixa é necessário habilitá-la nas "
                                      "configurações do Módulo Gerencial no seguinte caminho:\r\rUtilitários > "
                                      "Configurações > Módulo PDV > Módulo PDV/DFe > Geral."));
        return;
    }
    regras.DentroDeCaixa = [t = s.turno] { return t > 0; };
    regras.CaixaIndisponivel = s.CaixaIndisponivel;
    regras.SenhaResponsavel = s.SenhaResponsavel;
    regras.CanceleCupom = s.CanceleCupom;
    regras.Reimpressao = [](int32_t id) { ExibaReimpressaoDFe(id, 0, true); };
    if (!regras.Carregue()) return;
    aberta = true;
    {
        TfrmDFe_Listagem forma(regras);
        operador().exibaModal(forma, QString::fromLatin1(TfrmDFe_Listagem::NomeForma));
    }
    aberta = false;
}

int32_t ExibaListaInformada(int modo, const QList<int32_t>& cupons) {
    if (modo != 2 || cupons.isEmpty()) return 0;
    ListagemDFe regras(modo, 0, cupons);
    if (!regras.Carregue()) return 0;
    {
        TfrmDFe_Listagem forma(regras);
        operador().exibaModal(forma, QString::fromLatin1(TfrmDFe_Listagem::NomeForma));
    }
    return regras.ValorRetorno;
}
