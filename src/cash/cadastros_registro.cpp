#include "cash/cadastros_registro.h"

#include "common/acesso_funcionarios.h"
#include "common/dialogs/frmsenha_func.h"

#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/escolhas.h"
#include "registry/nozzles/bicos.h"

namespace {

FuncionarioCaixa comoFuncionarioCaixa(const RegFuncionario& r) {
    const DadosFuncionario d = DadosDe(r);
    return FuncionarioCaixa{d.Index, d.Excluido, d.Codigo, d.CodigoPemu, d.Nome};
}

}  // namespace

bool CadastrosRegistroCaixa::bicos(QList<BicoCaixa>& lista) {
    lista.clear();
    const FimVarredura fim = VarraArquivo<LayoutBico>(ArquivoDados(ArquivoBicos), [&](const RegBico& b, int64_t) {
        lista << BicoCaixa{b.leia<"INDEXFIELD">(), b.leia<"DELETED">(), b.leia<"CodigoVenda">(),
                           b.leia<"CodigoPemu">(), b.leia<"CodProduto">(), b.leia<"Identificacao">(),
                           b.leia<"EncerranteAtual">()};
        return false;
    });
    return fim != FimVarredura::SemArquivo;
}

bool CadastrosRegistroCaixa::funcionarios(QList<FuncionarioCaixa>& lista) {
    lista.clear();
    const FimVarredura fim =
        VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& r, int64_t) {
            lista << comoFuncionarioCaixa(r);
            return false;
        });
    return fim != FimVarredura::SemArquivo;
}

bool CadastrosRegistroCaixa::funcionarioPorIndice(int32_t indice, FuncionarioCaixa& funcionario) {
    RegFuncionario r;
    if (!ReturnFuncionario_ByIndex(r, indice)) return false;
    funcionario = comoFuncionarioCaixa(r);
    return true;
}

bool CadastrosRegistroCaixa::funcionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioCaixa& funcionario) {
    RegFuncionario r;
    if (!ReturnFuncionario_ByCodigoPemu(codigoPemu, r)) return false;
    funcionario = comoFuncionarioCaixa(r);
    return true;
}

int32_t CadastrosRegistroCaixa::indicePorCodigo(int32_t codigo) { return ReturnIndexFuncionario_ByCodigo(codigo); }

int32_t CadastrosRegistroCaixa::escolhaFuncionario(const QString& texto) {
    QList<FuncionarioCaixa> todos;
    funcionarios(todos);
    QStringList nomes;
    QList<int32_t> indices;
    for (const FuncionarioCaixa& f : todos) {
        if (f.Excluido) continue;
        nomes << f.Nome;
        indices << f.Index;
    }
    const int linha = EscolhaNaLista(QString::fromUtf8("Funcionários"), nomes, LinhaPreselecionada(nomes, texto));
    return linha >= 0 && linha < indices.size() ? indices[linha] : 0;
}

bool CadastrosRegistroCaixa::confiraSenha(int32_t indice, const QString& digitada) {
    return ConfiraSenhaFuncionario(indice, digitada);
}

bool CadastrosRegistroCaixa::verifiqueAcesso(int16_t opcao, int32_t indice) {
    return VerifiqueAcessoFuncionario(opcao, indice);
}

bool CadastrosRegistroCaixa::acessoPermitido(int16_t opcao, int32_t indice) {
    RegFuncionario funcionario;
    RegPerfilAcessoFuncionario perfil;
    return ReturnFuncionario_ByIndex(funcionario, indice) && !funcionario.leia<"DELETED">() &&
           ReturnPerfilAcesso_ByIndex(indice, perfil) && !OpcaoRecusadaNoPerfil(FlagsPerfilAcesso(perfil), opcao);
}

bool CadastrosRegistroCaixa::pecaSenhaRetaguarda(int32_t indice, const QString& prompt) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) return false;
    QString senha;
    DecodifiqueSenhaPemuGas(f.leia<"SENHAPEMUGAS">(), senha);
    // An empty password would let anyone in.
    if (senha.trimmed().isEmpty()) return false;
    return TfrmSenha_Ask::PecaSenha(prompt, senha);
}
