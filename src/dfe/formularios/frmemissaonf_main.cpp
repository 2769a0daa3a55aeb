#include "dfe/formularios/frmemissaonf_main.h"

#include "common/operador.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_cupom.h"
#include "dfe/nfe/emissao_nf_cupons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using CampoTexto = QString EmissaoNFCupons::*;

const QHash<QString, CampoTexto>& camposEmissaoNF() {
    static const QHash<QString, CampoTexto> c = {
        {QStringLiteral("Data"), &EmissaoNFCupons::Data},           {QStringLiteral("Cupom"), &EmissaoNFCupons::Cupom},
        {QStringLiteral("Cliente"), &EmissaoNFCupons::Cliente},     {QStringLiteral("CNPJ"), &EmissaoNFCupons::CNPJ},
        {QStringLiteral("IE"), &EmissaoNFCupons::IE},               {QStringLiteral("Placa"), &EmissaoNFCupons::Placa},
        {QStringLiteral("Hodometro"), &EmissaoNFCupons::Hodometro}, {QStringLiteral("Telefone"), &EmissaoNFCupons::Telefone},
        {QStringLiteral("CodVendedor"), &EmissaoNFCupons::CodVendedor},
        {QStringLiteral("Logradouro"), &EmissaoNFCupons::Logradouro},
        {QStringLiteral("Numero"), &EmissaoNFCupons::Numero},       {QStringLiteral("Compl"), &EmissaoNFCupons::Compl},
        {QStringLiteral("Bairro"), &EmissaoNFCupons::Bairro},       {QStringLiteral("Cidade"), &EmissaoNFCupons::Cidade},
        {QStringLiteral("UF"), &EmissaoNFCupons::UF},               {QStringLiteral("CEP"), &EmissaoNFCupons::CEP},
        {QStringLiteral("Email"), &EmissaoNFCupons::Email},
    };
    return c;
}

}  // namespace

