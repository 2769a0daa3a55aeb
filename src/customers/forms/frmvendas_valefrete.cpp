#include "customers/forms/frmvendas_valefrete.h"

#include "common/calendario.h"
#include "common/documentos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/forms/frmvalefrete_calculo.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "customers/valefrete/modelo_cheque.h"
#include "customers/valefrete/recibo_vale_frete.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString milVF(Valor v) { return ValorToTextoMilhar(2, v); }

QTableWidget* gradeVF(QWidget* pai, const QStringList& cabecalhos) {
    auto* g = new QTableWidget(0, int(cabecalhos.size()), pai);
    g->setHorizontalHeaderLabels(cabecalhos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setTabKeyNavigation(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void celulaVF(QTableWidget* g, int linha, int coluna, const QString& texto, bool direita = false) {
    auto* item = new QTableWidgetItem(texto);
    if (direita) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
}

}  // namespace

TfrmVendas_ValeFrete::TfrmVendas_ValeFrete(int32_t codCaixa)
    : FormularioModal(Qt::Dialog), troca_(codCaixa) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Pemu Sistemas"));
    setMinimumSize(760, 560);
    auto* raiz = new QVBoxLayout(this);

    auto* cabecalho = new QFormLayout;
    cupom_ = new QLineEdit(this);
    const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    cupom_->setValidator(new QRegularExpressionValidator(digitos, cupom_));
    cliente_ = new QLabel(this);
    placa_ = new QLabel(this);
    vendedor_ = new QLineEdit(this);
    vendedorNome_ = new QLabel(this);
    cod_ = new QLabel(QStringLiteral("(n/d)"), this);
    auto* linhaVendedor = new QHBoxLayout;
    linhaVendedor->addWidget(vendedor_);
    linhaVendedor->addWidget(vendedorNome_, 1);
    cabecalho->addRow(QStringLiteral("Cupom fiscal"), cupom_);
    cabecalho->addRow(QStringLiteral("Cliente / motorista"), cliente_);
    cabecalho->addRow(QStringLiteral("Placa"), placa_);
    cabecalho->addRow(QString::fromUtf8("Funcionário responsável"), linhaVendedor);
    cabecalho->addRow(QString::fromUtf8("Processo Nº"), cod_);
    raiz->addLayout(cabecalho);

    lista_ = gradeVF(this, {QString::fromUtf8("Nº documento"), QStringLiteral(" Empresa emissora"), QStringLiteral(" Tipo"),
                            QStringLiteral("Valor R$ "), QStringLiteral("Consumo R$(%) ")});
    raiz->addWidget(lista_, 2);

    painelVale_ = new QGroupBox(QStringLiteral("Informações do VALE-FRETE"), this);
    auto* formVale = new QFormLayout(painelVale_);
    empresa_ = new QLineEdit(painelVale_);
    cnpj_ = new QLabel(painelVale_);
    numero_ = new QLineEdit(painelVale_);
    numero_->setValidator(new QRegularExpressionValidator(digitos, numero_));
    controle_ = new QLineEdit(painelVale_);
    controle_->setMaxLength(15);
    emissao_ = new QLineEdit(painelVale_);
    emissao_->setInputMask(QStringLiteral("99/99/9999;_"));
    tipo_ = new QComboBox(painelVale_);
    tipo_->addItems({QStringLiteral("FRETE"), QStringLiteral("ADIANTAMENTO")});
    valor_ = new QLineEdit(painelVale_);
    calculadora_ = new QLabel(QStringLiteral("Tecle (F1) para calcular o valor líquido do frete."), painelVale_);
    calculadora_->hide();
    formVale->addRow(QStringLiteral("Empresa emissora"), empresa_);
    formVale->addRow(QStringLiteral("CNPJ"), cnpj_);
    formVale->addRow(QString::fromUtf8("Número"), numero_);
    formVale->addRow(QString::fromUtf8("Código de controle"), controle_);
    formVale->addRow(QString::fromUtf8("Emissão"), emissao_);
    formVale->addRow(QStringLiteral("Tipo"), tipo_);
    formVale->addRow(QStringLiteral("Valor R$"), valor_);
    formVale->addRow(calculadora_);
    painelVale_->hide();
    raiz->addWidget(painelVale_);

    auto* totais = new QHBoxLayout;
    const auto total = [this, totais](const char* legenda) {
        auto* l = new QLabel(QStringLiteral("0,00"), this);
        totais->addWidget(new QLabel(QString::fromUtf8(legenda), this));
        totais->addWidget(l);
        return l;
    };
    consumo_ = total("Consumo R$");
    valeFreteCupom_ = total("Vale-frete C.F. R$");
    valeFreteCupom_->setToolTip(QStringLiteral("Total em vale-frete relacionado no cupom fiscal"));
    valeFrete_ = total("Total vale-frete R$");
    totalTroco_ = total("Troco R$");
    raiz->addLayout(totais);

    troco_ = gradeVF(this, {QStringLiteral("Modalidade"), QString::fromUtf8("Informações adicionais"), QStringLiteral("Valor R$ ")});
    raiz->addWidget(troco_, 1);

    painelTroco_ = new QGroupBox(QStringLiteral("Relacionamento do troco"), this);
    auto* formTroco = new QFormLayout(painelTroco_);
    numeroCheque_ = new QLineEdit(painelTroco_);
    numeroCheque_->setValidator(new QRegularExpressionValidator(digitos, numeroCheque_));
    valorCheque_ = new QLineEdit(painelTroco_);
    deposito_ = new QLineEdit(painelTroco_);
    deposito_->setInputMask(QStringLiteral("99/99/9999;_"));
    diaSemana_ = new QLabel(painelTroco_);
    cheques_ = gradeVF(painelTroco_, {QStringLiteral("Cheque"), QStringLiteral("Banco"), QStringLiteral("Valor R$")});
    cheques_->hide();
    formTroco->addRow(QStringLiteral("CHEQUE-TROCO"), numeroCheque_);
    formTroco->addRow(cheques_);
    formTroco->addRow(QStringLiteral("Valor R$"), valorCheque_);
    formTroco->addRow(QString::fromUtf8("Data depósito"), deposito_);
    formTroco->addRow(diaSemana_);
    painelTroco_->hide();
    raiz->addWidget(painelTroco_);

    auto* botoes = new QHBoxLayout;
    registrar_ = new QPushButton(QStringLiteral("(F4) Registrar"), this);
    imprimirCheques_ = new QPushButton(QStringLiteral("(F5) Imprimir cheques"), this);
    imprimirRecibo_ = new QPushButton(QStringLiteral("(F10) Imprimir recibo de troca"), this);
    auto* cancelar = new QPushButton(QStringLiteral("(ESC) Cancelar"), this);
    imprimirCheques_->hide();
    imprimirRecibo_->hide();
    for (QPushButton* b : {registrar_, imprimirCheques_, imprimirRecibo_, cancelar}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(registrar_, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, Qt::NoModifier); });
    connect(imprimirCheques_, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F5, Qt::NoModifier); });
    connect(imprimirRecibo_, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F10, Qt::NoModifier); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        fechado_ = true;
        accept();
    });

    connect(cupom_, &QLineEdit::textEdited, this, [this] {
        troca_.LimpeProcesso();
        vendedor_->clear();
        vendedor_->setReadOnly(false);
        sincronize();
    });
    connect(cupom_, &QLineEdit::editingFinished, this, &TfrmVendas_ValeFrete::saiaCupom);
    connect(vendedor_, &QLineEdit::editingFinished, this, &TfrmVendas_ValeFrete::saiaVendedor);
    connect(empresa_, &QLineEdit::textEdited, this, [this] {
        codEmpresa_ = 0;
        cnpj_->clear();
    });
    connect(empresa_, &QLineEdit::editingFinished, this, &TfrmVendas_ValeFrete::saiaEmpresa);
    connect(valor_, &QLineEdit::textEdited, this, [this] { codCalculo_ = 0; });
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        valor_->setText(milVF(TextoToValor(valor_->text())));
        calculadora_->hide();
    });
    connect(numeroCheque_, &QLineEdit::textEdited, this, [this] {
        codCheque_ = 0;
        valorCheque_->clear();
        deposito_->setText(TrocaValeFrete::DepositoProposto());
    });
    connect(numeroCheque_, &QLineEdit::editingFinished, this, &TfrmVendas_ValeFrete::listeCheques);
    connect(deposito_, &QLineEdit::textChanged, this, [this](const QString& t) {
        diaSemana_->setText(DataValida(t) ? ReturnDiaSemana(t) : QString());
    });
    connect(valorCheque_, &QLineEdit::editingFinished, this, [this] { valorCheque_->setText(milVF(TextoToValor(valorCheque_->text()))); });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this](int linha) { novoVale(linha < troca_.vales().size() ? linha : -1); });
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    sincronize();
}

