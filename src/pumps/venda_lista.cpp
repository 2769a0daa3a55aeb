// The sale of the fuelings selected on the list: each one is checked again, marked for this
// till's sale while this till still holds its reservation, then handed to the sales screen.
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/regs_flags.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "pumps/consumidor_abastecimento.h"
#include "pumps/divisao_abastecimento.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "pumps/varios_precos_bico.h"
#include "pumps/afericao.h"
#include "pumps/redefinicao_vendedor_afericao.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/nozzles/bicos.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <algorithm>

namespace {

const QString NaoDisponivel =
    QStringLiteral("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");

// The nozzle may be sold on the shift: the shift lists it, or lists no nozzle at all.
bool bicoDoTurno(const TelaVendas& tela, int32_t numero, RegBico& bico, bool& encontrado) {
    encontrado = ReturnBico_ByCodigoVenda(numero, bico);
    if (!encontrado || tela.turno().Bicos.isEmpty()) return true;
    return tela.turno().Bicos.contains('[' + QString::number(bico.leia<"INDEXFIELD">()) + ']');
}

}  // namespace

bool ListaAbastecimentos::ObtenhaTravaRede(const QString& chave) {
    const EstadoMain& e = frmMain();
    return !e.ModoMultiplosCaixas || FLAGS_Adquirir(chave, e.NomeMaquina, 20);
}

bool ListaAbastecimentos::LibereTravaRede(const QString& chave) {
    const EstadoMain& e = frmMain();
    if (!e.ModoMultiplosCaixas) return true;
    int64_t expiracao = 0;
    QString dono;
    FLAGS_Ler(chave, expiracao, dono);
    if (dono.isEmpty() || dono != e.NomeMaquina) return false;
    return FLAGS_Liberar(chave);
}

void ListaAbastecimentos::bListaDblClick() {
    if (!telaVendas()) return;
    const EstadoMain& e = frmMain();
    if (e.ModoMultiplosCaixas) {
        // Another station opening a register holds the sales of fuelings back.
        int64_t expiracao = 0;
        QString dono;
        FLAGS_Ler(QStringLiteral("MULTIPLOS_CAIXAS_ABERTURACAIXA"), expiracao, dono);
        if (!dono.isEmpty() && dono != e.NomeMaquina) {
            MostreMensagem(QStringLiteral("ATENÇÃO:\r\rEmissão de cupom não permitida.\rO PDV \"") + dono +
                           QStringLiteral("\" está realizando a abertura de um caixa no momento!"));
            return;
        }
        ObtenhaTravaRede(QStringLiteral("MULTIPLOS_CAIXAS_EMISSAOCUPOM"));
    }
    vendaDoCursor();
    LibereTravaRede(QStringLiteral("MULTIPLOS_CAIXAS_EMISSAOCUPOM"));
}

void ListaAbastecimentos::vendaDoCursor() {
    if (linhaAtual < 0 || linhaAtual >= int(linhas.size())) return;
    const LinhaAbastecimento& l = linhas[size_t(linhaAtual)];
    if (l.indexfield() <= 0) return;
    if (l.colunas[ColunaAbast::Valor].contains(QLatin1String("**"))) return;
    PainelBicos* painel = painelBicos();
    const int32_t bico = l.colunas[ColunaAbast::Bico].toInt();
    if (painel) {
        const int32_t descontinuidade = painel->ReturnDescontinuidadeBico(bico);
        if (descontinuidade > 0 && descontinuidade < l.indexfield()) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rO registro de vendas deste bico só será permitido após a "
                                            "solução da DESCONTINUIDADE DE ENCERRANTE\ridentificada anteriormente!"));
            focalizeGrade();
            return;
        }
    }
    ManterReservas = true;
    VendaAbastecimentosSelecionados();
}

