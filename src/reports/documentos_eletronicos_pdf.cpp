#include "reports/documentos_eletronicos_pdf.h"

#include "common/abertura_pdf.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "reports/folha_pdf.h"
#include "reports/formatos.h"

#include <QDir>

namespace {

std::function<void(const QString&)> g_visualizador;

constexpr double LarguraPagina = 559, AlturaPagina = 789;
constexpr double LarguraLinha = 527;

struct Documento {
    QString serie, data, hora, numero, chave, total, cancelado;
    QString tipo;
};

Documento leiaDocumento(const QString& linha) {
    QStringList c;
    SepareCamposMinimo(SeparadorCampos, linha, c, 8);
    Documento d;
    d.serie = c[0].trimmed();
    d.data = c[1];
    d.hora = c[2];
    d.numero = c[3];
    d.tipo = TipoDocumentoPDF(TextoToInteiro(c[4]));
    d.chave = c[5];
    d.total = c[6];
    d.cancelado = c[7];
    return d;
}

// Counts and totals of the "N", "C" and "I" rows of a block.
struct Somas {
    int n = 0, c = 0, i = 0;
    Valor totalN, totalC, totalI;
    void some(const QString& tipo, Valor v) {
        if (tipo == QLatin1String("N")) ++n, totalN += v;
        else if (tipo == QLatin1String("C")) ++c, totalC += v;
        else ++i, totalI += v;
    }
};

struct LinhaResumo {
    QString serie;
    int cancelados, validos;
    Valor totalCancelados, totalValidos;
};

class RelatorioDocumentos {
public:
    RelatorioDocumentos(const OpcoesDocumentosPDF& o, const QString& geradoEm) : o_(o), geradoEm_(geradoEm) {}

    // Draws everything; the number of rows listed.
    int monte(FolhaPDF& f, const QStringList& linhas);

private:
    void cabecalho(FolhaPDF& f, bool resumo);
    void titulosLista(FolhaPDF& f);
    void subtotal(FolhaPDF& f, const QString& serie);
    void titulosResumo(FolhaPDF& f);
    void linhaResumo(FolhaPDF& f, const QString& serie, int c, Valor tc, int n, Valor tn, bool negrito, double topo);
    void paginasResumo(FolhaPDF& f);

