#include "closing/relatorio/relatorio_caixa.h"

#include "coupon/cupons_cancelados.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_vale_frete.h"
#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/sangrias.h"
#include "cash/movimentos/saques_frota.h"
#include "cash/relatorio/leitura_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cupom_registros.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_recebimentos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "dfe/nfe/danfe_nfe.h"
#include "payment/vales/emissao_vales.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QUuid>

#include <algorithm>

using namespace relatorio_caixa;

namespace {

// Records of other areas read only here.
struct LayoutReceitaRelatorio {
    static constexpr int Tamanho = 116;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"RESERVADO1", 4, campo::Bytes(20)},
        {"TIPO_RECEITA", 24, campo::Int32},
        {"RESERVADO2", 28, campo::Bytes(15)},
        {"OBSERVACAO", 43, campo::Texto(40)},
        {"FORMAPG", 84, campo::Int32},
        {"RESERVADO3", 88, campo::Bytes(4)},
        {"DEPOSITO", 92, campo::Texto(10)},
        {"RESERVADO4", 103, campo::Bytes(1)},
        {"VALOR", 104, campo::Moeda},
        {"CODPEMU_FUNCIONARIO", 112, campo::Int32},
    };
};
using RegReceitaRelatorio = Registro<LayoutReceitaRelatorio>;

struct LayoutTipoReceitaRelatorio {
    static constexpr int Tamanho = 44;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"RESERVADO", 4, campo::Bytes(8)},
        {"DESCRICAO", 12, campo::Texto(31)},
    };
};
using RegTipoReceitaRelatorio = Registro<LayoutTipoReceitaRelatorio>;

struct LayoutPagamentoClienteRelatorio {
    static constexpr int Tamanho = 112;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DATA", 4, campo::Texto(10)},
        {"HORA", 15, campo::Texto(5)},
        {"RESERVADO1", 21, campo::Bytes(11)},
        {"CLIENTE", 32, campo::Texto(47)},
        {"FORMAPG", 80, campo::Int32},
        {"RESERVADO2", 84, campo::Bytes(20)},
        {"VALOR", 104, campo::Moeda},
    };
};
using RegPagamentoClienteRelatorio = Registro<LayoutPagamentoClienteRelatorio>;

const QChar SepRelatorio(0xFE);

QString pdvRelatorio(const char* nome) { return caminho(frmMain().PastaPDV, QString::fromLatin1(nome)); }
QString dadosRel(const char* nome) { return caminho(frmMain().PastaDados, QString::fromLatin1(nome)); }

QString mil2(Valor v) { return ValorToTextoMilhar(2, v); }
QString mil3(Valor v) { return ValorToTextoMilhar(3, v); }

// The quantity of the per-description sales: no decimals when whole.
QString quantidadeSintetica(Valor q) { return ValorInteiro(q) ? ValorToTextoMilhar(0, q) : mil3(q); }

// The amount column of the payment-form lines: on a roll narrower than 48 columns the last
// column takes what the others leave.
int larguraValorFormas(int w) {
    const auto p = [w](int x) { return CalculePercentual(w, x); };
    if (w < 48) return qMax(4, w - (p(39) + p(21) + p(7) + 3));
    return w == 56 ? p(26) : w == 64 ? p(30) : p(28);
}

// A payment-form line laid out again: a description of 20 characters or more on a line of its
// own, the figures under it after the description column.
void disponhaLinhaForma(const QString& descricao, const QString& resto, int w, int larguraDescricao, QStringList& saida) {
    if (descricao.size() >= 20) {
        saida << AlinheTextoEsquerda(descricao, larguraDescricao);
        saida << ReturnEspacos(CalculePercentual(w, 39)) + u' ' + resto;
    } else {
        saida << AlinheTextoEsquerda(descricao, CalculePercentual(w, 39)) + u' ' + resto;
    }
}

}  // namespace

QStringList SaldoFinalFormasPagamento(const QList<LinhaSaldoForma>& formas, const QList<LinhaSaldoForma>& recebidos,
                                      const QList<LinhaSaldoForma>& trocos, int w, Valor& total) {
    QStringList saida;
    if (formas.isEmpty() || (recebidos.isEmpty() && trocos.isEmpty())) return saida;
    const auto mesma = [](const LinhaSaldoForma& a, const LinhaSaldoForma& b) {
        return a.descricao.compare(b.descricao, Qt::CaseInsensitive) == 0 && a.data == b.data;
    };
    QList<LinhaSaldoForma> saldo;
    QList<bool> recebidoUsado(recebidos.size(), false), trocoUsado(trocos.size(), false);
    for (const LinhaSaldoForma& f : formas) {
        if (f.valor <= Valor()) continue;
        LinhaSaldoForma l = f;
        for (int i = 0; i < recebidos.size(); ++i)
            if (!recebidoUsado[i] && mesma(f, recebidos[i])) {
                l.valor += recebidos[i].valor;
                recebidoUsado[i] = true;
                break;
            }
        for (int i = 0; i < trocos.size(); ++i)
            if (!trocoUsado[i] && mesma(f, trocos[i])) {
                l.valor -= trocos[i].valor;
                trocoUsado[i] = true;
                break;
            }
        saldo << l;
    }
    for (int i = 0; i < recebidos.size(); ++i)
        if (!recebidoUsado[i]) saldo << recebidos[i];
    for (int i = 0; i < trocos.size(); ++i)
        if (!trocoUsado[i]) {
            LinhaSaldoForma l = trocos[i];
            l.valor = Valor() - l.valor;
            saldo << l;
        }
    const int larguraData = CalculePercentual(w, 21), larguraValor = CalculePercentual(w, 7) + larguraValorFormas(w) + 1;
    QStringList linhas;
    total = Valor();
    for (const LinhaSaldoForma& l : std::as_const(saldo)) {
        total += l.valor;
        linhas << AlinheTextoEsquerda(l.descricao, 50) + AlinheTextoEsquerda(DataValida(l.data) ? l.data : ReturnEspacos(10), larguraData) +
                      AlinheTextoDireita(ValorToTextoMilhar(2, l.valor), larguraValor);
    }
    if (!total.zero()) linhas.sort();
    for (const QString& l : std::as_const(linhas)) disponhaLinhaForma(l.left(50).trimmed(), l.mid(50), w, w, saida);
    if (total.zero()) return saida;
    saida.prepend(ReplicateTexto(QStringLiteral("-"), w));
    saida.prepend(AlinheTextoEsquerda(QString::fromUtf8("DESCRIÇÃO"), CalculePercentual(w, 39)) + u' ' +
                  AlinheTextoEsquerda(QStringLiteral("DATA"), larguraData) + u' ' + AlinheTextoDireita(QStringLiteral("TOTAL R$"), larguraValor - 1));
    saida.prepend(CentralizeTitulo(QStringLiteral("FORMAS DE PAGAMENTO: SALDO FINAL"), w));
    saida.prepend(ReturnEspacos(w));
    return saida;
}

QString OpcoesEfetivasRelatorio(const QString& opcoes) {
    QString o = opcoes + QString(OpcaoRelatorio::Quantidade, u'1');
    const auto liga = [&o](int p) { o[p - 1] = u'1'; };
    const auto ligada = [&o](int p) { return o[p - 1] == u'1'; };
    if (ligada(OpcaoRelatorio::Apuracao)) {
        liga(OpcaoRelatorio::FormasPagamento);
        liga(OpcaoRelatorio::RecebimentoFaturas);
        liga(OpcaoRelatorio::ReceitasSintetico);
        if (!ligada(OpcaoRelatorio::ProdutosAnalitico)) liga(OpcaoRelatorio::ProdutosSintetico);
        if (!ligada(OpcaoRelatorio::DespesasAnalitico)) liga(OpcaoRelatorio::DespesasSintetico);
    }
    return o;
}

QString LegendaOpcaoRelatorio(int posicao) {
    static const char* const legendas[OpcaoRelatorio::Quantidade] = {
        "Produtos comercializados (analítico)",
        "Encerrantes inicial e final dos bicos",
        "Formas de pagamento recebidas (analítico)",
        "Cheques relacionados",
        "Pagamento de clientes realizados",
        "Vendas a prazo (vales-cliente)",
        "Despesas registradas (analítico)",
        "Aferições realizadas",
        "Descontos registrados (analítico)",
        "Acréscimos registrados (analítico)",
        "Produtos comercializados por grupo",
        "Descontos registrados (sintético)",
        "Acréscimos registrados (sintético)",
        "Despesas registradas (sintético)",
        "",
        "Venda de combustíveis por bico + aferição (sintética)",
        "Produtos comercializados (sintético)",
        "Venda de combustíveis por bico + aferição (analítica)",
        "Receitas registradas (analítico)",
        "Receitas registradas (sintético)",
        "Vendas por funcionário",
        "Cheques-troco utilizados no caixa",
        "Cheques-troco disponíveis",
        "Totalização de cupons cancelados",
        "Recebimento de faturas",
        "Apuração/resultado do caixa",
        "Medição dos tanques",
        "Saques",
        "Vale-compra (Contra-vale) emitidos",
        "NFe com status DENEGADA",
    };
    if (posicao < 1 || posicao > OpcaoRelatorio::Quantidade) return {};
    return QString::fromUtf8(legendas[posicao - 1]);
}

QString OpcoesRelatorioSalvas() { return LeiaConfigArquivo(dadosRel("SYSTEM.INI"), QStringLiteral("RESUMO_CAIXA")); }

bool SalveOpcoesRelatorio(const QString& opcoes) {
    return GraveConfigArquivo(dadosRel("SYSTEM.INI"), QString::fromUtf8("Opções do resumo do caixa a serem impressas"),
                              QStringLiteral("RESUMO_CAIXA"), opcoes);
}

QString CentralizeTitulo(const QString& titulo, int largura) {
    const int l = int(titulo.size());
    const int a = largura / 2 - l / 2 - 2;
    QString r = ReplicateTexto(QStringLiteral("="), a) + QStringLiteral("( ") + titulo + QStringLiteral(" )") +
                ReplicateTexto(QStringLiteral("="), a);
    if (l % 2 == 1 && r.startsWith(u'=')) r.remove(0, 1);
    while (r.size() < largura) r.prepend(u'=');
    return r;
}

// --- The run ------------------------------------------------------------------------------------

struct RelatorioCaixa::Estado {
    RelatorioCaixa& rel;
    LeituraTurno& leitura;
    QStringList& saida;
    int32_t operador;
    bool bd;
    int w;
    QString op;
    QList<int32_t> cupons;  // sorted keys of the shift's sales
    QStringList valesFrete;  // the shift's freight-voucher exchanges, in entry order
    QList<RegLancamentoCaixa> lancamentos;
    // Totals between the sections.
    Valor vendas, recebido, recebidoAntesTroca, sangrias, despesas, outrasReceitas;
    QList<QPair<QString, Valor>> formasRecebidas;  // description, amount (for the cash result)
    QList<LinhaSaldoForma> linhasFormas;           // the forms' rows of a shift kept in the database
    Valor faturas;  // invoices the shift received

