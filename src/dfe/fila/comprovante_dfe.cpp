#include "dfe/fila/comprovante_dfe.h"

#include "common/abertura_pdf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "printers/impnf.h"
#include "server/links/frmclient_server.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace {

class TextosComprovanteAusentes final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool, int, bool) override { return {}; }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString&, bool) override { return {}; }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override { return {}; }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
};

TextosComprovanteDFe* g_textosComprovante = nullptr;
std::function<void(const QString&)> g_abraPDF;

TextosComprovanteDFe& textosComprovante() {
    static TextosComprovanteAusentes ausentes;
    return g_textosComprovante ? *g_textosComprovante : ausentes;
}

void abraPDFDFe(const QString& arquivo) {
    if (g_abraPDF) g_abraPDF(arquivo);
    else AbraArquivoPDF(arquivo);
}

bool textoVazio(const QStringList& texto) { return texto.join(QString()).trimmed().isEmpty(); }

QString semMarcador(const QString& linha, const QString& marcador) {
    const qsizetype i = linha.indexOf(marcador);
    return i < 0 ? linha : linha.mid(i + marcador.size());
}

constexpr int LarguraPaginaPDF = 559, AlturaPaginaPDF = 789, AlturaLinhaPDF = 10;

}  // namespace

void instaleTextosComprovanteDFe(TextosComprovanteDFe* textos) { g_textosComprovante = textos; }
bool textosComprovanteDFeInstalados() { return g_textosComprovante != nullptr; }
void instaleAberturaPDFDFe(std::function<void(const QString&)> abra) { g_abraPDF = std::move(abra); }
void DFe_AbraPDF(const QString& arquivo) { abraPDFDFe(arquivo); }

QString DFe_NomeComprovantePDF() {
    const int tipo = frmMain().ModoDFe() ? frmMain().TipoDFe : -1;
    const QString modelo = tipo >= 0 && !DFe_TipoNome(tipo).isEmpty() ? DFe_TipoNome(tipo) : QStringLiteral("ECF");
    const QDateTime agora = relogio().agora();
    const QString tique = QString::number(relogio().milissegundos());
    QDir().mkpath(DFe_PastaDFe());
    return DFe_PastaDFe() + modelo + QStringLiteral(" (GERADO EM ") + agora.toString(QStringLiteral("ddMMyyyy HHmm")) +
           ')' + tique + tique + QStringLiteral(".PDF");
}

QList<PassoComprovantePDF> DFe_MonteComprovantePDF(const QStringList& texto, int copias, int colunas) {
    using P = PassoComprovantePDF;
    QList<P> passos;
    const int largura = int(colunas * (colunas == 56 || colunas == 57 ? 492 : 490) / 100);
    const auto lateral = [&](int y, int altura) {
        passos << P{P::Lateral, 3, y, 0, altura, {}, false, {}} << P{P::Lateral, largura + 1, y, 0, altura, {}, false, {}};
    };
    copias = std::max(1, copias);
    for (int copia = 1; copia <= copias; ++copia) {
        int y = 11;
        for (int i = 0; i < texto.size(); ++i) {
            if (AlturaPaginaPDF - y < 40) {
                passos << P{P::NovaPagina, 0, 0, 0, 0, {}, false, {}};
                y = 11;
            }
            if (i == 0) passos << P{P::Regua, 3, y, largura - 2, 0, {}, false, {}};
            QString linha = texto[i];
            bool negrito = false;
            if (linha.contains(QLatin1String("@BOLD"))) {
                linha = semMarcador(linha, QStringLiteral("@BOLD"));
                negrito = true;
            }
            linha = ImpNF::SubstituaVias(linha, copia, colunas);
            const bool ultima = i == texto.size() - 1;
            if (linha.contains(QLatin1String("@BARCODE")) || linha.contains(QLatin1String("@QRCODE"))) {
                const bool qr = linha.contains(QLatin1String("@QRCODE"));
                const QString dado = semMarcador(linha, qr ? QStringLiteral("@QRCODE") : QStringLiteral("@BARCODE"));
                const QImage img = qr ? textosComprovante().QRCode(dado) : textosComprovante().CodigoBarras(dado);
                if (img.isNull()) continue;
                const int w = qr ? img.width() + 10 : std::max(1, img.width() - 30);
                const int h = qr ? img.height() + 10 : img.height();
                passos << P{P::Imagem, (largura - w) / 2, y, w, h, dado, false, img};
                lateral(y, h + 2);
                y += h;
                if (qr && ultima) y += 2;
                continue;
            }
            if (ultima && linha.startsWith(QLatin1String("------"))) continue;
            if (!ultima) lateral(y, 11);
            if (!linha.isEmpty() && linha.size() <= colunas)
                passos << P{P::Texto, 3, y, 0, AlturaLinhaPDF, '|' + linha + '|', negrito, {}};
            y += AlturaLinhaPDF;
        }
        passos << P{P::Regua, 3, y, largura - 2, 0, {}, false, {}} << P{P::NovaPagina, 0, 0, 0, 0, {}, false, {}};
    }
    return passos;
}

