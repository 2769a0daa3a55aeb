#include "dfe/sat/sat_servidor.h"

namespace {

// No device: no reply to any call.
class SemDispositivoSAT final : public DispositivoSAT {
public:
    RespostaSAT TrocarCodigoAtivacao(const QString&, int, const QString&, const QString&) override { return {}; }
    RespostaSAT ExecuteTesteFimAFim(const QString&, const QString&) override { return {}; }
};

DispositivoSAT* g_dispositivoSAT = nullptr;

}  // namespace

DispositivoSAT& dispositivoSAT() {
    static SemDispositivoSAT nenhum;
    return g_dispositivoSAT ? *g_dispositivoSAT : nenhum;
}

void instaleDispositivoSAT(DispositivoSAT* dispositivo) { g_dispositivoSAT = dispositivo; }

bool dispositivoSATInstalado() { return g_dispositivoSAT != nullptr; }

QString& CodigoAtivacaoSAT() {
    static QString codigo;
    return codigo;
}
