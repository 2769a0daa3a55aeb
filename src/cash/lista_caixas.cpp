#include "cash/lista_caixas.h"

#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/fechamento/partes_fechamento.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/fechamento/planilhas_estoque.h"
#include "cash/lancamentos.h"
#include "cash/relatorio/venda_produtos_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turno_venda.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QFileInfo>
#include <QKeySequence>

#include <algorithm>

namespace {

ListaCaixasAbertos* g_lista = nullptr;


const QString ErroContagem = QString::fromUtf8("Erro SQL ao ler informações dos fechamentos de caixa abertos! ");

// The list's keys that run an entry of the main menu's, by the entry's caption, which is also
// the caption of the key's label on the side panel. A second key of the same work (Insert,
// Delete) and the stock sheets, which the list shows as its own buttons, have no label there.
struct TeclaMenu {
    int tecla;
    Qt::KeyboardModifiers modificadores;
    const char* entrada;
    bool painel;
};
const TeclaMenu TeclasMenu[] = {
    {Qt::Key_F2, Qt::NoModifier, "Abrir novo caixa", true},
    {Qt::Key_Insert, Qt::NoModifier, "Abrir novo caixa", false},
    {Qt::Key_F3, Qt::NoModifier, "Excluir caixa", true},
    {Qt::Key_Delete, Qt::NoModifier, "Excluir caixa", false},
    {Qt::Key_F4, Qt::NoModifier, "Resumo do caixa", true},
    {Qt::Key_F5, Qt::NoModifier, "Encerrantes", true},
    {Qt::Key_F7, Qt::NoModifier, "Outros lançamentos", true},
    {Qt::Key_F8, Qt::NoModifier, "Consultar cheque", true},
    {Qt::Key_F9, Qt::NoModifier, "Aferição", true},
    {Qt::Key_F10, Qt::NoModifier, "Fechar caixa", true},
    {Qt::Key_F11, Qt::NoModifier, "Opções adicionais", true},
    {Qt::Key_F12, Qt::NoModifier, "Cancelar ult. cupom", true},
    {Qt::Key_C, Qt::ControlModifier, "Lista de clientes", true},
    {Qt::Key_F, Qt::ControlModifier, "Vale-frete", true},
    {Qt::Key_T, Qt::ControlModifier, "Módulo TEF", true},
    {Qt::Key_P, Qt::ControlModifier, "Ponto", true},
    {Qt::Key_F9, Qt::AltModifier, "Calculadora", false},
};

QString rotuloTecla(int tecla, Qt::KeyboardModifiers modificadores) {
    return QKeySequence(int(modificadores) | tecla).toString(QKeySequence::NativeText);
}

}  // namespace

bool CaixaPermitidoNoTerminal(int32_t caixa) {
    const EstadoMain& e = frmMain();
    RegCaixa registro;
    if (e.ModoStandAlone || !LeiaRegCaixa(caixa, registro)) return true;
    QStringList linhas;
    const QString nome = QStringLiteral("CAIXAS_NET_CFG.") + IntToStrZeros(3, e.IdTerminal);
    if (!CarregueArquivoTexto(encontreArquivo(e.PastaDados, nome), linhas)) return true;
    for (const QString& l : linhas)
        if (TextoToInteiro(TireEspacos(l)) == registro.chave()) return false;
    return true;
}

bool ExisteCaixaAberto() { return QtdeCaixasAbertos() > 0; }

int QtdeCaixasAbertos() {
    ConsultaCaixa q;
    if (!q.crie()) return 0;
    q.prepare(QStringLiteral("select INDEXFIELD from CAIXAS_TOTAL where (DATA_FECHAMENTO<=0) and (DELETED='F')"));
    if (!BD().FB_OpenQuery(*q)) {
        frmMain().BDLog(ErroContagem + q.erro(), true);
        return 0;
    }
    return q->totalLinhas();
}

void RegereListaCaixasAbertos() {}

QList<int> CodigosTurnosAbertos() {
    QList<int> codigos;
    if (!frmMain().BDServerConectado) return codigos;
    QList<RegCaixaTotal> turnos;
    ListeTurnosAbertos(turnos);
    for (const RegCaixaTotal& t : turnos) codigos << t.leia<"INDEXFIELD">();
    return codigos;
}

// ------------------------------------------------------------------ the list

ListaCaixasAbertos::ListaCaixasAbertos() { g_lista = this; }

ListaCaixasAbertos::~ListaCaixasAbertos() {
    if (g_lista == this) g_lista = nullptr;
}

ListaCaixasAbertos* ListaCaixasAbertos::instancia() { return g_lista; }

