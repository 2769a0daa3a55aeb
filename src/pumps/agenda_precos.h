#pragma once
// The fuel price changes the back office schedules (AGENDA_EVENTOS of kind 101, with the new
// prices of MUDANCA_PRECOS and the nozzles of MUDANCA_PRECOS_BICOS in the server database): the
// look-ups of the events due, the screen's logic that sends each nozzle's new price to the pumps
// and stores it in the fuel's product, and the main form's timed check that announces a change
// and applies it at its limit.
//
// A nozzle is claimed in the server database (pending to applied) before its price is sent, so
// that two tills applying one event at once never send it twice; a price the pump refused gives
// the claim back. A fueling keeps the price the pump charged it: only nozzle sales typed after
// the change take the product's new price.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The back office's option file WC6169098.PEMU.
struct OpcoesAgendaPrecos {
    bool Ativa = false;           // line 0: the whole feature
    bool LoginRegistrar = false;  // line 1
    bool LoginCancelar = false;   // line 2
    QStringList Linhas;           // "REG=" / "CAN=" + an allowed employee's back-office code
    bool permite(const char* prefixo, int32_t codigoPemu) const;
};
OpcoesAgendaPrecos& opcoesAgendaPrecos();
// Takes a new copy over from the share folder and reads it (check-lined, three lines at least); a
// missing file leaves the feature off, a failing or short one shows the update-failure dialog.
void CarregueProgramacaoPrecos();

// Event lines (13 fields) and nozzle lines (11 fields) as the screen and the check pass them.
namespace CampoEvento {
inline constexpr int Id = 3, Inicio = 5, Limite = 6, Turno = 10, Tipo = 11;
}
namespace CampoBicoMudanca {
inline constexpr int Evento = 0, Status = 1, Emp = 2, Combustivel = 3, Valor = 4, ValorDiferenciado = 7,
                     BicoMain = 10;
}

// Events to do at the opening (abertura) or closing of the shift of that description on that day
// (00:00:00): the first as one line; false when none or the query failed.
bool BusquePrecoProgramado(const QString& turno, bool abertura, QStringList& linhas, Valor dia);
// The change scheduled for the closing of the register of that description today: found, and
// carried out (1; 1 too when there is none).
bool PrecoProgramadoNoFechamento(const QString& descricao);
int AlterePrecoNoFechamento(const QString& descricao);
// Every open timed event whose start has come, oldest first.
bool BusquePrecosProgramadosHorario(QStringList& linhas, Valor agora);
// The nozzle lines of an event for a day; true when one is still pending.
bool BusqueBicosMudanca(int32_t evento, Valor dia, QStringList& linhas);
// Concludes an event: its fuels' STATUS 1 and the conclusion time.
void MarqueStatusMudancaPreco(int32_t evento);

// One row of the screen.
struct LinhaMudancaPreco {
    bool marcado = false;
    int32_t bico = 0;  // the nozzle's sale code
    QString combustivel;
    Valor precoAtual, precoNovo;
    int32_t evento = 0, status = 0, emp = 0, combustivelId = 0, bicoMain = 0;
    QString hexa;
};

// The price-change screen without its window.
class AlteracaoPrecos {
public:
    enum Modo { Horario = 0, Abertura = 1, Fechamento = 2 };
    // Builds the rows from the event's first line; the result as Execute returns it when no
    // nozzle is left pending (1), or 0 when the screen must be shown.
    int prepare(int modo, const QStringList& linhasEvento, Valor dia);
    // Reloads the nozzles; false (after concluding the event) when none is left pending.
    bool recarregue();

    // Marks.
    void alterne(int linha);
    void marqueTodos(bool marcar);
    // F4 and F2 with the marked rows; true when the screen may close (nothing left pending).
    bool registre();
    bool cancele();
    // The screen's timer: at the limit a timed event is applied to every pending nozzle.
    // True when the screen may close.
    bool tique(Valor agora);

    const std::vector<LinhaMudancaPreco>& linhas() const { return linhas_; }
    const QString& rotulo() const { return rotulo_; }
    bool escPermitido() const { return escPermitido_; }
    bool automatico() const { return automatico_; }
    int32_t evento() const { return evento_; }
    Valor limite() const { return limite_; }

private:
    bool aplique(int32_t funcionario);
    bool autorize(bool registrar, int32_t& funcionario);
    std::vector<LinhaMudancaPreco> selecionados() const;

    std::vector<LinhaMudancaPreco> linhas_;
    QStringList eventoLinhas_;
    QString rotulo_;
    int32_t evento_ = 0;
    Valor limite_, dia_;
    bool automatico_ = false, carregando_ = true, escPermitido_ = true, timerAtivo_ = false;
};

// Sends the marked rows' prices to the pumps and stores them in the fuels' products; the rows
// applied (the others stay pending).
int RegistreAlteracoes(const std::vector<LinhaMudancaPreco>& selecionados, int32_t funcionario, Valor dia);
// Gives the rows that status (2 cancelled) when still pending.
bool GraveStatusBicos(const std::vector<LinhaMudancaPreco>& selecionados, int status, int32_t funcionario,
                      Valor dia);

// How the screen and the notice are shown: the forms install these; without them the screen is
// never shown (result 2) and the notice is only logged.
struct TelasAgendaPrecos {
    std::function<int(AlteracaoPrecos&)> exibaTela;
    std::function<void(const QString& titulo, const QString& texto, const QStringList& linhas, int modo)> exibaAviso;
    std::function<bool()> telaAberta;
};
TelasAgendaPrecos& telasAgendaPrecos();

// TfrmCombustiveis_AlteracaoDePreco.Execute: 1 when the event has no nozzle left pending.
int ExecuteAlteracaoPrecos(int modo, const QStringList& linhasEvento, Valor dia = Valor());

// The main form's check, every second: looks the due events up every 60 s, drops the expired
// ones that a newer one supersedes, announces the first and applies it at its limit.
class VerificacaoAgendaPrecos {
public:
    // `agora`: the clock, against which the events' limits are judged.
    void verifique(Valor agora);
    void reinicie();
    const QStringList& eventos() const { return eventos_; }
    Valor proximoAviso() const { return proximoAviso_; }
    Valor intervalo() const { return intervalo_; }

private:
    QStringList eventos_;
    Valor proximaBusca_, proximoAviso_, intervalo_ = Valor::deInteiro(20);
    bool iniciado_ = false;
};
VerificacaoAgendaPrecos& verificacaoAgendaPrecos();
// The notice text of an event line at that moment.
QString TextoAvisoPreco(const QString& linhaEvento, Valor agora);

// The opening and closing of a shift: true when they may go on (no change due, or it was done).
bool ConfirmeAlteracaoPrecosTurno(const QString& turno, bool abertura, Valor dia);
