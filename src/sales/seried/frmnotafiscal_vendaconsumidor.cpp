#include "sales/seried/frmnotafiscal_vendaconsumidor.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "sales/seried/registro_notas_serie_d.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* tabelaNSD(const QStringList& titulos, QWidget* pai) {
    auto* t = new QTableWidget(0, int(titulos.size()), pai);
    t->setHorizontalHeaderLabels(titulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void celulaNSD(QTableWidget* t, int linha, int coluna, const QString& texto, bool direita = false) {
    auto* i = new QTableWidgetItem(texto);
    if (direita) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(linha, coluna, i);
}

}  // namespace

void TfrmNotaFiscal_VendaConsumidor::ExibaNotaFiscal(int32_t caixa,
                                                     std::function<void(RegistroNotasSerieD&, int32_t bico)> abastecimentos) {
    if (!frmMain().BDLocalConectado) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rA conexão do FIREBIRD com o banco de dados PEMUPDV.FDB NÃO está ativa "
                                      "impossibilitando a utilização deste recurso!"));
        return;
    }
    RegistroNotasSerieD logica(caixa, std::move(abastecimentos));
    logica.UltimaPagina();
    TfrmNotaFiscal_VendaConsumidor forma(logica);
    operador().exibaModal(forma, QString::fromLatin1(Nome));
}

QLineEdit* TfrmNotaFiscal_VendaConsumidor::campo(const QString& nome, int maximo) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    e->installEventFilter(this);
    return e;
}

TfrmNotaFiscal_VendaConsumidor::TfrmNotaFiscal_VendaConsumidor(RegistroNotasSerieD& logica, QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setObjectName(QString::fromLatin1(Nome));
    setWindowTitle(QStringLiteral("Nota fiscal de venda ao consumidor"));
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QStackedWidget(this);
    raiz->addWidget(paginas_);

    auto* paginaLista = new QWidget(paginas_);
    auto* l = new QVBoxLayout(paginaLista);
    lista_ = tabelaNSD({QStringLiteral("Nº Nota"), QStringLiteral("Série"), QStringLiteral("Sub-Série"),
                        QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Total R$")},
                       paginaLista);
    lista_->installEventFilter(this);
    lista_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    l->addWidget(lista_);
    auto* teclasLista = new QHBoxLayout;
    for (const char* t : {"F2 - Novo", "Enter - Visualizar", "ESC - Sair"})
        teclasLista->addWidget(new QLabel(QString::fromUtf8(t), paginaLista));
    l->addLayout(teclasLista);
    paginas_->addWidget(paginaLista);

    auto* paginaEditor = new QWidget(paginas_);
    auto* ed = new QVBoxLayout(paginaEditor);
    auto* g = new QGridLayout;
    vendedor_ = campo(QStringLiteral("edtVendedor"), 45);
    senha_ = campo(QStringLiteral("edtSenha"), 8);
    senha_->setEchoMode(QLineEdit::Password);
    cliente_ = campo(QStringLiteral("edtCliente"), 45);
    cpfCnpj_ = campo(QStringLiteral("edtCPFCNPJ"), 18);
    numero_ = campo(QStringLiteral("edtNumero"), 8);
    data_ = campo(QStringLiteral("edtData"), 10);
    modelo_ = campo(QStringLiteral("edtModelo"), 2);
    serie_ = campo(QStringLiteral("edtSerie"), 4);
    modelo_->setEnabled(false);
    serie_->setEnabled(false);
    subserie_ = campo(QStringLiteral("edtSubSerie"), 3);
    cfop_ = campo(QStringLiteral("edtCFOP"), 4);
    cst_ = campo(QStringLiteral("edtCST"), 3);
    rotuloDocumento_ = new QLabel(this);
    situacao_ = new QLabel(this);
    g->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 0, 0);
    g->addWidget(vendedor_, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Senha"), this), 0, 4);
    g->addWidget(senha_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    g->addWidget(cliente_, 1, 1, 1, 3);
    g->addWidget(rotuloDocumento_, 1, 4);
    g->addWidget(cpfCnpj_, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Número"), this), 2, 0);
    g->addWidget(numero_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 2, 2);
    g->addWidget(data_, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Situação"), this), 2, 4);
    g->addWidget(situacao_, 2, 5);
    g->addWidget(new QLabel(QStringLiteral("Modelo"), this), 3, 0);
    g->addWidget(modelo_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Série"), this), 3, 2);
    g->addWidget(serie_, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Sub-Série"), this), 3, 4);
    g->addWidget(subserie_, 3, 5);
    g->addWidget(new QLabel(QStringLiteral("CFOP"), this), 4, 0);
    g->addWidget(cfop_, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("CST"), this), 4, 2);
    g->addWidget(cst_, 4, 3);
    ed->addLayout(g);
    auto* entrada = new QHBoxLayout;
    codigo_ = campo(QStringLiteral("edtCodigo"), 14);
    descricao_ = campo(QStringLiteral("edtDescricao"), 0);
    descricao_->setReadOnly(true);
    descricao_->setFocusPolicy(Qt::NoFocus);
    quantidade_ = campo(QStringLiteral("edtQuantidade"), 12);
    total_ = campo(QStringLiteral("edtTotal"), 14);
    entrada->addWidget(codigo_, 2);
    entrada->addWidget(descricao_, 4);
    entrada->addWidget(quantidade_, 1);
    entrada->addWidget(total_, 1);
    ed->addLayout(entrada);
    itens_ = tabelaNSD({QStringLiteral("Código"), QStringLiteral("Descrição do produto/serviço"),
                        QStringLiteral("Preço Unitário"), QStringLiteral("Quantidade"), QStringLiteral("Total R$")},
                       paginaEditor);
    itens_->installEventFilter(this);
    itens_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ed->addWidget(itens_);
    motivo_ = new QLabel(paginaEditor);
    motivo_->setWordWrap(true);
    ed->addWidget(motivo_);
    auto* rodape = new QHBoxLayout;
    for (const char* t : {"F2 - Novo", "F4 - Salvar", "ESC - Retornar"})
        rodape->addWidget(new QLabel(QString::fromUtf8(t), paginaEditor));
    totalNota_ = new QLabel(paginaEditor);
    rodape->addStretch();
    rodape->addWidget(totalNota_);
    ed->addLayout(rodape);
    paginas_->addWidget(paginaEditor);

    connect(vendedor_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteVendedor(t); });
    connect(cliente_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteCliente(t); });
    connect(quantidade_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.QuantidadeChange(t); });
    connect(total_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.TotalChange(t); });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        logica_.selecione(linha);
        logica_.ExibaNota();
    });
    logica_.aoMudar = [this] { sincronize(); };
    setMinimumSize(760, 520);
    sincronize();
}

