#include "fiscal/zreduction/calculo1.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int32_t ClienteSemDescontoItem = -1000;
constexpr int32_t MaiorCOO = 9999999;

Valor semSinal(Valor v) { return v < Valor() ? -v : v; }

void someLinha(QVector<LinhaTotalizadorZ>& linhas, const QString& codigo, Valor valor) {
    for (LinhaTotalizadorZ& l : linhas)
        if (l.codigo == codigo) {
            l.valor += valor;
            return;
        }
    linhas.append({codigo, valor});
}

// The coupon's adjustment over the items that take it, in whole cents by largest remainder of
// their totals, so that the shares add up to it.
QVector<Valor> partesAjuste(Valor ajuste, const QVector<Valor>& pesos) {
    QVector<Valor> saida(pesos.size());
    __int128 total = 0;
    for (Valor p : pesos) total += p.bruto();
    if (ajuste == Valor() || total <= 0) return saida;
    const int64_t bruto = semSinal(ajuste).bruto(), centavos = bruto / 100;
    QVector<int64_t> cotas(pesos.size()), sobras(pesos.size());
    int64_t dado = 0;
    QVector<int> ordem;
    for (int i = 0; i < pesos.size(); ++i) {
        if (pesos[i] <= Valor()) continue;
        const __int128 p = __int128(centavos) * pesos[i].bruto();
        cotas[i] = int64_t(p / total);
        sobras[i] = int64_t(p % total);
        dado += cotas[i];
        ordem.append(i);
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        if (sobras[a] != sobras[b]) return sobras[a] > sobras[b];
        return pesos[a] > pesos[b];
    });
    for (int64_t k = 0; k < centavos - dado && !ordem.isEmpty(); ++k) ++cotas[ordem[int(k % ordem.size())]];
    const int sinal = ajuste < Valor() ? -1 : 1;
    for (int i : ordem) saida[i] = Valor::deBruto(sinal * cotas[i] * 100);
    if (!ordem.isEmpty()) saida[ordem.first()] += Valor::deBruto(sinal * (bruto % 100));
    return saida;
}

bool dentroDosNumeros(int32_t coo, int32_t primeiro, int32_t ultimo) {
    if (ultimo < primeiro) return (coo >= primeiro && coo <= MaiorCOO) || (coo >= 1 && coo <= ultimo);
    return coo >= primeiro && coo <= ultimo;
}

}  // namespace

bool CalculoAntigoAtivo() { return QFile::exists(ArquivoDados(QStringLiteral("REDZMOVAUTO.OLD"))); }