bool DFe_GereComprovantePDF(const QStringList& texto, int copias, const QString& arquivo) {
    const QStringList linhas = texto.join('\n').split('\n');
    if (texto.isEmpty()) return true;
    const QString nome = arquivo.isEmpty() ? DFe_NomeComprovantePDF() : arquivo;
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
    const QList<PassoComprovantePDF> passos = DFe_MonteComprovantePDF(linhas, copias, ImpNF::ReturnColunas());
    QPdfWriter pdf(nome);
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(LarguraPaginaPDF, AlturaPaginaPDF), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    QFont fonte(QStringLiteral("Courier New"), 8);
    fonte.setStyleHint(QFont::Monospace);
    p.setPen(QPen(Qt::black, 2));
    bool escreveu = false;
    for (qsizetype k = 0; k < passos.size(); ++k) {
        const PassoComprovantePDF& s = passos[k];
        switch (s.tipo) {
        case PassoComprovantePDF::NovaPagina:
            if (k + 1 < passos.size()) pdf.newPage();
            break;
        case PassoComprovantePDF::Regua: p.drawLine(s.x, s.y, s.x + s.largura, s.y); break;
        case PassoComprovantePDF::Lateral: p.drawLine(s.x, s.y, s.x, s.y + s.altura); break;
        case PassoComprovantePDF::Imagem: p.drawImage(QRect(s.x, s.y, s.largura, s.altura), s.imagem); break;
        case PassoComprovantePDF::Texto:
            fonte.setBold(s.negrito);
            p.setFont(fonte);
            p.drawText(s.x, s.y + s.altura - 2, s.texto);
            escreveu = true;
            break;
        }
        frmMain().ProcessandoProgresso(int(k * 100 / std::max<qsizetype>(1, passos.size())));
    }
    p.end();
    if (escreveu && arquivo.isEmpty()) abraPDFDFe(nome);
    frmMain().ProcessandoFechar();
    return true;
}

