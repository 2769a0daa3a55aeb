#include "dfe/formularios/frmvendas_emissaonfe.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "coupon/buffer_documento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

struct DefinicaoCampoNFe {
    CampoEmissaoNFe campo;
    const char* nome;
    const char* rotulo;
    int maximo;
    bool numerico;
};
constexpr DefinicaoCampoNFe CamposEmissaoNFe[] = {
    {CampoEmissaoNFe::CFOP, "edtCFOP", "CFOP", 4, true},
    {CampoEmissaoNFe::NaturezaOperacao, "edtNaturezaOperacao", "Natureza da operação", 60, false},
    {CampoEmissaoNFe::NomeCliente, "edtNomeCliente", "Nome / código", 60, false},
    {CampoEmissaoNFe::CpfCnpj, "edtCpfCnpj", "CNPJ/CPF", 18, true},
    {CampoEmissaoNFe::IE, "edtIE", "Inscrição estadual", 18, false},
    {CampoEmissaoNFe::Logradouro, "edtLogradouro", "Logradouro", 60, false},
    {CampoEmissaoNFe::Numero, "edtNumero", "Número", 8, true},
    {CampoEmissaoNFe::Complemento, "edtComplemento", "Complemento", 60, false},
    {CampoEmissaoNFe::Bairro, "edtBairro", "Bairro", 60, false},
    {CampoEmissaoNFe::Cidade, "edtCidade", "Cidade", 60, false},
    {CampoEmissaoNFe::UF, "edtUF", "UF", 2, false},
    {CampoEmissaoNFe::CEP, "edtCEP", "CEP", 9, false},
};

QString* textoDoCampoNFe(EmissaoNFe& r, CampoEmissaoNFe c) {
    DestinatarioEmissaoNFe& d = r.Destinatario;
    switch (c) {
    case CampoEmissaoNFe::CFOP: return &r.CFOP;
    case CampoEmissaoNFe::NaturezaOperacao: return &r.NaturezaOperacao;
    case CampoEmissaoNFe::NomeCliente: return &d.Nome;
    case CampoEmissaoNFe::CpfCnpj: return &d.CpfCnpj;
    case CampoEmissaoNFe::IE: return &d.IE;
    case CampoEmissaoNFe::Logradouro: return &d.Logradouro;
    case CampoEmissaoNFe::Numero: return &d.Numero;
    case CampoEmissaoNFe::Complemento: return &d.Complemento;
    case CampoEmissaoNFe::Bairro: return &d.Bairro;
    case CampoEmissaoNFe::Cidade: return &d.Cidade;
    case CampoEmissaoNFe::UF: return &d.UF;
    case CampoEmissaoNFe::CEP: return &d.CEP;
    case CampoEmissaoNFe::Nenhum: break;
    }
    return nullptr;
}

}  // namespace

int TfrmVendas_EmissaoNFe::ExibaEmissao(int32_t numero, int32_t serie, const BufferDocumento& documento,
                                        EmissorNFe emissor, ResultadoEmissaoNFe& resultado) {
    if (!documento.BUFFER_CupomFiscalAberto()) {
        MostreErro(QStringLiteral("O Buffer não está ativo"));
        return 0;
    }
    EmissaoNFe regras(numero, serie, documento, std::move(emissor));
    regras.PreenchaDestinatarioDaVenda();
    // The closing holds the keyboard and the mouse; the operator fills this form, as he answers
    // a message.
    DesbloqueieTecladoMouse();
    {
        TfrmVendas_EmissaoNFe forma(regras);
        operador().exibaModal(forma, QString::fromLatin1(NomeForma));
    }
    resultado = ResultadoEmissaoNFe();
    resultado.xml = regras.xml();
    resultado.chave = regras.chave();
    resultado.destinatario = regras.Destinatario;
    resultado.clienteEscolhido = regras.clienteEscolhido();
    resultado.cliente = regras.cliente();
    return regras.resultado() == 1 ? 1 : -1;
}

