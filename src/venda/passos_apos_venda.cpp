#include "venda/passos_apos_venda.h"

#include "registry/cheques/arquivo_cheques.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/nao_cancelaveis.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/venda_aberta.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/forms/frmvendas_fichaconsumo.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "food/producao/ordens_producao.h"
#include "coupon/cupom_registros.h"
#include "partners/cashback/ciclo_beblue.h"
#include "payment/carteira/carteira_digital.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/dotz/dotz.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "partners/fidelidade/lumbrex.h"
#include "pumps/venda_abastecimentos.h"
#include "sales/lista_orcamentos_habilis.h"
#include "sales/tela_vendas.h"
#include "venda/fidelidade_apos_venda.h"

bool LiquideAbastecimentosAposVenda(int32_t chave, const QVector<RegCupomProduto>& itens,
                                    const std::function<bool(int32_t)>& liquide) {
    if (!frmMain().Config.LeituraBombasAtiva || PassoAposVendaFeito(PassoAposVenda::Abastecimentos)) return true;
    const bool ok = liquide ? liquide(chave) : LiquideAbastecimentosCupom(chave, ChavesAutomacaoItens(itens));
    if (ok) MarquePassoAposVenda(PassoAposVenda::Abastecimentos);
    return ok;
}

void RegistreIndicesEChequesAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    if (!PassoAposVendaFeito(PassoAposVenda::IndicesConsumo)) {
        GraveIndicesConsumo(cupom);
        MarquePassoAposVenda(PassoAposVenda::IndicesConsumo);
    }
    if (!PassoAposVendaFeito(PassoAposVenda::Cheques)) {
        // Into the station cheque file, each once: a cheque already there for the coupon is not
        // stored again.
        if (!dados.cheques.isEmpty()) {
            QList<ChequePagamento> lista;
            for (const ChequeDaVenda& c : dados.cheques)
                lista << ChequePagamento{c.linha, c.texto, {c.caixa, cupom.chave(), c.formaPg, c.recebidoPor, c.dataDeposito}};
            GraveChequesDaVenda(lista);
        }
        MarquePassoAposVenda(PassoAposVenda::Cheques);
    }
}

void RegistreBaixaPreVendasAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    if (PassoAposVendaFeito(PassoAposVenda::PreVendas)) return;
    // A failed settlement was told and leaves the documents open: the manager settles them, the
    // recovery does not sell them again.
    if (!dados.preVendas.isEmpty() || !dados.orcamentos.isEmpty()) {
        if (!dados.preVendas.isEmpty() && FichasDisponiveis() &&
            PREVENDA_RegistreBaixaPV(cupom, dados.preVendas, dados.preVendasAtivas))
            TfrmVendas_FichaConsumo::AtualizeFichas();
        // The closed quotes leave the panel at once, whoever is in it.
        if (HABILIS_BaixeOrcamentosDoCupom(cupom, dados.orcamentos))
            if (TelaVendas* tela = telaVendas(); tela && tela->ListaOrcamentosVisivel())
                tela->orcamentosHabilis().AtualizeListaOrcamentos(true);
    }
    // The sold oil-change orders marked with the coupon, then this till's claims dropped.
    if (!dados.trocasOleo.isEmpty() && frmMain().Config.OleoAtivo) {
        RegistreVendaTrocasOleo(dados.trocasOleo, cupom.chave(), cupom.leia<"NUMERO_COO">());
        unRegistreVendaTemporariaTO(frmMain().NumeroPDV);
    }
    PassoFechamento("pre-vendas baixadas");
    MarquePassoAposVenda(PassoAposVenda::PreVendas);
}

void ExporteTerceirosAposVenda(const RegCupom& cupom) {
    if (cupom.chave() > 0) TfrmExportacaoDeDadosSistemaTerceiro::ExporteCupom(cupom.chave());
}

void RegistreCozinhaAposVenda(const RegCupom& cupom, const DadosAposVenda& dados) {
    const EstadoMain& e = frmMain();
    // A food till's cashier sells to the kitchen as its pre-sale terminals do.
    if (cupom.chave() <= 0 || !(e.ModoFood || e.ModoComanda || e.ModoPVComanda || e.ModoProducao)) return;
    if (PassoAposVendaFeito(PassoAposVenda::Cozinha)) return;
    if (!RegistreStatusComanda(cupom.chave(), cupom.leia<"CANCELADO">() ? 10 : 0))
        frmMain().SystemLog(QStringLiteral("PRODUCAO - STATUS DO CUPOM NAO REGISTRADO: ") + QString::number(cupom.chave()));
    for (const int64_t conta : dados.preVendas) CarimbeImpressaoCozinha(int32_t(conta));
    // The kitchen works from the row at once: on the disk, a start never sends the order again.
    MarquePassoAposVendaNoDisco(PassoAposVenda::Cozinha);
}

void RegistreAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens) {
    const SessaoNotaAposVenda sessao;
    DadosAposVenda dados;
    LeiaNotaAposVenda(dados);
    // The stopped sale's cashback is the stored coupon's: the clean-up registers it with the coupon.
    TransfiraVendaBeBlueDaVendaAberta(cupom.chave());
    // Its wallet order that paid it stands with it; any other the settling undoes.
    ApaguePedidosCarteiraDaVenda(IdentificadorVendaAberta());
    if (!LiquideAbastecimentosAposVenda(cupom.chave(), itens)) SystemLogAviso(MensagemFalhaBaixaAbastecimentos);
    RegistreIndicesEChequesAposVenda(cupom, dados);
    RegistreCodigosCartaoAposVenda(cupom, dados);
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    RegistreCozinhaAposVenda(cupom, dados);
    ExporteTerceirosAposVenda(cupom);
    RegistreFidelidadeAposVenda(cupom.chave(), false, PassoAposVendaFeito(PassoAposVenda::PagaNoPOS), QString());
    RegistreLumbrexAposVenda(cupom, false);
    RegistreDotzAposVenda(cupom, false);
    RegistreClubPetroAposVenda(cupom, false);
    RegistreDadosAdicionaisAposVenda(cupom.chave(), dados);
}

namespace {

const QString TextoNaoCancelavelFidelidade =
    QStringLiteral("Cancelamento do cupom fiscal NÃO permitido devido à vinculação da transação de fidelidade!");

void logFidelidade(const char* programa, const std::exception& e) {
    frmMain().SystemLog(QString::fromLatin1(programa) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
}

}  // namespace

void RegistreLumbrexAposVenda(const RegCupom& reg, bool emissaoAutomatica) {
    const int32_t chave = reg.chave();
    if (PassoAposVendaFeito(PassoAposVenda::Lumbrex)) {
        EntregueTransacaoLumbrex(chave);
        return;
    }
    // The file is the programme's points: written, it bars the coupon's cancellation.
    const auto registrada = [chave] {
        PassoFechamento("lumbrex gravado");
        GravarNCANCCF(chave, TextoNaoCancelavelFidelidade);
        MarquePassoAposVendaNoDisco(PassoAposVenda::Lumbrex);
    };
    if (TransacaoLumbrexPendente(chave)) {
        registrada();
        EntregueTransacaoLumbrex(chave);
        return;
    }
    if (frmMain().FidelidadeLumbrex && !emissaoAutomatica && Cupom_IsCupomFiscal(reg)) {
        try {
            RegistreFidelidadeLumbrex(chave, registrada);
        } catch (const std::exception& e) {
            logFidelidade("Fidelidade Lumbrex", e);
        }
    }
    if (!PassoAposVendaFeito(PassoAposVenda::Lumbrex)) MarquePassoAposVenda(PassoAposVenda::Lumbrex);
}

void RegistreDotzAposVenda(const RegCupom& reg, bool semClienteNoBalcao) {
    if (PassoAposVendaFeito(PassoAposVenda::Dotz)) return;
    const int32_t chave = reg.chave();
    bool pontuou = false;
    if (!semClienteNoBalcao && opcoesDotz().DotzAtivo && !(opcoesDotz().DotzNaoPontuarCorrentistas && Cupom_IsVendaAPrazo(reg))) {
        pontuou = true;
        try {
            if (TransacaoDotzRegistrada(chave)) GraveMotivoNaoCancelamento(chave, 1);
            else if (RegistrePontosDotz(reg, 0)) PassoFechamento("dotz gravado");
        } catch (const std::exception& e) {
            logFidelidade("Dotz", e);
        }
    }
    // Points asked of the partner are never asked twice, whatever a power cut takes.
    if (pontuou) MarquePassoAposVendaNoDisco(PassoAposVenda::Dotz);
    else MarquePassoAposVenda(PassoAposVenda::Dotz);
}

void RegistreClubPetroAposVenda(const RegCupom& reg, bool semClienteNoBalcao) {
    if (PassoAposVendaFeito(PassoAposVenda::ClubPetro)) return;
    const int32_t chave = reg.chave();
    bool pontuou = false;
    if (!semClienteNoBalcao && ClubPetroParaCupom(chave)) {
        pontuou = true;
        try {
            if (TransacaoClubPetroRegistrada(chave)) GraveMotivoNaoCancelamento(chave, 1);
            else if (RegistrePontosClubPetro(reg)) PassoFechamento("clubpetro gravado");
        } catch (const std::exception& e) {
            logFidelidade("ClubPetro", e);
        }
    }
    if (pontuou) MarquePassoAposVendaNoDisco(PassoAposVenda::ClubPetro);
    else MarquePassoAposVenda(PassoAposVenda::ClubPetro);
}

void ImprimaComprovantePrazoAposVenda(const RegCupom& cupom) {
    // Noted before the paper: a closing stopped here never gives the customer a second debt to sign.
    if (PassoAposVendaFeito(PassoAposVenda::ComprovantePrazo)) return;
    const ConfigComprovantePrazo& cfg = configComprovantePrazo();
    if (!cfg.imprimir || !Cupom_IsVendaAPrazo(cupom)) {
        MarquePassoAposVenda(PassoAposVenda::ComprovantePrazo);
        return;
    }
    // On the disk before the paper: a power cut never brings a second one either.
    MarquePassoAposVendaNoDisco(PassoAposVenda::ComprovantePrazo);
    // The receipt names the customer as the registry has him.
    ExtrasComprovantePrazo extras;
    RegCliente cliente;
    if (ReturnCliente_ByIndex(cliente, cupom.leia<"CLIENTE_COD">())) {
        extras.nomeCliente = cliente.leia<"NOME">();
        extras.razaoSocial = cliente.leia<"RAZAOSOCIAL">();
        extras.endereco = FormateEnderecoCliente(cliente);
    }
    ImprimaComprovanteConsumoAPrazo(cupom, frmMain().ModoDFe() ? 1 : cfg.vias, extras);
}
