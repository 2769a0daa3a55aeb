#pragma once
// The file commands the till exchanges with the pump-automation module: a request K.ASK (first
// written as K.TTT) in the module's request folder, beside it K.DIR naming this till's
// response folder, and the module's answer K.RET, K.OK or K.ERR in that folder. Each command
// waits for its answer, keeping the event loop running, up to the reply time.
#include "common/valor.h"
#include "data/automacao/identidade_automacao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct ConfigComandosAutomacao {
    QString PastaRequisicao;  // the module's "AUTOMACAO/REQ/"; this till's own with several boards
    QString PastaResposta;    // this till's "AUTOMACAO/RESP/"
    int TempoResposta = 30;   // seconds
    // Several boards: every key starts with a board number and "_", and no K.DIR is written (the
    // relay writes the answers here).
    bool MultiplasAutomacoes = false;
    int NumeroAutomacao = 0;           // the board of the per-board commands
    int NumeroAutomacaoPrincipal = 0;  // the board of the station-wide ones
    // The Sem Parar toll-tag options handed to the module at registration.
    bool SemPararAtivo = false;
    QString SemPararBicos, SemPararEnderecoWebService, SemPararCodEstabelecimento;
    // RFID loop: pause between looks, in ms (10.5 s in all).
    int PausaRFID = 500;
    // Start-up: the pause before the module is first asked, in ms.
    int EsperaInicial = 2000;
};
// The module's installation folder: the settings' one, or the program's when they name none.
QString PastaModuloAutomacao();
// The request and response folders from those of the state.
void DefinaPastasAutomacao(ConfigComandosAutomacao& c);
// The folders from the state (the module's folder and the program's); the reply time 30 s.
ConfigComandosAutomacao& configComandosAutomacao();

// The request key: the name, "-", today's day number in 7 digits, the seconds of the day in 7
// digits and the tick count.
QString GerarIdentificadorUnico(const QString& nome);

// A command that needs a board number found none (several boards only).
inline constexpr const char* ErroNumeroAutomacao = "Número da automação não foi informado";

bool Qevo_AddDir(QString& versao);
bool Qevo_ModuloAtivo();
bool Qevo_AbastecimentoAll(bool mostrarStatus);
// A totalizer read from the module: the text it leaves is "ERRO" unless the reply's first line is
// a reading (digits, with a decimal comma or point and up to three decimals).
bool Qevo_GetEncerrante(int32_t bico, bool mostrarMensagens, QString& encerrante);
bool Qevo_GetEncerranteSemPendencias(int32_t bico, bool mostrarMensagens, QString& encerrante);
bool Qevo_SetPreco(int32_t bico, int nivel, Valor preco);
// The module's totalizer text as a quantity; false when the text is not a reading.
bool LeiaTextoEncerrante(const QString& texto, Valor& encerrante);
void Qevo_Shutdown();
void Qevo_EnvieInformacoesEstoque(const QStringList& linhas);

// A price change scheduled in the module: the date "DD/MM/YYYY", the time "HH:MM", then one line
// per nozzle of two fields, nozzle number and price (as read back too).
bool Qevo_SetProgMudancaPreco(const QStringList& programacao);
bool Qevo_GetProgMudancaPreco(QStringList& programacao);
bool Qevo_DeleteProgMudancaPreco();
// The module's settings and the nozzles' automatic blocking timetable, lines as the screens
// that edit them build them.
bool Qevo_SetConfig(const QStringList& configuracoes);
bool Qevo_GetConfig(QStringList& configuracoes);
bool Qevo_SetProgAutoBloqueioBicos(const QStringList& programacao);
bool Qevo_GetProgAutoBloqueioBicos(QStringList& programacao);
// An attendant's RFID card written ("G") to or erased ("E") from the board: the card's id in the
// board, 0 on failure.
int32_t Qevo_CartaoRFID(QChar operacao, const QString& cartao);
// Whether the board's card table agrees with the module's.
bool Qevo_SincroniaRFID();

// Start-up: registers the till with the module and checks it answers (every board in turn with
// several boards); false, after telling the operator, when one does not. Then clears the
// exchange folders.
bool InicieModuloAutomacao();

// One fueling of the module's ABASTECIMENTO_ALL list (92-byte records).
struct AbastecimentoRET {
    int32_t Codigo = 0;
    bool Baixado = false;
    QString Hexa;
    Valor Ppl, Volume, Valor_;
    int Dia = 0;
    QString Hora;
    QString Data;  // "DD/MM/YYYY": the day in this month, or in the previous one when it is still to come
};
// The file "ABASTECIMENTO_ALL-" + machine name + ".RET" of the response folder; false when it
// cannot be read, and false with the operator's text in falha (also logged) when the list is
// refused whole: cut inside a record, or one fueling code twice with records that differ (the
// same record twice is listed once). A record whose volume, amount or price is negative is left
// out (with a line in the system log).
bool LeiaAbastecimentosRET(std::vector<AbastecimentoRET>& lista, const QDate& hoje, QString* falha = nullptr);
QString ArquivoAbastecimentoAll();
