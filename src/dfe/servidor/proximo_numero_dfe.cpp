#include "dfe/servidor/proximo_numero_dfe.h"

#include "common/acesso_funcionarios.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/numeracao_dfe.h"
#include "server/estado_servidor.h"

namespace {

void logReinicio(const QString& linha) {
    frmMain().GravarLogNomeado(QString::fromLatin1(LogReinicioNumeracao), linha);
}

// The generator's current value; false when it cannot be read. A missing generator reads 0.
bool valorGeradorNumeracao(const QString& nome, int64_t& valor, bool& existe) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    existe = BD().FB_GeneratorExiste(*q, nome) && !q->eof();
    q->feche();
    valor = 0;
    if (!existe) return true;
    q->definaSQL(QStringLiteral("select gen_id(") + nome + QStringLiteral(", 0) as VALOR from RDB$DATABASE"));
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    valor = q->campo(QStringLiteral("VALOR")).inteiro64();
    q->feche();
    return true;
}

// 1: a row exists; 0: empty; -1: the read failed.
int filaDFeOcupada() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral(" SELECT FIRST 1 "), QStringLiteral("   INDEXFIELD "), QStringLiteral(" FROM "),
                             QStringLiteral("   DFE_MAIN ")});
    if (!BD().FB_OpenQuery(*q)) return -1;
    return q->eof() ? 0 : 1;
}

int64_t maiorNumeroSerie(int modelo, int serie) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select max(NUMERONF) as MAIOR from DFE_MAIN where MODELO = :MODELO and SERIE = :SERIE"));
    q->parametro(QStringLiteral("MODELO"), modelo);
    q->parametro(QStringLiteral("SERIE"), serie);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    return q->campo(QStringLiteral("MAIOR")).inteiro64();
}

bool executeNumeracao(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

}  // namespace

bool AutorizeFerramentaDFe(const QString& codigo, const QString& senha, QString& nome, QString& erro) {
    nome.clear();
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    const int32_t indice = cadastro != nullptr && codigo.trimmed().toInt() > 0
                               ? cadastro->indicePorCodigo(codigo.trimmed().toInt())
                               : 0;
    DadosFuncionario f;
    if (indice <= 0 || !cadastro->porIndice(indice, f)) {
        erro = QStringLiteral("Funcionário NÃO encontrado!");
        return false;
    }
    nome = f.Nome;
    if (senha.isEmpty() || !cadastro->confiraSenha(indice, senha)) {
        erro = QStringLiteral("Senha incorreta!");
        return false;
    }
    const QString opcao = cadastro->descricaoOpcao(OpcaoAcessoFerramentasDFe);
    QString flags;
    if (!cadastro->flagsAcesso(indice, flags)) {
        LogAcesso::negadoSemPerfil(nome, opcao);
        erro = QStringLiteral("Configurações de acesso do \"perfil do usuário\" NÃO definidas no software gerencial!");
        return false;
    }
    if (OpcaoRecusadaNoPerfil(flags, OpcaoAcessoFerramentasDFe)) {
        LogAcesso::negado(nome, opcao);
        erro = QStringLiteral("ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!");
        return false;
    }
    LogAcesso::autorizado(nome, opcao);
    return true;
}

bool AlteracaoProximoNumero::MostreAlteracaoProximoNumero() {
    const EstadoMain& m = frmMain();
    if (!m.ModoDFe() || !m.ModoNFCe()) return false;
    if (ResultadoVisivel) btnOkResultadoClick();
    TipoDocumento = 0;
    Serie.clear();
    UltimoNumero.clear();
    CodFuncionario.clear();
    Senha.clear();
    PainelVisivel = true;
    Foco = Campo::TipoDocumento;
    estadoServidor().PainelModalAberto = true;
    return true;
}

void AlteracaoProximoNumero::btnCancelarClick() {
    PainelVisivel = false;
    Senha.clear();
    estadoServidor().PainelModalAberto = ResultadoVisivel;
}

void AlteracaoProximoNumero::btnOkResultadoClick() {
    ResultadoVisivel = false;
    estadoServidor().PainelModalAberto = PainelVisivel;
}

void AlteracaoProximoNumero::edtNumSerieExit() {
    Serie = QStringLiteral("%1").arg(Serie.trimmed().toInt(), 3, 10, QLatin1Char('0'));
}

void AlteracaoProximoNumero::edtNumUltExit() { UltimoNumero = QString::number(UltimoNumero.trimmed().toInt()); }

void AlteracaoProximoNumero::mostreResultado(const QString& mensagem) {
    MensagemResultado = mensagem;
    ResultadoVisivel = true;
    estadoServidor().PainelModalAberto = true;
}

bool AlteracaoProximoNumero::recuse(Campo campo, const QString& mensagem) {
    MostreErro(mensagem);
    Foco = campo;
    return false;
}

