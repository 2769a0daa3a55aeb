#include "cash/fechamento/planilhas_estoque.h"

#include "cash/caixas.h"
#include "cash/fechamento/contagem_estoque.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

const QChar FePlanilha(0xFE);
const QString TituloPlanilha = QStringLiteral("Planilha de caixa");

// Pages of 66 rows; a text laid at a row and column over what the row holds, as the printer does.
class FolhasPlanilha {
public:
    void novaPagina() {
        paginas_ << QStringList(LinhasPaginaPlanilha);
        ++numero_;
    }
    void escreva(int linha, int coluna, const QString& texto) {
        QString& atual = paginas_.last()[linha - 1];
        const int fim = coluna - 1 + int(texto.size());
        if (atual.size() < fim) atual = atual.leftJustified(fim, u' ');
        for (int i = 0; i < texto.size(); ++i)
            if (texto[i] != u' ') atual[coluna - 1 + i] = texto[i];
    }
    int numero() const { return numero_; }
    QStringList linhas() const {
        QStringList todas;
        for (const QStringList& p : paginas_)
            for (const QString& l : p) {
                QString t = l;
                while (t.endsWith(u' ')) t.chop(1);
                todas << t;
            }
        return todas;
    }

private:
    QList<QStringList> paginas_;
    int numero_ = 0;
};

QString rodapePlanilha() {
    return QStringLiteral("PDV - impresso em ") + ReturnDataAtual() + u' ' + ReturnHoraAtual().left(5);
}

// A product of the sheets, its fields as the product lines hold them.
struct ProdutoPlanilha {
    int32_t chave = 0, pemu = 0;
    QString descricao, barras, estoqueAntes, estoqueAtual, grupo, grupoDescricao;
    Valor preco, antes, atual, base, repor;
};

bool grupoNaLista(const QString& lista, int32_t grupo) {
    return lista.contains(FePlanilha + QString::number(grupo) + FePlanilha);
}

QString descricaoGrupoPlanilha(ArquivoRegistros* grupos, int32_t grupo) {
    RegGrupo g;
    if (grupos && grupo > 0 && BusqueRegistroPorChave(*grupos, grupo, g) >= 0) return g.leia<"DESCRICAO">();
    return QStringLiteral("GRUPO BD ") + QString::number(grupo) + QString::fromUtf8(" NÃO ENCONTRADO!");
}

