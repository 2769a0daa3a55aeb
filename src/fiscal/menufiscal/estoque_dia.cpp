#include "fiscal/menufiscal/estoque_dia.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

bool marcaVerificada = false;

QString linhaEstoque(const QString& tipo, int32_t a, int32_t b, Valor estoque, int32_t dia) {
    QString l;
    for (const QString& c : {tipo, QString::number(a), QString::number(b), ValorToTexto3Dec(estoque), QString::number(dia)})
        l += DelimitadorCampos + c + DelimitadorCampos;
    return l;
}

const QStringList& chavesCabecalho() {
    static const QStringList c{"DATA_MOVIMENTO", "DATA_ESTOQUE", "HORA_ESTOQUE", "NUMERO_FABRICACAO",
                               "MF_ADICIONAL",   "TIPO_ECF",     "MARCA_ECF",    "MODELO_ECF"};
    return c;
}

}  // namespace

QString ArquivoEstoqueDoDia() { return caminho(frmMain().PastaDados, QStringLiteral("W61690321.DAT")); }
QString ArquivoMarcaEstoqueDoDia() { return caminho(frmMain().PastaDados, QStringLiteral("W61690321.DT")); }

void VerifiqueEstoqueDoDia() {
    if (marcaVerificada) return;
    if (QFile::exists(ArquivoMarcaEstoqueDoDia())) return;
    SaveFileFromStringList(ArquivoMarcaEstoqueDoDia(), {ReturnDataAtual(), ReturnHoraAtual()});
    marcaVerificada = true;
}

bool GraveEstoqueFinalDoDia(int32_t dia) {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Armazenando informações do estoque final do dia ") + DiaSerialToData(dia) +
                       QStringLiteral(", aguarde..."));
    bool ok = false;
    const int32_t anterior = LeiaLinhaArquivo(ArquivoEstoqueDoDia(), 1).trimmed().toInt(&ok);
    if (QFile::exists(ArquivoEstoqueDoDia()) && ok && dia < anterior) {
        m.ProcessandoFechar();
        return false;
    }
    const QString serie = m.NumeroSerieECF;
    QStringList linhas{QString::number(dia),
                       QStringLiteral("DATA_MOVIMENTO=") + QString::number(dia),
                       QStringLiteral("DATA_ESTOQUE=") + ReturnDataAtual(),
                       QStringLiteral("HORA_ESTOQUE=") + ReturnHoraAtual(),
                       QStringLiteral("NUMERO_FABRICACAO=") + serie,
                       QStringLiteral("MF_ADICIONAL=") + LeiaChaveSB(serie, QStringLiteral("SWB.MFADICIONAL=")),
                       QStringLiteral("TIPO_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.TIPOECF=")),
                       QStringLiteral("MARCA_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.MARCAECF=")),
                       QStringLiteral("MODELO_ECF=") + LeiaChaveSB(serie, QStringLiteral("SWB.MODELOECF="))};
    int itens = 0;
    VarraArquivo<LayoutProduto>(ArquivoDados(QString::fromLatin1(ArquivoProdutos)), [&](const RegProduto& p, int64_t) {
        if (p.leia<"DELETED">() || p.leia<"TIPO">() != 0) return false;
        linhas << linhaEstoque(QStringLiteral("P"), p.chave(), p.leia<"CODIGOPEMU">(), p.leia<"ESTOQUEATUAL">(),
                               p.leia<"DATAULTIMAMOVIMENTACAOESTOQUE">());
        ++itens;
        return false;
    });
    VarraArquivo<LayoutCombustivel>(ArquivoDados(QString::fromLatin1(ArquivoCombustiveis)),
                                    [&](const Registro<LayoutCombustivel>& c, int64_t) {
        if (c.leia<"DELETED">()) return false;
        Valor total;
        if (!ReturnEstoqueTotalCombustivel(c.chave(), total)) total = Valor();
        linhas << linhaEstoque(QStringLiteral("C"), c.chave(), c.chave(), total, dia);
        ++itens;
        return false;
    });
    m.ProcessandoFechar();
    if (itens == 0) return true;
    QFile::remove(ArquivoMarcaEstoqueDoDia());
    marcaVerificada = false;
    if (!SaveFileFromStringList(ArquivoEstoqueDoDia(), linhas)) {
        SystemLogAviso(QStringLiteral("Erro ao gravar informações de estoque no arquivo \"W61690321.DAT\" para geração do "
                                      "relatório \"ESTOQUES.TXT\"."));
        return false;
    }
    return true;
}

QString EstoqueDoDia::valor(const QString& chave) const {
    const QString prefixo = chave + '=';
    for (const QString& l : cabecalho)
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) return l.mid(prefixo.size());
    return {};
}

namespace {

bool estoqueEm(const QHash<int32_t, qsizetype>& posicoes, const QStringList& estoques, int32_t indice, Valor& q) {
    const auto p = posicoes.constFind(indice);
    if (p == posicoes.constEnd()) return false;
    q = TextoToValor3Dec(estoques.value(*p));
    return true;
}

}  // namespace

bool EstoqueDoDia::estoqueProduto(int32_t indice, Valor& q) const {
    return estoqueEm(posicaoProdutos, estoquesProdutos, indice, q);
}

bool EstoqueDoDia::estoqueCombustivel(int32_t indice, Valor& q) const {
    return estoqueEm(posicaoCombustiveis, estoquesCombustiveis, indice, q);
}

bool LeiaEstoqueFinalDoDia(EstoqueDoDia& e) {
    e = EstoqueDoDia();
    QStringList linhas;
    if (!CarregueArquivoTexto(ArquivoEstoqueDoDia(), linhas) || linhas.size() < 2) return false;
    e.dia = linhas[0].trimmed().toInt();
    // A catalogue's snapshot: each line split once.
    QStringList campos;
    for (int i = 1; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        SepareCamposQuantidade(DelimitadorCampos, l, campos, 4);
        const QString& tipo = campos[0];
        if (tipo == QLatin1String("P") || tipo == QLatin1String("C")) {
            QStringList& indices = tipo == QLatin1String("P") ? e.produtos : e.combustiveis;
            QStringList& estoques = tipo == QLatin1String("P") ? e.estoquesProdutos : e.estoquesCombustiveis;
            QHash<int32_t, qsizetype>& posicoes = tipo == QLatin1String("P") ? e.posicaoProdutos : e.posicaoCombustiveis;
            const int32_t indice = campos[1].toInt();
            indices << QString::number(indice);
            if (!posicoes.contains(indice)) posicoes.insert(indice, indices.size() - 1);
            estoques << ValorToTexto3Dec(TextoToValor(campos[3]));
            continue;
        }
        for (const QString& c : chavesCabecalho())
            if (l.contains(c)) {
                e.cabecalho << l;
                break;
            }
    }
    return true;
}
