#include "payment/tef/frmvendas_pgto_codigoautorizacaocartao.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "registry/formas/formas_pagamento.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void CodigoAutorizacaoCartao::prepare(Pagina pagina, const QString& cartao, Valor valor) {
    pagina_ = pagina;
    cartao_ = cartao;
    valor_ = valor;
    texto_.clear();
    resposta_.clear();
    concluido_ = false;
}

QString CodigoAutorizacaoCartao::valor() const { return ValorToTextoMilhar(2, valor_); }

QString CodigoAutorizacaoCartao::instrucao() const {
    return pagina_ == NumeroAUT ? QStringLiteral("Informe o código de autorização da transação, impresso no comprovante :")
                                : QStringLiteral("Informe os quatro últimos números do cartão :");
}

QString CodigoAutorizacaoCartao::dica() const {
    return pagina_ == NumeroAUT ? QStringLiteral("Localize a sigla AUT: ou AUTO: no comprovante.")
                                : QStringLiteral("O número está impresso na parte superior do comprovante de venda.");
}

void CodigoAutorizacaoCartao::digite(const QString& texto) {
    for (QChar c : texto)
        if (texto_.size() < maximo() && c.isPrint()) texto_ += pagina_ == NumeroAUT ? c.toUpper() : c;
}

void CodigoAutorizacaoCartao::definaTexto(const QString& texto) {
    texto_.clear();
    digite(texto);
}

bool CodigoAutorizacaoCartao::Enter() {
    if (pagina_ == NumeroAUT) {
        if (texto_.trimmed().size() <= 2) {
            MostreInformacao(QStringLiteral("Informe um código de autorização válido!"));
            return false;
        }
        resposta_ = texto_.trimmed();
    } else {
        const QString digitos = ReturnSoDigitos(texto_);
        if (digitos.size() != 4) {
            MostreInformacao(QStringLiteral("Informe os quatro últimos número do cartão."));
            return false;
        }
        resposta_ = digitos;
    }
    concluido_ = true;
    return true;
}

void CodigoAutorizacaoCartao::Esc() {
    MostreErro(pagina_ == NumeroAUT
                   ? QStringLiteral("Informação do código de autorização da transação obrigatória para finalização da venda!")
                   : QStringLiteral("Informação do número do cartão obrigatória para finalização da venda!"));
}

TfrmVendas_Pgto_CodigoAutorizacaoCartao::TfrmVendas_Pgto_CodigoAutorizacaoCartao()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Recebimento"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Registro de venda com cartão"), this);
    titulo->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 4px;"));
    cartao_ = new QLabel(this);
    valor_ = new QLabel(this);
    instrucao_ = new QLabel(this);
    dica_ = new QLabel(this);
    edit_ = new QLineEdit(this);
    auto* registrar = new QPushButton(QStringLiteral("ENTER - Registrar"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{titulo, cartao_, valor_, instrucao_, edit_, dica_, registrar})
        layout->addWidget(w);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.definaTexto(t);
        if (edit_->text() != logica_.texto()) edit_->setText(logica_.texto());
    });
    connect(registrar, &QPushButton::clicked, this, [this, registrar] {
        registrar->setEnabled(false);
        if (logica_.Enter()) accept();
        else edit_->selectAll();
        registrar->setEnabled(true);
    });
}

void TfrmVendas_Pgto_CodigoAutorizacaoCartao::atualize() {
    cartao_->setText(QStringLiteral("Cartão: ") + logica_.cartao());
    valor_->setText(QStringLiteral("Valor R$ ") + logica_.valor());
    instrucao_->setText(logica_.instrucao());
    dica_->setText(QStringLiteral("DICA : ") + logica_.dica());
    edit_->setMaxLength(logica_.maximo());
    edit_->setText(logica_.texto());
    adjustSize();
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TfrmVendas_Pgto_CodigoAutorizacaoCartao::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
    if (e->key() == Qt::Key_Escape) {
        logica_.Esc();
        edit_->selectAll();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        logica_.definaTexto(edit_->text());
        if (logica_.Enter()) accept();
        else edit_->selectAll();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString TfrmVendas_Pgto_CodigoAutorizacaoCartao::peca(CodigoAutorizacaoCartao::Pagina pagina, const QString& forma,
                                                      Valor valor) {
    TfrmVendas_Pgto_CodigoAutorizacaoCartao f;
    f.logica_.prepare(pagina, forma, valor);
    frmMain().UsuarioIdentificado.clear();
    f.atualize();
    operador().exibaModal(f, QString::fromLatin1(NomeForma));
    return f.logica_.concluido() ? f.logica_.resposta() : QString();
}

QString TfrmVendas_Pgto_CodigoAutorizacaoCartao::PecaCodigoAutorizacao(const QString& forma, Valor valor) {
    return peca(CodigoAutorizacaoCartao::NumeroAUT, forma, valor);
}

QString TfrmVendas_Pgto_CodigoAutorizacaoCartao::PecaFinalCartao(const QString& forma, Valor valor) {
    return peca(CodigoAutorizacaoCartao::NumeroCartao, forma, valor);
}

bool TfrmVendas_Pgto_CodigoAutorizacaoCartao::ExporteDadosCartao(int32_t caixa, QStringList& chaves, QStringList& dados) {
    chaves.clear();
    dados.clear();
    TBD& bd = BD();
    TransacaoPtr t;
    ConsultaPtr q;
    bd.FB_CriarQueryLocal(q, t);
    q->definaSQL(QStringLiteral(
        "SELECT P.DADOS_ADICIONAIS, P.SEQ, P.SITEF_NSU, P.SITEF_AUTORIZACAO, P.FORMAPG_COD, P.VERUZID_CODPEMUVEND, "
        "M.INDEXFIELD FROM CUPOM_PGTO P JOIN CUPOM_MAIN M ON M.INDEXFIELD = P.INDEXFIELD_CUPOM_MAIN "
        "WHERE M.COD_CAIXA = :CAIXA AND (COALESCE(P.DADOS_ADICIONAIS, '') <> '' OR COALESCE(P.SITEF_NSU, '') <> '') "
        "ORDER BY M.INDEXFIELD, P.SEQ"));
    q->parametro(QStringLiteral("CAIXA"), caixa);
    if (!bd.FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        RegFormaPagamento forma;
        if (!ReturnFormaPagamento_ByIndex(q->campo(QStringLiteral("FORMAPG_COD")).inteiro(), forma)) continue;
        if (!FormaPagamentoCartao(forma.leia<"TIPO">()) && forma.leia<"CODIGOPEMU">() != CodigoFormaPemu::ValeCliente) continue;
        chaves << QStringLiteral("þ") + q->campo(QStringLiteral("INDEXFIELD")).texto().trimmed() + QStringLiteral("þþ") +
                      q->campo(QStringLiteral("SEQ")).texto().trimmed() + QStringLiteral("þ");
        const QString nsu = q->campo(QStringLiteral("SITEF_NSU")).texto().trimmed();
        dados << (nsu.isEmpty() ? q->campo(QStringLiteral("DADOS_ADICIONAIS")).texto()
                                : QStringLiteral("|CV=") + nsu + QStringLiteral("||AUT=") +
                                      q->campo(QStringLiteral("SITEF_AUTORIZACAO")).texto().trimmed() +
                                      QStringLiteral("||CODPEMUVEND=") +
                                      q->campo(QStringLiteral("VERUZID_CODPEMUVEND")).texto().trimmed() + '|');
    }
    return true;
}