bool TotalizeMovimentoDoDiaCalculo1(int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                                    int32_t primeiroCOO, Valor gtInicial, const QString& data, TotaisCalculo1& saida) {
    saida = {};
    const int32_t dia = DataToDiaSerial(data), seguinte = SomeDiasDiaSerial(dia, 1);
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura, &falha);
    if (!dat) {
        MostreMensagem(falha == FalhaAbertura::Ausente
                           ? QStringLiteral("Arquivo de cupons fiscais emitidos não encontrado!")
                           : QStringLiteral("Erro de leitura em disco no arquivo \"CUPOM.DAT\"!"));
        return false;
    }
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura, &falha);
    auto itens = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    // A coupon file that cannot be read is never a day without sales.
    const auto erroLeitura = [] {
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"CUPOM.DAT\"!"));
        return false;
    };
    if (!idx) return erroLeitura();

    Valor bruta, canc, desc, acre, iss;
    int32_t emitidos = 0, cancelados = 0;
    QVector<LinhaTotalizadorZ> classes{{QStringLiteral("F"), {}}, {QStringLiteral("I"), {}}, {QStringLiteral("N"), {}}};
    {
        const int64_t n = idx->quantidade();
        RegCupomIDX e;
        for (int64_t i = 0; i < n; ++i) {
            if (!idx->posicione(i) || !idx->leia(e.dados())) return erroLeitura();
            if (e.leia<"DIA">() < dia) continue;
            if (e.leia<"DIA">() > seguinte) break;
            RegCupom c;
            const int32_t achado = BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), c);
            if (achado == -1) continue;
            if (achado < 0) return erroLeitura();
            const int32_t coo = c.leia<"NUMERO_COO">();
            if (c.chave() <= 0 || coo <= 0 || !dentroDosNumeros(coo, primeiroCOO, ultimoCOO) ||
                c.leia<"IDCOPIA">() != ecf)
                continue;
            QVector<RegCupomProduto> produtos;
            if (itens) {
                RegCupomProduto p;
                const int32_t primeiro = BusqueRegistroPorChave(*itens, c.chave(), p);
                if (primeiro < -1) return erroLeitura();
                while (primeiro >= 0 && p.chave() == c.chave()) {
                    produtos.append(p);
                    if (itens->posicao() >= itens->quantidade()) break;
                    if (!itens->leia(p.dados())) return erroLeitura();
                }
            } else {
                return erroLeitura();
            }
            const bool cupomCancelado = c.leia<"CANCELADO">();
            const Valor ajuste = c.leia<"DESCACRES">();
            // Shares of the coupon's adjustment: the items it spreads over are the valid ones not
            // taxed by ISS.
            QVector<Valor> pesos;
            for (const RegCupomProduto& p : produtos) {
                const bool valido = !cupomCancelado && !p.leia<"CANCELADO">() && p.leia<"TIPOITEM">() != 4;
                pesos.append(valido && p.leia<"TIPOITEM">() != 2 ? p.leia<"TOTAL">() : Valor());
            }
            const QVector<Valor> parte = cupomCancelado ? QVector<Valor>(pesos.size()) : partesAjuste(ajuste, pesos);
            for (int k = 0; k < produtos.size(); ++k) {
                const RegCupomProduto& p = produtos[k];
                const int tipo = p.leia<"TIPOITEM">();
                if (tipo == 4) continue;
                const Valor descItem =
                    c.leia<"CLIENTE_COD">() == ClienteSemDescontoItem ? Valor() : p.leia<"DESCACRES_ITEM">();
                const bool valido = !cupomCancelado && !p.leia<"CANCELADO">();
                Valor total = p.leia<"TOTAL">();
                if (descItem < Valor() && valido) desc += semSinal(descItem);
                bruta += total;
                if (descItem < Valor()) bruta += semSinal(descItem);
                if (!valido) {
                    canc += total;
                    if (descItem < Valor()) canc += semSinal(descItem);
                    continue;
                }
                total += parte[k];
                const bool st = p.leia<"ICMSST">();
                const Valor aliquota = p.leia<"ALIQUOTA_ICMS">();
                if (tipo == 2 && !st) {
                    iss += total;
                    continue;
                }
                QString codigo;
                if (tipo == 2) codigo = QStringLiteral("N");
                else if (st) codigo = QStringLiteral("F");
                else if (aliquota < Valor::deInteiro(900)) codigo = ValorToTexto(aliquota);
                else if (aliquota == Valor::deInteiro(998)) codigo = QStringLiteral("N");
                else codigo = QStringLiteral("I");
                someLinha(classes, codigo, total);
            }
            ++emitidos;
            if (cupomCancelado) {
                ++cancelados;
                if (ajuste > Valor()) {
                    bruta += ajuste;
                    canc += ajuste;
                }
            } else if (ajuste < Valor()) {
                desc += semSinal(ajuste);
            } else {
                acre += ajuste;
            }
        }
    }
    bruta += acre;
    const Valor liquida = bruta - canc - desc - iss;

    saida.linhas = {{QStringLiteral("ACRE"), acre}, {QStringLiteral("DESC"), desc}, {QStringLiteral("CANC"), canc}};
    saida.linhas += classes;
    saida.linhas.append({QStringLiteral("ISS"), iss});

    RegReducaoZ& r = saida.registro;
    r.grave<"DATAGERACAO">(ReturnDiaSerialHoje());
    r.grave<"DATA">(dia);
    r.grave<"NUMEROECF">(ecf);
    const QString serie = frmMain().NumeroSerieECF.left(20);
    r.grave<"NUMEROSERIEECF">(serie);
    r.grave<"PRIMEIROCOO">(primeiroCOO);
    r.grave<"ULTIMOCOO">(ultimoCOO);
    r.grave<"REDUCOES">(reducoes);
    r.grave<"REINICIOS">(reinicios);
    r.grave<"VENDABRUTA">(bruta);
    r.grave<"VENDALIQUIDA">(liquida);
    r.grave<"GTINICIAL">(gtInicial);
    r.grave<"GTFINAL">(gtInicial + bruta);
    r.grave<"CUPONSEMITIDOS">(emitidos);
    r.grave<"CUPONSCANCELADOS">(cancelados);
    const QString mf = LeiaChaveSB(serie, QStringLiteral("SWB.MFADICIONAL="));
    r.grave<"MFADICIONAL">(mf.isEmpty() ? 0 : int32_t(mf.at(0).unicode()));
    r.grave<"NUMEROUSUARIO">(TextoToInteiro(LeiaChaveSB(serie, QStringLiteral("SWB.NUMEROUSUARIO="))));

    const auto milhar = [](Valor v) { return ValorToTextoMilhar(2, v); };
    saida.resumo = {{QStringLiteral("VENDA LIQUIDA R$"), milhar(liquida)},
                    {QStringLiteral("GRANDE TOTAL INICIAL R$"), milhar(gtInicial)},
                    {QStringLiteral("VENDA BRUTA R$"), milhar(bruta)},
                    {QStringLiteral("GRANDE TOTAL FINAL R$"), milhar(gtInicial + bruta)},
                    {QString(), QString()}};
    for (const LinhaTotalizadorZ& l : saida.linhas) saida.resumo.append({l.codigo, milhar(l.valor)});
    saida.resumo += {{QString(), QString()},
                     {QStringLiteral("CUPONS FISCAIS EMITIDOS"), QString::number(emitidos)},
                     {QStringLiteral("CUPONS FISCAIS CANCELADOS"), QString::number(cancelados)},
                     {QStringLiteral("CUPONS FISCAIS VÁLIDOS"), QString::number(emitidos - cancelados)}};
    return true;
}

