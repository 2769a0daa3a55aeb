#include "closing/caixas/movimentos_caixa.h"

#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/opcoes_troca_valores.h"
#include "cash/turnos.h"
#include "cheques/cadastro_cheques.h"
#include "cheques/recebimento_devolvidos.h"
#include "closing/sangria_extemporanea.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "customers/forms/frmvendas_pgtoclientes.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "payment/data_deposito.h"
#include "payment/faturas/frmvendas_pgtofatura.h"
#include "payment/troca/frmtroca_valores.h"
#include "payment/vales/frmemissaocontravale_main.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/forms/frmvendas_afericao.h"
#include "pumps/forms/frmvendas_cartoesrfid_pemuaut.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/seried/frmnotafiscal_vendaconsumidor.h"
#include "sales/tela_vendas.h"

#include <QFileInfo>

#include <algorithm>

namespace {


bool ligado(const std::function<bool()>& condicao) { return condicao && condicao(); }

const std::pair<int, const char*> Opcoes[] = {
    {1, "Sangria"},
    {2, "Suprimento"},
    {3, "Despesas"},
    {9, "Receitas"},
    {7, "Vale"},
    {16, "Pagamento de clientes"},
    {4, "Recebimento de fatura"},
    {5, "Inventário"},
    {6, "Emissão de vale-compra"},
    {8, "Aferição"},
    {10, "Recebimento de cheque devolvido"},
    {11, "Relacionamento de cheques"},
    {12, "Reimpressão última transação cartão próprio"},
    {13, "Gerenciamento de cartões RFID na concentradora de bombas"},
    {14, "Troca de valores"},
    {15, "Notas fiscais SÉRIE D"},
};

bool comeca(const QString& texto, const char* inicio) { return texto.startsWith(QString::fromUtf8(inicio)); }

}  // namespace

EntradasMovimentosCaixa EntradasMovimentosCaixaDaEstacao(bool relacionamentoCheques) {
    EntradasMovimentosCaixa s;
    // A late withdrawal sends its closed shift's export again: the withdrawal's screen is the closing's.
    s.Sangria = [](int32_t turno) { ExibaSangria(turno); };
    s.Suprimento = [](int32_t turno) {
        TfrmVendas_Movimento::Execute(TipoMovimento::Suprimento, turno);
        TfrmExportacaoDeDadosSistemaTerceiro::ExporteMovimentoCaixa(turno);
    };
    s.Despesa = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Despesa, turno); };
    // A receipt takes its deposit date and cheque as a sale's payment lines do.
    s.Receita = [](int32_t turno) {
        EtapaDataDepositoAvulso etapa;
        TfrmVendas_Movimento::Execute(TipoMovimento::Receita, turno, nullptr, &etapa);
    };
    s.Vale = [](int32_t turno) { TfrmVendas_Movimento::Execute(TipoMovimento::Vale, turno); };
    s.PagamentoFatura = [](int32_t turno) { TfrmVendas_PgtoFatura::Execute(turno); };
    s.ExisteFormaValeCompra = [] {
        RegFormaPagamento f;
        return ReturnFormaPagamento_ByCodigoPemu(CodigoFormaPemu::ValeCompra, f);
    };
    s.CartaoProprioConfigurado = [] { return integracaoCartaoProprio().ligada(); };
    s.EmissaoValeCompra = [](int32_t turno) { TfrmEmissaoContraVale_Main::Execute(turno, DescricaoCaixaDoTurno(turno)); };
    s.Afericao = &TfrmVendas_Afericao::Execute;
    s.CartoesRFID = [](int32_t) { TfrmVendas_CartoesRFID_PEMUAut::Execute(); };
    s.AutomacaoAtiva = [] { return frmMain().Config.LeituraBombasAtiva; };
    s.RecebimentoChequeHabilitado = [] { return RecebimentoChequesDevolvidosHabilitado(); };
    s.RecebimentoChequeDevolvido = [](int32_t turno) { ExibaRecebimentoChequesDevolvidos(turno); };
    s.PagamentoCliente = [](int32_t turno) { ExibaPgtoClientes(turno); };
    s.NotasSerieD = [](int32_t turno) { TfrmNotaFiscal_VendaConsumidor::ExibaNotaFiscal(turno, &AbraAbastecimentosNotaSerieD); };
    s.TrocaValoresHabilitada = [] { return LeiaOpcoesTrocaValores().Ativa; };
    s.TrocaValores = [](int32_t turno, int32_t cliente) { TfrmTroca_Valores::Execute(turno, cliente); };
    s.ClienteTelaVendas = [] {
        const TelaVendas* tela = telaVendas();
        return tela && tela->clienteIdentificado() ? tela->clienteCodigoPemu() : 0;
    };
    // The stock count and the own card's receipt are not in this version: their rows say so.
    if (relacionamentoCheques) s.RelacionamentoCheques = [](int32_t turno) { ExibaCadastroCheques(turno); };
    return s;
}

