#include "fiscal/zreduction/totalizacao_cupons.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

Valor corteCentavos(Valor v) { return Valor::deBruto(v.bruto() - v.bruto() % 100); }
Valor absoluto(Valor v) { return v < Valor() ? -v : v; }


ItemListado itemDe(const RegCupomProduto& p) {
    ItemListado i;
    i.cancelado = p.leia<"CANCELADO">();
    i.numero = p.leia<"NUMERO_ITEM">();
    i.tipo = p.leia<"TIPOITEM">();
    i.produto = i.tipo == 1 ? p.leia<"BICO_COD">() : p.leia<"PRODUTO_COD">();
    i.aliquota = p.leia<"ALIQUOTA_ICMS">();
    i.icmsst = p.leia<"ICMSST">();
    if (i.aliquota == Valor::deInteiro(999)) {
        i.isento = true;
        i.aliquota = Valor();
        i.icmsst = false;
    } else if (i.aliquota == Valor::deInteiro(998)) {
        i.naoIncidencia = true;
        i.aliquota = Valor();
        i.icmsst = false;
    }
    if (i.icmsst) i.aliquota = Valor();
    i.precoVenda = p.leia<"PRECO_VENDA">();
    i.quantidade = p.leia<"QUANTIDADE">();
    i.total = p.leia<"TOTAL">();
    i.descAcresItem = p.leia<"DESCACRES_ITEM">();
    return i;
}

CupomListado cupomDe(const RegCupom& r) {
    CupomListado c;
    c.cancelado = r.leia<"CANCELADO">();
    c.vendedor = r.leia<"VENDEDOR_COD">();
    c.dia = DataToDiaSerial(r.leia<"DATA">());
    c.hora = r.leia<"HORA">();
    c.caixa = r.leia<"COD_CAIXA">();
    c.coo = r.leia<"NUMERO_COO">();
    c.cliente = r.leia<"CLIENTE_COD">();
    c.placa = r.leia<"PLACA">();
    c.odometro = r.leia<"ODOMETRO">();
    c.descAcres = r.leia<"DESCACRES">();
    c.total = r.leia<"TOTAL">();
    c.idCopia = r.leia<"IDCOPIA">();
    c.indexField = r.chave();
    c.dataMovimento = r.leia<"DATA_MOVIMENTO">().trimmed().toInt();
    c.numeroReducao = r.leia<"NUMERO_REDUCAO">().trimmed().toInt();
    for (int slot = 0; slot < 3; ++slot) {
        const int32_t forma = r.leia<"FORMAPG_COD">(slot);
        if (forma <= 0) break;
        c.pagamentos.append({forma, r.leia<"VALOR">(slot), DataToDiaSerial(r.leia<"DATA_DEPOSITO">(slot))});
    }
    return c;
}

// Books amounts into an item's breakdown by name, keeping the order of first booking.
struct Livro {
    QVector<EntradaTotalizador>& entradas;
    void lance(const QString& nome, int codigo, Valor aliquota, Valor valor) {
        for (EntradaTotalizador& e : entradas)
            if (e.nome == nome) {
                e.valor += valor;
                return;
            }
        entradas.append({nome, codigo, aliquota, valor});
    }
    void lance(int codigo, Valor valor) { lance(nomeLivro(codigo), codigo, Valor(), valor); }
    static QString nomeLivro(int codigo) {
        switch (codigo) {
        case CodigoTotalizador::Desconto: return QStringLiteral("DESCONTO R$");
        case CodigoTotalizador::DescontoFinalCupom: return QStringLiteral("DESCONTO FINAL CUPOM R$");
        case CodigoTotalizador::Cancelamentos: return QStringLiteral("CANCELAMENTOS R$");
        case CodigoTotalizador::Acrescimo: return QStringLiteral("ACRÉSCIMO R$");
        case CodigoTotalizador::AcrescimoFinalCupom: return QStringLiteral("ACRÉSCIMO FINAL CUPOM R$");
        case CodigoTotalizador::VendaBruta: return QStringLiteral("VENDA BRUTA R$");
        case CodigoTotalizador::VendaLiquida: return QStringLiteral("VENDA LÍQUIDA R$");
        case CodigoTotalizador::NaoIncidencia: return QStringLiteral("NAO INCIDENCIA R$");
        case CodigoTotalizador::Isento: return QStringLiteral("ISENTO R$");
        case CodigoTotalizador::ICMSST: return QStringLiteral("ICMSST R$");
        case CodigoTotalizador::ISSTotal: return QStringLiteral("ISS TOTAL R$");
        case CodigoTotalizador::CuponsProcessados: return QStringLiteral("CUPONS_PROCESSADOS");
        case CodigoTotalizador::CuponsValidos: return QStringLiteral("CUPONS_VALIDOS");
        case CodigoTotalizador::CuponsCancelados: return QStringLiteral("CUPONS_CANCELADOS");
        default: return QString();
        }
    }
};