    const OpcoesDocumentosPDF& o_;
    QString geradoEm_;
    Somas somas_;
    QList<LinhaResumo> resumo_;
    // The summary table's columns.
    double t_ = 0;
    int g_ = 0, h_ = 0;
};

void RelatorioDocumentos::cabecalho(FolhaPDF& f, bool resumo) {
    const double w = f.LarguraPainel();
    f.Texto(f.y, 1, w, 10, true, Qt::AlignHCenter, UpperCaseAcentuado(frmMain().NomeFantasia));
    f.y += 11;
    f.Texto(f.y, 1, w, 9, true, Qt::AlignHCenter, QString::fromUtf8("CUPONS FISCAIS ELETRÔNICOS"));
    f.Texto(f.y + 4, w - 100, 100, 5, false, Qt::AlignRight, QStringLiteral("GERADO EM ") + geradoEm_);
    f.y += 9;
    f.Regua(1, f.y + 2, w, resumo ? QColor(1, 0, 0) : QColor(128, 128, 128));
    f.y += 18;
    if (resumo) return;
    f.Texto(f.y, 1, w, 9, false, Qt::AlignHCenter,
            QStringLiteral("PERIODO DE ") + o_.DataInicial + QStringLiteral(" A ") + o_.DataFinal);
    f.y += 18;
}

// The columns of the list: left, width, alignment.
struct ColunaLista {
    double esquerda, largura;
    Qt::Alignment alinhamento;
};
constexpr ColunaLista ColunasLista[] = {{1, 39, Qt::AlignLeft},    {41, 39, Qt::AlignHCenter},  {80, 46, Qt::AlignHCenter},
                                        {128, 52, Qt::AlignLeft},  {180, 48, Qt::AlignHCenter}, {228, 249, Qt::AlignLeft},
                                        {477, 50, Qt::AlignRight}};

void RelatorioDocumentos::titulosLista(FolhaPDF& f) {
    f.y += 5;
    const QString titulos[] = {QStringLiteral("DATA"),  QStringLiteral("HORA"), QString::fromUtf8("SÉRIE"),
                               QStringLiteral("CUPOM"), QStringLiteral("ST"),   QStringLiteral("CHAVE DO DOCUMENTO"),
                               QStringLiteral("VALOR R$")};
    for (int i = 0; i < 7; ++i)
        f.Texto(f.y, ColunasLista[i].esquerda, ColunasLista[i].largura, 8, false, ColunasLista[i].alinhamento, titulos[i]);
    f.y += 9;
    f.Regua(1, f.y, LarguraLinha);
    f.y += 2;
}

void RelatorioDocumentos::subtotal(FolhaPDF& f, const QString& serie) {
    const double w = f.LarguraUtil();
    f.Regua(1, f.y, LarguraLinha);
    f.y += 2;
    const struct {
        int quantidade;
        const char* legenda;
        Valor total;
    } linhas[] = {{somas_.n, " VÁLIDO(S)", somas_.totalN},
                  {somas_.c, " CANCELADO(S)", somas_.totalC},
                  {somas_.i, " INUTILIZADO(S)", somas_.totalI}};
    for (const auto& l : linhas) {
        f.Texto(f.y, 2, w - 130, 8, false, Qt::AlignRight, QString::number(l.quantidade));
        f.Texto(f.y, w - 128, 60, 8, false, Qt::AlignLeft, QString::fromUtf8(l.legenda));
        f.Texto(f.y, w - 68, 65, 8, false, Qt::AlignRight, QStringLiteral("R$ ") + ValorToTexto(l.total));
        f.y += 11;
    }
    resumo_ << LinhaResumo{serie, somas_.c, somas_.n, somas_.totalC, somas_.totalN};
    somas_ = Somas();
}

int RelatorioDocumentos::monte(FolhaPDF& f, const QStringList& linhas) {
    f.NovaPagina();
    cabecalho(f, false);
    titulosLista(f);
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Preparando exibição do relatório, aguarde..."));
    int listadas = 0;
    QString serieAtual;
    for (int r = 0; r < linhas.size(); ++r) {
        m.ProcessandoProgresso(int((r + 1) * 100LL / linhas.size()));
        const Documento d = leiaDocumento(linhas[r]);
        if (d.tipo.isEmpty()) continue;
        if (o_.SomenteInutilizadas && d.tipo != QLatin1String("I")) continue;
        const bool cancelado = d.cancelado == QLatin1String("T") || d.cancelado == QLatin1String("C");
        if (cancelado && d.tipo != QLatin1String("C")) continue;
        if (d.cancelado == QLatin1String("F") && d.tipo == QLatin1String("C")) continue;
        if (listadas == 0) serieAtual = d.serie;
        if (f.PaginaCheia()) {
            f.EmitaPagina();
            f.NovaPagina();
            cabecalho(f, false);
            titulosLista(f);
        }
        if (d.serie != serieAtual) {
            subtotal(f, serieAtual);
            titulosLista(f);
        }
        const QColor cor = d.tipo == QLatin1String("C") ? QColor(Qt::red) : d.tipo == QLatin1String("I") ? QColor(Qt::blue) : QColor(Qt::black);
        const QString valores[] = {DiaSerialToData(TextoToInteiro(d.data)),
                                   MinutosToHora(TextoToInteiro(d.hora)),
                                   d.serie,
                                   d.numero,
                                   d.tipo,
                                   d.tipo == QLatin1String("I") ? QString() : d.chave,
                                   FormateTextoMilhar(d.total, 2)};
        for (int i = 0; i < 7; ++i)
            f.Texto(f.y, ColunasLista[i].esquerda, ColunasLista[i].largura, 8, false, ColunasLista[i].alinhamento, valores[i],
                    i == 4 ? cor : QColor(Qt::black));
        somas_.some(d.tipo, TextoToValor(d.total));
        f.y += 11;
        serieAtual = d.serie;
        ++listadas;
    }
    if (listadas > 0) {
        subtotal(f, serieAtual);
        f.Regua(1, f.y, LarguraLinha);
        paginasResumo(f);
    }
    m.ProcessandoFechar();
    return listadas;
}

void RelatorioDocumentos::titulosResumo(FolhaPDF& f) {
    f.y += 5;
    f.Texto(f.y, 50, t_, 9, true, Qt::AlignHCenter, QStringLiteral("RESUMO"));
    f.y += 21;
    f.Texto(f.y, 110, g_, 8, false, Qt::AlignHCenter, QStringLiteral("CANCELADOS"));
    f.Texto(f.y, 110 + g_, g_, 8, false, Qt::AlignHCenter, QString::fromUtf8("VÁLIDOS"));
    f.Texto(f.y, 110 + 2 * g_, g_, 8, true, Qt::AlignHCenter, QStringLiteral("TOTAL"));
    f.y += 9;
    f.Regua(113, f.y, 118);
    f.Regua(235, f.y, 118);
    f.Regua(357, f.y, 122);
    f.y += 1;
    f.Texto(f.y - 5, 51, 60, 9, false, Qt::AlignLeft, QString::fromUtf8("SÉRIE"));
    for (int i = 0; i < 6; ++i) {
        const double esquerda = i < 5 ? 110 + i * h_ : 110 + 5 * h_ + 2;
        f.Texto(f.y, esquerda, h_ - 2, 8, i >= 4, Qt::AlignRight, i % 2 == 0 ? QStringLiteral("QUANTIDADE") : QStringLiteral("VALOR R$"));
    }
    f.y += 9;
    f.Regua(50, f.y, t_);
}

void RelatorioDocumentos::linhaResumo(FolhaPDF& f, const QString& serie, int c, Valor tc, int n, Valor tn, bool negrito,
                                      double topo) {
    const auto quantidade = [](int q) { return q <= 0 ? QStringLiteral("-") : QString::number(q); };
    const auto total = [](Valor v) { return v <= Valor() ? QStringLiteral("-") : ValorToTexto(v); };
    f.Texto(topo, 51, 60, 8, negrito, Qt::AlignLeft, serie);
    const QString colunas[] = {quantidade(c), total(tc), quantidade(n), total(tn), quantidade(c + n), total(tc + tn)};
    for (int i = 0; i < 6; ++i) {
        const double esquerda = i < 5 ? 110 + i * h_ : 110 + 5 * h_ + 2;
        f.Texto(topo, esquerda, h_ - 2, 8, negrito || i >= 4, Qt::AlignRight, colunas[i]);
    }
}

void RelatorioDocumentos::paginasResumo(FolhaPDF& f) {
    t_ = f.LarguraUtil() - 100;
    g_ = int(t_ - 60) / 3;
    h_ = g_ / 2;
    f.EmitaPagina();
    f.NovaPagina();
    cabecalho(f, true);
    titulosResumo(f);
    int c = 0, n = 0;
    Valor tc, tn;
    for (const LinhaResumo& l : resumo_) {
        if (f.PaginaCheia()) {
            f.EmitaPagina();
            f.NovaPagina();
            cabecalho(f, true);
            titulosResumo(f);
        }
        linhaResumo(f, l.serie, l.cancelados, l.totalCancelados, l.validos, l.totalValidos, false, f.y);
        f.y += 9;
        f.Regua(50, f.y, t_);
        c += l.cancelados;
        n += l.validos;
        tc += l.totalCancelados;
        tn += l.totalValidos;
    }
    linhaResumo(f, QStringLiteral("TOTAL"), c, tc, n, tn, true, f.y + 1);
    f.y += 10;
    f.Regua(50, f.y, t_);
}

}  // namespace

