#include "reports/relatorios_matriciais.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "reports/colunas.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/formatos.h"
#include "reports/vendas_periodo.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

struct ProdutoMatricial {
    int tipo = 0;
    QString nome, aliquota, grupo, chave;
    Valor preco, quantidade, total, imposto, liquido;
    int32_t codigoPemu = 0;
};

struct GrupoMatricial {
    QString nome, aliquota, texto;
    int tipo = 0;
    Valor quantidade, total, imposto;
};

const char* const TitulosSecao[3] = {"----------------------------------=[ PRODUTOS ]=--------------------------------",
                                     "--------------------------------=[ COMBUSTIVEIS ]=------------------------------",
                                     "----------------------------------=[ SERVICO ]=---------------------------------"};
const char* const CabecalhosSecao[3] = {
    "DESCRICAO PRODUTO             ALIQ R$ VENDA      QUANTIDADE     R$ TOTAL IMPOSTO",
    "DESCRICAO COMBUSTIVEL         ALIQ R$ VENDA      QUANTIDADE     R$ TOTAL IMPOSTO",
    "DESCRICAO SERVICO             ALIQ R$ VENDA      QUANTIDADE     R$ TOTAL IMPOSTO"};
const QString CabecalhoGrupos =
    QStringLiteral("GRUPO                 ALIQUOTA        QUANTIDADE          TOTAL R$    IMPOSTO R$");

QString igual(int n) { return QString(n, QLatin1Char('=')); }

class NomesProdutos {
public:
    NomesProdutos()
        : arquivo_(abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                        ModoAbertura::Leitura)) {}
    QString nome(int32_t codigo) {
        auto achado = nomes_.constFind(codigo);
        if (achado != nomes_.constEnd()) return *achado;
        RegProduto p;
        const QString nome = arquivo_ && BusqueRegistroPorChave(*arquivo_, codigo, p) >= 0
                                 ? p.leia<"DESCRICAO">().trimmed()
                                 : QStringLiteral("PRODUTO CODIGO BD ") + QString::number(codigo) + QStringLiteral(" NAO ENCONTRADO");
        nomes_.insert(codigo, nome);
        return nome;
    }

private:
    std::unique_ptr<ArquivoRegistros> arquivo_;
    QHash<int32_t, QString> nomes_;
};

