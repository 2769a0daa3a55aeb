// The item's special price under the sale's special-price table (the identified customer's, or
// the pre-selected payment form's).
#include "sales/tela_vendas.h"

#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/precos_clientes.h"
#include "data/records/registros_ordenados.h"
#include "payment/senha_preco_especial.h"
#include "registry/arquivos_cadastros.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"
#include "sales/cliente/forma_pagamento_preco.h"
#include "sales/config_vendas.h"

#include <algorithm>
#include <memory>

namespace {

// A rule's price on the base price; absent ("NH" stops the search) or not applicable.
enum class RegraItem { Preco, NaoAplica, Pare };

RegraItem precoDaRegra(const QString& regra, Valor valor, Valor base, const RegProduto& produto, Valor& preco) {
    const QString r = regra.trimmed().toUpper();
    if (r == QLatin1String("NH")) return RegraItem::Pare;
    const bool combustivel = produto.leia<"TIPO">() == TipoProduto::Combustivel;
    const Valor cem = Valor::deInteiro(100);
    auto percentual = [&](Valor b, Valor fator) {
        return ArredondeValor(combustivel ? 3 : 2, b.vezes(fator).divididoPor(cem));
    };
    const Valor custo = produto.leia<"PRECOCUSTO">();
    if (r == "VF") preco = valor;
    else if (r == "AV") preco = base + valor;
    else if (r == "DV") preco = base - valor;
    else if (r == "AP") preco = percentual(base, cem + valor);
    else if (r == "DP") preco = percentual(base, cem - valor);
    else if (r == "PC") {
        if (custo <= Valor()) return RegraItem::NaoAplica;
        preco = custo;
    } else if (r == "A1") preco = custo + valor;
    else if (r == "A2") preco = percentual(custo, cem + valor);
    else return RegraItem::NaoAplica;
    return RegraItem::Preco;
}

}  // namespace

bool TelaVendas::ReturnPrecoEspecial(const TabelaPrecoEspecial& t, const RegProduto& produto, Valor base, Valor& preco,
                                     bool& prazoPermitido) {
    preco = base;
    prazoPermitido = true;
    if (t.PrecosEspeciaisProduto.isEmpty() && t.PrecosEspeciaisGrupoChave.isEmpty()) return false;
    prazoPermitido = !t.VendaPrazoRestrita;
    const int tipo = produto.leia<"TIPO">();
    const QString codigo = IntToStrZeros(8, produto.leia<"CODIGOPEMU">());
    bool achou = false;
    QStringList f;
    // The rules are sorted, each line beginning with its item: only the item's lines are read.
    const QString prefixo = DelimitadorCampos + codigo + DelimitadorCampos;
    const QStringList& regras = t.PrecosEspeciaisProduto;
    for (auto it = std::lower_bound(regras.cbegin(), regras.cend(), prefixo);
         it != regras.cend() && it->startsWith(prefixo); ++it) {
        SepareCampos(DelimitadorCampos, *it, f);
        if (f.size() < 4 || f.at(0) != codigo || f.at(1).toInt() != tipo) continue;
        Valor p;
        const RegraItem r = precoDaRegra(f.at(2), TextoToValor3Dec(f.at(3)), base, produto, p);
        // "NH" bars the item from every special price, its groups' too.
        if (r == RegraItem::Pare) {
            prazoPermitido = true;
            return false;
        }
        if (r == RegraItem::Preco) {
            preco = p;
            achou = true;
            break;  // the first rule of the item that gives a price decides
        }
    }
    if (!achou && !t.PrecosEspeciaisGrupoChave.isEmpty() && tipo != TipoProduto::Combustivel) {
        std::unique_ptr<ArquivoRegistros> grupos =
            AbraCadastro(CaminhoDados(QStringLiteral("PRODUTOS_GRUPOS.DAT")), RegProdutoGrupo::Tamanho);
        RegProdutoGrupo g;
        const int32_t primeiro = grupos ? BusqueRegistroPorChave(*grupos, produto.chave(), g) : -1;
        const int64_t n = grupos ? grupos->quantidade() : 0;
        for (int64_t i = primeiro; primeiro >= 0 && i < n && !achou; ++i) {
            if (i > primeiro && (!grupos->posicione(i) || !grupos->leia(g.dados()))) break;
            if (g.chave() != produto.chave()) break;
            if (g.leia<"TIPO">() != tipo) continue;
            const QString chave = QString::number(tipo == TipoProduto::Servico ? 4 : 3) + '|' +
                                  QString::number(g.leia<"GRUPO">());
            qsizetype k = t.PrecosEspeciaisGrupoChave.indexOf(chave);
            if (k < 0) break;
            for (; k < t.PrecosEspeciaisGrupoChave.size() && t.PrecosEspeciaisGrupoChave.at(k) == chave; ++k) {
                SepareCampos(DelimitadorCampos, t.PrecosEspeciaisGrupoRegra.value(k), f);
                if (f.size() < 3 || (f.at(0) != "3" && f.at(0) != "4")) continue;
                Valor p;
                const RegraItem r = precoDaRegra(f.at(1), TextoToValor3Dec(f.at(2)), base, produto, p);
                if (r == RegraItem::Pare) return false;
                if (r == RegraItem::Preco) {
                    preco = p;
                    achou = true;
                    break;
                }
            }
        }
    }
    if (achou) prazoPermitido = true;
    if (preco < Valor()) preco = Valor();
    return achou;
}

