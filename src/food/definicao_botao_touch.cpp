#include "food/definicao_botao_touch.h"

#include "common/arquivos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmteclado.h"
#include "common/formularios.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/escolhas.h"
#include "registry/kits/kits.h"
#include "registry/produtos/produtos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QStringList DefinicaoBotaoTouch::NomesTipos{QStringLiteral("Produto"), QStringLiteral("Kit de produtos"),
                                                  QStringLiteral("Tecla de atalho"), QStringLiteral("Página")};

namespace {

bool definicaoAberta = false;

QString descricaoKit(int32_t id) {
    QString linha;
    if (!ReturnKitProdutos_ByID(id, linha)) return {};
    return linha.mid(1, linha.size() - 2).split(QStringLiteral("þþ")).value(1).trimmed();
}

}  // namespace

DefinicaoBotaoTouch::DefinicaoBotaoTouch(int32_t x, int32_t y, const QString& registro, const QString& pagina,
                                         const QString& cor)
    : x_(x), y_(y), paginaTela_(pagina), cor_(cor.isEmpty() ? QStringLiteral("clNavy") : cor) {
    TipoChange(BotaoProduto);
    BotaoTouch b;
    if (!LeiaRegistroCelulaTouch(registro, b)) return;
    TipoChange(qBound(0, int(b.Tipo), 3));
    if (b.Tipo == BotaoProduto) {
        RegProduto p;
        if (ReturnProdutoMain_ByCodBarraIndexado(TextoToValor(b.Funcao), p)) produto_ = p.leia<"DESCRICAO">().trimmed();
        codigo_ = b.Funcao;
        quantidade_ = ValorToTexto3Dec(b.Quantidade);
    } else if (b.Tipo == BotaoKit) {
        produto_ = descricaoKit(TextoToInteiro(b.Funcao));
        codigo_ = b.Funcao;
        quantidade_ = ValorToTexto3Dec(b.Quantidade);
    } else if (b.Tipo == BotaoAtalho) {
        produto_ = codigo_ = b.Funcao;
    } else {
        codigo_ = paginaBotao_ = b.Funcao;
        tipoTravado_ = true;
    }
    texto_ = b.Descricao;
    if (!b.Cor.isEmpty()) cor_ = b.Cor;
}

QString DefinicaoBotaoTouch::titulo() const {
    return QStringLiteral("   Definição de conteúdo de célula - Página ") + paginaTela_;
}

QString DefinicaoBotaoTouch::rotuloProduto() const { return PrimeirasMaiusculas(NomesTipos.value(tipo_)); }

void DefinicaoBotaoTouch::TipoChange(int tipo) {
    if (tipoTravado_) return;
    tipo_ = qBound(0, tipo, 3);
    produto_.clear();
    codigo_.clear();
    quantidade_.clear();
    paginaBotao_.clear();
    if (quantidadeHabilitada()) quantidade_ = QStringLiteral("1,000");
    if (tipo_ == BotaoPagina) {
        paginas_ = PaginasTouch::ListePaginas(paginaTela_);
        if (!paginas_.isEmpty()) codigo_ = paginaBotao_ = paginas_.first();
    }
}

void DefinicaoBotaoTouch::digiteProduto(const QString& texto) {
    if (produtoSomenteLeitura() || texto == produto_) return;
    produto_ = texto;
    codigo_.clear();
}

void DefinicaoBotaoTouch::tomeDescricao(const QString& descricao) {
    produto_ = descricao.trimmed();
    if (texto_.trimmed().isEmpty()) texto_ = PrimeirasMaiusculas(produto_);
}

void DefinicaoBotaoTouch::ProdutoExit() {
    campoErro_ = CampoNenhum;
    if (!codigo_.isEmpty()) return;
    const QString t = produto_.trimmed();
    bool numero = false;
    const qlonglong n = t.toLongLong(&numero);
    if (tipo_ == BotaoProduto) {
        RegProduto p;
        if (numero && n > 0 && ReturnProdutoMain_ByCodBarraIndexado(Valor::deInteiro(n), p)) {
            tomeDescricao(p.leia<"DESCRICAO">());
            codigo_ = QString::number(n);
            return;
        }
        if (t.isEmpty()) return;
        const int32_t indice = EscolhaProduto(t);
        if (indice > 0 && ReturnProdutoMain_ByIndex(indice, p)) {
            tomeDescricao(p.leia<"DESCRICAO">());
            codigo_ = QString::number(p.leia<"CODIGOBARRA">().parteInteira());
        }
    } else if (tipo_ == BotaoKit) {
        if (numero) {
            RegProduto kit;
            if (!ReturnProdutoKit_ByCodBarra(Valor::deInteiro(n), kit) || kit.leia<"DELETED">()) {
                TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rCódigo de KIT NÃO cadastrado!"));
                campoErro_ = CampoProduto;
                return;
            }
            // Kept by its id, as one picked from the list: the sale finds the kit by it.
            tomeDescricao(kit.leia<"DESCRICAO">());
            codigo_ = QString::number(kit.chave());
            return;
        }
        if (t.isEmpty()) return;
        const int32_t id = EscolhaKitProdutos(t);
        if (id > 0) {
            tomeDescricao(descricaoKit(id));
            codigo_ = QString::number(id);
        }
    } else if (tipo_ == BotaoPagina) {
        codigo_ = t;
    }
}

