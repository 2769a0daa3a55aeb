#include "server/links/painel_dfe.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "printers/impnf.h"

namespace {

PainelVendasDFe g_painelVendasDFe;
constexpr int PendentesEmDestaque = 100;

void monteContadorDFe(PainelDFe& p, int pendentes) {
    p.corContador = QColor(Qt::white);
    if (pendentes <= 0) {
        p.contador = QStringLiteral("0");
        p.contadorVisivel = false;
        return;
    }
    p.contador = QString::number(pendentes);
    p.contadorVisivel = true;
    if (pendentes >= PendentesEmDestaque) p.corContador = QColor(Qt::yellow);
}

}  // namespace

QString ImpressoraDoPainelDFe(const QString& marca, int porta) {
    return porta != 0 ? marca + QStringLiteral(" (COM%1)").arg(porta) : marca;
}

PainelDFe MontePainelDFe(const StatusSpoolerDFe& s, bool modoNFCe, const QString& impressora,
                         const QString& numeroSerieSAT) {
    PainelDFe p;
    p.spooler = s.spooler;
    p.impressora = impressora;
    if (!modoNFCe) {
        p.pagina = 1;
        monteContadorDFe(p, s.cuponsSATPendentes);
        if (p.contadorVisivel)
            p.dicaContador = QStringLiteral("Quantidade de cupons armazenados no SAT NÃO enviados à SEFAZ.");
        p.numeroSerieSAT = numeroSerieSAT;
        p.fabricanteSAT = s.fabricanteSAT;
        p.estadoSAT = QStringLiteral("(COD %1) ").arg(s.codigoEstadoSAT) + s.mensagemEstadoSAT;
        return p;
    }
    monteContadorDFe(p, s.notasContingencia + s.notasTimeOut);
    p.serie = s.serieNFCe;
    p.homologacao = s.tipoAmbiente == 1;
    p.ambiente = p.homologacao ? QStringLiteral("TESTE/HOMOLOGAÇÃO") : QStringLiteral("PRODUÇÃO");
    if (s.tipoEmissao == 1) {
        p.modo = QStringLiteral("ON-LINE");
        p.corModo = QColor(Qt::green);  // lime
        p.alturaStatus = 67;
    } else {
        QString data, hora;
        SegundosToDataHoraTextos(s.entradaContingencia, data, hora);
        p.modo = QStringLiteral("CONTINGÊNCIA");
        p.corModo = QColor(Qt::yellow);
        p.dicaModo = QStringLiteral("ENTRADA EM CONTINGÊNCIA EM ") + data + QStringLiteral(" ÀS ") + hora +
                     QStringLiteral(".\rMOTIVO/JUSTIFICATIVA:\r") + s.justificativa;
        p.motivoContingencia = s.justificativa;
        p.alturaStatus = 115;
    }
    return p;
}

void instalePainelVendasDFe(PainelVendasDFe painel) { g_painelVendasDFe = std::move(painel); }
bool painelVendasDFeInstalado() { return bool(g_painelVendasDFe); }

void AtualizePainelDFe(const StatusSpoolerDFe& status) {
    static StatusSpoolerDFe ultimoSAT;
    StatusSpoolerDFe s = status;
    if (s.comValoresSAT) ultimoSAT = s;
    if (!g_painelVendasDFe) return;
    const EstadoMain& e = frmMain();
    if (!e.ModoNFCe() && !e.ModoSAT()) return;
    if (e.ModoSAT() && !s.comValoresSAT) {
        s.cuponsSATPendentes = ultimoSAT.cuponsSATPendentes;
        s.fabricanteSAT = ultimoSAT.fabricanteSAT;
        s.codigoEstadoSAT = ultimoSAT.codigoEstadoSAT;
        s.mensagemEstadoSAT = ultimoSAT.mensagemEstadoSAT;
    }
    QString marca;
    ImpNF::ReturnNomeMarca(marca);
    // A fault while the screen fills its panel costs the refresh, never the sale.
    try {
        g_painelVendasDFe(MontePainelDFe(s, e.ModoNFCe(), ImpressoraDoPainelDFe(marca, e.PortaImpressoraNF),
                                         e.NumeroSerieECF));
    } catch (...) {
    }
}
