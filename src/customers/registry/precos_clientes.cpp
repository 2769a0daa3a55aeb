#include "customers/registry/precos_clientes.h"

#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <memory>

namespace {

QString campos(const QStringList& valores) {
    QString t;
    for (const QString& v : valores) t += DelimitadorCampos + v + DelimitadorCampos;
    return t;
}

// Appends the group's rules to the table; false after a failed seek (shown).
bool carregueRegrasGrupo(int32_t grupo, TabelaPrecoEspecial& tabela, QStringList& itens) {
    std::unique_ptr<ArquivoRegistros> a =
        AbraCadastro(ArquivoDados(ArquivoGruposPrecosProdutos), RegGrupoPrecoProduto::Tamanho);
    if (!a) return true;
    RegGrupoPrecoProduto regra;
    const int32_t primeira = BusqueRegistroPorChave(*a, grupo, regra);
    if (primeira == -2) {
        MostreMensagem(QStringLiteral(
            "Erro de leitura em disco (seek) no arquivo \"GRUPOS_PRECOS_PRODUTOS.DAT\"! Tecle ENTER para continuar."));
        return false;
    }
    const int64_t n = a->quantidade();
    for (int64_t i = primeira; i >= 0 && i < n; ++i) {
        if (i > primeira && (!a->posicione(i) || !a->leia(regra.dados()))) break;
        if (regra.chave() != grupo) break;
        const QString tipo = QString::number(regra.leia<"TIPO">());
        const QString nome = regra.leia<"REGRA">().trimmed().toUpper();
        const QString valor = ValorToTexto3Dec(regra.leia<"VALOR">());
        if (regra.leia<"TIPO">() >= 3) {
            tabela.PrecosEspeciaisGrupoChave << tipo + '|' + QString::number(regra.leia<"CODIGO">());
            tabela.PrecosEspeciaisGrupoRegra << campos({tipo, nome, valor});
        } else {
            itens << campos({IntToStrZeros(8, regra.leia<"CODIGO">()), tipo, nome, valor, QString::number(grupo)});
        }
    }
    return true;
}

}  // namespace

QString ArquivoClientesGrupoPrecos() { return ArquivoDados(QStringLiteral("CLIENTES_GRUPO_PRECOS.DAT")); }
QString ArquivoClientesGrupoPrecosMP() { return ArquivoDados(QStringLiteral("CLIENTES_GRUPO_PRECOSMP.DAT")); }

