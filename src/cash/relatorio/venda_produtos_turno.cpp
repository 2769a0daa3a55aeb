#include "cash/relatorio/venda_produtos_turno.h"

#include "cash/caixas.h"
#include "cash/lancamentos.h"
#include "cash/relatorio/leitura_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_caixas.h"

#include <QHash>

#include <functional>

#include <algorithm>

using namespace relatorio_caixa;

namespace {

constexpr int Colunas = 80;
const QChar Fe(0xFE);
const QString MarcaNovaPagina = QStringLiteral("@[NOVA PAGINA]");
const QString CabecalhoColunasVenda =
    QStringLiteral("QDE     DESCRICAO PRODUTO/SERVICO  CODIGO         ALIQ   VENDA    TOTAL  IMPOSTO");

QString vpE(const QString& t, int n) { return AlinheTextoEsquerda(t, n); }
QString vpD(const QString& t, int n) { return AlinheTextoDireita(t, n); }
QString vpC(const QString& t) { return CentralizeTexto(t, Colunas); }
QString vpTracos() { return QString(Colunas, u'-'); }
// Sums are kept as their two-decimal texts, each addition rounded again.
Valor vpDuasCasas(Valor v) { return TextoToValor(ValorToTexto(v)); }

// 998 and 999 in the rate field are the marks of untaxed and exempt items, not rates.
bool vpTemAliquota(Valor aliquota) {
    return aliquota > Valor() && aliquota != Valor::deInteiro(998) && aliquota != Valor::deInteiro(999);
}

struct LinhaVendida {
    int tipo = 0;
    QString descricao, grupo;
    Valor aliquota, preco, quantidade, total;
    int64_t codigoBarras = 0;
    QString ordem;
};

// A printed page: rows from 1, text laid over what a row already holds, as the printer does.
class PaginasVenda {
public:
    explicit PaginasVenda(std::function<int(PaginasVenda&)> cabecalho) : cabecalho_(std::move(cabecalho)) {
        linha_ = cabecalho_(*this) + 1;
    }
    void escreva(int linha, const QString& texto) {
        while (pagina_.size() < linha) pagina_ << QString();
        QString& atual = pagina_[linha - 1];
        if (atual.size() < texto.size()) atual = atual.leftJustified(texto.size(), u' ');
        for (int i = 0; i < texto.size(); ++i)
            if (texto[i] != u' ') atual[i] = texto[i];
    }
    void imprima(const QString& texto) {
        if (texto != MarcaNovaPagina) escreva(linha_, texto);
        ++linha_;
        if (linha_ > LinhasPaginaVendaProdutos || texto == MarcaNovaPagina) {
            novaPagina();
            linha_ = cabecalho_(*this) + 1;
        }
    }
    QStringList feche() {
        saida_ << pagina_;
        return saida_;
    }

private:
    void novaPagina() {
        while (pagina_.size() < LinhasPaginaVendaProdutos) pagina_ << QString();
        saida_ << pagina_;
        pagina_.clear();
    }
    std::function<int(PaginasVenda&)> cabecalho_;
    QStringList saida_, pagina_;
    int linha_ = 1;
};

int ImprimaCabecalhoVendas(PaginasVenda& p, int32_t turno) {
    const EstadoMain& e = frmMain();
    const bool bd = turno >= PrimeiroCodigoTurnoTabela;
    const QString marca = bd ? QString::fromUtf8("PEMU SISTEMAS - MÓDULO PDV/FB v") : QString::fromUtf8("PEMU SISTEMAS - MÓDULO PDV v");
    p.escreva(1, vpC((marca + e.VersaoSistema).left(bd ? 38 : 35)));
    p.escreva(3, vpC(QStringLiteral("R E L A T O R I O   D E   V E N D A S   P O R   C A I X A")));
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        p.escreva(5, vpTracos().replace(u'-', u'='));
        return 5;
    }
    RegCaixa caixa;
    FuncionarioCaixa responsavel;
    const QString abertura =
        vpD(QStringLiteral("ABERTURA...: ") + (t.leia<"DATA_ABERTURA">() + QStringLiteral(" AS ") + t.leia<"HORA_ABERTURA">()).left(27), Colunas);
    if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa) && cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel)) {
        p.escreva(5, QStringLiteral("TURNO......: ") + caixa.leia<"DESCRICAO">().left(27) + u'(' + responsavel.Nome.left(30) + u')');
        p.escreva(5, abertura);
    } else {
        p.escreva(4, abertura);
    }
    p.escreva(6, QString(Colunas, u'='));
    return 6;
}

