#pragma once
// The sale screen's electronic-document status panel as the link refreshes it: what each of its
// fields shows, worked out from the spooler's state, so that the screen only copies it. The
// spooler's row is read by the caller (the document queue, the sale screen's timer through it);
// the panel is drawn by the sale screen's hook, without which a refresh does nothing.
#include "common/valor.h"

#include <QColor>
#include <QString>

#include <functional>

struct StatusSpoolerDFe {
    QString spooler;
    int tipoEmissao = 1;  // 1 normal; anything else contingency
    QString serieNFCe;
    int notasTimeOut = 0, notasContingencia = 0;
    QString justificativa, ultimoServico;
    Valor entradaContingencia;  // program timestamp
    int tipoAmbiente = 0;       // 0 production, 1 homologation
    // Only the refresh without a spooler name reads these.
    bool comValoresSAT = false;
    int cuponsSATPendentes = 0;
    QString fabricanteSAT;  // the maker's display name
    int codigoEstadoSAT = 0;
    QString mensagemEstadoSAT;
};

struct PainelDFe {
    int pagina = 0;  // 0 NFC-e, 1 SAT
    // The pending-documents counter and its panel.
    QString contador = QStringLiteral("0");
    QColor corContador = Qt::white;
    bool contadorVisivel = false;
    QString dicaContador;
    QString spooler, serie, impressora;
    // NFC-e page.
    QString ambiente;
    bool homologacao = false;  // status panel maroon, training panel red
    QString modo, dicaModo, motivoContingencia;
    QColor corModo;
    int alturaStatus = 67;
    // SAT page.
    QString numeroSerieSAT, fabricanteSAT, estadoSAT;
};

// The receipt printer's brand as the panel names it, " (COMn)" after it on a serial port.
QString ImpressoraDoPainelDFe(const QString& marca, int porta);
// NFC-e page with modoNFCe, SAT page otherwise.
PainelDFe MontePainelDFe(const StatusSpoolerDFe& status, bool modoNFCe, const QString& impressora,
                         const QString& numeroSerieSAT);

// The sale screen's panel; nullptr while there is no sale screen.
using PainelVendasDFe = std::function<void(const PainelDFe& painel)>;
void instalePainelVendasDFe(PainelVendasDFe painel);
bool painelVendasDFeInstalado();

// Nothing is drawn without the sale screen, or outside the NFC-e and SAT modes; the values the
// SAT page needs are kept from the last refresh that read them.
void AtualizePainelDFe(const StatusSpoolerDFe& status);
