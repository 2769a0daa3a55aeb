#include "exchange/importacao_produtos.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_produtos.h"
#include "exchange/motor_importacao.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <map>
#include <type_traits>

namespace {

// A fuel keeps its record when the back office gives it another code: it is matched by barcode.
QString chaveProduto(int tipo, int32_t codigoPemu, Valor codigoBarra) {
    if (tipo == 1) return QString::number(codigoBarra.parteInteira()).rightJustified(14, u'0');
    return QStringLiteral("%1-%2").arg(codigoPemu).arg(tipo);
}

// A rate as the printer's table and ALIQUOTAS.ADD are compared by: an ISS rate of a service, else ICMS.
QString tokenAliquota(Valor aliquota, bool servico) {
    return QLatin1Char('[') + ValorToTexto(aliquota) + (servico ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(']');
}

// Writes a side file whole in one rename, or removes it when it has nothing.
bool graveLateral(const QString& nome, const QByteArray& registros) {
    const QString arquivo = CaminhoDados(nome);
    if (registros.isEmpty()) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    return SubstituaArquivo(arquivo, registros);
}

template <class M>
QByteArray bytesDosRegistros(const M& mapa) {
    QByteArray tudo;
    for (const auto& [k, r] : mapa) tudo.append(r.dados(), std::decay_t<decltype(r)>::Tamanho);
    return tudo;
}

// What the products leave beside their file, built as the lines are taken: the records and lines
// already in the bytes they are written in (a catalogue's side files cost their own size).
struct LateraisProdutos {
    std::vector<RegProdutoGrupo> produtosGrupos;                  // in the order taken
    std::map<std::pair<int32_t, int>, RegGrupo> grupos;           // by code and kind
    QByteArray subgruposFamilias;
    std::map<int32_t, RegCodigoNome> subgrupos, familias;
    QStringList aliquotasNovas;
    QByteArray auxiliares;  // W6169004AUX.DAT's lines, Windows-1252, CR LF
    QSet<QString> tokensAliquota;
};

}  // namespace

// The side files are built whole and each put in place in one rename, only once the products
// are: a missing or damaged export leaves them as they were.
static void graveLateraisProdutos(LateraisProdutos& laterais) {
    // By the product's key, the last one taken of a key holding.
    std::vector<RegProdutoGrupo>& grupos = laterais.produtosGrupos;
    std::stable_sort(grupos.begin(), grupos.end(), [](const RegProdutoGrupo& a, const RegProdutoGrupo& b) {
        return a.leia<"INDEXFIELD">() < b.leia<"INDEXFIELD">();
    });
    QByteArray produtosGrupos;
    produtosGrupos.reserve(qsizetype(grupos.size()) * RegProdutoGrupo::Tamanho);
    for (size_t i = 0; i < grupos.size(); ++i)
        if (i + 1 == grupos.size() || grupos[i + 1].leia<"INDEXFIELD">() != grupos[i].leia<"INDEXFIELD">())
            produtosGrupos.append(grupos[i].dados(), RegProdutoGrupo::Tamanho);
    std::vector<RegProdutoGrupo>().swap(grupos);
    graveLateral(QStringLiteral("PRODUTOS_GRUPOS.DAT"), produtosGrupos);
    graveLateral(QStringLiteral("GRUPOS.DAT"), bytesDosRegistros(laterais.grupos));
    graveLateral(QStringLiteral("W6169004SGF.DAT"), laterais.subgruposFamilias);
    laterais.subgruposFamilias.clear();
    graveLateral(QStringLiteral("W6169004SG.DAT"), bytesDosRegistros(laterais.subgrupos));
    graveLateral(QStringLiteral("W6169004F.DAT"), bytesDosRegistros(laterais.familias));
    if (!laterais.auxiliares.isEmpty() && SubstituaArquivo(CaminhoDados(QStringLiteral("W6169004AUX.DAT")), laterais.auxiliares)) {
        laterais.auxiliares.clear();
        CarregueDadosAuxiliaresProdutos();
    }
    if (!laterais.aliquotasNovas.isEmpty()) anexeLinhas(ArquivoPDV(QStringLiteral("ALIQUOTAS.ADD")), laterais.aliquotasNovas);
}

// Both forms of the file. The older one (9 fields) names, prices and revives a product; the rest
// of the record is the till's, with its rate and discounts cleared, and it has no side files.
// The initial load takes the second rate of any product, not of fuels alone, and its sale's
// fiscal code is always 5102 with the line's tax situation.
static ResultadoTabela importeProdutos(const QString& pasta, RelatorioImportacao& relatorio, bool fip,
                                       bool implantacao = false) {
    const QString arquivo = fip ? QStringLiteral("PRODUTOS.FIP") : QStringLiteral("PRODUTOS.PEMU");
    LateraisProdutos laterais;
    // The printer's rates ("T18,00", "S05,00") in the form of the tokens below.
    for (const QString& a : frmMain().AliquotasECF)
        if (a.size() > 1)
            laterais.tokensAliquota.insert(tokenAliquota(TextoToValor(a.mid(1)), a.startsWith(u'S')));
    // Rates already waiting for the printer's next start are not asked for again.
    QStringList pendentes;
    CarregueArquivoTexto(ArquivoPDV(QStringLiteral("ALIQUOTAS.ADD")), pendentes);
    for (const QString& l : std::as_const(pendentes))
        if (l.size() > 2)
            laterais.tokensAliquota.insert(tokenAliquota(TextoToValor(l.chopped(2)), l.endsWith(u'1')));
    const int32_t hoje = ReturnDiaSerialHoje();

    TabelaImportacao<LayoutProduto> t;
    t.arquivoExportacao = arquivo;
    t.arquivoRegistros = CaminhoDados(QStringLiteral("PRODUTOS.DAT"));
    t.nomeRegistros = QStringLiteral("PRODUTOS.DAT");
    t.textoAusente = QStringLiteral("Arquivo de produtos não encontrado!");
    t.substantivo = QStringLiteral(" produto(s)");
    t.campos = fip ? 9 : 46;
    t.fip = fip;
    t.chave = [](const RegProduto& p) {
        if (p.leia<"CODIGOPEMU">() <= 0) return QString();
        return chaveProduto(p.leia<"TIPO">(), p.leia<"CODIGOPEMU">(), p.leia<"CODIGOBARRA">());
    };
    t.monte = [&](const QStringList& c, RegProduto& p, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(c[0]);
        if (codigo <= 0) {
            log = QStringLiteral("%1 - Código %2 inválido (%3) Produto: %4")
                      .arg(arquivo, fip ? QStringLiteral("BD") : QStringLiteral("PEMU"), c[0], c[3]);
            return DecisaoLinha::Descartar;
        }
        const int unidade = TextoToInteiro(c[5]);
        auto preco = [&](const QString& s) { return unidade != 0 ? TextoToValor3Dec(s) : TextoToValor(s); };
        const int tipo = TextoToInteiro(c[2]);
        const Valor codigoBarra = TextoInteiroToValor(ReturnSoDigitos(c[1]));
        p.grave<"CODIGOPEMU">(codigo);
        p.grave<"CODIGOBARRA">(codigoBarra);
        p.grave<"TIPO">(uint16_t(tipo));
        p.grave<"DESCRICAO">(c[3].left(45));
        p.grave<"FIGURACAO">(c[4].left(60));
        p.grave<"UNIDADE">(uint16_t(unidade));
        chave = chaveProduto(tipo, codigo, codigoBarra);
        if (fip) {
            p.grave<"VENDA">(preco(c[6]));
            p.grave<"VENDAFINAL">(preco(c[6]));
            p.grave<"PRECOCUSTO">(Valor::deInteiro(-1));
            p.grave<"CODIGOPEMUGRUPO">(-1);
            return DecisaoLinha::Importar;
        }
        const Valor vendaFinal = preco(c[7]);
        const QString nomeGrupo = c[13].trimmed();
        // The group, subgroup and family are noted even for a line whose price keeps it out.
        const int32_t grupo = TextoToInteiro(c[12]);
        if (grupo > 0 && !laterais.grupos.count({grupo, tipo})) {
            RegGrupo g;
            g.grave<"INDEXFIELD">(grupo);
            g.grave<"TIPO">(uint16_t(tipo));
            g.grave<"DESCRICAO">(nomeGrupo);
            laterais.grupos.emplace(std::pair{grupo, tipo}, g);
        }
        const int32_t subgrupo = TextoToInteiro(c[29]), familia = TextoToInteiro(c[31]);
        RegProdutoSubgrupoFamilia sgf;
        sgf.grave<"CODIGOPEMU">(codigo);
        sgf.grave<"SUBGRUPO">(subgrupo);
        sgf.grave<"FAMILIA">(familia);
        laterais.subgruposFamilias.append(sgf.dados(), RegProdutoSubgrupoFamilia::Tamanho);
        if (subgrupo > 0 && !laterais.subgrupos.count(subgrupo)) {
            RegCodigoNome n;
            n.grave<"CODIGO">(subgrupo);
            n.grave<"DESCRICAO">(c[30]);
            laterais.subgrupos.emplace(subgrupo, n);
        }
        if (familia > 0 && !laterais.familias.count(familia)) {
            RegCodigoNome n;
            n.grave<"CODIGO">(familia);
            n.grave<"DESCRICAO">(c[32]);
            laterais.familias.emplace(familia, n);
        }
        if (vendaFinal <= Valor()) return DecisaoLinha::Ignorar;

        p.grave<"DELETED">(UpperCaseAcentuado(c[14].trimmed()) == QLatin1String("I"));
        p.grave<"TIPODEPRODUTO">(uint16_t(TextoToInteiro(c[24])));
        p.grave<"VENDA">(preco(c[6]));
        p.grave<"VENDAFINAL">(vendaFinal);
        p.grave<"DESCPERC">(TextoToValor(c[8]));
        p.grave<"DESCVALOR">(preco(c[9]));
        Valor aliquota = TextoToValor(c[10]);
        if ((tipo == 1 || implantacao) && TextoToValor(c[18]) > Valor()) aliquota = TextoToValor(c[18]);
        p.grave<"ALIQUOTAICMS">(aliquota);
        p.grave<"SUBST_TRIBUTARIA">(c[11].compare(QLatin1String("X"), Qt::CaseInsensitive) == 0);
        p.grave<"CODIGOPEMUGRUPO">(grupo);
        const Valor custo = TextoToValor4Dec(c[15]);
        p.grave<"PRECOCUSTO">(custo > Valor() ? custo : vendaFinal);
        p.grave<"CODIGOFABRICANTE">(int16_t(TextoToInteiro(c[16])));
        p.grave<"DESCONTO_QUANTIDADEMININA">(TextoToValor3Dec(c[19]));
        p.grave<"DESCONTO_PERCENTUALMAXIMO">(TextoToValor(c[20]));
        p.grave<"SUGESTAO1_CODIGOPEMU">(TextoToInteiro(c[21]));
        p.grave<"SUGESTAO2_CODIGOPEMU">(TextoToInteiro(c[22]));
        p.grave<"PRODUTOPESADOBALANCA">(unidade == 2 && c[23].startsWith(QLatin1Char('T'), Qt::CaseInsensitive));
        int32_t combustivel = TextoToInteiro(c[25]);
        if (tipo == 1 && combustivel < 1)
            combustivel = QString::number(codigoBarra.parteInteira()).rightJustified(14, u'0').mid(4, 3).toInt();
        p.grave<"CODIGOCOMBUSTIVEL">(combustivel);
        if (implantacao)
            p.grave<"CST_CFOP_SAIDA">(
                TextoToInteiro(QStringLiteral("5102") + QString::number(TextoToInteiro(c[26])).rightJustified(3, u'0')));
        else
            p.grave<"CST_CFOP_SAIDA">(TextoToInteiro(c[33]) % 10000 * 1000 + TextoToInteiro(c[26]) % 1000);
        p.grave<"CODIGONCM">(TextoInteiroToValor(ReturnSoDigitos(c[27])));
        p.grave<"CODIGOANP">(TextoInteiroToValor(ReturnSoDigitos(c[28])));
        p.grave<"DATAULTIMAMOVIMENTACAOESTOQUE">(hoje);
        return DecisaoLinha::Importar;
    };
    if (fip)
        t.mantenha = [](const RegProduto& antigo, RegProduto& novo) {
            RegProduto p = antigo;
            p.grave<"DELETED">(false);
            p.grave<"TIPO">(novo.leia<"TIPO">());
            p.grave<"TIPODEPRODUTO">(uint16_t(0));
            p.grave<"CODIGOBARRA">(novo.leia<"CODIGOBARRA">());
            p.grave<"DESCRICAO">(novo.leia<"DESCRICAO">());
            p.grave<"FIGURACAO">(novo.leia<"FIGURACAO">());
            p.grave<"UNIDADE">(novo.leia<"UNIDADE">());
            p.grave<"VENDA">(novo.leia<"VENDA">());
            p.grave<"VENDAFINAL">(novo.leia<"VENDAFINAL">());
            p.grave<"ALIQUOTAICMS">(Valor());
            p.grave<"SUBST_TRIBUTARIA">(false);
            p.grave<"DESCPERC">(Valor());
            p.grave<"DESCVALOR">(Valor());
            novo = p;
        };
    else
        // The till keeps the stock; a fuel found by its barcode keeps its code.
        t.mantenha = [](const RegProduto& antigo, RegProduto& novo) {
            novo.grave<"CODIGOPEMU">(antigo.leia<"CODIGOPEMU">());
            novo.grave<"ESTOQUEATUAL">(antigo.leia<"ESTOQUEATUAL">());
            novo.grave<"ESTOQUEBASE">(antigo.leia<"ESTOQUEBASE">());
        };
    // The readers compare the check value: a record of the older form carries one too.
    t.conclua = [](RegProduto& p) { p.grave<"CHECKSUM">(CalculeCheckSumProduto(p)); };
    if (!fip) t.anote = [&](const RegProduto& p, const QStringList& c, bool) {
        const int tipo = p.leia<"TIPO">();
        RegProdutoGrupo g;
        g.grave<"INDEXFIELD">(p.leia<"INDEXFIELD">());
        g.grave<"TIPO">(uint16_t(tipo == 1 || tipo == 2 ? tipo : 0));
        g.grave<"GRUPO">(p.leia<"CODIGOPEMUGRUPO">());
        g.grave<"NOMEGRUPO">(tipo == 1 ? QStringLiteral("COMBUSTIVEIS") : c[13].trimmed().left(20));
        laterais.produtosGrupos.push_back(g);
        laterais.auxiliares += exportacao::BytesLinhas({exportacao::MonteLinha(
            {QString::number(p.leia<"CODIGOPEMU">()), QString::number(tipo), c[34], ValorToTexto(TextoToValor(c[35])),
             c[36], ValorToTexto(TextoToValor(c[37])), c[38], c[43], c[44], c[45]})});
        const Valor aliquota = p.leia<"ALIQUOTAICMS">();
        if (aliquota > Valor() && !p.leia<"SUBST_TRIBUTARIA">()) {
            const QString token = tokenAliquota(aliquota, tipo == 2);
            if (!laterais.tokensAliquota.contains(token)) {
                laterais.tokensAliquota.insert(token);
                laterais.aliquotasNovas << ValorToTexto(aliquota) + (tipo == 2 ? QLatin1String(".1") : QLatin1String(".0"));
            }
        }
    };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    if (!fip) graveLateraisProdutos(laterais);
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Atualizando Indices Internos..."));
    RecrieIndicesProdutosComProgresso([&](int p) { relatorio.progresso(p); });
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 produto(s) atualizado(s) %2 novo(s) produto(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("PRODUTOS"));
    return r;
}

ResultadoTabela ImporteProdutos(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeProdutos(pasta, relatorio, false);
}

ResultadoTabela ImporteProdutosFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeProdutos(pasta, relatorio, true);
}

ResultadoTabela ImporteProdutosImplantacao(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeProdutos(pasta, relatorio, false, true);
}

