#include "fiscal/costuras_fiscal.h"

#include "common/estado.h"
#include "fiscal/comandos/comandos_ecf.h"
#include "fiscal/comandos/reducaoz_guardada.h"

namespace {

template <typename Gancho>
Costura z(const char* funcionalidade, const char* nome, const Gancho& gancho) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome), GanchoPreenchido(gancho),
                   [] { return !frmMain().ModoDFe(); }, true};
}

}  // namespace

// The test-only stop points of the work after the Z and of a change of the stored coupons
// (instalePassoReducaoZGuardada, instalePassoMudancaCupons) are not hooks.
TabelaCosturas CosturasFiscal() {
    const ServicosReducaoZGuardada& s = servicosReducaoZGuardada();
    const ServicosComandosECF& c = servicosComandosECF();
    return {
        Costura{QStringLiteral("Opções adicionais: cancelamento do último cupom"),
                QStringLiteral("ServicosComandosECF::CanceleUltimoCupom"), GanchoPreenchido(c.CanceleUltimoCupom), {}, true},
        z("Redução Z: venda do volume remanescente na tela de vendas",
          "ServicosReducaoZGuardada::emitaCuponsVolumeRemanescente", s.emitaCuponsVolumeRemanescente),
        z("Redução Z: pré-vendas canceladas na tela de vendas", "ServicosReducaoZGuardada::emitaCuponsFichasFechadas",
          s.emitaCuponsFichasFechadas),
        z("Redução Z: tela de vendas aberta", "ServicosReducaoZGuardada::telaVendasAberta", s.telaVendasAberta),
        z("Redução Z: fim do programa após a redução Z", "ServicosReducaoZGuardada::terminePrograma", s.terminePrograma),
    };
}