    bool ligada(int p) const { return op[p - 1] == u'1'; }
    bool todoTurno() const { return operador <= 0; }
    int P(int x) const { return CalculePercentual(w, x); }
    QString E(const QString& t, int n) const { return AlinheTextoEsquerda(t, n); }
    QString D(const QString& t, int n) const { return AlinheTextoDireita(t, n); }
    QString C(const QString& t) const { return CentralizeTexto(t, w); }
    QString branco() const { return ReturnEspacos(w); }
    QString traco() const { return ReplicateTexto(QStringLiteral("-"), w); }
    QString titulo(const char* t) const { return CentralizeTitulo(QString::fromUtf8(t), w); }
    // The fixed 48-column pieces of the movements, narrowed on a narrower roll.
    int fixa(int n) const { return n - qMax(0, 48 - w); }
    // On a roll narrower than 48 columns the rounded percentages overflow it: the last column
    // takes what the others leave.
    bool estreita() const { return w < 48; }
    int resto(int usados) const { return qMax(4, w - usados); }

    void vendasRealizadas();
    void vendasPorFuncionario();
    struct LinhaBico {
        int32_t indice, numero;
        QString descricao, sigla, produtoDesc;
        int32_t produto;
        Valor volume, valor, afericao;
    };
    QList<LinhaBico> linhasBicos();
    void combustivelPorBico();
    void bicoAnalitico();
    void encerrantesFinais();
    void formasPagamento();
    bool trocaValores(QStringList& bloco, Valor& saldo, bool& calculado);
    void pagamentosClientes();
    void vendasPrazo();
    void movimentosPorTipo(bool despesa, QStringList& destino);
    void afericoes();
    void chequesRelacionados();
    void descontosAcrescimos(bool desconto, bool sintetico);
    void sangriasSuprimentos(int16_t tipo);
    void chequesTroco(bool disponiveis);
    void recebimentoFaturas();
    void apuracao();
    void saquesClientes();
    void linhasDeOutraArea(const char* nome, const QStringList& linhas);
};

// Sections 1 to 3: the shift's items read once.
void RelatorioCaixa::Estado::vendasRealizadas() {
    struct LinhaProduto {
        int tipo = 0;
        QString descricao;
        Valor aliquota, preco, quantidade, valor, imposto;
        int unidade = 0;
    };
    struct LinhaGrupo {
        QString codigo, texto;
        Valor valor, imposto;
    };
    QMap<QString, LinhaProduto> produtos;  // in text order: kind, description, price, rate
    QMap<QString, LinhaGrupo> grupos;
    QMap<QString, LinhaProduto> sintetico;
    QStringList ordemSintetico;
    QList<int32_t> validos;
    int contados = 0;
    for (int32_t chave : cupons) {
        RegCupom cupom;
        if (!leitura.cupom(chave, cupom)) continue;
        if (CupomDenegado(cupom)) continue;
        validos << chave;
        for (const RegCupomProduto& item : leitura.itens(chave)) {
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() == 4) continue;
            const int tipo = item.leia<"TIPOITEM">();
            // The ICMS the item carries, as the legal files book it.
            const Valor aliquota = AliquotaICMSDoItem(item);
            const int32_t codigo = item.leia<"PRODUTO_COD">();
            QString desc;
            int unidade = 0;
            Valor preco;
            leitura.produto(codigo, desc, unidade, preco);
            QString figuracao = item.leia<"PRODUTO_FIGURACAO">().trimmed();
            if (figuracao.isEmpty()) figuracao = item.leia<"PRODUTO_DESC">().trimmed();
            if (figuracao.isEmpty()) figuracao = desc.trimmed();
            const Valor q = item.leia<"QUANTIDADE">(), total = item.leia<"TOTAL">();
            if (todoTurno()) {
                const QString chaveS = IntToStrZeros(2, tipo) + SepRelatorio + figuracao;
                LinhaProduto& s = sintetico[chaveS];
                if (s.descricao.isEmpty() && !ordemSintetico.contains(chaveS)) {
                    ordemSintetico << chaveS;
                    s.tipo = tipo;
                    s.descricao = figuracao;
                    s.unidade = unidade;
                }
                s.quantidade += tipo == 1 ? q : TextoToValor(ValorToTexto3Dec(q));
                s.valor += total;
            }
            if (!todoTurno() && int32_t(item.leia<"VENDEDOR_CODPEMU">()) != operador) continue;
            ++contados;
            // One tax per item, in cents, for every section: the product lines, the groups and both
            // totals add the same amounts, so no two totals of the same sales differ.
            const Valor imposto = aliquota != Valor() ? ArredondeValor(2, total.vezes(aliquota).divididoPor(Valor::deInteiro(100)))
                                                      : Valor();
            const Valor precoVenda = item.leia<"PRECO_VENDA">();
            const QString chaveP = IntToStrZeros(2, tipo) + SepRelatorio + figuracao + SepRelatorio +
                                   ValorToTexto3Dec(precoVenda) + SepRelatorio + ValorToTexto(aliquota) + SepRelatorio +
                                   QString::number(unidade);
            LinhaProduto& p = produtos[chaveP];
            p.tipo = tipo;
            p.descricao = figuracao;
            p.aliquota = aliquota;
            p.preco = precoVenda;
            p.unidade = unidade;
            p.quantidade += q;
            p.valor += total;
            p.imposto += imposto;
            if (tipo == 0 || tipo == 1 || tipo == 2) {
                const QString codigoGrupo = tipo == 1 ? QStringLiteral("0") : tipo == 0 ? QStringLiteral("1") : QStringLiteral("2");
                const QString texto = tipo == 1 ? QStringLiteral("COMBUSTIVEIS") : leitura.grupoProduto(codigo);
                LinhaGrupo& g = grupos[codigoGrupo + SepRelatorio + texto];
                g.codigo = codigoGrupo;
                g.texto = texto;
                g.valor += total;
                g.imposto += imposto;
            }
        }
    }
    cupons = validos;
    const bool secao1 = ligada(OpcaoRelatorio::ProdutosAnalitico), secao3 = ligada(OpcaoRelatorio::ProdutosPorGrupo);
    const bool secao2 = todoTurno() && ligada(OpcaoRelatorio::ProdutosSintetico);
    if (contados == 0) {
        if (secao1 || secao3) saida << C(QStringLiteral("*** NENHUMA VENDA FOI REALIZADA ***")) << branco();
        return;
    }
    const auto cabecalhoTipo = [&](int tipo) {
        if (tipo == 0) saida << C(QStringLiteral("*** PRODUTOS ***"));
        else if (tipo == 1) saida << C(QStringLiteral("*** COMBUSTIVEIS ***"));
        else if (tipo == 2) saida << C(QStringLiteral("*** SERVICOS ***"));
    };
    Valor somaValor, somaImposto;
    for (const LinhaProduto& p : std::as_const(produtos)) {
        somaValor += p.valor;
        somaImposto += p.imposto;
    }
    vendas = somaValor;
    if (secao1) {
        saida << titulo("VENDAS REALIZADAS");
        saida << E(QStringLiteral("DESCRICAO DO PRODUTO/SERVICO"), P(78)) + D(QStringLiteral("ALIQUOTA"), P(22));
        saida << D(QStringLiteral("R$ VENDA"), P(25)) + D(QStringLiteral("QDE"), P(27)) + D(QStringLiteral("R$ TOTAL"), P(27)) +
                     D(QStringLiteral("IMPOSTO"), P(21));
        saida << traco();
        int tipoAnterior = -1;
        for (const LinhaProduto& p : std::as_const(produtos)) {
            if (p.tipo != tipoAnterior) cabecalhoTipo(p.tipo);
            tipoAnterior = p.tipo;
            QString aliquota;
            if (p.aliquota > Valor()) aliquota = ValorToTexto(p.aliquota) + u'%';
            else if (p.tipo == 0 || p.tipo == 1) aliquota = QStringLiteral("S.T");
            else if (p.tipo == 2) aliquota = QStringLiteral("N.I");
            saida << E(p.descricao, P(66)) + D(aliquota, P(34));
            saida << D(mil3(p.preco), P(25)) + D(mil3(p.quantidade), P(27)) + D(mil2(p.valor), P(27)) + D(mil2(p.imposto), P(21));
        }
        saida << traco();
        saida << E(QStringLiteral("TOTAL GERAL"), P(48)) + D(QStringLiteral("R$ TOTAL"), P(31)) + D(QStringLiteral("IMPOSTO"), P(21));
        QString emitidos;
        if (todoTurno())
            emitidos = cupons.size() < 2 ? QStringLiteral("1 CF EMITIDO") : QString::number(cupons.size()) + QStringLiteral(" CFS EMITIDOS");
        saida << (E(emitidos, P(48)) + D(mil2(somaValor), P(31)) + D(mil2(somaImposto), P(21))).left(w);
        saida << branco() << branco();
    }
    if (secao2) {
        Valor total;
        saida << titulo("VENDAS REALIZADAS");
        saida << D(QStringLiteral("QUANTIDADE"), P(25)) + u' ' + E(QStringLiteral("DESCRICAO"), P(39)) + u' ' +
                     D(QStringLiteral("VENDA R$"), estreita() ? resto(P(25) + P(39) + 2) : w == 48 ? P(31) : P(33));
        saida << traco();
        QStringList unidades;
        QHash<QString, QPair<Valor, Valor>> porUnidade;
        int tipoAnterior = -1;
        for (const LinhaProduto& s : std::as_const(sintetico)) {
            if (s.tipo != tipoAnterior) cabecalhoTipo(s.tipo);
            tipoAnterior = s.tipo;
            const QString sigla = ReturnSiglaUnidade(s.unidade).toUpper();
            saida << D(quantidadeSintetica(s.quantidade), P(21)) + u' ' + E(sigla, P(3)) + u' ' + E(s.descricao, P(44)) +
                         D(mil2(s.valor), estreita() ? resto(P(21) + P(3) + P(44) + 2) : w == 56 ? P(26) : P(30));
            if (!unidades.contains(sigla)) unidades << sigla;
            porUnidade[sigla].first += s.quantidade;
            porUnidade[sigla].second += s.valor;
            total += s.valor;
        }
        saida << QStringLiteral("TOTAIS") + ReplicateTexto(QStringLiteral("-"), w - 6);
        for (const QString& u : unidades)
            saida << D(quantidadeSintetica(porUnidade[u].first), P(21)) + u' ' + E(u, P(3)) + ReturnEspacos(P(45)) +
                         D(mil2(porUnidade[u].second), w == 56 ? P(28) : P(30));
        saida << traco();
        const int e = w == 56 || w == 64 ? P(50) : P(49);
        const int d = w == 56 ? P(52) : P(50);
        saida << E(QStringLiteral("TOTAL GERAL"), e) + D(ValorToTexto(total), d);
        saida << branco();
        if (!secao1) vendas = total;
    }
    if (secao3 && !grupos.isEmpty()) {
        const int a = w == 48 ? P(56) : P(41), b = P(19), c = w == 48 ? P(25) : P(40);
        saida << titulo("VENDAS POR GRUPO");
        saida << E(QStringLiteral("GRUPO"), a) + D(QStringLiteral("TOTAL R$"), b) + D(QStringLiteral("IMPOSTO R$"), c);
        saida << traco();
        Valor tv, ti;
        for (const LinhaGrupo& g : std::as_const(grupos)) {
            saida << E(g.texto, a) + D(mil2(g.valor), b) + D(mil2(g.imposto), c);
            tv += g.valor;
            ti += g.imposto;
        }
        saida << traco();
        saida << ReturnEspacos(a) + D(mil2(tv), b) + D(mil2(ti), c);
        saida << branco() << branco();
    }
}

