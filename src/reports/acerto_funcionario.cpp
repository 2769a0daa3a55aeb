#include "reports/acerto_funcionario.h"

#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/produtos/produtos.h"
#include "reports/colunas.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/folha_pdf.h"
#include "reports/formatos.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

int pct(int largura, int p) { return int(std::lround(largura * p / 100.0)); }
QString esq(const QString& t, int w) { return AlinheTextoEsquerda(t, w); }
QString dir(const QString& t, int w) { return AlinheTextoDireita(t, w); }
QString centro(const QString& t, int w) { return CentralizeTexto(t, w); }
// Figures are padded but never cut: a wide one pushes what follows.
QString esqFigura(const QString& t, int w) { return t.leftJustified(w, QLatin1Char(' '), false); }

QString dinheiro(Valor v) { return ValorToTextoMilhar(2, v); }
QString litros(Valor v) { return ValorToTextoMilhar(3, v); }
QString data(int32_t dia) { return dia > 0 ? DiaSerialToData(dia) : QString(); }
QString dataCurta(int32_t dia) {
    const QString d = data(dia);
    return d.size() == 10 ? d.left(6) + d.right(2) : QString();
}
QString hora(int32_t minutos) { return MinutosToHora(minutos); }
QString momentoCurto(int32_t dia, int32_t minutos) { return dataCurta(dia) + QLatin1Char(' ') + hora(minutos); }
int64_t momento(int32_t dia, int32_t minutos) { return int64_t(dia) * 1440 + minutos; }

QString cpfFormatado(const QString& cpf) { return CPFCNPJValido(cpf) ? FormateCPFCNPJ(cpf) : QString(); }

QString textoPeriodo(const PeriodoAcerto& p) {
    return data(p.dataInicial) + QLatin1Char(' ') + hora(p.horaInicial) + Utf8(" ATÉ ") + data(p.dataFinal) +
           QLatin1Char(' ') + hora(p.horaFinal);
}

QString banner(const QString& palavra, int largura) {
    QString b = centro(QLatin1Char('x') + palavra + QLatin1Char('x'), largura);
    b.replace(QLatin1Char(' '), QLatin1Char('-'));
    b.replace(QLatin1Char('x'), QLatin1Char(' '));
    return b;
}

// Minutes between the first and last fueling.
int permanencia(const AcertoSintetico& a) {
    if (a.dataPrimeiroAbastecimento <= 0 || a.dataUltimoAbastecimento <= 0) return 0;
    return int(momento(a.dataUltimoAbastecimento, a.horaUltimoAbastecimento) -
               momento(a.dataPrimeiroAbastecimento, a.horaPrimeiroAbastecimento));
}

const FuncionarioAcerto* funcionarioDe(const QList<FuncionarioAcerto>& lista, int32_t codigo) {
    for (const FuncionarioAcerto& f : lista)
        if (f.codigo == codigo) return &f;
    return nullptr;
}

void cabecalhoEstabelecimento(QStringList& s, const QString& titulo, const PeriodoAcerto& p, int W) {
    const EstadoMain& m = frmMain();
    s << centro(m.RazaoSocial.toUpper(), W) << centro(m.CNPJ, W) << QStringLiteral(" ") << centro(titulo, W)
      << centro(QStringLiteral("DE ") + textoPeriodo(p), W) << QStringLiteral(" ");
}

}  // namespace

QStringList ClausulaPeriodoAcerto(const PeriodoAcerto& p, const QString& t) {
    const QString d = t + QStringLiteral(".DATA = "), h = QStringLiteral(" and ") + t + QStringLiteral(".HORA >= "),
                  hf = QStringLiteral(" and ") + t + QStringLiteral(".HORA <= ");
    if (p.dataInicial == p.dataFinal)
        return {QStringLiteral("  ") + d + QString::number(p.dataInicial) + h + QString::number(p.horaInicial) + hf +
                QString::number(p.horaFinal)};
    QStringList s{QStringLiteral("(")};
    for (int32_t dia = p.dataInicial; dia <= p.dataFinal; dia = SomeDiasDiaSerial(dia, 1)) {
        const int de = dia == p.dataInicial ? p.horaInicial : 0, ate = dia == p.dataFinal ? p.horaFinal : 1439;
        s << (dia == p.dataInicial ? QString() : QStringLiteral(" or ")) + QStringLiteral("  (") + d +
                 QString::number(dia) + h + QString::number(de) + hf + QString::number(ate) + QStringLiteral(") ");
    }
    s << QStringLiteral(")");
    return s;
}

QList<FuncionarioAcerto> LeiaFuncionariosCadastrados() {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Lendo informações dos funcionários cadastrados, aguarde..."));
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    QList<FuncionarioAcerto> lista;
    for (qsizetype i = 0; i < indices.size(); ++i) {
        FuncionarioAcerto f;
        f.codigo = TextoToInteiro(codigosPemu.value(i));
        f.nome = nomes.value(i);
        RegPerfilAcessoFuncionario perfil;
        if (ReturnPerfilAcesso_ByIndex(TextoToInteiro(indices.at(i)), perfil))
            f.cpf = ValorToTextoLivre(perfil.leia<"CPF">());
        lista << f;
        if (!indices.isEmpty()) m.ProcessandoProgresso(int((i + 1) * 100 / indices.size()));
    }
    m.ProcessandoFechar();
    return lista;
}