bool DefinicaoBotaoTouch::TecleAtalho(QKeyCombination tecla) {
    if (tipo_ != BotaoAtalho) return false;
    const int k = tecla.key();
    if (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Space ||
        k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta)
        return false;
    produto_ = codigo_ = QKeySequence(tecla).toString(QKeySequence::PortableText);
    return true;
}

void DefinicaoBotaoTouch::digitePagina(const QString& texto) {
    if (tipo_ != BotaoPagina) return;
    paginaBotao_ = codigo_ = UpperCaseSemAcentos(texto);
}

void DefinicaoBotaoTouch::digiteQuantidade(const QString& texto) {
    QString t;
    for (const QChar c : texto)
        if (c.isDigit() || c == u',' || c == u'.') t += c;
    quantidade_ = t;
}

void DefinicaoBotaoTouch::QuantidadeExit() {
    if (quantidadeHabilitada()) quantidade_ = ValorToTexto3Dec(TextoToValor3Dec(quantidade_));
}

bool DefinicaoBotaoTouch::ValideCelula() {
    campoErro_ = CampoNenhum;
    if ((tipo_ == BotaoProduto || tipo_ == BotaoKit) && codigo_.toLongLong() <= 0) {
        campoErro_ = CampoProduto;
        TfrmMyTimerDialog::MostreInformacao("Informe o " + NomesTipos[tipo_].toLower() +
                                            " que será relacionado à celula em edição.");
        return false;
    }
    if (tipo_ == BotaoAtalho && codigo_.trimmed().isEmpty()) {
        campoErro_ = CampoProduto;
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Informe a tecla de atalho a ser utilizada na célula em edição."));
        return false;
    }
    if (tipo_ == BotaoPagina) {
        campoErro_ = CampoPagina;
        if (paginaBotao_.trimmed().isEmpty()) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Informe o nome da página a ser criada."));
            return false;
        }
        if (!NomeArquivoValido(paginaBotao_.trimmed())) {
            TfrmMyTimerDialog::MostreInformacao(
                QStringLiteral("O nome informado para a página é inválido.\r\rNão são permitidos os seguintes caracteres: "
                               "\\/?\":*><|"));
            return false;
        }
    }
    campoErro_ = CampoNenhum;
    if (texto_.trimmed().isEmpty()) {
        campoErro_ = CampoTexto;
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Informe o texto a ser exibido na célula em edição."));
        return false;
    }
    return true;
}

void DefinicaoBotaoTouch::Grave() {
    if (fechado_ || !ValideCelula()) return;
    texto_ = texto_.trimmed();
    produto_ = produto_.trimmed();
    paginaBotao_ = paginaBotao_.trimmed();
    ProdutoExit();
    QuantidadeExit();
    BotaoTouch b;
    b.X = x_;
    b.Y = y_;
    b.Tipo = tipo_;
    b.Funcao = tipo_ == BotaoPagina ? paginaBotao_.trimmed() : codigo_.trimmed();
    b.Quantidade = quantidadeHabilitada() ? TextoToValor3Dec(quantidade_) : Valor();
    b.Cor = cor_;
    b.Descricao = texto_;
    const QString r = RegistroCelulaTouch(b);
    if (!PaginasTouch::SalveBotao(paginaTela_, r)) return;
    registro_ = r;
    resultado_ = 1;
    fechado_ = true;
}

void DefinicaoBotaoTouch::Limpe() {
    if (fechado_) return;
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Deseja realmente eliminar as definições da célula em edição?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return;
    if (!PaginasTouch::ExcluaBotao(paginaTela_, x_, y_)) return;
    registro_.clear();
    resultado_ = 1;
    fechado_ = true;
}

