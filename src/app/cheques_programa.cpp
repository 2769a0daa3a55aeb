#include "app/cheques_programa.h"
#include "app/instalacao_costuras.h"

#include "cash/lista_caixas.h"
#include "cheques/externa/consulta_externa.h"
#include "cheques/frmconsultacheque_main.h"
#include "common/mensagens.h"
#include "payment/tef/tef_dedicada.h"

void InstaleCosturasCheques() {
    // The outside consultation of service 0 is the dedicated TEF's; its screens show the outcome.
    servicosConsultaExternaPrograma().consultaTEF = [](Valor valor) {
        QString comprovante, controle;
        TfrmTEFDedicada_Main::RealizeConsultaCheque(comprovante, controle, valor);
    };
}

void AbraConsultaChequesOnLine(int16_t tipoServico) {
    const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia();
    if (!lista || lista->selecionada() < 0) {
        MostreMensagem(QStringLiteral("Selecione um caixa válido para realizar a consulta de cheques!"));
        return;
    }
    TfrmConsultaCheque_Main::ExibaConsulta(lista->linhas()[lista->selecionada()].Turno, tipoServico);
}
