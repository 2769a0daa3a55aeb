#include "payment/costuras_payment.h"

#include "cheques/leitora_cheques.h"
#include "payment/caminho_cartao.h"
#include "payment/tef/dialogos_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"

// Not listed: the pauses tests make instant (instalePausaTEF), the voucher receipt screen (the
// form when none is installed), the steps tests stop an invoice receipt at, the cheque
// consultation screen that installs itself while open, and the devices tests replace
// (the wallet, the voucher channel and the SiTef library have working defaults).
TabelaCosturas CosturasPagamento() {
    ServicosTEFDedicada& tef = servicosTEFDedicada();
    return {
        {QStringLiteral("TEF dedicada: sequência das transações"), QStringLiteral("ServicosTEFDedicada::proximaSequencia"),
         GanchoPreenchido(tef.proximaSequencia), {}},
        {QStringLiteral("TEF dedicada: produtos do cupom para cartões de combustível"),
         QStringLiteral("ServicosTEFDedicada::produtosDocumento"), GanchoPreenchido(tef.produtosDocumento), {}},
        {QStringLiteral("TEF dedicada: combustíveis vendidos"), QStringLiteral("ServicosTEFDedicada::combustiveisVendidos"),
         GanchoPreenchido(tef.combustiveisVendidos), {}},
        {QStringLiteral("TEF dedicada: telas travadas na função administrativa"),
         QStringLiteral("ServicosTEFDedicada::habiliteTelas"), GanchoPreenchido(tef.habiliteTelas), {}},
        {QStringLiteral("TEF dedicada: dados do cartão na forma de pagamento"),
         QStringLiteral("ServicosTEFDedicada::entregueDadosCartao"), GanchoPreenchido(tef.entregueDadosCartao), {}},
        {QStringLiteral("TEF dedicada: lista de produtos do cartão"), QStringLiteral("ServicosTEFDedicada::mostreArquivo"),
         GanchoPreenchido(tef.mostreArquivo), {}},
        {QStringLiteral("TEF dedicada: venda concluída"), QStringLiteral("ServicosTEFDedicada::vendaConcluida"),
         GanchoPreenchido(tef.vendaConcluida), {}},
        {QStringLiteral("Pagamento: transação de cartão (TEF) na forma de pagamento"), QStringLiteral("instaleCaminhoCartao"),
         [] { return caminhoCartao() != nullptr; }, {}},
        {QStringLiteral("TEF: painel de mensagens da transação"), QStringLiteral("instalePainelTEF"),
         [] { return PainelTEFInstalado(); }, {}},
        {QStringLiteral("TEF: leitora de CMC-7 do cheque"), QStringLiteral("instaleLeitorCMC7TEF"),
         [] { return LeitorCMC7TEFInstalado(); }, [] { return leitoraCheques() != nullptr; }},
    };
}
