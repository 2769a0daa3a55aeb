#include "dfe/spooler/processador_fila_dfe.h"

namespace {

class FilaDFeParada final : public ProcessadorFilaDFe {
public:
    void DFe_Spooler_OrganizaFila(TipoFilaDFe) override {}
    bool SAT_RecupereUltimaSessao(const QStringList&) override { return false; }
    QString DescricaoStatus(int) override { return {}; }
};

FilaDFeParada g_filaParada;
ProcessadorFilaDFe* g_processador = &g_filaParada;

}  // namespace

ProcessadorFilaDFe& processadorFilaDFe() { return *g_processador; }

void instaleProcessadorFilaDFe(ProcessadorFilaDFe* processador) {
    g_processador = processador ? processador : &g_filaParada;
}

bool processadorFilaDFeInstalado() { return g_processador != &g_filaParada; }
