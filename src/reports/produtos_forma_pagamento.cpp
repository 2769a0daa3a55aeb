#include "reports/produtos_forma_pagamento.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/formas/formas_pagamento.h"
#include "reports/cupons_armazenados.h"
#include "reports/formatos.h"
#include "reports/relatorio_cupons.h"
#include "reports/relatorios_matriciais.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace {

struct FormaVendida {
    QString forma;  // the code, then the text printed
    Valor quantidade, valor;
};

struct ProdutoVendido {
    int32_t codigo = 0;
    QString cabeca;
    QList<FormaVendida> formas;
};

void someForma(QList<FormaVendida>& formas, const FormaVendida& f, bool paraOFim) {
    for (int i = 0; i < formas.size(); ++i) {
        if (formas[i].forma != f.forma) continue;
        FormaVendida soma = formas[i];
        soma.quantidade = (soma.quantidade + f.quantidade).corte(3);
        soma.valor = (soma.valor + f.valor).corte(3);
        if (paraOFim) {
            formas.removeAt(i);
            formas << soma;
        } else {
            formas[i] = soma;
        }
        return;
    }
    formas << f;
}

// Two entries a line; an entry whose figures outgrow their columns widens, and a pair that no
// longer fits 80 columns goes on two lines.
QStringList bloco(const QString& cabeca, const QList<FormaVendida>& formas, Valor& totalGeral) {
    QStringList s{cabeca};
    QString linha;
    int naLinha = 0;
    Valor quantidade, valor;
    for (const FormaVendida& f : formas) {
        const QString entrada = QStringLiteral("  ") + AlinheTextoEsquerda(f.forma, 15) +
                                (QLatin1Char(' ') + ValorToTexto3Dec(f.quantidade)).rightJustified(11) +
                                (QLatin1Char(' ') + ValorToTexto(f.valor)).rightJustified(11);
        if (naLinha == 1 && linha.size() + entrada.size() > 80) {
            s << linha;
            linha.clear();
            naLinha = 0;
        }
        linha += entrada;
        if (++naLinha == 2) {
            s << linha;
            linha.clear();
            naLinha = 0;
        }
        quantidade += f.quantidade;
        valor += f.valor;
    }
    if (naLinha > 0) s << linha;
    s << QStringLiteral("  VALOR TOTAL     ") + ValorToTexto3Dec(quantidade).rightJustified(10) + QLatin1Char(' ') +
             ValorToTexto(valor).rightJustified(10)
      << QStringLiteral(" ");
    totalGeral += valor;
    return s;
}

}  // namespace

QString ArquivoProdutosFormaPagamento(const OpcoesProdutosForma& o) {
    return ArquivoRelatorioPeriodo(QStringLiteral("PRODUTOS FORMA PGTO "), o.DataInicial, o.DataFinal, o.CupomInicial, o.CupomFinal);
}