bool TelaVendas::apliquePrecoEspecial(const RegProduto& produto) {
    const ConfigVendas& cfg = configVendas();
    const bool combustivel = produto.leia<"TIPO">() == TipoProduto::Combustivel;
    const int casas = combustivel ? 3 : 2;
    pnPrecoEspecial_ = PainelPrecoEspecial();
    vendaFinalEspecial_ = false;
    // The station moving its own stock sells at cost, whatever the tables say.
    if (pnTransposicaoEstoque_) {
        const Valor custo = produto.leia<"PRECOCUSTO">();
        if (custo.bruto() > 0) {
            definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(casas, custo));
            habilite(CampoVenda::VendaFinal, false);
        }
        return true;
    }

    // The payment form asked before the first item: its price table prices the sale.
    if (PreferenciaFormaPgto.isEmpty() && !EmissaoAutomaticaEmAndamento && !CupomAbertoNaTela() && !ClienteSelected &&
        cfg.IdentificarFormaPagamentoNaAbertura && FormaPagamentoPreSelecionada <= 0) {
        const QString digitado = texto(CampoVenda::Cod);
        int32_t grupo = 0;
        const int32_t forma =
            PreSelecioneFormaPagamento(ModoVendaPOS, QString::number(turno_.Responsavel.Codigo), grupo);
        if (forma <= 0) {
            if (cfg.ObrigarSelecaoFormaPagamento) {
                focalize(CampoVenda::Cod);
                if (!digitado.trimmed().isEmpty()) definaTexto(CampoVenda::Cod, digitado);
            }
            ProcessandoCodigo = false;
            return false;
        }
        if (grupo > 0) CarregueTabelaPrecoEspecialFormaPagamento(grupo, PrecosEspeciais);
        FormaPagamentoPreSelecionada = forma;
    }

    // A food order pad prices by its account's tables (and its shift's).
    const bool contaFood = frmMain().ModoFood && frmMain().ModoPV;
    const bool comTabela = ClienteSelected || FormaPagamentoPreSelecionada > 0 || PrecoFixoCombustivel.bruto() > 0 || contaFood;
    if (!comTabela || (!ClienteSelected && !PreferenciaFormaPgto.isEmpty())) return true;
    // Nozzles the back office keeps out of every special price.
    if (combustivel && cfg.BicosSemPrecoEspecial.contains(IntToStrZeros(2, bicoAtual_.leia<"CodigoVenda">())))
        return true;
    const Valor base = TextoToValor3Dec(texto(CampoVenda::VendaFinal));
    Valor preco;
    bool prazo = true;
    bool especial = ReturnPrecoEspecial(produto, base, preco, prazo);
    if (especial) PreferenciaFormaPgto.clear();
    if (combustivel && !especial && cfg.PrecoVendaCombustivelComTabela) {
        definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(3, produto.leia<"VENDAFINAL">()));
        PrecoUnitarioItem = produto.leia<"VENDAFINAL">();
        preco = produto.leia<"VENDAFINAL">();
    }
    const QString original = texto(CampoVenda::VendaFinal).trimmed();
    const Valor precoOriginal = TextoToValor3Dec(original);
    if (!prazo) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Informação"),
                                         "ATENÇÃO\r\rA venda A PRAZO deste item NÃO está autorizada pelo cliente \"" +
                                             ClienteVenda.leia<"NOME">() + "\".",
                                         bdOk, mrOk, 0, 0, 0);
        ClearItemFields();
        definaTexto(CampoVenda::Cod, QString());
        focalize(CampoVenda::Cod);
        return false;
    }
    PainelPrecoEspecial painel;
    painel.PrecoEspecial_1 = PrecoUnit_ + QStringLiteral(" original R$");
    painel.PrecoEspecial_2 = PrecoUnit_ + QStringLiteral(" especial R$");
    painel.PrecoEspecial_Valor_1 = original;
    painel.PrecoEspecial_Valor_2 = ValorToTextoMilhar(casas, preco);
    definaTexto(CampoVenda::VendaFinal, painel.PrecoEspecial_Valor_2);
    // Without the automation the operator types the pump's amount and the till works out what is due.
    painel.pnHelp = combustivel && preco != precoOriginal && !cfg.QEVO_Ativa;
    if (combustivel && cfg.QEVO_Ativa && PrecoFixoCombustivel.bruto() > 0) {
        if (preco > PrecoFixoCombustivel) {
            painel.PrecoEspecial_Valor_2 = ValorToTextoMilhar(3, PrecoFixoCombustivel);
            definaTexto(CampoVenda::VendaFinal, painel.PrecoEspecial_Valor_2);
            especial = true;
            if (ClienteSelected && ClienteParceiroZumpy(ClienteVenda)) NotaPrazoObrigatoria = false;
        }
        PrecoFixoCombustivel = Valor();
    }
    if (!especial) {
        mudou();
        return true;
    }
    habilite(CampoVenda::VendaFinal, false);
    vendaFinalEspecial_ = true;
    painel.visivel = true;
    pnPrecoEspecial_ = painel;
    // A table behind a password: accepted, or the item goes at its list price.
    if (PrecosEspeciais.SenhaTabelaEspecial > 0) {
        while (!PecaSenhaPrecoEspecial(PrecosEspeciais.SenhaTabelaEspecial, PrecosEspeciais.TextoTabela)) {
            EmitaBipe();
            if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                      QStringLiteral("Confirma a venda do item SEM a utilização da tabela de preços "
                                                     "especiais?"),
                                      mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes) {
                pnPrecoEspecial_ = PainelPrecoEspecial();
                vendaFinalEspecial_ = false;
                definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(casas, precoOriginal));
                break;
            }
        }
    }
    mudou();
    return true;
}

void TelaVendas::definaCamposCliente(const QString& cliente, const QString& cnpj, const QString& placa,
                                     const QString& odometro, const QString& ie, const QString& info) {
    definaTexto(CampoVenda::Cliente, cliente);
    definaTexto(CampoVenda::CNPJ, cnpj);
    definaTexto(CampoVenda::Placa, placa);
    definaTexto(CampoVenda::Odometro, odometro);
    definaTexto(CampoVenda::IE, ie);
    definaTexto(CampoVenda::Info, info);
    mudou();
}
