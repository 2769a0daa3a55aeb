#include "sales/cliente/forma_pagamento_preco.h"

#include "common/campos.h"
#include "common/dialogs/formulario_modal.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "payment/tela_pagamento.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/precos/precos_especiais.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

int TipoPagamentoPreco(const RegFormaPagamento& f) {
    const int tipo = f.leia<"TIPO">(), operacao = f.leia<"OPERACAO">();
    if (f.leia<"CODIGOPEMU">() == 1000 || tipo == 999) return 999;
    if (tipo >= 1 && tipo <= 3) return tipo;
    if (tipo == 4 || tipo == 5 || tipo == 6 || tipo == 8) return operacao == 1 ? 4 : operacao == 2 ? 5 : 0;
    return 0;
}

int ListeFormasPagamentoPreco(const QString& regra, QList<FormaPagamentoPreco>& formas) {
    formas.clear();
    QStringList entradas;
    SepareCampos(DelimitadorCampos, regra, entradas);
    if (entradas.isEmpty()) return 0;
    QList<QStringList> campos;
    bool todas = false;
    for (const QString& e : entradas) {
        QStringList c;
        SepareCampos('|', e, c);
        if (c.size() == 1) todas = true;
        campos << c;
    }
    bool abriu = false;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(QStringLiteral("FORMASPG.DAT")), [&](const RegFormaPagamento& f, int64_t) {
        abriu = true;
        if (f.leia<"DELETED">()) return false;
        FormaPagamentoPreco forma;
        forma.indice = f.leia<"INDEXFIELD">();
        forma.descricao = f.leia<"DESCRICAO">();
        forma.codigo = f.leia<"CODIGOID">();
        forma.tipo = TipoPagamentoPreco(f);
        bool fica = todas;
        for (const QStringList& c : campos)
            for (qsizetype k = 1; k < c.size() && !fica && forma.tipo != 0; ++k)
                if (c.at(k).toInt() == forma.tipo) fica = true;
        if (!fica) return false;
        for (const QStringList& c : campos) {
            if (c.isEmpty() || c.at(0).toInt() <= 0) continue;
            for (qsizetype k = 1; k < c.size(); ++k)
                if (c.at(k).toInt() == forma.tipo) {
                    forma.grupos += DelimitadorCampos + QString::number(c.at(0).toInt()) + DelimitadorCampos;
                    break;
                }
        }
        formas << forma;
        return false;
    });
    if (!abriu && !QFile::exists(ArquivoDados(QStringLiteral("FORMASPG.DAT")))) return -1;
    return int(formas.size());
}

int32_t EscolhaFormaPagamentoPreco(const QString& regra, QString& grupos) {
    grupos.clear();
    QStringList entradas;
    SepareCampos(DelimitadorCampos, regra, entradas);
    if (entradas.isEmpty()) return 0;
    QList<FormaPagamentoPreco> formas;
    if (ListeFormasPagamentoPreco(regra, formas) < 0) {
        MostreInformacao(QStringLiteral("Nenhuma forma de pagamento foi cadastrada até o momento!"));
        return -1;
    }
    if (formas.isEmpty()) {
        MostreErro(QStringLiteral(
            "ATENÇÃO\r\rA regra de preço especial deste cliente está vinculada a formas de pagamento que NÃO foram encontradas\r"
            "no cadastro do PDV. Por favor, solicite a revisão do cadastro deste cliente no gerencial e a exportação\r"
            "de seus dados para o PEMUPDV."));
        return 0;
    }
    PedidoOperador p;
    p.tipo = TipoPedido::Escolha;
    p.titulo = QStringLiteral("   Definição da forma de pagamento para aplicação da tabela de preço especial");
    p.texto = p.titulo;
    for (const FormaPagamentoPreco& f : formas) {
        QString tabelas;
        QStringList g;
        SepareCampos(DelimitadorCampos, f.grupos, g);
        for (const QString& codigo : g) {
            RegGrupoPreco grupo;
            if (ReturnGrupoPreco(codigo.toInt(), grupo)) tabelas += (tabelas.isEmpty() ? "" : ", ") + grupo.leia<"NOME">().trimmed();
        }
        p.botoes << f.descricao.leftJustified(20) + "  " + QString::number(f.codigo) +
                        (tabelas.isEmpty() ? QString() : "  (" + tabelas + ')');
    }
    const int linha = operador().responda(p).codigo;
    if (linha < 0 || linha >= formas.size() || formas.at(linha).indice <= 0) return -1;
    grupos = formas.at(linha).grupos;
    return formas.at(linha).indice;
}

void PreSelecaoFormaPagamento::definaTexto(const QString& texto) {
    texto_ = texto.toUpper().left(16);
    forma_ = grupo_ = 0;
    tabela_.clear();
}