QString TipoDocumentoPDF(int status) {
    switch (status) {
        case 1000:
        case 1001:
        case 1002: return QStringLiteral("N");
        case 1009: return QStringLiteral("C");
        case 1010: return QStringLiteral("I");
        default: return {};
    }
}

QString ArquivoDocumentosPDF() {
    const QDateTime agora = relogio().agora();
    const QString tique = QString::number(relogio().milissegundos());
    return frmMain().PastaDFe() + QStringLiteral("CUPONS FISCAIS ELETRONICOS (GERADO EM ") +
           agora.toString(QStringLiteral("ddMMyyyy HHmm")) + QLatin1Char(')') + tique + tique + QStringLiteral(".PDF");
}

bool LerDocumentosEletronicos(const OpcoesDocumentosPDF& o, QStringList& Linhas) {
    Linhas.clear();
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QString::fromUtf8("Processando cupons fiscais eletrônicos, aguarde..."));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{
        QStringLiteral("select CUPOM_MAIN.DATA,"),
        QStringLiteral("       CUPOM_MAIN.HORA,"),
        QStringLiteral("       CUPOM_MAIN.NUMERO_COO,"),
        QStringLiteral("       CUPOM_MAIN.CANCELADO,"),
        QStringLiteral("       DFE_MAIN.SERIE,"),
        QStringLiteral("       DFE_MAIN.STATUS,"),
        QStringLiteral("       DFE_MAIN.CHAVE_ACESSO,"),
        QStringLiteral("       CUPOM_MAIN.TOTAL"),
        QStringLiteral("from DFE_MAIN"),
        QStringLiteral("left join CUPOM_MAIN on DFE_MAIN.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD"),
        QStringLiteral("where CUPOM_MAIN.DATA between :DE and :ATE"),
        QStringLiteral("  and ((CUPOM_MAIN.NUMERO_COO >= :CUPOMINICIAL)"),
        QStringLiteral("       or (:CUPOMINICIAL = 0))"),
        QStringLiteral("  and ((CUPOM_MAIN.NUMERO_COO <= :CUPOMFINAL)"),
        QStringLiteral("       or (:CUPOMFINAL = 0))"),
        QStringLiteral("  and ((DFE_MAIN.STATUS = 1010)"),
        QStringLiteral("       or (:SOMENTEINUTILIZADOS = 'F'))"),
        QStringLiteral("  and DFE_MAIN.STATUS not in (903, 904, 909)"),
        QStringLiteral("order by CUPOM_MAIN.DATA,"),
        QStringLiteral("         CUPOM_MAIN.HORA,"),
        QStringLiteral("         CUPOM_MAIN.INDEXFIELD")});
    q->parametro(QStringLiteral("DE"), DataToDiaSerial(o.DataInicial));
    q->parametro(QStringLiteral("ATE"), DataToDiaSerial(o.DataFinal));
    q->parametro(QStringLiteral("CUPOMINICIAL"), o.CupomInicial);
    q->parametro(QStringLiteral("CUPOMFINAL"), o.CupomFinal);
    q->parametro(QStringLiteral("SOMENTEINUTILIZADOS"), BoolToTF(o.SomenteInutilizadas));
    if (!BD().FB_OpenQuery(*q)) {
        m.ProcessandoFechar();
        return false;
    }
    if (!q->eof()) {
        m.ProcessandoFechar();
        m.ProcessandoAbrir(QStringLiteral("Lendo informações dos cupons, aguarde..."));
        const int total = q->totalLinhas();
        for (int r = 0; !q->eof(); ++r, q->proximo()) {
            QStringList campos;
            for (const char* nome : {"SERIE", "DATA", "HORA", "NUMERO_COO", "STATUS", "CHAVE_ACESSO", "TOTAL", "CANCELADO"})
                campos << q->campo(QLatin1String(nome)).texto();
            Linhas << JunteCamposDelimitados(SeparadorCampos, campos);
            if (total > 0) m.ProcessandoProgresso(int((r + 1) * 100LL / total));
        }
    }
    m.ProcessandoFechar();
    return true;
}