// The coupon's own discount or surcharge over its items: whole cents, weighted by each item's
// total, the cents the shares leave over going one each to the largest remainders (then the
// larger items, then the first). Items that take no share get 0.
QVector<Valor> partilhe(const CupomListado& c) {
    QVector<Valor> partes(c.itens.size());
    const Valor ajuste = c.descAcres;
    if (ajuste == Valor() || (c.cancelado && ajuste < Valor())) return partes;
    QVector<int> elegiveis;
    __int128 peso = 0;
    for (int i = 0; i < c.itens.size(); ++i) {
        const ItemListado& it = c.itens[i];
        if ((c.cancelado || !it.cancelado) && it.total > Valor()) {
            elegiveis.append(i);
            peso += it.total.bruto();
        }
    }
    if (elegiveis.isEmpty()) return partes;
    const int64_t bruto = absoluto(ajuste).bruto();
    const int64_t centavos = bruto / 100, resto = bruto % 100;
    QVector<int64_t> cotas(c.itens.size()), sobras(c.itens.size());
    int64_t distribuido = 0;
    for (int i : elegiveis) {
        const __int128 p = __int128(centavos) * c.itens[i].total.bruto();
        cotas[i] = int64_t(p / peso);
        sobras[i] = int64_t(p % peso);
        distribuido += cotas[i];
    }
    std::stable_sort(elegiveis.begin(), elegiveis.end(), [&](int a, int b) {
        if (sobras[a] != sobras[b]) return sobras[a] > sobras[b];
        if (c.itens[a].total != c.itens[b].total) return c.itens[a].total > c.itens[b].total;
        return c.itens[a].numero < c.itens[b].numero;
    });
    for (int64_t k = 0; k < centavos - distribuido; ++k) ++cotas[elegiveis[int(k % elegiveis.size())]];
    const int sinal = ajuste < Valor() ? -1 : 1;
    for (int i : elegiveis) partes[i] = Valor::deBruto(sinal * cotas[i] * 100);
    partes[elegiveis.first()] += Valor::deBruto(sinal * resto);
    return partes;
}

// A coupon through the listing's filters, with its items, onto the list. A day of coupons whose
// item file is gone is not a day without sales.
ResultadoListagem acrescente(const RegCupom& r, ArquivoRegistros* itens, int32_t dataMovimento, int32_t ecf,
                             int32_t filtroPrimeiro, int32_t filtroUltimo, int32_t& primeiroCOO, int32_t& ultimoCOO,
                             QVector<CupomListado>& lista) {
    if (Cupom_IsSerieD(r) || Cupom_IsNFeCF(r) || Cupom_IsNFe(r)) return ResultadoListagem::Ok;
    CupomListado c = cupomDe(r);
    if (dataMovimento >= 1 && c.dataMovimento != dataMovimento) return ResultadoListagem::Ok;
    if (ecf >= 1 && c.idCopia != ecf) return ResultadoListagem::Ok;
    if (filtroPrimeiro >= 1 && filtroUltimo < 1 && c.coo < filtroPrimeiro) return ResultadoListagem::Ok;
    if (filtroPrimeiro >= 1 && filtroUltimo >= 1 && (c.coo < filtroPrimeiro || c.coo > filtroUltimo))
        return ResultadoListagem::Ok;
    if (!itens) return ResultadoListagem::FalhaLeitura;
    RegCupomProduto p;
    const int32_t primeiro = BusqueRegistroPorChave(*itens, c.indexField, p);
    if (primeiro < -1) return ResultadoListagem::FalhaLeitura;
    if (primeiro >= 0) {
        for (;;) {
            if (p.chave() != c.indexField) break;
            if (p.leia<"TIPOITEM">() <= 2) c.itens.append(itemDe(p));
            if (itens->posicao() >= itens->quantidade()) break;
            if (!itens->leia(p.dados())) return ResultadoListagem::FalhaLeitura;
        }
    }
    if (c.cancelado) {
        c.total = Valor();
        for (const ItemListado& i : c.itens) c.total += i.total;
    }
    if (dataMovimento >= 1) {
        if (primeiroCOO == 0) primeiroCOO = c.coo;
        ultimoCOO = c.coo;
    }
    lista.append(std::move(c));
    return ResultadoListagem::Ok;
}