// The shop products (type 0) of the sheets: the shift's sales lines first when asked (turno > 0),
// then the products not sold, of the groups asked; a hidden group only when the shift sold it.
// With subgrupos (the stock sheet) a product is filed under its group, subgroup and family
// ("group|subgroup|family" in key and description) once the back office sends subgroups.
bool ListeProdutosPlanilha(int32_t turno, const QString& filtro, QList<ProdutoPlanilha>& lista,
                           bool subgrupos = false) {
    EstadoMain& e = frmMain();
    const bool comSubgrupos =
        subgrupos && QFile::exists(encontreArquivo(e.PastaDados, QStringLiteral("W6169004SG.DAT")));
    const QString ocultos = LeiaConfigContagemEstoque().GruposOcultos;
    QSet<int32_t> vendidos;
    if (turno > 0) {
        QStringList vendas;
        ContagemEstoque::ListeVendasProdutosCaixa(turno, vendas);
        for (const QString& v : std::as_const(vendas)) {
            const QStringList f = v.split(FePlanilha, Qt::SkipEmptyParts);
            ProdutoPlanilha p;
            p.chave = TextoToInteiro(f.value(0));
            p.descricao = f.value(1);
            p.barras = f.value(2);
            p.preco = TextoToValor(f.value(3));
            p.estoqueAntes = f.value(4);
            p.estoqueAtual = f.value(6);
            p.antes = TextoToValor3Dec(p.estoqueAntes);
            p.atual = TextoToValor3Dec(p.estoqueAtual);
            p.grupo = f.value(7);
            p.grupoDescricao = f.value(9);
            p.pemu = TextoToInteiro(f.value(8));
            vendidos.insert(p.chave);
            lista << p;
        }
    }
    auto produtos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                         ModoAbertura::Leitura);
    auto grupos = abraArquivoRegistros(caminho(e.PastaDados, QString::fromLatin1(ArquivoGrupos)), RegGrupo::Tamanho,
                                       ModoAbertura::Leitura);
    const int64_t total = produtos ? produtos->quantidade() : 0;
    for (int64_t i = 0; i < total; ++i) {
        RegProduto r;
        if (!produtos->posicione(i) || !produtos->leia(r.dados())) continue;
        if (r.leia<"DELETED">() || r.leia<"TIPO">() != 0 || vendidos.contains(r.chave())) continue;
        const int32_t grupo = ReturnProdutoGrupo(r);
        if (grupoNaLista(ocultos, grupo) || (!filtro.isEmpty() && !grupoNaLista(filtro, grupo))) continue;
        ProdutoPlanilha p;
        p.chave = r.chave();
        p.descricao = r.leia<"DESCRICAO">();
        p.barras = IntToStrZeros(14, r.leia<"CODIGOBARRA">().bruto() / Valor::Escala);
        p.preco = r.leia<"VENDAFINAL">();
        p.antes = p.atual = r.leia<"ESTOQUEATUAL">();
        p.estoqueAntes = p.estoqueAtual = ValorToTexto3Dec(p.atual);
        p.base = r.leia<"ESTOQUEBASE">();
        p.repor = std::max(p.base - p.atual, Valor());
        p.grupo = QString::number(grupo);
        p.grupoDescricao = descricaoGrupoPlanilha(grupos.get(), grupo);
        p.pemu = r.leia<"CODIGOPEMU">();
        lista << p;
    }
    // The products the shift sold go under their subgroup and family too, so that a group's
    // products sold and not sold share one heading.
    if (subgrupos)
        for (ProdutoPlanilha& p : lista) {
            SubgrupoFamiliaProduto sf;
            if (comSubgrupos) sf = ReturnSubgrupoFamiliaProduto(p.pemu);
            p.grupo += u'|' + QString::number(sf.Subgrupo) + u'|' + QString::number(sf.Familia);
            p.grupoDescricao += u'|' + sf.DescricaoSubgrupo + u'|' + sf.DescricaoFamilia;
        }
    // By group description, group and description.
    std::stable_sort(lista.begin(), lista.end(), [](const ProdutoPlanilha& a, const ProdutoPlanilha& b) {
        if (a.grupoDescricao != b.grupoDescricao) return a.grupoDescricao < b.grupoDescricao;
        if (a.grupo != b.grupo) return a.grupo < b.grupo;
        return a.descricao < b.descricao;
    });
    return !lista.isEmpty();
}

QString cabecalhoGrupo(QString descricao) {
    descricao.remove(QStringLiteral("||"));
    if (descricao.endsWith(u'|')) descricao.chop(1);
    return descricao.replace(QStringLiteral("|"), QStringLiteral(" > "));
}

void rodape132(FolhasPlanilha& f) {
    f.escreva(66, 1, QStringLiteral("VISTO: ___________________________"));
    f.escreva(66, 45, rodapePlanilha());
    f.escreva(66, 122, AlinheTextoDireita(QStringLiteral("(PAG.") + QString::number(f.numero()) + u')', 10));
}

}  // namespace

QStringList GerePlanilhaContagem(const ContagemEstoque& contagem, const QString& caixa, const QString& func) {
    FolhasPlanilha f;
    const auto pagina = [&] {
        f.novaPagina();
        f.escreva(1, 1, CentralizeTexto(QStringLiteral("CONTAGEM PARA FECHAMENTO DO TURNO"), 80));
        f.escreva(1, 70, AlinheTextoDireita(ReturnDataAtual(), 10));
        f.escreva(2, 1, CentralizeTexto(caixa + QStringLiteral(" - ") + func, 80));
        f.escreva(2, 70, AlinheTextoDireita(ReturnHoraAtual(), 10));
        f.escreva(3, 1, QString(80, u'='));
        f.escreva(4, 1, QStringLiteral("DESCRICAO DO PRODUTO"));
        f.escreva(4, 52, QStringLiteral("   CODIGO"));
        f.escreva(4, 66, QStringLiteral(" ESTOQUE ATUAL"));
        f.escreva(5, 1, QString(80, u'-'));
        f.escreva(63, 60, QString(20, u'-'));
        f.escreva(64, 60, CentralizeTexto(func, 20));
        f.escreva(66, 1, rodapePlanilha());
        f.escreva(66, 70, AlinheTextoDireita(QStringLiteral("(PAG.") + QString::number(f.numero()) + u')', 10));
    };
    const QList<ContagemEstoque::Linha>& linhas = contagem.linhas();
    const int obrigatorios = contagem.itensObrigatorios();
    const int n = obrigatorios > 0 ? std::min(obrigatorios, int(linhas.size())) : int(linhas.size());
    pagina();
    int linha = 6;
    for (int i = 0; i < n; ++i) {
        if (linha > 62) {
            pagina();
            linha = 6;
        }
        f.escreva(linha, 1, AlinheTextoEsquerda(linhas[i].Descricao, 50));
        f.escreva(linha, 52, linhas[i].CodigoBarras);
        f.escreva(linha, 66, QStringLiteral("|___________|_|"));
        ++linha;
    }
    return f.linhas();
}

