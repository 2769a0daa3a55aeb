#include "cash/servicos_caixa.h"

#include "cash/cadastros_registro.h"

namespace {

CadastrosRegistroCaixa g_registro;
CadastrosCaixa* g_cadastros = &g_registro;

}  // namespace

CadastrosCaixa& cadastrosCaixa() { return *g_cadastros; }

void instaleCadastrosCaixa(CadastrosCaixa* cadastros) { g_cadastros = cadastros ? cadastros : &g_registro; }

ServicosCaixa& servicosCaixa() {
    static ServicosCaixa servicos;
    return servicos;
}
