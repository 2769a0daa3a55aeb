#include "customers/costuras_customers.h"

#include "customers/fichas/tela_fichas.h"
#include "customers/frota/identificacao_frota.h"
#include "customers/frota/saque_frota.h"

// Not listed: the steps tests stop a recording at (instalePasso...), empty by design, and
// ServicosSaqueFrota::comprovante, whose default is the report preview.
TabelaCosturas CosturasClientes() {
    ServicosIdentificacaoFrota& frota = servicosIdentificacaoFrota();
    ServicosTelaFichas& fichas = servicosTelaFichas();
    return {
        {QStringLiteral("Cliente frota: histórico de consumo"), QStringLiteral("ServicosIdentificacaoFrota::ExibaHistoricoConsumo"),
         GanchoPreenchido(frota.ExibaHistoricoConsumo), {}},
        {QStringLiteral("Cliente frota: tabela de preços especiais"),
         QStringLiteral("ServicosIdentificacaoFrota::ExibaTabelaPrecosEspeciais"), GanchoPreenchido(frota.ExibaTabelaPrecosEspeciais), {}},
        {QStringLiteral("Cliente frota: consulta de cheque da empresa"),
         QStringLiteral("ServicosIdentificacaoFrota::ConsulteCheque"), GanchoPreenchido(frota.ConsulteCheque), {}},
        {QStringLiteral("Cliente frota: saque"), QStringLiteral("ServicosSaqueFrota::exibaSaque"),
         GanchoPreenchido(servicosSaqueFrota().exibaSaque), {}},
        {QStringLiteral("Fichas de consumo: transferência de itens (+)"), QStringLiteral("ServicosTelaFichas::TransfiraMesa"),
         GanchoPreenchido(fichas.TransfiraMesa), {}},
        {QStringLiteral("Fichas de consumo: cancelamento da ficha (Del)"),
         QStringLiteral("ServicosTelaFichas::CanceleFichaConsumo"), GanchoPreenchido(fichas.CanceleFichaConsumo), {}},
        {QStringLiteral("Fichas de consumo: extrato da conta (F3/F4)"), QStringLiteral("ServicosTelaFichas::MonteExtratoConta"),
         GanchoPreenchido(fichas.MonteExtratoConta), {}},
        {QStringLiteral("Fichas de consumo: conferência impressa"),
         QStringLiteral("ServicosTelaFichas::RegistreConferenciaImpressa"), GanchoPreenchido(fichas.RegistreConferenciaImpressa), {}},
        {QStringLiteral("Fichas de consumo: conta na tela de vendas (Enter)"),
         QStringLiteral("ServicosTelaFichas::ExibaContaNaTela"), GanchoPreenchido(fichas.ExibaContaNaTela), {}},
    };
}