// The body of the report from the counted items, or the line that tells why it is empty.
QStringList CorpoVendaProdutos(const QList<LinhaVendida>& vendidas, int cupons) {
    QList<LinhaVendida> linhas = vendidas;
    for (LinhaVendida& l : linhas)
        l.ordem = Fe + IntToStrZeros(2, l.tipo) + Fe + Fe + l.descricao + Fe + Fe + ValorToTexto(l.preco) + Fe + Fe +
                  ValorToTexto(l.aliquota) + Fe + Fe + ValorToTexto(l.quantidade) + Fe + Fe + ValorToTexto(l.total) + Fe + Fe +
                  IntToStrZeros(14, l.codigoBarras) + Fe + Fe + l.grupo + Fe;
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaVendida& a, const LinhaVendida& b) { return a.ordem < b.ordem; });

    struct Grupo {
        QString nome, aliquota;
        Valor quantidade, total, imposto;
    };
    QList<Grupo> grupos;
    QHash<QString, int> indiceGrupo;
    QStringList corpo;
    Valor q, t, i;
    bool viuProdutos = false, viuServicos = false;
    QString ultimoSemAliquota = QStringLiteral("S.T");
    const auto subtotalProdutos = [&] {
        corpo << vpE(ValorToTexto(q), 9) + vpD(QString(53, u' ') + vpD(ValorToTexto(t), 9) + vpD(ValorToTexto(i), 9), Colunas);
    };
    for (const LinhaVendida& l : std::as_const(linhas)) {
        if (l.tipo == 1) continue;
        if (l.tipo == 0 && !viuProdutos) {
            viuProdutos = true;
            corpo << QString() << QString()
                  << vpC(QStringLiteral("----------------------------------=[ PRODUTOS ]=--------------------------------"))
                  << CabecalhoColunasVenda << vpTracos();
        } else if (l.tipo == 2 && !viuServicos) {
            viuServicos = true;
            corpo << vpTracos();
            subtotalProdutos();
            q = t = i = Valor();
            corpo << QString() << QString()
                  << vpC(QStringLiteral("----------------------------------=[ SERVICOS ]=--------------------------------- "))
                  << CabecalhoColunasVenda << vpTracos();
        }
        QString colunaAliquota, textoAliquota;
        Valor imposto;
        if (vpTemAliquota(l.aliquota)) {
            textoAliquota = ValorToTexto(l.aliquota);
            colunaAliquota = vpD((textoAliquota + u'%').left(4), 4);
            imposto = ArredondeValor(2, l.total.vezes(l.aliquota).divididoPor(Valor::deInteiro(100)));
        } else {
            if (l.tipo == 0 || l.tipo == 1) ultimoSemAliquota = QStringLiteral("S.T");
            else if (l.tipo == 2) ultimoSemAliquota = QStringLiteral("N.I");
            textoAliquota = ultimoSemAliquota;
            colunaAliquota = vpD(l.tipo <= 2 ? textoAliquota : QString(), 4);
        }
        const QString chave = l.grupo + u'|' + IntToStrZeros(2, l.tipo) + u'|' + textoAliquota;
        auto g = indiceGrupo.constFind(chave);
        if (g == indiceGrupo.cend()) {
            g = indiceGrupo.insert(chave, int(grupos.size()));
            grupos << Grupo{l.grupo, textoAliquota, {}, {}, {}};
        }
        Grupo& grupo = grupos[*g];
        grupo.quantidade += l.quantidade;
        grupo.total += l.total;
        grupo.imposto += imposto;
        q += l.quantidade;
        t += l.total;
        i += imposto;
        corpo << vpE(ValorToTexto(l.quantidade), 8) + vpE(l.descricao, 26) + u' ' + vpE(QString::number(l.codigoBarras), 14) +
                     colunaAliquota + vpD(ValorToTexto(l.preco), 9) + vpD(ValorToTexto(l.total), 9) + vpD(ValorToTexto(imposto), 9);
    }
    if (corpo.isEmpty()) return {vpC(QStringLiteral("*** NENHUMA VENDA FOI REALIZADA ***"))};
    corpo << vpTracos();
    const QString valores = vpD(ValorToTexto(t), 9) + vpD(ValorToTexto(i), 9);
    const QString fecho = cupons < 2 ? QStringLiteral("(1 CUPOM FISCAL EMITIDO)") + QString(30, u' ') + valores
                                     : u'(' + QString::number(cupons) + QStringLiteral(" CUPONS FISCAIS EMITIDOS)") +
                                           QString(28 - int(QString::number(cupons).size()), u' ') + valores;
    corpo << vpE(ValorToTexto(q), 8) + vpE(fecho, 72);
    if (grupos.isEmpty()) return corpo;
    corpo << MarcaNovaPagina << QString() << QString() << vpC(QStringLiteral("VENDA POR GRUPO")) << vpTracos()
          << QStringLiteral("GRUPO                 ALIQUOTA        QUANTIDADE       TOTAL R$       IMPOSTO R$") << vpTracos();
    Valor gq, gt, gi;
    for (const Grupo& g : std::as_const(grupos)) {
        bool numero = false;
        const Valor a = TextoToValor(g.aliquota, &numero);
        const QString aliquota = numero && a > Valor() ? vpD(g.aliquota + u'%', 9) : vpD(g.aliquota, 9);
        corpo << vpE(g.nome, 21) + aliquota + vpD(ValorToTextoMilhar(2, g.quantidade), 18) +
                     vpD(ValorToTextoMilhar(2, g.total), 15) + vpD(ValorToTextoMilhar(2, g.imposto), 17);
        gq += g.quantidade;
        gt += g.total;
        gi += g.imposto;
    }
    corpo << vpTracos();
    corpo << vpD(ValorToTextoMilhar(2, gq), 48) + vpD(ValorToTextoMilhar(2, gt), 15) + vpD(ValorToTextoMilhar(2, gi), 17);
    return corpo;
}

}  // namespace

