#include "customers/gravacao_cupom_estacao.h"

#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/forms/frmvendas_fichaconsumo.h"

bool EtapasGravacaoCupomEstacao::graveLancamento(const RegCupom& cupom) { return GraveLancamentoVenda(cupom); }

int EtapasGravacaoCupomEstacao::lancamentoExiste(const RegCupom& cupom) { return LancamentoVendaExiste(cupom); }

bool EtapasGravacaoCupomEstacao::lancamentoComAsLinhas(const RegCupom& cupom) const {
    return cupom.leia<"COD_CAIXA">() >= PrimeiroCodigoTurnoTabela;
}

bool EtapasGravacaoCupomEstacao::insiraLancamento(Transacao& transacao, const RegCupom& cupom, QString& falha) {
    if (InsiraLancamentoCaixaNaTransacao(transacao, LancamentoVendaDoCupom(cupom), falha)) return true;
    falha = MensagemFalhaLancamentoBD(falha);
    return false;
}

bool EtapasGravacaoCupomEstacao::canceleLancamento(const RegCupom& cupom) { return CanceleLancamentoVenda(cupom); }

void EtapasGravacaoCupomEstacao::reabraFichas(int32_t chave) {
    if (!FichasDisponiveis()) return;
    QString identificacao;
    if (ReabraFichaDoCupom(chave, identificacao) <= 0) return;
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CANCELAMENTO DE VENDA"),
                                     QStringLiteral("Com o cancelamento desta venda, a MESA/COMANDA \"") + identificacao +
                                         QStringLiteral("\" foi reaberta com todos os consumos originalmente "
                                                        "registrados!"),
                                     bdOk, mrOk, 0, 0, 0);
    TfrmVendas_FichaConsumo::AtualizeFichas();
}

EtapasGravacaoCupom& EtapasGravacaoCupomDaEstacao() {
    static EtapasGravacaoCupomEstacao etapas;
    return etapas;
}