void TfrmNotaFiscal_VendaConsumidor::leiaCampos() {
    using C = RegistroNotasSerieD::Cabecalho;
    const std::pair<QLineEdit*, QString C::*> pares[] = {
        {senha_, &C::senha},     {cpfCnpj_, &C::cpfCnpj}, {numero_, &C::numero}, {data_, &C::data},
        {subserie_, &C::subserie}, {cfop_, &C::cfop},     {cst_, &C::cst},
    };
    for (const auto& [e, membro] : pares)
        if (logica_.campos.*membro != e->text()) logica_.digite(membro, e->text());
    logica_.codigo = codigo_->text();
}

void TfrmNotaFiscal_VendaConsumidor::sincronize() {
    sincronizando_ = true;
    const bool lista = logica_.pagina() == RegistroNotasSerieD::Pagina::Lista;
    paginas_->setCurrentIndex(lista ? 0 : 1);
    const auto& linhas = logica_.lista();
    lista_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaNotaSerieD& n = linhas[i];
        celulaNSD(lista_, i, 0, IntToStrZeros(8, n.numero));
        celulaNSD(lista_, i, 1, n.serie);
        celulaNSD(lista_, i, 2, n.subserie);
        celulaNSD(lista_, i, 3, DiaSerialToData(n.dataEmissao));
        celulaNSD(lista_, i, 4, n.clienteNome);
        celulaNSD(lista_, i, 5, ValorToTextoMilhar(2, n.total), true);
        if (n.status > 0)
            for (int c = 0; c < 6; ++c) lista_->item(i, c)->setForeground(Qt::red);
    }
    if (logica_.linhaAtual() >= 0) lista_->selectRow(logica_.linhaAtual());
    const auto& c = logica_.campos;
    vendedor_->setText(c.vendedor);
    senha_->setText(c.senha);
    cliente_->setText(c.cliente);
    cpfCnpj_->setText(c.cpfCnpj);
    numero_->setText(c.numero);
    data_->setText(c.data);
    modelo_->setText(QStringLiteral("2"));
    serie_->setText(QStringLiteral("D"));
    subserie_->setText(c.subserie);
    cfop_->setText(c.cfop);
    cst_->setText(c.cst);
    rotuloDocumento_->setText(logica_.rotuloDocumento());
    situacao_->setText(logica_.situacao());
    codigo_->setText(logica_.codigo);
    descricao_->setText(logica_.entrada().descricao);
    quantidade_->setText(logica_.quantidade);
    total_->setText(logica_.total);
    quantidade_->setEnabled(logica_.quantidadeEditavel());
    total_->setEnabled(logica_.totalEditavel());
    const bool edita = !logica_.visualizando();
    for (QLineEdit* e : {vendedor_, senha_, cliente_, cpfCnpj_, numero_, data_, subserie_, cfop_, cst_, codigo_})
        e->setEnabled(edita);
    const auto& itens = logica_.itens();
    itens_->setRowCount(int(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        const auto& e = itens[i];
        celulaNSD(itens_, i, 0, e.codigoExibido);
        celulaNSD(itens_, i, 1, e.descricao);
        celulaNSD(itens_, i, 2, ValorToTextoMilhar(e.item.tipo == 1 ? 3 : 2, e.item.precoUnitario), true);
        celulaNSD(itens_, i, 3, ValorToTextoMilhar(3, e.item.quantidade), true);
        celulaNSD(itens_, i, 4, ValorToTextoMilhar(2, e.item.total), true);
    }
    totalNota_->setText(QStringLiteral("Total R$ ") + ValorToTextoMilhar(2, logica_.totalNota()));
    motivo_->setVisible(!logica_.motivo().isEmpty());
    motivo_->setText(QStringLiteral("   Motivo do cancelamento: ") + logica_.motivo());
    sincronizando_ = false;
}