void ListaCaixasAbertos::mudou() {
    if (aoMudar) aoMudar();
}

void ListaCaixasAbertos::FormShow() {
    digitado_.clear();
    mudou();
}

void ListaCaixasAbertos::CarregueListaCaixasAbertos() {
    EstadoMain& e = frmMain();
    linhas_.clear();
    selecionada_ = -1;
    e.MostrarStatus(Utf8("Lendo lista de caixas abertos, aguarde..."));
    QList<RegCaixaTotal> abertos;
    if (!ListeTurnosAbertos(abertos) || abertos.isEmpty()) {
        e.MostrarStatus({});
        mudou();
        return;
    }
    QString aviso;
    for (const RegCaixaTotal& t : abertos) {
        RegCaixa caixa;
        FuncionarioCaixa responsavel;
        if (!CaixaPermitidoNoTerminal(t.leia<"CAIXA">()) || !LeiaRegCaixa(t.leia<"CAIXA">(), caixa) ||
            !cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel))
            continue;
        Linha l;
        l.Turno = t.leia<"INDEXFIELD">();
        l.Caixa = caixa.leia<"DESCRICAO">();
        l.Responsavel = responsavel.Nome;
        l.Abertura = (t.leia<"DATA_ABERTURA">() + Utf8(" às ") + t.leia<"HORA_ABERTURA">()).left(19);
        if (configCaixa().AvisarSangria && CaixaNecessitaSangria(l.Turno)) {
            l.Imagem = 0;
            aviso += QStringLiteral("ATENÇÃO ") + l.Responsavel + " (" + l.Caixa + Utf8(") : Faça a SANGRIA imediatamente!\r");
        }
        linhas_ << l;
    }
    e.MostrarStatus({});
    std::stable_sort(linhas_.begin(), linhas_.end(), [](const Linha& a, const Linha& b) { return a.Caixa < b.Caixa; });
    if (linhas_.isEmpty()) {
        mudou();
        return;
    }
    selecionada_ = 0;
    if (!aviso.isEmpty()) MostreInformacao(aviso);
    if (e.CaixaAtual > 0) {
        const auto it = std::find_if(linhas_.begin(), linhas_.end(),
                                     [&](const Linha& l) { return l.Turno == e.CaixaAtual; });
        if (it != linhas_.end())
            selecionada_ = int(it - linhas_.begin());
        else
            e.CaixaAtual = -1;
    }
    mudou();
}

void ListaCaixasAbertos::execute(const QString& entrada) {
    if (aoExecutarMenu && aoExecutarMenu(entrada)) return;
    MostreMensagem(QStringLiteral("ATENÇÃO\r\rO módulo \"") + entrada +
                   Utf8("\" ainda não está disponível nesta versão do PDV."));
}

void ListaCaixasAbertos::falhe(const QString& mensagem) {
    EstadoMain& e = frmMain();
    e.MostrarStatus({});
    MostreMensagem(mensagem);
    e.DesbloquearTeclado();
    botaoHabilitado_ = true;
    mudou();
}

bool ListaCaixasAbertos::btnSelectClick() {
    EstadoMain& e = frmMain();
    const ServicosCaixa& s = servicosCaixa();
    if (e.TecladoBloqueado || !botaoHabilitado_) return false;
    e.TecladoBloqueado = true;
    botaoHabilitado_ = true;
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) {
        e.DesbloquearTeclado();
        return false;
    }
    const int32_t codigo = linhas_[selecionada_].Turno;
    RegCaixaTotal turno;
    if (LeiaCaixaTotal(codigo, turno) && !CaixaPermitidoNoTerminal(turno.leia<"CAIXA">())) {
        falhe(Utf8("Acesso não permitido ao caixa selecionado!"));
        return false;
    }
    e.MostrarStatus(Utf8("Abrindo caixa, Aguarde..."));
    // Sales made off-line reach the server, in this shift, before it is sold on.
    if (!e.ModoStandAlone && aoEnviarVendasStandAlone && !aoEnviarVendasStandAlone(codigo)) {
        e.MostrarStatus({});
        e.DesbloquearTeclado();
        botaoHabilitado_ = true;
        mudou();
        return false;
    }
    const int32_t codigoVendedor = digitado_ == QLatin1String("*") ? 0 : TextoToInteiro(digitado_);
    if (!e.ModoStandAlone && configCaixa().UtilizarBaseDeDadosEmRede) {
        if (QString terminal; AtualizacaoDadosEmAndamento(&terminal)) {
            falhe(Utf8("A atualização/importação de dados está sendo realizada pelo terminal \"") + terminal +
                  Utf8("\". Aguarde o término da mesma para abertura de um novo cupom fiscal!"));
            return false;
        }
        if (TurnoEmFechamento() == codigo) {
            falhe(Utf8("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado!"));
            return false;
        }
    }
    // Another station may have closed or deleted the shift since the list was loaded.
    if (!CaixaTotalAberto(codigo, turno) || !LeiaCaixaTotal(codigo, turno)) {
        falhe(Utf8("Erro ao ler informações sobre a abertura do caixa solicitado ou caixa eliminado através da rede!"));
        return false;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) {
        falhe(Utf8("Erro ao ler informações sobre o caixa solicitado!"));
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(turno.leia<"RESPONSAVEL">(), responsavel)) {
        falhe(Utf8("Erro ao ler informações sobre o funcionário responsável pelo caixa solicitado!"));
        return false;
    }

    const int32_t vendedor = codigoVendedor > 0 ? cadastrosCaixa().indicePorCodigo(codigoVendedor) : 0;
    EntregueTurnoATelaVendas(turno, caixa.leia<"DESCRICAO">(), responsavel, vendedor);
    e.MostrarStatus({});
    e.DesbloquearTeclado();
    mudou();
    if (aoFechar) aoFechar();
    return true;
}

