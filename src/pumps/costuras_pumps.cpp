#include "pumps/costuras_pumps.h"

#include "common/estado.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/afericao.h"
#include "pumps/agenda_precos.h"
#include "pumps/manutencao_bomba.h"
#include "pumps/redefinicao_vendedor_afericao.h"

namespace {

// The scheduled price changes run on a till, never on a server.
bool emCaixa() { return !frmMain().ModoServidor; }

}  // namespace

// Not listed: the finished-fuelings list's hooks that the calibration form and the consumer
// invoice set while they are open, and the end-of-roll check (the fiscal printer's by default).
TabelaCosturas CosturasBombas() {
    ServicosFinalizados& f = servicosFinalizados();
    TelasAgendaPrecos& agenda = telasAgendaPrecos();
    return {
        {QStringLiteral("Abastecimentos finalizados: caixa escolhido na lista de caixas"),
         QStringLiteral("ServicosFinalizados::CaixaSelecionado"), GanchoPreenchido(f.CaixaSelecionado), {}},
        {QStringLiteral("Abastecimentos finalizados: cupom automático"),
         QStringLiteral("ServicosFinalizados::EmitaCupomAbastecimento"), GanchoPreenchido(f.EmitaCupomAbastecimento), {}},
        {QStringLiteral("Abastecimentos finalizados: configurações do EssoCARD"),
         QStringLiteral("ServicosFinalizados::EssoCardHabilitado/EssoCardPasta"), [&f] { return f.EssoCardConfigurado; }, {}},
        {QString::fromUtf8(FuncionalidadeEssoCard), QStringLiteral("ServicosFinalizados::VendaEssoCard"),
         GanchoPreenchido(f.VendaEssoCard), {}},
        {QStringLiteral("Agenda de preços: tela de alteração"), QStringLiteral("TelasAgendaPrecos::exibaTela"),
         GanchoPreenchido(agenda.exibaTela), emCaixa},
        {QStringLiteral("Agenda de preços: aviso"), QStringLiteral("TelasAgendaPrecos::exibaAviso"), GanchoPreenchido(agenda.exibaAviso),
         emCaixa},
        {QStringLiteral("Agenda de preços: tela aberta"), QStringLiteral("TelasAgendaPrecos::telaAberta"),
         GanchoPreenchido(agenda.telaAberta), emCaixa},
        {QStringLiteral("Aferição: várias aferições (Ctrl+A)"), QStringLiteral("AfericaoTurno::telaMultiplas"),
         GanchoPreenchido(AfericaoTurno::telaMultiplas()), {}},
        {QStringLiteral("Manutenção de bomba: venda dos abastecimentos pendentes"),
         QStringLiteral("ManutencaoBomba::emissaoPendentes"), GanchoPreenchido(ManutencaoBomba::emissaoPendentes()), {}},
        {QStringLiteral("Abastecimentos: vendedor do abastecimento do aferidor"),
         QStringLiteral("RedefinicaoVendedorAfericao::Execute"), GanchoPreenchido(RedefinicaoVendedorAfericao::Execute()), {}},
    };
}
