#include "registry/employees/perfil_acesso.h"

#include "common/acesso_funcionarios.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"

namespace {

constexpr int DigitosGrupo = 14;
constexpr int Grupos = 5;

struct Opcao {
    int16_t numero;
    const char* texto;
};

const Opcao Opcoes[] = {
    {1, "ABERTURA DE CAIXA"},
    {2, "FECHAMENTO DE CAIXA"},
    {3, "EXCLUSÃO DE CAIXA"},
    {4, "CANCELAMENTO DE CUPOM FISCAL"},
    {5, "CANCELAMENTO DE ÍTEM REGISTRADO NO CUPOM FISCAL"},
    {6, "REGISTRO DE DESCONTO/ACRÉSCIMO NO FINAL DO CUPOM FISCAL"},
    {7, "EMISSÃO DE LEITURA X"},
    {8, "LANÇAMENTO DE SUPRIMENTOS"},
    {9, "LANÇAMENTO DE SANGRIAS"},
    {10, "LANÇAMENTO DE DESPESAS NO CAIXA"},
    {11, "RESUMO DE VENDA DO CAIXA ABERTO (F4)"},
    {13, "UTILITÁRIOS -> CONFIGURAÇÃO"},
    {14, "UTILITÁRIOS -> ATUALIZAÇÃO DE DADOS"},
    {15, "UTILITÁRIOS -> ATUALIZAÇÃO DE ESTOQUE E SALDO"},
    {16, "UTILITÁRIOS -> IMPORTAÇÃO DA BASE DE CHEQUES DEVOLVIDOS"},
    {17, "UTILITÁRIOS -> ATUALIZAÇÃO DE PREÇO NAS BOMBAS"},
    {18, "UTILITÁRIOS -> EXPORTAÇÃO DE CAIXAS"},
    {19, "UTILITÁRIOS -> MANUTENÇÃO PEMU"},
    {21, "CADASTROS -> PRODUTOS"},
    {22, "CADASTROS -> CLIENTES"},
    {23, "CADASTROS -> BICOS"},
    {24, "CADASTROS -> FUNCIONÁRIOS"},
    {25, "CADASTROS -> CAIXAS"},
    {26, "CADASTROS -> DESPESAS"},
    {27, "CADASTROS -> FORMAS DE PAGAMENTO"},
    {29, "RELATÓRIOS -> RESUMO DE CAIXA"},
    {30, "RELATÓRIOS -> RESUMO DE VENDAS"},
    {31, "RELATÓRIOS -> CUPONS EMITIDOS"},
    {32, "RELATÓRIOS -> PRODUTOS VENDIDOS POR FORMA DE PAGAMENTO"},
    {33, "RELATÓRIOS -> VENDAS POR FUNCIONÁRIO"},
    {34, "RELATÓRIOS -> HISTÓRICO DE CUPONS"},
    {38, "LANÇAMENTO DE RECEITAS"},
    {41, "POSIÇÃO DOS ENCERRANTES"},
    {42, "GRÁFICO DE PRODUTIVIDADE DOS FUNCIONÁRIOS"},
    {43, "LANÇAMENTO DE AFERIÇÕES"},
    {44, "FECHAMENTO DO SERVER PDV"},
    {46, "ATIVAÇÃO MANUAL DO MODO CONTINGÊNCIA"},
    {47, "SERVER PDV -> NUMERAÇÃO E CORREÇÃO DE XML DA DFE"},
};

const QString TextoSemPerfil = QStringLiteral(
    "Configurações de acesso do \"perfil do usuário\" NÃO definidas no software gerencial! Entre "
    "em contato com o RESPONSÁVEL solicitando este procedimento!");
const QString TextoNaoAutorizado = QStringLiteral(
    "ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!\rPara habilitar, peça ao RESPONSÁVEL liberação no seu "
    "\"perfil de usuário\" do sistema gerencial.");
const QString TextoExcluido =
    QStringLiteral("ACESSO NÃO AUTORIZADO!\rUsuário(a) excluído(a) do cadastro de funcionários.");

void avise(const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0);
}

QString arquivoVersao() { return ArquivoDados(QStringLiteral("W6169122.BD")); }

}  // namespace

QString ArquivoPerfisAcesso() { return ArquivoDados(QStringLiteral("W6169122.DAT")); }

bool ReturnPerfilAcesso(RegPerfilAcessoFuncionario& perfil, int32_t chave) {
    RegPerfilAcessoFuncionario lido;
    if (LeiaPorChave(ArquivoPerfisAcesso(), chave, lido) < 0) return false;
    perfil = lido;
    return true;
}

bool ReturnPerfilAcesso_ByIndex(int32_t chave, RegPerfilAcessoFuncionario& perfil) {
    return ReturnPerfilAcesso(perfil, chave);
}

