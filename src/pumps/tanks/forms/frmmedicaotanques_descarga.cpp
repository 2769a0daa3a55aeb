#include "pumps/tanks/forms/frmmedicaotanques_descarga.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/opcoes_retaguarda.h"
#include "common/valores.h"
#include "common/documentos.h"
#include "common/texto.h"
#include "sales/config_vendas.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medicao_automatica.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

bool MedicaoTanqueDescarga(int32_t tanque, Valor& volume, QString& erro) {
    QStringList resultado;
    erro.clear();
    if (!TfrmMedicaoTanques_Executando::Execute({QString::number(tanque)}, resultado, false)) {
        erro = ReturnCampo(1, DelimitadorCampos, resultado.value(0));
        return false;
    }
    const QString campo = ReturnCampo(1, DelimitadorCampos, resultado.value(0));
    volume = TextoToValor3Dec(campo);
    if (volume <= Valor()) {
        erro = campo;
        return false;
    }
    return true;
}

TfrmMedicaoTanques_DescargaForm::TfrmMedicaoTanques_DescargaForm(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(TfrmMedicaoTanques_Descarga::NomeForma));
    setWindowTitle(QString::fromUtf8("   Monitoramento da descarga de combustível"));
    logica_.meca = &MedicaoTanqueDescarga;
    logica_.LeituraBombas = configVendas().QEVO_Ativa;
    auto* l = new QVBoxLayout(this);
    lista_ = new QTableWidget(0, 11, this);
    lista_->setObjectName(QStringLiteral("bLista"));
    lista_->setHorizontalHeaderLabels({QStringLiteral("TQ."), QStringLiteral("Comb."), QStringLiteral("Início"), QStringLiteral("Hora"),
                                       QStringLiteral("Estoque (L)"), QStringLiteral("Venda durante descarga (L)"),
                                       QStringLiteral("Final"), QStringLiteral("Hora"), QStringLiteral("Estoque (L)"),
                                       QStringLiteral("Descarga (L)"), QString::fromUtf8("Código")});
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    l->addWidget(lista_, 1);
    historico_ = new QTableWidget(0, 12, this);
    historico_->setObjectName(QStringLiteral("bLista2"));
    historico_->setHorizontalHeaderLabels({QStringLiteral("TQ."), QStringLiteral("Comb."), QStringLiteral("Início"),
                                           QStringLiteral("Hora"), QStringLiteral("Estoque (L)"), QStringLiteral("Venda (L)"),
                                           QStringLiteral("Final"), QStringLiteral("Hora"), QStringLiteral("Estoque (L)"),
                                           QStringLiteral("Volume esperado (L)"), QStringLiteral("Descarga (L)"),
                                           QString::fromUtf8("Código")});
    historico_->setSelectionBehavior(QAbstractItemView::SelectRows);
    historico_->setSelectionMode(QAbstractItemView::SingleSelection);
    historico_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historico_->verticalHeader()->hide();
    historico_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    historico_->hide();
    l->addWidget(historico_, 1);
    auto* dados = new QFormLayout;
    chave_ = new QLineEdit(this);
    chave_->setObjectName(QStringLiteral("ChaveNFe"));
    placa_ = new QLineEdit(this);
    placa_->setObjectName(QStringLiteral("Placa"));
    nome_ = new QLineEdit(this);
    nome_->setObjectName(QStringLiteral("NomeMotorista"));
    nome_->setMaxLength(40);
    cpf_ = new QLineEdit(this);
    cpf_->setObjectName(QStringLiteral("CPFMotorista"));
    pedido_ = new QLineEdit(this);
    pedido_->setObjectName(QStringLiteral("adtNumeroPedido"));
    dados->addRow(QStringLiteral("Chave de acesso NF-e"), chave_);
    dados->addRow(QStringLiteral("Placa"), placa_);
    dados->addRow(QStringLiteral("Motorista"), nome_);
    dados->addRow(QStringLiteral("CPF"), cpf_);
    dados->addRow(QString::fromUtf8("Número do pedido"), pedido_);
    const auto leitura = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    serie_ = leitura("adtSerieNF");
    numero_ = leitura("adtNumeroNF");
    fornecedor_ = leitura("adtNome");
    auto* nota = new QHBoxLayout;
    nota->addWidget(new QLabel(QString::fromUtf8("Série"), this));
    nota->addWidget(serie_);
    nota->addWidget(new QLabel(QString::fromUtf8("Número"), this));
    nota->addWidget(numero_);
    dados->addRow(QStringLiteral("NF-e"), nota);
    dados->addRow(QStringLiteral("Fornecedor"), fornecedor_);
    l->addLayout(dados);
    // Digits only in the key, CPF and order boxes; the key shown grouped, the CPF masked on leaving.
    const QRegularExpression digitos(QStringLiteral("[0-9 ./-]*"));
    for (QLineEdit* e : {chave_, cpf_, pedido_}) e->setValidator(new QRegularExpressionValidator(digitos, e));
    placa_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,3}-?[0-9A-Za-z]{0,4}")), placa_));
    connect(chave_, &QLineEdit::editingFinished, this, [this] { ChaveNFeExit(); });
    connect(cpf_, &QLineEdit::editingFinished, this, [this] { cpf_->setText(MonitoramentoDescarga::CPFExit(cpf_->text())); });
    pnlDadosDescarga_ = new QWidget(this);
    pnlDadosDescarga_->setObjectName(QStringLiteral("pnlDadosDescarga"));
    auto* pd = new QFormLayout(pnlDadosDescarga_);
    pd->addRow(new QLabel(QStringLiteral("   Dados da descarga"), pnlDadosDescarga_));
    dadosChave_ = new QLineEdit(pnlDadosDescarga_);
    dadosPlaca_ = new QLineEdit(pnlDadosDescarga_);
    dadosCPF_ = new QLineEdit(pnlDadosDescarga_);
    dadosNome_ = new QLineEdit(pnlDadosDescarga_);
    pd->addRow(QStringLiteral("Chave de acesso NF-e"), dadosChave_);
    pd->addRow(QStringLiteral("Placa"), dadosPlaca_);
    pd->addRow(QStringLiteral("CPF"), dadosCPF_);
    pd->addRow(QStringLiteral("Motorista"), dadosNome_);
    connect(dadosChave_, &QLineEdit::editingFinished, this,
            [this] { dadosChave_->setText(FormateChaveAcesso(ReturnSoDigitos(dadosChave_->text()))); });
    connect(dadosCPF_, &QLineEdit::editingFinished, this,
            [this] { dadosCPF_->setText(MonitoramentoDescarga::CPFExit(dadosCPF_->text())); });
    pnlDadosDescarga_->hide();
    l->addWidget(pnlDadosDescarga_);
    encerrantes_ = new QTableWidget(0, 4, this);
    encerrantes_->setHorizontalHeaderLabels({QStringLiteral("Bico"), QStringLiteral("Inicial"), QStringLiteral("Final"),
                                             QStringLiteral("Venda (L)")});
    encerrantes_->verticalHeader()->hide();
    encerrantes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    encerrantes_->hide();
    l->addWidget(encerrantes_);
    pnProcessando_ = new QFrame(this);
    pnProcessando_->setObjectName(QStringLiteral("pnProcessando"));
    static_cast<QFrame*>(pnProcessando_)->setFrameShape(QFrame::Box);
    auto* pp = new QVBoxLayout(pnProcessando_);
    pp->addWidget(new QLabel(QStringLiteral("   Processando"), pnProcessando_));
    pp->addWidget(new QLabel(QString::fromUtf8("ATENÇÃO: Este processo pode demorar até 60 segundos."), pnProcessando_));
    infoProcessando_ = new QLabel(pnProcessando_);
    infoProcessando_->setObjectName(QStringLiteral("Info"));
    pp->addWidget(infoProcessando_);
    pnProcessando_->hide();
    l->addWidget(pnProcessando_);
    // Each step of a half shows at once, the window painted while the module is asked.
    logica_.mudou = [this] {
        infoProcessando_->setText(logica_.Processando);
        pnProcessando_->setVisible(!logica_.Processando.isEmpty());
        if (isVisible()) repaint();
    };
    botaoOk_ = new QLabel(this);
    botaoOk_->setObjectName(QStringLiteral("btnOk"));
    l->addWidget(botaoOk_);
    l->addWidget(new QLabel(QString::fromUtf8("F1 - Exibir encerrantes    F2 - Histórico de descargas    F3 - Detalhes da "
                                              "entrega    F10 - Imprimir resultado    ESC - Retornar"),
                            this));
    connect(lista_, &QTableWidget::currentCellChanged, this, [this] {
        bListaClick();
        if (encerrantes_->isVisible()) mostreEncerrantes();
    });
    setMinimumSize(780, 520);
}

