#include "reports/resumo_vendas_periodo.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "printers/impnf.h"
#include "reports/colunas.h"
#include "reports/cupons_armazenados.h"
#include "reports/formatos.h"

#include <QHash>

#include <algorithm>

namespace {

struct ProdutoPeriodo {
    int tipo = 0;
    QString descricao, aliquota, preco;
    Valor quantidade, bruto;
};

struct GrupoPeriodo {
    int ordem = 0;
    QString nome;
    Valor quantidade, total, imposto, desconto;
};

struct TotaisPeriodo {
    Valor cancelamentos, servicos, descontosItens, acrescimosCupons, descontosCupons;
};


// Adds one item's cancellation amounts, in the order the rules are applied.
void cancelamentos(const RegCupom& c, const RegCupomProduto& item, TotaisPeriodo& t) {
    const bool itemCancelado = item.leia<"CANCELADO">();
    const bool cupomCancelado = c.leia<"CANCELADO">();
    const Valor desconto = item.leia<"DESCACRES_ITEM">();
    if (itemCancelado && !cupomCancelado) t.cancelamentos += item.leia<"TOTAL">();
    if (itemCancelado && desconto < Valor()) t.cancelamentos -= desconto;
    if (!itemCancelado && cupomCancelado && desconto < Valor()) t.cancelamentos -= desconto;
    if (itemCancelado && c.leia<"TOTAL">() == Valor()) t.cancelamentos += item.leia<"TOTAL">();
}

QStringList cabecalhoPeriodo(bool quarenta, const QString& De, const QString& Ate, int32_t ini, int32_t fim, int w) {
    QStringList s;
    const QString ecf = QStringLiteral("(ECF:") + IntToStrZeros(2, frmMain().NumeroPDV) + QLatin1Char(')');
    if (quarenta) {
        s << QStringLiteral("          RELATORIO DE VENDAS           ")
          << CentralizeTexto(QStringLiteral("PERIODO DE ") + De + QStringLiteral(" ATE ") + Ate, 40)
          << CentralizeTexto(QStringLiteral("CUPOM ") + IntToStrZeros(8, qMax(ini, 0)) + QStringLiteral(" ATE ") +
                                 IntToStrZeros(8, ini > 0 ? fim : 0), 40)
          << AlinheTextoDireita(ecf, 40) << LinhaDataPemu(40) << Hifens(40)
          << QStringLiteral("DESCRICAO DO PRODUTO/SERVICO    ALIQUOTA")
          << QStringLiteral(" R$ VENDA        QDE    R$ TOT.  IMPOSTO") << Hifens(40);
        return s;
    }
    s << Utf8("              RELATÓRIO DE VENDAS               ")
      << CentralizeTexto(Utf8("PERÍODO DE ") + De + Utf8(" ATÉ ") + Ate, w);
    if (ini > 0)
        s << CentralizeTexto(QStringLiteral("CUPOM FISCAL ") + IntToStrZeros(8, ini) + Utf8(" ATÉ ") + IntToStrZeros(8, fim), w);
    s << AlinheTextoDireita(ecf, w) << LinhaDataPemu(48) << Hifens(48)
      << Utf8("DESCRIÇÃO DO PRODUTO/SERVIÇO            ALÍQUOTA")
      << Utf8("    R$ VENDA         QDE     R$ TOTAL    IMPOSTO") << Hifens(48);
    return s;
}

}  // namespace

QString ArquivoResumoVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM) {
    QString nome = QStringLiteral("RESUMO VENDAS DE ") + SemBarras(De) + QStringLiteral(" ATE ") + SemBarras(Ate);
    if (CupomINI > 0)
        nome += QStringLiteral(" - CUPOM DE ") + IntToStrZeros(8, CupomINI) + QStringLiteral(" ATE ") + IntToStrZeros(8, CupomFIM);
    return caminho(frmMain().PastaTemp, nome + QStringLiteral(".TXT"));
}

