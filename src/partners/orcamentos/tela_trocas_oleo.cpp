#include "partners/orcamentos/tela_trocas_oleo.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "partners/orcamentos/frmvendas_pemuoleo.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/escolhas.h"
#include "registry/produtos/produtos.h"

namespace {

QString mensagemRetida(int32_t pdv) {
    return pdv == frmMain().NumeroPDV
               ? QStringLiteral("Esta troca de óleo já foi registrada no cupom fiscal atual!")
               : QStringLiteral("Esta troca de óleo está sendo recebida pelo PDV ") + QString::number(pdv) +
                     QStringLiteral(" neste momento!");
}

// The employee pick list; his record index, 0 when none was chosen.
int32_t escolhaFuncionario() {
    return qMax(0, EscolhaFuncionario(QString()));
}

}  // namespace

QStringList TelaTrocasOleo::Linha::colunas() const {
    return {IntToStrZeros(8, troca.numero),
            troca.placa,
            troca.veiculo,
            DiaSerialToData(troca.dataFim),
            troca.operador,
            ValorToTextoMilhar(2, troca.total),
            QString::number(troca.operadorPemu),
            indiceFuncionario > 0 ? QString::number(indiceFuncionario) : QString(),
            QString::number(troca.pdv),
            registradoAqui ? QStringLiteral("T") : QString()};
}

TelaTrocasOleo::TelaTrocasOleo(VendaItensExternos& venda, const QString& codigo) : venda_(venda) {
    QString digitos;
    for (QChar c : codigo)
        if (c.isDigit()) digitos += c;
    numero_ = digitos.left(18).toLongLong();
}

void TelaTrocasOleo::LeiaTrocasOleo() {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Localizando troca de óleo, aguarde..."));
    QList<TrocaOleo> trocas;
    const bool lidas = ::LeiaTrocasOleo(numero_, trocas);
    ordens_.clear();
    for (int i = 0; lidas && i < trocas.size(); ++i) {
        Linha l;
        l.troca = trocas[i];
        RegFuncionario f;
        if (l.troca.operadorPemu > 0 && ReturnFuncionario_ByCodigoPemu(l.troca.operadorPemu, f))
            l.indiceFuncionario = f.leia<"INDEXFIELD">();
        ordens_ << l;
        m.ProcessandoProgresso(int((i + 1) * 100 / trocas.size()));
    }
    m.ProcessandoFechar();
    if (ordens_.isEmpty()) {
        resultado_ = -1;
        return;
    }
    selecionada_ = 0;
    leiaItens();
}

void TelaTrocasOleo::bListaClick(int linha) {
    if (linha < 0 || linha >= ordens_.size()) return;
    selecionada_ = linha;
    foco_ = Foco::Ordens;
    leiaItens();
}

void TelaTrocasOleo::leiaItens() {
    if (lendo_) return;
    lendo_ = true;
    info_ = QStringLiteral("  Lendo detalhes da troca, aguarde...");
    itens_.clear();
    if (selecionada_ >= 0 && selecionada_ < ordens_.size()) {
        const TrocaOleo& t = ordens_[selecionada_].troca;
        if (LeiaItensTrocaOleo(t.numero, itens_) && t.operadorPemu <= 0) {
            // An order nobody took responsibility for shows the till's own name of each product.
            for (ItemTrocaOleo& i : itens_) {
                RegProduto p;
                if (ReturnProdutoMain_ByCodBarraIndexado(i.codigoBarra, p)) i.descricao = p.leia<"DESCRICAO">().trimmed();
            }
        }
    }
    info_.clear();
    lendo_ = false;
}

QStringList TelaTrocasOleo::colunasItem(int i) const {
    const ItemTrocaOleo& t = itens_[i];
    return {IntToStrZeros(14, t.codigoBarra.parteInteira()),
            t.descricao,
            ReturnSiglaUnidade(t.unidade).toUpper(),
            ValorToTextoMilhar(2, t.preco),
            ValorToTextoMilhar(3, t.quantidade),
            ValorToTextoMilhar(2, t.total),
            QString::number(t.codigoPemu),
            QString::number(t.codigoPista)};
}

