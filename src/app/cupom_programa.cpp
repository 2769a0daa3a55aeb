#include "app/cupom_programa.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "printers/impfiscal.h"

#include <QFile>

bool ConfiraNumeroSerieECF() {
    EstadoMain& e = frmMain();
    if (e.PortaECF <= 0 || e.ModoDFe()) return true;
    QString serie;
    if (ImpFiscal_NumeroSerie(uint16_t(e.PortaECF), serie) != 0 || serie.trimmed().isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "Erro ao verificar número de série do ECF conectado ao computador! Verifique se o ECF está ligado e ON-LINE "
            "e tente novamente!"));
        return false;
    }
    serie = serie.trimmed();
    if (e.NumeroSerieECF.trimmed().isEmpty()) {
        e.NumeroSerieECF = serie;
        return true;
    }
    if (serie == e.NumeroSerieECF.trimmed()) return true;
    // Another printer behind the port: its coupons would be stored under the serial of the first.
    TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rO ECF conectado ao computador (número de série \"") +
                                        serie + QStringLiteral("\") não é o ECF em uso por este PDV (\"") +
                                        e.NumeroSerieECF.trimmed() +
                                        QStringLiteral("\"). Verifique o equipamento e reinicie o sistema!"));
    return false;
}

void InstaleCosturasCupom() {
    instaleVerificacaoNumeroSerieECF(&ConfiraNumeroSerieECF);
}
