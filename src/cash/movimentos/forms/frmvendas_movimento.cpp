#include "cash/movimentos/forms/frmvendas_movimento.h"

#include "cash/config_caixa.h"
#include "cash/movimentos/tela_movimento.h"
#include "common/valores.h"
#include "common/operador.h"
#include "common/texto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

int TfrmVendas_Movimento::Execute(TipoMovimento tipo, int32_t turno, QList<ReexportacaoTurno>* reexportacoes,
                                  EtapaDataDeposito* etapaDeposito) {
    TfrmVendas_Movimento form(tipo);
    form.logica().definaEtapaDeposito(etapaDeposito);
    if (!form.logica().Prepare(turno)) return 0;
    form.atualize();
    const int modal = operador().exibaModal(form, QLatin1String(NomeForma));
    if (reexportacoes) *reexportacoes = form.logica().reexportacoes();
    if (form.logica().resultado() != 0) return form.logica().resultado();
    return modal == 1 ? 1 : 2;
}

TfrmVendas_Movimento::TfrmVendas_Movimento(TipoMovimento tipo, QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaMovimentoCaixa>(tipo)) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(logica_->Titulo().trimmed());
    const bool despesa = tipo == TipoMovimento::Despesa;
    const bool receita = tipo == TipoMovimento::Receita;
    const bool vale = tipo == TipoMovimento::Vale;
    auto* externo = new QVBoxLayout(this);
    auto* titulo = new QLabel(logica_->Titulo(), this);
    externo->addWidget(titulo);
    paginas_ = new QStackedWidget(this);
    externo->addWidget(paginas_);
    auto* cadastro = new QWidget(paginas_);
    cadastro->setObjectName("CAD");
    paginas_->addWidget(cadastro);
    auto* principal = new QVBoxLayout(cadastro);
    principal->setContentsMargins(0, 0, 0, 0);
    avisoExtemporaneo_ = new QLabel(Utf8("Lançamento sendo realizado em caixa extemporâneo"), this);
    avisoExtemporaneo_->setObjectName("pnlExtemporaneo");
    avisoExtemporaneo_->setVisible(false);
    principal->addWidget(avisoExtemporaneo_);
    auto* layout = new QFormLayout;
    principal->addLayout(layout);
    caixa_ = new QLabel(this);
    func_ = new QLabel(this);
    maos_ = new QLabel(this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName("CodVendedor");
    codigo_->setMaxLength(12);
    nome_ = new QLineEdit(this);
    nome_->setObjectName("VendedorNome");
    nome_->setReadOnly(true);
    senha_ = new QLineEdit(this);
    senha_->setObjectName("Senha");
    senha_->setEchoMode(QLineEdit::Password);
    if (!vale) {
        obs_ = new QLineEdit(this);
        obs_->setObjectName("edtObs");
        obs_->setMaxLength(logica_->tamanhoObservacao());
    }
    if (!vale) {
        escolha_ = new QLineEdit(this);
        escolha_->setObjectName(logica_->temTipo() ? "Tipo" : "FormaPG");
    }
    valor_ = new QLineEdit(this);
    valor_->setObjectName("Valor");
    valor_->setMaxLength(12);
    valor_->setAlignment(Qt::AlignRight);
    layout->addRow(Utf8("Caixa:"), caixa_);
    layout->addRow(Utf8("Responsável:"), func_);
    rotuloMaos_ = new QLabel(despesa || receita ? Utf8("Total em caixa R$")
                             : vale             ? Utf8("Valor Total em Mãos R$")
                                                : Utf8("Valor Total em caixa R$"),
                             this);
    layout->addRow(rotuloMaos_, maos_);
    outrasFormas_ = new QLabel(this);
    outrasFormas_->setObjectName("OutrasFormas");
    rotuloOutrasFormas_ = new QLabel(Utf8("Em cartões e outras formas R$"), this);
    layout->addRow(rotuloOutrasFormas_, outrasFormas_);
    layout->addRow(Utf8("Código"), codigo_);
    layout->addRow(Utf8("Operador"), nome_);
    layout->addRow(Utf8("Senha de acesso"), senha_);
    if (despesa || receita) {
        layout->addRow(despesa ? Utf8("Tipo da despesa") : Utf8("Tipo da receita"), escolha_);
        layout->addRow(Utf8("Observação"), obs_);
    }
    if (receita) {
        forma_ = new QLineEdit(this);
        forma_->setObjectName("FormaPG");
        documento_ = new QLineEdit(this);
        documento_->setObjectName("Documento");
        documento_->setMaxLength(10);
        layout->addRow(logica_->RotuloValor(), valor_);
        layout->addRow(Utf8("Forma de pagamento"), forma_);
        layout->addRow(Utf8("Documento"), documento_);
    } else if (vale) {
        cliente_ = new QLineEdit(this);
        cliente_->setObjectName("Cliente");
        documentoCliente_ = new QLineEdit(this);
        documentoCliente_->setObjectName("CNPJ");
        documentoCliente_->setReadOnly(true);
        rotuloDocumentoCliente_ = new QLabel(Utf8("CNPJ / CPF"), this);
        rotuloDocumentoCliente_->setObjectName("CNPJCPF");
        saldo_ = new QLabel(this);
        saldo_->setObjectName("Saldo");
        rotuloSaldo_ = new QLabel(Utf8("Saldo Atual R$"), this);
        contato_ = new QLabel(this);
        contato_->setObjectName("CONTATO");
        telefone_ = new QLabel(this);
        telefone_->setObjectName("TEL");
        layout->addRow(Utf8("Cliente/Funcionário"), cliente_);
        layout->addRow(rotuloDocumentoCliente_, documentoCliente_);
        layout->addRow(rotuloSaldo_, saldo_);
        layout->addRow(Utf8("Contato"), contato_);
        layout->addRow(Utf8("Telefone"), telefone_);
    } else if (!despesa) {
        layout->addRow(Utf8("Observações"), obs_);
        layout->addRow(Utf8("Forma de Pagamento"), escolha_);
    }
    if (!receita) layout->addRow(logica_->RotuloValor(), valor_);
    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    auto* ok = new QPushButton(Utf8("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(Utf8("ESC - Cancelar"), this);
    ok->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    const bool sangria = tipo == TipoMovimento::Sangria;
    if (logica_->temLista()) {
        auto* registrados = new QPushButton(sangria ? Utf8("F2 - Sangrias registradas") : Utf8("F2 - Suprimentos registrados"), this);
        registrados->setAutoDefault(false);
        registrados->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(registrados);
        connect(registrados, &QPushButton::clicked, this, [this] { logica_->ListeRegistrados(); });
        // The list page: date, time, who, value, and the observation of the selected row.
        auto* pagina = new QWidget(paginas_);
        pagina->setObjectName("LISTA");
        auto* v = new QVBoxLayout(pagina);
        cabecalhoLista_ = new QLabel(pagina);
        v->addWidget(cabecalhoLista_);
        lista_ = new QTableWidget(0, 5, pagina);
        lista_->setObjectName("ListaRegistrados");
        lista_->setHorizontalHeaderLabels({Utf8("Data"), Utf8("Hora"), Utf8("Responsável"), Utf8("Valor R$"), QString()});
        lista_->setColumnHidden(4, true);
        lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
        lista_->setSelectionMode(QAbstractItemView::SingleSelection);
        lista_->horizontalHeader()->setStretchLastSection(false);
        lista_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        lista_->verticalHeader()->setVisible(false);
        v->addWidget(lista_);
        observacaoLista_ = new QLabel(pagina);
        observacaoLista_->setWordWrap(true);
        v->addWidget(observacaoLista_);
        totalLista_ = new QLabel(pagina);
        totalLista_->setObjectName("TotalRegistrados");
        totalLista_->setAlignment(Qt::AlignRight);
        v->addWidget(totalLista_);
        auto* retornar = new QPushButton(sangria ? Utf8("ESC - Retornar") : Utf8("ESC - Cancelar"), pagina);
        retornar->setAutoDefault(false);
        v->addWidget(retornar);
        connect(retornar, &QPushButton::clicked, this, [this] { logica_->VolteCadastro(); });
        connect(lista_, &QTableWidget::currentCellChanged, this, [this](int linha) {
            const QTableWidgetItem* item = linha >= 0 ? lista_->item(linha, 4) : nullptr;
            observacaoLista_->setText(item ? Utf8("OBSERVAÇÕES: ") + item->text() : QString());
        });
        paginas_->addWidget(pagina);
    }
    if (sangria) {
        extemporaneo_ = new QPushButton(Utf8("F10 - Lançamento extemporâneo"), this);
        extemporaneo_->setAutoDefault(false);
        extemporaneo_->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(extemporaneo_);
        connect(extemporaneo_, &QPushButton::clicked, this, [this] { logica_->ListeCaixasExtemporaneos(); });
        auto* pagina = new QWidget(paginas_);
        pagina->setObjectName("CAIXAS");
        auto* v = new QVBoxLayout(pagina);
        v->addWidget(new QLabel(Utf8("Seleção de caixa para lançamento de sangria"), pagina));
        caixas_ = new QTableWidget(0, 4, pagina);
        caixas_->setObjectName("CaixasExtemporaneos");
        caixas_->setHorizontalHeaderLabels({Utf8("Abertua\nData / Hora"), Utf8("Fechamento\nData / Hora"), Utf8("Turno"),
                                            Utf8("Funcionário responsável")});
        caixas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        caixas_->setSelectionBehavior(QAbstractItemView::SelectRows);
        caixas_->setSelectionMode(QAbstractItemView::SingleSelection);
        caixas_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        caixas_->verticalHeader()->setVisible(false);
        v->addWidget(caixas_);
        auto* b = new QHBoxLayout;
        auto* retornar = new QPushButton(Utf8("ESC - Retornar"), pagina);
        auto* selecionar = new QPushButton(Utf8("ENTER - Selecionar caixa"), pagina);
        retornar->setAutoDefault(false);
        selecionar->setAutoDefault(false);
        b->addWidget(retornar);
        b->addWidget(selecionar);
        v->addLayout(b);
        connect(retornar, &QPushButton::clicked, this, [this] { logica_->VolteCadastro(); });
        connect(selecionar, &QPushButton::clicked, this,
                [this] { logica_->SelecioneCaixaExtemporaneo(caixas_->currentRow()); });
        paginas_->addWidget(pagina);
    }
    for (QLineEdit* e : {codigo_, senha_, escolha_, valor_, obs_, forma_, documento_, cliente_})
        if (e) e->installEventFilter(this);
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        codigoAlterado_ = true;
        logica_->definaCodigo(t);
        nome_->clear();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) {
        senhaAlterada_ = true;
        logica_->definaSenha(t);
    });
    if (obs_) connect(obs_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaObservacao(t); });
    if (escolha_)
        connect(escolha_, &QLineEdit::textEdited, this, [this](const QString& t) {
            escolhaAlterada_ = true;
            if (logica_->temTipo())
                logica_->definaTipo(t);
            else
                logica_->definaFormaPG(t);
        });
    if (forma_)
        connect(forma_, &QLineEdit::textEdited, this, [this](const QString& t) {
            formaAlterada_ = true;
            logica_->definaFormaPG(t);
        });
    if (documento_)
        connect(documento_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaDocumento(t); });
    if (cliente_)
        connect(cliente_, &QLineEdit::textEdited, this, [this](const QString& t) {
            clienteAlterado_ = true;
            logica_->definaCliente(t);
        });
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_->definaValor(t);
        if (valor_->text() != logica_->Valor_()) valor_->setText(logica_->Valor_());
    });
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_->btnCancelClick();
        done(2);
    });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocar = [this](TelaMovimentoCaixa::Campo c) {
        QLineEdit* e = campo(int(c));
        if (!e) return;
        e->setFocus();
        e->selectAll();
    };
    setMinimumSize(520, 360);
}