void TelaTrocasOleo::bListaDblClick() {
    if (selecionada_ < 0 || selecionada_ >= ordens_.size() || ordens_[selecionada_].troca.numero <= 0) {
        MostreMensagem(QStringLiteral("Selecione uma troca de óleo válida!"));
        return;
    }
    gradesHabilitadas_ = false;
    Linha& l = ordens_[selecionada_];
    if (l.retida()) {
        MostreInformacao(mensagemRetida(l.troca.pdv));
    } else if (l.troca.operadorPemu <= 0) {
        abraPainel(l.troca.numero);
    } else if (VendaTrocaOleo(venda_, l.troca)) {
        // Claimed for this till before its first item went in.
        l.troca.pdv = frmMain().NumeroPDV;
        if (ordens_.size() == 1) {
            resultado_ = 1;
            return;
        }
        MostreMensagem(QStringLiteral("Venda registrada com SUCESSO!"));
        if (selecionada_ + 1 < ordens_.size()) {
            ++selecionada_;
            leiaItens();
        }
    } else {
        // Another till may have claimed it meanwhile: the row shows who holds it now.
        QList<TrocaOleo> agora;
        if (::LeiaTrocasOleo(l.troca.numero, agora))
            for (const TrocaOleo& t : agora)
                if (t.numero == l.troca.numero) l.troca.pdv = t.pdv;
    }
    if (!painel_.visivel) {
        gradesHabilitadas_ = true;
        foco_ = Foco::Ordens;
    }
}

void TelaTrocasOleo::abraPainel(int64_t ordem) {
    painel_ = Painel{};
    painel_.visivel = true;
    painel_.ordem = ordem;
    foco_ = Foco::Painel;
}

bool TelaTrocasOleo::preenchaFuncionario(int32_t indice) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        painel_.codigoPemu = painel_.indice = 0;
        painel_.nome.clear();
        return false;
    }
    painel_.codigo = IntToStrZeros(3, f.leia<"CODIGO">());
    painel_.nome = f.leia<"NOME">().trimmed();
    painel_.codigoPemu = f.leia<"CODIGOPEMU">();
    painel_.indice = indice;
    return true;
}

void TelaTrocasOleo::pnIdentificaUsuario_CodVendedorExit(const QString& codigo) {
    painel_.nome.clear();
    painel_.codigoPemu = painel_.indice = 0;
    const int32_t numero = TextoToInteiro(codigo.trimmed());
    int32_t indice = numero > 0 ? ReturnIndexFuncionario_ByCodigo(numero) : 0;
    if (indice <= 0) indice = escolhaFuncionario();
    if (indice <= 0) {
        painel_.codigo.clear();
        return;
    }
    preenchaFuncionario(indice);
}

void TelaTrocasOleo::btnRegistrarClick() {
    if (!painel_.visivel) return;
    if (painel_.codigoPemu <= 0) {
        MostreErro(QStringLiteral("Informe o funcionário responsável."));
        return;
    }
    // The employee's password through the registry's protected form, never compared in clear here.
    if (painel_.senha.trimmed().isEmpty() || !ConfiraSenhaFuncionario(painel_.indice, painel_.senha)) {
        MostreErro(QStringLiteral("Senha de acesso inválida!"));
        return;
    }
    if (!RegistreResponsavelTrocaOleo(painel_.ordem, painel_.codigoPemu, painel_.nome)) return;
    for (int i = 0; i < ordens_.size(); ++i) {
        Linha& l = ordens_[i];
        if (l.troca.numero != painel_.ordem) continue;
        l.troca.operadorPemu = painel_.codigoPemu;
        l.troca.operador = painel_.nome.trimmed();
        l.indiceFuncionario = painel_.indice;
        l.registradoAqui = true;
        selecionada_ = i;
    }
    painel_.visivel = false;
    foco_ = Foco::Ordens;
    bListaDblClick();
}

void TelaTrocasOleo::F4() {
    if (painel_.visivel) btnRegistrarClick();
}

void TelaTrocasOleo::Esc() {
    if (painel_.visivel) {
        painel_.visivel = false;
        gradesHabilitadas_ = true;
        foco_ = Foco::Ordens;
        leiaItens();
    } else if (foco_ == Foco::Itens) {
        foco_ = Foco::Ordens;
    } else {
        resultado_ = -1;
    }
}

int SelecioneTrocaOleo(VendaItensExternos& venda, const QString& codigo) {
    TelaTrocasOleo logica(venda, codigo);
    TfrmVendas_PEMUOleo tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_PEMUOleo::Nome));
    return 0;
}
