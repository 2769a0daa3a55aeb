#pragma once
// The settings and folders of both card roads: the dedicated TEF (the SiTef client library at the
// till, settings from SITEF.INI or CONFIG.INI) and the dial-up TEF (outside manager programs
// reached through request and reply folders). The dedicated-TEF switch itself is the state's
// frmMain().TEFDedicadaAtiva, read by other areas too; everything else lives here.
#include <QString>
#include <QStringList>

inline constexpr const char* SecaoTEFDedicada = "Modulo TEF Dedicado - Configuracoes";
inline constexpr const char* SecaoTEFDiscada = "Modulo TEF Discado - Configuracoes";
inline constexpr const char* ChaveSegundaVia = "Desabilitar impressao da segunda via do comprovante de transacao";
// The access password of the TEF administrative functions: kept scrambled (digits only) in
// CONFIG.INI; while the file has none the stations' long-standing password holds.
inline constexpr const char* ChaveSenhaAcessoTEF = "SITEF_SenhaAcesso";
inline constexpr const char* SenhaAcessoTEFPadrao = "90790819";
// The software maker's registration number, sent to the library with the station's.
inline constexpr const char* CNPJFabricanteSoftware = "22333444000152";

// One dial-up manager: its switch and its two folders (each with a trailing separator).
struct GerenciadorTEF {
    bool ativo = false;
    QString req, resp;
};

struct ConfiguracaoTEF {
    // Dedicated TEF.
    QString SITEF_EnderecoIP, SITEF_CodigoLoja, SITEF_NumeroTerminal;
    bool SITEF_ConfiguraIntSiTefInterativo_JaInicalizado = false;
    bool SitefIniLido = false;           // SITEF.INI gave the settings; CONFIG.INI's stay unread
    bool SemSegundaViaComprovante = false;
    QString SenhaAcessoTEF = QString::fromLatin1(SenhaAcessoTEFPadrao);  // never logged nor shown

    // Dial-up TEF.
    bool TEFDiscadaAtiva = false;
    int Timeout = 8;                     // seconds to wait for a manager's status file
    int CopiasComprovante = 2;
    GerenciadorTEF Redecard, VisaNet, TecBan;
    bool GerenciadorSimulado = false;    // "Tef_Gerenciador=SIMULADOR": the till starts the simulated manager
};

ConfiguracaoTEF& configuracaoTEF();

// Folders of the till (each with a trailing separator): the terminal's dial-up receipts
// (DATA/TEF/), the dedicated TEF's handled files (SITEF/) and its pending ones (SITEF/TEMP/).
QString PastaTEF();
QString PastaSiTef();
QString PastaSiTefTemp();

// The fixed folders of the managers reached by a payment form's communication (2 TEF_DIAL,
// 3 TEF_DISC, 4 AUTTAR TEF-IP), under the station folder.
GerenciadorTEF GerenciadorFixo(int comunicacao);
// The folder a setting names: empty gives the default, a Windows drive path and a relative one
// are taken under the station folder; the folders that exist are found whatever their case.
QString PastaConfiguradaTEF(const QString& valor, const QString& padraoRelativo);

// The settings at start: SITEF.INI first (TfrmTEFDedicada_Main::LeiaConfiguracaoSITEF), then
// CONFIG.INI (its line list): the dedicated keys unless SITEF.INI gave them, the dial-up keys
// always; the terminal identifier from the terminal number.
void CarregueConfiguracoesTEF(const QStringList& config);

// Writes the demonstration station's card settings into its CONFIG.INI (both roads on, the
// dial-up managers on folders of the station, the simulated acquirer), unless the station
// already has TEF settings. False when the file could not be written.
bool GraveConfiguracaoTEFDemo(const QString& pastaEstacao);

// The simulated dial-up manager (program pdv-tef-discado) and its folder (DATA/TEF_SIMULADO/).
QString PastaGerenciadorTEFSimulado();
// Called at start-up: when the dial-up TEF is on and its settings name the simulated manager,
// starts it on the folders of every manager the till may reach, unless it already runs. The
// program is pdv-tef-discado beside the till's own unless another path is given. False when it
// could not be started.
bool IniciarGerenciadorTEFSimulado(const QString& programa = {});
void PararGerenciadorTEFSimulado();
