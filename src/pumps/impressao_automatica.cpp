#include "pumps/impressao_automatica.h"

#include "cash/lista_caixas.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/opn.h"
#include "data/records/layouts_caixas.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"

#include <QRegularExpression>

#include <algorithm>

#include <vector>

namespace {

ImpressaoAutomaticaCupom* g_impressaoAutomatica = nullptr;

const QString SemFormaImpressaoConfigurada =
    QStringLiteral("ATENÇÃO\rA forma de pagamento configurada para impressão automática de cupons fiscais não foi "
                   "encontrada!\r\rImpressão automática desabilitada!");

// One nozzle of a pass: its address, how many fuelings wait, and its first one.
struct PendenciaBicoImpressao {
    QString hexa;
    int quantidade = 0;
    int32_t primeiro = 0;
    QString valor;
};

}  // namespace

OpcoesImpressaoAutomatica& opcoesImpressaoAutomatica() {
    static OpcoesImpressaoAutomatica o;
    return o;
}

InicioImpressao VerifiqueInicioImpressao(bool listaComFoco, bool linhaSelecionada, bool stripAberta,
                                         bool listaPendentesAberta) {
    OpcoesImpressaoAutomatica& o = opcoesImpressaoAutomatica();
    // A pre-sale terminal issues no coupon: it shares the station's settings with the till.
    if (!o.Ativa || frmMain().ModoPV || !listaComFoco || stripAberta) return InicioImpressao::Nenhum;
    QString descricao;
    if (ReturnFormaDinheiro(descricao) < 0) {
        // Told once: the switch stays off until the program starts again.
        o.Ativa = false;
        return InicioImpressao::SemDinheiro;
    }
    if (!linhaSelecionada || listaPendentesAberta) return InicioImpressao::Nenhum;
    return InicioImpressao::Abrir;
}

ImpressaoAutomaticaCupom::ImpressaoAutomaticaCupom() {
    const OpcoesImpressaoAutomatica& o = opcoesImpressaoAutomatica();
    SegundosIntervalo = o.Intervalo / 1000;
    Pendentes = '(' + QString::number(o.Limite) + ')';
    lista = ListaCaixasAbertos::instancia();
    ExistemPendentes = &ExistemAbastecimentosNET;
    PergunteAutomacao = [] { return Qevo_AbastecimentoAll(false); };
    Emita = [](int32_t turno, int32_t forma, const QString& codigos) {
        const auto& emita = servicosFinalizados().EmitaCupomAbastecimento;
        return emita ? emita(turno, forma, false, codigos) : 1;
    };
    g_impressaoAutomatica = this;
}

ImpressaoAutomaticaCupom::~ImpressaoAutomaticaCupom() {
    if (g_impressaoAutomatica == this) g_impressaoAutomatica = nullptr;
}

ImpressaoAutomaticaCupom* ImpressaoAutomaticaCupom::instancia() { return g_impressaoAutomatica; }

void ImpressaoAutomaticaCupom::TimerTimer() {
    if (Parado) {
        Tempo.clear();
        Papel = QStringLiteral("ATENÇÃO - Impressão desabilitada! Impressora fiscal off-line ou bloqueada até amanhã "
                               "pela \"Redução Z\".");
        TimerAtivo = false;
        mudou();
        return;
    }
    Icone1 = !Icone1;
    ++Contador;
    Tempo = SegundosToHora(std::max(0, SegundosIntervalo - Contador)).right(5);
    if (Contador + 1 == SegundosIntervalo && TimerBarra) TimerBarra(false);
    if (Contador >= SegundosIntervalo) {
        PodeFechar = false;
        TimerAtivo = false;
        Tempo = QStringLiteral("Processando...");
        Contador = -1;
        mudou();
        ExecutePassagem();
        if (TimerBarra) TimerBarra(true);
        // A printer failure leaves the timer on: its next tick shows the warning and stops it.
        TimerAtivo = true;
        PodeFechar = true;
    }
    mudou();
}

