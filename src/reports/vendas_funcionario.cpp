#include "reports/vendas_funcionario.h"

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"
#include "reports/colunas.h"
#include "reports/cupons_armazenados.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/formatos.h"
#include "reports/relatorios_matriciais.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

struct EntradaVendedor {
    int32_t vendedor = 0, produto = 0;
    bool cancelado = false;
    Valor quantidade, valor, descontos, acrescimos;
    QString descricao, nome;
};

int pct(int largura, int p) { return int(std::lround(largura * p / 100.0)); }
QString dinheiro(Valor v) { return Separado(v); }
QString esq(const QString& t, int w) { return AlinheTextoEsquerda(t, w); }
QString dir(const QString& t, int w) { return AlinheTextoDireita(t, w); }

// The parts on one line padded to the width when they fit it, else one line each (wrapped
// between words), so that no amount is ever cut.
QStringList partes(const QStringList& pedacos, int largura) {
    const QString junto = pedacos.join(QString());
    if (junto.size() <= largura) return {junto.leftJustified(largura)};
    QStringList linhas;
    for (const QString& p : pedacos) linhas << LinhasQuebradas(p.trimmed(), largura);
    return linhas;
}

QString descricaoFiltros(const OpcoesVendasFuncionario& o) {
    const int n = ReturnQuantidadePares(SeparadorCampos, o.SelecaoProdutos);
    const int m = ReturnQuantidadePares(SeparadorCampos, o.SelecaoFuncionarios);
    QString d;
    switch (o.TipoProduto) {
        case 0: d = Utf8("Listando venda de \"Produtos\" realizadas"); break;
        case 1: d = Utf8("Listando venda de \"Combustíveis\" realizadas"); break;
        case 2: d = Utf8("Listando venda de \"Serviços\" realizadas"); break;
        default:
            d = n == 0 ? QStringLiteral("Listando todos os produtos comercializados")
                : n == 1 ? QStringLiteral("Listando venda do produto selecionado")
                         : QStringLiteral("Listando vendas dos ") + QString::number(n) + QStringLiteral(" produtos selecionados");
    }
    d += m == 0 ? Utf8(" por todos os funcionários.")
         : m == 1 ? Utf8(" pelo funcionário selecionado.")
                  : QStringLiteral(" pelos ") + QString::number(m) + Utf8(" funcionários selecionados.");
    return UpperCaseAcentuado(d);
}

}  // namespace

QString ArquivoVendasFuncionario(const OpcoesVendasFuncionario& o) {
    return caminho(frmMain().PastaTemp, QStringLiteral("VENDAS POR FUNCIONARIO ") + SemBarras(o.DataInicial) +
                                            QStringLiteral(" ATE ") + SemBarras(o.DataFinal) + QStringLiteral(".TXT"));
}

