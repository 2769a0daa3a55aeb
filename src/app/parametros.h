#pragma once
// The switches of a start: the parameters file of the station folder first, then the command
// line. They choose one mode of operation and set the printer models, the terminal number and a
// few more values of the process-wide state.
#include <QString>
#include <QStringList>

#include <cstdint>

class EstadoMain;

enum class ModoOperacao {
    Normal,             // a till
    Consulta,           // /CONSULTA, /CONTIN, /SERIED, /NFE
    DFe,                // /NFCE:<station>, /SAT:<station>: an electronic-document till
    PreVenda,           // /PV, /COMANDA
    ServidorPDV,        // /SERVER
    ServidorSQL,        // /SQLSERVER (also with /NFCE: or /SAT:)
    StandAlone,         // /STANDALONE: data in DATA_SA, no server
    ServidorImpressao,  // /SERVERIMP
    Producao,           // /PROD: the kitchen production spooler
    Configuracao,       // /CONFIG: the settings form, then the end
    Mix,                // /MIX: the sales-mix ranking, then the end
    ConsumoComanda,     // /CONSUMOCOMANDA: the order-pad query, then the end
};

// The mode's name for logs and the main form.
QString NomeModo(ModoOperacao modo);
// A one-shot mode runs its screen and ends the program.
bool ModoUnico(ModoOperacao modo);

// Switches of the till, in the file or on the command line: a word starting with "/", any case.
// File: PARAMETROS.PDV in the station folder, switches separated by blanks or lines; ";" starts a
// comment.
inline constexpr const char* ArquivoParametros = "PARAMETROS.PDV";

struct ParametrosInicio {
    ModoOperacao modo = ModoOperacao::Normal;
    QString switchModo;               // the switch that chose the mode, as written
    bool dfe = false;                 // /NFCE: or /SAT: given
    int tipoDFe = 0;                  // 1 SAT, 2 NFC-e
    QString maquinaEmissoraDFe;
    bool comanda = false;             // /COMANDA
    // /NFE: the sales screen closes its sales as NF-e the till issues; beside /NFCE: or /SAT: the
    // station's spooler serves them, alone it is the consultation mode.
    bool registroNFe = false;
    bool registroSerieD = false;  // /SERIED
    int portaTCPServidor = 7464;      // /TCP:
    int numeroPDV = 0;                // /NECF:, 0 when not given
    uint16_t modeloECF = 11;          // /ECF:
    bool ecfSwedaIFS9000I = false, ecfBematechMP25 = false, ecfBematech4200 = false,
         ecfSwedaIFS7000v16 = false, ecfItautec3EBR = false;
    int16_t modeloImpressoraNF = 0;   // receipt printer switches
    int16_t portaImpressoraNF = 0;
    QString enderecoImpressoraNF;
    bool impressaoPDF = false;
    bool impressoraNaLinhaDeComando = false;
    int32_t modeloBematechNF = 7, modeloUranoNF = 0;
    int segundosEspera = 0;           // /DELAY: seconds before the start
    bool debug = false;               // /DEBUG
    // /IP: an SQL server of electronic documents takes the name given with /NFCE: or /SAT: as its
    // own machine name, the one its tills name as their issuing machine.
    bool nomeServidorDFe = false;
    QStringList ignorados;            // switches this program does not know
    QStringList avisos;               // switches refused with a warning; the start goes on
    QString erro;                     // a start that cannot go on, with its message
};

// The switches of the file's text (comments removed) and of the command line, in that order.
QStringList SwitchesDoArquivo(const QString& texto);
ParametrosInicio LeiaParametros(const QStringList& switches);
// Sets the modes and the values the switches give in the state.
void ApliqueParametros(const ParametrosInicio& p, EstadoMain& e);

// The start's role on its station, one instance each: the servers and the kitchen's production
// screen run beside the till, and so does a pre-sale terminal of a number of its own (/PV /NECF:n);
// empty for the till itself.
// The name the main form shows: the consultation family's registers (série D notes, NF-e) by what
// they register, the others by their mode.
QString NomeModoTela(const ParametrosInicio& p);
QString PapelInstancia(const ParametrosInicio& p);
// What runs in that mode, as the terminal's notices name it: "the PDV server", "the till"...
const char* NomeProgramaDoModo(ModoOperacao modo);
// A role of the station's servers (no window of its own to bring forward).
bool PapelDeServidor(const ParametrosInicio& p);
// What a second start on the same machine and folder says: a server which one runs and where
// (process, folder); a till that the running one was brought forward.
QString TextoInstanciaEmExecucao(const ParametrosInicio& p, qint64 processo, const QString& pasta);