void DFe_ImprimaComprovante(int modo, int32_t id, int copias, QStringList& texto, int layout, bool semCorte) {
    copias = std::max(1, copias);
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        if (modo != ModoComprovanteDFe::Texto)
            MostreMensagem(QStringLiteral("Não foi possível retornar os dados do DFe ID ") + QString::number(id));
        return;
    }
    const bool aPrazo = d.INDEXFIELD_CUPOM_MAIN > 0 && textosComprovante().VendaAPrazoComCliente(d.INDEXFIELD_CUPOM_MAIN);
    const bool textoPuro = modo == ModoComprovanteDFe::Texto;
    const QString xml = d.TP_EMIS == 9 && d.tipo() != TipoDFe::SAT ? d.XML_PEDIDO : d.XML_RETORNO;
    QStringList linhas;
    switch (d.tipo()) {
    case TipoDFe::SAT: linhas = textosComprovante().ExtratoSAT(d.XML_RETORNO, textoPuro); break;
    case TipoDFe::NFe:
        if (modo == ModoComprovanteDFe::PDF) {
            textosComprovante().DANFENFePDF(d.CHAVE_ACESSO, xml);
            return;
        }
        linhas = textosComprovante().DANFENFeSimplificado(xml, false, textoPuro);
        break;
    case TipoDFe::NFCe: linhas = textosComprovante().DANFENFCe(xml, false, layout, textoPuro); break;
    default: break;
    }
    if (textoVazio(linhas)) {
        if (modo != ModoComprovanteDFe::Texto) MostreMensagem(QStringLiteral("Não foi possível gerar o comprovante para a impressão."));
        return;
    }
    if (modo == ModoComprovanteDFe::Texto) {
        texto = linhas;
        return;
    }
    if (modo == ModoComprovanteDFe::PDF) {
        DFe_GereComprovantePDF(linhas, copias, QString());
        return;
    }
    QStringList impressas = linhas;
    const uint16_t erro = ImpNF::ImprimaLinhas(impressas, copias);
    if (erro != 0) {
        TfrmClient_Server::MostreMensagem(QString());
        MostreMensagem(QStringLiteral("Não foi possível executar a impressão. Erro \"") + QString::number(erro) +
                       QStringLiteral("\" ao imprimir o comprovante. Será aberto a DANFE em pdf.") + '\r' +
                       QStringLiteral("Para realizar a reimpressão do último documento emitido, utilize CTRL + R!"));
        DFe_GereComprovantePDF(linhas, copias, QString());
        DFe_GraveLog(frmMain().MaquinaEmissoraDFe,
                     QStringLiteral("Erro \"") + QString::number(erro) + QStringLiteral("\" ao imprimir o comprovante"));
        return;
    }
    if (!aPrazo && !semCorte) ImpNF::AcioneGuilhotina();
}

void DFe_ImprimaComprovanteCancelamento(int modo, int32_t id, QStringList& texto) {
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        if (modo != ModoComprovanteDFe::Texto)
            MostreMensagem(QStringLiteral("Não foi possível retornar os dados do DFe ID ") + QString::number(id));
        return;
    }
    const bool textoPuro = modo == ModoComprovanteDFe::Texto;
    const QString xml = d.TP_EMIS == 9 && d.tipo() != TipoDFe::SAT ? d.XML_PEDIDO : d.XML_RETORNO;
    QStringList linhas;
    switch (d.tipo()) {
    case TipoDFe::NFe: linhas = textosComprovante().DANFENFeSimplificado(xml, true, textoPuro); break;
    case TipoDFe::NFCe: linhas = textosComprovante().DANFENFCe(xml, true, 0, textoPuro); break;
    case TipoDFe::SAT: {
        QString xmlCancelamento;
        if (d.INDEXFIELD_DFE_CANCELAMENTO > 0) {
            DadosDFe c;
            if (!DFe_RetorneDados(d.INDEXFIELD_DFE_CANCELAMENTO, c)) {
                MostreMensagem(QStringLiteral("Não foi possível retornar os dados do DFe ID ") +
                               QString::number(d.INDEXFIELD_DFE_CANCELAMENTO));
                return;
            }
            xmlCancelamento = c.XML_RETORNO;
        }
        linhas = textosComprovante().ExtratoCancelamentoSAT(d.XML_RETORNO, xmlCancelamento);
        break;
    }
    default: break;
    }
    if (modo == ModoComprovanteDFe::Texto) {
        texto = linhas;
        return;
    }
    if (modo == ModoComprovanteDFe::PDF) {
        DFe_GereComprovantePDF(linhas, 1, QString());
        return;
    }
    if (textoVazio(linhas)) return;
    QStringList impressas = linhas;
    const uint16_t erro = ImpNF::ImprimaLinhas(impressas, 1);
    if (erro == 0) return;
    TfrmClient_Server::MostreMensagem(QString());
    MostreMensagem(QStringLiteral("Não foi possível executar a impressão. Erro \"") + QString::number(erro) +
                   QStringLiteral("\" ao imprimir o comprovante de cancelamento. Será aberto a DANFE em pdf.") + '\r' +
                   QStringLiteral("Para realizar a reimpressão do comprovante de cancelamento, utilize CTRL + ALT + R!"));
    DFe_GereComprovantePDF(linhas, 1, QString());
    DFe_GraveLog(frmMain().MaquinaEmissoraDFe, QStringLiteral("Erro \"") + QString::number(erro) +
                                                   QStringLiteral("\" ao imprimir o comprovante de cancelamento"));
}
