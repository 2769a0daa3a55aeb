#include "coupon/estado_cupom.h"

#include "common/config_ini.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"

EstadoCupom& estadoCupom() {
    static EstadoCupom estado;
    return estado;
}

void SystemLogAviso(const QString& texto) {
    frmMain().SystemLog(texto);
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 10, mrOk);
}

bool OpcaoVendasLigada(const QStringList& config, const char* chave) {
    const QString v = LeiaINI(QStringLiteral("Modulo de Vendas - Configuracoes"), QString::fromLatin1(chave), config);
    return v == QLatin1String("S") || v == QLatin1String("T") || v == QLatin1String("1");
}