bool TfrmNotaFiscal_VendaConsumidor::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && !sincronizando_) {
        leiaCampos();
        if (objeto == vendedor_) logica_.VendedorExit();
        else if (objeto == cliente_) logica_.ClienteExit();
        else if (objeto == cpfCnpj_) logica_.CPFCNPJExit();
        else if (objeto == data_) logica_.DataExit();
        else if (objeto == cfop_) logica_.CFOPExit();
        else if (objeto == cst_) logica_.CSTExit();
    }
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && objeto == codigo_) {
            leiaCampos();
            if (logica_.CodigoExit()) (logica_.quantidadeEditavel() ? quantidade_ : total_)->setFocus();
            return true;
        }
        if (enter && (objeto == quantidade_ || objeto == total_)) {
            if (logica_.EnterItem()) codigo_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Delete && objeto == itens_) {
            logica_.RemovaItem(itens_->currentRow());
            return true;
        }
        if (enter && objeto == lista_) {
            logica_.selecione(lista_->currentRow());
            logica_.ExibaNota();
            return true;
        }
        if (enter && qobject_cast<QLineEdit*>(objeto)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmNotaFiscal_VendaConsumidor::keyPressEvent(QKeyEvent* evento) {
    const bool lista = logica_.pagina() == RegistroNotasSerieD::Pagina::Lista;
    switch (evento->key()) {
        case Qt::Key_F2:
        case Qt::Key_Insert:
            logica_.NovaNota();
            vendedor_->setFocus();
            return;
        case Qt::Key_F4:
            if (!lista) {
                leiaCampos();
                logica_.Salve();
            }
            return;
        case Qt::Key_Escape:
            if (lista) accept();
            else if (logica_.Retorne()) lista_->setFocus();
            return;
        case Qt::Key_F5:
        case Qt::Key_End:
            if (lista) logica_.UltimaPagina();
            return;
        case Qt::Key_Home:
            if (lista) logica_.PrimeiraPagina();
            return;
        case Qt::Key_PageDown:
            if (lista) logica_.ProximaPagina();
            return;
        case Qt::Key_PageUp:
            if (lista) logica_.PaginaAnterior();
            return;
        default: break;
    }
    QDialog::keyPressEvent(evento);
}