void RelatorioCaixa::Estado::vendasPorFuncionario() {
    struct Vendedor {
        int32_t codigoPemu = 0, codigo = 0;
        QString nome;
        Valor combustivel, outros;
    };
    QMap<int32_t, Vendedor> porCodigo;
    QList<int32_t> ordem;
    for (int32_t chave : std::as_const(cupons)) {
        RegCupom cupom;
        if (!leitura.cupom(chave, cupom) || CupomDenegado(cupom)) continue;
        for (const RegCupomProduto& item : leitura.itens(chave)) {
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() == 4) continue;
            const int32_t codigo = item.leia<"VENDEDOR_CODPEMU">();
            if (!porCodigo.contains(codigo)) {
                Vendedor v;
                v.codigoPemu = codigo;
                leitura.funcionarioPemu(codigo, v.nome, v.codigo);
                porCodigo.insert(codigo, v);
                ordem << codigo;
            }
            Vendedor& v = porCodigo[codigo];
            (item.leia<"TIPOITEM">() == 1 ? v.combustivel : v.outros) += item.leia<"TOTAL">();
        }
    }
    if (ordem.isEmpty()) return;
    QList<Vendedor> linhas;
    for (int32_t c : std::as_const(ordem)) linhas << porCodigo[c];
    std::stable_sort(linhas.begin(), linhas.end(), [](const Vendedor& a, const Vendedor& b) { return a.nome < b.nome; });
    const int u = w == 48 ? 18 : 16, v = w == 48 ? 19 : w == 56 ? 21 : 23;
    const int r = w == 48 || w == 56 ? 19 : w == 64 ? 22 : 23;
    // The narrow roll: three amounts of 19 % and the name in what is left.
    const int valorN = P(19), nomeN = resto(3 + 4 + 3 * valorN);
    const int codW = estreita() ? 3 : P(5), nomeW = estreita() ? nomeN : P(31);
    const int combW = estreita() ? valorN : P(17), combCab = estreita() ? valorN : P(u);
    const int totalW = estreita() ? valorN : P(r), totalCab = estreita() ? valorN : P(v);
    saida << titulo("VENDAS POR FUNCIONARIO");
    saida << E(QStringLiteral("COD"), codW) + u' ' + E(QStringLiteral("NOME"), nomeW) + u' ' + D(QStringLiteral("COMB R$"), combCab) +
                 u' ' + D(QStringLiteral("P/S R$"), P(19)) + u' ' + D(QStringLiteral("TOTAL R$"), totalCab);
    saida << traco();
    Valor tc, tg;
    for (const Vendedor& x : std::as_const(linhas)) {
        saida << IntToStrZeros(3, x.codigo) + u' ' + E(x.nome, nomeW) + u' ' + D(mil2(x.combustivel), combW) + u' ' +
                     D(mil2(x.outros), P(19)) + u' ' + D(mil2(x.combustivel + x.outros), totalW);
        tc += x.combustivel;
        tg += x.combustivel + x.outros;
    }
    saida << traco();
    saida << (estreita() ? E(QStringLiteral("TOTAL GERAL:"), 4 + nomeW) : E(QStringLiteral("TOTAL GERAL:"), P(31)) + ReturnEspacos(5)) +
                 D(mil2(tc), combW) + u' ' + ReturnEspacos(P(19)) + u' ' + D(mil2(tg), totalW);
    saida << branco();
}

// The fuel of the shift's coupons per nozzle, with the calibrations of the nozzles that sold.
QList<RelatorioCaixa::Estado::LinhaBico> RelatorioCaixa::Estado::linhasBicos() {
    QList<LinhaBico> linhas;
    QHash<int32_t, int> posicao;
    const auto linhaDe = [&](int32_t indice) -> LinhaBico& {
        auto i = posicao.constFind(indice);
        if (i != posicao.constEnd()) return linhas[*i];
        posicao.insert(indice, int(linhas.size()));
        linhas << LinhaBico{indice, 0, {}, {}, {}, 0, {}, {}, {}};
        return linhas.last();
    };
    for (int32_t chave : std::as_const(cupons))
        for (const RegCupomProduto& item : leitura.itens(chave)) {
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() != 1) continue;
            LinhaBico& l = linhaDe(item.leia<"BICO_COD">());
            l.volume += item.leia<"QUANTIDADE">();
            l.valor += item.leia<"TOTAL">();
        }
    if (linhas.isEmpty()) return linhas;
    ArquivoChave afericoes(pdvRelatorio("AFERICAO.DAT"), RegAfericao::Tamanho);
    for (const QByteArray& b : afericoes.todos(leitura.turno())) {
        const RegAfericao a = RegAfericao::deBytes(b);
        linhaDe(a.leia<"BICO">()).afericao += a.leia<"VOLUME">();
    }
    QList<LinhaBico> achadas;
    for (LinhaBico& l : linhas) {
        const Bico b = leitura.bico(l.indice);
        if (!b.achado) {
            MostreMensagem(QString::fromUtf8("Erro ao ler informações do bico indexfield ") + QString::number(l.indice) +
                           QString::fromUtf8("! Verifique o computador quanto a problemas no disco rígido!"));
            continue;
        }
        l.numero = b.numero;
        l.descricao = b.descricao;
        l.sigla = b.sigla;
        l.produto = b.produto;
        QString desc;
        int unidade = 0;
        Valor preco;
        l.produtoDesc = leitura.produto(b.produto, desc, unidade, preco)
                            ? desc
                            : QStringLiteral("PRODUTO CODIGO BD ") + QString::number(b.produto) + QStringLiteral(" NAO ENCONTRADO");
        achadas << l;
    }
    std::stable_sort(achadas.begin(), achadas.end(), [](const LinhaBico& a, const LinhaBico& b) { return a.numero < b.numero; });
    return achadas;
}

void RelatorioCaixa::Estado::combustivelPorBico() {
    const QList<LinhaBico> linhas = linhasBicos();
    if (linhas.isEmpty()) return;
    const int valorW = estreita() ? resto(P(14) + P(22) + P(25) + 6) : w == 48 ? P(25) : w == 56 ? P(28) : P(30);
    saida << titulo("VENDA DE COMBUSTIVEIS POR BICO");
    if (estreita())
        saida << QStringLiteral("N. ") + E(QStringLiteral("COMB."), P(14)) + u' ' + D(QStringLiteral("AFERICAO"), P(22)) + u' ' +
                     D(QStringLiteral("VOLUME"), P(25)) + u' ' + D(QStringLiteral("VALOR R$"), valorW);
    else
        saida << QStringLiteral("N. ") + E(QStringLiteral("COMB."), P(12)) + D(QStringLiteral("AFERICAO"), w == 48 ? P(27) : P(25)) +
                     u' ' + D(QStringLiteral("VOLUME"), P(25)) + u' ' + D(QStringLiteral("VALOR R$"), valorW);
    saida << traco();
    Valor ta, tv, tr;
    for (const LinhaBico& l : linhas) {
        saida << IntToStrZeros(2, l.numero) + u' ' + E(l.sigla, P(14)) + u' ' + D(mil3(l.afericao), P(22)) + u' ' +
                     D(mil3(l.volume), P(25)) + u' ' + D(mil2(l.valor), valorW);
        ta += l.afericao;
        tv += l.volume;
        tr += l.valor;
    }
    const bool largas = w == 48 || w == 56 || w == 64;
    saida << traco();
    if (estreita())
        saida << ReturnEspacos(P(14) + 4) + D(mil3(ta), P(22)) + u' ' + D(mil3(tv), P(25)) + u' ' + D(mil2(tr), valorW);
    else
        saida << ReturnEspacos(w == 56 || w == 64 ? P(13) : P(15)) + D(mil3(ta), largas ? P(31) : P(27)) + u' ' +
                     D(mil3(tv), w == 48 ? P(25) : w == 56 || w == 64 ? P(27) : P(26)) + u' ' +
                     D(mil2(tr), w == 48 ? P(25) : w == 56 || w == 64 ? P(27) : P(30));
    saida << branco() << branco();
}

void RelatorioCaixa::Estado::bicoAnalitico() {
    struct Encerrante {
        Valor inicial, final, preco;
    };
    QHash<int32_t, Encerrante> encerrantes;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(leitura.turno(), t)) {
        if (!DataValida(t.leia<"DATA_FECHAMENTO">())) {
            const QString lista = t.leia<"BICOS">(0) + t.leia<"BICOS">(1);
            for (const QString& parte : lista.split(u']', Qt::SkipEmptyParts)) {
                const int32_t indice = TextoToInteiro(parte.mid(1));
                const Bico b = leitura.bico(indice);
                Encerrante e;
                if (b.achado) {
                    QString desc;
                    int unidade = 0;
                    e.inicial = b.inicial;
                    e.final = b.atual;
                    leitura.produto(b.produto, desc, unidade, e.preco);
                }
                encerrantes.insert(indice, e);
            }
        } else {
            for (const RegEncerranteCaixa& r : EncerrantesDoCaixa(leitura.turno()))
                encerrantes.insert(r.leia<"IndexBico">(),
                                   Encerrante{r.leia<"EncerranteInicial">(), r.leia<"EncerranteFinal">(), r.leia<"PrecoUnitario">()});
        }
    }
    const QList<LinhaBico> linhas = linhasBicos();
    if (linhas.isEmpty()) return;
    // The calibrated volume keeps its three decimals even on the narrow roll.
    const int a = qMax(CalculePercentual(w, w == 48 ? 16 : w == 56 ? 14 : 12), 7);
    const int b = estreita() ? resto(a + P(27) + P(28)) : P(w == 48 ? 29 : w == 56 ? 31 : 33);
    saida << titulo("VENDA POR BICO ANALITICO");
    saida << E(QStringLiteral("BICO"), P(30)) + D(QStringLiteral("ENC. INICIAL"), P(29)) + D(QStringLiteral("ENC. FINAL"), P(29));
    saida << E(QStringLiteral("AFERICAO"), P(20)) + D(QStringLiteral("VENDA R$"), P(25)) + D(QStringLiteral("VOLUME"), P(27)) +
                 D(QStringLiteral("TOTAL R$"), P(28));
    saida << traco();
    Valor ta, tv, tr;
    for (const LinhaBico& l : linhas) {
        Valor preco;
        auto e = encerrantes.constFind(l.indice);
        if (e != encerrantes.constEnd()) {
            saida << E(IntToStrZeros(2, l.numero), P(30)) + D(mil3(e->inicial), P(29)) + D(mil3(e->final), P(29));
            preco = e->preco;
        } else {
            // Without the shift's totalizers the nozzle's own product price, never a neighbour's.
            QString desc;
            int unidade = 0;
            leitura.produto(l.produto, desc, unidade, preco);
        }
        saida << D(ValorToTexto3Dec(l.afericao), a) + D(mil3(preco), b) + D(ValorToTexto3Dec(l.volume), P(27)) +
                     D(ValorToTexto(l.valor), P(28));
        ta += l.afericao;
        tv += l.volume;
        tr += l.valor;
    }
    saida << traco();
    saida << D(ValorToTexto3Dec(ta), a) + ReturnEspacos(b) + D(ValorToTexto3Dec(tv), P(27)) + D(ValorToTexto(tr), P(28));
    saida << branco();
}

