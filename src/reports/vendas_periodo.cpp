#include "reports/vendas_periodo.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "reports/cupons_armazenados.h"
#include "reports/formatos.h"

#include <algorithm>

namespace {

struct LinhaVenda {
    int32_t numeroItem = 0;
    bool cancelado = false;
    Valor total, parcela;
    QString cabecalho, item;  // fields 0 to 8 and 9 to 22
};

// value × percentage / 100 at four decimals, rounded to the nearest.
Valor percentualDe(Valor valor, Valor percentual) { return ImpostoDe(percentual, valor); }

void corrijaParcelas(QList<LinhaVenda>& linhas, Valor diferenca) {
    QList<int> vivas;
    QList<Valor> totais, parcelas;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].cancelado) continue;
        vivas << i;
        totais << linhas[i].total;
        parcelas << linhas[i].parcela;
    }
    CorrijaParcelas(totais, parcelas, diferenca);
    for (int k = 0; k < vivas.size(); ++k) linhas[vivas[k]].parcela = parcelas[k];
}

}  // namespace

void ReturnVendasPeriodo(QStringList& Lista, int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                         int32_t IDCopia_NumeroECF) {
    Lista.clear();
    EstadoMain& estado = frmMain();
    CuponsArmazenados arquivos;
    const bool abertos = arquivos.abra(true);
    estado.ProcessandoAbrir(QStringLiteral("Obtendo vendas realizadas no período de ") + DiaSerialToData(DiaINI) +
                            Utf8(" até ") + DiaSerialToData(DiaFIM) + QStringLiteral(", aguarde..."));
    const int64_t primeira = abertos ? arquivos.primeiraEntradaDoDia(DiaINI) : -1;
    if (primeira < 0) {
        estado.ProcessandoFechar();
        return;
    }
    const int64_t total = arquivos.indice()->quantidade();
    const int32_t dias = qMax(DiaFIM - DiaINI, 1);
    QStringList resultado;
    RegCupomIDX entrada;
    RegCupom c;
    QVector<RegCupomProduto> itens;
    for (int64_t p = primeira; p < total; ++p) {
        if (!arquivos.leiaEntrada(p, entrada)) continue;
        const int32_t dia = entrada.leia<"DIA">();
        if (dia > DiaFIM) break;
        estado.ProcessandoProgresso(int(std::clamp<int64_t>(int64_t(dia - DiaINI) * 100 / dias, 0, 100)));
        if (dia < DiaINI || !arquivos.leiaCabecalho(entrada.leia<"INDEXFIELD">(), c)) continue;
        const int32_t coo = c.leia<"NUMERO_COO">();
        if (Cupom_UsoDenegado(c) || (IDCopia_NumeroECF > 0 && c.leia<"IDCOPIA">() != IDCopia_NumeroECF) ||
            (CupomINI > 0 && (coo < CupomINI || coo > CupomFIM)))
            continue;
        const Valor descAcres = c.leia<"DESCACRES">();
        const Valor bruto = c.leia<"TOTAL">() - descAcres;
        const Valor desconto = descAcres < Valor() ? -descAcres : Valor();
        const Valor acrescimo = descAcres > Valor() ? descAcres : Valor();
        const Valor cem = Valor::deInteiro(100);
        const Valor pctDesconto = bruto > Valor() && desconto > Valor() ? desconto.vezes(cem).divididoPor(bruto) : Valor();
        const Valor pctAcrescimo = bruto > Valor() && acrescimo > Valor() ? acrescimo.vezes(cem).divididoPor(bruto) : Valor();
        const QString cabecalho = CampoFE(QString::number(c.chave())) + CampoFE(QString::number(coo)) +
                                  CampoFE(QString::number(c.leia<"IDCOPIA">())) + CampoFE(BoolToTF(c.leia<"CANCELADO">())) +
                                  CampoFE(ValorToTexto(bruto)) + CampoFE(ValorToTexto(desconto)) +
                                  CampoFE(ValorToTexto(pctDesconto)) + CampoFE(ValorToTexto(acrescimo)) +
                                  CampoFE(ValorToTexto(pctAcrescimo));
        if (arquivos.itensDoCupom(c.chave(), itens) != CuponsArmazenados::Itens::Encontrados) continue;
        QList<LinhaVenda> linhas;
        Valor somaParcelas;
        for (const RegCupomProduto& i : itens) {
            LinhaVenda l;
            l.numeroItem = i.leia<"NUMERO_ITEM">();
            l.cancelado = i.leia<"CANCELADO">();
            l.total = i.leia<"TOTAL">();
            if (!l.cancelado) {
                // Shares are kept as whole cents, so that the printed nets add up.
                Valor liquido = l.total;
                if (pctDesconto > Valor()) liquido = l.total - percentualDe(l.total, pctDesconto);
                else if (pctAcrescimo > Valor()) liquido = l.total + percentualDe(l.total, pctAcrescimo);
                l.parcela = ArredondeValor(2, liquido - l.total);
            }
            somaParcelas += l.parcela;
            l.cabecalho = cabecalho;
            l.item = CampoFE(QString::number(l.numeroItem)) + CampoFE(BoolToTF(l.cancelado)) +
                     CampoFE(QString::number(i.leia<"BICO_COD">())) + CampoFE(QString::number(i.leia<"BICO_CODPEMU">())) +
                     CampoFE(QString::number(i.leia<"TIPOITEM">())) + CampoFE(QString::number(i.leia<"PRODUTO_COD">())) +
                     CampoFE(QString::number(i.leia<"PRODUTO_CODPEMU">())) + CampoFE(ValorToTexto3Dec(i.leia<"QUANTIDADE">())) +
                     CampoFE(ValorToTexto(i.leia<"ALIQUOTA_ICMS">())) + CampoFE(BoolToTF(i.leia<"ICMSST">())) +
                     CampoFE(ValorToTexto3Dec(i.leia<"PRECO_CUSTO">())) + CampoFE(ValorToTexto3Dec(i.leia<"DESCACRES_ITEM">())) +
                     CampoFE(ValorToTexto3Dec(i.leia<"PRECO_VENDA">())) + CampoFE(ValorToTexto(l.total));
            linhas << l;
        }
        const Valor diferenca = descAcres - somaParcelas;
        if (!linhas.isEmpty() && (diferenca >= Valor::deBruto(100) || diferenca <= Valor::deBruto(-100))) {
            corrijaParcelas(linhas, diferenca);
            std::stable_sort(linhas.begin(), linhas.end(),
                             [](const LinhaVenda& a, const LinhaVenda& b) { return a.numeroItem < b.numeroItem; });
        }
        for (const LinhaVenda& l : linhas)
            resultado << l.cabecalho + l.item + CampoFE(ValorToTexto(l.total + l.parcela)) + CampoFE(ValorToTexto(l.parcela));
    }
    Lista = resultado;
    estado.ProcessandoFechar();
}