TfrmEmissaoNF_Main::TfrmEmissaoNF_Main(EmissaoNFCupons& regras)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), regras_(regras) {
    setObjectName(QString::fromLatin1(NomeForma));
    setMinimumSize(780, 560);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    QLabel* titulo = barraTitulo(regras.Titulo);
    titulo->setObjectName(QStringLiteral("pnTOP"));
    // The NF-e's title in yellow, the model 1/1A's in white, on the title bar's own background.
    titulo->setStyleSheet(titulo->styleSheet() +
                          (regras.ModeloNF == 1 ? QStringLiteral(" color:yellow;") : QStringLiteral(" color:white;")));
    v->addWidget(titulo);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    auto* esquerda = new QVBoxLayout;
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Data")));
    QLineEdit* data = edite(QStringLiteral("Data"), 10);
    data->setInputMask(QStringLiteral("99/99/9999;_"));
    entrada->addWidget(data);
    entrada->addWidget(new QLabel(QStringLiteral("Cupom")));
    entrada->addWidget(edite(QStringLiteral("Cupom"), 8, true));
    esquerda->addLayout(entrada);
    auto* grupoCF = new QGroupBox(QStringLiteral(" Cupons fiscais a serem substituídos "));
    auto* gcf = new QVBoxLayout(grupoCF);
    ListaCF_ = new QListWidget;
    ListaCF_->setObjectName(QStringLiteral("ListaCF"));
    ListaCF_->installEventFilter(this);
    gcf->addWidget(ListaCF_);
    esquerda->addWidget(grupoCF, 1);
    auto* grupoTotal = new QGroupBox(QStringLiteral(" Total dos cupons "));
    auto* gt = new QHBoxLayout(grupoTotal);
    lCupons_ = new QLabel;
    lCupons_->setObjectName(QStringLiteral("lCupons"));
    TotalNF_ = new QLabel;
    TotalNF_->setObjectName(QStringLiteral("TotalNF"));
    gt->addWidget(lCupons_, 1);
    gt->addWidget(TotalNF_);
    esquerda->addWidget(grupoTotal);
    corpo->addLayout(esquerda, 1);

    auto* grupoDest = new QGroupBox(QStringLiteral(" Destinatário "));
    auto* g = new QGridLayout(grupoDest);
    int linha = 0;
    const auto par = [&](const QString& rotulo, QWidget* w, int coluna = 0) {
        g->addWidget(new QLabel(rotulo), linha, coluna);
        g->addWidget(w, linha, coluna + 1);
    };
    par(QStringLiteral("Cliente"), edite(QStringLiteral("Cliente"), 50));
    ++linha;
    lCPFCNPJ_ = new QLabel(QStringLiteral("CPF/CNPJ"));
    lCPFCNPJ_->setObjectName(QStringLiteral("lCPFCNPJ"));
    g->addWidget(lCPFCNPJ_, linha, 0);
    g->addWidget(edite(QStringLiteral("CNPJ"), 18), linha, 1);
    ++linha;
    par(QStringLiteral("IE"), edite(QStringLiteral("IE"), 18, true));
    ++linha;
    par(QStringLiteral("Placa"), edite(QStringLiteral("Placa"), 8));
    ++linha;
    par(QStringLiteral("Hodômetro"), edite(QStringLiteral("Hodometro"), 8, true));
    ++linha;
    par(QStringLiteral("Telefone"), edite(QStringLiteral("Telefone"), 18));
    ++linha;
    par(QStringLiteral("Vendedor"), edite(QStringLiteral("CodVendedor"), 3, true));
    ++linha;
    VendedorNome_ = new QLabel;
    VendedorNome_->setObjectName(QStringLiteral("VendedorNome"));
    g->addWidget(VendedorNome_, linha, 1);
    ++linha;
    g->addWidget(new QLabel(QStringLiteral(" Endereço")), linha++, 0, 1, 2);
    Tipo_ = new QComboBox;
    Tipo_->setObjectName(QStringLiteral("Tipo"));
    Tipo_->addItems(EmissaoNFCupons::TiposLogradouro);
    Tipo_->installEventFilter(this);
    campos_.insert(QStringLiteral("Tipo"), Tipo_);
    nomes_.insert(Tipo_, QStringLiteral("Tipo"));
    ordem_ << Tipo_;
    par(QStringLiteral("Tipo"), Tipo_);
    ++linha;
    par(QStringLiteral("Logradouro"), edite(QStringLiteral("Logradouro"), 40));
    ++linha;
    par(QStringLiteral("Número"), edite(QStringLiteral("Numero"), 8, true));
    ++linha;
    par(QStringLiteral("Complemento"), edite(QStringLiteral("Compl"), 20));
    ++linha;
    par(QStringLiteral("Bairro"), edite(QStringLiteral("Bairro"), 25));
    ++linha;
    par(QStringLiteral("Cidade"), edite(QStringLiteral("Cidade"), 25));
    ++linha;
    par(QStringLiteral("UF"), edite(QStringLiteral("UF"), 2));
    ++linha;
    QLineEdit* cep = edite(QStringLiteral("CEP"), 9);
    par(QStringLiteral("CEP"), cep);
    corpo->addWidget(grupoDest, 1);
    v->addLayout(corpo, 1);

    auto* grupoOBS = new QGroupBox(QStringLiteral(" Informações adicionais "));
    auto* go = new QVBoxLayout(grupoOBS);
    OBS_ = new QPlainTextEdit;
    OBS_->setObjectName(QStringLiteral("OBS"));
    OBS_->setMaximumHeight(70);
    OBS_->installEventFilter(this);
    campos_.insert(QStringLiteral("OBS"), OBS_);
    nomes_.insert(OBS_, QStringLiteral("OBS"));
    ordem_ << OBS_;
    go->addWidget(OBS_);
    v->addWidget(grupoOBS);
    auto* email = new QHBoxLayout;
    email->setContentsMargins(8, 0, 8, 0);
    email->addWidget(new QLabel(QStringLiteral("Endereço de email (opcional)")));
    email->addWidget(edite(QStringLiteral("Email"), 60), 1);
    v->addLayout(email);

    pnImportacao_ = new QGroupBox(QStringLiteral("   Seleção de cupons fiscais"));
    pnImportacao_->setObjectName(QStringLiteral("pnImportacao"));
    auto* pi = new QVBoxLayout(pnImportacao_);
    ListaCF2_ = new QListWidget;
    ListaCF2_->setObjectName(QStringLiteral("ListaCF2"));
    ListaCF2_->installEventFilter(this);
    pi->addWidget(ListaCF2_);
    auto* bi = new QHBoxLayout;
    auto* selecionar = new QPushButton(QStringLiteral("Selecionar"));
    selecionar->setObjectName(QStringLiteral("pnImportacao_btnSelecionar"));
    auto* retornarSel = new QPushButton(QStringLiteral("Retornar"));
    retornarSel->setObjectName(QStringLiteral("pnImportacao_btnExit"));
    bi->addWidget(selecionar);
    bi->addWidget(retornarSel);
    pi->addLayout(bi);
    v->addWidget(pnImportacao_);
    connect(selecionar, &QPushButton::clicked, this, [this] {
        regras_.SelecionadoCF2 = ListaCF2_->currentRow();
        regras_.Selecionar();
        mostre();
    });
    connect(retornarSel, &QPushButton::clicked, this, [this] {
        regras_.FecheSelecao();
        regras_.Foco = QStringLiteral("Cupom");
        mostre();
    });

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 4, 8, 8);
    btnGo_ = new QPushButton(QStringLiteral("(F4) Emitir nota fiscal"));
    btnGo_->setObjectName(QStringLiteral("btnGo"));
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"));
    retornar->setObjectName(QStringLiteral("btnRetornar"));
    for (QPushButton* b : {btnGo_, retornar}) b->setFocusPolicy(Qt::NoFocus);
    botoes->addStretch(1);
    botoes->addWidget(btnGo_);
    botoes->addWidget(retornar);
    v->addLayout(botoes);
    connect(btnGo_, &QPushButton::clicked, this, [this] { btnGoClick(); });
    connect(retornar, &QPushButton::clicked, this, [this] { escape(); });
    mostre();
}