void RelatorioCaixa::Estado::encerrantesFinais() {
    QStringList linhas;
    const int ultima = w == 56 ? P(37) : P(33);
    for (const RegEncerranteCaixa& r : EncerrantesDoCaixa(leitura.turno())) {
        const Bico b = leitura.bico(r.leia<"IndexBico">());
        if (!b.achado) continue;
        const Valor sistema = r.leia<"EncerranteSistema">(), final = r.leia<"EncerranteFinal">();
        linhas << E(QStringLiteral("[") + IntToStrZeros(3, b.numero) + QStringLiteral("] ") + b.descricao, w);
        linhas << E(D(mil3(r.leia<"EncerranteInicial">()), P(30)) + u' ' + D(mil3(sistema), P(33)) + u' ' + D(mil3(final), ultima), w);
        if (final != sistema) linhas << D(QString::fromUtf8("DIFERENÇA: ") + D(mil3(final - sistema), P(32)), w);
    }
    if (linhas.isEmpty()) return;
    saida << titulo("ENCERRANTES FINAIS");
    saida << QStringLiteral("COD.  ") + E(QString::fromUtf8("DESCRIÇÃO DO BICO"), w - 6);
    saida << D(QStringLiteral("ENC.INICIAL"), P(30)) + u' ' + D(QStringLiteral("ENC.AUTOMACAO"), P(33)) + u' ' +
                 D(QStringLiteral("ENC.BICO"), ultima);
    saida << traco() << linhas << branco();
}

void ImprimaTrocoValeFrete(const QStringList& codigos, QStringList& linhas) {
    linhas.clear();
    if (codigos.isEmpty()) return;
    ArquivoChave trocos(pdvRelatorio("W6169123A.TRC"), RegTrocoValeFrete::Tamanho);
    if (!trocos.aberto()) return;
    Valor total;
    for (const QString& codigo : codigos)
        for (const QByteArray& b : trocos.todos(codigo.toInt())) {
            const RegTrocoValeFrete t = RegTrocoValeFrete::deBytes(b);
            if (!t.leia<"DELETED">() && t.leia<"TIPO">() != 1) total += t.leia<"VALOR">();
        }
    if (total <= Valor()) return;
    linhas << QStringLiteral("====( TROCO RECEBIMENTO VALE-FRETE )====") << ReturnEspacos(40)
           << AlinheTextoEsquerda(QStringLiteral("CHEQUE-TROCO"), 20) + AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTexto(total), 20)
           << ReturnEspacos(40);
}

void RelatorioCaixa::Estado::formasPagamento() {
    struct Grupo {
        int32_t forma = 0;
        QString data;
        Valor valor;
        int quantidade = 0;
    };
    QList<Grupo> grupos;
    const auto some = [&grupos](int32_t forma, const QString& data, Valor v) {
        for (Grupo& g : grupos)
            if (g.forma == forma && g.data == data) {
                g.valor += v;
                ++g.quantidade;
                return;
            }
        grupos << Grupo{forma, data, v, 1};
    };
    QHash<int32_t, QPair<QString, int>> formas;
    const auto forma = [&](int32_t indice) {
        auto i = formas.constFind(indice);
        if (i != formas.constEnd()) return *i;
        QString desc;
        int tipo = 0;
        if (!leitura.forma(indice, desc, tipo)) desc = QString::fromUtf8("(NÃO IDENTIFICADA)");
        formas.insert(indice, {desc, tipo});
        return formas[indice];
    };
    Valor recebidoAqui, troco;
    for (const RegLancamentoCaixa& l : std::as_const(lancamentos)) {
        if (!todoTurno() && l.leia<"OPERADOR">().parteInteira() != operador) continue;
        const int32_t tipo = l.leia<"TIPO">();
        if (tipo != TipoLancamento::Venda && tipo != TipoLancamento::PagamentoConta) continue;
        RegCupom cupom;
        if (!leitura.cupom(l.leia<"CODIGO_TIPO">(), cupom) || CupomDenegado(cupom) || cupom.leia<"CANCELADO">()) continue;
        Valor pagos;
        for (int i = 0; i < 4; ++i) {
            const int32_t f = l.leia<"FORMAPG">(i);
            if (f <= 0) continue;
            if (rel.SangriaColetaAtiva && forma(f).second == 1) continue;
            some(f, l.leia<"DEPOSITO">(i).trimmed(), l.leia<"VALOR_FORMAPG">(i));
            pagos += l.leia<"VALOR_FORMAPG">(i);
        }
        if (pagos > l.leia<"VALOR">()) troco += pagos - l.leia<"VALOR">();
        recebidoAqui += pagos;
    }
    ArquivoChave receitas(pdvRelatorio("W6169194.DAT"), RegReceitaRelatorio::Tamanho);
    for (const QByteArray& b : receitas.todos(leitura.turno())) {
        const RegReceitaRelatorio r = RegReceitaRelatorio::deBytes(b);
        if (!todoTurno() && r.leia<"CODPEMU_FUNCIONARIO">() != operador) continue;
        some(r.leia<"FORMAPG">(), r.leia<"DEPOSITO">().trimmed(), r.leia<"VALOR">());
        recebidoAqui += r.leia<"VALOR">();
    }
    const int valorW = larguraValorFormas(w);
    QStringList linhas;
    bool trocoDescontado = false;
    for (Grupo& g : grupos) {
        const QPair<QString, int> f = forma(g.forma);
        Valor valor = g.valor;
        if (f.second == 1 && !trocoDescontado) {
            valor -= troco;
            trocoDescontado = true;
        }
        if (rel.SangriaColetaAtiva && f.second == 1) {
            recebidoAqui -= valor;
            continue;
        }
        const QString data = DataValida(g.data) ? g.data : ReturnEspacos(10);
        linhas << E(f.first, 50) + E(data, P(21)) + u' ' + E(D(QString::number(g.quantidade), 3), P(7)) + u' ' + D(mil2(valor), valorW);
        formasRecebidas << qMakePair(f.first.trimmed(), valor);
        if (bd) linhasFormas << LinhaSaldoForma{f.first.trimmed(), data, g.quantidade, valor};
    }
    if (!trocoDescontado) troco = Valor();
    linhas.sort();
    QStringList saidaFormas;
    for (const QString& l : std::as_const(linhas)) {
        const QString desc = l.left(50).trimmed(), resto = l.mid(50);
        if (desc.size() >= 20) {
            saidaFormas << E(desc, P(39));
            saidaFormas << ReturnEspacos(P(39)) + u' ' + resto;
        } else {
            saidaFormas << E(desc, P(39)) + u' ' + resto;
        }
    }
    if (troco > Valor()) recebidoAqui -= troco;
    QStringList trocoValesFrete;
    ImprimaTrocoValeFrete(valesFrete, trocoValesFrete);
    saida << trocoValesFrete;
    saida << titulo("FORMAS DE PAGAMENTO RECEBIDAS");
    saida << E(QString::fromUtf8("DESCRIÇÃO"), P(39)) + u' ' + E(QString::fromUtf8("DT.DEPÓSIT"), P(21)) + u' ' + E(QStringLiteral("QDE"), P(7)) +
                 u' ' + D(QStringLiteral("TOTAL R$"), valorW);
    saida << traco();
    recebido = recebidoAntesTroca = recebidoAqui;
    if (!saidaFormas.isEmpty()) {
        saida << saidaFormas << traco();
        saida << D(QStringLiteral("TOTAL RECEBIDO:") + D(mil2(recebidoAqui), P(25)), w);
        // The value exchanges of the whole shift, and the balance per form after them.
        QStringList bloco;
        Valor saldo;
        bool calculado = false;
        if (rel.TrocaValoresAtiva && trocaValores(bloco, saldo, calculado)) {
            saida << bloco;
            if (calculado) recebidoAqui = saldo;
        }
    } else if (!rel.SangriaColetaAtiva) {
        saida << C(QStringLiteral("NENHUMA FORMA DE PAGAMENTO RECEBIDA"));
    }
    // The withdrawals of the shift after the forms: always with the collection feature, only
    // under printed forms without it.
    if (rel.SangriaColetaAtiva || !saidaFormas.isEmpty()) {
        QList<RegSangria> lista;
        LeiaSangriasTurno(leitura.turno(), 0, lista);
        Valor total;
        int n = 0;
        for (const RegSangria& s : std::as_const(lista)) {
            if (s.leia<"DELETED">() != 0 || s.leia<"TIPO">() != 0) continue;
            if (!todoTurno() && s.leia<"CODPEMU_FUNCIONARIO">() != operador) continue;
            total += s.leia<"VALOR">();
            ++n;
        }
        if (n > 0) {
            const int rotulo = fixa(28);
            saida << traco();
            saida << E(rel.SangriaColetaAtiva ? QStringLiteral("SANGRIA (DINHEIRO)") : QStringLiteral("(-) SANGRIA(s)"), rotulo) +
                         D(QString::number(n), 6) + D(ValorToTexto(total), 14);
            if (rel.SangriaColetaAtiva && despesas > Valor())
                saida << E(QStringLiteral("DESPESA(S)*"), rotulo) + ReturnEspacos(6) + D(ValorToTexto(despesas), 14);
            saida << traco();
            if (rel.SangriaColetaAtiva) sangrias = total;
            const Valor final = rel.SangriaColetaAtiva ? recebidoAqui + total : recebidoAqui - total;
            saida << D(QStringLiteral("TOTAL FINAL:") + D(ValorToTexto(final), 12), w);
        }
    }
    saida << branco();
}