void DefinicaoBotaoTouch::Cancele() {
    resultado_ = -1;
    fechado_ = true;
}

// --- The window ---------------------------------------------------------------------------

TfrmTouch_DefinicaoBotao::TfrmTouch_DefinicaoBotao(DefinicaoBotaoTouch& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setFont(FonteArial(14));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->addWidget(barraTitulo(logica_.titulo()));
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 0);
    auto* campos = new QFormLayout;
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("Tipo"));
    tipo_->addItems(DefinicaoBotaoTouch::NomesTipos);
    campos->addRow(QStringLiteral("Tipo"), tipo_);
    rotuloProduto_ = new QLabel(this);
    auto* linhaProduto = new QHBoxLayout;
    produto_ = new QLineEdit(this);
    produto_->setObjectName(QStringLiteral("Produto"));
    produto_->installEventFilter(this);
    paginas_ = new QComboBox(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    paginas_->setEditable(true);
    linhaProduto->addWidget(produto_);
    linhaProduto->addWidget(paginas_);
    campos->addRow(rotuloProduto_, linhaProduto);
    quantidade_ = new QLineEdit(this);
    quantidade_->setObjectName(QStringLiteral("Quantidade"));
    quantidade_->installEventFilter(this);
    campos->addRow(QStringLiteral("Quantidade"), quantidade_);
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("Texto"));
    campos->addRow(QStringLiteral("Texto do botão"), texto_);
    cor_ = new QComboBox(this);
    cor_->setObjectName(QStringLiteral("Cor"));
    for (const QString& c : CoresBotaoTouch()) {
        cor_->addItem(c.mid(2), c);
        cor_->setItemData(cor_->count() - 1, CorBotaoTouch(c), Qt::DecorationRole);
    }
    campos->addRow(QStringLiteral("Cor"), cor_);
    corpo->addLayout(campos, 1);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setFixedSize(80, 80);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setWordWrap(true);
    corpo->addWidget(preview_, 0, Qt::AlignTop);
    raiz->addLayout(corpo);
    dica_ = new QLabel(QStringLiteral("Informe 0,000 no campo de quantidade para o caso de a função do botão em edição não "
                                      "pré-definir a quantidade a ser vendida. Nesse caso, a quantidade será exigida no "
                                      "momento da venda."),
                       this);
    dica_->setWordWrap(true);
    dica_->setContentsMargins(12, 0, 12, 0);

    raiz->addWidget(dica_);
    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(12, 0, 12, 0);
    gravar_ = new QPushButton(QStringLiteral("F4 - Gravar"), this);
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    limpar_ = new QPushButton(QStringLiteral("F2 - Limpar célula"), this);
    for (QPushButton* b : {gravar_, cancelar_, limpar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QPushButton { color: silver; background: rgb(16, 34, 48); border: none; padding: 6px; } "
                                        "QPushButton:hover { color: yellow; }"));
        botoes->addWidget(b);
    }
    // F4 saves also from the lists (it would open them). Enter moves on (keyPressEvent): from the
    // colour list, the last field, it wraps to the type, or past it when a page locks it.
    for (QComboBox* c : {tipo_, cor_, paginas_}) c->installEventFilter(this);
    paginas_->lineEdit()->installEventFilter(this);
    raiz->addLayout(botoes);

    connect(tipo_, &QComboBox::activated, this, [this](int i) {
        logica_.TipoChange(i);
        sincronize();
    });
    connect(produto_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteProduto(t); });
    connect(produto_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.ProdutoExit();
        sincronize();
        focalizeErro();
        // A pick list opened by the leave may have taken the keyboard.
        PosicioneTeclado();
    });
    connect(paginas_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (sincronizando_) return;
        logica_.digitePagina(t);
        sincronize();
    });
    connect(quantidade_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteQuantidade(t);
        sincronize();
    });
    connect(quantidade_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.QuantidadeExit();
        sincronize();
    });
    connect(texto_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteTexto(t);
        sincronize();
    });
    connect(cor_, &QComboBox::activated, this, [this](int i) {
        logica_.escolhaCor(cor_->itemData(i).toString());
        sincronize();
    });
    connect(gravar_, &QPushButton::clicked, this, [this] { grave(); });
    connect(limpar_, &QPushButton::clicked, this, [this] {
        logica_.Limpe();
        sincronize();
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.Cancele();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmTouch_DefinicaoBotao::sincronize() {
    sincronizando_ = true;
    tipo_->setCurrentIndex(logica_.tipo());
    tipo_->setEnabled(!logica_.tipoTravado());
    rotuloProduto_->setText(logica_.rotuloProduto());
    const bool pagina = logica_.tipo() == BotaoPagina;
    produto_->setVisible(!pagina);
    paginas_->setVisible(pagina);
    if (produto_->text() != logica_.produto()) produto_->setText(logica_.produto());
    produto_->setReadOnly(logica_.produtoSomenteLeitura());
    if (pagina) {
        QStringList itens;
        for (int i = 0; i < paginas_->count(); ++i) itens << paginas_->itemText(i);
        if (itens != logica_.paginas()) {
            paginas_->clear();
            paginas_->addItems(logica_.paginas());
        }
        if (paginas_->currentText() != logica_.pagina()) paginas_->setCurrentText(logica_.pagina());
    }
    quantidade_->setEnabled(logica_.quantidadeHabilitada());
    if (quantidade_->text() != logica_.quantidade()) quantidade_->setText(logica_.quantidade());
    if (texto_->text() != logica_.texto()) texto_->setText(logica_.texto());
    const int c = cor_->findData(logica_.cor());
    if (c >= 0) cor_->setCurrentIndex(c);
    preview_->setText(logica_.textoPreview());
    const QColor fundo = CorBotaoTouch(logica_.cor());
    preview_->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(fundo.name()));
    mostreDica(quantidade_->hasFocus());
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? 1 : -1);
}