void TfrmMedicaoTanques_DescargaForm::bListaClick() {
    const int i = lista_->currentRow();
    const bool iniciada = i >= 0 && i < logica_.Linhas.size() && logica_.Linhas[i].iniciada();
    botaoOk_->setText(iniciada ? QStringLiteral("ENTER - Finalizar monitoramento neste tanque")
                               : QStringLiteral("ENTER - Iniciar monitoramento neste tanque"));
}

void TfrmMedicaoTanques_DescargaForm::mostreLinhas() {
    const int atual = std::max(0, lista_->currentRow());
    lista_->setRowCount(int(logica_.Linhas.size()));
    const auto item = [this](int r, int c, const QString& t) { lista_->setItem(r, c, new QTableWidgetItem(t)); };
    for (int r = 0; r < logica_.Linhas.size(); ++r) {
        const LinhaMonitoramento& m = logica_.Linhas[r];
        item(r, 0, QString::number(m.tanque));
        item(r, 1, m.sigla);
        item(r, 2, m.iniciada() ? DiaSerialToData(m.diaInicio) : QString());
        item(r, 3, m.iniciada() ? MinutosToHora(m.minutosInicio).left(5) : QString());
        item(r, 4, m.iniciada() ? ValorToTextoMilhar(0, m.volumeInicio) : QString());
        item(r, 5, m.finalizada() ? ValorToTextoMilhar(3, m.vendas) : QString());
        item(r, 6, m.finalizada() ? DiaSerialToData(m.diaFim) : QString());
        item(r, 7, m.finalizada() ? MinutosToHora(m.minutosFim).left(5) : QString());
        item(r, 8, m.finalizada() ? ValorToTextoMilhar(0, m.volumeFim) : QString());
        item(r, 9, m.finalizada() ? ValorToTextoMilhar(0, m.descarga) : QString());
        item(r, 10, m.codigo > 0 ? IntToStrZeros(5, m.codigo) : QString());
    }
    lista_->selectRow(std::min(atual, int(logica_.Linhas.size()) - 1));
    bListaClick();
}