bool GereVendaProdutosServicos(int32_t turno, QStringList& linhas, const CopiaCuponsTurno& copia) {
    linhas.clear();
    EstadoMain& e = frmMain();
    const bool bd = turno >= PrimeiroCodigoTurnoTabela;
    QList<RegLancamentoCaixa> lancamentos;
    if (!LeiaLancamentosTurno(turno, lancamentos)) {
        MostreMensagem(QString::fromUtf8("Nenhum lançamento foi realizado até o momento!"));
        return false;
    }
    PaginasVenda paginas([turno](PaginasVenda& p) { return ImprimaCabecalhoVendas(p, turno); });
    const auto termine = [&](const QStringList& corpo) {
        for (const QString& l : corpo) paginas.imprima(l);
        linhas = paginas.feche();
        return true;
    };

    // The shift's coupons by its sale entries; a shift kept in the database has copies holding
    // only its own coupons.
    QList<int32_t> chaves;
    if (!bd) {
        bool temLancamento = false;
        for (const RegLancamentoCaixa& l : std::as_const(lancamentos)) {
            if (l.leia<"CODIGO_CAIXA">() != turno) continue;
            temLancamento = true;
            if (l.leia<"TIPO">() == 0) chaves << l.leia<"CODIGO_TIPO">();
        }
        if (!temLancamento) return termine({vpC(QStringLiteral("ESTE CAIXA NAO TEVE LANCAMENTOS ATE O MOMENTO!"))});
        if (chaves.isEmpty()) return termine({vpC(QStringLiteral("NENHUM CUPOM FISCAL FOI EMITIDO POR ESTE CAIXA ATE O MOMENTO!"))});
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    }

    ArquivosCuponsTurno arquivos(turno, copia);
    ArquivoChave itensArquivo(arquivos.itens, RegCupomProduto::Tamanho), cuponsArquivo(arquivos.cupons, RegCupom::Tamanho);
    // A shift kept in the database that sold nothing has no copies to read.
    if (bd && arquivos.copias && !itensArquivo.aberto()) return termine(CorpoVendaProdutos({}, 0));
    if (!itensArquivo.aberto()) {
        MostreMensagem(QString::fromUtf8("Arquivo de produtos vendidos não encontrado ") + caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")) +
                       QStringLiteral("! Tecle ENTER para continuar."));
        linhas = paginas.feche();
        return false;
    }
    if (!cuponsArquivo.aberto()) {
        MostreMensagem(QString::fromUtf8("Arquivo de cupons não encontrado ") + caminho(e.PastaPDV, QStringLiteral("CUPOM_MAIN.DAT")) +
                       QStringLiteral("! Tecle ENTER para continuar."));
        linhas = paginas.feche();
        return false;
    }
    LeituraTurno leitura(turno, arquivos.cupons, arquivos.itens);
    QList<RegCupomProduto> itens;
    int cupons = 0;
    if (bd) {
        for (const QByteArray& r : itensArquivo.arquivo()) itens << RegCupomProduto::deBytes(r);
        for (const QByteArray& r : cuponsArquivo.arquivo())
            if (!RegCupom::deBytes(r).leia<"CANCELADO">()) ++cupons;
    } else {
        leitura.precarregue(chaves);
        for (int32_t chave : std::as_const(chaves)) itens << leitura.itens(chave);
        if (itens.isEmpty()) {
            linhas = paginas.feche();
            return false;
        }
        cupons = int(chaves.size());
    }

    QList<LinhaVendida> vendidas;
    QHash<QString, int> indice;
    e.ProcessandoAbrir(QStringLiteral("Lendo vendas realizadas pelo caixa, aguarde..."));
    for (const RegCupomProduto& item : std::as_const(itens)) {
        const int tipo = item.leia<"TIPOITEM">();
        if (tipo == 4) continue;
        RegCupom cupom;
        if (!leitura.cupom(item.leia<"INDEXFIELD_CUPOM_MAIN">(), cupom)) continue;
        // A cancelled sale leaves its items in place; they were never sold.
        if (CupomDenegado(cupom) || cupom.leia<"CANCELADO">() || item.leia<"CANCELADO">()) continue;
        LinhaVendida l;
        l.tipo = tipo;
        l.descricao = item.leia<"PRODUTO_FIGURACAO">().trimmed();
        // An item under tax substitution carries no ICMS of its own, as in the legal files.
        l.aliquota = item.leia<"ICMSST">() ? Valor() : item.leia<"ALIQUOTA_ICMS">();
        l.preco = item.leia<"PRECO_VENDA">();
        l.codigoBarras = item.leia<"PRODUTO_CODBARRAS">().parteInteira();
        l.grupo = leitura.grupoProduto(item.leia<"PRODUTO_COD">());
        const QString chave = QString::number(tipo) + Fe + l.descricao + Fe + ValorToTexto(l.aliquota) + Fe + ValorToTexto(l.preco) +
                              Fe + QString::number(l.codigoBarras) + Fe + l.grupo;
        const auto achada = indice.constFind(chave);
        if (achada == indice.cend()) {
            l.quantidade = vpDuasCasas(item.leia<"QUANTIDADE">());
            l.total = vpDuasCasas(item.leia<"TOTAL">());
            indice.insert(chave, int(vendidas.size()));
            vendidas << l;
        } else {
            LinhaVendida& v = vendidas[*achada];
            v.quantidade = vpDuasCasas(v.quantidade + item.leia<"QUANTIDADE">());
            v.total = vpDuasCasas(v.total + item.leia<"TOTAL">());
        }
    }
    e.ProcessandoFechar();
    return termine(CorpoVendaProdutos(vendidas, cupons));
}

bool ImprimaVendaProdutosServicos(int32_t turno, const CopiaCuponsTurno& copia) {
    QStringList linhas;
    GereVendaProdutosServicos(turno, linhas, copia);
    if (linhas.isEmpty()) return false;
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("VENDAS_CAIXA_") + QString::number(turno) + QStringLiteral(".TXT"),
                                           QStringLiteral("Resumo do caixa"), false);
    return true;
}