bool GerarRelatorioPDF(const OpcoesDocumentosPDF& o) {
    QStringList linhas;
    if (!LerDocumentosEletronicos(o, linhas)) return false;
    if (linhas.isEmpty()) {
        MostreInformacao(QStringLiteral("Nenhum registro foi encontrado!"));
        return true;
    }
    const QDateTime agora = relogio().agora();
    const QString arquivo = ArquivoDocumentosPDF();
    QDir().mkpath(frmMain().PastaDFe());
    FolhaPDF folha;
    folha.Inicie(arquivo, LarguraPagina, AlturaPagina);
    RelatorioDocumentos relatorio(o, agora.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(" ÀS ") +
                                         agora.toString(QStringLiteral("HH:mm")));
    const int listadas = relatorio.monte(folha, linhas);
    folha.EmitaPagina();
    folha.Termine();
    if (listadas > 0) ExecutarPemuPDF(arquivo);
    else MostreInformacao(QStringLiteral("Não foram encontrados dados para emissão do relatório!"));
    return true;
}

void ExecutarPemuPDF(const QString& arquivo) {
    if (g_visualizador) g_visualizador(arquivo);
    else AbraArquivoPDF(arquivo);
}

bool FecheRelatorio(ImpressoraRelatorio& impressora) {
    if (!impressora.Feche()) return false;
    const auto* pdf = dynamic_cast<const ImpressoraRelatorioPdf*>(&impressora);
    if (pdf && impressora.Preview && !pdf->arquivo().isEmpty()) ExecutarPemuPDF(pdf->arquivo());
    return true;
}

void instaleVisualizadorPDF(std::function<void(const QString&)> visualizador) { g_visualizador = std::move(visualizador); }
