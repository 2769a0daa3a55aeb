#include "cash/fechamento/contagem_estoque.h"

#include "cash/lancamentos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/opcoes_retaguarda.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QChar FeEstoque(0xFE);

QString grupoDescricaoEstoque(int32_t grupo) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoGrupos)), RegGrupo::Tamanho,
                                  ModoAbertura::Leitura);
    RegGrupo g;
    if (a && grupo > 0 && BusqueRegistroPorChave(*a, grupo, g) >= 0) return g.leia<"DESCRICAO">();
    return QStringLiteral("GRUPO BD ") + QString::number(grupo) + QString::fromUtf8(" NÃO ENCONTRADO!");
}

QString codigoBarrasEstoque(const RegProduto& p) {
    return IntToStrZeros(14, p.leia<"CODIGOBARRA">().bruto() / Valor::Escala);
}

QString milharEstoque(Valor v) { return ValorToTextoMilhar(2, v); }

}  // namespace

ConfigContagemEstoque LeiaConfigContagemEstoque() {
    const EstadoMain& e = frmMain();
    ConfigContagemEstoque c;
    // The back office's check-lined file, read under its check.
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("FECHINV.PEMU"));
    if (!linhas.isEmpty()) {
        const QStringList campos = linhas.first().split(FeEstoque, Qt::SkipEmptyParts);
        c.Modo = TextoToInteiro(campos.value(0));
        if (campos.size() > 1) c.ItensObrigatorios = TextoToInteiro(campos.value(1));
        if (campos.size() > 2) c.Margem = TextoToValor3Dec(campos.value(2));
        c.ComECF = campos.value(3).trimmed() == QLatin1String("S");
    }
    QStringList grupos;
    if (LeiaArquivoExternoRelatando(
            caminho(e.PastaDados, QStringLiteral("WG6169004-") + QString::number(e.IdTerminal) + QStringLiteral(".SET")),
            grupos))
        c.GruposOcultos = grupos.value(0);
    return c;
}

void ContagemEstoque::ListeVendasProdutosCaixa(int32_t turno, QStringList& lista) {
    lista.clear();
    const EstadoMain& e = frmMain();
    QList<RegLancamentoCaixa> lancamentos;
    if (!LeiaLancamentosTurno(turno, lancamentos)) return;
    auto cupons = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho,
                                       ModoAbertura::Leitura);
    auto itens = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")),
                                      RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    auto produtos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                         ModoAbertura::Leitura);
    if (!cupons || !itens || !produtos) return;
    QList<int32_t> ordem;
    QHash<int32_t, Valor> vendido;
    const int64_t totalItens = itens->quantidade();
    for (const RegLancamentoCaixa& l : lancamentos) {
        if (l.leia<"TIPO">() != TipoLancamento::Venda) continue;
        const int32_t chave = l.leia<"CODIGO_TIPO">();
        RegCupom cupom;
        if (BusqueRegistroPorChave(*cupons, chave, cupom) < 0 || cupom.leia<"CANCELADO">() ||
            cupom.leia<"COD_CAIXA">() != turno)
            continue;
        RegCupomProduto item;
        for (int64_t p = BusqueRegistroPorChave(*itens, chave, item); p >= 0 && p < totalItens; ++p) {
            if (!itens->posicione(p) || !itens->leia(item.dados()) || item.chave() != chave) break;
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() != 0) continue;
            const int32_t produto = item.leia<"PRODUTO_COD">();
            if (!vendido.contains(produto)) ordem << produto;
            vendido[produto] += item.leia<"QUANTIDADE">();
        }
    }
    for (const int32_t chave : ordem) {
        RegProduto p;
        if (BusqueRegistroPorChave(*produtos, chave, p) < 0) continue;
        const Valor q = vendido.value(chave);
        const int32_t grupo = ReturnProdutoGrupo(p);
        lista << FeEstoque + QString::number(chave) + FeEstoque + FeEstoque + p.leia<"DESCRICAO">() + FeEstoque +
                     FeEstoque + codigoBarrasEstoque(p) + FeEstoque + FeEstoque + ValorToTexto(p.leia<"VENDAFINAL">()) +
                     FeEstoque + FeEstoque + ValorToTexto3Dec(p.leia<"ESTOQUEATUAL">() + q) + FeEstoque + FeEstoque +
                     ValorToTexto3Dec(q) + FeEstoque + FeEstoque + ValorToTexto3Dec(p.leia<"ESTOQUEATUAL">()) +
                     FeEstoque + FeEstoque + QString::number(grupo) + FeEstoque + FeEstoque +
                     QString::number(p.leia<"CODIGOPEMU">()) + FeEstoque + FeEstoque + grupoDescricaoEstoque(grupo) +
                     FeEstoque;
    }
}