CupomTotalizado totalizeCupom(const CupomListado& c) {
    CupomTotalizado ct;
    ct.cupom = c;
    const QVector<Valor> partes = partilhe(c);
    for (int i = 0; i < c.itens.size(); ++i) {
        const ItemListado& item = c.itens[i];
        ItemTotalizado it;
        it.item = item;
        Livro livro{it.entradas};
        const Valor total = item.total, desc = item.descAcresItem, parte = partes[i];
        livro.lance(CodigoTotalizador::VendaBruta, total);
        if (!c.cancelado && !item.cancelado) {
            if (desc < Valor()) {
                livro.lance(CodigoTotalizador::Desconto, -desc);
                livro.lance(CodigoTotalizador::VendaBruta, -desc);
            } else if (desc > Valor()) {
                livro.lance(CodigoTotalizador::Acrescimo, desc);
            }
            const Valor liquido = corteCentavos(total + parte);
            livro.lance(CodigoTotalizador::VendaLiquida, liquido);
            if (parte > Valor()) livro.lance(CodigoTotalizador::VendaBruta, parte);
            if (item.naoIncidencia) livro.lance(CodigoTotalizador::NaoIncidencia, liquido);
            else if (item.isento) livro.lance(CodigoTotalizador::Isento, liquido);
            else if (item.icmsst) livro.lance(CodigoTotalizador::ICMSST, liquido);
            else if (item.aliquota > Valor() && item.tipo == 2) {
                livro.lance(QStringLiteral("ISS ") + ValorToTexto3Dec(item.aliquota), CodigoTotalizador::ISS,
                            item.aliquota, liquido);
                livro.lance(CodigoTotalizador::ISSTotal, liquido);
                livro.lance(CodigoTotalizador::VendaLiquida, -liquido);
            } else if (item.aliquota > Valor()) {
                livro.lance(QStringLiteral("ICMS ") + ValorToTexto3Dec(item.aliquota), CodigoTotalizador::ICMS,
                            item.aliquota, liquido);
            }
            if (parte > Valor()) livro.lance(CodigoTotalizador::AcrescimoFinalCupom, parte);
            else if (parte < Valor()) livro.lance(CodigoTotalizador::DescontoFinalCupom, -parte);
        } else {
            livro.lance(CodigoTotalizador::Cancelamentos, total);
            if (desc < Valor()) {
                livro.lance(CodigoTotalizador::Cancelamentos, -desc);
                livro.lance(CodigoTotalizador::VendaBruta, -desc);
            }
            // A cancelled coupon's surcharge share is cancelled with it.
            if (c.cancelado && parte > Valor()) {
                livro.lance(CodigoTotalizador::Cancelamentos, parte);
                livro.lance(CodigoTotalizador::VendaBruta, parte);
            }
        }
        ct.itens.append(it);
    }
    return ct;
}

}  // namespace

namespace {

// The days kept in the database: the documents copied into two temporary record files (headers
// in key order, items in key and item order), read in file order and deleted at the end.
ResultadoListagem listeCuponsDoBanco(int32_t diaInicial, int32_t diaFinal, int32_t dataMovimento, int32_t ecf,
                                     int32_t& primeiroCOO, int32_t& ultimoCOO, QVector<CupomListado>& lista);

}  // namespace