void TfrmVendas_ValeFrete::Execute(int32_t codCaixa) {
    if (codCaixa <= 0) {
        MostreMensagem(QString::fromUtf8("Selecione um caixa válido!"));
        return;
    }
    TfrmVendas_ValeFrete form(codCaixa);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

void TfrmVendas_ValeFrete::sincronize() {
    const TrocaValeFrete& t = troca_;
    cliente_->setText(t.cliente());
    placa_->setText(t.placa());
    vendedorNome_->setText(t.VendedorNome());
    consumo_->setText(milVF(t.tConsumo()));
    valeFreteCupom_->setText(milVF(t.tValeFreteCupom()));
    valeFrete_->setText(milVF(t.tValeFrete()));
    totalTroco_->setText(milVF(t.tTroco()));
    lista_->setRowCount(qMax<int>(1, int(t.vales().size())));
    lista_->clearContents();
    for (int i = 0; i < t.vales().size(); ++i) {
        const TrocaValeFrete::Vale& v = t.vales()[i];
        celulaVF(lista_, i, 0, QString::number(v.numero));
        celulaVF(lista_, i, 1, v.empresaNome);
        celulaVF(lista_, i, 2, v.tipo);
        celulaVF(lista_, i, 3, milVF(v.valor), true);
        celulaVF(lista_, i, 4, v.consumo, true);
    }
    troco_->setRowCount(int(t.trocos().size()));
    for (int i = 0; i < t.trocos().size(); ++i) {
        const TrocaValeFrete::LinhaTroco& l = t.trocos()[i];
        celulaVF(troco_, i, 0, l.modalidade());
        celulaVF(troco_, i, 1, l.informacao);
        celulaVF(troco_, i, 2, milVF(l.valor), true);
    }
    if (t.COD() > 0) cod_->setText(IntToStrZeros(8, t.COD()));
}

void TfrmVendas_ValeFrete::saiaCupom() {
    if (troca_.CODCupom() > 0 || cupom_->text().trimmed().isEmpty()) return;
    const int32_t numero = TextoToInteiro(cupom_->text().trimmed());
    switch (troca_.CarregueCupom(numero)) {
    case TrocaValeFrete::Cupom::Aceito:
        cupom_->setText(IntToStrZeros(8, numero));
        if (troca_.CODVendedor() > 0) vendedor_->setReadOnly(true);
        lista_->setFocus();
        break;
    case TrocaValeFrete::Cupom::Recusado:
        cupom_->setFocus();
        cupom_->selectAll();
        break;
    case TrocaValeFrete::Cupom::NaoEncontrado:
        if (numero <= 0) break;
        EmitaBipe();
        cupom_->clear();
        if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                                  QString::fromUtf8("Cupom fiscal não encontrado! Deseja continuar sem a informação do consumo?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
            cupom_->setFocus();
        break;
    }
    sincronize();
}

void TfrmVendas_ValeFrete::saiaVendedor() {
    if (troca_.CODVendedor() > 0 && vendedor_->isReadOnly()) return;
    const int32_t codigo = TextoToInteiro(vendedor_->text().trimmed());
    if (codigo > 0 && troca_.definaFuncionario(codigo)) vendedor_->setText(IntToStrZeros(3, codigo));
    else vendedor_->clear();
    sincronize();
}

void TfrmVendas_ValeFrete::saiaEmpresa() {
    const QString texto = empresa_->text().trimmed();
    if (codEmpresa_ > 0 || texto.isEmpty()) return;
    int32_t indice = 0;
    if (SoDigitos(texto) && TextoToInteiro(texto) > 0) indice = ReturnIndexCliente_ByCodigo(TextoInteiroToValor(texto));
    if (indice <= 0) indice = EscolhaCliente(texto);
    RegCliente c;
    if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) {
        empresa_->clear();
        return;
    }
    empresa_->setText(c.leia<"NOME">().trimmed());
    const QString documento = c.leia<"CNPJ">().trimmed();
    cnpj_->setText(CPFCNPJValido(documento) ? FormateCPFCNPJ(documento) : QString());
    if (c.leia<"TIPO">() == 1) {
        codEmpresa_ = indice;
        return;
    }
    MostreInformacao(QStringLiteral("A empresa \"") + c.leia<"NOME">().trimmed() +
                     QString::fromUtf8("\" não está cadastrada para recebimento de vales-frete!"));
    empresa_->setFocus();
    empresa_->selectAll();
}

void TfrmVendas_ValeFrete::novoVale(int linhaEdicao) {
    if (troca_.COD() > 0) return;
    linhaEdicao_ = linhaEdicao;
    if (linhaEdicao < 0) {
        if (!troca_.podeInserir()) return;
        codEmpresa_ = codCalculo_ = 0;
        for (QLineEdit* e : {empresa_, numero_, controle_, emissao_, valor_}) e->clear();
        cnpj_->clear();
    } else {
        const TrocaValeFrete::Vale& v = troca_.vales()[linhaEdicao];
        RegCliente c;
        if (!ReturnCliente_ByIndex(c, v.empresa)) {
            MostreInformacao(QString::fromUtf8("Erro ao abrir informações da empresa emissora do vale-frete!"));
            return;
        }
        codEmpresa_ = v.empresa;
        codCalculo_ = v.calculo;
        empresa_->setText(c.leia<"NOME">().trimmed());
        const QString documento = c.leia<"CPF">().trimmed();
        cnpj_->setText(CPFCNPJValido(documento) ? FormateCPFCNPJ(documento) : QString());
        numero_->setText(QString::number(v.numero));
        controle_->setText(v.controle);
        emissao_->setText(DiaSerialToData(v.emissao));
        tipo_->setCurrentIndex(v.tipo == QLatin1String("FRETE") ? 0 : 1);
        valor_->setText(milVF(v.valor));
    }
    painelVale_->show();
    empresa_->setFocus();
}

void TfrmVendas_ValeFrete::registreVale() {
    TrocaValeFrete::Vale v;
    v.empresa = codEmpresa_;
    v.empresaNome = empresa_->text().trimmed();
    v.numero = TextoToInteiro(numero_->text().trimmed());
    v.controle = controle_->text().trimmed();
    const QString emissao = AjusteData(emissao_->text());
    v.emissao = DataValida(emissao) ? DataToDiaSerial(emissao) : 0;
    v.tipo = tipo_->currentText();
    v.valor = TextoToValor(valor_->text());
    v.calculo = codCalculo_;
    if (!troca_.RegistreValeFrete(v, linhaEdicao_)) return;
    painelVale_->hide();
    sincronize();
    if (troca_.tTroco() > Valor()) troco_->setFocus();
    else lista_->setFocus();
}

void TfrmVendas_ValeFrete::novoTroco() {
    if (!troca_.NovoTroco()) return;
    codCheque_ = 0;
    numeroCheque_->clear();
    valorCheque_->clear();
    valorCheque_->setEnabled(false);
    deposito_->clear();
    painelTroco_->show();
    numeroCheque_->setFocus();
}

void TfrmVendas_ValeFrete::listeCheques() {
    const int32_t numero = TextoToInteiro(numeroCheque_->text().trimmed());
    if (codCheque_ > 0 || numero <= 0) return;
    QList<RegChequeTroco> cheques;
    switch (ListeChequesTroco(numero, cheques)) {
    case ListaChequesTroco::Usado:
        MostreInformacao(QStringLiteral("Cheque-troco utilizado anteriormente em outro vale-frete!"));
        numeroCheque_->setFocus();
        numeroCheque_->selectAll();
        return;
    case ListaChequesTroco::NaoEncontrado:
        MostreInformacao(QString::fromUtf8("Cheque Nº ") + IntToStrZeros(6, numero) + QString::fromUtf8(" não encontrado!"));
        numeroCheque_->setFocus();
        return;
    case ListaChequesTroco::Encontrados: break;
    }
    cheques_->setRowCount(int(cheques.size()));
    for (int i = 0; i < cheques.size(); ++i) {
        const RegChequeTroco& c = cheques[i];
        celulaVF(cheques_, i, 0, IntToStrZeros(6, c.leia<"NUMERO_CHEQUE">()));
        celulaVF(cheques_, i, 1, c.leia<"NOMEBANCO">().trimmed());
        celulaVF(cheques_, i, 2, c.leia<"VALOR">() > Valor() ? ValorToTexto(c.leia<"VALOR">()) : QStringLiteral("EM BRANCO"), true);
        cheques_->item(i, 0)->setData(Qt::UserRole, c.chave());
    }
    cheques_->show();
    cheques_->selectRow(0);
    cheques_->setFocus();
}

void TfrmVendas_ValeFrete::escolhaCheque() {
    const QTableWidgetItem* item = cheques_->item(cheques_->currentRow(), 0);
    if (!item) return;
    const int32_t codigo = item->data(Qt::UserRole).toInt();
    if (troca_.ChequeTrocoJaRelacionado(codigo)) {
        MostreInformacao(QString::fromUtf8("Este cheque-troco já foi relacionado anteriormente!"));
        return;
    }
    RegChequeTroco c;
    if (!LeiaChequeTroco(codigo, c)) return;
    codCheque_ = codigo;
    cheques_->hide();
    if (c.leia<"VALOR">() > Valor()) {
        valorCheque_->setText(ValorToTexto(c.leia<"VALOR">()));
        valorCheque_->setEnabled(false);
        deposito_->setFocus();
    } else {
        valorCheque_->setText(ValorToTexto(troca_.trocos().value(0).valor));
        valorCheque_->setEnabled(true);
        valorCheque_->setFocus();
        valorCheque_->selectAll();
    }
}

void TfrmVendas_ValeFrete::registreCheque() {
    if (!troca_.RegistreChequeTroco(codCheque_, numeroCheque_->text().trimmed(), TextoToValor(valorCheque_->text()),
                                    AjusteData(deposito_->text())))
        return;
    painelTroco_->hide();
    sincronize();
    troco_->setFocus();
}

void TfrmVendas_ValeFrete::registreTroca() {
    if (troca_.COD() > 0 || !registrar_->isEnabled()) return;
    registrar_->setEnabled(false);
    if (troca_.Registre() < 1) {
        registrar_->setEnabled(true);
        return;
    }
    cupom_->setReadOnly(true);
    vendedor_->setReadOnly(true);
    imprimirRecibo_->show();
    imprimirCheques_->setVisible(!troca_.chequesAPreencher().isEmpty());
    sincronize();
}

void TfrmVendas_ValeFrete::tecla(int chave, Qt::KeyboardModifiers modificadores) {
    if (modificadores & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
    switch (chave) {
    case Qt::Key_F4:
        if (painelVale_->isVisible()) registreVale();
        else if (painelTroco_->isVisible()) registreCheque();
        else registreTroca();
        break;
    case Qt::Key_F5:
        if (imprimirCheques_->isVisible()) ImprimaChequesTroco(troca_.chequesAPreencher());
        break;
    case Qt::Key_F10:
        if (imprimirRecibo_->isVisible()) ImprimaReciboValeFrete(troca_.COD());
        break;
    default: break;
    }
}

void TfrmVendas_ValeFrete::escape() {
    if (cheques_->isVisible()) {
        cheques_->hide();
        numeroCheque_->setFocus();
        numeroCheque_->selectAll();
    } else if (painelTroco_->isVisible()) {
        painelTroco_->hide();
        troco_->setFocus();
    } else if (painelVale_->isVisible()) {
        if (empresa_->hasFocus()) {
            painelVale_->hide();
            lista_->setFocus();
        } else {
            empresa_->setFocus();
        }
    } else if (troco_->hasFocus()) {
        lista_->setFocus();
    } else if (!cupom_->hasFocus()) {
        cupom_->setFocus();
        cupom_->selectAll();
    } else {
        fechado_ = true;
        accept();
    }
}

bool TfrmVendas_ValeFrete::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return FormularioModal::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (FecharPeloSistema(k)) return true;
    const int chave = k->key();
    if (chave == Qt::Key_Escape) {
        escape();
        return true;
    }
    if (chave == Qt::Key_F4 || chave == Qt::Key_F5 || chave == Qt::Key_F10) {
        tecla(chave, k->modifiers());
        return true;
    }
    if (objeto == valor_ && chave == Qt::Key_F1) {
        int32_t codigo = 0;
        const Valor v = ExibaCalculo(codigo);
        valor_->setText(milVF(v));
        codCalculo_ = codigo;
        valor_->selectAll();
        return true;
    }
    if (objeto == cheques_ && (chave == Qt::Key_Return || chave == Qt::Key_Enter)) {
        escolhaCheque();
        return true;
    }
    const bool registrado = troca_.COD() > 0;
    if (objeto == lista_) {
        if (chave == Qt::Key_Insert && !registrado) novoVale(-1);
        else if (chave == Qt::Key_Delete && !registrado) {
            troca_.ExcluaValeFrete(lista_->currentRow());
            sincronize();
        } else if ((chave == Qt::Key_Return || chave == Qt::Key_Enter) && !registrado)
            novoVale(lista_->currentRow() < troca_.vales().size() ? lista_->currentRow() : -1);
        else return FormularioModal::eventFilter(objeto, evento);
        return true;
    }
    if (objeto == troco_) {
        if (chave == Qt::Key_Insert && !registrado) novoTroco();
        else if (chave == Qt::Key_Delete && !registrado) {
            troca_.ExcluaTroco(troco_->currentRow());
            sincronize();
        } else if (chave == Qt::Key_Return || chave == Qt::Key_Enter) lista_->setFocus();
        else return FormularioModal::eventFilter(objeto, evento);
        return true;
    }
    if (objeto == valor_ && tipo_->currentIndex() == 0) calculadora_->show();
    if ((chave == Qt::Key_Return || chave == Qt::Key_Enter) && qobject_cast<QLineEdit*>(objeto)) {
        focusNextChild();
        return true;
    }
    return FormularioModal::eventFilter(objeto, evento);
}