// The shift's value exchanges, received and given back per form and day, from the server
// database; false, with nothing, when there were none.
bool RelatorioCaixa::Estado::trocaValores(QStringList& bloco, Valor& saldo, bool& calculado) {
    calculado = false;
    const int32_t turno = leitura.turno();
    if (turno <= 0 || !BD().FB_ConexaoSERVERAtivada()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const auto parte = [](int tipo, const char* tabela) {
        return QStringLiteral("select %1 as TIPO, L.FORMAPG_MAIN_ID, max(L.FORMAPG_MAIN_CODIGO) as CODIGO, M.DATA_MOVIMENTO, "
                              "count(*) as QTD, sum(L.VALOR) as VALOR from %2 L inner join TROCA_VALORES_MAIN M on "
                              "L.TROCA_VALORES_MAIN_ID = M.INDEXFIELD where M.COD_CAIXA = :CAIXA group by M.DATA_MOVIMENTO, "
                              "L.FORMAPG_MAIN_ID")
            .arg(tipo)
            .arg(QLatin1String(tabela));
    };
    q->definaSQL(parte(1, "TROCA_VALORES_RECEBIMENTOS") + QStringLiteral(" union all ") + parte(2, "TROCA_VALORES_TROCO") +
                 QStringLiteral(" order by 1, 4, 2"));
    q->parametro(QStringLiteral("CAIXA"), turno);
    if (!q->abra()) return false;
    const int valorW = larguraValorFormas(w);
    QStringList linhasRecebidos, linhasTrocos;
    QList<LinhaSaldoForma> recebidos, trocos;
    for (; !q->eof(); q->proximo()) {
        const int32_t forma = q->campo(QStringLiteral("FORMAPG_MAIN_ID")).inteiro();
        const int32_t codigo = q->campo(QStringLiteral("CODIGO")).inteiro();
        // The special forms by their identification code (some stations stored it as the form).
        const auto especial = [&](int32_t c) { return forma == c || codigo == c; };
        QString descricao;
        if (especial(995)) descricao = QStringLiteral("VALE COMPRA");
        else if (especial(996)) descricao = QStringLiteral("CHEQUE-TROCO");
        else if (especial(998)) descricao = QStringLiteral("VALE FRETE");
        else if (especial(999)) descricao = ReturnDescricaoValeCliente();
        else descricao = ReturnDescricaoFormaPagamento(forma);
        descricao = descricao.trimmed();
        const QString data = DiaSerialToData(q->campo(QStringLiteral("DATA_MOVIMENTO")).inteiro());
        const int quantidade = q->campo(QStringLiteral("QTD")).inteiro();
        const Valor valor = q->campo(QStringLiteral("VALOR")).valor();
        const QString resto = E(data, P(21)) + u' ' + E(QString::number(quantidade), P(7)) + u' ' + D(mil2(valor), valorW);
        const bool recebido = q->campo(QStringLiteral("TIPO")).inteiro() == 1;
        disponhaLinhaForma(descricao, resto, w, w, recebido ? linhasRecebidos : linhasTrocos);
        (recebido ? recebidos : trocos) << LinhaSaldoForma{descricao, data, quantidade, valor};
    }
    q->feche();
    if (linhasRecebidos.isEmpty() && linhasTrocos.isEmpty()) return false;
    bloco << branco() << titulo("TROCA DE VALORES REALIZADAS") << QStringLiteral("TIPO");
    bloco << E(QString::fromUtf8("DESCRIÇÃO"), P(39)) + u' ' + E(QStringLiteral("DATA"), P(21)) + u' ' + E(QStringLiteral("QDE"), P(7)) +
                 u' ' + D(QStringLiteral("TOTAL R$"), valorW);
    bloco << traco() << QStringLiteral("RECEBIDOS:") << linhasRecebidos << branco() << QStringLiteral("TROCO:") << linhasTrocos;
    const QStringList saldoLinhas = SaldoFinalFormasPagamento(linhasFormas, recebidos, trocos, w, saldo);
    if (!saldoLinhas.isEmpty()) {
        calculado = true;
        bloco << saldoLinhas << traco() << D(QStringLiteral("SALDO FINAL RECEBIDO:") + D(mil2(saldo), P(25)), w);
    }
    return true;
}

void RelatorioCaixa::Estado::pagamentosClientes() {
    QStringList linhas;
    ArquivoChave arquivo(pdvRelatorio("PGTO_CLIENTE.DAT"), RegPagamentoClienteRelatorio::Tamanho);
    struct Pagamento {
        QString cliente, data, hora, forma;
        Valor valor;
    };
    QList<Pagamento> lista;
    for (const QByteArray& b : arquivo.todos(leitura.turno())) {
        const RegPagamentoClienteRelatorio r = RegPagamentoClienteRelatorio::deBytes(b);
        QString forma;
        int tipo = 0;
        if (!leitura.forma(r.leia<"FORMAPG">(), forma, tipo)) forma = QString::fromUtf8("(NÃO IDENTIFICADA)");
        lista << Pagamento{r.leia<"CLIENTE">().left(45), r.leia<"DATA">(), r.leia<"HORA">(), forma.left(20), r.leia<"VALOR">()};
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Pagamento& a, const Pagamento& b) {
        if (a.cliente != b.cliente) return a.cliente < b.cliente;
        if (a.data != b.data) return a.data < b.data;
        return a.hora < b.hora;
    });
    const int valorW = w == 64 ? P(28) : P(27);
    saida << titulo("PAGAMENTOS REALIZADOS");
    if (lista.isEmpty()) {
        saida << C(QStringLiteral("NENHUM PAGAMENTO FOI REALIZADO")) << branco();
        return;
    }
    // The date and the time whole even on the narrow roll.
    const int dataW = estreita() ? 10 : P(20), horaW = estreita() ? 5 : P(10);
    const int clienteW = estreita() ? resto(dataW + horaW + 2) : P(64);
    saida << E(QStringLiteral("CLIENTE"), clienteW) + u' ' + D(QStringLiteral("DATA"), dataW) + u' ' + D(QStringLiteral("HORA"), horaW);
    saida << E(QStringLiteral("FORMA DE PAGAMENTO UTILIZADA"), P(71)) + u' ' + D(QStringLiteral("VALOR R$"), valorW);
    saida << traco();
    for (const Pagamento& p : std::as_const(lista)) {
        saida << E(p.cliente.left(23), clienteW) + u' ' + D(p.data, dataW) + u' ' + D(p.hora.left(5), horaW);
        saida << E(p.forma.left(27), P(71)) + u' ' + D(mil2(p.valor), valorW);
    }
    saida << branco();
}

// The shift's sales on a customer voucher; those paid with a distributor's ticket apart.
void RelatorioCaixa::Estado::vendasPrazo() {
    RegFormaPagamento vale;
    if (!ReturnFormaValeCliente(vale)) return;
    const int32_t formaVale = vale.chave();
    const int ultima = estreita() ? resto(P(50) + P(8) + P(19) + 2) : w == 48 ? P(18) : P(20);
    QStringList prazo, ticket;
    Valor somaPrazo, somaTicket;
    ConsultaCaixa q;
    const bool consulta = q.crie();
    for (int32_t chave : std::as_const(cupons)) {
        RegCupom c;
        if (!leitura.cupom(chave, c) || c.leia<"CANCELADO">() || c.leia<"CLIENTE_COD">() <= 0 ||
            c.leia<"FORMAPG_COD">(0) != formaVale || CupomDenegado(c))
            continue;
        const QString linha = E(c.leia<"CLIENTE_NOME">(), P(50)) + u' ' + E(QString::number(c.leia<"IDCOPIA">()), P(8)) + u' ' +
                              E(QString::number(c.leia<"NUMERO_COO">()), P(19)) + D(mil2(c.leia<"TOTAL">()), ultima);
        bool eTicket = false;
        if (consulta) {
            q.prepare(QStringLiteral("select DADOS_ADICIONAIS from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN=:C"), {{"C", chave}});
            if (BD().FB_OpenQuery(*q))
                for (; !q->eof() && !eTicket; q->proximo())
                    eTicket = q->campo("DADOS_ADICIONAIS").texto().contains(QStringLiteral("TICKETVARNEL"));
        }
        (eTicket ? ticket : prazo) << linha;
        (eTicket ? somaTicket : somaPrazo) += c.leia<"TOTAL">();
    }
    const QString cabecalho = E(QStringLiteral("CLIENTE"), P(50)) + u' ' + E(QStringLiteral("PDV "), P(8)) + u' ' +
                              E(QStringLiteral("CUPOM"), P(17)) + D(QStringLiteral("VALOR R$"), estreita() ? resto(P(50) + P(8) + P(17) + 2) : w == 48 ? P(20) : P(22));
    const int somaW = w == 48 ? P(18) : P(19);
    saida << titulo("VENDA A PRAZO / VALE CLIENTE");
    if (prazo.isEmpty()) {
        saida << C(QStringLiteral("NENHUMA VENDA A PRAZO REGISTRADA")) << branco();
    } else {
        prazo.sort();
        saida << cabecalho << traco() << prazo << traco();
        saida << E(prazo.size() == 1 ? QStringLiteral("1 VENDA A PRAZO") : QString::number(prazo.size()) + QStringLiteral(" VENDAS A PRAZO"), P(81)) +
                     D(mil2(somaPrazo), somaW);
        saida << branco();
    }
    // The ticket sales print whenever there are some.
    if (!ticket.isEmpty()) {
        saida << titulo("VENDAS TICKET VARNEL") << cabecalho << traco() << ticket << traco();
        saida << E(ticket.size() == 1 ? QStringLiteral("1 VENDA TICKET") : QString::number(ticket.size()) + QStringLiteral(" VENDAS TICKET"), P(81)) +
                     D(mil2(somaTicket), somaW);
        saida << branco();
    }
}

// Expenses (DESPESAS_PDV.DAT) and other revenues (W6169194.DAT) share their two layouts.
void RelatorioCaixa::Estado::movimentosPorTipo(bool despesa, QStringList& destino) {
    struct Linha {
        QString descricao, observacao;
        Valor valor;
    };
    QList<Linha> linhas;
    Valor total;
    if (despesa) {
        ArquivoChave arquivo(pdvRelatorio("DESPESAS_PDV.DAT"), RegDespesaPDV::Tamanho);
        ArquivoChave tipos(dadosRel("DESPESAS.DAT"), RegDespesa::Tamanho);
        for (const QByteArray& b : arquivo.todos(leitura.turno())) {
            const RegDespesaPDV d = RegDespesaPDV::deBytes(b);
            if (!todoTurno() && d.leia<"CODPEMU_OPERADOR">() != operador) continue;
            RegDespesa t;
            const QString desc = tipos.busque(d.leia<"COD_DESPESA">(), t.dados()) ? t.leia<"DESCRICAO">()
                                                                                 : QString::fromUtf8("(NÃO IDENTIFICADA)");
            linhas << Linha{desc.left(30), d.leia<"OBSERVACAO">(), d.leia<"VALOR">()};
            total += d.leia<"VALOR">();
        }
    } else {
        ArquivoChave arquivo(pdvRelatorio("W6169194.DAT"), RegReceitaRelatorio::Tamanho);
        ArquivoChave tipos(dadosRel("W6169193.DAT"), RegTipoReceitaRelatorio::Tamanho);
        for (const QByteArray& b : arquivo.todos(leitura.turno())) {
            const RegReceitaRelatorio r = RegReceitaRelatorio::deBytes(b);
            if (!todoTurno() && r.leia<"CODPEMU_FUNCIONARIO">() != operador) continue;
            RegTipoReceitaRelatorio t;
            const QString desc = tipos.busque(r.leia<"TIPO_RECEITA">(), t.dados()) ? t.leia<"DESCRICAO">()
                                                                                  : QString::fromUtf8("(NÃO IDENTIFICADA)");
            linhas << Linha{desc.left(30), r.leia<"OBSERVACAO">(), r.leia<"VALOR">()};
            total += r.leia<"VALOR">();
        }
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        return a.descricao != b.descricao ? a.descricao < b.descricao : a.valor < b.valor;
    });
    const int valorW = w == 56 ? P(19) : P(21);
    const QString cabecalho = E(QStringLiteral("DESCRICAO"), P(78)) + u' ' + D(QStringLiteral("VALOR R$"), valorW);
    const QString nenhuma = despesa ? QStringLiteral("NENHUMA DESPESA FOI REGISTRADA") : QStringLiteral("NENHUMA RECEITA FOI REGISTRADA");
    const QString fimTotal = D(ReplicateTexto(QStringLiteral("-"), P(20)), w);
    const int opcaoSint = despesa ? OpcaoRelatorio::DespesasSintetico : OpcaoRelatorio::ReceitasSintetico;
    const int opcaoAnal = despesa ? OpcaoRelatorio::DespesasAnalitico : OpcaoRelatorio::ReceitasAnalitico;
    if (ligada(opcaoSint)) {
        destino << titulo(despesa ? "DESPESAS - SINTETICO" : "RECEITAS - SINTETICO");
        if (linhas.isEmpty()) {
            destino << C(nenhuma);
        } else {
            destino << cabecalho << traco();
            QString anterior;
            Valor soma;
            const auto feche = [&] { destino << E(anterior, P(78)) + u' ' + D(mil2(soma), valorW); };
            for (int i = 0; i < linhas.size(); ++i) {
                if (i > 0 && linhas[i].descricao != anterior) {
                    feche();
                    soma = Valor();
                }
                anterior = linhas[i].descricao;
                soma += linhas[i].valor;
            }
            feche();
            destino << fimTotal << D(mil2(total), w);
        }
        destino << (despesa ? ReturnEspacos(40) : branco());
    }
    if (ligada(opcaoAnal)) {
        destino << titulo(despesa ? "DESPESAS" : "RECEITAS");
        if (linhas.isEmpty()) {
            destino << C(nenhuma);
        } else {
            destino << cabecalho << traco();
            for (const Linha& l : std::as_const(linhas)) {
                const QString desc = despesa ? (l.descricao + ReturnEspacos(40)).left(27) : l.descricao;
                destino << E(desc, P(78)) + u' ' + D(mil2(l.valor), valorW);
                if (!l.observacao.trimmed().isEmpty()) destino << QStringLiteral("OBS: ") + E(l.observacao.left(35), 35);
            }
            destino << fimTotal << D(mil2(total), w);
        }
        destino << branco();
    }
    if (despesa) despesas = total;
    else if (!linhas.isEmpty()) outrasReceitas = total;
}