void ImprimaPlanilhaContagem(const ContagemEstoque& contagem, const QString& caixa, const QString& func) {
    TfrmShowMemo_ECF::MostreRelatorioLista(GerePlanilhaContagem(contagem, caixa, func),
                                           QStringLiteral("CONTAGEM_ESTOQUE.TXT"),
                                           QStringLiteral("Contagem para fechamento de caixa"), false);
}

bool GerePlanilhaEstoque(int32_t turno, const QString& grupos, bool todos, bool inicial, QStringList& paginas,
                         QStringList& linhasECF) {
    paginas.clear();
    linhasECF.clear();
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        MostreMensagem(QString::fromUtf8("Não foi possível abrir informações do caixa informado!"));
        return false;
    }
    QString descricaoCaixa = QStringLiteral("TURNO BD ") + QString::number(t.leia<"CAIXA">()) +
                             QString::fromUtf8(" NÃO IDENTIFICADO!");
    QString responsavel = QStringLiteral("RESPONSAVEL BD ") + QString::number(t.leia<"RESPONSAVEL">()) +
                          QString::fromUtf8(" NÃO IDENTIFICADO!");
    RegCaixa caixa;
    if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) descricaoCaixa = caixa.leia<"DESCRICAO">();
    FuncionarioCaixa f;
    if (cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f)) responsavel = f.Nome;
    QList<ProdutoPlanilha> produtos;
    if (!ListeProdutosPlanilha(inicial ? turno : 0, grupos, produtos, true)) {
        MostreMensagem(QStringLiteral("Nenhum produto foi encontrado!"));
        return false;
    }
    const QString data = t.leia<"DATA_ABERTURA">();
    const QString dia = ReturnDiaSemanaAbreviado(data).toUpper();

    FolhasPlanilha folhas;
    const auto pagina = [&] {
        folhas.novaPagina();
        folhas.escreva(1, 1, CentralizeTexto(QStringLiteral("P L A N I L H A   D E   V E N D A S"), 132));
        folhas.escreva(1, 103,
                       AlinheTextoDireita(inicial ? QStringLiteral("(POSICAO NO INICIO DO CAIXA)")
                                                  : QStringLiteral("(POSICAO ATUAL)"),
                                          30));
        folhas.escreva(2, 1, AlinheTextoDireita(QStringLiteral("RESPONSAVEL.: ") + responsavel, 132));
        folhas.escreva(3, 1, QStringLiteral("DATA.: ") + data + QStringLiteral(" (") + dia +
                                 QStringLiteral(")    TURNO.: ") + descricaoCaixa);
        folhas.escreva(4, 1, QString(132, u'='));
        for (const int c : {1, 67}) {
            folhas.escreva(5, c, QStringLiteral("CODIGO"));
            folhas.escreva(5, c + 16, AlinheTextoEsquerda(QStringLiteral("DESCRICAO DO PRODUTO"), 23));
            folhas.escreva(5, c + 41, AlinheTextoDireita(QStringLiteral("EST."), 5));
            folhas.escreva(6, c + 41, AlinheTextoDireita(inicial ? QStringLiteral("INIC.") : QStringLiteral("ATUAL"), 5));
            folhas.escreva(5, c + 46, AlinheTextoDireita(QStringLiteral("PRECO"), 7));
            folhas.escreva(6, c + 46, AlinheTextoDireita(QStringLiteral("UNIT."), 7));
            folhas.escreva(5, c + 56, QStringLiteral(" VENDA"));
        }
        folhas.escreva(7, 1, QString(132, u'-'));
        rodape132(folhas);
    };

    const int ch = std::max<int>(frmMain().ColunasECF, 32);
    linhasECF << CentralizeTexto(inicial ? QStringLiteral("ESTOQUE NO INICIO DO CAIXA")
                                         : QStringLiteral("POSICAO ATUAL DE ESTOQUE"),
                                 ch)
              << QString() << AlinheTextoEsquerda(QStringLiteral("TURNO.......: ") + descricaoCaixa, ch)
              << AlinheTextoEsquerda(QStringLiteral("RESPONSAVEL.: ") + responsavel, ch)
              << AlinheTextoEsquerda(QStringLiteral("DATA........: ") + data + QStringLiteral(" (") + dia + u')', ch)
              << QString(ch, u'=')
              << AlinheTextoEsquerda(QStringLiteral("CODIGO"), 15) + AlinheTextoEsquerda(QStringLiteral("DESCRICAO"), 17) +
                     AlinheTextoDireita(QStringLiteral("ESTOQUE"), ch - 32)
              << QString(ch, u'-');

    pagina();
    int linha = 8;
    bool esquerda = false;  // a left block waits for its right one
    QString grupoAtual;
    bool primeiro = true;
    const auto proximaLinha = [&] {
        if (linha > 63) {
            pagina();
            linha = 8;
        }
    };
    for (const ProdutoPlanilha& p : std::as_const(produtos)) {
        const Valor estoque = inicial ? p.antes : p.atual;
        if (!todos && estoque <= Valor()) continue;
        if (primeiro || p.grupo != grupoAtual) {
            primeiro = false;
            grupoAtual = p.grupo;
            if (esquerda) ++linha;
            esquerda = false;
            ++linha;  // the blank line before the heading
            proximaLinha();
            const QString titulo = cabecalhoGrupo(p.grupoDescricao);
            folhas.escreva(linha++, 1, CentralizeTexto(titulo, 132));
            linhasECF << QString();
            for (int i = 0; i < titulo.size(); i += ch) linhasECF << titulo.mid(i, ch);
            linhasECF << QString();
        }
        if (!esquerda) proximaLinha();
        const int c = esquerda ? 67 : 1;
        folhas.escreva(linha, c, AlinheTextoDireita(p.barras, 14));
        folhas.escreva(linha, c + 16, AlinheTextoEsquerda(p.descricao, 23));
        folhas.escreva(linha, c + 41, AlinheTextoDireita(inicial ? p.estoqueAntes : p.estoqueAtual, 5));
        folhas.escreva(linha, c + 46, AlinheTextoDireita(ValorToTextoMilhar(2, p.preco), 7));
        folhas.escreva(linha, c + 54, QStringLiteral("|________|_|"));
        if (esquerda) ++linha;
        esquerda = !esquerda;

        const QString qtd = u' ' + ValorToTextoMilhar(1, estoque);
        const int largura = std::max(ch - 15 - int(qtd.size()), 1);
        linhasECF << AlinheTextoEsquerda(p.barras, 15) + AlinheTextoEsquerda(p.descricao.left(largura), largura) + qtd;
        if (p.descricao.size() > largura) linhasECF << QString(15, u' ') + p.descricao.mid(largura).left(ch - 15);
    }
    paginas = folhas.linhas();
    return true;
}

