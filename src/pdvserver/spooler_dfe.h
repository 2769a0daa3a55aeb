#pragma once
// The server's supervision of the electronic-document spooler: the on-line and contingency
// timers that drive the queue passes, the spooler's row in DFE_SPOOLERS_ALIVE (alive, emission
// type 1 or 9, counts and the SAT's state), the SAT sale left in time-out, and the three lists of
// documents the window shows. Only in an electronic-document mode; the queue itself is
// processadorFilaDFe()'s. The SAT's spooler assignment, status and diagnostic come from the SAT mode.
#include "common/relogio.h"
#include "common/valor.h"
#include "dfe/servidor/sync_dfe.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

// One row of a document list: columns 0 to 11 as shown, 12 the document's INDEXFIELD.
struct LinhaListaDFe {
    std::array<QString, 13> celulas;
    QColor corStatus;       // invalid: the grid's colour
    QString dicaStatus;
};
using ListaDFe = QVector<LinhaListaDFe>;  // empty: the grid's one blank row

class SupervisaoSpooler {
public:
    // The values at the window's creation.
    void Crie();
    // Once, from the start-up: the spooler's settings and both timers on.
    void IniciePainelDFe();
    void DFe_Spooler_OnLineTimer();
    void DFe_Spooler_ContingenciaTimer();
    // Rewrites the row and moves between emission types 1 and 9; true when a row was written
    // (always outside the electronic-document modes). A justification asks for contingency.
    bool AtualizeSpoolerAlive(const QString& justificativa = {});
    // The cyclic pass's recovery of a SAT sale in time-out.
    void RecupereTimeOutSAT();
    void ListeFilaOnLine();
    void ListeFilaContingencia();
    void ListeFilaTimeOut();
    // The play/pause button: ";" refreshes the on-line list, "4" freezes it.
    void PlayFilaClick();
    // A list's double-click (or Enter) on a row: the answer's XML on the status column, the
    // request's on the first four, nothing elsewhere; a message when the document has none.
    // Lists: 0 on-line, 1 contingency, 2 time-out. The on-line list also exports the document.
    void MostreXMLDocumento(int lista, int linha, int coluna);
    void FecheXML();
    // The SAT panel: opened from its button, closed when it loses the focus or by its own button;
    // Label16 ("Status do equipamento SAT") asks the device again at once.
    void btnStatusSATClick();
    void btnStatusSATMouseLeave();
    void pnSATExit();
    void pnSAT_btnHideClick();
    void Label16Click();

    // Form state.
    bool SpoolerSATConfigurado = false;
    bool ListagemAtiva = true;
    bool ContingenciaManual = false;
    Valor ProximaFilaContingencia, ProximaConsultaStatusSAT;
    QString LegendaPlayFila = QStringLiteral(";");
    EstadoSAT sat;

    // Timers: on while their flag is; the window follows them after each call.
    bool TimerOnLine = false, TimerContingencia = false;

    // What the panel shows.
    QString LDFE_AtivoInativo;
    bool AtivoAmarelo = false;  // the active label blinks once a second
    QColor CorFilaOnLine = Qt::white, CorFilaContingencia = Qt::white, CorFilaTimeOut = Qt::white;
    QString UltimaChecagemOnLine, UltimaChecagemContingencia, UltimaChecagemTimeOut;
    QString TempoMedioEmissao, TempoMedioEmissaoDica;
    ListaDFe ListaOnLine, ListaContingencia, ListaTimeOut;
    bool XMLVisivel = false;
    QString XMLId, XMLTexto;
    bool AvisoContingenciaVisivel = false;
    QString AvisoContingenciaTitulo, AvisoContingenciaMotivo, AvisoContingenciaDica;

    // The run's upload records: a document of the on-line list goes to the upload export when shown.
    SincronismoDFe Sincronismo;

    // The window's side: whether the application is minimised; the panel changed.
    std::function<bool()> Minimizada;
    std::function<void()> Mudou;

private:
    void listeFila(int qual);
    void avise();
    // How long the contingency entered at `entrada` has lasted, in seconds: on the monotonic
    // counter when this run entered it, else the age the database server gave on its own clock.
    qint64 idadeContingencia(const QDateTime& entrada, qint64 idadeNoServidor) const;

    MomentoNotado entradaNotada_;
};