void RelatorioCaixa::Estado::afericoes() {
    struct Grupo {
        int quantidade = 0;
        Valor volume;
    };
    QMap<QString, Grupo> grupos;
    ArquivoChave arquivo(pdvRelatorio("AFERICAO.DAT"), RegAfericao::Tamanho);
    for (const QByteArray& b : arquivo.todos(leitura.turno())) {
        const RegAfericao a = RegAfericao::deBytes(b);
        const Bico bico = leitura.bico(a.leia<"BICO">());
        if (!bico.achado) continue;
        if (!todoTurno() && a.leia<"FUNCIONARIO_CODPEMU">() != operador) continue;
        Grupo& g = grupos[IntToStrZeros(3, bico.numero) + SepRelatorio + bico.descricao];
        ++g.quantidade;
        g.volume += a.leia<"VOLUME">();
    }
    const bool larga = w == 48 || w == 56 || w == 64;
    const int primeira = larga ? P(52) : P(54);
    const int qw = w == 56 || w == 64 ? P(25) : P(23);
    const int vw = estreita() ? resto(primeira + 1 + qw) : w == 56 ? P(21) : w == 64 ? P(22) : P(23);
    saida << titulo("AFERICOES");
    if (grupos.isEmpty()) {
        saida << C(QStringLiteral("NENHUMA AFERICAO FOI REALIZADA"));
    } else {
        const int descW = estreita() ? primeira - P(8) - 1 : larga ? P(41) : P(45);
        saida << E(QStringLiteral("COD."), qMax(P(8), 4)) + u' ' + E(QStringLiteral("DESCRICAO DO BICO"), descW - qMax(0, 4 - P(8))) + u' ' +
                     D(QStringLiteral("QDE"), w == 56 || w == 64 ? P(27) : P(23)) + D(QStringLiteral("VOLUME"), vw);
        saida << traco();
        for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
            const QStringList partes = g.key().split(SepRelatorio);
            saida << E(E(partes.value(0), P(8)) + u' ' + E(partes.value(1), P(51)), primeira) + u' ' +
                         D(QString::number(g->quantidade), qw) + D(ValorToTexto3Dec(g->volume), vw);
        }
    }
    saida << branco();
}

void RelatorioCaixa::Estado::chequesRelacionados() {
    saida << titulo("CHEQUES RELACIONADOS");
    ArquivoChave indice(pdvRelatorio("P6169001.CX"), RegIndiceCaixaCheque::Tamanho);
    const QList<QByteArray> entradas = indice.todos(leitura.turno());
    if (entradas.isEmpty()) {
        saida << C(QStringLiteral("NENHUM CHEQUE FOI RELACIONADO")) << branco();
        return;
    }
    ArquivoChave cheques(pdvRelatorio("P6169001.DAT"), RegChequePDV::Tamanho);
    int n = 0;
    for (const QByteArray& b : entradas) {
        RegChequePDV c;
        if (cheques.busque(RegIndiceCaixaCheque::deBytes(b).leia<"CODIGO">(), c.dados()) && c.leia<"CANCELADO">()) continue;
        ++n;
    }
    saida << C(QString::number(n) + QStringLiteral(" CHEQUE(S) RELACIONADO(S)")) << branco();
}

// The discount (or surcharge) of each sale of the shift, each coupon once.
void RelatorioCaixa::Estado::descontosAcrescimos(bool desconto, bool sintetico) {
    struct Linha {
        QString cliente, vendedor;
        Valor base, valor, percentual;
    };
    QList<Linha> linhas;
    QList<int32_t> vistos;
    bool nota = false;
    Valor total;
    for (const RegLancamentoCaixa& l : std::as_const(lancamentos)) {
        if (l.leia<"TIPO">() != TipoLancamento::Venda) continue;
        const int32_t chave = l.leia<"CODIGO_TIPO">();
        if (vistos.contains(chave)) continue;
        vistos << chave;
        RegCupom cupom;
        if (!leitura.cupom(chave, cupom) || cupom.leia<"CANCELADO">()) continue;
        Valor soma = cupom.leia<"DESCACRES">();
        for (const RegCupomProduto& item : leitura.itens(chave)) {
            if (item.leia<"CANCELADO">()) continue;
            const Valor d = item.leia<"DESCACRES_ITEM">();
            if (desconto ? d < Valor() : d > Valor()) soma += d;
        }
        if (desconto ? soma >= Valor() : soma <= Valor()) continue;
        const Valor valor = desconto ? -soma : soma;
        const Valor totalCupom = cupom.leia<"TOTAL">();
        const Valor base = desconto ? totalCupom + valor : totalCupom - valor;
        const Valor percentual = ArredondeValor(2, valor.vezes(Valor::deInteiro(100)).divididoPor(base));
        QString cliente = cupom.leia<"CLIENTE_NOME">();
        if (cliente.trimmed().isEmpty()) cliente = QString::fromUtf8("(NÃO IDENTIFICADO)");
        if (cupom.leia<"CLIENTE_COD">() < 1) {
            cliente = (u'*' + cliente).left(50);
            nota = true;
        }
        QString vendedor = leitura.funcionarioIndice(cupom.leia<"VENDEDOR_COD">());
        if (vendedor.isEmpty()) vendedor = QString::fromUtf8("(NÃO IDENTIFICADO)");
        linhas << Linha{cliente, vendedor, base, valor, percentual};
        total += valor;
    }
    const QString nenhum = desconto ? QStringLiteral("NENHUM DESCONTO FOI REGISTRADO") : QStringLiteral("NENHUM ACRESCIMO FOI REGISTRADO");
    const QString rotuloTotal = desconto ? QStringLiteral("TOTAL EM DESCONTOS R$ ") : QStringLiteral("TOTAL EM ACRESCIMOS R$ ");
    const auto fecho = [&] {
        saida << D(ReplicateTexto(QStringLiteral("-"), w / 2), w);
        saida << D(rotuloTotal + ValorToTexto2DecSeparador(u',', total), w);
    };
    if (sintetico) {
        saida << titulo(desconto ? "DESCONTOS - SINTETICO" : "ACRESCIMOS - SINTETICO");
        QList<QPair<QString, Valor>> clientes;
        for (const Linha& l : std::as_const(linhas)) {
            auto i = std::find_if(clientes.begin(), clientes.end(),
                                  [&](const QPair<QString, Valor>& c) { return c.first.compare(l.cliente, Qt::CaseInsensitive) == 0; });
            if (i == clientes.end()) clientes << qMakePair(l.cliente, l.valor);
            else i->second += l.valor;
        }
        if (clientes.isEmpty()) {
            saida << C(nenhum);
        } else if (desconto) {
            std::stable_sort(clientes.begin(), clientes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            saida << E(QStringLiteral("CLIENTE"), P(60)) + D(QStringLiteral("TOT.DESCONTOS R$"), P(40)) << traco();
            for (const auto& c : std::as_const(clientes))
                saida << E(c.first, P(75)) + D(bd ? ValorToTexto(c.second) : mil2(c.second), P(25));
        } else {
            saida << E(QStringLiteral("CLIENTE"), P(48)) + D(QStringLiteral("TOT.ACRESCIMOS R$"), P(35)) << traco();
            for (const auto& c : std::as_const(clientes)) saida << E(c.first, P(62)) + D(ValorToTexto(c.second), P(21));
        }
        if (!clientes.isEmpty()) {
            fecho();
            if (nota) saida << branco() << E(QStringLiteral("(*) CLIENTE NAO CADASTRADO"), w);
        }
        saida << branco();
        return;
    }
    saida << titulo(desconto ? "DESCONTOS REGISTRADOS" : "ACRESCIMOS REGISTRADOS");
    if (linhas.isEmpty()) {
        saida << C(nenhum) << branco();
        return;
    }
    saida << E(QStringLiteral("CLIENTE"), P(60)) + E(QStringLiteral("CF"), P(10)) + D(QStringLiteral("TOT.CUPOM R$"), P(30));
    const QString vendedor = desconto && bd ? QStringLiteral("VENDEDOR RESPONSAVEL") : QStringLiteral(" VENDEDOR RESPONSAVEL");
    saida << E(vendedor, P(55)) + D(desconto ? QStringLiteral("DESCONTO R$") : QStringLiteral("ACRESCIMO R$"), P(45));
    saida << traco();
    for (const Linha& l : std::as_const(linhas)) {
        const QString base = desconto ? mil2(l.base) : ValorToTexto(l.base);
        const QString valor = desconto ? mil2(l.valor) : ValorToTexto(l.valor);
        saida << E(l.cliente, P(75)) + D(base, P(25));
        saida << E(desconto ? l.vendedor : u' ' + l.vendedor, P(50)) + D(valor + u'(' + ValorToTexto(l.percentual) + QStringLiteral("%)"), P(50));
    }
    fecho();
    if (nota) saida << (desconto ? branco() : ReturnEspacos(40)) << E(QStringLiteral("(*) CLIENTE NAO CADASTRADO"), w);
    saida << branco();
}

void RelatorioCaixa::Estado::sangriasSuprimentos(int16_t tipo) {
    QList<RegSangria> lista;
    if (!LeiaSangriasTurno(leitura.turno(), tipo, lista)) return;
    QStringList linhas;
    Valor total;
    for (const RegSangria& s : std::as_const(lista)) {
        if (s.leia<"DELETED">() != 0 || s.leia<"TIPO">() != tipo) continue;
        const int32_t codigo = s.leia<"CODPEMU_FUNCIONARIO">();
        if (!todoTurno() && codigo != operador) continue;
        QString nome;
        int32_t ident = 0;
        // A movement of an employee no longer in the file is still money that left the drawer.
        if (!leitura.funcionarioPemu(codigo, nome, ident))
            nome = QStringLiteral("COD PEMU ") + QString::number(codigo) + QString::fromUtf8(" NÃO IDENTIFICADO");
        linhas << MinutosToHora(s.leia<"HORA">()) + u' ' + (todoTurno() ? E(nome, fixa(33)) : ReturnEspacos(fixa(33))) +
                      D(mil2(s.leia<"VALOR">()), 9);
        const QString nota = s.leia<"OBSERVACAO">().trimmed();
        if (!nota.isEmpty()) linhas << ReturnEspacos(3) + E(nota, fixa(45));
        total += s.leia<"VALOR">();
    }
    if (linhas.isEmpty()) return;
    if (total > Valor()) linhas << traco() << E(QStringLiteral("TOTAL R$"), fixa(30)) + D(mil2(total), 18);
    saida << titulo(tipo == 0 ? "SANGRIAS REALIZADAS" : "SUPRIMENTOS REALIZADOS");
    saida << QStringLiteral("HORA  ") + E(QStringLiteral("FUNCIONARIO(A)"), fixa(33)) + D(QStringLiteral("VALOR R$"), 9);
    saida << traco() << linhas << branco();
}

void RelatorioCaixa::Estado::chequesTroco(bool disponiveis) {
    QList<int32_t> usados;
    QStringList linhas;
    Valor total;
    const int digitos = qMax(P(12), 6);
    ConsultaCaixa q;
    if (q.crie()) {
        q.prepare(QStringLiteral("select * from FECHAMENTOCAIXA_CHEQUESTROCO where COD_CAIXA = :COD_CAIXA order by NOMEBANCO, "
                                 "NUMERO_CHEQUE ASC"),
                  {{"COD_CAIXA", leitura.turno()}});
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo()) {
                usados << q->campo("COD_CHEQUESTROCO_MAIN").inteiro();
                linhas << E(q->campo("NOMEBANCO").texto(), P(31)) + u' ' +
                              IntToStrZeros(digitos, q->campo("NUMERO_CHEQUE").inteiro()) + u' ' +
                              D(mil2(q->campo("VALOR").valor()), P(21)) + u' ' +
                              E(q->campo("DOCUMENTO").texto(), resto(P(31) + digitos + P(21) + 3));
                total += q->campo("VALOR").valor();
            }
    }
    if (!disponiveis) {
        if (linhas.isEmpty()) return;
        saida << titulo("CHEQUES-TROCO UTILIZADOS");
        saida << E(QStringLiteral("BANCO"), P(31)) + u' ' + E(QStringLiteral("CHEQUE"), digitos) + u' ' + D(QStringLiteral("VALOR R$"), P(21)) +
                     u' ' + E(QStringLiteral("DOCUMENTO"), resto(P(31) + digitos + P(21) + 3));
        saida << linhas << traco() << D(QStringLiteral("R$ ") + mil2(total), w == 48 ? P(68) : P(67)) << branco();
        return;
    }
    ArquivoChave cheques(dadosRel("W6169124.DAT"), RegChequeTroco::Tamanho);
    ArquivoChave marcaA(dadosRel("W6169124A.USO"), 20), marcaB(dadosRel("W6169124B.USO"), 32);
    const auto conta = [](ArquivoChave& marcas, int32_t chave) {
        for (const QByteArray& b : marcas.todos(chave))
            if (b.at(4) == 0) return true;
        return false;
    };
    struct Disponivel {
        QString banco;
        int32_t numero;
        Valor valor;
    };
    QList<Disponivel> lista;
    Valor disponivel;
    for (const QByteArray& b : cheques.arquivo()) {
        const RegChequeTroco c = RegChequeTroco::deBytes(b);
        if (conta(marcaA, c.chave()) || conta(marcaB, c.chave()) || usados.contains(c.chave())) continue;
        lista << Disponivel{c.leia<"NOMEBANCO">(), c.leia<"NUMERO_CHEQUE">(), c.leia<"VALOR">()};
        disponivel += c.leia<"VALOR">();
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Disponivel& a, const Disponivel& b) {
        return a.banco != b.banco ? a.banco < b.banco : a.numero < b.numero;
    });
    saida << titulo("CHEQUES-TROCO DISPONÍVEIS");
    saida << E(QStringLiteral("BANCO"), P(56)) + u' ' + E(QStringLiteral("CHEQUE"), P(12)) + u' ' + D(QStringLiteral("VALOR R$"), P(19)) +
                 u' ' + D(QStringLiteral("OK"), P(6));
    for (const Disponivel& d : std::as_const(lista))
        saida << E(d.banco, P(56)) + u' ' + IntToStrZeros(P(12), d.numero).left(P(12)) + u' ' +
                     D(w == 48 ? ValorToTexto(d.valor) : mil2(d.valor), P(19)) + u' ' +
                     (w == 48 ? E(QStringLiteral("( )"), P(6)) : D(QStringLiteral("( )"), P(7)));
    saida << traco() << D(QStringLiteral("R$ ") + mil2(disponivel), w) << branco();
}