void ContagemEstoque::CarregueContagemEstoque(int32_t turno) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Processando vendas, aguarde..."));
    linhas_.clear();
    QStringList vendas;
    ListeVendasProdutosCaixa(turno, vendas);
    const auto campos = [](const QString& l) { return l.split(FeEstoque, Qt::SkipEmptyParts); };
    const auto oculto = [this](int32_t grupo) {
        return config_.GruposOcultos.contains(FeEstoque + QString::number(grupo) + FeEstoque);
    };
    QList<Linha> vendidos, outros;
    QSet<int32_t> jaListados;
    for (const QString& v : vendas) {
        const QStringList f = campos(v);
        Linha l;
        l.Produto = TextoToInteiro(f.value(0));
        l.Descricao = f.value(1);
        l.CodigoBarras = f.value(2);
        l.Preco = TextoToValor(f.value(3));
        l.EstoqueAntes = TextoToValor3Dec(f.value(4));
        l.Vendido = TextoToValor3Dec(f.value(5));
        l.Atual = TextoToValor3Dec(f.value(6));
        l.Grupo = TextoToInteiro(f.value(7));
        l.CodigoPemu = TextoToInteiro(f.value(8));
        l.Vendeu = true;
        jaListados.insert(l.Produto);
        vendidos << l;
    }
    auto produtos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                         ModoAbertura::Leitura);
    const int64_t total = produtos ? produtos->quantidade() : 0;
    for (int64_t i = 0; i < total; ++i) {
        RegProduto p;
        if (!produtos->posicione(i) || !produtos->leia(p.dados())) continue;
        e.ProcessandoProgresso(int((i + 1) * 100 / total));
        if (p.leia<"DELETED">() || p.leia<"TIPO">() == 1 || jaListados.contains(p.chave())) continue;
        const int32_t grupo = ReturnProdutoGrupo(p);
        if (oculto(grupo)) continue;
        Linha l;
        l.Produto = p.chave();
        l.Descricao = p.leia<"DESCRICAO">();
        l.CodigoBarras = codigoBarrasEstoque(p);
        l.Preco = p.leia<"VENDAFINAL">();
        l.EstoqueAntes = l.Atual = p.leia<"ESTOQUEATUAL">();
        l.Grupo = grupo;
        l.CodigoPemu = p.leia<"CODIGOPEMU">();
        outros << l;
    }
    std::stable_sort(vendidos.begin(), vendidos.end(), [](const Linha& a, const Linha& b) {
        return a.Vendido != b.Vendido ? a.Vendido > b.Vendido : a.Descricao > b.Descricao;
    });
    std::stable_sort(outros.begin(), outros.end(),
                     [](const Linha& a, const Linha& b) { return a.Descricao < b.Descricao; });
    linhas_ = vendidos + outros;
    e.ProcessandoFechar();
    if (config_.Modo == 5) return;
    QStringList ordem;
    const QString arquivo = encontreArquivo(e.PastaShare, QStringLiteral("FECHINV.PEMU"));
    if (!CarregueListaComControle(arquivo, ordem, ConstantesVerificacao::ListaOpcoesP1,
                                  ConstantesVerificacao::ListaOpcoesP2)) {
        MostreMensagem(QString::fromUtf8("Arquivo contendo configurações para o fechamento de caixa por inventário NÃO "
                                         "validado (FECHINV.PEMU)!\rAvise ao gerente responsável!"));
        return;
    }
    GraveArquivoSGN(arquivo, ConstantesVerificacao::ListaOpcoesP1);
    int proxima = 0;
    for (int i = 1; i < ordem.size(); ++i) {
        const int32_t codigo = TextoToInteiro(ordem[i].split(FeEstoque, Qt::SkipEmptyParts).value(0));
        for (int r = proxima; r < linhas_.size(); ++r)
            if (linhas_[r].CodigoPemu == codigo) {
                linhas_.swapItemsAt(proxima++, r);
                break;
            }
    }
}

