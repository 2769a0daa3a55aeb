#include "pumps/tanks/medicao_fechamento.h"

#include "common/campos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medicao_automatica.h"
#include "pumps/tanks/medicao_manual.h"

bool MedicaoTanquesFechamento(int32_t turno, QStringList& medicoes) {
    medicoes.clear();
    if (!configMedidor().Ativa) return TfrmMedicaoTanques_Manual::Execute(turno);
    QStringList tanques;
    for (const int32_t t : TanquesDosBicos()) tanques << QString::number(t);
    if (tanques.isEmpty()) return true;
    QStringList resultado;
    if (TfrmMedicaoTanques_Executando::Execute(tanques, resultado, true)) {
        for (const QString& linha : std::as_const(resultado))
            if (ReturnCampo(0, DelimitadorCampos, linha).toInt() > 0) medicoes << linha;
        return true;
    }
    // No tank read: error readings are no readings; the operator measures by dipstick or goes back.
    if (MostreDialogoMensagem(QString::fromUtf8("MEDIÇÃO DOS TANQUES"),
                              QString::fromUtf8("ATENÇÃO\r\rNão foi possível ler nenhum tanque pelo medidor de tanques.\r"
                                                "Deseja informar a medição dos tanques manualmente (régua)?"),
                              mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes)
        return false;
    return TfrmMedicaoTanques_Manual::Execute(turno);
}

void ConecteMedidorListaCaixas() {
    static bool tentou = false;
    if (tentou || !configMedidor().Ativa || TfrmTCP_MedicaoTanques::Existe()) return;
    tentou = true;
    TfrmTCP_MedicaoTanques::Conecte();
}