void RelatorioCaixa::Estado::recebimentoFaturas() {
    ArquivoChave indice(dadosRel("W6169069REC.CX"), RegReciboCaixa::Tamanho);
    ArquivoChave recibos(dadosRel("W6169069REC.DAT"), RegReciboFatura::Tamanho);
    ArquivoChave faturasPagas(dadosRel("W6169069D.DAT"), RegFaturaRecibo::Tamanho);
    ArquivoChave pagamentos(dadosRel("W6169069P.DAT"), RegPagamentoRecibo::Tamanho);
    ArquivoChave clientes(dadosRel("CLIENTES.DAT"), RegCliente::Tamanho);
    const int valorW = w == 64 ? P(27) : P(25);
    QStringList linhas;
    int quantidade = 0;
    Valor total;
    if (indice.aberto() && recibos.aberto() && faturasPagas.aberto() && pagamentos.aberto() && clientes.aberto()) {
        for (const QByteArray& b : indice.todos(leitura.turno())) {
            const int32_t chave = RegReciboCaixa::deBytes(b).leia<"RECIBO">();
            RegReciboFatura r;
            if (!recibos.busque(chave, r.dados()) || r.chave() != chave || r.leia<"DELETED">()) continue;
            if (!todoTurno() && r.leia<"FUNCIONARIO_CODPEMU">() != operador) continue;
            RegCliente c;
            const QString cliente = clientes.busque(r.leia<"CLIENTE">(), c.dados())
                                        ? c.leia<"NOME">().trimmed()
                                        : QString::fromUtf8("CLIENTE CÓDIGO BD ") + QString::number(r.leia<"CLIENTE">()) +
                                              QString::fromUtf8(" NÃO ENCONTRADO");
            // A receipt whose invoices cannot be read is passed over; the others are still listed.
            for (const QByteArray& d : faturasPagas.todos(chave)) {
                const RegFaturaRecibo f = RegFaturaRecibo::deBytes(d);
                if (f.leia<"DELETED">()) continue;
                const QString numero = ValorToTextoLivre(f.leia<"NUMERO">());
                linhas << E(cliente, P(50)) + u' ' + E(numero.left(numero.size() - 1) + u'-' + numero.right(1), P(21)) + u' ' +
                              D(mil2(f.leia<"TOTAL">()), valorW);
                ++quantidade;
                total += f.leia<"TOTAL">();
            }
            for (const QByteArray& d : pagamentos.todos(chave)) {
                const RegPagamentoRecibo p = RegPagamentoRecibo::deBytes(d);
                if (p.leia<"DELETED">()) continue;
                linhas << (ReturnEspacos(P(10)) + E(ReturnDescricaoFormaPagamento(p.leia<"FORMAPG">()), P(54)) + u' ' +
                           D(mil2(p.leia<"VALOR">()), P(25)) + ReturnEspacos(P(19)))
                              .left(w);
            }
        }
    }
    saida << titulo("RECEBIMENTO DE FATURAS");
    if (quantidade == 0) {
        saida << C(QStringLiteral("NENHUM RECEBIMENTO FOI REGISTRADO")) << branco();
        return;
    }
    saida << E(QStringLiteral("CLIENTE"), P(50)) + u' ' + E(QStringLiteral("N.FATURA"), P(21)) + u' ' +
                 D(QStringLiteral("VALOR R$"), w == 64 ? P(27) : P(26));
    saida << (ReturnEspacos(P(10)) + E(QStringLiteral("FORMA DE PAGAMENTO"), P(54)) + u' ' + D(QStringLiteral("VALOR R$"), P(25)) +
              ReturnEspacos(P(19)))
                 .left(w);
    saida << traco() << linhas << traco();
    saida << E(ValorToTextoMilhar(0, Valor::deInteiro(quantidade)) + QStringLiteral(" RECEBIMENTO(S)"), P(52)) + D(mil2(total), P(48));
    saida << branco();
    faturas = total;
}

void RelatorioCaixa::Estado::apuracao() {
    saida << titulo("APURAÇÃO DO CAIXA");
    if (!rel.SangriaColetaAtiva) {
        const QString frase1 = QStringLiteral("ATIVE O RECURSO DE SANGRIA/COLETA PARA QUE O");
        const QString frase2 = QString::fromUtf8("BLOCO DE APURAÇÃO DO CAIXA SEJA CALCULADO.");
        saida << branco();
        if (frase1.size() <= w) {
            saida << C(frase1) << C(frase2);
        } else {
            QStringList partes;
            QuebreTextoLinhas(frase1 + u' ' + frase2, w, partes);
            for (const QString& p : std::as_const(partes)) saida << C(p.trimmed());
        }
        saida << branco();
        return;
    }
    int c = w == 48 ? P(27) : P(28);
    // Its columns add up to a column more than the paper: the heading is cut to the line.
    saida << E(CentralizeTexto(QString::fromUtf8("DESCRIÇÃO DO TOTALIZADOR"), P(72)) + D(QStringLiteral("VALOR R$"), c) + u' ', w);
    saida << traco();
    c = w == 48 ? P(25) : P(27);
    const auto linha = [&](const QString& rotulo, Valor v, QChar sinal, bool centrado) {
        saida << (centrado ? CentralizeTexto(rotulo, P(72)) : E(rotulo, P(72))) + D(mil2(v), c) + sinal;
    };
    linha(QStringLiteral("VENDAS REALIZADAS"), vendas, u'-', true);
    if (faturas > Valor()) linha(QStringLiteral("PAGAMENTO FATURAS (CLIENTES)"), faturas, u'-', true);
    if (outrasReceitas > Valor()) linha(QStringLiteral("OUTRAS RECEITAS"), outrasReceitas, u'-', true);
    saida << branco();
    if (formasRecebidas.isEmpty()) {
        linha(QStringLiteral("RECEBIMENTOS"), recebidoAntesTroca, u'+', false);
    } else {
        QStringList ordem;
        QHash<QString, Valor> somas;
        for (const auto& f : std::as_const(formasRecebidas)) {
            if (!ordem.contains(f.first)) ordem << f.first;
            if (f.second > Valor()) somas[f.first] += f.second;
        }
        for (const QString& f : std::as_const(ordem)) linha(f, somas.value(f), u'+', false);
    }
    linha(QStringLiteral("SANGRIAS"), sangrias, u'+', false);
    if (despesas > Valor()) linha(QStringLiteral("DESPESAS"), despesas, u'+', false);
    saida << traco();
    const Valor diferenca = (recebidoAntesTroca + sangrias + despesas) - (vendas + outrasReceitas + faturas);
    c = w == 48 ? P(27) : P(28);
    if (diferenca > Valor())
        saida << E(QStringLiteral("SOBRA DE CAIXA"), P(72)) + D(mil2(diferenca) + u'+', c);
    else if (diferenca == Valor())
        saida << E(QStringLiteral("RESULTADO DO CAIXA"), P(72)) + D(QStringLiteral("0,00="), c);
    else
        saida << E(QStringLiteral("FALTA DE CAIXA"), P(72)) + D(mil2(-diferenca) + u'-', c);
    saida << branco();
}

