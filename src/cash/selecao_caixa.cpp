#include "cash/selecao_caixa.h"
#include "common/atualizacao_dados.h"
#include "common/texto.h"

#include "cash/caixas.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/turno_venda.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"

#include <QFileInfo>

namespace {


}  // namespace

bool SelecaoCaixa::CarregueCaixasAbertos() {
    EstadoMain& e = frmMain();
    linhas_.clear();
    selecionada_ = -1;
    QList<RegCaixaTotal> abertos;
    if (!ListeTurnosAbertos(abertos) || abertos.isEmpty()) return false;
    e.MostrarStatus(Utf8("Lendo lista de caixas abertos, aguarde..."));
    const int32_t atual = RegCaixaTotal::deBytes(e.RegCaixaAtual).leia<"INDEXFIELD">();
    for (int i = 0; i < abertos.size(); ++i) {
        const RegCaixaTotal& t = abertos[i];
        e.ProcessandoProgresso(int((i + 1) * 100 / abertos.size()));
        RegCaixa caixa;
        FuncionarioCaixa responsavel;
        if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa) ||
            !cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel))
            continue;
        if (t.leia<"INDEXFIELD">() == atual) selecionada_ = int(linhas_.size());
        linhas_ << Linha{caixa.leia<"DESCRICAO">(), responsavel.Nome,
                         t.leia<"DATA_ABERTURA">() + Utf8(" às ") + t.leia<"HORA_ABERTURA">(), t.leia<"INDEXFIELD">(),
                         responsavel.Index};
    }
    e.MostrarStatus({});
    if (linhas_.size() <= 1) return false;
    if (selecionada_ < 0) selecionada_ = 0;
    return true;
}

int32_t SelecaoCaixa::btnOkClick() {
    fechar_ = false;
    if (!botaoHabilitado_ || selecionada_ < 0 || selecionada_ >= linhas_.size()) return -1;
    botaoHabilitado_ = false;
    struct Habilita {
        bool& b;
        ~Habilita() { b = true; }
    } habilita{botaoHabilitado_};
    EstadoMain& e = frmMain();
    const ServicosCaixa& s = servicosCaixa();
    const Linha linha = linhas_[selecionada_];
    if (linha.Turno <= 0) return -1;
    fechar_ = true;
    if (linha.Turno == e.CaixaAtual) return -1;
    const auto falhe = [&](const QString& mensagem) {
        e.MostrarStatus({});
        MostreMensagem(mensagem);
        return -1;
    };
    RegCaixaTotal turno;
    if (LeiaCaixaTotal(linha.Turno, turno) && !CaixaPermitidoNoTerminal(turno.leia<"CAIXA">())) {
        fechar_ = false;  // another row may be chosen
        return falhe(Utf8("Acesso não permitido ao caixa selecionado!"));
    }
    e.MostrarStatus(Utf8("Abrindo Caixa, Aguarde..."));
    if (!e.ModoStandAlone && configCaixa().UtilizarBaseDeDadosEmRede) {
        if (QString terminal; AtualizacaoDadosEmAndamento(&terminal))
            return falhe(Utf8("A atualização/importação de dados está sendo realizada pelo terminal \"") + terminal +
                         Utf8("\". Aguarde o término da mesma para abertura de um novo cupom fiscal!"));
        if (TurnoEmFechamento() == linha.Turno)
            return falhe(Utf8("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado!"));
    }
    if (!CaixaTotalAberto(linha.Turno, turno))
        return falhe(Utf8("Erro ao ler informações sobre a abertura do caixa solicitado ou caixa eliminado através da rede!"));
    RegCaixa caixa;
    if (!LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) return falhe(Utf8("Erro ao ler informações sobre o caixa solicitado!"));
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(turno.leia<"RESPONSAVEL">(), responsavel))
        return falhe(Utf8("Erro ao ler informações sobre o funcionário responsável pelo caixa solicitado!"));
    if (s.CupomAbertoNoTerminal && s.CupomAbertoNoTerminal())
        return falhe(Utf8("ATENÇÃO\rNão é possível acessar o menu de seleção de caixas até o fechamento ou cancelamento "
                       "deste cupom fiscal!"));
    // The responsible employee of the row becomes the seller of the sales screen.
    EntregueTurnoATelaVendas(turno, caixa.leia<"DESCRICAO">(), responsavel,
                             linha.IndiceResponsavel > 0 ? linha.IndiceResponsavel : 0);
    e.MostrarStatus({});
    e.DesbloquearTeclado();
    return linha.Turno;
}