TfrmVendas_EmissaoNFe::TfrmVendas_EmissaoNFe(EmissaoNFe& regras)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), regras_(regras) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Emissão de nota fiscal eletrônica"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(barraTitulo(QStringLiteral("   Emissão de nota fiscal eletrônica")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 8);
    auto* topo = new QHBoxLayout;
    auto* numero = new QLabel(QStringLiteral("NF-e nº ") + regras.lblNumeroNFe());
    numero->setObjectName(QStringLiteral("lblNumeroNFe"));
    numero->setFont(FonteArial(16, true));
    auto* serie = new QLabel(QStringLiteral("Série ") + regras.lblSerieNFe());
    serie->setObjectName(QStringLiteral("lblSerieNFe"));
    serie->setFont(FonteArial(16, true));
    auto* ambiente = new QLabel(regras.pnAmbiente());
    ambiente->setObjectName(QStringLiteral("pnAmbiente"));
    ambiente->setAlignment(Qt::AlignCenter);
    ambiente->setStyleSheet(regras.ambiente() == 1 ? QStringLiteral("background: green; color: white; padding: 4px;")
                                                   : QStringLiteral("background: #c00000; color: white; padding: 4px;"));
    topo->addWidget(numero);
    topo->addWidget(serie);
    topo->addStretch();
    topo->addWidget(ambiente);
    corpo->addLayout(topo);

    auto* grade = new QGridLayout;
    int linha = 0;
    for (const DefinicaoCampoNFe& d : CamposEmissaoNFe) {
        auto* rotulo = new QLabel(QString::fromUtf8(d.rotulo));
        if (d.campo == CampoEmissaoNFe::NomeCliente) {
            auto* titulo = new QLabel(QStringLiteral("Destinatário"));
            titulo->setFont(FonteArial(14, true));
            grade->addWidget(titulo, linha++, 0, 1, 2);
        }
        if (d.campo == CampoEmissaoNFe::Logradouro) {
            auto* titulo = new QLabel(QStringLiteral(" Endereço"));
            titulo->setFont(FonteArial(14, true));
            grade->addWidget(titulo, linha++, 0, 1, 2);
        }
        if (d.campo == CampoEmissaoNFe::CpfCnpj) {
            lCPFCNPJ_ = rotulo;
            rotulo->setObjectName(QStringLiteral("lCPFCNPJ"));
        }
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(d.nome));
        e->setMaxLength(d.maximo);
        if (d.numerico)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), e));
        if (d.campo == CampoEmissaoNFe::CFOP || d.campo == CampoEmissaoNFe::Numero)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        if (d.campo == CampoEmissaoNFe::CEP) e->setInputMask(QStringLiteral("00000-000;_"));
        e->installEventFilter(this);
        campos_[size_t(d.campo)] = e;
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
        const CampoEmissaoNFe c = d.campo;
        connect(e, &QLineEdit::textEdited, this, [this, c, e](const QString& texto) {
            if (mostrando_) return;
            const int cursor = e->cursorPosition();
            if (texto != texto.toUpper()) {
                e->setText(texto.toUpper());
                e->setCursorPosition(cursor);
            }
            leiaCampos();
            if (c == CampoEmissaoNFe::NomeCliente) regras_.NomeAlterado();
            if (c == CampoEmissaoNFe::CpfCnpj) regras_.MudeCpfCnpj();
            mostre();
        });
    }
    corpo->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    auto* emitir = new QPushButton(QStringLiteral("(F4) Emitir nota fiscal"));
    emitir->setObjectName(QStringLiteral("btnGo"));
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"));
    retornar->setObjectName(QStringLiteral("btnRetornar"));
    for (QPushButton* b : {emitir, retornar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(emitir, &QPushButton::clicked, this, [this] {
        leiaCampos();
        regras_.Emita();
        mostre();
    });
    connect(retornar, &QPushButton::clicked, this, [this] { escape(); });
    corpo->addLayout(botoes);
    v->addLayout(corpo);
    mostre();
}

void TfrmVendas_EmissaoNFe::leiaCampos() {
    for (const DefinicaoCampoNFe& d : CamposEmissaoNFe) {
        QString texto = campos_[size_t(d.campo)]->text();
        if (d.campo == CampoEmissaoNFe::CEP) texto.remove(u'-').remove(u'_');
        *textoDoCampoNFe(regras_, d.campo) = texto;
    }
}

void TfrmVendas_EmissaoNFe::mostre() {
    mostrando_ = true;
    for (const DefinicaoCampoNFe& d : CamposEmissaoNFe) {
        QLineEdit* e = campos_[size_t(d.campo)];
        const QString texto = *textoDoCampoNFe(regras_, d.campo);
        if (e->text() != texto && !(d.campo == CampoEmissaoNFe::CEP && QString(e->text()).remove(u'-').remove(u'_') == texto))
            e->setText(texto);
    }
    lCPFCNPJ_->setText(regras_.lCPFCNPJ());
    mostrando_ = false;
    if (regras_.encerrado()) {
        done(regras_.resultado() == 1 ? mrOk : mrCancel);
        return;
    }
    if (QLineEdit* e = campo(regras_.foco); e && !e->hasFocus()) focalize(regras_.foco);
}

void TfrmVendas_EmissaoNFe::focalize(CampoEmissaoNFe c) {
    QLineEdit* e = campo(c);
    if (!e) return;
    e->setFocus();
    e->selectAll();
}

void TfrmVendas_EmissaoNFe::proximoCampo(CampoEmissaoNFe c) {
    const int proximo = int(c) + 1;
    regras_.foco = proximo > int(CampoEmissaoNFe::CEP) ? CampoEmissaoNFe::CFOP : CampoEmissaoNFe(proximo);
}

bool TfrmVendas_EmissaoNFe::encerrado() const { return regras_.encerrado(); }

void TfrmVendas_EmissaoNFe::escape() {
    regras_.Retorne();
    mostre();
}

bool TfrmVendas_EmissaoNFe::eventFilter(QObject* objeto, QEvent* evento) {
    auto* e = qobject_cast<QLineEdit*>(objeto);
    CampoEmissaoNFe c = CampoEmissaoNFe::Nenhum;
    for (const DefinicaoCampoNFe& d : CamposEmissaoNFe)
        if (campos_[size_t(d.campo)] == e) c = d.campo;
    if (c == CampoEmissaoNFe::Nenhum) return FormularioModal::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        regras_.foco = c;
        leiaCampos();
        if (c == CampoEmissaoNFe::CpfCnpj) regras_.EntreCpfCnpj();
        mostre();
    } else if (evento->type() == QEvent::FocusOut && !mostrando_) {
        leiaCampos();
        if (c == CampoEmissaoNFe::CpfCnpj) regras_.SaiaCpfCnpj();
        if (c == CampoEmissaoNFe::IE) regras_.SaiaIE();
        if (c == CampoEmissaoNFe::CFOP) regras_.SaiaCFOP();
        if (c == CampoEmissaoNFe::UF) regras_.SaiaUF();
        mostrando_ = true;
        for (const DefinicaoCampoNFe& d : CamposEmissaoNFe)
            if (campos_[size_t(d.campo)]->text() != *textoDoCampoNFe(regras_, d.campo) && d.campo != CampoEmissaoNFe::CEP)
                campos_[size_t(d.campo)]->setText(*textoDoCampoNFe(regras_, d.campo));
        lCPFCNPJ_->setText(regras_.lCPFCNPJ());
        mostrando_ = false;
    } else if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            leiaCampos();
            if (c == CampoEmissaoNFe::NomeCliente) {
                const CampoEmissaoNFe antes = regras_.foco;
                regras_.ProcureCliente();
                if (regras_.foco == antes && !regras_.Destinatario.Nome.trimmed().isEmpty()) proximoCampo(c);
            } else {
                proximoCampo(c);
            }
            mostre();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmVendas_EmissaoNFe::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && evento->modifiers() & Qt::ShiftModifier) return;
    if (evento->key() == Qt::Key_F4 && !FecharPeloSistema(evento)) {
        leiaCampos();
        regras_.Emita();
        mostre();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}