bool ImprimaPlanilhaEstoque(int32_t turno, const QString& grupos, bool todos, bool inicial) {
    QStringList paginas, ecf;
    if (!GerePlanilhaEstoque(turno, grupos, todos, inicial, paginas, ecf)) return false;
    TfrmShowMemo_ECF::MostreRelatorioLista(paginas, QStringLiteral("PLANILHA_ESTOQUE.TXT"), TituloPlanilha, false);
    if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"), QString::fromUtf8("Deseja imprimir o relatório no ECF?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes)
        TfrmShowMemo_ECF::MostreRelatorioLista(ecf, QStringLiteral("POSICAO_ESTOQUE.TXT"),
                                               QStringLiteral("POSICAO DE ESTOQUE"), true);
    return true;
}

bool GereReposicaoEstoque(const QString& grupos, bool soFaltantes, QStringList& paginas) {
    paginas.clear();
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Processando estoques, aguarde..."));
    QList<ProdutoPlanilha> produtos;
    const bool achou = ListeProdutosPlanilha(0, grupos, produtos);
    e.ProcessandoFechar();
    if (!achou) {
        MostreMensagem(QStringLiteral("Nenhum produto foi encontrado!"));
        return false;
    }
    FolhasPlanilha folhas;
    const auto pagina = [&] {
        folhas.novaPagina();
        folhas.escreva(1, 1,
                       CentralizeTexto(QStringLiteral("P L A N I L H A   D E   R E P O S I C A O   D E   E S T O Q U E   B A S E"),
                                       132));
        folhas.escreva(2, 1, QString(132, u'='));
        for (const int c : {1, 67}) {
            folhas.escreva(3, c, QStringLiteral("CODIGO"));
            folhas.escreva(3, c + 16, AlinheTextoEsquerda(QStringLiteral("DESCRICAO DO PRODUTO"), 23));
            folhas.escreva(3, c + 46, AlinheTextoDireita(QStringLiteral("EST."), 7));
            folhas.escreva(4, c + 46, AlinheTextoDireita(QStringLiteral("ATUAL"), 7));
            folhas.escreva(3, c + 56, QStringLiteral("REPOR"));
            folhas.escreva(3, c + 63, QStringLiteral("OK"));
        }
        folhas.escreva(5, 1, QString(132, u'-'));
        rodape132(folhas);
    };
    pagina();
    int linha = 6;
    bool esquerda = false, primeiro = true, impresso = false;
    QString grupoAtual;
    const auto proximaLinha = [&] {
        if (linha > 63) {
            pagina();
            linha = 6;
        }
    };
    for (const ProdutoPlanilha& p : std::as_const(produtos)) {
        if (p.base <= Valor() || (soFaltantes && p.repor <= Valor())) continue;
        impresso = true;
        if (primeiro || p.grupo != grupoAtual) {
            primeiro = false;
            grupoAtual = p.grupo;
            if (esquerda) ++linha;
            esquerda = false;
            ++linha;
            proximaLinha();
            folhas.escreva(linha++, 1, CentralizeTexto(cabecalhoGrupo(p.grupoDescricao), 132));
        }
        if (!esquerda) proximaLinha();
        const int c = esquerda ? 67 : 1;
        folhas.escreva(linha, c, AlinheTextoDireita(p.barras, 14));
        folhas.escreva(linha, c + 16, AlinheTextoEsquerda(p.descricao, 29));
        folhas.escreva(linha, c + 46, AlinheTextoDireita(ValorToTextoMilhar(1, p.atual), 7));
        folhas.escreva(linha, c + 54, AlinheTextoDireita(ValorToTextoMilhar(1, p.repor), 7));
        folhas.escreva(linha, c + 62, QStringLiteral("|_|"));
        if (esquerda) ++linha;
        esquerda = !esquerda;
    }
    if (!impresso)
        folhas.escreva(10, 1,
                       CentralizeTexto(QStringLiteral("NENHUMA REPOSICAO NECESSARIA. TODOS OS PRODUTOS ESTAO COM ESTOQUE "
                                                      "ATUAL IGUAL OU SUPERIOR AO ESTOQUE BASE."),
                                       132));
    paginas = folhas.linhas();
    return true;
}

