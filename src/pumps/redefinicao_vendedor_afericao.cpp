#include "pumps/redefinicao_vendedor_afericao.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/afericao.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"

namespace {

int32_t codigoDigitado(const QString& t) {
    const QString s = t.trimmed();
    return !s.isEmpty() && ReturnSoDigitos(s) == s ? s.toInt() : 0;
}

}  // namespace

std::function<bool(int32_t)>& RedefinicaoVendedorAfericao::Execute() {
    static std::function<bool(int32_t)> f;
    return f;
}

void RedefinicaoVendedorAfericao::VendedorChange(const QString& t) {
    codVendedor = t;
    nomeVendedor.clear();
    FuncCOD = indiceVendedor_ = 0;
}

void RedefinicaoVendedorAfericao::ResponsavelChange(const QString& t) {
    codResponsavel = t;
    nomeResponsavel.clear();
    FuncAfericaoCOD = indiceResponsavel_ = 0;
}

bool RedefinicaoVendedorAfericao::VendedorExit() {
    const int32_t codigo = codigoDigitado(codVendedor);
    if (codigo <= 0) return false;
    campoFoco = QStringLiteral("edtCodVendedor");
    const int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
    if (indice <= 0) {
        MostreMensagem(QStringLiteral("Código inválido!"));
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QStringLiteral("Código de funcionário NÃO encontrado!"));
        return false;
    }
    frmMain().MostrarStatus({});
    FuncCOD = f.leia<"CODIGOPEMU">();
    indiceVendedor_ = indice;
    nomeVendedor = f.leia<"NOME">().trimmed();
    codVendedor = IntToStrZeros(3, codigo);
    return true;
}

bool RedefinicaoVendedorAfericao::ResponsavelExit() {
    const int32_t codigo = codigoDigitado(codResponsavel);
    if (codigo <= 0) return false;
    campoFoco = QStringLiteral("edtCodResponsavelAfericao");
    const int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
    if (!VerifiqueAcessoFuncionario(43, indice)) {
        codResponsavel = IntToStrZeros(3, codigo);
        return false;
    }
    if (indice <= 0) {
        MostreMensagem(QStringLiteral("Código inválido!"));
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QStringLiteral("Código do responsável pela aferição NÃO encontrado!"));
        return false;
    }
    codResponsavel = IntToStrZeros(3, codigo);
    FuncAfericaoCOD = f.leia<"CODIGOPEMU">();
    indiceResponsavel_ = indice;
    nomeResponsavel = f.leia<"NOME">().trimmed();
    return true;
}

bool RedefinicaoVendedorAfericao::ValideRedefinicao() {
    const auto falhe = [this](const char* campo, const QString& texto, bool erro) {
        campoFoco = QString::fromLatin1(campo);
        if (erro) MostreErro(texto);
        else MostreMensagem(texto);
        return false;
    };
    if (indiceVendedor_ <= 0 && !VendedorExit() && codigoDigitado(codVendedor) > 0) return false;
    if (indiceResponsavel_ <= 0 && !ResponsavelExit() && codigoDigitado(codResponsavel) > 0) return false;
    if (codigoDigitado(codVendedor) <= 0 || indiceVendedor_ <= 0)
        return falhe("edtCodVendedor", QStringLiteral("Informe o código de identificação do(a) vendedor(a)!"), true);
    // Always checked: a marker file on the station never stands for a password.
    if (senhaVendedor.trimmed().isEmpty())
        return falhe("edtSenha", QStringLiteral("Informe a senha do(a) vendedor(a)!"), true);
    if (!ConfiraSenhaFuncionario(indiceVendedor_, senhaVendedor))
        return falhe("edtSenha", QStringLiteral("Senha do(a) vendedor(a) inválida!"), true);
    const OpcoesAfericao& o = opcoesAfericao();
    const bool exclusivo = o.UsuarioExclusivo && o.CodigoAferidor > 0;
    if (exclusivo && codigoDigitado(codVendedor) == o.CodigoAferidor)
        return falhe("edtCodVendedor",
                     QStringLiteral("O usuário configurado para realizar aferições NÃO pode ser selecionado como vendedor."),
                     false);
    if (codigoDigitado(codResponsavel) <= 0 || indiceResponsavel_ <= 0)
        return falhe("edtCodResponsavelAfericao", QStringLiteral("Informe o código do(a) responsável pela aferição!"), true);
    if (exclusivo && codigoDigitado(codResponsavel) != o.CodigoAferidor)
        return falhe("edtCodResponsavelAfericao",
                     QStringLiteral("Usuário informado diferente do usuário configurado para realizar aferições."), false);
    if (!VerifiqueAcessoFuncionario(43, indiceResponsavel_)) {
        campoFoco = QStringLiteral("edtCodResponsavelAfericao");
        return false;
    }
    if (senhaResponsavel.trimmed().isEmpty())
        return falhe("edtSenhaResponsavelAfericao", QStringLiteral("Informe a senha do(a) responsável pela aferição!"), true);
    if (!ConfiraSenhaFuncionario(indiceResponsavel_, senhaResponsavel))
        return falhe("edtSenhaResponsavelAfericao", QStringLiteral("Senha do(a) responsável pela aferição inválida!"), true);
    return true;
}

bool RedefinicaoVendedorAfericao::Prossiga() {
    if (ocupado_) return false;
    campoFoco.clear();
    if (!ValideRedefinicao()) return false;
    ocupado_ = true;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("update ABASTECIMENTOS set CODIGO_VENDEDOR = :CODIGO_VENDEDOR where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("CODIGO_VENDEDOR"), FuncCOD);
    q->parametro(QStringLiteral("INDEXFIELD"), abastecimento_);
    const bool feito = BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    if (feito)
        frmMain().GravarLogMensal(QStringLiteral("REDEFINIÇÃO VENDEDOR AFERIÇÃO: IDX ABASTECIMENTO: ") +
                                  QString::number(abastecimento_) + QStringLiteral(" - VENDEDOR ESCOLHIDO: ") +
                                  QString::number(FuncCOD));
    ocupado_ = false;
    return feito;
}
