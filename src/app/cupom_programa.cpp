#include "app/cupom_programa.h"

#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/grava_cupom.h"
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

bool IntegracaoTerceirosConfigurada() {
    return QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("INTEGRACAO_TERCEIROS.INI")));
}

void InstaleCosturasCupom() {
    instaleVerificacaoNumeroSerieECF(&ConfiraNumeroSerieECF);

    // Features not in this version say so where the coupon reaches them; the coupon goes on as
    // on a station without them.
    // A cancelled last document goes to the outside systems' export and, in the food-service
    // modes, stamps its kitchen items; a station with neither has nothing to tell.
    instaleAvisoCancelamentoUltimoCupom([](const RegCupom& cupom) {
        const EstadoMain& e = frmMain();
        const bool cozinha = cupom.chave() > 0 && (e.ModoComanda || e.ModoPVComanda || e.ModoProducao);
        if (IntegracaoTerceirosConfigurada() || cozinha) AviseFuncionalidadeAusente(FuncionalidadeAvisoCancelamento);
    });
    instaleIdentificacaoParceiroCashback(
        [](TelaVendasCupom*) { AviseFuncionalidadeAusente(FuncionalidadeParceiroCashback); });
    // The average-consumption display is not in this version: its window never exists, so the
    // coupon's opening has none to close (the hook stays empty, listed as not built).
}
