#include "venda/passos_apos_venda.h"

#include "cheques/arquivo_cheques.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/fechamento_cupom.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/forms/frmvendas_fichaconsumo.h"
#include "customers/registry/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "pumps/venda_abastecimentos.h"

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
        HABILIS_BaixeOrcamentosDoCupom(cupom, dados.orcamentos);
    }
    PassoFechamento("pre-vendas baixadas");
    MarquePassoAposVenda(PassoAposVenda::PreVendas);
}

void RegistreAposVenda(const RegCupom& cupom, const QVector<RegCupomProduto>& itens) {
    const SessaoNotaAposVenda sessao;
    DadosAposVenda dados;
    LeiaNotaAposVenda(dados);
    if (!LiquideAbastecimentosAposVenda(cupom.chave(), itens)) SystemLogAviso(MensagemFalhaBaixaAbastecimentos);
    RegistreIndicesEChequesAposVenda(cupom, dados);
    RegistreCodigosCartaoAposVenda(cupom, dados);
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    RegistreDadosAdicionaisAposVenda(cupom.chave(), dados);
}

void ImprimaComprovantePrazoAposVenda(const RegCupom& cupom) {
    // Noted before the paper: a closing stopped here never gives the customer a second debt to sign.
    if (PassoAposVendaFeito(PassoAposVenda::ComprovantePrazo)) return;
    MarquePassoAposVenda(PassoAposVenda::ComprovantePrazo);
    const ConfigComprovantePrazo& cfg = configComprovantePrazo();
    if (!cfg.imprimir || !Cupom_IsVendaAPrazo(cupom)) return;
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