void MenuMovimentosCaixa::FormShow() {
    const EntradasMovimentosCaixa& s = entradas;
    const EstadoMain& e = frmMain();
    opcoes_.clear();
    for (const auto& [codigo, descricao] : Opcoes) opcoes_ << Opcao{codigo, Utf8(descricao), {}};
    const auto remova = [&](int codigo) {
        opcoes_.erase(std::remove_if(opcoes_.begin(), opcoes_.end(), [&](const Opcao& o) { return o.Codigo == codigo; }),
                      opcoes_.end());
    };
    // The cash voucher has no row of its own in the menu's table; it is offered where its screen is.
    if (!s.Vale) remova(7);
    if (!s.PagamentoCliente) remova(16);
    if (!ligado(s.ExisteFormaValeCompra)) remova(6);
    if (!ligado(s.RecebimentoChequeHabilitado)) remova(10);
    if (!s.RelacionamentoCheques) remova(11);
    if (!ligado(s.CartaoProprioConfigurado)) remova(12);
    if (!ligado(s.AutomacaoAtiva) && !QFileInfo::exists(encontreArquivo(e.PastaDados, "GER_RFID_TESTE.ON"))) remova(13);
    // A till in consultation (the série D contingency too) registers only calibrations and the
    // paper invoices written meanwhile.
    if (e.ModoConsulta)
        opcoes_.erase(std::remove_if(opcoes_.begin(), opcoes_.end(),
                                     [](const Opcao& o) { return o.Codigo != 8 && o.Codigo != 15; }),
                      opcoes_.end());
    if (!ligado(s.TrocaValoresHabilitada)) remova(14);
    if (!s.NotasSerieD) remova(15);
    for (int i = 0; i < opcoes_.size(); ++i)
        opcoes_[i].Legenda = i < 9 ? QString::number(i + 1) : QString(QChar('A' + (i - 9)));
    if (QFileInfo::exists(encontreArquivo(e.PastaDados, "W616902SMC.SET")) && opcoes_.size() > 2)
        opcoes_ = opcoes_.mid(0, 2);
    selecionada_ = opcoes_.isEmpty() ? -1 : 0;
    if (aoMudar) aoMudar();
}

bool MenuMovimentosCaixa::selecionePorTecla(const QString& texto) {
    const QString t = UpperCaseSemAcentos(texto);
    for (int i = 0; i < opcoes_.size(); ++i) {
        if (opcoes_[i].Legenda == t) {
            selecionada_ = i;
            if (aoMudar) aoMudar();
            return true;
        }
    }
    return false;
}

void MenuMovimentosCaixa::execute(const std::function<void(int32_t)>& movimento, const QString& descricao) {
    if (movimento)
        movimento(turno_);
    else
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rO lançamento \"") + descricao +
                       Utf8("\" ainda não está disponível nesta versão do PDV."));
}