bool CarregueTabelasPrecoEspecialCliente(int32_t codigoPemu, TabelaPrecoEspecial& tabela, VendaPrecosCliente* venda) {
    tabela.SenhaTabelaEspecial = 0;
    QString gruposEscolhidos;
    const bool tela = venda && venda->telaAberta;
    if (tela) {
        if (venda->formaPreSelecionada <= 0) {
            tabela.PrecosEspeciaisProduto.clear();
            tabela.PrecosEspeciaisGrupoChave.clear();
            tabela.PrecosEspeciaisGrupoRegra.clear();
        }
        venda->exibicaoPorGrupo = false;
        const QString entradas = ReturnTabelasPrecoCliente(codigoPemu);
        if (!entradas.isEmpty()) {
            venda->formaPreSelecionada = 0;
            if (!venda->semEscolhasCliente && venda->escolhaFormaPagamento) {
                const int32_t forma = venda->escolhaFormaPagamento(entradas, gruposEscolhidos);
                if (forma <= 0) {
                    tabela.PrecosEspeciaisProduto.clear();
                    tabela.PrecosEspeciaisGrupoChave.clear();
                    tabela.PrecosEspeciaisGrupoRegra.clear();
                    MostreMensagem(QStringLiteral(
                        "ATENÇÃO\r\rComo NENHUMA forma de pagamento foi selecionada, NENHUMA tabela de preços especiais será aplicada!"));
                    return false;
                }
                venda->formaEscolhida = forma;
            }
        }
        if (venda->formaPreSelecionada > 0 && venda->formaEscolhida <= 0) {
            if (!venda->semEscolhasCliente) {
                EmitaBipe();
                TfrmMyTimerDialog::MostreDialogo(
                    QStringLiteral("ATENÇÃO - FORMA DE PAGAMENTO PRÉ-SELECIONADA"),
                    "A forma de pagamento \"" + venda->descricaoFormaPreSelecionada + "\" foi pré-selecionada.\r" +
                        "A tabela de preços especiais aplicada nesta venda SERÁ a definida na forma de " +
                        "pagamento e NÃO a definida no cadastro do cliente.",
                    bdOk, mrOk, 0, 5, mrOk);
            }
            return false;
        }
    }

    std::unique_ptr<ArquivoRegistros> links =
        AbraCadastro(ArquivoClientesGrupoPrecos(), RegClienteGrupoPreco::Tamanho);
    if (!links) return false;
    RegClienteGrupoPreco link;
    const int32_t primeiro = BusqueRegistroPorChave(*links, codigoPemu, link);
    if (primeiro == -2) {
        MostreMensagem(QStringLiteral(
            "Erro de leitura em disco (seek) no arquivo \"CLIENTES_GRUPO_PRECOS.DAT\"! Tecle ENTER para continuar."));
        return false;
    }
    QStringList itens;
    int grupos = 0;
    const int64_t n = links->quantidade();
    for (int64_t i = primeiro; primeiro >= 0 && i < n; ++i) {
        if (i > primeiro && (!links->posicione(i) || !links->leia(link.dados()))) break;
        if (link.chave() != codigoPemu) break;
        const int32_t grupo = link.leia<"GRUPO">();
        if (grupo <= 0) continue;
        if (!gruposEscolhidos.isEmpty() &&
            !gruposEscolhidos.contains(DelimitadorCampos + QString::number(grupo) + DelimitadorCampos))
            continue;
        RegGrupoPreco g;
        if (!ReturnGrupoPreco(grupo, g)) continue;
        ++grupos;
        if (g.leia<"RESTRITIVA">()) {
            tabela.VendaPrazoRestrita = true;
            if (venda) venda->exibicaoPorGrupo = true;
        }
        if (tabela.SenhaTabelaEspecial == 0) tabela.SenhaTabelaEspecial = g.leia<"SENHA">();
        tabela.TextoTabela = '(' + g.leia<"NOME">().trimmed() + ')';
        if (!carregueRegrasGrupo(grupo, tabela, itens)) return false;
    }
    if (itens.isEmpty() && tabela.PrecosEspeciaisGrupoChave.isEmpty()) return false;
    if (grupos > 1) tabela.TextoTabela = "(" + QString::number(grupos) + " TABELAS DE PREÇO ESPECIAL)";
    itens.sort();
    tabela.PrecosEspeciaisProduto = itens;
    return true;
}

bool ClientePossuiTabelaPrecoEspecial(int32_t codigoPemu) {
    std::unique_ptr<ArquivoRegistros> links =
        AbraCadastro(ArquivoClientesGrupoPrecos(), RegClienteGrupoPreco::Tamanho);
    if (!links) return false;
    RegClienteGrupoPreco link;
    const int32_t primeiro = BusqueRegistroPorChave(*links, codigoPemu, link);
    if (primeiro < 0) return false;
    const int64_t n = links->quantidade();
    for (int64_t i = primeiro; i < n; ++i) {
        if (i > primeiro && (!links->posicione(i) || !links->leia(link.dados()))) break;
        if (link.chave() != codigoPemu) break;
        RegGrupoPreco g;
        if (link.leia<"GRUPO">() <= 0 || !ReturnGrupoPreco(link.leia<"GRUPO">(), g)) continue;
        RegGrupoPrecoProduto regra;
        if (LeiaPorChave(ArquivoDados(ArquivoGruposPrecosProdutos), link.leia<"GRUPO">(), regra) >= 0) return true;
    }
    return false;
}