bool SavePerfilAcesso(const RegPerfilAcessoFuncionario& perfil) {
    const int32_t chave = perfil.leia<"INDEXFIELD">();
    if (chave < 1) return false;
    return GraveRegistroCadastro(ArquivoPerfisAcesso(), perfil) == ResultadoGravacao::Ok;
}

QString FlagsPerfilAcesso(const RegPerfilAcessoFuncionario& perfil) {
    QString flags;
    for (int g = 0; g < Grupos; ++g)
        flags += ValorToTextoLargura(DigitosGrupo, perfil.leia<"FLAGS">(g));
    return flags;
}

void DefinaFlagsPerfilAcesso(RegPerfilAcessoFuncionario& perfil, const QString& flags) {
    // A position the field does not fill with a digit (a short field, a missing one, an odd
    // character) never grants its option: it takes the digit that refuses it there.
    QString completo = flags.left(Grupos * DigitosGrupo);
    for (int i = 0; i < Grupos * DigitosGrupo; ++i) {
        // "1" refuses most options; where "1" is the one that allows, "0" refuses.
        const QChar recusa = PosicaoPerfilPermite(QString(i, u'0') + u'1', i + 1) ? u'0' : u'1';
        if (i >= completo.size()) completo += recusa;
        else if (completo[i] < u'0' || completo[i] > u'9') completo[i] = recusa;
    }
    for (int g = 0; g < Grupos; ++g)
        perfil.grave<"FLAGS">(TextoInteiroToValor(completo.mid(g * DigitosGrupo, DigitosGrupo)), g);
}

bool PosicaoPerfilPermite(const QString& flags, int posicao) {
    const bool um = posicao >= 1 && posicao <= flags.size() && flags[posicao - 1] == u'1';
    switch (posicao) {
    case 39: case 40: case 45: return um;
    default: return !um;
    }
}

void DescricaoOpcaoAcesso(int16_t opcao, QString& texto) {
    for (const Opcao& o : Opcoes)
        if (o.numero == opcao) {
            texto = QString::fromUtf8(o.texto);
            return;
        }
    texto = "OPÇÃO DE ACESSO DESCONHECIDA (" + QString::number(opcao) + ')';
}

QString DescricaoOpcaoAcesso(int16_t opcao) {
    QString texto;
    DescricaoOpcaoAcesso(opcao, texto);
    return texto;
}

bool VerifiqueAcessoFuncionario(int16_t opcao, int32_t indiceFuncionario) {
    RegFuncionario funcionario;
    if (!ReturnFuncionario_ByIndex(funcionario, indiceFuncionario)) {
        MostreErro(QStringLiteral("Erro ao abrir informações cadastrais do usuário passado como parâmetro!"));
        return false;
    }
    const QString nome = funcionario.leia<"NOME">();
    const QString descricao = DescricaoOpcaoAcesso(opcao);
    // A deleted employee keeps his record only so that what he did can still be read.
    if (funcionario.leia<"DELETED">()) {
        LogAcesso::negado(nome, descricao);
        avise(TextoExcluido);
        return false;
    }
    RegPerfilAcessoFuncionario perfil;
    if (!ReturnPerfilAcesso_ByIndex(funcionario.leia<"INDEXFIELD">(), perfil)) {
        avise(TextoSemPerfil);
        LogAcesso::negadoSemPerfil(nome, descricao);
        return false;
    }
    if (OpcaoRecusadaNoPerfil(FlagsPerfilAcesso(perfil), opcao)) {
        LogAcesso::negado(nome, descricao);
        avise(TextoNaoAutorizado);
        return false;
    }
    LogAcesso::autorizado(nome, descricao);
    return true;
}

Valor ReturnCPFFuncionario(int32_t indiceFuncionario) {
    RegPerfilAcessoFuncionario perfil;
    return ReturnPerfilAcesso(perfil, indiceFuncionario) ? perfil.leia<"CPF">() : Valor();
}

Valor ReturnCPFFuncionario_ByCodigoPemu(int32_t codigoPemu) {
    RegFuncionario funcionario;
    if (!ReturnFuncionario_ByCodigoPemu(codigoPemu, funcionario)) return Valor();
    return ReturnCPFFuncionario(funcionario.leia<"INDEXFIELD">());
}

void DecodifiqueSenhaPemuGas(const QString& armazenada, QString& senha) {
    const QString embaralhada = armazenada.mid(7);
    senha = DesembaralheTexto(embaralhada, int(embaralhada.size()));
}

int TamanhoRegistroPerfilAcesso() { return RegPerfilAcessoFuncionario::Tamanho; }

bool SalveVersaoPerfilAcesso() { return GraveVersaoArquivo(arquivoVersao(), TamanhoRegistroPerfilAcesso()); }

int LeiaVersaoPerfilAcesso() { return LeiaVersaoArquivo(arquivoVersao()); }