bool ImprimaReposicaoEstoque(const QString& grupos, bool soFaltantes) {
    QStringList paginas;
    if (!GereReposicaoEstoque(grupos, soFaltantes, paginas)) return false;
    TfrmShowMemo_ECF::MostreRelatorioLista(paginas, QStringLiteral("REPOSICAO_ESTOQUE.TXT"), TituloPlanilha, false);
    return true;
}

bool EscolhaGruposProdutos(QString& grupos) {
    grupos.clear();
    auto arquivo = abraArquivoRegistros(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoGrupos)),
                                        RegGrupo::Tamanho, ModoAbertura::Leitura);
    QStringList linhas{QStringLiteral("TODOS OS GRUPOS")};
    QList<int32_t> chaves{0};
    const int64_t total = arquivo ? arquivo->quantidade() : 0;
    for (int64_t i = 0; i < total; ++i) {
        RegGrupo g;
        if (!arquivo->posicione(i) || !arquivo->leia(g.dados()) || g.leia<"TIPO">() != 0) continue;
        linhas << g.leia<"DESCRICAO">();
        chaves << g.chave();
    }
    PedidoOperador pedido;
    pedido.tipo = TipoPedido::Escolha;
    pedido.titulo = QStringLiteral("Grupos de produtos");
    pedido.botoes = linhas;
    const int escolha = operador().responda(pedido).codigo;
    if (escolha < 0 || escolha >= linhas.size()) return false;
    if (escolha > 0) grupos = FePlanilha + QString::number(chaves[escolha]) + FePlanilha;
    return true;
}
