#include "app/cartoes_parceiros_programa.h"

#include "cash/lista_caixas.h"
#include "partners/correntista/tickets_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "partners/essocard/venda_essocard.h"
#include "payment/tef/configuracao_tef.h"
#include "pumps/abastecimentos_finalizados.h"
#include "sales/tela_vendas.h"

void CarregueCartoesParceiros(const QStringList& config) {
    CarregueConfigCorrentista(config);
    ConfigCorrentista& c = configCorrentista();
    c.CodigoLoja = configuracaoTEF().SITEF_CodigoLoja;
    c.NumeroTerminal = configuracaoTEF().SITEF_NumeroTerminal;
}

void InstaleCosturasCartoesParceiros() {
    // "E" on the finished-fuelings list: the terminal's exchange for the chosen fueling, on the
    // register chosen on the open-registers list; the run's sequence is the list's control number.
    servicosFinalizados().VendaEssoCard = [](const LinhaFinalizado& linha) {
        ServicosFinalizados& s = servicosFinalizados();
        const AbastecimentoEssoCard a{linha.colunas[0].trimmed(), linha.colunas[1].trimmed(), linha.colunas[3].trimmed(),
                                      linha.colunas[4].trimmed(), linha.colunas[5].trimmed()};
        const int32_t turno = s.CaixaSelecionado ? s.CaixaSelecionado() : 0;
        return VendaEssoCard(a, s.EssoCardPasta, s.EssoCardControle, ListaCaixasAbertos::instancia() != nullptr, turno);
    };
    // The tickets' payment names the sale's customer on the sales screen.
    instaleClienteTelaVendasTickets([](int32_t indice) {
        TelaVendas* tela = telaVendas();
        return tela && tela->IdentifiqueClienteCartaoDistribuidora(indice, QString(), QString());
    });
}