QLineEdit* TfrmEmissaoNF_Main::edite(const QString& nome, int limite, bool digitos) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(limite);
    e->setProperty("soDigitos", digitos);
    e->installEventFilter(this);
    campos_.insert(nome, e);
    nomes_.insert(e, nome);
    ordem_ << e;
    const CampoTexto membro = camposEmissaoNF().value(nome);
    connect(e, &QLineEdit::textEdited, this, [this, e, nome, membro](const QString& texto) {
        QString t = nome == QLatin1String("Email") ? texto.toLower() : texto.toUpper();
        if (t != texto) {
            const int pos = e->cursorPosition();
            e->setText(t);
            e->setCursorPosition(pos);
        }
        if (membro) regras_.*membro = t;
        if (nome == QLatin1String("Cliente")) regras_.ClienteChange();
    });
    return e;
}

void TfrmEmissaoNF_Main::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    if (property("iniciado").toBool()) return;
    setProperty("iniciado", true);
    // A coupon given by the opener is looked up at once, as Enter in its field.
    if (regras_.Cupom.trimmed().toInt() > 0) regras_.CupomEnter();
    else regras_.Foco = QStringLiteral("Cupom");
    mostre();
}

void TfrmEmissaoNF_Main::saia(QWidget* w) {
    const QString nome = nomes_.value(w);
    if (nome == QLatin1String("Cliente")) regras_.ClienteExit();
    else if (nome == QLatin1String("CNPJ")) regras_.CNPJExit();
    else if (nome == QLatin1String("CodVendedor")) regras_.CodVendedorExit();
    else if (nome == QLatin1String("Tipo")) {
        regras_.Tipo = Tipo_->currentText();
        regras_.TipoExit();
    } else if (nome == QLatin1String("OBS")) regras_.OBS = OBS_->toPlainText();
}

void TfrmEmissaoNF_Main::proximo(QWidget* w) {
    const QString antes = regras_.Foco;
    saia(w);
    if (regras_.Foco != antes && !regras_.Foco.isEmpty()) {
        mostre();
        return;
    }
    const int i = int(ordem_.indexOf(w));
    QWidget* seguinte = ordem_.value((i + 1) % int(ordem_.size()));
    regras_.Foco = nomes_.value(seguinte);
    mostre();
}