bool ProcesseMovimentosAutomaticosCalculo1(int32_t diaFinal, int32_t ecf, QStringList& resumo,
                                           const std::function<void(int32_t, int)>& progresso) {
    RegReducaoZ anterior;
    if (!ReducaoZInicialAutomatica(ecf, anterior)) return false;
    int32_t reducao = anterior.leia<"REDUCOES">() + 1;
    Valor gt = anterior.leia<"GTFINAL">();
    const int32_t primeiro = SomeDiasDiaSerial(anterior.leia<"DATA">(), 1);
    const int dias = std::max(1, ReturnDiasEntreDatas(DiaSerialToData(primeiro), DiaSerialToData(diaFinal)) + 1);
    int feitos = 0;
    for (int32_t dia = primeiro; dia <= diaFinal; dia = SomeDiasDiaSerial(dia, 1), ++feitos) {
        if (progresso) progresso(dia, feitos * 100 / dias);
        RegReducaoZ ultimo;
        ReturnUltimaReducaoZ_ByECF(ultimo, ecf);
        int32_t primeiroCOO = -1, ultimoCOO = -1;
        int32_t pri = -1, ult = -1;
        QVector<CupomListado> cupons;
        if (ListeCuponsDoPeriodo(dia, dia, 0, ecf, pri, ult, false, cupons) != ResultadoListagem::Ok) {
            MostreInformacao(QStringLiteral("Houve erro no registro em disco da redução Z do dia ") +
                             DiaSerialToData(dia) + QStringLiteral("! Processo automático interrompido!"));
            return true;
        }
        COOsDoDia(cupons, dia, primeiroCOO, ultimoCOO);
        // A day without coupons of the ECF is passed over.
        if (primeiroCOO < 1) continue;
        if (ultimo.leia<"DATA">() == SubtraiaDiasDiaSerial(dia, 1)) primeiroCOO = ultimo.leia<"ULTIMOCOO">() + 1;
        TotaisCalculo1 t;
        if (!TotalizeMovimentoDoDiaCalculo1(ecf, ultimo.leia<"REINICIOS">(), reducao, ultimoCOO, primeiroCOO, gt,
                                            DiaSerialToData(dia), t))
            return true;
        t.registro.grave<"COOREDUCAOZ">(ultimoCOO);
        t.registro.grave<"DTEMISSAOREDUCAOZ">(dia);
        t.registro.grave<"HREMISSAOREDUCAOZ">(86340);
        if (RegistreNovaReducaoZ(t.registro, t.linhas, true) <= 0) {
            MostreInformacao(QStringLiteral("Houve erro no registro em disco da redução Z do dia ") +
                             DiaSerialToData(dia) + QStringLiteral("! Processo automático interrompido!"));
            return true;
        }
        AnexeResumoDia(t.registro, resumo);
        gt = t.registro.leia<"GTFINAL">();
        ++reducao;
    }
    if (progresso) progresso(diaFinal, 100);
    return true;
}
