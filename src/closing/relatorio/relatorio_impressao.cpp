#include "closing/relatorio/relatorio_impressao.h"

#include "cash/fechamento/servicos_fechamento.h"
#include "cash/movimentos/opcoes_troca_valores.h"
#include "cash/movimentos/sangrias.h"
#include "closing/relatorio/forms/frmrelatorio_caixa.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int LinhasPorPaginaPdf = 66;

}  // namespace

bool GerePdfRelatorio(const QStringList& linhas, const QString& arquivo, const QString& titulo) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QPdfWriter pdf(arquivo);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("PDV"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    QPainter pintor;
    if (!pintor.begin(&pdf)) return false;
    int colunas = 40;
    for (const QString& l : linhas) colunas = qMax(colunas, int(l.size()));
    // The font that fits both the page's rows and the widest line.
    const qreal altura = pdf.height() / qreal(LinhasPorPaginaPdf);
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPixelSize(qMax(8, int(altura * 0.8)));
    qreal largura = QFontMetricsF(fonte, &pdf).horizontalAdvance(u'M');
    if (largura * colunas > pdf.width()) {
        fonte.setPixelSize(qMax(6, int(fonte.pixelSize() * pdf.width() / (largura * colunas))));
        largura = QFontMetricsF(fonte, &pdf).horizontalAdvance(u'M');
    }
    pintor.setFont(fonte);
    int linha = 0;
    for (const QString& texto : linhas) {
        if (linha == LinhasPorPaginaPdf) {
            pdf.newPage();
            linha = 0;
        }
        ++linha;
        pintor.drawText(QPointF(0, linha * altura), texto);
    }
    return pintor.end();
}

QString ArquivoPdfRelatorioCaixa(int32_t turno) {
    return caminho(caminho(frmMain().PastaPDV, QStringLiteral("RELATORIOS")),
                   QStringLiteral("RELATORIO_CAIXA_") + QString::number(turno) + QStringLiteral(".pdf"));
}

bool ImprimaLinhasRelatorioCaixa(const QStringList& linhas) {
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    EstadoMain& e = frmMain();
    if (!impressora || (e.PortaECF == 0 && !e.ModoDFe()) || linhas.isEmpty()) return false;
    e.MostrarStatus(QStringLiteral("Imprimindo relatório do caixa, aguarde..."));
    const int r = impressora->ImprimaRelatorioGerencial(linhas, e.PortaECF);
    e.MostrarStatus({});
    if (r != 0) {
        impressora->MostraErro(r);
        return false;
    }
    return e.ModoDFe() || impressora->TrateRetorno();
}

void VisualizacaoRelatorioCaixa::Prepare(int32_t turno, const QString& opcoes) {
    QString escolhidas = opcoes.isEmpty() ? OpcoesRelatorioSalvas() : opcoes;
    if (escolhidas.isEmpty()) escolhidas = QString(20, u'1');
    RelatorioCaixa relatorio(turno);
    relatorio.SangriaColetaAtiva = LeiaOpcoesSangria().Ativas;
    relatorio.TrocaValoresAtiva = LeiaOpcoesTrocaValores().Ativa;
    QStringList linhas;
    relatorio.Gere(linhas, escolhidas);
    PrepareLinhas(turno, linhas);
}

void VisualizacaoRelatorioCaixa::PrepareLinhas(int32_t turno, const QStringList& linhas) {
    turno_ = turno;
    linhas_ = linhas;
    fechado_ = false;
}

QString VisualizacaoRelatorioCaixa::titulo() const {
    return QStringLiteral("Relatório do caixa ") + QString::number(turno_);
}

QString VisualizacaoRelatorioCaixa::nomeProposto() const {
    return QStringLiteral("RELATORIO_CAIXA_") + QString::number(turno_) + QStringLiteral(".pdf");
}

bool VisualizacaoRelatorioCaixa::Imprima() { return ImprimaLinhasRelatorioCaixa(linhas_); }

bool VisualizacaoRelatorioCaixa::SalvePdf(const QString& arquivo) {
    frmMain().MostrarStatus(QStringLiteral("Salvando informações em disco, aguarde..."));
    const bool ok = GerePdfRelatorio(linhas_, arquivo, titulo());
    frmMain().MostrarStatus({});
    if (!ok) MostreErro(QStringLiteral("Erro ao gravar o arquivo ") + arquivo + u'!');
    return ok;
}

bool VisualizacaoRelatorioCaixa::FormKeyDown(int tecla, Qt::KeyboardModifiers) {
    switch (tecla) {
        case Qt::Key_Escape: fechado_ = true; return true;
        case Qt::Key_F2: {
            const QString arquivo = PergunteArquivo ? PergunteArquivo(nomeProposto()) : QString();
            if (!arquivo.isEmpty()) SalvePdf(arquivo);
            return true;
        }
        case Qt::Key_F9:
            if (!Imprima() && !impressoraFiscalRelatorios())
                MostreMensagem(QStringLiteral("Nenhuma impressora configurada para o relatório!"));
            return true;
        default: return false;
    }
}

RelatorioCaixaFechamento ImprimaRelatorioCaixaFechamento(int32_t turno) {
    RelatorioCaixaFechamento r;
    VisualizacaoRelatorioCaixa v;
    v.Prepare(turno);
    if (v.linhas().isEmpty()) return r;
    r.gerado = true;
    const QString arquivo = ArquivoPdfRelatorioCaixa(turno);
    if (GerePdfRelatorio(v.linhas(), arquivo, v.titulo())) r.pdf = arquivo;
    r.impresso = v.Imprima();
    if (!r.impresso) TfrmRelatorioCaixa::Exiba(v);
    return r;
}

void ExibaRelatorioCaixa(int32_t turno) {
    VisualizacaoRelatorioCaixa v;
    v.Prepare(turno);
    ExibaPreviewRelatorioCaixa(v);
}

void ExibaPreviewRelatorioCaixa(VisualizacaoRelatorioCaixa& visualizacao) { TfrmRelatorioCaixa::Exiba(visualizacao); }
