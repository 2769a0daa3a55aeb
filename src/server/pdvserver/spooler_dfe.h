#pragma once
// The server's supervision of the electronic-document spooler: the on-line and contingency
// timers that drive the queue passes, the spooler's row in DFE_SPOOLERS_ALIVE (alive, emission
// type 1 or 9, counts and the SAT's state), the SAT sale left in time-out, and the three lists of
// documents the window shows. Only in an electronic-document mode; the queue itself is
// processadorFilaDFe()'s.
#include "common/valor.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

inline constexpr const char* JustificativaSemInternet = "(SERVER) CONEXAO COM A INTERNET INDISPONIVEL";
inline constexpr const char* JustificativaFalhasSefaz =
    "EMISSÃO EM CONTINGÊNCIA DEVIDO A FALHA NA COMUNICAÇÃO COM A SEFAZ";

// One row of a document list: columns 0 to 11 as shown, 12 the document's INDEXFIELD.
struct LinhaListaDFe {
    std::array<QString, 13> celulas;
    QColor corStatus;       // invalid: the grid's colour
    QString dicaStatus;
};
using ListaDFe = QVector<LinhaListaDFe>;  // empty: the grid's one blank row

// What the SAT status query last showed: the labels of its panel pnSAT, by the names they have
// there (the operational status fields in the device's order).
struct EstadoSAT {
    // The network fields while the device does not tell them (UTF-8).
    static constexpr const char* SemConexao = "SEM CONEXÃO C/ SAT";
    QString NumeroSessao, EEEEE, Mensagem, Cod, MensagemSEFAZ;  // SAT_NumeroSessao ... SAT_MensagemSEFAZ
    QString Serie;              // LDFE_Serie: the station's SAT serial once the device told it
    QString TipoLAN, IP, Mac, Mask, Gateway, DNS1, DNS2, StatusLAN;
    int Bateria = 0;            // SAT_StatusBateria, percent
    QString CorBateria;         // "lime", "red" or "yellow"
    QString MemTotal, MemOcupada;
    QString Relogio;            // SAT_Relogio, dd/mm/yyyy hh:mm:ss
    bool RelogioDivergente = false;  // more than 60 s from the computer's: yellow, else silver
    QString VersaoSB, VersaoLayout, UltimoCFe, PriCFe, UltCFe, DataHoraUltCFe, UltComunicacaoSEFAZ;
    QString CD_Emissao, CD_Validade;  // dd/mm/yyyy
    int EstadoOperacao = 0;
    QString EstadoOperacaoMsg;   // SAT_EstadoOperacao
    QString EstadoOperacaoDica;  // its number
    bool EstadoOperacaoVazio = false;  // the device gave none: asked again in 5 s
    QString DataHoraUltimoStatus;  // SAT_DataHoraUltimoStatus

    // The oldest CF-e waiting for transmission (SAT_DadosCFe_Pendente) and how many wait.
    int QdeCFePendente = 0;      // SAT_QdeCFe_Pendente, shown only above 0
    QString DadosCFePendente, DadosCFePendenteDica;
    QString CorFonteCFePendente = QStringLiteral("silver");
    QString CorFundoCFePendente;  // empty: the panel's colour; "maroon" past 3 days
    QString NumeroCFePendente, MarcaCFePendente, DataHoraCFePendente;  // for the status upload

    // The panel opens over its button ("Status do equipamento SAT").
    bool pnSATVisivel = false;
    bool btnStatusSATVisivel = true;
    QColor CorBotaoStatusSAT;  // invalid: the button's own
};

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

    // Hooks: the spooler assignment of this machine in the option files (true: it is the SAT
    // spooler); the SAT status query; whether the application is minimised; the panel changed.
    std::function<bool()> CarregueSpoolers;
    std::function<void()> AtualizeStatusSAT;
    // The SAT diagnostic dump: its lines (the activation code masked).
    std::function<QStringList()> DiagnosticoSAT;
    std::function<bool()> Minimizada;
    std::function<void()> Mudou;
    // The upload export of a document of the on-line list: its INDEXFIELD and its issue time.
    std::function<void(const QString& id, const QString& tempo)> ExporteDFeParaSync;

private:
    void listeFila(int qual);
    void avise();
};

// The SAT sale left without an answer: recorded (id above 0) or cleared (every station's). The
// session the sale went in, when known; else the generator's current value.
bool GraveSessaoSATTimeOut(int32_t id, int32_t sessao = 0);
// The stations with a SAT sale in time-out, as 0xFE records (name, id, session); true when one
// was listed. On the server it first records the sale the SAT sender marked.
bool ListeSessoesSATTimeOut(QStringList& lista);
// Model codes of the row and the lists.
int CodigoModeloDFe();
QString NomeModeloDFe(int modelo);
