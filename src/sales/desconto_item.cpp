#include "sales/desconto_item.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "payment/escolhas_pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_descontoitem.h"

#include <QFile>

namespace {

const Valor CemDescontoItem = Valor::deInteiro(100);

}  // namespace

OpcoesDesconto CarregueOpcoesDesconto() {
    OpcoesDesconto o;
    // A new copy in the share folder replaces the working one when it passes its check.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169059.PEMU"));
    if (!leitura.lido()) return o;
    const QStringList& linhas = leitura.linhas;
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        const qsizetype igual = l.indexOf('=');
        if (igual <= 0) continue;
        const QString chave = l.left(igual + 1).toUpper(), valor = l.mid(igual + 1).trimmed();
        const bool sim = valor.startsWith('T', Qt::CaseInsensitive);
        if (chave == u"PERMITIR_USUARIOS=") o.PermitirUsuarios = sim;
        else if (chave == u"USUARIO_PERMITIDO_PDV=") o.UsuariosPermitidos << TextoToInteiro(valor);
        else if (chave == u"APLICAR_DESCONTO_PRODUTOS=") o.DescontoProdutos = sim;
        else if (chave == u"APLICAR_DESCONTO_COMBUSTIVEIS=") o.DescontoCombustiveis = sim;
        else if (chave == u"APLICAR_DESCONTO_SERVICOS=") o.DescontoServicos = sim;
        else if (chave == u"PERCENTUAL_PRODUTO=" && !valor.isEmpty()) o.PercentualProduto = TextoToValor(valor);
        else if (chave == u"PERCENTUAL_COMBUSTIVEIS=" && !valor.isEmpty()) o.PercentualCombustiveis = TextoToValor(valor);
        else if (chave == u"PERCENTUAL_SERVIÇOS=" && !valor.isEmpty()) o.PercentualServicos = TextoToValor(valor);
    }
    return o;
}

DescontoItem::DescontoItem(int tipo, const QString& descricao, const QString& codigo, Valor quantidade,
                           Valor precoTabela, Valor descontoMaximo, const OpcoesDesconto& opcoes)
    : tipo_(tipo), decimais_(tipo == 1 ? 3 : 2), descricao_(descricao), codigo_(codigo), quantidade_(quantidade),
      precoTabela_(precoTabela), descontoMaximo_(descontoMaximo), opcoes_(opcoes) {
    precoFinal_ = formate(precoTabela_);
    CalculeDesconto();
}

QString DescontoItem::formate(Valor v) const { return ValorToTextoMilhar(decimais_, v); }

Valor DescontoItem::precoFinal() const { return TextoToValor3Dec(precoFinal_); }

Valor DescontoItem::total() const {
    const Valor t = quantidade_.vezes(precoFinal());
    // The electronic document cuts where the printer rounds.
    return frmMain().ModoDFe() ? t.corte(2) : ArredondeValor(2, t);
}

QString DescontoItem::ValorToTextoDescMax() const {
    const Valor teto = Valor::deBruto(999900);
    return ValorToTexto(maximo_ > teto ? teto : maximo_);
}

Valor DescontoItem::ReturnDescontoAdicionalVendedor() const {
    if (!opcoes_.PermitirUsuarios || codPemuVendedor_ <= 0 || !opcoes_.UsuariosPermitidos.contains(codPemuVendedor_))
        return {};
    if (tipo_ == 0 && opcoes_.DescontoProdutos) return opcoes_.PercentualProduto;
    if (tipo_ == 1 && opcoes_.DescontoCombustiveis) return opcoes_.PercentualCombustiveis;
    if (tipo_ == 2 && opcoes_.DescontoServicos) return opcoes_.PercentualServicos;
    return {};
}

void DescontoItem::CalculeDesconto() {
    descAcres_.clear();
    total_.clear();
    acimaMaximo_ = false;
    maximo_ = descontoMaximo_ + ReturnDescontoAdicionalVendedor();
    const Valor p = precoFinal();
    if (p.bruto() <= 0) return;
    total_ = ValorToTextoMilhar(2, total());
    // From the price as it stands, so a percentage typed is shown as the rounded price gives it.
    percentual_ = precoTabela_.bruto() > 0
                      ? CemDescontoItem - CemDescontoItem.vezes(p).divididoPor(precoTabela_.corte(3))
                      : Valor();
    lDesconto_ = percentual_.bruto() >= 0 ? QStringLiteral("Desconto (%)") : QStringLiteral("Acréscimo (%)");
    descAcres_ = ValorToTexto(ArredondeValor(2, percentual_.bruto() < 0 ? -percentual_ : percentual_));
    acimaMaximo_ = percentual_ > maximo_;
}