bool MonteVendasPorFuncionario(const OpcoesVendasFuncionario& o, int W, QStringList& s) {
    s.clear();
    EstadoMain& e = frmMain();
    const int32_t diaIni = DataToDiaSerial(o.DataInicial), diaFim = DataToDiaSerial(o.DataFinal);
    CuponsArmazenados arquivos;
    if (!arquivos.abra(true) || !arquivos.indice()) return false;
    const int64_t primeira = arquivos.primeiraEntradaDoDia(diaIni);
    if (primeira < 0) {
        MostreMensagem(Utf8("Nenhum cupom fiscal foi emitido no período informado!"));
        return false;
    }
    QSet<QString> turnos;
    int32_t ultimoTurno = 0;
    if (o.DataPorCaixa) {
        QStringList lista;
        CaixasDoPeriodo(diaIni, diaFim, lista);
        turnos = QSet<QString>(lista.begin(), lista.end());
    }
    QList<EntradaVendedor> entradas;
    QHash<QString, int> porPrefixo;
    QHash<int, int32_t> vendedorPorCodigoPemu;  // 0: no such employee
    int contados = 0, validos = 0, cancelados = 0;
    Valor geral, totalValidos, totalCancelados;
    const int64_t n = qMax<int64_t>(arquivos.indice()->quantidade(), 1);
    RegCupomIDX entrada;
    RegCupom c;
    QVector<RegCupomProduto> itens;
    for (int64_t p = primeira; p < n; ++p) {
        e.ProcessandoProgresso(int((p + 1) * 100 / n));
        if (!arquivos.leiaEntrada(p, entrada)) continue;
        const int32_t dia = entrada.leia<"DIA">();
        if (dia > diaFim) break;
        if (dia < diaIni || !arquivos.leiaCabecalho(entrada.leia<"INDEXFIELD">(), c) || Cupom_UsoDenegado(c)) continue;
        if (arquivos.itensDoCupom(c.chave(), itens) != CuponsArmazenados::Itens::Encontrados) continue;
        if (o.DataPorCaixa && c.leia<"COD_CAIXA">() != ultimoTurno) {
            // A coupon without a shift is always kept.
            if (c.leia<"COD_CAIXA">() != 0 && !turnos.contains(QString::number(c.leia<"COD_CAIXA">()))) continue;
            ultimoTurno = c.leia<"COD_CAIXA">();
        }
        const bool cupomCancelado = c.leia<"CANCELADO">();
        for (const RegCupomProduto& i : itens) {
            const int tipo = i.leia<"TIPOITEM">();
            if (tipo == 4 || (o.TipoProduto >= 0 && o.TipoProduto != tipo)) continue;
            const int32_t produto = i.leia<"PRODUTO_COD">();
            if (!o.SelecaoProdutos.isEmpty() && !o.SelecaoProdutos.contains(CampoFE(QString::number(produto)))) continue;
            int32_t vendedor = c.leia<"VENDEDOR_COD">();
            if (const int pemu = i.leia<"VENDEDOR_CODPEMU">()) {
                auto achado = vendedorPorCodigoPemu.constFind(pemu);
                if (achado == vendedorPorCodigoPemu.constEnd()) {
                    RegFuncionario f;
                    achado = vendedorPorCodigoPemu.insert(
                        pemu, ReturnFuncionario_ByCodigoPemuComExcluidos(pemu, f) ? f.leia<"INDEXFIELD">() : 0);
                }
                if (*achado != 0) vendedor = *achado;
            }
            if (!o.SelecaoFuncionarios.isEmpty() && !o.SelecaoFuncionarios.contains(CampoFE(QString::number(vendedor)))) continue;
            const bool cancelado = cupomCancelado || i.leia<"CANCELADO">();
            const Valor descAcres = cancelado ? Valor() : i.leia<"DESCACRES_ITEM">();
            const QString prefixo = CampoFE(QString::number(vendedor)) + CampoFE(QString::number(produto)) + CampoFE(BoolToTF(cancelado));
            auto achado = porPrefixo.constFind(prefixo);
            if (achado == porPrefixo.constEnd()) {
                EntradaVendedor nova;
                nova.vendedor = vendedor;
                nova.produto = produto;
                nova.cancelado = cancelado;
                nova.descricao = i.leia<"PRODUTO_DESC">();
                ReturnNomeFuncionario_ByIndex(vendedor, nova.nome);
                achado = porPrefixo.insert(prefixo, int(entradas.size()));
                entradas << nova;
            }
            EntradaVendedor& x = entradas[*achado];
            x.quantidade = (x.quantidade + i.leia<"QUANTIDADE">()).corte(3);
            x.valor = (x.valor + i.leia<"TOTAL">()).corte(2);
            if (descAcres >= Valor()) x.acrescimos = (x.acrescimos + descAcres).corte(2);
            else x.descontos = (x.descontos - descAcres).corte(2);
        }
        ++contados;
        geral += c.leia<"TOTAL">();
        if (cupomCancelado) {
            ++cancelados;
            totalCancelados += c.leia<"TOTAL">();
        } else {
            ++validos;
            totalValidos += c.leia<"TOTAL">();
        }
    }
    if (entradas.isEmpty()) {
        MostreInformacao(Utf8("Nenhuma venda foi registrada no período informado"));
        return false;
    }
    e.ProcessandoAbrir(Utf8("Preparando exibição do relatório, aguarde..."));
    QList<EntradaVendedor> ordenadas = entradas;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const EntradaVendedor& a, const EntradaVendedor& b) {
        return comparaOrdemLista(a.nome, b.nome) < 0;
    });
    const bool largo = W >= 80;
    s << CentralizeTexto((Utf8("PEMU SISTEMAS - MÓDULO PDV v") + e.VersaoSistema).left(35), W) << QString();
    if (largo) {
        s << CentralizeTexto(Utf8("RELATÓRIO DE VENDAS POR FUNCIONÁRIO NO PERÍODO DE ") + o.DataInicial + QStringLiteral(" ATE ") +
                                 o.DataFinal, W);
    } else {
        s << CentralizeTexto(Utf8("RELATÓRIO DE VENDAS POR FUNCIONÁRIO"), W)
          << CentralizeTexto(Utf8("NO PERÍODO DE ") + o.DataInicial + QStringLiteral(" ATE ") + o.DataFinal, W);
    }
    // A description wider than the line goes on the next between words, never cut.
    for (const QString& l : LinhasQuebradas(descricaoFiltros(o), W)) s << CentralizeTexto(l, W);
    const QString impresso = QStringLiteral("IMPRESSO EM ") + ReturnDataAtual() + QStringLiteral("==");
    s << QString(qMax(0, W - int(impresso.size())), QLatin1Char('=')) + impresso << QStringLiteral(" ");
    QSet<int32_t> vistos;
    int32_t atual = 0;
    for (int n2 = 0; n2 < ordenadas.size(); ++n2) {
        const EntradaVendedor& abre = ordenadas[n2];
        if (abre.vendedor == atual || vistos.contains(abre.vendedor)) continue;
        atual = abre.vendedor;
        vistos << atual;
        s << esq(QStringLiteral("VENDEDOR(A): ") + abre.nome, W);
        Valor valido, cancelado, descontos, acrescimos, total;
        QList<QPair<QString, QStringList>> produtos;
        for (const EntradaVendedor& x : entradas) {
            if (x.vendedor != atual) continue;
            const QString desc = x.descricao.trimmed() + (x.cancelado ? QStringLiteral("(C)") : QString());
            // The quantity and the value are never cut: they take the blanks before them.
            produtos << qMakePair(desc, LinhasColunas(esq(desc, pct(W, 60)), {{ValorToTexto3Dec(x.quantidade), pct(W, 19)},
                                                                             {dinheiro(x.valor), pct(W, 19)}}, W));
            (x.cancelado ? cancelado : valido) += x.valor;
            total += x.valor;
            descontos += x.descontos;
            acrescimos += x.acrescimos;
        }
        s << QStringLiteral(" ");
        if (largo) {
            // The amounts are never cut: a part that no longer fits goes on a line of its own.
            s << partes({QStringLiteral("TOTAL EM ITENS EMITIDOS:"),
                         (Utf8(" Válidos: R$") + dinheiro(valido) + QStringLiteral("(*)")).leftJustified(pct(W, 31)),
                         (QStringLiteral(" Cancelados: R$") + dinheiro(cancelado) + QStringLiteral("(*)")).leftJustified(pct(W, 39))},
                        W);
            s << partes({(QStringLiteral("Total em Descontos: R$ ") + ValorToTextoMilhar(2, descontos) + QStringLiteral("   "))
                             .leftJustified(pct(W, 50)),
                         (Utf8("Total em Acréscimos: R$ ") + ValorToTextoMilhar(2, acrescimos) + QStringLiteral("   "))
                             .rightJustified(pct(W, 49))},
                        W);
        } else {
            s << QStringLiteral("TOTAL EM ITENS EMITIDOS");
            s << LinhasColunas(esq(Utf8("VÁLIDOS R$:"), pct(W, 70)), {{dinheiro(valido) + QStringLiteral("(*)"), pct(W, 30)}}, W);
            s << LinhasColunas(esq(QStringLiteral("CANCELADOS R$ : "), pct(W, 70)),
                               {{dinheiro(cancelado) + QStringLiteral("(*)"), pct(W, 30)}}, W);
            s << LinhasColunas(esq(QStringLiteral("TOTAL EM DESCONTOS R$: "), pct(W, 70)),
                               {{ValorToTextoMilhar(2, descontos) + QStringLiteral("   "), pct(W, 30)}}, W);
            s << LinhasColunas(esq(Utf8("TOTAL EM ACRÉSCIMOS R$: "), pct(W, 70)),
                               {{ValorToTextoMilhar(2, acrescimos) + QStringLiteral("   "), pct(W, 30)}}, W);
        }
        if (o.ListarProdutos) {
            s << QStringLiteral(" ");
            if (!produtos.isEmpty()) {
                std::stable_sort(produtos.begin(), produtos.end(),
                                 [](const auto& a, const auto& b) { return comparaOrdemLista(a.first, b.first) < 0; });
                // On a narrow line the heading moves one column left to keep its last title.
                const int ajuste = largo ? 0 : 1;
                s << LinhasColunas(esq(Utf8("DESCRIÇÃO DO PRODUTO"), pct(W, 60)),
                                   {{QStringLiteral("QUANTIDADE"), pct(W, 19) - ajuste},
                                    {QStringLiteral("R$ TOTAL"), pct(W, 19) + ajuste}}, W)
                  << QString(W, QLatin1Char('-'));
                for (const auto& p : produtos) s << p.second;
                s << QStringLiteral(" ") << LinhasColunas(dir(QStringLiteral("TOTAL GERAL R$:"), pct(W, 79)), {{dinheiro(total), pct(W, 20)}}, W);
            } else {
                s << CentralizeTexto(QStringLiteral("Nenhuma venda foi registrada!"), W);
            }
        }
        if (o.PaginaPorVendedor) {
            s << MarcadorPaginaVendedor;
        } else {
            s << QStringLiteral(" ");
            if (n2 != ordenadas.size() - 1) s << QString(W, QLatin1Char('='));
            s << QStringLiteral(" ");
        }
    }
    s << QStringLiteral(" ") << QString(W, QLatin1Char('='));
    if (largo) {
        s << Utf8("TOTAL GERAL DO PERÍODO (TODOS FUNCIONARIOS + PRODUTOS/COMBUSTÍVEIS/SERVIÇOS)")
          << partes({QStringLiteral("CUPONS EMITIDOS: ") + QString::number(contados) + QStringLiteral(" (") +
                         QString::number(validos) + Utf8(" válidos / ") + QString::number(cancelados) +
                         QStringLiteral(" cancelados).")}, W)
          << partes({QStringLiteral("TOTAL GERAL R$*: ") + dinheiro(geral) + QStringLiteral(" (") + dinheiro(totalValidos) +
                         Utf8(" válidos / ") + dinheiro(totalCancelados) + QStringLiteral(" cancelados).")}, W);
    } else {
        const auto par = [&](const QString& r, const QString& v) { s << LinhasColunas(esq(r, pct(W, 70)), {{v, pct(W, 30)}}, W); };
        s << LinhasQuebradas(Utf8("TOTAL GERAL DO PERÍODO (TODOS FUNCIONARIOS + C/P/S)"), W) << QStringLiteral(" ");
        par(QStringLiteral("CUPONS EMITIDOS:"), QString::number(contados));
        par(Utf8("Válidos:"), QString::number(validos));
        par(QStringLiteral("cancelados:"), QString::number(cancelados));
        s << QStringLiteral(" ");
        par(QStringLiteral("TOTAL GERAL R$* :"), dinheiro(geral));
        par(Utf8("Válidos:"), dinheiro(totalValidos));
        par(QStringLiteral("cancelados:"), dinheiro(totalCancelados));
    }
    s << QString(W, QLatin1Char('=')) << Utf8("(*)Descontos/acréscimos computados.") << QStringLiteral("(C)Itens cancelados.");
    return true;
}