void TfrmMedicaoTanques_DescargaForm::mostreDados() {
    const DadosEntrega& d = logica_.Dados;
    chave_->setText(d.ChaveNFe);
    placa_->setText(d.Placa);
    nome_->setText(d.NomeMotorista);
    cpf_->setText(d.CPFMotorista);
    pedido_->setText(d.NumeroPedido);
}

void TfrmMedicaoTanques_DescargaForm::guardeDados() {
    leiaDados();
    logica_.GuardeDadosLembrados();
}

void TfrmMedicaoTanques_DescargaForm::ChaveNFeExit() {
    logica_.Dados.ChaveNFe = chave_->text();
    const int i = lista_->currentRow();
    const bool iniciada = i >= 0 && i < logica_.Linhas.size() && logica_.Linhas[i].iniciada();
    const bool aceita = logica_.ChaveNFeExit(iniciada);
    chave_->setText(logica_.Dados.ChaveNFe);
    serie_->setText(logica_.SerieNF);
    numero_->setText(logica_.NumeroNF);
    fornecedor_->setText(logica_.NomeFornecedor);
    if (!aceita) chave_->setFocus();
}

void TfrmMedicaoTanques_DescargaForm::MostreDadosEntrega() {
    encerrantes_->hide();
    for (QLineEdit* e : {dadosChave_, dadosPlaca_, dadosCPF_, dadosNome_}) e->clear();
    DadosEntrega d;
    if (!logica_.MostreDadosEntrega(codigoSelecionado(), d)) return;
    dadosChave_->setText(d.ChaveNFe);
    dadosPlaca_->setText(d.Placa);
    dadosCPF_->setText(d.CPFMotorista);
    dadosNome_->setText(d.NomeMotorista);
    pnlDadosDescarga_->show();
}