// The first pass shared by both reports: the product entries of the collection's lines.
bool produtosDoPeriodo(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM, int32_t ecf, bool analitico,
                       QList<ProdutoMatricial>& produtos, Valor* brutos, Valor* liquidos) {
    EstadoMain& e = frmMain();
    GruposProdutos grupos;
    NomesProdutos nomes;
    e.ProcessandoAbrir(Utf8("Reunindo as informações necessárias, aguarde..."));
    QStringList linhas;
    ReturnVendasPeriodo(linhas, DiaINI, DiaFIM, CupomINI, CupomFIM, ecf);
    if (linhas.isEmpty()) {
        MostreInformacao(QStringLiteral("Não houve vendas no periodo informado!"));
        return false;
    }
    e.ProcessandoAbrir(Utf8("Gerando relatório de vendas do período de ") + DiaSerialToData(DiaINI) + Utf8(" até ") +
                       DiaSerialToData(DiaFIM) + QStringLiteral(", aguarde..."));
    QHash<QString, int> porChave;
    QStringList f;
    for (int n = 0; n < linhas.size(); ++n) {
        e.ProcessandoProgresso(int((n + 1) * 100 / linhas.size() / 2));
        SepareCampos(SeparadorCampos, linhas[n], f);
        if (f.size() < 25) continue;
        const int tipo = f[CampoColeta::Tipo].toInt();
        if (f[CampoColeta::CupomCancelado] == QLatin1String("T") || f[CampoColeta::ItemCancelado] == QLatin1String("T") || tipo == 4)
            continue;
        const Valor aliquota = TextoToValor(f[CampoColeta::Aliquota]);
        const Valor total = TextoToValor3Dec(f[CampoColeta::Total]);
        const Valor liquido = TextoToValor(f[CampoColeta::Liquido]);
        const bool isento = analitico ? (aliquota == Valor::deInteiro(998) || aliquota == Valor::deInteiro(999))
                                      : aliquota > Valor::deInteiro(990);
        const Valor imposto = isento ? Valor() : ImpostoDuasCasas(aliquota, total);
        const int32_t codigo = f[CampoColeta::Produto].toInt();
        QString grupo = tipo == 1 ? QStringLiteral("COMBUSTIVEIS") : grupos.nome(codigo);
        if (grupo.isEmpty()) grupo = QStringLiteral("GRUPO NAO DISPONIVEL");
        const QString nome = nomes.nome(codigo);
        const QString chave = CampoFE(QString::number(tipo)) + CampoFE(nome) + CampoFE(grupo) + CampoFE(QString::number(codigo));
        const Valor quantidade = TextoToValor3Dec(f[CampoColeta::Quantidade]);
        auto achado = porChave.constFind(chave);
        if (achado == porChave.constEnd()) {
            ProdutoMatricial p;
            p.tipo = tipo;
            p.nome = nome;
            p.grupo = grupo;
            p.chave = chave;
            p.aliquota = f[CampoColeta::Aliquota];
            p.preco = TextoToValor3Dec(f[CampoColeta::PrecoVenda]);
            p.quantidade = quantidade;
            p.total = total;
            p.imposto = imposto;
            p.liquido = ArredondeValor(2, liquido);
            p.codigoPemu = f[CampoColeta::ProdutoPemu].toInt();
            porChave.insert(chave, int(produtos.size()));
            produtos << p;
        } else {
            ProdutoMatricial& p = produtos[*achado];
            p.quantidade += quantidade;
            p.total += total;
            p.imposto += imposto;
            p.liquido = ArredondeValor(2, p.liquido + liquido);
            // The average price of what was sold so far.
            const Valor q = analitico ? p.quantidade.corte(2) : p.quantidade.corte(3);
            const Valor t = analitico ? p.total.corte(2) : p.total.corte(3);
            if (q > Valor()) p.preco = ArredondeValor(2, t.divididoPor(q));
        }
        if (analitico) {
            brutos[0] += quantidade;
            brutos[1] += total;
            brutos[2] += imposto;
            liquidos[0] += liquido;
            liquidos[1] += isento ? Valor() : ImpostoDuasCasas(aliquota, liquido);
        }
    }
    if (produtos.isEmpty()) {
        e.ProcessandoFechar();
        MostreMensagem(Utf8("Não foram encontrados cupons emitidos entre o período de ") + DiaSerialToData(DiaINI) +
                       QStringLiteral(" a ") + DiaSerialToData(DiaFIM) + QLatin1Char('.'));
        return false;
    }
    e.ProcessandoAbrir(QStringLiteral("Ordenando, aguarde..."));
    std::stable_sort(produtos.begin(), produtos.end(), [](const ProdutoMatricial& a, const ProdutoMatricial& b) {
        if (a.tipo != b.tipo) return a.tipo < b.tipo;
        return comparaOrdemLista(a.nome, b.nome) < 0;
    });
    e.ProcessandoAbrir(QStringLiteral("Processando, aguarde..."));
    return true;
}

void someGrupo(QList<GrupoMatricial>& grupos, QHash<QString, int>& indice, const ProdutoMatricial& p,
               const QString& aliquota, Valor total) {
    const QString texto = CampoFE(p.grupo) + CampoFE(QString::number(p.tipo)) + CampoFE(aliquota);
    auto achado = indice.constFind(texto);
    if (achado == indice.constEnd()) {
        achado = indice.insert(texto, int(grupos.size()));
        grupos << GrupoMatricial{p.grupo, aliquota, texto, p.tipo, {}, {}, {}};
    }
    GrupoMatricial& g = grupos[*achado];
    g.quantidade += p.quantidade.corte(3);
    g.total += total.corte(3);
    g.imposto += p.imposto.corte(3);
}

void ordeneGrupos(QList<GrupoMatricial>& grupos) {
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoMatricial& a, const GrupoMatricial& b) {
        return comparaOrdemLista(a.texto, b.texto) < 0;
    });
}