void MenuMovimentosCaixa::btnOKClick() {
    if (selecionada_ < 0 || selecionada_ >= opcoes_.size()) return;
    const EntradasMovimentosCaixa& s = entradas;
    const QString descricao = opcoes_[selecionada_].Descricao;
    const QString d = UpperCaseAcentuado(descricao);
    if (comeca(d, "AFERIÇÃO")) {
        RegCaixaTotal turno;
        if (LeiaCaixaTotal(turno_, turno) && !CaixaPermitidoNoTerminal(turno.leia<"CAIXA">())) {
            MostreMensagem(Utf8("Acesso não permitido ao caixa selecionado!"));
            return;
        }
        execute(s.Afericao, descricao);
    } else if (comeca(d, "SANGRIA")) {
        execute(s.Sangria, descricao);
    } else if (comeca(d, "SUPRIMENTO")) {
        execute(s.Suprimento, descricao);
    } else if (d.contains(Utf8("SÉRIE D"))) {
        execute(s.NotasSerieD, descricao);
    } else if (opcoes_.size() <= 2) {
        return;
    } else if (comeca(d, "DESPESAS")) {
        execute(s.Despesa, descricao);
    } else if (comeca(d, "RECEITAS")) {
        execute(s.Receita, descricao);
    } else if (d == QLatin1String("VALE")) {
        execute(s.Vale, descricao);
    } else if (comeca(d, "PAGAMENTO DE CLIENTES")) {
        if (turno_ <= 0) {
            MostreMensagem(Utf8("Selecione um caixa válido!"));
            return;
        }
        execute(s.PagamentoCliente, descricao);
    } else if (comeca(d, "RECEBIMENTO DE FATURA") || comeca(d, "EMISSÃO DE VALE-COMPRA")) {
        if (turno_ <= 0) {
            MostreMensagem(Utf8("Selecione um caixa válido!"));
            return;
        }
        execute(comeca(d, "RECEBIMENTO") ? s.PagamentoFatura : s.EmissaoValeCompra, descricao);
    } else if (comeca(d, "INVENTÁRIO")) {
        execute(s.Inventario, descricao);
    } else if (comeca(d, "GERENCIAMENTO DE CARTÕES RFID")) {
        execute(s.CartoesRFID, descricao);
    } else if (comeca(d, "TROCA DE VALORES")) {
        // Opened from a sale, the exchange is the identified customer's.
        int32_t cliente = daTelaVendas_ && s.ClienteTelaVendas ? s.ClienteTelaVendas() : 0;
        if (cliente < 0) cliente = 0;
        if (s.TrocaValores)
            execute([&](int32_t turno) { s.TrocaValores(turno, cliente); }, descricao);
        else
            execute({}, descricao);
    } else if (comeca(d, "REIMPRESSÃO ÚLTIMA")) {
        const QString arquivo = encontreArquivo(frmMain().PastaDados,
                                                QString::number(frmMain().NumeroPDV) + "_COMPOPCARTTER.LAST");
        if (!QFileInfo::exists(arquivo))
            MostreErro(Utf8("NÃO existe transação de cartão próprio realizada no PDV ") +
                       QString::number(frmMain().NumeroPDV) + Utf8(" para reimpressão!"));
        else {
            ReimprimaComprovanteCartaoProprio(0);
            MostreMensagem(Utf8("Comando de reimpressão enviado com sucesso!"));
        }
    } else if (comeca(d, "RELACIONAMENTO DE CHEQUES")) {
        if (turno_ <= 0) {
            MostreMensagem(Utf8("Selecione um caixa válido!"));
            return;
        }
        execute(s.RelacionamentoCheques, descricao);
    } else if (comeca(d, "RECEBIMENTO DE CHEQUE DEVOLVIDO")) {
        RegCaixaTotal turno;
        if (LeiaCaixaTotal(turno_, turno) && !CaixaPermitidoNoTerminal(turno.leia<"CAIXA">())) {
            MostreMensagem(Utf8("Acesso não permitido ao caixa selecionado!"));
            return;
        }
        if (!frmMain().BDLocalConectado) {
            MostreMensagem(Utf8("ATENÇÃO\r\rA conexão com o banco de dados LOCAL NÃO foi estabelecida! Verifique as "
                             "configurações do sistema e as conexões de rede com o banco de dados!"));
            return;
        }
        execute(s.RecebimentoChequeDevolvido, descricao);
    }
    if (aoMudar) aoMudar();
}