void DescontoItem::digitePrecoFinal(const QString& texto) {
    const auto filtre = [](const QString& t) {
        QString r;
        for (QChar c : t)
            if (c.isDigit() || c == u',' || c == u'.') r += c;
        return r;
    };
    precoFinal_ = filtre(texto);
    if (texto.contains('%')) {
        const Valor p = TextoToValor(precoFinal_);
        precoFinal_.clear();
        if (p.bruto() > 0 && p < CemDescontoItem) {
            const Valor desconto = ArredondeValor(2, p.vezes(precoTabela_).divididoPor(CemDescontoItem));
            precoFinal_ = ValorToTexto(precoTabela_ - desconto);
        }
    }
    CalculeDesconto();
}

void DescontoItem::PrecoFinalExit() {
    precoFinal_ = formate(precoFinal());
    CalculeDesconto();
}

void DescontoItem::limpeVendedor() {
    vendedorNome_.clear();
    codPemuVendedor_ = indiceVendedor_ = 0;
}

void DescontoItem::digiteCodVendedor(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit() && d.size() < 3) d += c;
    codVendedor_ = d;
    limpeVendedor();
    CalculeDesconto();
}

bool DescontoItem::identifique(int32_t indice) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) return false;
    const int32_t aferidor = configVendas().CodigoFuncionarioAferidor;
    if (aferidor > 0 && f.leia<"CODIGO">() == aferidor) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        codVendedor_.clear();
        foco_ = Campo::CodVendedor;
        return true;
    }
    codVendedor_ = IntToStrZeros(3, f.leia<"CODIGO">());
    vendedorNome_ = f.leia<"NOME">().trimmed();
    codPemuVendedor_ = f.leia<"CODIGOPEMU">();
    indiceVendedor_ = indice;
    CalculeDesconto();
    return true;
}

void DescontoItem::CodVendedorExit() {
    limpeVendedor();
    int32_t indice = codVendedor_.isEmpty() ? EscolhaFuncionarioPagamento(QString()) : 0;
    if (codVendedor_.isEmpty() && indice <= 0) return;
    for (;;) {
        if (indice <= 0) indice = ReturnIndexFuncionario_ByCodigo(TextoToInteiro(codVendedor_));
        if (indice > 0) {
            if (!identifique(indice)) {
                MostreErro(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
                codVendedor_.clear();
                foco_ = Campo::CodVendedor;
            }
            CalculeDesconto();
            return;
        }
        codVendedor_.clear();
        indice = EscolhaFuncionarioPagamento(QString());
        if (indice <= 0) {
            foco_ = Campo::CodVendedor;
            CalculeDesconto();
            return;
        }
    }
}

bool DescontoItem::VerifiqueAcessoDesconto() {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indiceVendedor_)) {
        MostreErro("Erro de leitura no cadastro do funcionário " + QString::number(indiceVendedor_) + "!");
        return false;
    }
    EstadoMain& m = frmMain();
    const QString usuario = ("Usuário(a) " + f.leia<"NOME">().trimmed()).left(56);
    RegPerfilAcessoFuncionario perfil;
    if (!ReturnPerfilAcesso_ByIndex(indiceVendedor_, perfil)) {
        MostreInformacao(QStringLiteral("Configurações de acesso do usuário NÃO definidas no software gerencial! Entre "
                                        "em contato com o gerente solicitando este procedimento!"));
        m.CaixaLog(0, QStringLiteral("*** ACESSO NEGADO - USUÁRIO SEM DEFINIÇÃO DE ACESSO NO GERENCIAL ***"));
        m.CaixaLog(0, usuario + QStringLiteral(" tentou acessar: LANÇAMENTO MANUAL DE DESCONTO NO ÍTEM."));
        m.CaixaLog(0, QStringLiteral(" "));
        return false;
    }
    if (PosicaoPerfilPermite(FlagsPerfilAcesso(perfil), 39)) {
        m.CaixaLog(0, QStringLiteral("*** ACESSO AUTORIZADO ***"));
        m.CaixaLog(0, usuario + QStringLiteral(" acessou: LANÇAMENTO MANUAL DE DESCONTO NO ÍTEM."));
        m.CaixaLog(0, QStringLiteral(" "));
        return true;
    }
    m.CaixaLog(0, QStringLiteral("*** ACESSO NEGADO ***"));
    m.CaixaLog(0, usuario + QStringLiteral(" tentou acessar: LANÇAMENTO MANUAL DE DESCONTO NO ÍTEM."));
    m.CaixaLog(0, QStringLiteral(" "));
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rAcesso a esta opção NÃO autorizado para este(a) usuário(a)!"));
    return false;
}