void cabecalhoGrupos(QList<LinhaMatricial>& s) {
    s << LinhaMatricial{QString()} << LinhaMatricial{QString()} << LinhaMatricial{CentralizeTexto(QStringLiteral("VENDA POR GRUPO"), 80)}
      << LinhaMatricial{Hifens(80)} << LinhaMatricial{CabecalhoGrupos} << LinhaMatricial{Hifens(80)};
}

void totaisGrupos(QList<LinhaMatricial>& s, Valor q, Valor t, Valor i) {
    s << LinhaMatricial{Hifens(80)};
    for (const QString& l : LinhasColunas({}, {{ValorToTextoMilhar(3, q), 48}, {ValorToTextoMilhar(2, t), 18},
                                               {ValorToTextoMilhar(2, i), 14}}, 80))
        s << LinhaMatricial{l};
}

void adicione(QList<LinhaMatricial>& s, const QStringList& linhas, int secao = -1) {
    for (const QString& l : linhas) s << LinhaMatricial{l, secao};
}

QString colunaAliquotaAnalitico(const QString& aliquota) {
    const Valor v = TextoToValor(aliquota);
    if (v == Valor::deInteiro(998)) return AlinheTextoDireita(QStringLiteral("I"), 6);
    if (v == Valor::deInteiro(999)) return AlinheTextoDireita(QStringLiteral("N.I"), 6);
    if (v <= Valor()) return AlinheTextoDireita(QStringLiteral("S.T"), 6);
    return AlinheTextoDireita(ValorToTextoMilhar(2, v) + QLatin1Char('%'), 6);
}

QStringList subtotal(Valor q, Valor t, Valor i) {
    return LinhasColunas({}, {{ValorToTextoMilhar(3, q), 59}, {ValorToTextoMilhar(2, t), 13}, {ValorToTextoMilhar(2, i), 8}}, 80);
}

void inicioSecao(QList<LinhaMatricial>& s, int tipo) {
    s << LinhaMatricial{Utf8(TitulosSecao[tipo])} << LinhaMatricial{Utf8(CabecalhosSecao[tipo])} << LinhaMatricial{Hifens(80)};
}

}  // namespace

QString LinhaProgramaVersao() {
    return CentralizeTexto((Utf8("PEMU SISTEMAS - MÓDULO PDV v") + frmMain().VersaoSistema).left(35), 80);
}