void ListaCaixasAbertos::ExcluaCaixa() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) {
        MostreMensagem(Utf8("Selecione um caixa válido!"));
        return;
    }
    const int32_t codigo = linhas_[selecionada_].Turno;
    const QString comLancamentos = Utf8("Este caixa possui lançamentos registrados e não poderá ser eliminado!");
    ConsultaCaixa q;
    q.crie();
    if (TurnoTemMovimento(codigo) || CaixaPossuiColetas(codigo)) {
        MostreMensagem(comLancamentos);
        return;
    }
    if (TurnoTemAfericao(codigo)) {
        MostreMensagem(Utf8("Este caixa possui aferições registradas e não poderá ser eliminado!"));
        return;
    }
    EmitaBipe();
    if (MostreDialogoMensagem(Utf8("Confirmação"), Utf8("Deseja realmente excluir este caixa?"), mtConfirmation, 0, mrNo,
                              mbYes | mbNo) != mrYes)
        return;
    // The check and the deletion are one statement: an entry that another station writes in
    // between keeps the shift.
    bool excluido = false;
    if (q.consulta) {
        q.prepare(QStringLiteral(
                      "DELETE FROM CAIXAS_TOTAL WHERE INDEXFIELD=:CODIGO "
                      "AND NOT EXISTS (SELECT 1 FROM CAIXAS_LANCAMENTOS WHERE CODIGO_CAIXA=:CODIGO) "
                      "AND NOT EXISTS (SELECT 1 FROM CUPOM_MAIN WHERE COD_CAIXA=:CODIGO) "
                      "AND NOT EXISTS (SELECT 1 FROM TROCA_VALORES_MAIN WHERE COD_CAIXA=:CODIGO) "
                      "AND NOT EXISTS (SELECT 1 FROM COLETA_SANGRIA_MAIN WHERE COD_CAIXA=:CODIGO)"),
                  {{"CODIGO", codigo}});
        excluido = q.executeProtegido() && q->linhasAfetadas() > 0;
    }
    if (!excluido) {
        MostreMensagem(codigo >= PrimeiroCodigoTurnoTabela && TurnoTemMovimento(codigo)
                           ? comLancamentos
                           : Utf8("Erro em disco ao eliminar caixa aberto!"));
        return;
    }
    linhas_.removeAt(selecionada_);
    selecionada_ = linhas_.isEmpty() ? -1 : 0;
    mudou();
}

bool ListaCaixasAbertos::TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores) {
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_F4 && (mods & (Qt::ControlModifier | Qt::AltModifier))) return true;
    for (const TeclaMenu& t : TeclasMenu)
        if (t.tecla == tecla && t.modificadores == mods) return true;
    return mods == Qt::ControlModifier &&
           (tecla == Qt::Key_F5 || tecla == Qt::Key_F6 || tecla == Qt::Key_F7 || tecla == Qt::Key_F10);
}

QList<ListaCaixasAbertos::TeclaPainel> ListaCaixasAbertos::TeclasPainel() {
    QList<TeclaPainel> teclas;
    for (const TeclaMenu& t : TeclasMenu)
        if (t.painel)
            teclas << TeclaPainel{t.tecla, t.modificadores, rotuloTecla(t.tecla, t.modificadores) + QStringLiteral(" - ") +
                                                                QString::fromUtf8(t.entrada)};
    return teclas;
}