bool AlteracaoProximoNumero::btnRegistrarClick() {
    if (!frmMain().ModoDFe()) return false;
    if (TipoDocumento != 1 && TipoDocumento != 2) return recuse(Campo::TipoDocumento, QStringLiteral("Escolha o tipo de documento!"));
    const bool nfe = TipoDocumento == 1;
    bool serieOk = false;
    const int serie = Serie.trimmed().toInt(&serieOk);
    if (!serieOk || serie < 1 || serie > 899)
        return recuse(Campo::Serie, nfe ? QStringLiteral("Informe um número de série de NFe VÁLIDO no intervalo entre 1 a 899!")
                                        : QStringLiteral("Informe um número de série de NFCe VÁLIDO no intervalo entre 1 a 899!"));
    edtNumSerieExit();
    Gerador = DFe_NomeGeradorNumeroNF(nfe ? TipoDFe::NFe : TipoDFe::NFCe, serie);
    const int64_t numero = UltimoNumero.trimmed().toLongLong();
    if (numero < 0 || numero > 999999999)
        return recuse(Campo::UltimoNumero, QStringLiteral("Informe o número da última nota emitida (0 a 999999999)!"));
    UltimoNumero = QString::number(numero);
    const QString maquina = ReturnNomeComputador();

    QString nome, erro;
    const bool autorizado = AutorizeFerramentaDFe(CodFuncionario, Senha, nome, erro);
    Senha.clear();
    if (!autorizado) {
        logReinicio(maquina + QStringLiteral(" - SÉRIE ") + SerieRotulo + QStringLiteral(" : ") +
                    QStringLiteral("SENHA INVÁLIDA PARA ALTERAÇÃO DO NÚMERO SEQUENCIAL DE ") + NumeroAnterior +
                    QStringLiteral(" PARA ") + UltimoNumero + QStringLiteral(" (FUNCIONÁRIO ") + CodFuncionario.trimmed() +
                    (nome.isEmpty() ? QString() : QStringLiteral(" - ") + nome) + QStringLiteral(": ") + erro + u')');
        mostreResultado(erro);
        return false;
    }

    const int ocupada = filaDFeOcupada();
    if (ocupada < 0) {
        mostreResultado(QStringLiteral("Erro ao verificar dados na tabela DFE_MAIN!"));
        return false;
    }
    if (ocupada > 0) {
        mostreResultado(QStringLiteral("Tabela DFE_MAIN não está vazia!"));
        return false;
    }
    int64_t atual = 0;
    bool existe = false;
    if (!valorGeradorNumeracao(Gerador, atual, existe)) {
        mostreResultado(QStringLiteral("Erro ao ler o valor do generator!"));
        return false;
    }
    NumeroAnterior = QString::number(atual);
    // The generator holds the last number handed out: going below it would give those numbers
    // again, and one of them may have reached the authority.
    if (numero < atual) {
        mostreResultado(QStringLiteral("O número %1 é menor que o último número já usado nesta série (%2)!\r"
                                       "Informe um número igual ou maior.")
                            .arg(numero)
                            .arg(atual));
        return false;
    }
    if (!existe && !executeNumeracao(QStringLiteral("CREATE GENERATOR ") + Gerador)) {
        mostreResultado(QStringLiteral("Comando para novo generator \"") + Gerador + QStringLiteral("\" NÃO foi executado!"));
        return false;
    }
    if (!executeNumeracao(QStringLiteral("SET GENERATOR ") + Gerador + QStringLiteral(" TO ") + QString::number(numero))) {
        mostreResultado(QStringLiteral("Erro ao reiniciar o valor do generator!"));
        return false;
    }
    // A till's document queued and numbered between the check and the change drew from the old
    // value: the generator is raised past the highest number the series' rows hold.
    if (filaDFeOcupada() != 0) {
        const int64_t usado = maiorNumeroSerie(nfe ? 55 : 65, serie);
        if (usado > numero)
            executeNumeracao(QStringLiteral("SET GENERATOR ") + Gerador + QStringLiteral(" TO ") + QString::number(usado));
        mostreResultado(QStringLiteral("Tabela DFE_MAIN não está vazia!"));
        return false;
    }
    logReinicio(maquina + QStringLiteral(" - SÉRIE ") + SerieRotulo + QStringLiteral(" : NÚMERO SEQUENCIAL ALTERADO DE ") +
                NumeroAnterior + QStringLiteral(" PARA ") + UltimoNumero + QStringLiteral(" (FUNCIONÁRIO ") +
                CodFuncionario.trimmed() + QStringLiteral(" - ") + nome + u')');
    PainelVisivel = false;
    mostreResultado(QStringLiteral("Reinício executado com sucesso!"));
    return true;
}