QList<LinhaMatricial> MonteRelatorioVendasAnalitico(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                                                     int32_t IDCopia_NumeroECF) {
    QList<ProdutoMatricial> produtos;
    Valor brutos[3], liquidos[2];
    if (!produtosDoPeriodo(DiaINI, DiaFIM, CupomINI, CupomFIM, IDCopia_NumeroECF, true, produtos, brutos, liquidos)) return {};
    QList<LinhaMatricial> s;
    QList<GrupoMatricial> grupos;
    QHash<QString, int> indiceGrupos;
    int secao = -1;
    Valor somas[3];
    auto fecheSecao = [&] {
        if (secao >= 0 && (somas[0] > Valor() || somas[1] > Valor() || somas[2] > Valor())) {
            adicione(s, subtotal(somas[0], somas[1], somas[2]));
            return true;
        }
        return false;
    };
    for (int n = 0; n < produtos.size(); ++n) {
        frmMain().ProcessandoProgresso(50 + int((n + 1) * 100 / produtos.size() / 2));
        const ProdutoMatricial& p = produtos[n];
        if (p.tipo >= 0 && p.tipo <= 2 && p.tipo != secao) {
            if (p.tipo > 0 && !s.isEmpty()) {
                s << LinhaMatricial{Hifens(80)};
                if (fecheSecao()) s << LinhaMatricial{QString()} << LinhaMatricial{QString()};
            }
            inicioSecao(s, p.tipo);
            secao = p.tipo;
            somas[0] = somas[1] = somas[2] = Valor();
        }
        const QString aliquota = colunaAliquotaAnalitico(p.aliquota);
        adicione(s, LinhasColunas(TextoColuna(p.nome, 27) + QLatin1Char(' ') + aliquota,
                                  {{ValorToTexto3Dec(p.preco), 9}, {ValorToTextoMilhar(3, p.quantidade), 16},
                                   {ValorToTexto(p.total), 13}, {ValorToTexto(p.imposto), 8}}, 80),
                 p.tipo);
        somas[0] += p.quantidade;
        somas[1] += p.total;
        somas[2] += p.imposto.corte(2);
        someGrupo(grupos, indiceGrupos, p, QString(aliquota).remove(QLatin1Char('%')).trimmed(), p.total);
    }
    s << LinhaMatricial{Hifens(80)};
    if (fecheSecao()) s << LinhaMatricial{Hifens(80)};
    adicione(s, LinhasColunas(QStringLiteral("TOTAL BRUTO"), {{ValorToTextoMilhar(3, brutos[0]), 48},
                                                              {ValorToTextoMilhar(2, brutos[1]), 13},
                                                              {ValorToTextoMilhar(2, brutos[2]), 8}}, 80));
    adicione(s, LinhasColunas(QStringLiteral("TOTAL LIQUIDO*"), {{ValorToTextoMilhar(2, liquidos[0]), 58},
                                                                 {ValorToTextoMilhar(2, liquidos[1]), 8}}, 80));
    s << LinhaMatricial{Hifens(80)} << LinhaMatricial{QStringLiteral("* Valor com descontos/acrescimos computados.    ")};
    if (!grupos.isEmpty()) {
        ordeneGrupos(grupos);
        s << LinhaMatricial{MarcadorNovaPagina};
        cabecalhoGrupos(s);
        Valor q, t, i;
        for (const GrupoMatricial& g : grupos) {
            QString aliquota = g.aliquota;
            if (TextoToValor(aliquota) > Valor()) aliquota += QLatin1Char('%');
            adicione(s, LinhasColunas(TextoColuna(g.nome, 21), {{aliquota, 9}, {ValorToTextoMilhar(3, g.quantidade), 18},
                                                                 {ValorToTextoMilhar(3, g.total), 18},
                                                                 {ValorToTextoMilhar(3, g.imposto), 14}}, 80));
            q += g.quantidade;
            t += g.total;
            i += g.imposto;
        }
        totaisGrupos(s, q, t, i);
    }
    return s;
}

QList<LinhaMatricial> MonteResumoVendasPorGrupo(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                                                 int32_t IDCopia_NumeroECF) {
    QList<ProdutoMatricial> produtos;
    if (!produtosDoPeriodo(DiaINI, DiaFIM, CupomINI, CupomFIM, IDCopia_NumeroECF, false, produtos, nullptr, nullptr)) return {};
    QList<GrupoMatricial> grupos;
    QHash<QString, int> indice;
    for (int n = 0; n < produtos.size(); ++n) {
        frmMain().ProcessandoProgresso(50 + int((n + 1) * 100 / produtos.size() / 2));
        const ProdutoMatricial& p = produtos[n];
        QString codigo = AlinheTextoDireita(p.aliquota, 6);
        if (TextoToValor(p.aliquota) == Valor()) {
            if (p.tipo == 0 || p.tipo == 1) codigo = AlinheTextoDireita(QStringLiteral("S.T"), 6);
            else if (p.tipo == 2) codigo = AlinheTextoDireita(QStringLiteral("N.I"), 6);
        }
        someGrupo(grupos, indice, p, codigo, p.liquido);
    }
    ordeneGrupos(grupos);
    QList<LinhaMatricial> s;
    cabecalhoGrupos(s);
    Valor q, t, i;
    for (GrupoMatricial& g : grupos) {
        g.imposto = ArredondeValor(3, g.imposto);
        QString coluna = g.aliquota.trimmed();
        QString imposto = ValorToTextoMilhar(3, g.imposto);
        const Valor aliquota = TextoToValor(g.aliquota);
        if (aliquota == Valor::deInteiro(999)) coluna = QStringLiteral("ISENTO"), imposto = QStringLiteral("0,00");
        else if (aliquota == Valor::deInteiro(998)) coluna = QStringLiteral("N.INCID."), imposto = QStringLiteral("0,00");
        adicione(s, LinhasColunas(TextoColuna(g.nome, 21), {{coluna, 9}, {ValorToTextoMilhar(3, g.quantidade), 18},
                                                             {ValorToTextoMilhar(3, g.total), 18}, {imposto, 14}}, 80));
        q += g.quantidade;
        t += g.total;
        i += g.imposto;
    }
    totaisGrupos(s, q, t, i);
    return s;
}