ResultadoProdutosForma MonteProdutosFormaPagamento(const OpcoesProdutosForma& o, QStringList& s) {
    s.clear();
    EstadoMain& e = frmMain();
    const int32_t diaIni = DataToDiaSerial(o.DataInicial), diaFim = DataToDiaSerial(o.DataFinal);
    const bool faixa = o.CupomInicial >= 1;
    CuponsArmazenados arquivos;
    auto cupons = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!cupons) {
        MostreMensagem(Utf8("Nenhum cupom fiscal foi emitido até o momento!"));
        return ResultadoProdutosForma::SemCupons;
    }
    arquivos.abra(false);
    e.ProcessandoAbrir(QStringLiteral("Gerando relatório de produtos por forma de pagamento vendidos no período de ") +
                       o.DataInicial + Utf8(" até ") + o.DataFinal + QStringLiteral(", aguarde..."));
    QList<ProdutoVendido> produtos;
    QHash<int32_t, int> porCodigo;
    QHash<int32_t, QString> descricoes;
    QHash<int32_t, int32_t> chavesGrupo;
    const int64_t n = qMax<int64_t>(cupons->quantidade(), 0);
    RegCupom c;
    QVector<RegCupomProduto> itens;
    for (int64_t p = 0; p < n; ++p) {
        const bool lido = cupons->posicione(p) && cupons->leia(c.dados());
        e.ProcessandoProgresso(int((p + 1) * 100 / n / 2));
        if (!lido) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"CUPOM.DAT\". Tecle ENTER para continuar."));
            continue;
        }
        const int32_t coo = c.leia<"NUMERO_COO">(), dia = DataToDiaSerial(c.leia<"DATA">());
        if ((faixa && (coo < o.CupomInicial || coo > o.CupomFinal)) || dia < diaIni || dia > diaFim || c.leia<"CANCELADO">() ||
            (o.Terminal >= 1 && c.leia<"IDCOPIA">() != o.Terminal) || Cupom_UsoDenegado(c))
            continue;
        Valor taxa;
        const Valor descAcres = c.leia<"DESCACRES">();
        const Valor base = c.leia<"TOTAL">() - descAcres;
        if (o.ContabilizarDescAcres && descAcres != Valor() && base != Valor())
            taxa = ArredondeValor(2, (descAcres < Valor() ? -descAcres : descAcres).vezes(Valor::deInteiro(100)).divididoPor(base));
        if (arquivos.itensDoCupom(c.chave(), itens) != CuponsArmazenados::Itens::Encontrados) continue;
        const QString forma = QString::number(c.leia<"FORMAPG_COD">(0));
        // Each item's share of the discount or surcharge in whole cents, the cents the rounding
        // left carried as the period's sales do, so the items add up to the stored coupon.
        itens.removeIf([](const RegCupomProduto& i) { return i.leia<"CANCELADO">() || i.leia<"TIPOITEM">() == 4; });
        QList<Valor> totais, parcelas;
        Valor somaParcelas;
        for (const RegCupomProduto& i : std::as_const(itens)) {
            const Valor total = i.leia<"TOTAL">();
            Valor valor = total;
            if (taxa > Valor()) {
                const Valor parte = ImpostoDe(taxa, total);
                valor = ArredondeValor(2, descAcres < Valor() ? total - parte : total + parte);
            }
            totais << total;
            parcelas << valor - total;
            somaParcelas += valor - total;
        }
        if (taxa > Valor()) CorrijaParcelas(totais, parcelas, descAcres - somaParcelas);
        for (qsizetype k = 0; k < itens.size(); ++k) {
            const RegCupomProduto& i = itens[k];
            const Valor valor = totais[k] + parcelas[k];
            const int32_t codigo = i.leia<"PRODUTO_COD">();
            const FormaVendida vendida{forma, i.leia<"QUANTIDADE">().corte(3), valor.corte(3)};
            auto achado = porCodigo.constFind(codigo);
            if (achado != porCodigo.constEnd()) {
                someForma(produtos[*achado].formas, vendida, false);
                continue;
            }
            porCodigo.insert(codigo, int(produtos.size()));
            produtos << ProdutoVendido{codigo, QString(), {vendida}};
            const int tipo = i.leia<"TIPOITEM">();
            chavesGrupo.insert(codigo, i.leia<"PRODUTO_CODPEMU">() + (tipo == 1 ? 99990000 : tipo == 2 ? 77770000 : 0));
            descricoes.insert(codigo, i.leia<"PRODUTO_DESC">());
        }
    }
    if (produtos.isEmpty()) {
        e.ProcessandoFechar();
        MostreMensagem(QStringLiteral("Nenhuma venda foi realizada no período desejado!"));
        return ResultadoProdutosForma::SemVendas;
    }
    GruposProdutos grupos;
    QString naoEncontrados;
    const auto nomeGrupo = [&](int32_t codigo) {
        const int32_t chave = chavesGrupo.value(codigo);
        const QString nome = grupos.nome(chave);
        if (!nome.isEmpty()) return nome;
        naoEncontrados += QString::number(chave) + QStringLiteral(", ");
        return QStringLiteral("GRUPO NAO DISPONIVEL");
    };
    for (int k = 0; k < produtos.size(); ++k) {
        ProdutoVendido& p = produtos[k];
        e.ProcessandoProgresso(50 + int((k + 1) * 100 / produtos.size() / 2));
        if (o.TotalizarPorGrupo) p.cabeca = IntToStrZeros(8, p.codigo);
        else
            p.cabeca = (descricoes.contains(p.codigo) ? descricoes.value(p.codigo) : QStringLiteral("DESCRICAO NAO DISPONIVEL")) +
                       QStringLiteral(" (") + nomeGrupo(p.codigo) + QLatin1Char(')');
        for (FormaVendida& f : p.formas) {
            RegFormaPagamento forma;
            f.forma = ReturnFormaPagamento_ByIndex(f.forma.toInt(), forma) ? forma.leia<"DESCRICAO">().trimmed() : Utf8("DESCRIÇÃO N/D");
        }
    }
    if (o.Ordenar) {
        e.ProcessandoAbrir(QStringLiteral("Ordenando lista alfabeticamente, aguarde..."));
        std::stable_sort(produtos.begin(), produtos.end(), [](const ProdutoVendido& a, const ProdutoVendido& b) {
            return comparaOrdemLista(a.cabeca, b.cabeca) < 0;
        });
    }
    e.ProcessandoAbrir(Utf8("Preparando exibição do relatório, aguarde..."));
    s << LinhaProgramaVersao() << QString() << CentralizeTexto(Utf8("RELATÓRIO DE VENDAS POR FORMA DE PAGAMENTO"), 80)
      << CentralizeTexto(Utf8("NO PERÍODO DE ") + o.DataInicial + QStringLiteral(" ATE ") + o.DataFinal, 80);
    if (faixa)
        s << CentralizeTexto(Utf8("LISTADOS CUPONS NÚMEROS ") + IntToStrZeros(8, o.CupomInicial) + QStringLiteral(" ATE ") +
                                 IntToStrZeros(8, o.CupomFinal), 80);
    s << QStringLiteral(" ") << Iguais(56) + QStringLiteral("IMPRESSO EM ") + ReturnDataAtual() + QStringLiteral("==");
    const QString cabecalhoFormas = QStringLiteral("  FORMA DE PGTO          QDE   R$ TOTAL  FORMA DE PGTO          QDE   R$ TOTAL");
    Valor totalGeral;
    if (!o.TotalizarPorGrupo) {
        s << Utf8("DESCRIÇÃO DO PRODUTO                                               CÓDIGO       ") << cabecalhoFormas << Iguais(80);
        for (const ProdutoVendido& p : produtos) s << bloco(p.cabeca, p.formas, totalGeral);
        s << Iguais(80)
          << QString::number(produtos.size()) + QStringLiteral(" PRODUTO(S) LISTADO(S) TOTALIZADO R$ ") + Separado(totalGeral) +
                 QLatin1Char('.')
          << Iguais(80);
    } else {
        e.ProcessandoAbrir(QStringLiteral("Totalizando vendas por grupos, aguarde..."));
        QList<ProdutoVendido> porGrupo;
        QHash<QString, int> indice;
        for (const ProdutoVendido& p : produtos) {
            const QString nome = nomeGrupo(p.codigo);
            auto achado = indice.constFind(nome);
            if (achado == indice.constEnd()) {
                indice.insert(nome, int(porGrupo.size()));
                porGrupo << ProdutoVendido{0, nome, p.formas};
                continue;
            }
            for (const FormaVendida& f : p.formas) someForma(porGrupo[*achado].formas, f, true);
        }
        std::stable_sort(porGrupo.begin(), porGrupo.end(), [](const ProdutoVendido& a, const ProdutoVendido& b) {
            return comparaOrdemLista(a.cabeca, b.cabeca) < 0;
        });
        s << QStringLiteral("GRUPO DE PRODUTOS                                                  ") << cabecalhoFormas << Iguais(80);
        for (const ProdutoVendido& g : porGrupo) s << bloco(g.cabeca, g.formas, totalGeral);
        s << Iguais(80)
          << QString::number(porGrupo.size()) + QStringLiteral(" GRUPO(S) LISTADO(S) TOTALIZADO R$ ") + Separado(totalGeral) +
                 QLatin1Char('.')
          << Iguais(80);
        if (!naoEncontrados.isEmpty()) {
            naoEncontrados.chop(2);
            naoEncontrados += QLatin1Char('.');
            s << Utf8("CÓDIGOS PEMU NÃO ENCONTRADOS:");
            for (int i = 0; i < naoEncontrados.size(); i += 80) s << naoEncontrados.mid(i, 80);
            s << QString(80, QLatin1Char('-'));
        }
    }
    return ResultadoProdutosForma::Pronto;
}

bool RelatorioProdutosFormaPagamento(const OpcoesProdutosForma& o) {
    QStringList linhas;
    const ResultadoProdutosForma r = MonteProdutosFormaPagamento(o, linhas);
    if (r != ResultadoProdutosForma::Pronto) {
        frmMain().ProcessandoFechar();
        return r == ResultadoProdutosForma::SemVendas;
    }
    if (o.SalvarArquivo) {
        const QString arquivo = ArquivoProdutosFormaPagamento(o);
        QFile::remove(arquivo);
        SaveFileFromStringList(arquivo, linhas);
        linhas << UpperCaseAcentuado(arquivo);
    }
    ImprimaLinhasRelatorio(linhas, Utf8("Relatório de produtos por forma de pagamento vendidos no período"), 50);
    return true;
}