void TfrmTouch_DefinicaoBotao::PosicioneTeclado() { ::PosicioneTeclado(this); }

void TfrmTouch_DefinicaoBotao::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado();
}

void TfrmTouch_DefinicaoBotao::mostreDica(bool visivel) {
    if (dica_->isVisibleTo(this) == visivel) return;
    dica_->setVisible(visivel);
    // The window grows for the hint rather than squeezing the fields under it.
    layout()->activate();
    const int altura = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    if (height() < altura) resize(width(), altura);
}

void TfrmTouch_DefinicaoBotao::grave() {
    logica_.Grave();
    sincronize();
    focalizeErro();
}

void TfrmTouch_DefinicaoBotao::focalizeErro() {
    if (logica_.fechado()) return;
    QWidget* campo = nullptr;
    switch (logica_.campoErro()) {
    case DefinicaoBotaoTouch::CampoProduto: campo = produto_; break;
    case DefinicaoBotaoTouch::CampoPagina: campo = paginas_; break;
    case DefinicaoBotaoTouch::CampoTexto: campo = texto_; break;
    case DefinicaoBotaoTouch::CampoNenhum: return;
    }
    campo->setFocus();
    if (campo == produto_) produto_->selectAll();
    else if (campo == texto_) texto_->selectAll();
}

bool TfrmTouch_DefinicaoBotao::eventFilter(QObject* objeto, QEvent* evento) {
    const bool lista = objeto == tipo_ || objeto == cor_ || objeto == paginas_ || objeto == paginas_->lineEdit();
    if (lista && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4) {
            grave();
            return true;
        }
    }
    if (objeto == produto_ && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (logica_.TecleAtalho(k->keyCombination())) {
            sincronize();
            return true;
        }
    }
    if (objeto == quantidade_ && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        mostreDica(evento->type() == QEvent::FocusIn);
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmTouch_DefinicaoBotao::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F4:
        // With Ctrl or Alt the key is swallowed and the save still runs.
        grave();
        return;
    case Qt::Key_F2:
        logica_.Limpe();
        sincronize();
        return;
    case Qt::Key_Escape:
        logica_.Cancele();
        sincronize();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        FormularioModal::keyPressEvent(evento);
    }
}

void TfrmTouch_DefinicaoBotao::escape() {
    logica_.Cancele();
    sincronize();
}

bool TfrmTouch_DefinicaoBotao::EditeCelula(int32_t x, int32_t y, QString& registro, const QString& pagina,
                                           QString& corUltimoBotao) {
    if (definicaoAberta) return false;
    definicaoAberta = true;
    DefinicaoBotaoTouch logica(x, y, registro, pagina, corUltimoBotao);
    TfrmTouch_DefinicaoBotao tela(logica);
    operador().exibaModal(tela, QLatin1String(Nome));
    definicaoAberta = false;
    if (logica.resultado() != 1) return false;
    registro = logica.registro();
    if (!registro.isEmpty()) corUltimoBotao = logica.cor();
    return true;
}
