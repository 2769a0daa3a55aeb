#pragma once
// The models served through their makers' libraries, for the tables run over all of them: each
// model's driver, the simulated libraries put back in place, and an operator that closes whatever a
// failure shows (a retry refused).
#include "common/estado.h"
#include "common/operador.h"
#include "printers/convecf.h"
#include "printers/daruma32.h"
#include "printers/darumaframework.h"
#include "printers/dll32phi.h"
#include "printers/dllg2.h"
#include "printers/driver_ecf.h"
#include "printers/ecf_daruma_fs345.h"
#include "printers/ecf_daruma_fs600.h"
#include "printers/ecf_daruma_framework.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecf_itautec_v700.h"
#include "printers/ecf_schalter_v3.h"
#include "printers/ecf_sweda_ifs7000.h"
#include "printers/ecf_sweda_st100.h"
#include "printers/ecf_sweda_v100.h"
#include "printers/ecf_urano_fit_logger.h"
#include "printers/ecfapi.h"
#include "printers/impfiscal.h"
#include "printers/elgin_dll.h"
#include "printers/interface_epson.h"
#include "printers/sersweda.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/ecf_teste.h"
#include "printers/swecf.h"

#include <QPair>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <initializer_list>

namespace modelosbiblioteca {

// Whatever the drivers show or ask at a failure is seen and closed; a retry is refused.
class OperadorQueFecha final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& pedido) override {
        return {pedido.tipo == TipoPedido::Pergunta ? int(mrNo) : int(mrOk), {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
};

// The model's library test undone: the port closed, the operator given back, the driver and the
// simulated libraries as they were.
inline void DesinstaleModelo(uint16_t modelo, Operador* operador) {
    ImpFiscal_FechaPorta();
    instaleOperador(operador);
    instaleDriverECF(modelo, nullptr);
    InstaleBibliotecasSimuladas();
    frmMain().ECF_Itautec3EBR = false;
    frmMain().ECF_SwedaIFS9000I = false;
}

inline bool em(uint16_t modelo, std::initializer_list<uint16_t> modelos) {
    for (uint16_t m : modelos)
        if (m == modelo) return true;
    return false;
}

// Fields of the simulated printer's state set as its lines have them ("COO", "4325"): the values
// no command reaches.
inline void DefinaEstado(const QString& pasta, const QList<QPair<const char*, QString>>& campos) {
    QString t = QString::fromLatin1(ECFSimulado::textoEstado(pasta));
    for (const auto& [campo, valor] : campos) {
        const QRegularExpression linha(QStringLiteral("(^|\\n)%1=[^\\r\\n]*").arg(QLatin1String(campo)));
        ASSERT_TRUE(t.contains(linha)) << campo;
        t.replace(linha, QStringLiteral("\\1%1=%2").arg(QLatin1String(campo), valor));
    }
    EXPECT_TRUE(ECFSimulado::graveTextoEstado(pasta, t.toLatin1()));
}

// Every model served through its maker's library.
inline auto ModelosBiblioteca() {
    return ::testing::Values(uint16_t(2), uint16_t(5), uint16_t(7), uint16_t(8), uint16_t(9), uint16_t(10), uint16_t(12),
                             uint16_t(15), uint16_t(16), uint16_t(23), uint16_t(25), uint16_t(27), uint16_t(28));
}

}  // namespace modelosbiblioteca