void TfrmEmissaoNF_Main::mostre() {
    mostrando_ = true;
    for (auto it = camposEmissaoNF().cbegin(); it != camposEmissaoNF().cend(); ++it) {
        auto* e = qobject_cast<QLineEdit*>(campos_.value(it.key()));
        if (e && e->text() != regras_.*(it.value())) e->setText(regras_.*(it.value()));
    }
    if (Tipo_->currentText() != regras_.Tipo) Tipo_->setCurrentText(regras_.Tipo);
    if (OBS_->toPlainText() != regras_.OBS) OBS_->setPlainText(regras_.OBS);
    lCPFCNPJ_->setText(regras_.lCPFCNPJ);
    VendedorNome_->setText(regras_.VendedorNome);
    lCupons_->setText(regras_.lCupons);
    TotalNF_->setText(regras_.TotalNF);
    const auto textos = [](const QStringList& entradas) {
        QStringList t;
        for (const QString& e : entradas) t << e.left(200).trimmed() + QStringLiteral("   R$ ") + e.mid(208);
        return t;
    };
    ListaCF_->clear();
    ListaCF_->addItems(textos(regras_.ListaCF));
    if (regras_.SelecionadoCF >= 0) ListaCF_->setCurrentRow(regras_.SelecionadoCF);
    ListaCF2_->clear();
    ListaCF2_->addItems(textos(regras_.ListaCF2));
    if (regras_.PainelImportacao) ListaCF2_->setCurrentRow(regras_.SelecionadoCF2);
    pnImportacao_->setVisible(regras_.PainelImportacao);
    btnGo_->setEnabled(!regras_.Enviando);
    QWidget* foco = regras_.Foco == QLatin1String("ListaCF")    ? ListaCF_
                    : regras_.Foco == QLatin1String("ListaCF2") ? ListaCF2_
                                                                : campos_.value(regras_.Foco);
    if (foco) {
        foco->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    }
    regras_.Foco.clear();
    mostrando_ = false;
    if (regras_.Resultado != 0) done(1);
}

void TfrmEmissaoNF_Main::btnGoClick() {
    QWidget* atual = focusWidget();
    if (atual) saia(atual);
    regras_.OBS = OBS_->toPlainText();
    regras_.Tipo = Tipo_->currentText();
    regras_.btnGoClick();
    mostre();
}

bool TfrmEmissaoNF_Main::encerrado() const { return regras_.Resultado != 0; }

void TfrmEmissaoNF_Main::escape() {
    if (regras_.PainelImportacao) {
        regras_.FecheSelecao();
        regras_.Foco = QStringLiteral("Cupom");
    } else {
        regras_.btnRetornarClick();
    }
    mostre();
}

bool TfrmEmissaoNF_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return FormularioModal::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    auto* w = static_cast<QWidget*>(objeto);
    const int t = k->key();
    if (t == Qt::Key_F4 || t == Qt::Key_Escape) {
        keyPressEvent(k);
        return true;
    }
    if (w == ListaCF2_ && (t == Qt::Key_Return || t == Qt::Key_Enter)) {
        regras_.SelecionadoCF2 = ListaCF2_->currentRow();
        regras_.Selecionar();
        mostre();
        return true;
    }
    if (w == ListaCF_) {
        if (t == Qt::Key_Delete) {
            regras_.SelecionadoCF = ListaCF_->currentRow();
            regras_.RemovaSelecionado();
            mostre();
            return true;
        }
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            regras_.Foco = QStringLiteral("Cliente");
            mostre();
            return true;
        }
        return false;
    }
    if (t == Qt::Key_Return || t == Qt::Key_Enter) {
        if (nomes_.value(w) == QLatin1String("Cupom")) {
            regras_.CupomEnter();
            mostre();
        } else {
            proximo(w);
        }
        return true;
    }
    if (w->property("soDigitos").toBool() && !k->text().isEmpty() && k->text().at(0).isPrint() &&
        !k->text().at(0).isDigit())
        return true;
    if (w == Tipo_ || w == OBS_) {
        // Letters without accents, in capitals.
        const QString texto = k->text();
        if (w == OBS_ && !texto.isEmpty() && texto.at(0).isLetter()) {
            const QString limpo = texto.normalized(QString::NormalizationForm_D).left(1).toUpper();
            OBS_->insertPlainText(limpo);
            return true;
        }
    }
    return false;
}

void TfrmEmissaoNF_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::ShiftModifier) return;
    if (evento->key() == Qt::Key_F4) {
        if (regras_.PainelImportacao) {
            regras_.SelecionadoCF2 = ListaCF2_->currentRow();
            regras_.Selecionar();
            mostre();
        } else {
            btnGoClick();
        }
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void AbraEmissaoNF(int32_t cupom) {
    static bool aberta = false;
    if (aberta) return;
    aberta = true;
    EmissaoNFCupons regras;
    RegCupom c;
    if (cupom > 0 && ReturnCupom_ByIndexField(c, cupom)) {
        regras.Cupom = QString::number(c.leia<"NUMERO_COO">());
        regras.Data = c.leia<"DATA">();
    }
    {
        TfrmEmissaoNF_Main forma(regras);
        operador().exibaModal(forma, QString::fromLatin1(TfrmEmissaoNF_Main::NomeForma));
    }
    aberta = false;
}
