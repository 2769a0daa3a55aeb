#include "sales/costuras_sales.h"

#include "sales/cliente/autorizacao_cliente.h"
#include "sales/cliente/novo_cliente_retaguarda.h"
#include "common/estado.h"
#include "sales/servicos_vendas.h"

// Not listed: ServicosVendas::IdentifiqueVendedor (F9 runs the area's own dialog when it is empty).
TabelaCosturas CosturasVendas() {
    ServicosVendas& v = servicosVendas();
    return {
        {QStringLiteral("Vendas: escolha do caixa"), QStringLiteral("ServicosVendas::SelecaoCaixa"), GanchoPreenchido(v.SelecaoCaixa), {}},
        {QStringLiteral("Vendas: operador do turno"), QStringLiteral("ServicosVendas::IdentifiqueOperador"),
         GanchoPreenchido(v.IdentifiqueOperador), {}},
        {QStringLiteral("Vendas: liberação de opção por senha"), QStringLiteral("ServicosVendas::PecaAcessoOpcao"),
         GanchoPreenchido(v.PecaAcessoOpcao), {}},
        {QStringLiteral("Vendas: login de funcionário"), QStringLiteral("ServicosVendas::PecaLogin"), GanchoPreenchido(v.PecaLogin), {}},
        {QStringLiteral("Vendas: abastecimentos pendentes do bico"), QStringLiteral("ServicosVendas::PainelAbastecimentos"),
         GanchoPreenchido(v.PainelAbastecimentos), {}},
        {QStringLiteral("Vendas: vários preços por bico"), QStringLiteral("ServicosVendas::PrecoBico"), GanchoPreenchido(v.PrecoBico), {}},
        {QStringLiteral("Vendas: painel de bicos na tela de vendas"), QStringLiteral("ServicosVendas::AreaAbastecimentos"),
         GanchoPreenchido(v.AreaAbastecimentos), {}},
        {QStringLiteral("Vendas: abastecimentos do orçamento Habilis"), QStringLiteral("ServicosVendas::VendaAbastecimentosOrcamento"),
         GanchoPreenchido(v.VendaAbastecimentosOrcamento), {}},
        {QStringLiteral("Vendas: painel da emissão automática de cupons"),
         QStringLiteral("ServicosVendas::PainelEmissaoAutomatica"), GanchoPreenchido(v.PainelEmissaoAutomatica), {}},
        {QStringLiteral("Vendas: proteção de tela"), QStringLiteral("ServicosVendas::ProtecaoTela"), GanchoPreenchido(v.ProtecaoTela), {}},
        {QString::fromUtf8("Venda: redução Z automática"), QStringLiteral("ServicosVendas::ReducaoZAutomatica"),
         GanchoPreenchido(v.ReducaoZAutomatica), [] { return !frmMain().ModoDFe(); }},
        {QStringLiteral("Vendas: fechamento do cupom (F11)"), QStringLiteral("ServicosVendas::FecheCupom"), GanchoPreenchido(v.FecheCupom), {}},
        {QStringLiteral("Vendas: cancelamento do cupom (F2)"), QStringLiteral("ServicosVendas::CanceleCupom"),
         GanchoPreenchido(v.CanceleCupom), {}},
        {QStringLiteral("Vendas: cancelamento forçado do cupom (Ctrl+Shift+F2)"),
         QStringLiteral("ServicosVendas::CanceleCupomForcado"), GanchoPreenchido(v.CanceleCupomForcado), {}},
        {QStringLiteral("Vendas: lista de documentos (F3)"), QStringLiteral("ServicosVendas::ListaDocumentos"),
         GanchoPreenchido(v.ListaDocumentos), {}},
        {QStringLiteral("Vendas: movimentos do caixa (F7)"), QStringLiteral("ServicosVendas::MovimentosCaixa"),
         GanchoPreenchido(v.MovimentosCaixa), {}},
        {QStringLiteral("Vendas: consulta de cheque (F8)"), QStringLiteral("ServicosVendas::ConsultaCheque"),
         GanchoPreenchido(v.ConsultaCheque), {}},
        {QStringLiteral("Vendas: identificação do cliente (F10)"), QStringLiteral("ServicosVendas::IdentifiqueCliente"),
         GanchoPreenchido(v.IdentifiqueCliente), {}},
        {QStringLiteral("Vendas: fichas de consumo (Ctrl+F)"), QStringLiteral("ServicosVendas::FichasConsumo"),
         GanchoPreenchido(v.FichasConsumo), {}},
        {QStringLiteral("Vendas: comandos da impressora fiscal (Alt+F11)"), QStringLiteral("ServicosVendas::ComandosECF"),
         GanchoPreenchido(v.ComandosECF), {}},
        {QStringLiteral("Vendas: caixa da venda (Ctrl+F12)"), QStringLiteral("ServicosVendas::EscolhaCaixaVenda"),
         GanchoPreenchido(v.EscolhaCaixaVenda), {}},
        {QStringLiteral("Vendas: calculadora (Alt+F9)"), QStringLiteral("ServicosVendas::AbrirCalculadora"),
         GanchoPreenchido(v.AbrirCalculadora), {}},
        {QStringLiteral("Vendas: reimpressão do documento eletrônico (Ctrl+R)"), QStringLiteral("ServicosVendas::ReimpressaoDFe"),
         GanchoPreenchido(v.ReimpressaoDFe), {}},
        {QStringLiteral("Vendas: últimos documentos eletrônicos (Ctrl+Alt+R)"),
         QStringLiteral("ServicosVendas::UltimosDocumentos"), GanchoPreenchido(v.UltimosDocumentos), {}},
        {QStringLiteral("Vendas: nota fiscal do cupom (Ctrl+N)"), QStringLiteral("ServicosVendas::EmissaoNF"),
         GanchoPreenchido(v.EmissaoNF), {}},
        {QStringLiteral("Vendas: encerrantes mecânicos do turno (Ctrl+Shift+F11)"),
         QStringLiteral("ServicosVendas::EncerrantesMecanicos"), GanchoPreenchido(v.EncerrantesMecanicos), {}},
        {QStringLiteral("Vendas: sincronização dos dados exportados pela retaguarda"),
         QStringLiteral("ServicosVendas::SincronizeDadosExportados"), GanchoPreenchido(v.SincronizeDadosExportados), {}},
        {QStringLiteral("Identificação do cliente: leitor biométrico"), QStringLiteral("leitorBiometrico"),
         GanchoPreenchido(leitorBiometrico()), {}},
        {QStringLiteral("Identificação do cliente: cliente novo cadastrado na retaguarda"),
         QStringLiteral("envioRetaguardaClientes"), GanchoPreenchido(envioRetaguardaClientes()), {}},
    };
}