ResultadoListagem ListeCuponsDoPeriodo(int32_t diaInicial, int32_t diaFinal, int32_t dataMovimento, int32_t ecf,
                                       int32_t& primeiroCOO, int32_t& ultimoCOO, bool mostreProgresso,
                                       QVector<CupomListado>& lista) {
    lista.clear();
    if (dataMovimento >= 1) {
        diaInicial = SubtraiaDiasDiaSerial(dataMovimento, 3);
        diaFinal = SomeDiasDiaSerial(dataMovimento, 3);
        primeiroCOO = ultimoCOO = 0;
    }
    const int32_t inicioBanco = frmMain().DataInicioCaixasBD;
    if (inicioBanco >= 1 && inicioBanco <= diaInicial)
        return listeCuponsDoBanco(diaInicial, diaFinal, dataMovimento, ecf, primeiroCOO, ultimoCOO, lista);
    const int32_t filtroPrimeiro = dataMovimento >= 1 ? 0 : primeiroCOO;
    const int32_t filtroUltimo = dataMovimento >= 1 ? 0 : ultimoCOO;
    struct Progresso {
        bool ativo;
        explicit Progresso(bool a) : ativo(a) {
            if (ativo) frmMain().ProcessandoAbrir(QStringLiteral("Processando cupons, aguarde..."));
        }
        ~Progresso() {
            if (ativo) frmMain().ProcessandoFechar();
        }
    } progresso(mostreProgresso);

    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura, &falha);
    if (!idx) return falha == FalhaAbertura::Ausente ? ResultadoListagem::Ok : ResultadoListagem::FalhaLeitura;
    int64_t pos = primeiraEntradaDoDia(*idx, diaInicial);
    const int64_t n = idx->quantidade();
    if (pos < 0 || n < 0) return ResultadoListagem::FalhaLeitura;
    if (pos >= n) return ResultadoListagem::Ok;
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura, &falha);
    if (!dat) return ResultadoListagem::FalhaLeitura;
    auto itens = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura,
                                      &falha);
    if (!itens && falha != FalhaAbertura::Ausente) return ResultadoListagem::FalhaLeitura;

    constexpr int64_t Bloco = 256;
    QByteArray bloco(int(Bloco * RegCupomIDX::Tamanho), '\0');
    bool fim = false;
    while (!fim && pos < n) {
        const int64_t k = std::min(Bloco, n - pos);
        if (!idx->posicione(pos) || !idx->leia(bloco.data(), k)) return ResultadoListagem::FalhaLeitura;
        pos += k;
        for (int64_t j = 0; j < k; ++j) {
            const RegCupomIDX e = RegCupomIDX::deBytes(
                QByteArrayView(bloco.constData() + j * RegCupomIDX::Tamanho, RegCupomIDX::Tamanho));
            if (e.leia<"DIA">() > diaFinal) {
                fim = true;
                break;
            }
            if (e.leia<"DIA">() < diaInicial) continue;
            RegCupom r;
            const int32_t achado = BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), r);
            if (achado == -1) continue;
            if (achado < 0) return ResultadoListagem::FalhaLeitura;
            const ResultadoListagem resultado = acrescente(r, itens.get(), dataMovimento, ecf, filtroPrimeiro,
                                                           filtroUltimo, primeiroCOO, ultimoCOO, lista);
            if (resultado != ResultadoListagem::Ok) return resultado;
        }
    }
    return ResultadoListagem::Ok;
}