void ImprimaRelatorioMatricial(const QList<LinhaMatricial>& linhas, int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI,
                               int32_t CupomFIM) {
    EstadoMain& e = frmMain();
    const QString pasta = QDir::currentPath();
    ImpressoraRelatorio& r = impressoraRelatorio();
    auto ajuste = [&r] {
        r.LinhasPagina = 66;
        r.Colunas = 80;
        r.CaracteresPorPolegada = 12;
    };
    ajuste();
    r.Titulo = Utf8("Vendas no período");
    if (!r.Abra()) {
        e.ProcessandoFechar();
        return;
    }
    const QString periodo = Utf8("PERÍODO DE ") + DiaSerialToData(DiaINI) + Utf8(" ATÉ ") + DiaSerialToData(DiaFIM);
    const QString ecf = QStringLiteral("(ECF:") + IntToStrZeros(2, e.NumeroPDV) + QLatin1Char(')');
    int linha = 1;
    auto cabecalho = [&] {
        r.Imprima(1, 1, LinhaProgramaVersao());
        r.Imprima(3, 1, CentralizeTexto(Utf8("RELATÓRIO DE VENDAS"), 80));
        if (CupomINI <= 0) {
            r.Imprima(4, 1, periodo + AlinheTextoDireita(ecf, 44));
            r.Imprima(5, 1, igual(80));
            linha = 6;
        } else {
            r.Imprima(4, 1, CentralizeTexto(periodo, 80));
            r.Imprima(5, 1, QStringLiteral("CUPOM FISCAL ") + IntToStrZeros(8, CupomINI) + Utf8(" ATÉ ") +
                                IntToStrZeros(8, CupomFIM) + AlinheTextoDireita(ecf, 46));
            r.Imprima(6, 1, igual(80));
            linha = 7;
        }
    };
    cabecalho();
    for (const LinhaMatricial& l : linhas) {
        const bool marcador = l.texto == MarcadorNovaPagina;
        if (!marcador) r.Imprima(linha, 1, l.texto.left(80));
        ++linha;
        if (linha > 66 || marcador) {
            r.NovaPagina();
            cabecalho();
            if (!marcador && l.secao >= 0 && l.secao <= 2) {
                r.Imprima(linha++, 1, Utf8(TitulosSecao[l.secao]));
                r.Imprima(linha++, 1, Utf8(CabecalhosSecao[l.secao]));
                r.Imprima(linha++, 1, Hifens(80));
            }
        }
    }
    e.ProcessandoFechar();
    FecheRelatorio(r);
    ajuste();
    QDir::setCurrent(pasta);
}

void RelatorioVendasAnalitico(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM, int32_t IDCopia_NumeroECF) {
    const QList<LinhaMatricial> linhas = MonteRelatorioVendasAnalitico(DiaINI, DiaFIM, CupomINI, CupomFIM, IDCopia_NumeroECF);
    frmMain().ProcessandoFechar();
    if (!linhas.isEmpty()) ImprimaRelatorioMatricial(linhas, DiaINI, DiaFIM, CupomINI, CupomFIM);
}

void ResumoVendasPorGrupo(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM, int32_t IDCopia_NumeroECF) {
    const QList<LinhaMatricial> linhas = MonteResumoVendasPorGrupo(DiaINI, DiaFIM, CupomINI, CupomFIM, IDCopia_NumeroECF);
    frmMain().ProcessandoFechar();
    if (!linhas.isEmpty()) ImprimaRelatorioMatricial(linhas, DiaINI, DiaFIM, CupomINI, CupomFIM);
}