void AcumuleVendaSintetica(QList<AcertoSintetico>& acertos, const VendaSintetica& v,
                           const QList<FuncionarioAcerto>& funcionarios) {
    const bool combustivel = v.tipo == 1;
    auto it = std::find_if(acertos.begin(), acertos.end(),
                           [&](const AcertoSintetico& a) { return a.funcionario.codigo == v.vendedor; });
    if (it == acertos.end()) {
        AcertoSintetico a;
        if (const FuncionarioAcerto* f = funcionarioDe(funcionarios, v.vendedor)) a.funcionario = *f;
        a.funcionario.codigo = v.vendedor;
        a.dataPrimeiroCupom = a.dataUltimoCupom = v.dataCupom;
        a.horaPrimeiroCupom = a.horaUltimoCupom = v.horaCupom;
        if (combustivel) {
            a.dataPrimeiroAbastecimento = a.dataUltimoAbastecimento = v.dataAbastecimento;
            a.horaPrimeiroAbastecimento = a.horaUltimoAbastecimento = v.horaAbastecimento;
            a.abastecimentos = 1;
            a.litros = v.quantidade;
        }
        a.total = v.total;
        acertos << a;
        return;
    }
    AcertoSintetico& a = *it;
    if (combustivel) {
        const auto cedo = [](int32_t& d, int32_t& h, int32_t nd, int32_t nh, bool maisCedo) {
            const bool vazio = d == 0 && h == 0;
            if (vazio || (maisCedo ? momento(nd, nh) < momento(d, h) : momento(nd, nh) > momento(d, h))) {
                d = nd;
                h = nh;
            }
        };
        cedo(a.dataPrimeiroCupom, a.horaPrimeiroCupom, v.dataCupom, v.horaCupom, true);
        cedo(a.dataUltimoCupom, a.horaUltimoCupom, v.dataCupom, v.horaCupom, false);
        cedo(a.dataPrimeiroAbastecimento, a.horaPrimeiroAbastecimento, v.dataAbastecimento, v.horaAbastecimento, true);
        cedo(a.dataUltimoAbastecimento, a.horaUltimoAbastecimento, v.dataAbastecimento, v.horaAbastecimento, false);
        ++a.abastecimentos;
        a.litros += v.quantidade;
    }
    a.total += v.total;
}

void OrdeneAcertosSinteticos(QList<AcertoSintetico>& acertos) {
    std::stable_sort(acertos.begin(), acertos.end(), [](const AcertoSintetico& a, const AcertoSintetico& b) {
        return a.funcionario.nome.compare(b.funcionario.nome, Qt::CaseInsensitive) < 0;
    });
}

namespace {

bool denegado(const Consulta& q) {
    return q.campo(QStringLiteral("OUTROS_DADOS_ADICIONAIS")).inteiro64() == 1004;
}

QStringList codigosTexto(const QList<int32_t>& codigos) {
    QStringList s;
    for (int32_t c : codigos) s << QString::number(c);
    return s;
}

}  // namespace