void TfrmMedicaoTanques_DescargaForm::leiaDados() {
    DadosEntrega& d = logica_.Dados;
    d.ChaveNFe = chave_->text();
    d.Placa = placa_->text();
    d.NomeMotorista = nome_->text().toUpper();
    d.CPFMotorista = cpf_->text();
    d.NumeroPedido = pedido_->text();
}

void TfrmMedicaoTanques_DescargaForm::btnOkClick() {
    if (ocupado_) {
        MostreInformacao(QString::fromUtf8("Aguarde o término do processo em andamento!"));
        return;
    }
    const int i = lista_->currentRow();
    if (i < 0 || i >= logica_.Linhas.size()) return;
    ocupado_ = true;
    leiaDados();
    const LinhaMonitoramento& m = logica_.Linhas[i];
    if (!m.iniciada()) {
        logica_.InicieMonitoramento(i);
    } else if (m.finalizada()) {
        MostreInformacao(QString::fromUtf8("Esta descarga já foi finalizada!"));
    } else if (logica_.FinalizeMonitoramento(i)) {
        for (QLineEdit* e : {chave_, placa_, nome_, cpf_, pedido_, serie_, numero_, fornecedor_}) e->clear();
    }
    ocupado_ = false;
    mostreLinhas();
}

int32_t TfrmMedicaoTanques_DescargaForm::codigoSelecionado() const {
    if (historico_->isVisible()) {
        const QTableWidgetItem* item = historico_->item(historico_->currentRow(), 11);
        return item ? item->text().toInt() : 0;
    }
    const int i = lista_->currentRow();
    return i >= 0 && i < logica_.Linhas.size() ? logica_.Linhas[i].codigo : 0;
}

void TfrmMedicaoTanques_DescargaForm::CarregueHistorico() {
    QList<DescargaHistorico> h;
    if (!CarregueHistoricoDescargas(h)) {
        MostreErro(QString::fromUtf8("Erro SQL ao verificar os dados do monitoramento de descarga."));
        return;
    }
    historico_->setRowCount(int(h.size()));
    for (int r = 0; r < h.size(); ++r) {
        const Descarga& d = h[r].descarga;
        const QStringList c{QString::number(d.TANQUE), d.COMBUSTIVEL, DiaSerialToData(d.DATAINICIAL),
                            MinutosToHora(d.HORAINICIAL).left(5), ValorToTextoMilhar(0, d.VOLUMEINICIAL),
                            h[r].vendas > Valor() ? ValorToTextoMilhar(3, h[r].vendas) : QString(), DiaSerialToData(d.DATAFINAL),
                            MinutosToHora(d.HORAFINAL).left(5), ValorToTextoMilhar(0, d.VOLUMEFINAL),
                            ValorToTextoMilhar(0, d.VOLUME_ESPERADO), ValorToTextoMilhar(0, d.DESCARGA), IntToStrZeros(5, d.INDEXFIELD)};
        for (int k = 0; k < c.size(); ++k) historico_->setItem(r, k, new QTableWidgetItem(c[k]));
    }
    historico_->selectRow(0);
    lista_->hide();
    historico_->show();
    historico_->setFocus();
}

