#pragma once
// What the queue shares with the PDV server's supervision of its spooler: the justifications of an
// automatic entry into contingency, the model codes of the spooler's row and lists, the SAT panel's
// state that the status query fills, and the SAT sales left in time-out (DFE_ESTACAO_SESSAO).
#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr const char* JustificativaSemInternet = "(SERVER) CONEXAO COM A INTERNET INDISPONIVEL";
inline constexpr const char* JustificativaFalhasSefaz =
    "EMISSÃO EM CONTINGÊNCIA DEVIDO A FALHA NA COMUNICAÇÃO COM A SEFAZ";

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

// The SAT sale left without an answer: recorded (id above 0) or cleared (every station's). The
// session the sale went in, when known; else the generator's current value.
bool GraveSessaoSATTimeOut(int32_t id, int32_t sessao = 0);
// The stations with a SAT sale in time-out, as 0xFE records (name, id, session); true when one
// was listed. On the server it first records the sale the SAT sender marked.
bool ListeSessoesSATTimeOut(QStringList& lista);
// Model codes of the row and the lists.
int CodigoModeloDFe();
QString NomeModeloDFe(int modelo);