int32_t ListaCaixasAbertos::turnoParaPlanilha(const QString& titulo, int16_t opcao) {
    if (selecionada_ < 0) {
        MostreMensagem(Utf8("Selecione um caixa válido!"));
        return -1;
    }
    const int32_t turno = linhas_[selecionada_].Turno;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(turno, t) && !CaixaPermitidoNoTerminal(t.leia<"CAIXA">())) {
        MostreMensagem(Utf8("Acesso não permitido ao caixa selecionado!"));
        return -1;
    }
    if (configCaixa().AcessoAoResumoDoCaixaDesabilitado && TfrmSenha_Func::PecaAcessoOpcao(titulo, opcao) < 0) return -1;
    return turno;
}

void ListaCaixasAbertos::ProdutosVendidos() {
    const int32_t turno = turnoParaPlanilha(QStringLiteral("Acesso a venda de produtos"), 37);
    if (turno >= 0) ImprimaVendaProdutosServicos(turno, copiaCuponsTurno);
}

void ListaCaixasAbertos::PlanilhaEstoque(bool inicial) {
    const int32_t turno = turnoParaPlanilha(
        inicial ? QStringLiteral("Acesso ao estoque inicial") : QStringLiteral("Acesso ao estoque atual"), inicial ? 35 : 36);
    if (turno < 0) return;
    QString grupos;
    if (EscolhaGruposProdutos(grupos)) ImprimaPlanilhaEstoque(turno, grupos, false, inicial);
}

void ListaCaixasAbertos::ReposicaoEstoque() {
    if (selecionada_ < 0) {
        MostreMensagem(Utf8("Selecione um caixa válido!"));
        return;
    }
    if (configCaixa().AcessoAoResumoDoCaixaDesabilitado &&
        TfrmSenha_Func::PecaAcessoOpcao(Utf8("Acesso a reposição de estoque"), 35) < 0)
        return;
    QString grupos;
    if (EscolhaGruposProdutos(grupos)) ImprimaReposicaoEstoque(grupos, false);
}

bool ListaCaixasAbertos::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto) {
    EstadoMain& e = frmMain();
    if (e.TecladoBloqueado) return true;
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((tecla == Qt::Key_F4 && (mods & (Qt::ControlModifier | Qt::AltModifier)))) return true;
    if (tecla == Qt::Key_F7 && mods == Qt::ControlModifier) {
        ProdutosVendidos();
        return true;
    }
    if ((tecla == Qt::Key_F5 || tecla == Qt::Key_F10) && mods == Qt::ControlModifier) {
        PlanilhaEstoque(tecla == Qt::Key_F5);
        return true;
    }
    if (tecla == Qt::Key_F6 && mods == Qt::ControlModifier) {
        ReposicaoEstoque();
        return true;
    }
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!botaoHabilitado_) return true;
        if (selecionada_ < 0 && !linhas_.isEmpty()) selecionada_ = 0;
        if (selecionada_ >= 0) {
            if (!digitado_.isEmpty()) e.UsuarioIdentificado = digitado_;
            btnSelectClick();
        }
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        digitado_.clear();
        mudou();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_F3:
        digitado_.clear();
        if (!(aoExecutarMenu && aoExecutarMenu(QStringLiteral("Excluir caixa")))) {
            RegCaixaTotal turno;
            if (selecionada_ >= 0 && LeiaCaixaTotal(linhas_[selecionada_].Turno, turno) &&
                !CaixaPermitidoNoTerminal(turno.leia<"CAIXA">()))
                MostreMensagem(Utf8("Acesso não permitido ao caixa selecionado!"));
            // Deleting a shift asks the same employee's permission as closing it.
            else if (!configCaixa().PedirSenhaFecharCaixa ||
                     TfrmSenha_Func::PecaAcessoOpcao(Utf8("Senha para fechamento de caixa"), 2) > 0)
                ExcluaCaixa();
        }
        return true;
    default: break;
    }
    if (mods == Qt::NoModifier && texto.size() == 1 && texto[0].isDigit()) {
        if (digitado_ == QLatin1String("*")) digitado_.clear();
        digitado_ += texto;
        mudou();
        return true;
    }
    if (texto == QLatin1String("*") && e.Config.LeituraBombasAtiva) {
        digitado_ = texto;
        mudou();
        return true;
    }
    if (mods == Qt::NoModifier && texto.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0) {
        execute(QString::fromUtf8("Impressão de cheque"));
        return true;
    }
    for (const TeclaMenu& t : TeclasMenu) {
        if (t.tecla != tecla || t.modificadores != mods) continue;
        const QString entrada = QString::fromUtf8(t.entrada);
        execute(entrada);
        if (entrada == QLatin1String("Abrir novo caixa")) CarregueListaCaixasAbertos();
        return true;
    }
    return false;
}