GruposPrecoMP& gruposPrecoMP() {
    static GruposPrecoMP g;
    return g;
}

void ListeGruposPrecoMP(QStringList& codigos, QStringList& entradas) {
    codigos.clear();
    entradas.clear();
    QStringList linhas;
    if (!CarregueListaComControle(ArquivoClientesGrupoPrecosMP(), linhas, ParametroGruposPrecoMP1, ParametroGruposPrecoMP2)) return;
    QStringList c;
    for (const QString& linha : linhas) {
        SepareCamposMinimo(DelimitadorCampos, linha, c, 2);
        if (c.at(0).isEmpty()) continue;
        codigos << c.at(0);
        entradas << c.at(1);
    }
}

QString ReturnTabelasPrecoCliente(int32_t codigoPemu) {
    const GruposPrecoMP& g = gruposPrecoMP();
    const qsizetype i = g.codigos.indexOf(QString::number(codigoPemu));
    if (i < 0 || i >= g.entradas.size()) return {};
    QString t = g.entradas.at(i);
    t.replace('|', DelimitadorCampos);
    t.replace(';', '|');
    return t;
}

QString ListeModalidadesCliente(int32_t codigoPemu) {
    QStringList entradas, numeros;
    SepareCampos(DelimitadorCampos, ReturnTabelasPrecoCliente(codigoPemu), entradas);
    QString modalidades;
    for (const QString& e : entradas) {
        SepareCampos('|', e, numeros);
        for (qsizetype k = 1; k < numeros.size(); ++k) {
            if (numeros.at(k).toInt() <= 0) continue;
            const QString m = DelimitadorCampos + QString::number(numeros.at(k).toInt()) + DelimitadorCampos;
            if (!modalidades.contains(m)) modalidades += m;
        }
    }
    return modalidades;
}

Valor PrecoEspecialRegra(const QString& regra, Valor v, Valor b, Valor c) {
    const QString r = regra.trimmed().toUpper();
    const Valor cem = Valor::deInteiro(100);
    auto percentual = [&](Valor base, Valor fator) { return ArredondeValor(3, base.vezes(fator).divididoPor(cem)); };
    if (r == "VF") return v;
    if (r == "AV") return b + v;
    if (r == "DV") return b - v;
    if (r == "AP") return percentual(b, cem + v);
    if (r == "DP") return percentual(b, cem - v);
    if (r == "PC") return c > Valor() ? c : Valor();
    if (r == "A1") return c + v;
    if (r == "A2") return percentual(c, cem + v);
    return {};
}

Valor CalculePrecoEspecialCliente(int32_t codigoPemu, int32_t codigoVendaBico, Valor& precoUnitario, Valor totalPadrao,
                                  Valor quantidade, Valor precoBase) {
    TabelaPrecoEspecial tabela;
    RegBico bico;
    RegProduto produto;
    if (!CarregueTabelasPrecoEspecialCliente(codigoPemu, tabela) || !ReturnBico_ByCodigoVenda(codigoVendaBico, bico) ||
        !ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto) || tabela.PrecosEspeciaisProduto.isEmpty())
        return totalPadrao;
    QStringList f;
    for (const QString& linha : tabela.PrecosEspeciaisProduto) {
        SepareCampos(DelimitadorCampos, linha, f);
        if (f.size() < 4 || f.at(1) != "1" || f.at(0).toInt() != produto.leia<"CODIGOPEMU">()) continue;
        const Valor preco = PrecoEspecialRegra(f.at(2), TextoToValor3Dec(f.at(3)), precoBase, produto.leia<"PRECOCUSTO">());
        if (preco > Valor()) {
            precoUnitario = preco;
            return TextoToValor(ValorToTexto(preco.vezes(quantidade)));
        }
    }
    return totalPadrao;
}