bool ListaAbastecimentos::VendaAbastecimentosSelecionados() {
    if (EmProcessamento) return false;
    EmProcessamento = true;
    TelaVendas* tela = telaVendas();
    PainelBicos* painel = painelBicos();
    if (!tela || !painel) {
        MostreMensagem(QStringLiteral("Erro INTERNO! Tela de vendas não foi encontrada!"));
        EmProcessamento = false;
        return false;
    }
    if (tela->ModoVendaPOS) {
        LibereSelecao();
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rEste documento deve ser FINALIZADO EXCLUSIVAMENTE com o ítem já "
                                        "vendido, pois ele foi QUITADO pelo POS PEMU! Por favor, para vender novos "
                                        "ítens, finalize este cupom e inicie um novo documento!"));
        focalizeGrade();
        EmProcessamento = false;
        return false;
    }
    if (QtdeSelecionados <= 0) {
        const LinhaAbastecimento& l = linhas[size_t(qBound(0, linhaAtual, int(linhas.size()) - 1))];
        const bool identificado = l.colunas[ColunaAbast::Cliente].startsWith(QLatin1String("|VIZEZUVI."));
        if (identificado && !painel->Automatico)
            MostreInformacao(QStringLiteral("ATENÇÃO - Registro previamente identificado!\r\rEste abastecimento NÃO "
                                            "poderá ser emitido MANUALMENTE!"));
        if ((identificado && !painel->Automatico) || l.indexfield() <= 0 || !VerifiqueVendedorRFID(linhaAtual, true) ||
            !ReserveAbastecimento(l.indexfield())) {
            focalizeGrade();
            EmProcessamento = false;
            mudou();
            return false;
        }
        pinte(linhaAtual, true);
    }
    frmMain().MostrarStatus(QStringLiteral("Comunicando, aguarde..."));
    painel->ForaDoTimer = true;
    painel->SoliciteRecarga();
    painel->FB_RefreshInfo();
    painel->ForaDoTimer = false;
    frmMain().MostrarStatus({});

    // With the automatic-emission filter the selection is not sold: its receipts are confirmed.
    bool chegouAoFim = painel->ModoFiltro != 3;
    if (!chegouAoFim) ConfirmeRecebimentosSelecionados();
    const QString exclusao = painel->FichasAbertas ? painel->FichasAbertas() : QString();
    for (int i = 0; chegouAoFim && i < int(linhas.size());) {
        if (!linhas[size_t(i)].selecionada) {
            ++i;
            continue;
        }
        const QStringList c = linhas[size_t(i)].colunas;
        const int32_t id = c[ColunaAbast::Indexfield].toInt();
        const AbastecimentoBuffer* a = painel->abastecimento(id);
        if (!a || exclusao.contains(QChar(u'\u00FE') + QString::number(id) + QChar(u'\u00FE'))) {
            MostreInformacao(NaoDisponivel);
            chegouAoFim = false;
            break;
        }
        RegBico bico;
        bool encontrado = false;
        if (!bicoDoTurno(*tela, a->BICO, bico, encontrado)) {
            MostreMensagem(QStringLiteral("ATENÇÃO\rO bico ") + c[ColunaAbast::Bico] +
                           QStringLiteral(" não foi selecionado para utilização por este caixa! Venda NÃO autorizada!"));
            chegouAoFim = false;
            break;
        }
        // A fueling of an open Habilis quote is sold with its quote, never by hand (the quote list
        // sells it).
        if (frmMain().IntegracaoHabilis && !tela->ModoOrcamento && OrcamentoHabilis <= 0) {
            if (const QString cartao = CartaoDoAbastecimentoOrcado(id); !cartao.isEmpty()) {
                MostreInformacao(QStringLiteral("O abastecimento selecionado já foi vinculado a um orçamento do cartão \"") +
                                 cartao + QStringLiteral("\"."));
                chegouAoFim = false;
                break;
            }
        }
        if (a->Owner >= 1 && !IdentifiqueProprietario(a->Owner, encontrado ? bico.leia<"CodProduto">() : 0) &&
            MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("Não foi possível ler as informações do cliente vinculado ao "
                                                 "abastecimento.\r\rDeseja registrar a venda do abastecimento SEM a "
                                                 "identificação automática do cliente?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) {
            chegouAoFim = false;
            break;
        }
        // A calibration user's fueling is never sold: it first needs another seller.
        if (opcoesAfericao().doAferidor(a->VENDEDOR)) {
            if (!painel->Automatico) {
                const auto& redefina = RedefinicaoVendedorAfericao::Execute();
                if (redefina && redefina(id)) TBDAut::instancia().RegistrarAlteracao();
                // Given back as an unselected row is, whatever reservations the sale keeps.
                TBDAut::instancia().SelecionarAbastecimento(id, TBDAut::Desmarcado);
                LibereSelecao();
            }
            chegouAoFim = false;
            break;
        }
        AbastecimentoBuffer situacao = *a;
        if (!LeiaSituacaoAbastecimento(id, situacao)) {
            frmMain().MostrarStatus({});
            MostreMensagem(QStringLiteral("ATENÇÃO\rNÃO foi possível abrir informações do abastecimento selecionado!"));
            chegouAoFim = false;
            break;
        }
        const int64_t status = situacao.STATUS.toLongLong();
        const bool quitadoPOS = PainelBicos::PagamentoRecebido(status) && PainelBicos::TipoRecebimento(status) != 0;
        if (quitadoPOS && !quitacaoPOS(*tela, id, a->Ppl)) {
            LibereSelecao();
            chegouAoFim = false;
            break;
        }
        // The fueling becomes this sale's only while this till still holds it.
        const int32_t marca = MarqueAbastecimentoReservado(id);
        if (marca != frmMain().NumeroPDV + TBDAut::BaseMarcacao) {
            if (marca > 0) {
                ReserveAbastecimento(id);  // tells who holds it
            } else {
                MostreInformacao(NaoDisponivel);
            }
            if (quitadoPOS) tela->LimpeQuitacaoPOS();
            chegouAoFim = false;
            break;
        }
        AbastecimentoVenda venda;
        venda.CodigoVendaBico = a->BICO;
        venda.Valor_ = a->Valor_;
        venda.Quantidade = a->Volume;
        venda.PrecoUnitario = a->Ppl;
        venda.Encerrante = TextoToValor3Dec(QString(a->ENCERRANTE).remove('.'));
        venda.Hora = a->HORA;
        venda.Data = a->DATA;
        venda.Chave = a->CHAVE.toLongLong();
        venda.CodigoGravacao = id;
        venda.Vendedor = a->VENDEDOR;
        venda.Orcamento = OrcamentoHabilis;
        // Paid on the terminal: sold at what was paid, price and amount, never at another price.
        if (quitadoPOS) venda.PrecoUnitario = tela->PrecoQuitadoPOS;
        // A special price the operator picks for the nozzle replaces the pump's, on the measured litres.
        if (Valor especial; !quitadoPOS && EscolhaPrecoBico(a->BICO, true, a->Volume, a->Ppl, especial) &&
                            especial != a->Ppl) {
            venda.PrecoUnitario = especial;
            venda.Valor_ = ArredondeValor(2, especial.vezes(a->Volume));
        }
        if (!tela->VendaAbastecimento(venda)) {
            // The screen refused the item and said why: the fueling is only reserved again.
            DesmarqueAbastecimento(id);
            LibereSelecao();
            tela->ClearItemFields();
            if (quitadoPOS) tela->LimpeQuitacaoPOS();
            chegouAoFim = false;
            break;
        }
        pinte(i, false);
        if (linhas.size() > 1)
            linhas.erase(linhas.begin() + i);
        else
            LimpeLista();
        // A fueling paid on a handheld terminal is the only item of its document.
        if (quitadoPOS) {
            LibereSelecao();
            break;
        }
    }
    EmProcessamento = false;
    gradeFocada = false;
    Atualize(0);
    tela->focalize(CampoVenda::Cod);
    mudou();
    // Paid on the terminal: the document closes at once with the terminal's payments. An automatic
    // emission closes its document itself.
    if (tela->ModoVendaPOS && !tela->PagamentosPOS_Formas.isEmpty() && !tela->EmissaoAutomaticaEmAndamento &&
        !tela->documento().itens().isEmpty() && servicosVendas().FecheCupom)
        servicosVendas().FecheCupom();
    return chegouAoFim;
}

