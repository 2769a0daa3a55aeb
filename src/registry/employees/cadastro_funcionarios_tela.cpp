#include "registry/employees/cadastro_funcionarios_tela.h"

#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString SomenteGerencial = QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!");

// The first record of the file with that code other than the employee himself, deleted or not.
bool codigoEmUso(int32_t codigo, int32_t proprio, RegFuncionario& achado) {
    bool encontrou = false;
    VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& r, int64_t) {
        if (r.leia<"CODIGO">() != codigo || r.leia<"INDEXFIELD">() == proprio) return false;
        achado = r;
        encontrou = true;
        return true;
    });
    return encontrou;
}

}  // namespace

void CadastroFuncionariosTela::escrevaTotal() {
    Total = linhas.size() == 1 ? QStringLiteral("1 funcionário cadastrado.  ")
                               : QString::number(linhas.size()) + QStringLiteral(" funcionários cadastrados.  ");
}

void CadastroFuncionariosTela::limpe() {
    Codigo.clear();
    Nome.clear();
    Cod = QStringLiteral("00000000");
    Tipo = 0;
    CodigoPemu = 0;
    SenhaHabilitada = TrocaSenhaHabilitada = temSenha = false;
    NovaSenha = {};
    SenhaAntiga.clear();
    SenhaPemuGas.clear();
}

void CadastroFuncionariosTela::ListeFuncionariosNaLista() {
    linhas.clear();
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    for (int i = 0; i < indices.size(); ++i)
        linhas.push_back({nomes[i].trimmed(), IntToStrZeros(3, codigos[i].toInt()), indices[i].toInt()});
    ordene();
    linhaAtual = linhas.empty() ? -1 : 0;
    escrevaTotal();
}

void CadastroFuncionariosTela::ordene() {
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.nome < b.nome; });
}

void CadastroFuncionariosTela::ExibaFuncionario(int linha) {
    editando = false;
    if (linha < 0 || linha >= int(linhas.size())) return;
    linhaAtual = linha;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, linhas[size_t(linha)].indice)) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações Deste Funcionário!"));
        return;
    }
    limpe();
    Codigo = IntToStrZeros(3, f.leia<"CODIGO">());
    Cod = IntToStrZeros(8, f.leia<"INDEXFIELD">());
    CodigoPemu = f.leia<"CODIGOPEMU">();
    Nome = f.leia<"NOME">().trimmed();
    Tipo = f.leia<"TIPO">();
    SenhaAntiga = Tipo == 1 ? QString() : f.leia<"SENHA">();
    SenhaPemuGas = f.leia<"SENHAPEMUGAS">();
    SenhaProtegida protegida;
    temSenha = Tipo != 1 && (!SenhaAntiga.trimmed().isEmpty() || LeiaSenhaProtegidaFuncionario(f, protegida));
    TrocaSenhaHabilitada = Tipo != 1;
}

bool CadastroFuncionariosTela::btnNewClick() {
    if (PossuiRetaguarda) {
        MostreMensagem(QStringLiteral("Novos funcionários só poderão ser cadastrados através de dados importados do "
                                      "escritório!"));
        return false;
    }
    limpe();
    SenhaHabilitada = true;
    editando = true;
    return true;
}

bool CadastroFuncionariosTela::btnModifyClick() {
    if (PossuiRetaguarda) {
        MostreInformacao(SomenteGerencial);
        return false;
    }
    if (novo() && linhaAtual < 0) {
        MostreMensagem(QStringLiteral("Nenhum Registro Para Ser Alterado Foi Selecionado!"));
        return false;
    }
    editando = true;
    return true;
}

void CadastroFuncionariosTela::btnCancelClick() { ExibaFuncionario(linhaAtual); }

void CadastroFuncionariosTela::CodigoExit() {
    const int32_t codigo = TextoToInteiro(Codigo);
    Codigo = codigo == 0 ? ProximoCodigoFuncionario() : IntToStrZeros(3, codigo).left(3);
}

void CadastroFuncionariosTela::TipoChange(int tipo) {
    Tipo = tipo;
    TrocaSenhaHabilitada = tipo != 1 && !novo();
    SenhaHabilitada = tipo != 1 && novo();
}

bool CadastroFuncionariosTela::btnChangeSenhaClick() {
    SenhaProtegida nova;
    const bool confirmada = novo() || !temSenha ? TfrmSenha_Func::PecaNovaSenha(nova)
                                                : TfrmSenha_Func::PecaTrocaSenha(Cod.toInt(), nova);
    if (!confirmada || nova.vazia()) return false;
    NovaSenha = nova;
    temSenha = true;
    // A change in browsing is saved at once.
    if (!novo() && !editando) return btnSaveClick();
    return true;
}

QString CadastroFuncionariosTela::ProximoCodigoFuncionario() {
    int32_t maior = 1;
    if (VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& r, int64_t) {
            maior = qMax(maior, r.leia<"CODIGO">());
            return false;
        }) == FimVarredura::SemArquivo)
        return QStringLiteral("001");
    return IntToStrZeros(3, maior + 1);
}

int32_t CadastroFuncionariosTela::ProximoIndexFuncionario() {
    int32_t ultimo = 0;
    VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& r, int64_t) {
        ultimo = qMax(ultimo, r.leia<"INDEXFIELD">());
        return false;
    });
    RegFuncionario f;
    int32_t proximo = ultimo + 1;
    while (ReturnFuncionario_ByIndex(f, proximo)) ++proximo;
    return proximo;
}