QString ContagemEstoque::FechamentoInventarioInfo() const {
    if (config_.ItensObrigatorios <= 0) return {};
    return QString::fromUtf8("ATENÇÃO: Informe o estoque atual dos ") +
           QString::number(std::min<qsizetype>(config_.ItensObrigatorios, linhas_.size())) +
           QString::fromUtf8(" primeiros ítens.");
}

bool ContagemEstoque::DigiteContagem(int linha, const QString& texto) {
    if (linha < 0 || linha >= linhas_.size()) return false;
    atual_ = linha;
    if (texto.trimmed().isEmpty()) {
        EmitaBipe();
        MostreMensagem(QString::fromUtf8("ATENÇÃO\rSaldo NÃO informado - Faça a contagem do estoque deste produto e "
                                         "informe o saldo atual!"));
        return false;
    }
    Linha& l = linhas_[linha];
    const Valor contado = TextoToValor(texto);
    l.Contado = milharEstoque(contado);
    l.Digitado = true;
    const Valor d = contado - (l.EstoqueAntes - l.Vendido);
    l.Diferenca = d.bruto() > 0 ? QStringLiteral("+") + milharEstoque(d) : d.bruto() < 0 ? milharEstoque(d) : QString();
    if (linha + 1 < linhas_.size()) atual_ = linha + 1;
    return true;
}

bool ContagemEstoque::btnNextClick() {
    if (config_.Margem.bruto() > 0) {
        for (int i = 0; i < linhas_.size(); ++i) {
            const Valor d = TextoToValor(QString(linhas_[i].Diferenca).remove(QLatin1Char('+')));
            if ((d.bruto() < 0 ? -d : d) <= config_.Margem) continue;
            EmitaBipe();
            MostreMensagem(QString::fromUtf8("ATENÇÃO\r\rA diferença apurada na venda do produto ") +
                           linhas_[i].Descricao +
                           QString::fromUtf8(" ultrapassou a margem de segurança estabelecida de ") +
                           ValorToTextoMilhar(3, config_.Margem) +
                           QString::fromUtf8(" unidades. Faça uma nova contagem desde produto para confirmar o valor "
                                             "digitado!"));
            atual_ = i;
            return false;
        }
    }
    if (config_.ItensObrigatorios > 0) {
        const int n = int(std::min<qsizetype>(config_.ItensObrigatorios, linhas_.size()));
        int contados = 0;
        while (contados < linhas_.size() && linhas_[contados].Digitado) ++contados;
        if (contados < n) {
            MostreMensagem(QString::fromUtf8("Para prosseguir será necessário informar o estoque atual dos ") +
                           QString::number(n) + QString::fromUtf8(" primeiros ítens!"));
            return false;
        }
    }
    return true;
}

QStringList ContagemEstoque::LinhasFalta() const {
    QStringList falta;
    for (const Linha& l : linhas_)
        if (l.Diferenca.startsWith(QLatin1Char('-')) && l.Produto > 0)
            falta << FeEstoque + QString::number(l.Produto) + FeEstoque + FeEstoque + l.Diferenca.mid(1) + FeEstoque;
    return falta;
}
