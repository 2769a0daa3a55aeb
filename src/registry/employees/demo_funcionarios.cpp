#include "registry/employees/demo_funcionarios.h"

#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"

#include <QDir>

namespace {

struct Demo {
    int32_t indice, codigo, codigoPemu;
    int16_t tipo;
    const char* nome;
    const char* senha;                   // empty: no password (attendants cannot log in)
    std::initializer_list<int> recusas;  // flags set to "1"
};

// The operator may not delete registers nor reach the maintenance; the manager may everything,
// item discounts, returned cheques and the exchange of values included.
const Demo Funcionarios[] = {
    {1, 1, 1001, TipoUsuarioEFuncionario, "OPERADOR DEMO", "1234", {3, 19}},
    {2, 2, 1002, TipoUsuarioSistema, "GERENTE DEMO", "4321", {39, 40, 45}},
    {3, 3, 1003, TipoSomenteFuncionario, "FRENTISTA DEMO", "", {1, 2, 3, 4, 5, 6, 7, 13, 19}},
};

}  // namespace

bool CrieFuncionariosDemo(const QString& pastaEstacao, OperadorDemo& operador) {
    const PastasDaEstacao pastas(pastaEstacao);
    if (!QDir().mkpath(frmMain().PastaDados)) return false;
    bool ok = true;
    for (const Demo& d : Funcionarios) {
        RegFuncionario f;
        if (!ReturnFuncionario_ByIndex(f, d.indice)) {
            f.grave<"INDEXFIELD">(d.indice);
            f.grave<"CODIGOPEMU">(d.codigoPemu);
            f.grave<"CODIGO">(d.codigo);
            f.grave<"TIPO">(d.tipo);
            f.grave<"NOME">(QString::fromUtf8(d.nome));
            ok = GraveFuncionario(f) == ResultadoGravacao::Ok && ok;
            const QString senha = QString::fromLatin1(d.senha);
            if (!senha.isEmpty()) ok = GraveSenhaFuncionario(d.indice, senha) && ok;
        }
        RegPerfilAcessoFuncionario perfil;
        if (!ReturnPerfilAcesso_ByIndex(d.indice, perfil)) {
            QString flags(QuantidadeOpcoesAcesso, u'0');
            for (int p : d.recusas) flags[p - 1] = u'1';
            perfil.grave<"INDEXFIELD">(d.indice);
            // The attendant has a CPF: the loyalty programmes register points in a seller's name.
            if (d.tipo == TipoSomenteFuncionario) perfil.grave<"CPF">(Valor::deInteiro(11144477735));
            DefinaFlagsPerfilAcesso(perfil, flags);
            ok = SavePerfilAcesso(perfil) && ok;
        }
    }
    ok = SalveVersaoFuncionarios() && SalveVersaoPerfilAcesso() && ok;
    operador.codigo = Funcionarios[0].codigo;
    operador.senha = QString::fromLatin1(Funcionarios[0].senha);
    return ok;
}

QString SenhaDemoFuncionario(int32_t indice) {
    for (const Demo& d : Funcionarios)
        if (d.indice == indice) return QString::fromLatin1(d.senha);
    return {};
}