void TfrmMedicaoTanques_DescargaForm::mostreEncerrantes() {
    encerrantes_->setRowCount(0);
    const int32_t codigo = codigoSelecionado();
    if (codigo <= 0) return;
    QList<EncerranteDescarga> lista;
    LeiaEncerrantesDescarga(codigo, lista);
    QMap<int32_t, std::pair<Valor, Valor>> porBico;
    for (const EncerranteDescarga& e : std::as_const(lista))
        (e.tipo == 0 ? porBico[e.bicoLMC].first : porBico[e.bicoLMC].second) = e.encerrante;
    for (auto it = porBico.cbegin(); it != porBico.cend(); ++it) {
        const int r = encerrantes_->rowCount();
        encerrantes_->insertRow(r);
        encerrantes_->setItem(r, 0, new QTableWidgetItem(IntToStrZeros(2, it.key())));
        encerrantes_->setItem(r, 1, new QTableWidgetItem(ValorToTextoMilhar(3, it.value().first)));
        encerrantes_->setItem(r, 2, new QTableWidgetItem(it.value().second > Valor() ? ValorToTextoMilhar(3, it.value().second) : QString()));
        encerrantes_->setItem(r, 3, new QTableWidgetItem(it.value().second > Valor()
                                                             ? ValorToTextoMilhar(3, MonitoramentoDescarga::VendaEntreEncerrantes(
                                                                                         it.value().first, it.value().second))
                                                             : QString()));
    }
}

void TfrmMedicaoTanques_DescargaForm::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lista_->hasFocus()) btnOkClick();
        else focusNextChild();
        return;
    case Qt::Key_F1:
        if (pnlDadosDescarga_->isVisible()) {
            pnlDadosDescarga_->hide();
            return;
        }
        encerrantes_->setVisible(!encerrantes_->isVisible());
        if (encerrantes_->isVisible()) mostreEncerrantes();
        return;
    case Qt::Key_F2: CarregueHistorico(); return;
    case Qt::Key_F3:
        if (historico_->isVisible()) MostreDadosEntrega();
        return;
    case Qt::Key_F10:
        if (const int32_t codigo = codigoSelecionado(); codigo > 0) ImprimaRelatorioDescarga(codigo);
        return;
    case Qt::Key_F4: return;
    case Qt::Key_Escape:
        if (ocupado_) {
            MostreInformacao(QString::fromUtf8("Aguarde o término do processo retornar."));
            return;
        }
        if (encerrantes_->isVisible()) {
            encerrantes_->hide();
            return;
        }
        if (historico_->isVisible()) {
            historico_->hide();
            lista_->show();
            lista_->setFocus();
            return;
        }
        reject();
        return;
    default: QDialog::keyPressEvent(evento);
    }
}

void TfrmMedicaoTanques_Descarga::Execute() {
    if (!configMedidor().Ativa) {
        MostreInformacao(QString::fromUtf8("Módulo PEMU Medição não está ativo!"));
        return;
    }
    TfrmMedicaoTanques_DescargaForm form;
    // The back office's options: lines 2 and 3 require the invoice's key and the order number.
    const QStringList opcoes = LinhasOpcoesRetaguarda(QStringLiteral("WC6169053.PEMU"));
    form.logica().ExigeChaveNFe = opcoes.value(1).trimmed().startsWith(QLatin1Char('T'));
    form.logica().ExigePedido = opcoes.value(2).trimmed().startsWith(QLatin1Char('T'));
    if (!form.logica().Carregue()) return;
    form.mostreLinhas();
    form.logica().CarregueDadosLembrados();
    form.mostreDados();
    operador().exibaModal(form, QLatin1String(NomeForma));
    form.guardeDados();
}
