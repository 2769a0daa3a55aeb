#include "sales/servicos_vendas.h"

#include "registry/employees/funcionarios.h"

ServicosVendas& servicosVendas() {
    static ServicosVendas s;
    return s;
}

namespace {

FuncionarioVenda funcionarioVenda(const RegFuncionario& r) {
    FuncionarioVenda f;
    f.Indice = r.leia<"INDEXFIELD">();
    f.Codigo = r.leia<"CODIGO">();
    f.CodigoPemu = r.leia<"CODIGOPEMU">();
    f.Nome = r.leia<"NOME">().trimmed();
    return f;
}

}  // namespace

bool FuncionarioPorCodigo(int32_t codigo, FuncionarioVenda& funcionario) {
    RegFuncionario r;
    if (codigo <= 0 || !ReturnFuncionario_ByCodigo(r, codigo)) return false;
    funcionario = funcionarioVenda(r);
    return true;
}

bool FuncionarioPorIndice(int32_t indice, FuncionarioVenda& funcionario) {
    RegFuncionario r;
    if (indice <= 0 || !ReturnFuncionario_ByIndex(r, indice)) return false;
    funcionario = funcionarioVenda(r);
    return true;
}

bool FuncionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioVenda& funcionario) {
    RegFuncionario r;
    if (codigoPemu <= 0 || !ReturnFuncionario_ByCodigoPemu(codigoPemu, r)) return false;
    funcionario = funcionarioVenda(r);
    return true;
}