void PreSelecaoFormaPagamento::FormaPGEnter() {
    if (forma_ > 0) return;
    RegFormaPagamento f;
    const QString t = texto_.trimmed();
    bool achou = !t.isEmpty() && t == ReturnSoDigitos(t) && ReturnFormaPagamento_ByCodigo(t.toInt(), f);
    if (!achou) {
        const int32_t indice = EscolhaFormaPagamento(t, true, true, 0);
        if (indice <= 0 || !ReturnFormaPagamento_ByIndex(indice, f)) return;
    }
    if (!ValideFormaPgReservada(f, true, quitadoPOS_, responsavel_)) return;
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    if (codigo == 1000 || codigo == 1002) {
        MostreMensagem(QStringLiteral("Esta forma de pagamento NÃO pode ser utilizada!"));
        return;
    }
    if (codigo == 1001) {
        MostreMensagem(QStringLiteral("Esta forma de pagamento só pode ser utilizada para clientes VALE-FRETE!"));
        return;
    }
    texto_ = f.leia<"DESCRICAO">().trimmed();
    forma_ = f.chave();
    const int32_t grupo = f.leia<"CODTABELAPRECOESPECIAL">();
    if (grupo > 0) {
        RegGrupoPreco g;
        if (!ReturnGrupoPreco(grupo, g)) {
            MostreErro(QStringLiteral("Erro ao abrir informações da tabela de preços especiais vinculada a forma de "
                                      "pagamento!"));
            return;
        }
        grupo_ = grupo;
        tabela_ = g.leia<"NOME">().trimmed();
    }
}

int PreSelecaoFormaPagamento::Registrar() {
    if (forma_ <= 0) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rSelecione uma forma de pagamento válida!"));
        return 0;
    }
    if (grupo_ < 1 &&
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("A forma de pagamento selecionada NÃO possui tabela de preços especiais "
                                             "associada!"),
                              mtInformation, 0, mrCancel, mbOK | mbCancel) != mrOk)
        return 2;
    return 1;
}

namespace {

class TfrmVendas_FormaPG_PrecoEspecial final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmVendas_FormaPG_PrecoEspecial";
    explicit TfrmVendas_FormaPG_PrecoEspecial(PreSelecaoFormaPagamento& logica)
        : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), l_(logica) {
        setWindowTitle(QStringLiteral("   Definição da forma de pagamento a ser utilizada"));
        auto* v = new QVBoxLayout(this);
        auto* titulo = new QLabel(windowTitle(), this);
        titulo->setFont(FonteArial(16, true));
        v->addWidget(titulo);
        arrastePor(titulo);
        v->addWidget(new QLabel(QStringLiteral("Informe a forma de pagamento que será utilizada para a quitação desta "
                                               "venda :"),
                                this));
        forma_ = new QLineEdit(this);
        forma_->setObjectName(QStringLiteral("FormaPG"));
        forma_->setMaxLength(16);
        v->addWidget(forma_);
        v->addWidget(new QLabel(QStringLiteral("Tabela de preços especiais :"), this));
        tabela_ = new QLineEdit(this);
        tabela_->setObjectName(QStringLiteral("TabelaPrecosEspeciais"));
        tabela_->setReadOnly(true);
        tabela_->setFocusPolicy(Qt::NoFocus);
        v->addWidget(tabela_);
        v->addWidget(new QLabel(QStringLiteral("F4 - Registrar     ESC - Cancelar"), this));
        connect(forma_, &QLineEdit::textEdited, this, [this](const QString& t) {
            l_.definaTexto(t);
            sincronize();
        });
        connect(forma_, &QLineEdit::returnPressed, this, [this] {
            l_.FormaPGEnter();
            sincronize();
            forma_->selectAll();
        });
    }
    int resultado() const { return resultado_; }

protected:
    bool encerrado() const override { return resultado_ != 0; }
    void escape() override { feche(2); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F4 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            if (const int r = l_.Registrar()) feche(r);
            else forma_->selectAll();
            return;
        }
        FormularioModal::keyPressEvent(e);
    }

private:
    void sincronize() {
        if (forma_->text() != l_.texto()) forma_->setText(l_.texto());
        tabela_->setText(l_.tabela());
    }
    void feche(int r) {
        resultado_ = r;
        done(r);
    }
    PreSelecaoFormaPagamento& l_;
    QLineEdit* forma_ = nullptr;
    QLineEdit* tabela_ = nullptr;
    int resultado_ = 0;
};

}  // namespace

int32_t PreSelecioneFormaPagamento(bool documentoQuitadoPOS, const QString& responsavelCodigo, int32_t& grupo) {
    grupo = 0;
    PreSelecaoFormaPagamento logica(documentoQuitadoPOS, responsavelCodigo);
    TfrmVendas_FormaPG_PrecoEspecial janela(logica);
    if (operador().exibaModal(janela, QString::fromLatin1(TfrmVendas_FormaPG_PrecoEspecial::NomeForma)) != 1 ||
        logica.forma() <= 0)
        return 0;
    grupo = logica.grupo();
    return logica.forma();
}