void DescontoItem::RegistreLogDesconto(Valor percentual) {
    const QDateTime agora = relogio().agora();
    const QString arquivo = caminho(frmMain().PastaLog, "RDI-" + agora.toString("MMyyyy") + ".LOG");
    QStringList linhas;
    if (!QFile::exists(arquivo))
        linhas << AlinheTextoEsquerda("DATA", 11) + AlinheTextoEsquerda("HORA", 9) + "COD." +
                      AlinheTextoEsquerda("VENDEDOR(A)", 25) + " " + AlinheTextoEsquerda("COD.PRODUTO", 15) + " " +
                      "DESCRIÇÃO"
               << ReplicateTexto(" ", 24) + AlinheTextoDireita("QUANTIDADE", 14) + " x " +
                      AlinheTextoDireita("PREÇO FINAL", 14) + AlinheTextoEsquerda("(R$ TABELA)", 14) + " = " +
                      AlinheTextoDireita("TOTAL R$", 14) + " (DESCONTO%)"
               << ReplicateTexto("=", 128);
    linhas << AlinheTextoEsquerda(agora.toString("dd/MM/yyyy"), 11) + AlinheTextoEsquerda(agora.toString("HH:mm:ss"), 9) +
                  IntToStrZeros(3, TextoToInteiro(codVendedor_)) + " " + AlinheTextoEsquerda(vendedorNome_, 25) + " " +
                  AlinheTextoEsquerda(codigo_, 15) + " " + descricao_
           << ReplicateTexto(" ", 24) + AlinheTextoDireita(ValorToTexto3Dec(quantidade_), 14) + " x " +
                  AlinheTextoDireita(precoFinal_, 14) + AlinheTextoEsquerda("(" + PrecoTabela() + ")", 14) + " = " +
                  AlinheTextoDireita(total_, 14) + " (" + ValorToTexto(percentual) + "%)"
           << QStringLiteral(" ");
    anexeLinhas(arquivo, linhas);
}

bool DescontoItem::Registre() {
    if (fechado_) return false;
    PrecoFinalExit();
    if (indiceVendedor_ <= 0) {
        MostreInformacao(QStringLiteral("Informe um código de vendedor válido!"));
        foco_ = Campo::CodVendedor;
        return false;
    }
    if (senha_.trimmed().isEmpty() || !ConfiraSenhaFuncionario(indiceVendedor_, senha_.trimmed())) {
        MostreInformacao(QStringLiteral("Senha de acesso inválida!"));
        foco_ = Campo::Senha;
        return false;
    }
    if (!VerifiqueAcessoDesconto()) {
        foco_ = Campo::CodVendedor;
        return false;
    }
    // A price of nothing is no discount the printer can register: the item would go at zero.
    if (precoFinal().bruto() <= 0) {
        MostreInformacao("Desconto máximo permitido: " + DescMax() + "%.");
        foco_ = Campo::PrecoFinal;
        return false;
    }
    if (precoFinal() > precoTabela_.corte(3)) {
        MostreInformacao(QStringLiteral("Registro de ACRÉSCIMOS NÃO permitido!"));
        foco_ = Campo::PrecoFinal;
        return false;
    }
    if (ArredondeValor(2, percentual_) > maximo_) {
        MostreInformacao("Desconto máximo permitido: " + DescMax() + "%.");
        foco_ = Campo::PrecoFinal;
        return false;
    }
    RegistreLogDesconto(ArredondeValor(2, percentual_));
    registrado_ = fechado_ = true;
    return true;
}

void DescontoItem::Esc() {
    if (foco_ == Campo::CodVendedor) fechado_ = true;
    else foco_ = Campo::CodVendedor;
}

bool InformeDescontoItem(int tipo, const QString& descricao, const QString& codigo, Valor quantidade,
                         Valor precoTabela, Valor descontoMaximo, int32_t& vendedorCodigoPemu, Valor& precoFinal,
                         Valor& total) {
    vendedorCodigoPemu = 0;
    total = Valor();
    precoFinal = precoTabela;
    DescontoItem logica(tipo, descricao, codigo, quantidade, precoTabela, descontoMaximo, CarregueOpcoesDesconto());
    TfrmVendas_DescontoItem tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_DescontoItem::Nome));
    if (!logica.registrado()) return false;
    vendedorCodigoPemu = logica.vendedorCodigoPemu();
    precoFinal = logica.precoFinal();
    total = logica.total();
    return true;
}
