#include "closing/caixas/abertura_estacao.h"

#include "closing/encerrantes_turno.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "coupon/estado_cupom.h"
#include "pumps/agenda_precos.h"
#include "pumps/tanks/medicao_manual.h"

#include <QStringList>

namespace {

Valor diaAbertura(const QString& data) { return DiaSerialMinutosToSegundos(DataToDiaSerial(data), 0); }

}  // namespace

bool EtapasAberturaEstacao::ExigeEstoqueTanquesImplantacao() {
    const EstadoMain& e = frmMain();
    return estadoCupom().RegrasPAF && !e.ModoStandAlone && !e.ModoDFe() && SemCuponsGravados();
}

bool EtapasAberturaEstacao::MedicaoTanquesManual() { return TfrmMedicaoTanques_Manual::Execute(-1); }

bool EtapasAberturaEstacao::PrecoProgramadoNaAbertura(const QString& descricaoCaixa, const QString& data) {
    QStringList linhas;
    return opcoesAgendaPrecos().Ativa &&
           BusquePrecoProgramado(descricaoCaixa.trimmed().left(200), true, linhas, diaAbertura(data));
}

int EtapasAberturaEstacao::AlterePrecoNaAbertura(const QString& descricaoCaixa, const QString& data) {
    const Valor dia = diaAbertura(data);
    QStringList linhas;
    if (!BusquePrecoProgramado(descricaoCaixa.trimmed().left(200), true, linhas, dia)) return 1;
    return ExecuteAlteracaoPrecos(AlteracaoPrecos::Abertura, linhas, dia);
}