QStringList MonteResumoVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM,
                                     bool UsarFiguracao, int32_t IDCopia_NumeroECF, int largura) {
    EstadoMain& estado = frmMain();
    const int32_t diaIni = DataToDiaSerial(De), diaFim = DataToDiaSerial(Ate);
    if (CupomFIM < CupomINI) CupomINI = 0;
    CuponsArmazenados arquivos;
    if (!arquivos.abra(true)) {
        MostreMensagem(Utf8("Nenhum cupom fiscal foi emitido até o momento!"));
        return {};
    }
    GruposProdutos nomesGrupos;
    const int64_t primeira = arquivos.primeiraEntradaDoDia(diaIni);
    if (primeira < 0) return {};
    estado.ProcessandoAbrir(Utf8("Lendo informações de vendas do período de ") + De + Utf8(" até ") + Ate +
                            QStringLiteral(", aguarde..."));
    const int64_t tamanhoIndice = qMax<int64_t>(arquivos.indice()->quantidade(), 1);
    QList<ProdutoPeriodo> produtos;
    QHash<QString, int> porIdentidade;
    QList<GrupoPeriodo> grupos;
    QHash<QString, int> porGrupo;
    TotaisPeriodo t;
    RegCupomIDX entrada;
    RegCupom c;
    QVector<RegCupomProduto> itens;
    for (int64_t p = primeira; p < tamanhoIndice; ++p) {
        const bool lida = arquivos.leiaEntrada(p, entrada);
        estado.ProcessandoProgresso(int((p + 1) * 100 / tamanhoIndice));
        if (!lida) continue;
        const int32_t dia = entrada.leia<"DIA">();
        if (dia > diaFim) break;
        if (dia < diaIni || !arquivos.leiaCabecalho(entrada.leia<"INDEXFIELD">(), c)) continue;
        const bool cancelado = c.leia<"CANCELADO">();
        const int32_t coo = c.leia<"NUMERO_COO">();
        if (Cupom_UsoDenegado(c) || (IDCopia_NumeroECF > 0 && c.leia<"IDCOPIA">() != IDCopia_NumeroECF)) continue;
        if (!cancelado && CupomINI > 0 && (coo < CupomINI || coo > CupomFIM)) continue;
        if (cancelado) t.cancelamentos += c.leia<"TOTAL">();
        const CuponsArmazenados::Itens achados = arquivos.itensDoCupom(c.chave(), itens);
        if (achados != CuponsArmazenados::Itens::Encontrados) {
            TfrmMyTimerDialog::MostreAtencao(
                QString(achados == CuponsArmazenados::Itens::Ausentes ? QStringLiteral("(Erro 1)") : QStringLiteral("(Erro 2)")) +
                Utf8(" Informações dos produtos vendidos no cupom fiscal número ") + IntToStrZeros(8, coo) +
                QStringLiteral(" no valor de R$ ") + ValorToTextoMilhar(2, c.leia<"TOTAL">()) +
                Utf8(" não foram encontradas!") + QLatin1Char('\r') + QStringLiteral("Tecle ENTER para continuar"));
            continue;
        }
        bool descontoCupomContado = false;
        for (const RegCupomProduto& item : itens) {
            const int tipo = item.leia<"TIPOITEM">();
            if (tipo == 4) continue;
            // The ICMS the item carries, as the legal files book it.
            const Valor aliquota = AliquotaICMSDoItem(item);
            if (item.leia<"CANCELADO">() || cancelado) {
                cancelamentos(c, item, t);
                continue;
            }
            const Valor total = item.leia<"TOTAL">();
            const Valor descontoItem = item.leia<"DESCACRES_ITEM">() < Valor() ? -item.leia<"DESCACRES_ITEM">() : Valor();
            ProdutoPeriodo novo;
            novo.tipo = tipo;
            novo.descricao = (UsarFiguracao ? item.leia<"PRODUTO_FIGURACAO">() : item.leia<"PRODUTO_DESC">()).trimmed();
            novo.aliquota = ValorToTexto(aliquota);
            novo.preco = ValorToTexto3Dec(item.leia<"PRECO_VENDA">());
            const QString identidade = (CampoFE(QString::number(tipo)) + CampoFE(novo.descricao) + CampoFE(novo.aliquota) +
                                        CampoFE(novo.preco)).toCaseFolded();
            auto achado = porIdentidade.constFind(identidade);
            int indice;
            if (achado == porIdentidade.constEnd()) {
                indice = int(produtos.size());
                porIdentidade.insert(identidade, indice);
                produtos << novo;
            } else {
                indice = *achado;
            }
            ProdutoPeriodo& pr = produtos[indice];
            pr.quantidade = (pr.quantidade + item.leia<"QUANTIDADE">()).corte(3);
            pr.bruto = (pr.bruto + total + descontoItem).corte(2);
            if (!descontoCupomContado) {
                descontoCupomContado = true;
                const Valor descAcres = c.leia<"DESCACRES">();
                if (descAcres > Valor()) t.acrescimosCupons += descAcres;
                else t.descontosCupons += descAcres;
            }
            if (tipo == 2) t.servicos += total;
            t.descontosItens += descontoItem;
            if (tipo < 0 || tipo > 2) continue;
            QString nomeGrupo = tipo == 1 ? QStringLiteral("COMBUSTIVEIS") : nomesGrupos.nome(item.leia<"PRODUTO_COD">());
            if (nomeGrupo.isEmpty()) nomeGrupo = QStringLiteral("GRUPO NAO DISPONIVEL");
            const QString chaveGrupo = QString::number(tipo) + QLatin1Char('|') + nomeGrupo + QLatin1Char('|');
            auto g = porGrupo.constFind(chaveGrupo);
            if (g == porGrupo.constEnd()) {
                g = porGrupo.insert(chaveGrupo, int(grupos.size()));
                grupos << GrupoPeriodo{tipo == 1 ? 0 : tipo == 0 ? 1 : 2, nomeGrupo, {}, {}, {}, {}};
            }
            GrupoPeriodo& gr = grupos[*g];
            gr.quantidade = (gr.quantidade + item.leia<"QUANTIDADE">()).corte(3);
            gr.total = (gr.total + total).corte(2);
            gr.imposto = (gr.imposto + ImpostoDe(aliquota, total)).corte(3);
            gr.desconto = (gr.desconto + descontoItem).corte(2);
        }
    }
    if (produtos.isEmpty()) {
        estado.ProcessandoFechar();
        MostreMensagem(Utf8("Não foram encontrados cupons emitidos entre o período de ") + De + QStringLiteral(" a ") + Ate +
                       QLatin1Char('.'));
        return {};
    }
    std::stable_sort(produtos.begin(), produtos.end(), [](const ProdutoPeriodo& a, const ProdutoPeriodo& b) {
        if (a.tipo != b.tipo) return a.tipo < b.tipo;
        if (const int d = comparaOrdemLista(a.descricao, b.descricao)) return d < 0;
        return TextoToValor3Dec(a.preco) < TextoToValor3Dec(b.preco);
    });
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoPeriodo& a, const GrupoPeriodo& b) {
        if (a.ordem != b.ordem) return a.ordem < b.ordem;
        return comparaOrdemLista(a.nome, b.nome) < 0;
    });
    estado.ProcessandoAbrir(Utf8("Gerando relatório de vendas do período de ") + De + Utf8(" até ") + Ate +
                            QStringLiteral(", aguarde..."));
    const bool quarenta = largura == 40;
    const int w = quarenta ? 40 : largura;
    const int colunas = quarenta ? 40 : 48;
    QStringList s = cabecalhoPeriodo(quarenta, De, Ate, CupomINI, CupomFIM, w);
    static const char* const secoes[3] = {"*** PRODUTOS ***", "*** COMBUSTÍVEIS ***", "*** SERVIÇOS ***"};
    static const char* const secoes48[3] = {"                *** PRODUTOS ***                ",
                                            "              *** COMBUSTÍVEIS ***              ",
                                            "                *** SERVIÇOS ***                "};
    bool secao[3] = {false, false, false};
    Valor somaBruta, somaImposto;
    for (int i = 0; i < produtos.size(); ++i) {
        const ProdutoPeriodo& pr = produtos[i];
        if (pr.tipo >= 0 && pr.tipo <= 2 && !secao[pr.tipo]) {
            secao[pr.tipo] = true;
            s << (quarenta ? CentralizeTexto(Utf8(secoes[pr.tipo]), 40) : Utf8(secoes48[pr.tipo]));
        }
        const QString aliquota = ColunaAliquota(pr.tipo, pr.aliquota).rightJustified(8, QLatin1Char(' '));
        const Valor quantidade = TextoToValor3Dec(ValorToTexto3Dec(pr.quantidade));
        const Valor preco = TextoToValor3Dec(pr.preco);
        Valor imposto;
        if (quarenta) {
            s << TextoColuna(pr.descricao, 32) + aliquota;
            imposto = ImpostoDe(TextoToValor(pr.aliquota), pr.bruto.corte(2));
            s << LinhasColunas({}, {{pr.preco, 9}, {ValorToTexto3Dec(pr.quantidade), 11}, {ValorToTexto(pr.bruto), 11},
                                    {ValorToTextoMilhar(2, imposto), 9}}, 40);
        } else {
            s << TextoColuna(pr.descricao, 40) + aliquota;
            // The tax of the whole quantity and price: read with two decimals they lost the third.
            imposto = ImpostoDeProduto(TextoToValor(pr.aliquota), quantidade, preco);
            s << LinhasColunas({}, {{pr.preco, 12}, {ValorToTexto3Dec(pr.quantidade), 12},
                                    {ValorToTexto(quantidade.vezes(preco)), 12}, {ValorToTextoMilhar(2, imposto), 11}}, 48);
        }
        somaImposto += imposto;
        somaBruta += pr.bruto;
        estado.ProcessandoProgresso(int((i + 1) * 100 / produtos.size()));
    }
    const QString vazio;
    if (!grupos.isEmpty()) {
        s << vazio << vazio;
        const int nome = quarenta ? 18 : 26;
        if (quarenta)
            s << QStringLiteral("------------ TOTAL POR GRUPO -----------") << QStringLiteral("DESC. GRUPO       VENDA BRUTA           ")
              << QStringLiteral("                VENDA LIQUIDA    IMPOSTO") << Hifens(40);
        else
            s << QStringLiteral("--------------- TOTAL POR GRUPO ----------------")
              << Utf8("DESCRIÇÃO DO GRUPO        VENDA BRUTA           ")
              << QStringLiteral("                        VENDA LIQUIDA    IMPOSTO") << Hifens(48);
        for (const GrupoPeriodo& g : grupos) {
            s << LinhasColunas(TextoColuna(g.nome, nome), {{Separado(g.total + g.desconto), 11}}, colunas);
            s << LinhasColunas(QString(nome, QLatin1Char(' ')), {{Separado(g.total), 11},
                               {quarenta ? Separado(g.imposto) : ValorToTexto(g.imposto), 11}}, colunas);
        }
    }
    s << vazio << vazio;
    const int rotulo = quarenta ? 19 : 24, valor = quarenta ? 10 : 13;
    auto linha = [&](const QString& texto, Valor v) {
        s << LinhasColunas(AlinheTextoEsquerda(texto, rotulo), {{Separado(v), valor}}, colunas);
    };
    if (quarenta) {
        s << QStringLiteral("------------- TOTALIZADORES ------------") << QStringLiteral("                     TOTAL R$    IMPOSTO");
        linha(QStringLiteral("    VENDA BRUTA    "), somaBruta + t.cancelamentos);
        linha(QStringLiteral("  CANCELAMENTOS    "), t.cancelamentos);
        linha(Utf8("       SERVIÇOS    "), t.servicos);
        linha(QStringLiteral("      DESCONTOS    "), t.descontosItens);
        s << LinhasColunas(QStringLiteral("  VENDA LIQUIDA*   "),
                           {{Separado(somaBruta - t.servicos - t.descontosItens), 10}, {Separado(somaImposto), 11}}, 40);
        s << Hifens(40) << QStringLiteral("*Descontos/acrescimos computados.       ");
    } else {
        s << QStringLiteral("---------------- TOTALIZADORES -----------------")
          << QStringLiteral("                             TOTAL R$    IMPOSTO");
        linha(QStringLiteral("         VENDA BRUTA    "), somaBruta + t.cancelamentos + t.acrescimosCupons);
        linha(QStringLiteral("       CANCELAMENTOS    "), t.cancelamentos);
        linha(Utf8("            SERVIÇOS    "), t.servicos);
        linha(QStringLiteral("           DESCONTOS    "), t.descontosItens - t.descontosCupons);
        s << LinhasColunas(QStringLiteral("       VENDA LIQUIDA*   "),
                           {{Separado(somaBruta - t.servicos - t.descontosItens + t.descontosCupons + t.acrescimosCupons), 13},
                            {Separado(somaImposto), 11}}, 48);
        s << Hifens(48) << QStringLiteral("* Valor com descontos/acrescimos computados.    ");
    }
    return s;
}

void RelatorioVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM, bool UsarFiguracao,
                            int32_t IDCopia_NumeroECF) {
    EstadoMain& e = frmMain();
    const int largura = e.ModoDFe() ? int(ImpNF::ReturnColunas()) : int(e.ColunasECF);
    const QStringList linhas =
        MonteResumoVendasPeriodo(De, Ate, CupomINI, CupomFIM, UsarFiguracao, IDCopia_NumeroECF, largura);
    e.ProcessandoFechar();
    const QString arquivo = ArquivoResumoVendasPeriodo(De, Ate, CupomFIM < CupomINI ? 0 : CupomINI, CupomFIM);
    SaveFileFromStringList(arquivo, linhas);
    TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, arquivo, Utf8("Relatório de Vendas"), false);
}