TfrmVendas_Movimento::~TfrmVendas_Movimento() = default;

QLineEdit* TfrmVendas_Movimento::campo(int c) const {
    switch (TelaMovimentoCaixa::Campo(c)) {
        case TelaMovimentoCaixa::Campo::CodVendedor: return codigo_;
        case TelaMovimentoCaixa::Campo::Senha: return senha_;
        case TelaMovimentoCaixa::Campo::Observacao: return obs_;
        case TelaMovimentoCaixa::Campo::FormaPG: return forma_ ? forma_ : escolha_;
        case TelaMovimentoCaixa::Campo::Tipo: return escolha_;
        case TelaMovimentoCaixa::Campo::Valor: return valor_;
        case TelaMovimentoCaixa::Campo::Documento: return documento_;
        case TelaMovimentoCaixa::Campo::Cliente: return cliente_;
    }
    return codigo_;
}

void TfrmVendas_Movimento::atualizeListas() {
    const TelaMovimentoCaixa& l = *logica_;
    QWidget* alvo = paginas_->widget(0);
    if (l.pagina() == TelaMovimentoCaixa::Pagina::Lista && lista_) {
        alvo = lista_->parentWidget();
        cabecalhoLista_->setText(Utf8("Caixa: ") + l.Caixa() + Utf8("    Responsável: ") + l.Func());
        if (paginas_->currentWidget() != alvo) {
            lista_->setRowCount(0);
            for (const LinhaListaSangria& r : l.Registrados()) {
                const int i = lista_->rowCount();
                lista_->insertRow(i);
                const QStringList c{r.data, r.hora, r.responsavel, r.valor, r.observacao};
                for (int j = 0; j < c.size(); ++j) {
                    auto* item = new QTableWidgetItem(c[j]);
                    if (j == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    lista_->setItem(i, j, item);
                }
            }
            totalLista_->setText(Utf8("Total R$ ") + l.TotalRegistrados());
            observacaoLista_->clear();
            if (lista_->rowCount() > 0) lista_->setCurrentCell(0, 0);
        }
    } else if (l.pagina() == TelaMovimentoCaixa::Pagina::Caixas && caixas_) {
        alvo = caixas_->parentWidget();
        caixas_->setRowCount(0);
        for (const TelaMovimentoCaixa::CaixaExtemporaneo& c : l.CaixasExtemporaneos()) {
            const int i = caixas_->rowCount();
            caixas_->insertRow(i);
            const QStringList t{c.abertura, c.fechamento, c.caixa, c.funcionario};
            for (int j = 0; j < t.size(); ++j) caixas_->setItem(i, j, new QTableWidgetItem(t[j]));
        }
        if (caixas_->rowCount() > 0) caixas_->setCurrentCell(0, 0);
    }
    if (paginas_->currentWidget() != alvo) {
        paginas_->setCurrentWidget(alvo);
        if (alvo != paginas_->widget(0)) (lista_ && alvo == lista_->parentWidget() ? lista_ : caixas_)->setFocus();
    }
}

void TfrmVendas_Movimento::atualize() {
    const TelaMovimentoCaixa& l = *logica_;
    atualizeListas();
    if (extemporaneo_) extemporaneo_->setVisible(l.extemporaneoPermitido() && !l.extemporaneo());
    avisoExtemporaneo_->setVisible(l.extemporaneo());
    // A late entry's operator is the closed shift's.
    codigo_->setEnabled(!l.extemporaneo());
    nome_->setEnabled(!l.extemporaneo());
    senha_->setEnabled(!l.extemporaneo());
    caixa_->setText(l.Caixa());
    func_->setText(l.Func());
    maos_->setText(l.ValorEmMaos());
    maos_->setVisible(!l.ValorEmMaos().isEmpty());
    rotuloMaos_->setVisible(!l.ValorEmMaos().isEmpty());
    outrasFormas_->setText(l.ValorOutrasFormas());
    outrasFormas_->setVisible(!l.ValorOutrasFormas().isEmpty());
    rotuloOutrasFormas_->setVisible(!l.ValorOutrasFormas().isEmpty());
    if (!codigo_->hasFocus()) codigo_->setText(l.CodVendedor());
    nome_->setText(l.VendedorNome());
    if (escolha_ && !escolha_->hasFocus()) escolha_->setText(l.temTipo() ? l.Tipo() : l.FormaPG());
    if (forma_ && !forma_->hasFocus()) forma_->setText(l.FormaPG());
    if (cliente_) {
        const ClienteCaixa& c = l.DadosCliente();
        if (!cliente_->hasFocus()) cliente_->setText(l.Cliente());
        rotuloDocumentoCliente_->setText(c.Index <= 0 ? Utf8("CNPJ / CPF") : c.Cpf ? Utf8("CPF") : Utf8("CNPJ"));
        documentoCliente_->setText(c.Documento);
        saldo_->setText(c.Index > 0 ? ValorToTextoMilhar(2, c.Saldo) : QString());
        contato_->setText(c.Contato);
        telefone_->setText(c.Telefone);
        saldo_->setVisible(configCaixa().ExibirSaldoVale);
        rotuloSaldo_->setVisible(configCaixa().ExibirSaldoVale);
    }
    if (!valor_->hasFocus()) valor_->setText(l.Valor_());
    if (l.Valor_().isEmpty()) valor_->clear();
    // The safe's deposits fix the value and the cash form.
    valor_->setReadOnly(l.valorFixo());
    if (l.tipo() == TipoMovimento::Sangria) escolha_->setReadOnly(l.valorFixo());
    setEnabled(!l.ocupado());
    if (l.resultado() != 0 && isVisible()) done(l.resultado());
}

void TfrmVendas_Movimento::btnOkClick() {
    logica_->btnOkClick();
    if (logica_->resultado() != 0) done(logica_->resultado());
}

bool TfrmVendas_Movimento::eventFilter(QObject* objeto, QEvent* evento) {
    // A box or another window taking the keyboard is not the operator leaving the field: its exit
    // runs when he moves on in this window, never a pick list stacked on the box.
    const auto saida = [evento] {
        if (evento->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
    };
    if (saida()) {
        if (objeto == codigo_ && codigoAlterado_) {
            codigoAlterado_ = false;
            logica_->CodVendedorExit();
            codigo_->setText(logica_->CodVendedor());
        } else if (objeto == senha_ && senhaAlterada_) {
            senhaAlterada_ = false;
            logica_->SenhaExit();
            if (logica_->resultado() != 0) done(logica_->resultado());
        } else if (objeto == escolha_ && escolhaAlterada_) {
            escolhaAlterada_ = false;
            if (logica_->temTipo())
                logica_->TipoExit();
            else
                logica_->FormaPGExit();
            atualize();
            escolha_->setText(logica_->temTipo() ? logica_->Tipo() : logica_->FormaPG());
        } else if (objeto == forma_ && formaAlterada_) {
            formaAlterada_ = false;
            logica_->FormaPGExit();
            atualize();
            forma_->setText(logica_->FormaPG());
        } else if (objeto == cliente_ && (clienteAlterado_ || logica_->DadosCliente().Index <= 0)) {
            clienteAlterado_ = false;
            logica_->ClienteExit();
            atualize();
            cliente_->setText(logica_->Cliente());
        } else if (objeto == valor_) {
            logica_->ValorExit();
            valor_->setText(logica_->Valor_());
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_Movimento::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (logica_->pagina() != TelaMovimentoCaixa::Pagina::Cadastro) {
        switch (evento->key()) {
            case Qt::Key_Escape: logica_->VolteCadastro(); return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (logica_->pagina() == TelaMovimentoCaixa::Pagina::Caixas)
                    logica_->SelecioneCaixaExtemporaneo(caixas_->currentRow());
                return;
            case Qt::Key_F4: return;
            default: QDialog::keyPressEvent(evento); return;
        }
    }
    switch (evento->key()) {
        case Qt::Key_F2:
            if (!mods) logica_->ListeRegistrados();
            return;
        case Qt::Key_F10:
            if (!mods && logica_->extemporaneoPermitido() && !logica_->extemporaneo()) logica_->ListeCaixasExtemporaneos();
            return;
        case Qt::Key_F4:
            if (!mods) btnOkClick();
            return;  // Ctrl+F4 and Alt+F4 are swallowed
        case Qt::Key_Escape:
            if (codigo_->hasFocus() || !codigo_->isEnabled()) {
                logica_->btnCancelClick();
                done(2);
            } else {
                codigo_->setFocus();
                codigo_->selectAll();
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // code -> password -> observation -> form -> value -> code (expense and receipt: type
            // before the observation; receipt: form and document after the value; voucher: person).
            QList<QLineEdit*> ordem;
            switch (logica_->tipo()) {
                case TipoMovimento::Despesa: ordem = {codigo_, senha_, escolha_, obs_, valor_}; break;
                case TipoMovimento::Receita: ordem = {codigo_, senha_, escolha_, obs_, valor_, forma_, documento_}; break;
                case TipoMovimento::Vale: ordem = {codigo_, senha_, cliente_, valor_}; break;
                default: ordem = {codigo_, senha_, obs_, escolha_, valor_};
            }
            QWidget* atual = focusWidget();
            if (atual == senha_ && (senha_->text().isEmpty() || logica_->VendedorNome().isEmpty())) {
                codigo_->setFocus();
                return;
            }
            const int i = ordem.indexOf(static_cast<QLineEdit*>(atual));
            QLineEdit* proximo = i < 0 ? codigo_ : ordem[(i + 1) % ordem.size()];
            // A late entry's operator is fixed: the round goes on from the observation.
            if (!proximo->isEnabled()) proximo = obs_ ? obs_ : valor_;
            proximo->setFocus();
            proximo->selectAll();
            return;
        }
        default: QDialog::keyPressEvent(evento);
    }
}