bool GerarRelatorioVendasFuncionario(const OpcoesVendasFuncionario& o, bool naoFiscal) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(Utf8("Gerando relatório de vendas por funcionário no período de ") + o.DataInicial + Utf8(" até ") +
                       o.DataFinal + QStringLiteral(", aguarde..."));
    QStringList linhas;
    const int largura = naoFiscal ? int(ImpNF::ReturnColunas()) : 80;
    const bool ok = MonteVendasPorFuncionario(o, largura > 0 ? largura : 40, linhas);
    e.ProcessandoFechar();
    if (!ok) return false;
    if (o.SalvarArquivo) {
        const QString arquivo = ArquivoVendasFuncionario(o);
        QFile::remove(arquivo);
        SaveFileFromStringList(arquivo, linhas);
        linhas << arquivo;
    }
    const QString titulo = Utf8("Relatório de vendas por funcionário no período");
    if (naoFiscal) {
        TfrmShowMemo_ECF::MostreRelatorioLista(linhas, titulo, titulo, false);
        return true;
    }
    const QString pasta = QDir::currentPath();
    ImpressoraRelatorio& r = impressoraRelatorio();
    r.Titulo = titulo;
    if (r.Abra()) {
        int linha = 1;
        for (const QString& l : linhas) {
            if (l == MarcadorPaginaVendedor) {
                r.NovaPagina();
                linha = 1;
                continue;
            }
            r.Imprima(linha++, 1, l);
            if (linha > 66) {
                r.NovaPagina();
                linha = 1;
            }
        }
        FecheRelatorio(r);
    }
    QDir::setCurrent(pasta);
    return true;
}