void ImpressaoAutomaticaCupom::ExecutePassagem() {
    OpcoesImpressaoAutomatica& o = opcoesImpressaoAutomatica();
    // A list that closed meanwhile is no longer served.
    if (lista != ListaCaixasAbertos::instancia()) lista = nullptr;
    if (!lista || lista->selecionada() < 0 || lista->selecionada() >= lista->linhas().size()) {
        MostreMensagem(QStringLiteral("Selecione um caixa válido para lançamento dos cupons fiscais!"));
        return;
    }
    // Each pass serves the next open shift in turn.
    caixaSelecionado_.clear();
    if (lista->linhas().size() > 1) {
        lista->selecione((lista->selecionada() + 1) % int(lista->linhas().size()));
        if (lista->aoMudar) lista->aoMudar();
    }
    const ListaCaixasAbertos::Linha linha = lista->linhas()[lista->selecionada()];
    caixaSelecionado_ = linha.Caixa;
    RegCaixaTotal turno;
    if (!LeiaCaixaTotal(linha.Turno, turno)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações do caixa!\rSelecione um caixa válido para lançamento das "
                                      "vendas!"));
        return;
    }
    if (o.FormaPG <= 0) {
        QString descricao;
        const int32_t forma = ReturnFormaDinheiro(descricao);
        if (forma < 0) {
            MostreMensagem(SemFormaImpressaoConfigurada);
            o.Ativa = false;
            return;
        }
        o.FormaPG = forma;
    }
    if (!ExistemPendentes || !ExistemPendentes() || !PergunteAutomacao || !PergunteAutomacao()) return;
    std::vector<AbastecimentoRET> lidos;
    if (QString falha; !LeiaAbastecimentosRET(lidos, relogio().agora().date(), &falha)) {
        MostreMensagem(falha.isEmpty() ? QStringLiteral("Arquivo de abastecimentos pendentes não encontrado!") : falha);
        return;
    }
    // The shift's nozzles by their automation address.
    QString enderecos;
    static const QRegularExpression entrada(QStringLiteral("\\[(\\d+)\\]"));
    for (auto it = entrada.globalMatch(BicosDoTurno(turno).trimmed()); it.hasNext();) {
        RegBico bico;
        if (ReturnBico_ByIndex(it.next().captured(1).toInt(), bico))
            enderecos += '[' + cacheBicos().BICOS_ReturnHexa(bico.leia<"CodigoVenda">()) + ']';
    }
    if (enderecos.isEmpty()) return;
    std::vector<PendenciaBicoImpressao> bicos;
    for (const AbastecimentoRET& a : lidos) {
        if (a.Baixado || emitidos_.contains(a.Codigo) || !enderecos.contains('[' + a.Hexa + ']')) continue;
        auto p = std::find_if(bicos.begin(), bicos.end(), [&](const PendenciaBicoImpressao& b) { return b.hexa == a.Hexa; });
        if (p != bicos.end()) {
            ++p->quantidade;
            continue;
        }
        bicos.push_back({a.Hexa, 1, a.Codigo, ValorToTexto(a.Valor_)});
    }
    const auto alvo = std::find_if(bicos.begin(), bicos.end(),
                                   [&](const PendenciaBicoImpressao& b) { return b.quantidade > o.Limite; });
    if (alvo == bicos.end()) return;
    // The list may have gone while the module answered.
    if (lista != ListaCaixasAbertos::instancia()) return;
    if (lista->selecionada() < 0) {
        MostreMensagem(QStringLiteral("Selecione um caixa válido para lançamento deste cupom!"));
        return;
    }
    QString msg;
    if (!caixaSelecionado_.isEmpty()) msg = QStringLiteral("Caixa: ") + caixaSelecionado_ + '\r';
    msg += QStringLiteral("Registrando venda realizada no bico ") +
           QString::number(cacheBicos().BICOS_ReturnBicoByHexa(alvo->hexa)) + QStringLiteral(" (R$ ") + alvo->valor +
           QStringLiteral("), aguarde...");
    if (aoAviso) aoAviso(msg);
    const int resultado =
        Emita ? Emita(linha.Turno, o.FormaPG, DelimitadorCampos + QString::number(alvo->primeiro) + DelimitadorCampos)
              : 1;
    if (aoAviso) aoAviso({});
    if (resultado == 0) emitidos_.insert(alvo->primeiro);
    if (resultado == 2) Parado = true;
}
