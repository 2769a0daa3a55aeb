#pragma once
// Card payments at a handheld terminal tied to no fueling or coupon: a loose amount, and a preset
// (a nozzle and an amount paid before the fueling, which the pump automation then releases). The
// entry and confirmation pages, and the self-submitting card request form both lead to.
#include "handheld/pagina_terminal.h"
#include "handheld/requisicao_terminal.h"

#include "common/valor.h"

#include <QString>

class ServicoPOS;

class PagamentoAvulsoPOS {
public:
    static constexpr int64_t MinimoPresetCentavos = 100, MaximoPresetCentavos = 90000;

    explicit PagamentoAvulsoPOS(ServicoPOS& servico) : s_(servico) {}

    bool PaginaPagamentoAvulso(const QString& chave, PaginaTerminal& p, QString& msg);
    bool RecebaDadosPagamentoAvulso(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool PaginaPagamentoPreset(const QString& chave, PaginaTerminal& p, QString& msg);
    bool RecebaDadosPreset(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool ConfirmePreset(const QString& chave, QString& msg, PaginaTerminal& p);
    // The card request form of the loose amount or, when none is set, of the preset.
    bool PaginaCartaoAvulsoPreset(const QString& chave, PaginaTerminal& p, QString& msg);

private:
    ServicoPOS& s_;
};