// The fleet withdrawals of the whole shift, by customer name.
void RelatorioCaixa::Estado::saquesClientes() {
    QStringList saques;
    Valor bruto, liquido;
    ListeSaquesFrota(leitura.turno(), saques, bruto, liquido);
    ArquivoChave clientes(dadosRel("CLIENTES.DAT"), RegCliente::Tamanho);
    if (!clientes.aberto()) return;
    const int valorW = estreita() ? resto(P(77) + 1) : w == 48 ? P(18) : P(20);
    QStringList linhas;
    Valor soma;
    for (const QString& s : std::as_const(saques)) {
        const int32_t indice = ReturnCampo(3, SepRelatorio, s).toInt();
        const Valor valor = TextoToValor(ReturnCampo(4, SepRelatorio, s));
        RegCliente c;
        const QString nome = clientes.busque(indice, c.dados()) ? c.leia<"NOME">()
                                                                 : QString::fromUtf8("CLIENTE CÓDIGO BD ") + QString::number(indice) +
                                                                       QString::fromUtf8(" NÃO ENCONTRADO");
        linhas << E(nome, P(77)) + u' ' + D(mil2(valor), valorW);
        soma += valor;
    }
    saida << titulo("SAQUE / VALE CLIENTE");
    if (linhas.isEmpty()) {
        saida << C(QStringLiteral("NENHUM  SAQUE REGISTRADO")) << branco();
        return;
    }
    linhas.sort();
    saida << E(QStringLiteral("CLIENTE"), P(77)) + u' ' + D(QStringLiteral("VALOR R$"), estreita() ? resto(P(77) + 1) : w == 48 ? P(20) : P(22));
    saida << traco() << linhas << traco();
    saida << E(linhas.size() == 1 ? QStringLiteral("1 SAQUE") : QString::number(linhas.size()) + QStringLiteral(" SAQUES"), P(81)) +
                 D(mil2(soma), w == 48 ? P(18) : P(19));
    saida << branco();
}

void RelatorioCaixa::Estado::linhasDeOutraArea(const char* nome, const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    saida << titulo(nome) << linhas << branco();
}

// --- The framework ------------------------------------------------------------------------------

bool CopieCuponsTurnoBD(int32_t turno, const QString& cabecalhos, const QString& itens) {
    return Flush_Cupom_ToDisk_PorCaixa(turno, cabecalhos, itens, false, false);
}

RelatorioCaixa::RelatorioCaixa(int32_t turno, int largura, CopiaCuponsTurno copia)
    : turno_(turno), w_(largura > 0 ? largura : 40), copia_(std::move(copia)) {}

RelatorioCaixa::~RelatorioCaixa() = default;

bool RelatorioCaixa::Gere(QStringList& linhas, const QString& opcoes) {
    linhas.clear();
    totais_ = Totais();
    const QString efetivas = OpcoesEfetivasRelatorio(opcoes);
    if (!arquivos_) arquivos_ = std::make_unique<ArquivosCuponsTurno>(turno_, copia_);
    return gereParte(linhas, efetivas, 0);
}

bool RelatorioCaixa::gereParte(QStringList& linhas, const QString& opcoes, int32_t operador) {
    LeituraTurno leitura(turno_, arquivos_->cupons, arquivos_->itens);
    QStringList saida;
    Estado e{*this, leitura, saida, operador, turno_ >= PrimeiroCodigoTurnoTabela, w_, opcoes, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    if (!LeiaLancamentosTurno(turno_, e.lancamentos)) {
        MostreMensagem(QString::fromUtf8("RELATÓRIO DE VENDAS DO CAIXA\r\rNenhum lançamento foi realizado até o momento!"));
        return true;
    }
    const int w = w_;
    const QString hoje = UpperCaseAcentuado(DataToDiaMesAbreviado(ReturnDataAtual()));
    const QString marca = QStringLiteral("PDV");
    // Header.
    if (operador <= 0) {
        saida << e.C(e.bd ? QStringLiteral(".RELATORIO DE VENDAS POR CAIXA.") : QStringLiteral("RELATORIO DE VENDAS POR CAIXA"));
        saida << e.branco();
        RegCaixaTotal t;
        if (LeiaCaixaTotal(turno_, t)) {
            RegCaixa caixa;
            if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) saida << QStringLiteral("TURNO......: ") + e.E(caixa.leia<"DESCRICAO">(), 27);
            FuncionarioCaixa resp;
            if (cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), resp))
                saida << QStringLiteral("RESPONSAVEL: ") + e.E(resp.Nome, 27);
            saida << QStringLiteral("ABERTURA...: ") + e.E(t.leia<"DATA_ABERTURA">() + QStringLiteral(" AS ") + t.leia<"HORA_ABERTURA">(), 27);
            if (DataValida(t.leia<"DATA_FECHAMENTO">()))
                saida << QStringLiteral("FECHAMENTO.: ") +
                             e.E(t.leia<"DATA_FECHAMENTO">() + QStringLiteral(" AS ") + t.leia<"HORA_FECHAMENTO">(), 27);
        }
        saida << e.branco();
        saida << e.E(u'(' + hoje + u')', e.P(50)) + e.D(marca, w == 56 ? e.P(50) : e.P(49));
        saida << e.branco();
    } else {
        saida << e.branco() << e.branco();
        saida << e.C(e.bd ? QStringLiteral(".RELATORIO DE VENDAS DO(A) OPERADOR(A).") : QStringLiteral("RELATORIO DE VENDAS DO(A) OPERADOR(A)"));
        QString nome;
        int32_t codigo = 0;
        if (!leitura.funcionarioPemu(operador, nome, codigo)) {
            nome = (QStringLiteral("COD PEMU ") + QString::number(operador) + QString::fromUtf8(" NÃO IDENTIFICADO")).left(45);
            codigo = 0;
        }
        saida << e.branco();
        saida << QStringLiteral("OPERADOR(A): ") + QString::number(codigo) + QStringLiteral(" - ") + nome;
        saida << u'(' + hoje + u')' + ReturnEspacos(13) + marca;
        saida << e.branco();
    }
    // The entries tell the coupons and the operators of the shift.
    QList<int32_t> operadores;
    bool temLancamento = false;
    for (const RegLancamentoCaixa& l : std::as_const(e.lancamentos)) {
        if (l.leia<"CODIGO_CAIXA">() != turno_) continue;
        temLancamento = true;
        const int32_t tipo = l.leia<"TIPO">();
        if (tipo != TipoLancamento::Venda && tipo != TipoLancamento::ValeFrete) continue;
        const int32_t codigoOperador = int32_t(l.leia<"OPERADOR">().parteInteira());
        if (operador > 0 && codigoOperador != operador) continue;
        if (operador <= 0 && codigoOperador > 0 && !operadores.contains(codigoOperador)) operadores << codigoOperador;
        if (tipo == TipoLancamento::Venda && !e.cupons.contains(l.leia<"CODIGO_TIPO">())) e.cupons << l.leia<"CODIGO_TIPO">();
        if (tipo == TipoLancamento::ValeFrete) e.valesFrete << IntToStrZeros(10, l.leia<"CODIGO_TIPO">());
    }
    std::sort(e.cupons.begin(), e.cupons.end());
    leitura.precarregue(e.cupons);
    if (!temLancamento) {
        saida << e.C(QStringLiteral("ESTE CAIXA NAO TEVE LANCAMENTOS")) << e.C(QStringLiteral("ATE O MOMENTO!"));
    } else if (e.cupons.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum cupom fiscal foi emitido pelo caixa selecionado!"));
    } else {
        const bool todo = operador <= 0;
        if (e.ligada(OpcaoRelatorio::ProdutosAnalitico) || e.ligada(OpcaoRelatorio::ProdutosSintetico) ||
            e.ligada(OpcaoRelatorio::ProdutosPorGrupo))
            e.vendasRealizadas();
        if (todo && e.ligada(OpcaoRelatorio::VendasPorFuncionario)) e.vendasPorFuncionario();
        if (e.ligada(OpcaoRelatorio::CombustivelPorBico)) e.combustivelPorBico();
        if (todo && e.ligada(OpcaoRelatorio::BicoAnalitico)) e.bicoAnalitico();
        if (todo && e.ligada(OpcaoRelatorio::EncerrantesFinais) && !frmMain().ModoMultiplosCaixas) e.encerrantesFinais();
        if (e.ligada(OpcaoRelatorio::MedicaoTanques))
            saida << LinhasMedicaoTurno(turno_, w, e.titulo("MEDICAO DOS TANQUES")) << e.branco();
        // The expenses are read before the forms, whose withdrawal summary shows them.
        QStringList rascunho;
        e.movimentosPorTipo(true, rascunho);
        if (e.ligada(OpcaoRelatorio::FormasPagamento)) e.formasPagamento();
        if (todo && e.ligada(OpcaoRelatorio::PagamentosClientes)) e.pagamentosClientes();
        if (todo && e.ligada(OpcaoRelatorio::VendasPrazo)) e.vendasPrazo();
        e.movimentosPorTipo(true, saida);
        e.movimentosPorTipo(false, saida);
        if (e.ligada(OpcaoRelatorio::Afericoes)) e.afericoes();
        if (todo && e.ligada(OpcaoRelatorio::ChequesRelacionados)) e.chequesRelacionados();
        if (todo && e.ligada(OpcaoRelatorio::DescontosSintetico)) e.descontosAcrescimos(true, true);
        if (e.ligada(OpcaoRelatorio::DescontosAnalitico)) e.descontosAcrescimos(true, false);
        if (todo && e.ligada(OpcaoRelatorio::AcrescimosSintetico)) e.descontosAcrescimos(false, true);
        if (todo && e.ligada(OpcaoRelatorio::AcrescimosAnalitico)) e.descontosAcrescimos(false, false);
        e.sangriasSuprimentos(0);
        e.sangriasSuprimentos(1);
        if (todo && e.ligada(OpcaoRelatorio::ChequesTrocoUtilizados)) e.chequesTroco(false);
        if (todo && e.ligada(OpcaoRelatorio::ChequesTrocoDisponiveis)) e.chequesTroco(true);
        if (todo && e.ligada(OpcaoRelatorio::ValeCompra))
            e.linhasDeOutraArea("VALE-COMPRA EMITIDOS", GereValesCompraEmitidos(turno_, w_));
        if (e.ligada(OpcaoRelatorio::Cancelamentos)) {
            QStringList linhas;
            RelacioneCuponsCancelados(turno_, linhas, w_);
            e.linhasDeOutraArea("CANCELAMENTOS REALIZADOS", linhas);
        }
        if (e.ligada(OpcaoRelatorio::NFeDenegada)) {
            QStringList linhas;
            NFe_RelatorioCuponsDenegados(turno_, linhas, w_);
            e.linhasDeOutraArea("NFE DENEGADA", linhas);
        }
        if (e.ligada(OpcaoRelatorio::RecebimentoFaturas)) e.recebimentoFaturas();
        if (e.ligada(OpcaoRelatorio::Saques)) e.saquesClientes();
        if (e.ligada(OpcaoRelatorio::Apuracao)) e.apuracao();
        if (todo) {
            totais_.Vendas = e.vendas;
            totais_.Recebido = e.recebidoAntesTroca;
            totais_.Sangrias = e.sangrias;
            totais_.Despesas = e.despesas;
            totais_.OutrasReceitas = e.outrasReceitas;
            totais_.Faturas = e.faturas;
            totais_.Cupons = int(e.cupons.size());
        }
    }
    linhas << saida;
    if (operador <= 0 && operadores.size() > 1)
        for (int32_t codigo : std::as_const(operadores)) gereParte(linhas, opcoes, codigo);
    return true;
}