bool ListaAbastecimentos::quitacaoPOS(TelaVendas& tela, int32_t id, Valor preco) {
    if (tela.SubTotal() > Valor()) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rEste abastecimento foi recebido pelo POS e deverá ser vendido em "
                                  "documento fiscal EXCLUSIVO. Portanto, feche ou cancele a venda em andamento antes de "
                                  "registrar este abastecimentos"));
        return false;
    }
    tela.ModoVendaPOS = true;
    tela.AbastecimentoQuitadoPOS = id;
    tela.PrecoQuitadoPOS = PrecoVendaAbastecimento(preco);
    PagamentosPOS pagamentos;
    if (!DadosConsumidorAbastecimento(id, tela, pagamentos)) {
        tela.LimpeQuitacaoPOS();
        MostreErro(QStringLiteral("ATENÇÃO\r\rErro ao ler informações de pagamento via POS PEMU do abastecimento "
                                  "selecionado!"));
        return false;
    }
    tela.VendedorPOS = pagamentos.VendedorPOS;
    tela.PagamentosPOS_NSU = pagamentos.NSU;
    tela.PagamentosPOS_Valores = pagamentos.Valores;
    tela.PagamentosPOS_Formas = pagamentos.Formas;
    tela.FormaPagamentoDefinida = 99999999;
    return true;
}

bool VendaAbastecimentosOrcamento(QList<AbastecimentoOrcado> abastecimentos, int64_t orcamento) {
    std::stable_sort(abastecimentos.begin(), abastecimentos.end(), [](const AbastecimentoOrcado& a, const AbastecimentoOrcado& b) {
        return a.bico != b.bico ? a.bico < b.bico : a.abastecimento < b.abastecimento;
    });
    TelaVendas* tela = telaVendas();
    if (!tela || !painelBicos()) return false;
    for (const AbastecimentoOrcado& o : abastecimentos) {
        // The nozzle typed as the operator would: the list shows that nozzle's pending fuelings.
        tela->DefinaCampo(CampoVenda::Cod, QString::number(o.bico));
        tela->CodExit();
        ListaAbastecimentos* lista = listaAbastecimentos();
        if (!lista) return false;
        lista->LibereSelecao();
        int linha = -1;
        for (int i = 0; i < int(lista->linhas.size()) && linha < 0; ++i)
            if (lista->linhas[size_t(i)].indexfield() == o.abastecimento) linha = i;
        if (linha < 0) return false;
        lista->focalizeGrade();
        lista->linhaAtual = linha;
        lista->SelecioneLinha();
        if (!lista->linhas[size_t(linha)].selecionada) return false;
        lista->OrcamentoHabilis = orcamento;
        const bool vendido = lista->VendaAbastecimentosSelecionados();
        lista->OrcamentoHabilis = 0;
        if (!vendido) return false;
    }
    return true;
}
