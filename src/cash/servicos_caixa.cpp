#include "cash/servicos_caixa.h"

namespace {

// A station without the registry: no nozzles, no employees.
class CadastrosVazios final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>& lista) override {
        lista.clear();
        return false;
    }
    bool funcionarios(QList<FuncionarioCaixa>& lista) override {
        lista.clear();
        return false;
    }
    bool funcionarioPorIndice(int32_t, FuncionarioCaixa&) override { return false; }
    bool funcionarioPorCodigoPemu(int32_t, FuncionarioCaixa&) override { return false; }
    int32_t indicePorCodigo(int32_t) override { return 0; }
    int32_t escolhaFuncionario(const QString&) override { return 0; }
    bool confiraSenha(int32_t, const QString&) override { return false; }
    bool verifiqueAcesso(int16_t, int32_t) override { return false; }
};

CadastrosVazios g_vazios;
CadastrosCaixa* g_cadastros = &g_vazios;

}  // namespace

CadastrosCaixa& cadastrosCaixa() { return *g_cadastros; }

void instaleCadastrosCaixa(CadastrosCaixa* cadastros) { g_cadastros = cadastros ? cadastros : &g_vazios; }
bool CadastrosCaixaInstalados() { return g_cadastros != &g_vazios; }

ServicosCaixa& servicosCaixa() {
    static ServicosCaixa servicos;
    return servicos;
}