namespace {

ResultadoListagem listeCuponsDoBanco(int32_t diaInicial, int32_t diaFinal, int32_t dataMovimento, int32_t ecf,
                                     int32_t& primeiroCOO, int32_t& ultimoCOO, QVector<CupomListado>& lista) {
    const int32_t filtroPrimeiro = dataMovimento >= 1 ? 0 : primeiroCOO;
    const int32_t filtroUltimo = dataMovimento >= 1 ? 0 : ultimoCOO;
    const QString pasta = frmMain().PastaDados + QStringLiteral("BDTEMP/");
    QDir().mkpath(pasta);
    const QString marca = ValorToTextoLivre(ReturnSegundosAgora());
    const QString cabecalhos = pasta + QStringLiteral("CM_") + marca + QStringLiteral(".TMP");
    const QString arquivoItens = pasta + QStringLiteral("CP_") + marca + QStringLiteral(".TMP");
    struct Temporarios {
        QString a, b;
        ~Temporarios() {
            QFile::remove(a);
            QFile::remove(b);
        }
    } temporarios{cabecalhos, arquivoItens};
    if (!Flush_Cupom_ToDisk_PorPeriodo(diaInicial, diaFinal, cabecalhos, arquivoItens, false, true))
        return ResultadoListagem::FalhaLeitura;
    if (!QFile::exists(cabecalhos)) return ResultadoListagem::Ok;
    // Documents without any item leave no item file: an empty one stands for it.
    if (!QFile::exists(arquivoItens)) QFile(arquivoItens).open(QIODevice::WriteOnly);
    auto itens = abraArquivoRegistros(arquivoItens, RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    ResultadoListagem resultado = ResultadoListagem::Ok;
    const FimVarredura fim = VarraArquivo<LayoutCupom>(cabecalhos, [&](const RegCupom& r, int64_t) {
        const int32_t dia = DataToDiaSerial(r.leia<"DATA">());
        if (dia < diaInicial || dia > diaFinal) return false;
        resultado = acrescente(r, itens.get(), dataMovimento, ecf, filtroPrimeiro, filtroUltimo, primeiroCOO, ultimoCOO,
                               lista);
        return resultado != ResultadoListagem::Ok;
    });
    if (fim == FimVarredura::SemArquivo || fim == FimVarredura::ErroLeitura) return ResultadoListagem::FalhaLeitura;
    return resultado;
}

}  // namespace

QString ReturnNomeTotalizador(int codigo) {
    switch (codigo) {
    case CodigoTotalizador::Desconto: return QStringLiteral("DESCONTOS R$");
    case CodigoTotalizador::DescontoFinalCupom: return QStringLiteral("DESCONTOS FINAL DO CUPOM R$");
    case CodigoTotalizador::Cancelamentos: return QStringLiteral("CANCELAMENTOS R$");
    case CodigoTotalizador::Acrescimo: return QStringLiteral("ACRÉSCIMOS R$");
    case CodigoTotalizador::AcrescimoFinalCupom: return QStringLiteral("ACRÉSCIMOS FINAL DO CUPOM R$");
    case CodigoTotalizador::VendaBruta: return QStringLiteral("VENDA BRUTA R$");
    case CodigoTotalizador::VendaLiquida: return QStringLiteral("VENDA LÍQUIDA R$");
    case CodigoTotalizador::NaoIncidencia: return QStringLiteral("NÃO INCIDÊNCIA R$");
    case CodigoTotalizador::Isento: return QStringLiteral("ISENTO R$");
    case CodigoTotalizador::ICMSST: return QStringLiteral("ICMS ST R$");
    case CodigoTotalizador::ISS: return QStringLiteral("ISS R$");
    case CodigoTotalizador::ISSTotal: return QStringLiteral("ISS TOTAL R$");
    case CodigoTotalizador::ICMS: return QStringLiteral("ICMS R$");
    case CodigoTotalizador::CuponsProcessados: return QStringLiteral("QDE DE CUPONS PROCESSADOS");
    case CodigoTotalizador::CuponsValidos: return QStringLiteral("QDE DE CUPONS VÁLIDOS");
    case CodigoTotalizador::CuponsCancelados: return QStringLiteral("QDE DE CUPONS CANCELADOS");
    default: return QStringLiteral("TOTALIZADOR ") + QString::number(codigo) + QStringLiteral(" NÃO EXISTENTE");
    }
}

Valor TotaisCupons::total(int codigo) const {
    Valor soma;
    for (const Totalizador& t : totais)
        if (t.codigo == codigo) soma += t.valor;
    return soma;
}

QStringList TotaisCupons::linhasTotalizadores() const {
    QStringList linhas;
    for (const Totalizador& t : totais)
        linhas.append(QStringLiteral("þ") + ReturnNomeTotalizador(t.codigo) + QStringLiteral("þþ") +
                      ValorToTexto(t.valor) + QStringLiteral("þþ") + QString::number(t.codigo) +
                      QStringLiteral("þþ") + ValorToTexto(t.aliquota) + QStringLiteral("þ"));
    return linhas;
}

ResultadoTotalizacao TotalizeCupons(int32_t dia, int32_t& primeiroCOO, int32_t& ultimoCOO,
                                    const QVector<CupomListado>& cupons, int32_t ecf, TotaisCupons& saida) {
    saida = {};
    QVector<CupomListado> lista = cupons;
    if (lista.isEmpty()) {
        bool rastreie = true;
        int32_t fim = dia;
        if (primeiroCOO >= 1 && ultimoCOO < 1) ultimoCOO = -1;
        else if (primeiroCOO < 1 && ultimoCOO < 1) primeiroCOO = ultimoCOO = -1;
        else {
            fim = SomeDiasDiaSerial(dia, 1);
            rastreie = false;
        }
        int32_t pri = primeiroCOO, ult = ultimoCOO;
        if (ListeCuponsDoPeriodo(dia, fim, 0, ecf, pri, ult, false, lista) != ResultadoListagem::Ok)
            return ResultadoTotalizacao::FalhaLeitura;
        if (rastreie)
            for (const CupomListado& c : lista) {
                if (primeiroCOO < 1) primeiroCOO = c.coo;
                if (c.coo > ultimoCOO) ultimoCOO = c.coo;
            }
    }
    if (lista.isEmpty()) return ResultadoTotalizacao::SemCupons;

    struct Soma {
        QString nomeRetornado;
        Totalizador t;
    };
    QVector<Soma> somas;
    const auto some = [&](const QString& nome, int codigo, Valor aliquota, Valor valor) {
        for (Soma& s : somas)
            if (s.t.nome == nome) {
                s.t.valor += valor;
                return;
            }
        somas.append({ReturnNomeTotalizador(codigo), {nome, codigo, aliquota, valor}});
    };
    int processados = 0, validos = 0, cancelados = 0;
    for (const CupomListado& c : lista) {
        ++processados;
        c.cancelado ? ++cancelados : ++validos;
        CupomTotalizado ct = totalizeCupom(c);
        for (const ItemTotalizado& it : ct.itens)
            for (const EntradaTotalizador& e : it.entradas) {
                if (e.codigo == CodigoTotalizador::AcrescimoFinalCupom)
                    some(Livro::nomeLivro(CodigoTotalizador::Acrescimo), CodigoTotalizador::Acrescimo, Valor(), e.valor);
                else if (e.codigo == CodigoTotalizador::DescontoFinalCupom)
                    some(Livro::nomeLivro(CodigoTotalizador::Desconto), CodigoTotalizador::Desconto, Valor(), e.valor);
                else
                    some(e.nome, e.codigo, e.aliquota, e.valor);
            }
        saida.cupons.append(std::move(ct));
    }
    some(Livro::nomeLivro(CodigoTotalizador::CuponsProcessados), CodigoTotalizador::CuponsProcessados, Valor(),
         Valor::deInteiro(processados));
    if (validos)
        some(Livro::nomeLivro(CodigoTotalizador::CuponsValidos), CodigoTotalizador::CuponsValidos, Valor(),
             Valor::deInteiro(validos));
    if (cancelados)
        some(Livro::nomeLivro(CodigoTotalizador::CuponsCancelados), CodigoTotalizador::CuponsCancelados, Valor(),
             Valor::deInteiro(cancelados));
    std::stable_sort(somas.begin(), somas.end(), [](const Soma& a, const Soma& b) {
        if (a.nomeRetornado != b.nomeRetornado) return a.nomeRetornado < b.nomeRetornado;
        return a.t.aliquota < b.t.aliquota;
    });
    for (const Soma& s : somas) saida.totais.append(s.t);
    return ResultadoTotalizacao::Ok;
}

int64_t primeiraEntradaDoDia(ArquivoRegistros& idx, int32_t dia) {
    const int64_t n = idx.quantidade();
    if (n < 0) return -1;
    int64_t lo = 0, hi = n;
    RegCupomIDX e;
    while (lo < hi) {
        const int64_t meio = lo + (hi - lo) / 2;
        if (!idx.posicione(meio) || !idx.leia(e.dados())) return -1;
        if (e.leia<"DIA">() < dia) lo = meio + 1;
        else hi = meio;
    }
    return lo;
}