bool ReturnVendasSinteticas(const QList<int32_t>& codigos, const PeriodoAcerto& p,
                            const QList<FuncionarioAcerto>& funcionarios, QList<AcertoSintetico>& resultado) {
    resultado.clear();
    if (codigos.isEmpty()) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList sql{QStringLiteral("select ci.VENDEDOR_CODPEMU, cm.DATA as DATACUPOM, cm.HORA as HORACUPOM,"),
                    QStringLiteral("       ci.AUTOMACAO_DATA, ci.AUTOMACAO_HORA, ci.QUANTIDADE, ci.TIPOITEM, ci.TOTAL,"),
                    QStringLiteral("       cm.OUTROS_DADOS_ADICIONAIS"),
                    QStringLiteral("from CUPOM_ITENS ci "),
                    QStringLiteral("join CUPOM_MAIN cm on cm.INDEXFIELD = ci.INDEXFIELD_CUPOM_MAIN "),
                    QStringLiteral("where ")};
    sql << ClausulaPeriodoAcerto(p, QStringLiteral("cm"));
    // The codes are integers of the selection, never the operator's text.
    sql << QStringLiteral(" and cm.CANCELADO = :CUPOMCANCELADO and ci.CANCELADO = :CUPOM_ITENSCANCELADO")
        << QStringLiteral(" and ci.VENDEDOR_CODPEMU in (") + codigosTexto(codigos).join(QLatin1Char(',')) + QStringLiteral(") ")
        << QStringLiteral("order by ci.INDEXFIELD_CUPOM_MAIN, ci.NUMERO_ITEM");
    q->definaSQL(sql);
    q->parametro("CUPOMCANCELADO", QStringLiteral("F"));
    q->parametro("CUPOM_ITENSCANCELADO", QStringLiteral("F"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        if (denegado(*q)) continue;
        VendaSintetica v;
        v.vendedor = q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
        v.dataCupom = q->campo(QStringLiteral("DATACUPOM")).inteiro();
        v.horaCupom = q->campo(QStringLiteral("HORACUPOM")).inteiro();
        v.dataAbastecimento = q->campo(QStringLiteral("AUTOMACAO_DATA")).inteiro();
        v.horaAbastecimento = q->campo(QStringLiteral("AUTOMACAO_HORA")).inteiro();
        v.tipo = q->campo(QStringLiteral("TIPOITEM")).inteiro();
        v.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        v.total = q->campo(QStringLiteral("TOTAL")).valor();
        AcumuleVendaSintetica(resultado, v, funcionarios);
    }
    return true;
}

bool ReturnVendasAnaliticas(const QList<int32_t>& codigos, const PeriodoAcerto& p,
                            const QList<FuncionarioAcerto>& funcionarios, QList<AcertoAnalitico>& resultado) {
    resultado.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList sql{QStringLiteral("select CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN, CUPOM_ITENS.NUMERO_ITEM,"),
                    QStringLiteral("       CUPOM_ITENS.AUTOMACAO_DATA, CUPOM_ITENS.AUTOMACAO_HORA, CUPOM_ITENS.TIPOITEM,"),
                    QStringLiteral("       CUPOM_ITENS.PRODUTO_CODPEMU, CUPOM_ITENS.PRODUTO_CODBARRAS,"),
                    QStringLiteral("       CUPOM_ITENS.PRECO_VENDA, CUPOM_ITENS.QUANTIDADE, CUPOM_ITENS.TOTAL,"),
                    QStringLiteral("       CUPOM_MAIN.NUMERO_COO as COO, CUPOM_MAIN.DATA as DATACUPOM,"),
                    QStringLiteral("       CUPOM_MAIN.HORA as HORACUPOM, CUPOM_MAIN.OUTROS_DADOS_ADICIONAIS"),
                    QStringLiteral("from CUPOM_ITENS "),
                    QStringLiteral("join CUPOM_MAIN on CUPOM_MAIN.INDEXFIELD = CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "),
                    QStringLiteral("where ")};
    sql << ClausulaPeriodoAcerto(p, QStringLiteral("CUPOM_MAIN"));
    sql << QStringLiteral(" and CUPOM_MAIN.CANCELADO = :CUPOMCANCELADO and CUPOM_ITENS.CANCELADO = :CUPOM_ITENSCANCELADO ")
        << QStringLiteral(" and CUPOM_ITENS.VENDEDOR_CODPEMU = :VENDEDORCODPEMU ")
        << QStringLiteral("order by CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN, CUPOM_ITENS.NUMERO_ITEM");
    ConsultaPtr pg;
    TransacaoPtr tp;
    BD().FB_CriarQueryServer(pg, tp);
    pg->definaSQL(QStringList{QStringLiteral("select SITEF_AUTORIZACAO from CUPOM_PGTO"),
                              QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"),
                              QStringLiteral("  and VERUZID_CODPEMUVEND = :VERUZID_CODPEMUVEND")});
    QHash<QString, QString> descricoes;
    for (int32_t codigo : codigos) {
        q->definaSQL(sql);
        q->parametro("CUPOMCANCELADO", QStringLiteral("F"));
        q->parametro("CUPOM_ITENSCANCELADO", QStringLiteral("F"));
        q->parametro("VENDEDORCODPEMU", codigo);
        if (!BD().FB_OpenQuery(*q)) return false;
        AcertoAnalitico a;
        if (const FuncionarioAcerto* f = funcionarioDe(funcionarios, codigo)) a.funcionario = *f;
        a.funcionario.codigo = codigo;
        for (; !q->eof(); q->proximo()) {
            if (denegado(*q)) continue;
            ItemAcerto i;
            const int32_t cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
            i.coo = q->campo(QStringLiteral("COO")).inteiro();
            i.dataVenda = q->campo(QStringLiteral("DATACUPOM")).inteiro();
            i.horaVenda = q->campo(QStringLiteral("HORACUPOM")).inteiro();
            i.dataAbastecimento = q->campo(QStringLiteral("AUTOMACAO_DATA")).inteiro();
            i.horaAbastecimento = q->campo(QStringLiteral("AUTOMACAO_HORA")).inteiro();
            i.tipo = q->campo(QStringLiteral("TIPOITEM")).inteiro();
            i.produto = q->campo(QStringLiteral("PRODUTO_CODPEMU")).inteiro();
            i.codigoBarras = ValorToTextoLivre(q->campo(QStringLiteral("PRODUTO_CODBARRAS")).valor());
            i.preco = q->campo(QStringLiteral("PRECO_VENDA")).valor();
            i.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            i.total = q->campo(QStringLiteral("TOTAL")).valor();
            const QString chave = QString::number(i.produto) + QLatin1Char('|') + QString::number(i.tipo);
            if (auto d = descricoes.constFind(chave); d != descricoes.constEnd()) {
                i.descricao = *d;
            } else {
                RegProduto produto;
                if (ReturnProdutoMain_ByCodigoPemu(i.produto, i.tipo, produto)) {
                    i.descricao = produto.leia<"DESCRICAO">().trimmed();
                    descricoes.insert(chave, i.descricao);
                } else {
                    i.descricao = Utf8("PRODUTO CÓD. PEMU ") + QString::number(i.produto) + Utf8(" NÃO LOCALIZADO");
                }
            }
            if (cupom > 0) {
                pg->parametro("INDEXFIELD_CUPOM_MAIN", cupom);
                pg->parametro("VERUZID_CODPEMUVEND", codigo);
                if (BD().FB_OpenQuery(*pg))
                    for (; !pg->eof(); pg->proximo()) {
                        const QString aut = pg->campo(QStringLiteral("SITEF_AUTORIZACAO")).texto().trimmed();
                        if (!aut.isEmpty()) i.autorizacoes << aut;
                    }
            }
            a.itens << i;
        }
        if (!a.itens.isEmpty()) resultado << a;
    }
    return true;
}

int LarguraTextoAcerto() {
    return frmMain().ModoDFe() ? int(ImpNF::ReturnColunas()) : int(frmMain().ColunasECF);
}

QStringList MonteAcertoAnaliticoTexto(const PeriodoAcerto& p, const QList<AcertoAnalitico>& dados, int W) {
    QStringList corpo;
    // The unit price gives way on a narrow printer so that the product column is never negative.
    int P = W - 43;
    const bool comUnitario = P >= 0;
    if (!comUnitario) P += 8;
    P = std::max(P, 0);
    for (const AcertoAnalitico& a : dados) {
        if (a.itens.isEmpty()) continue;
        const QString cpf = cpfFormatado(a.funcionario.cpf);
        corpo << QStringLiteral(" ") << esq(Utf8("FUNCIONÁRIO: ") + a.funcionario.nome, W)
              << esq(QStringLiteral("CPF: ") + cpf, W) << Iguais(W) << QStringLiteral("VENDA CUPOM  ABAST.")
              << QStringLiteral("HORA  NUMERO HORA  ") + esq(QStringLiteral("PROD."), P) +
                     (comUnitario ? QStringLiteral("     QDE   UN.R$  TOT.R$") : QStringLiteral("     QDE  TOT.R$"))
              << Hifens(W);
        int32_t dataAnterior = -1;
        int abastecimentos = 0;
        Valor total;
        for (const ItemAcerto& i : a.itens) {
            if (i.dataVenda != dataAnterior) {
                corpo << QStringLiteral("DATA VENDA:         ") + data(i.dataVenda)
                      << QStringLiteral("DATA ABASTECIMENTO: ") + data(i.dataAbastecimento) << Hifens(W);
                dataAnterior = i.dataVenda;
            }
            const bool combustivel = i.tipo == 1;
            QString tipo;
            if (i.tipo == 0) tipo = esq(QStringLiteral("P ") + i.codigoBarras, P + 6);
            else if (i.tipo == 1) tipo = hora(i.horaAbastecimento) + QLatin1Char(' ') + esq(ReturnIniciais(i.descricao), P);
            else if (i.tipo == 2) tipo = esq(QStringLiteral("S ") + i.codigoBarras, P + 6);
            else tipo = esq(QString(), P + 6);
            const int casas = combustivel ? 3 : 2;
            QList<ColunaFigura> figuras{{ValorToTextoMilhar(casas, i.quantidade), 8}};
            if (comUnitario) figuras << ColunaFigura{ValorToTextoMilhar(casas, i.preco), 8};
            figuras << ColunaFigura{dinheiro(i.total), 8};
            const QString inicio = hora(i.horaVenda) + QLatin1Char(' ') + IntToStrZeros(6, i.coo % 1000000) +
                                   (i.autorizacoes.isEmpty() ? QStringLiteral(" ") : QStringLiteral("*")) + tipo;
            corpo << LinhasColunas(inicio, figuras, W);
            if (combustivel) ++abastecimentos;
            total += i.total;
        }
        const int n = int(a.itens.size());
        const QString itens = n == 1 ? QStringLiteral("1 ITEM") : QString::number(n) + QStringLiteral(" ITENS");
        const QString abast = abastecimentos == 0   ? QStringLiteral("NENHUM ABASTECIMENTO")
                              : abastecimentos == 1 ? QStringLiteral("1 ABASTECIMENTO")
                                                    : QString::number(abastecimentos) + QStringLiteral(" ABASTECIMENTOS");
        corpo << Iguais(W);
        // Counts wider than their share keep a line of their own, so the total stays whole in its column.
        QString contagem = itens + QStringLiteral("     ") + abast;
        if (contagem.size() > pct(W, 60)) {
            corpo << contagem;
            contagem.clear();
        }
        corpo << LinhasColunas(esq(contagem, pct(W, 60)), {{dinheiro(total), W - pct(W, 60)}}, W)
              << QStringLiteral(" ") << QStringLiteral(" ") << dir(QStringLiteral("VALOR RECOLHIDO R$ ______________"), W)
              << QStringLiteral(" ") << dir(Utf8("DIFERENÇA R$ ______________"), W);
        corpo << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
              << centro(QStringLiteral("__________________________________"), W) << centro(QStringLiteral("GERENTE"), W);
        corpo << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
              << centro(QStringLiteral("__________________________________"), W) << centro(a.funcionario.nome.toUpper(), W);
        for (int k = 0; k < 6; ++k) corpo << QStringLiteral(" ");
    }
    if (corpo.isEmpty()) return {};
    QStringList s;
    cabecalhoEstabelecimento(s, Utf8("VENDAS DO FUNCIONÁRIO"), p, W);
    return s + corpo;
}

QStringList MonteAcertoSinteticoTexto(const PeriodoAcerto& p, const QList<AcertoSintetico>& dados, int W) {
    if (dados.isEmpty()) return {};
    QStringList s;
    cabecalhoEstabelecimento(s, Utf8("VENDAS DO FUNCIONÁRIO SINTÉTICO"), p, W);
    const int w70 = pct(W, 70), w50 = pct(W, 50), w47 = pct(W, 47), w16 = pct(W, 16), w18 = pct(W, 18);
    for (const AcertoSintetico& a : dados) {
        s << esq(Utf8("FUNCIONÁRIO"), w70) + dir(QStringLiteral("CPF"), W - w70);
        s << esq(a.funcionario.nome, w70) + dir(cpfFormatado(a.funcionario.cpf), W - w70);
        s << banner(QStringLiteral("CUPOM"), W);
        s << esq(QStringLiteral("PRIMEIRO ") + momentoCurto(a.dataPrimeiroCupom, a.horaPrimeiroCupom), w50) +
                 dir(Utf8("ÚLTIMO ") + momentoCurto(a.dataUltimoCupom, a.horaUltimoCupom), W - w50);
        s << banner(QStringLiteral("ABASTECIMENTO"), W);
        s << esq(QStringLiteral("PRIMEIRO ") + momentoCurto(a.dataPrimeiroAbastecimento, a.horaPrimeiroAbastecimento), w50) +
                 dir(Utf8("ÚLTIMO ") + momentoCurto(a.dataUltimoAbastecimento, a.horaUltimoAbastecimento), W - w50);
        s << esq(Utf8("PERMANÊNCIA"), w47) + esq(QStringLiteral("QTDE"), w16) + esq(QStringLiteral("VOLUME"), w18) +
                 dir(QStringLiteral("TOTAL R$"), W - w47 - w16 - w18);
        const int minutos = permanencia(a);
        const QString perm = minutos > 1440 ? QStringLiteral("00:00") : hora(minutos);
        s << LinhasColunas(esqFigura(perm, w47) + esqFigura(QString::number(a.abastecimentos), w16) +
                               esqFigura(litros(a.litros), w18),
                           {{dinheiro(a.total), W - w47 - w16 - w18}}, W);
        for (int k = 0; k < 6; ++k) s << QStringLiteral(" ");
    }
    return s;
}

// --- PDF -----------------------------------------------------------------------------------------

namespace {

constexpr double LarguraPaginaAcerto = 559, AlturaPaginaAcerto = 789;

QString carimbo() {
    const QDateTime agora = relogio().agora();
    return agora.toString(QStringLiteral("dd/MM/yyyy")) + Utf8(" ÀS ") + agora.toString(QStringLiteral("HH:mm"));
}

QString arquivoPDF(const QString& prefixo) {
    const QDateTime agora = relogio().agora();
    const QString tique = QString::number(relogio().milissegundos());
    return frmMain().PastaTemp + prefixo + agora.toString(QStringLiteral("ddMMyyyy HHmm")) + QLatin1Char(')') + tique +
           tique + QStringLiteral(".PDF");
}

QString periodoLongo(const PeriodoAcerto& p) { return Utf8("VENDAS DO FUNCIONÁRIO DE ") + textoPeriodo(p); }

void cabecalhoAnalitico(FolhaPDF& f, const PeriodoAcerto& p, const FuncionarioAcerto& func) {
    const EstadoMain& m = frmMain();
    const double L = f.LarguraPainel(), U = f.LarguraUtil();
    f.NovaPagina();
    f.Texto(f.y, 0, L, 10, true, Qt::AlignHCenter, m.NomeFantasia.toUpper());
    f.y += 11;
    f.Texto(f.y, 0, L, 9, true, Qt::AlignHCenter, periodoLongo(p));
    f.y += 9;
    f.Regua(0, f.y + 2, L, Qt::gray);
    f.y += 10;
    f.Texto(f.y, 1, U, 8, true, Qt::AlignLeft, Utf8("RAZÃO SOCIAL: ") + m.RazaoSocial.toUpper());
    f.Texto(f.y, 0, U, 8, true, Qt::AlignRight, Utf8("FUNCIONÁRIO: ") + func.nome);
    f.y += 10;
    f.Texto(f.y, 1, U, 8, true, Qt::AlignLeft, (QStringLiteral("CNPJ: ") + m.CNPJ).left(24));
    if (CPFCNPJValido(func.cpf)) f.Texto(f.y, 0, U, 8, true, Qt::AlignRight, QStringLiteral("CPF: ") + FormateCPFCNPJ(func.cpf));
    f.y += 10;
    f.Regua(0, f.y + 2, L, Qt::gray);
    f.y += 6;
}

void colunasAnalitico(FolhaPDF& f) {
    f.Texto(f.y, 1, 113, 7, true, Qt::AlignLeft, QStringLiteral("CUPOM"));
    f.Texto(f.y, 200, 85, 7, true, Qt::AlignLeft, QStringLiteral("ABASTECIMENTO"));
    f.y += 9;
    f.Regua(1, f.y, 195);
    f.Regua(200, f.y, 85);
    f.y += 3;
    const struct { const char* t; double e, w; Qt::Alignment a; } cols[] = {
        {"DATA", 1, 50, Qt::AlignLeft}, {"HORA", 60, 25, Qt::AlignHCenter}, {"NÚMERO", 85, 35, Qt::AlignLeft},
        {"NÚM. AUTORIZAÇÃO", 120, 75, Qt::AlignLeft}, {"DATA", 200, 50, Qt::AlignLeft}, {"HORA", 260, 25, Qt::AlignHCenter},
        {"CPS", 285, 20, Qt::AlignHCenter}, {"PRODUTO", 305, 110, Qt::AlignLeft}, {"QUANTIDADE", 420, 35, Qt::AlignRight},
        {"UNIT. R$", 455, 35, Qt::AlignRight}, {"TOTAL R$", 495, 35, Qt::AlignRight}};
    for (const auto& c : cols) f.Texto(f.y, c.e, c.w, 7, false, c.a, Utf8(c.t));
    f.y += 9;
    f.Regua(0, f.y, f.LarguraUtil());
    f.y += 4;
}

QString diaSemana(int32_t dia) {
    static const char* nomes[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    const QDate d = QDate::fromString(data(dia), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QString::fromLatin1(nomes[d.dayOfWeek() - 1]) : QString();
}

void cabecalhoSintetico(FolhaPDF& f, const PeriodoAcerto& p, const QString& gerado) {
    const EstadoMain& m = frmMain();
    const double L = f.LarguraPainel();
    f.NovaPagina();
    f.Texto(f.y, 0, L, 10, true, Qt::AlignHCenter, m.NomeFantasia.toUpper());
    f.y += 11;
    f.Texto(f.y, 0, L, 9, true, Qt::AlignHCenter, periodoLongo(p));
    f.Texto(f.y + 4, 0, L, 5, false, Qt::AlignLeft, QStringLiteral("PEMU PDV ") + m.VersaoSistema.toUpper());
    f.Texto(f.y + 4, L - 100, 100, 5, false, Qt::AlignRight, QStringLiteral("GERADO EM ") + gerado);
    f.y += 9;
    f.Regua(0, f.y + 2, L, Qt::gray);
    f.y += 20;
    f.Texto(f.y, 169, 104, 8, true, Qt::AlignHCenter, QStringLiteral("CUPOM"));
    f.Texto(f.y, 290, 197, 8, true, Qt::AlignHCenter, QStringLiteral("ABASTECIMENTO"));
    f.y += 9;
    f.Regua(169, f.y, 104);
    f.Regua(290, f.y, 197);
    f.y += 4;
    const struct { const char* t; double e, w; Qt::Alignment a; } cols[] = {
        {"FUNCIONÁRIO", 1, 98, Qt::AlignLeft}, {"CPF", 109, 50, Qt::AlignLeft}, {"PRIMEIRO", 169, 70, Qt::AlignLeft},
        {"ÚLTIMO", 228, 70, Qt::AlignLeft}, {"PRIMEIRO", 290, 70, Qt::AlignLeft}, {"ÚLTIMO", 345, 70, Qt::AlignLeft},
        {"PERM", 401, 40, Qt::AlignLeft}, {"QDE", 433, 45, Qt::AlignLeft}, {"VOLUME", 442, 45, Qt::AlignRight},
        {"TOTAL R$", 484, 45, Qt::AlignRight}};
    for (const auto& c : cols) f.Texto(f.y, c.e, c.w, 7, false, c.a, Utf8(c.t));
    f.y += 9;
    f.Regua(0, f.y, f.LarguraUtil());
    f.y += 4;
}

}  // namespace

QString ArquivoAcertoAnaliticoPDF() { return arquivoPDF(Utf8("ACERTO DOS FUNCIONÁRIOS (GERADO EM ")); }
QString ArquivoAcertoSinteticoPDF() { return arquivoPDF(Utf8("ACERTO DOS FUNCIONÁRIOS - SINTÉTICO (GERADO EM ")); }

int DesenheAcertoAnaliticoPDF(const QString& arquivo, const PeriodoAcerto& p, const QList<AcertoAnalitico>& dados) {
    FolhaPDF f;
    if (!f.Inicie(arquivo, LarguraPaginaAcerto, AlturaPaginaAcerto)) return 0;
    const double U = f.LarguraUtil();
    int desenhadas = 0;
    // Each employee's pages are numbered from 1, so his section can be handed to him alone.
    int pagina = 1;
    for (const AcertoAnalitico& a : dados) {
        if (a.itens.isEmpty()) continue;
        if (desenhadas > 0) f.EmitaPagina(pagina);
        pagina = 1;
        cabecalhoAnalitico(f, p, a.funcionario);
        colunasAnalitico(f);
        Valor total;
        int abastecimentos = 0;
        for (const ItemAcerto& i : a.itens) {
            if (f.PaginaCheia()) {
                f.EmitaPagina(pagina++);
                cabecalhoAnalitico(f, p, a.funcionario);
                colunasAnalitico(f);
            }
            const bool combustivel = i.tipo == 1;
            const int casas = combustivel ? 3 : 2;
            f.Texto(f.y, 1, 40, 7, false, Qt::AlignLeft, data(i.dataVenda));
            f.Texto(f.y, 41, 22, 7, false, Qt::AlignLeft, diaSemana(i.dataVenda));
            f.Texto(f.y, 60, 20, 7, false, Qt::AlignHCenter, hora(i.horaVenda));
            f.Texto(f.y, 85, 35, 7, false, Qt::AlignLeft, IntToStrZeros(8, i.coo));
            for (const QString& aut : i.autorizacoes)
                if (TextoToInteiro(aut) > 0) f.Texto(f.y, 120, 75, 7, false, Qt::AlignLeft, aut);
            if (combustivel) {
                f.Texto(f.y, 200, 40, 7, false, Qt::AlignLeft, data(i.dataAbastecimento));
                f.Texto(f.y, 240, 22, 7, false, Qt::AlignLeft, diaSemana(i.dataAbastecimento));
                f.Texto(f.y, 260, 20, 7, false, Qt::AlignHCenter, hora(i.horaAbastecimento));
            }
            f.Texto(f.y, 285, 20, 7, false, Qt::AlignHCenter,
                    i.tipo == 0 ? QStringLiteral("P") : i.tipo == 1 ? QStringLiteral("C") : i.tipo == 2 ? QStringLiteral("S") : QString());
            f.Texto(f.y, 305, 110, 7, false, Qt::AlignLeft, i.descricao);
            f.Texto(f.y, 420, 35, 7, false, Qt::AlignRight, ValorToTextoMilhar(casas, i.quantidade));
            f.Texto(f.y, 455, 35, 7, false, Qt::AlignRight, ValorToTextoMilhar(casas, i.preco));
            f.Texto(f.y, 495, 35, 7, false, Qt::AlignRight, dinheiro(i.total));
            total += i.total;
            if (combustivel) ++abastecimentos;
            ++desenhadas;
            f.y += 9;
        }
        f.Regua(0, f.y, U);
        f.y += 4;
        if (f.AlturaPainel() - f.y < 70) {
            f.EmitaPagina(pagina++);
            cabecalhoAnalitico(f, p, a.funcionario);
        }
        const int n = int(a.itens.size());
        f.Texto(f.y, 1, 200, 7, false, Qt::AlignLeft,
                n == 1 ? QStringLiteral("1 ITEM REGISTRADO") : QString::number(n) + QStringLiteral(" ITENS REGISTRADOS"));
        f.Texto(f.y, 200, 200, 7, false, Qt::AlignLeft,
                abastecimentos == 0   ? QStringLiteral("NENHUM ABASTECIMENTO REALIZADO")
                : abastecimentos == 1 ? QStringLiteral("1 ABASTECIMENTO REALIZADO")
                                      : QString::number(abastecimentos) + QStringLiteral(" ABASTECIMENTOS REALIZADOS"));
        f.Texto(f.y, 420, 35, 7, false, Qt::AlignRight, QStringLiteral("TOTAL EM VENDAS R$"));
        f.Texto(f.y, 495, 35, 7, false, Qt::AlignRight, dinheiro(total));
        f.y += 18;
        const auto caixa = [&](const QString& rotulo) {
            f.Texto(f.y + 8, 420, 35, 7, false, Qt::AlignRight, rotulo);
            f.Caixa(464, f.y, 66, 24);
        };
        caixa(QStringLiteral("VALOR RECOLHIDO R$"));
        f.y += 36;
        caixa(Utf8("DIFERENÇA R$"));
        f.Regua(1, f.y + 6, 160);
        f.Regua((U - 160) / 2, f.y + 6, 160);
        f.Texto(f.y + 8, 1, 160, 7, false, Qt::AlignHCenter, QStringLiteral("GERENTE"));
        f.Texto(f.y + 8, 0, U, 7, false, Qt::AlignHCenter, a.funcionario.nome);
    }
    if (desenhadas > 0) f.EmitaPagina(pagina);
    f.Termine();
    return desenhadas;
}

int DesenheAcertoSinteticoPDF(const QString& arquivo, const PeriodoAcerto& p, const QList<AcertoSintetico>& dados) {
    FolhaPDF f;
    if (!f.Inicie(arquivo, LarguraPaginaAcerto, AlturaPaginaAcerto)) return 0;
    const QString gerado = carimbo();
    cabecalhoSintetico(f, p, gerado);
    int desenhadas = 0;
    Valor totalLitros, totalVendas;
    for (const AcertoSintetico& a : dados) {
        if (f.PaginaCheia()) {
            f.EmitaPagina(f.PaginasEmitidas() + 1);
            cabecalhoSintetico(f, p, gerado);
        }
        f.Texto(f.y, 1, 98, 7, false, Qt::AlignLeft, a.funcionario.nome);
        f.Texto(f.y, 109, 50, 7, false, Qt::AlignLeft, cpfFormatado(a.funcionario.cpf));
        f.Texto(f.y, 169, 70, 7, false, Qt::AlignLeft, momentoCurto(a.dataPrimeiroCupom, a.horaPrimeiroCupom));
        f.Texto(f.y, 228, 70, 7, false, Qt::AlignLeft, momentoCurto(a.dataUltimoCupom, a.horaUltimoCupom));
        f.Texto(f.y, 290, 70, 7, false, Qt::AlignLeft, momentoCurto(a.dataPrimeiroAbastecimento, a.horaPrimeiroAbastecimento));
        f.Texto(f.y, 345, 70, 7, false, Qt::AlignLeft, momentoCurto(a.dataUltimoAbastecimento, a.horaUltimoAbastecimento));
        if (const int m = permanencia(a); m <= 1440) f.Texto(f.y, 401, 40, 7, false, Qt::AlignLeft, hora(m));
        f.Texto(f.y, 433, 45, 7, false, Qt::AlignLeft, QString::number(a.abastecimentos));
        f.Texto(f.y, 442, 45, 7, false, Qt::AlignRight, litros(a.litros));
        f.Texto(f.y, 484, 45, 7, false, Qt::AlignRight, dinheiro(a.total));
        totalLitros += a.litros;
        totalVendas += a.total;
        ++desenhadas;
        f.y += 9;
    }
    if (desenhadas > 0) {
        f.Regua(0, f.y, f.LarguraUtil());
        f.y += 4;
        f.Texto(f.y, 1, 150, 7, false, Qt::AlignLeft,
                desenhadas == 1 ? Utf8("1 FUNCIONÁRIO") : QString::number(desenhadas) + Utf8(" FUNCIONÁRIOS"));
        f.Texto(f.y, 442, 45, 7, false, Qt::AlignRight, litros(totalLitros));
        f.Texto(f.y, 484, 45, 7, false, Qt::AlignRight, dinheiro(totalVendas));
    }
    f.EmitaPagina(f.PaginasEmitidas() + 1);
    f.Termine();
    return desenhadas;
}

namespace {

const char* const SemVendas = "Nenhuma venda foi encontrada para o(s) funcionário(s) e período selecionado.";

}  // namespace

bool GereAcertoAnalitico(const QList<int32_t>& codigos, const PeriodoAcerto& p, const QList<FuncionarioAcerto>& funcionarios) {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Gerando relatório de acerto dos funcionários, aguarde..."));
    QList<AcertoAnalitico> dados;
    const bool lido = ReturnVendasAnaliticas(codigos, p, funcionarios, dados);
    m.ProcessandoFechar();
    if (!lido || dados.isEmpty()) {
        MostreInformacao(Utf8(SemVendas));
        return false;
    }
    QDir().mkpath(m.PastaTemp);
    const QString arquivo = ArquivoAcertoAnaliticoPDF();
    if (DesenheAcertoAnaliticoPDF(arquivo, p, dados) > 0) ExecutarPemuPDF(arquivo);
    else MostreInformacao(QStringLiteral("Nenhuma venda foi encontrada!"));
    const QStringList linhas = MonteAcertoAnaliticoTexto(p, dados, LarguraTextoAcerto());
    if (!linhas.isEmpty())
        TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("ACERTO FUNCIONARIO.TXT"),
                                               Utf8("ACERTO DO(A) FUNCIONÁRIO(A)"), false);
    return true;
}

bool GereAcertoSintetico(const QList<int32_t>& codigos, const PeriodoAcerto& p, const QList<FuncionarioAcerto>& funcionarios) {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Gerando relatório de acerto dos funcionários, aguarde..."));
    QList<AcertoSintetico> dados;
    const bool lido = ReturnVendasSinteticas(codigos, p, funcionarios, dados);
    m.ProcessandoFechar();
    if (!lido || dados.isEmpty()) {
        MostreInformacao(Utf8(SemVendas));
        return false;
    }
    OrdeneAcertosSinteticos(dados);
    QDir().mkpath(m.PastaTemp);
    const QString arquivo = ArquivoAcertoSinteticoPDF();
    if (DesenheAcertoSinteticoPDF(arquivo, p, dados) > 0) ExecutarPemuPDF(arquivo);
    else MostreInformacao(QStringLiteral("Nenhuma venda encontrada!"));
    const QStringList linhas = MonteAcertoSinteticoTexto(p, dados, LarguraTextoAcerto());
    if (!linhas.isEmpty())
        TfrmShowMemo_ECF::MostreRelatorioLista(linhas, Utf8("ACERTO FUNCIONÁRIO SINTÉTICO.TXT"),
                                               Utf8("ACERTO DO(A) FUNCIONÁRIO(A)"), false);
    return true;
}