bool CadastroFuncionariosTela::ValideFuncionario() {
    const int32_t codigo = TextoToInteiro(Codigo);
    if (codigo == 0) {
        MostreMensagem(QStringLiteral("Código de Identificação do Funcionário Inválido!"));
        return false;
    }
    RegFuncionario outro;
    if (codigoEmUso(codigo, novo() ? -1 : Cod.toInt(), outro)) {
        const QString nome = '"' + PrimeirasMaiusculas(outro.leia<"NOME">().trimmed()) + '"';
        MostreMensagem(outro.leia<"DELETED">()
                           ? QStringLiteral("Código de Identificação Já Foi Utilizado Anteriormente Pelo Funcionário ") + nome
                           : QStringLiteral("Código de Identificação Já Está Sendo Utilizado Pelo Funcionário ") + nome +
                                 '!');
        return false;
    }
    if (Nome.trimmed().size() < 3) {
        MostreMensagem(QStringLiteral("Entre Com o Nome Completo do Funcionário!"));
        return false;
    }
    if (Nome.trimmed() == QLatin1String("MESTRE")) {
        MostreMensagem(QStringLiteral("Este nome de funcionário é reservado ao sistema!"));
        return false;
    }
    if (novo() && Tipo != 1 && !temSenha) {
        MostreMensagem(QStringLiteral("Entre Com a Senha de Acesso (Mínimo 3 Caracteres)."));
        return false;
    }
    return true;
}

bool CadastroFuncionariosTela::btnSaveClick() {
    EstadoMain& e = frmMain();
    if (PossuiRetaguarda) {
        MostreMensagem(SomenteGerencial);
        return false;
    }
    if (!novo() && BloquearEdicaoCaixaAberto && CaixasAbertos && CaixasAbertos()) {
        MostreMensagem(QStringLiteral("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente "
                                      "encerrados!"));
        return false;
    }
    if (!ValideFuncionario()) return false;
    const bool eraNovo = novo();
    e.MostrarStatus(eraNovo ? QStringLiteral("Salvando Informações, Aguarde...")
                            : QStringLiteral("Atualizando Informações, Aguarde..."));
    RegFuncionario f;
    if (!eraNovo && !ReturnFuncionario_ByIndex(f, Cod.toInt())) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Erro ao Atualizar Informações em Disco!"));
        return false;
    }
    if (eraNovo) f.grave<"INDEXFIELD">(ProximoIndexFuncionario());
    f.grave<"DELETED">(false);
    f.grave<"CODIGOPEMU">(CodigoPemu);
    f.grave<"CODIGO">(TextoToInteiro(Codigo));
    f.grave<"NOME">(PrimeiraLetraMaiuscula(Nome.trimmed()));
    f.grave<"TIPO">(int16_t(Tipo));
    f.grave<"SENHA">(Tipo == 1 ? QString() : SenhaAntiga);
    f.grave<"SENHAPEMUGAS">(SenhaPemuGas);
    // Rewritten in place: the employee is never out of the file between two writes.
    if (GraveFuncionario(f) != 0 ||
        (Tipo != 1 && !NovaSenha.vazia() && !GraveSenhaProtegidaFuncionario(f, NovaSenha))) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Erro ao Salvar Informações em Disco!"));
        return false;
    }
    NovaSenha = {};
    Cod = IntToStrZeros(8, f.leia<"INDEXFIELD">());
    Linha l{f.leia<"NOME">().trimmed(), IntToStrZeros(3, f.leia<"CODIGO">()), f.leia<"INDEXFIELD">()};
    bool achou = false;
    for (int i = 0; i < int(linhas.size()); ++i)
        if (linhas[size_t(i)].indice == l.indice) {
            linhas[size_t(i)] = l;
            linhaAtual = i;
            achou = true;
        }
    if (!achou) linhas.push_back(l);
    ordene();
    for (int i = 0; i < int(linhas.size()); ++i)
        if (linhas[size_t(i)].indice == l.indice) linhaAtual = i;
    escrevaTotal();
    editando = false;
    e.MostrarStatus({});
    return true;
}

bool CadastroFuncionariosTela::btnDelClick() {
    if (PossuiRetaguarda) {
        MostreMensagem(SomenteGerencial);
        return false;
    }
    if (linhaAtual < 0 || novo()) {
        MostreMensagem(QStringLiteral("Nenhum Funcionário Foi Selecionado!"));
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, Cod.toInt())) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações Deste Funcionário!"));
        return false;
    }
    if (Tipo != 1 && !TfrmSenha_Func::PecaSenhaFuncionario(f.leia<"CODIGO">())) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Confirmação"),
                              QStringLiteral("Deseja Realmente Excluir o Funcionário \"") +
                                  PrimeirasMaiusculas(Nome) + QStringLiteral("\"?"),
                              mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes)
        return false;
    f.grave<"DELETED">(true);
    // A mark that did not reach the disk keeps the employee listed, with the reason.
    if (GraveFuncionario(f) != 0) {
        MostreMensagem(QStringLiteral("Erro ao Atualizar Informações em Disco!"));
        return false;
    }
    linhas.erase(linhas.begin() + linhaAtual);
    limpe();
    if (linhaAtual >= int(linhas.size())) linhaAtual = int(linhas.size()) - 1;
    escrevaTotal();
    if (linhaAtual >= 0) ExibaFuncionario(linhaAtual);
    return true;
}
