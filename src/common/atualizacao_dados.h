#pragma once
// The lock that keeps the tills of a station apart from a data update: the network lock
// ATUALIZANDO_DADOS (its control file held open while the update runs, so an updater that dies
// lets it go) and, beside it in the data folder, the marker ATUALIZANDO_DADOS.TMP whose first
// line names the terminal that runs the update. Every update takes it here and every till that
// must wait for one asks here: one name for both sides.
#include "common/trava_rede.h"

#include <QString>

inline constexpr const char* NomeTravaAtualizacaoDados = "ATUALIZANDO_DADOS";
inline constexpr const char* ArquivoMarcaAtualizacaoDados = "ATUALIZANDO_DADOS.TMP";

// Takes the lock and writes the marker with this machine's name; false when another terminal
// holds it (after the wait the options ask for), or the marker cannot be written.
bool TravarAtualizacaoDados(const OpcoesTravaRede& opcoes = {});
// Removes the marker and undoes one take of this thread.
void LiberarAtualizacaoDados();
// True while another terminal (or another thread of this one) runs an update; terminal gets the
// name its marker gives. A marker left by an updater that died, with the lock free, runs nothing.
bool AtualizacaoDadosEmAndamento(QString* terminal = nullptr);

// The lock for a scope.
class TravaAtualizacaoDados {
public:
    explicit TravaAtualizacaoDados(const OpcoesTravaRede& opcoes = {}) : obtida_(TravarAtualizacaoDados(opcoes)) {}
    ~TravaAtualizacaoDados() {
        if (obtida_) LiberarAtualizacaoDados();
    }
    TravaAtualizacaoDados(const TravaAtualizacaoDados&) = delete;
    TravaAtualizacaoDados& operator=(const TravaAtualizacaoDados&) = delete;
    explicit operator bool() const { return obtida_; }

private:
    bool obtida_ = false;
};
