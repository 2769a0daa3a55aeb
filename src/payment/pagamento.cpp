#include "payment/pagamento.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/operador.h"
#include "common/valores.h"
#include "dfe/fila/configuracao_dfe.h"
#include "payment/config_pagamento.h"
#include "payment/convenio/cartao_convenio.h"
#include "payment/frmvendas_pgto.h"
#include "payment/tela_pagamento.h"

#include <QPointer>
#include <QScopeGuard>

#include <memory>

ContextoPagamento ContextoDaTela(TelaVendasCupom& tela, BufferDocumento& buffer) {
    ContextoPagamento c;
    c.tela = &tela;
    c.buffer = &buffer;
    c.subTotal = tela.SubTotal();
    c.descAcres = tela.DescAcres();
    c.quantidadeFormas = configPagamento().QdeFormasPgtoAceitas;
    c.numeroCupom = tela.PDV_CupomNumero();
    c.modoContaCliente = tela.modoContaCliente();
    c.vendedorCodigo = tela.CodVendedor();
    c.informacaoComplementar = tela.Info();
    ClientePagamento& cliente = c.cliente;
    cliente.identificado = tela.clienteIdentificado();
    cliente.indice = tela.clienteCodigo();
    cliente.codigoPemu = cliente.identificado ? tela.clienteCodigoPemu() : 0;
    cliente.convenio = ConvenioDoCliente(cliente.codigoPemu);
    cliente.documento = tela.CNPJ();
    cliente.nome = tela.clienteNome();
    c.associado = tela.clienteAssociado();
    c.consultaDadosConsumidor = configDFe().SolicitarDadosConsumidor;
    return c;
}

ResultadoPagamento ExibaTelaPagamento(ContextoPagamento& contexto) {
    // One window for the run's sales (built once, its widgets and styles are most of a showing's
    // cost); a payment screen asked while it serves one gets a window of its own.
    static QPointer<TfrmVendas_Pgto> mantida;
    static bool emUso = false;
    TelaPagamento logica(contexto);
    std::unique_ptr<TfrmVendas_Pgto> propria;
    TfrmVendas_Pgto* tela = mantida;
    if (emUso || !tela) {
        propria = std::make_unique<TfrmVendas_Pgto>(logica);
        tela = propria.get();
        if (!emUso) mantida = propria.release();
    } else {
        tela->atenda(logica);
    }
    const bool daVez = tela == mantida;
    if (daVez) emUso = true;
    const auto fim = qScopeGuard([&] {
        // A window the operator's seam left up goes, as a window of its own would with it.
        if (tela->isVisible()) tela->hide();
        tela->libere();
        if (daVez) emUso = false;
    });
    logica.FormShow();
    tela->sincronize();
    tela->armeTimers();
    if (!logica.fechada()) operador().exibaModal(*tela, QLatin1String(TfrmVendas_Pgto::NomeForma));
    // A stop of the program closes the screen from outside: the sale stays open.
    if (!logica.fechada()) logica.btnCancelClick();
    ResultadoPagamento r = logica.resultado();
    if (r.resultado == 0) r.resultado = -1;
    return r;
}

void RecupereTEFPendentes() {
    if (CaminhoCartao* caminho = caminhoCartao()) caminho->recuperePendentes();
}

QString DescricaoChequesPgto(const std::array<LinhaPagamento, 4>& linhas) {
    if (!configPagamento().ImprimirInformacoesChequeNoCF) return {};
    QStringList textos;
    for (const LinhaPagamento& l : linhas) {
        if (l.dadosCheque.isEmpty()) continue;
        const QString banco = ReturnCampo(1, DelimitadorCampos, l.dadosCheque).trimmed();
        if (TextoToInteiro(banco) <= 0) continue;
        QString t = QStringLiteral("BC:") + banco + QStringLiteral(" AG:") +
                    ReturnCampo(2, DelimitadorCampos, l.dadosCheque).trimmed() + QStringLiteral(" CC:") +
                    QString::number(TextoToValor4Dec(ReturnCampo(3, DelimitadorCampos, l.dadosCheque).trimmed()).parteInteira()) +
                    QStringLiteral(" CH:") + ReturnCampo(4, DelimitadorCampos, l.dadosCheque).trimmed();
        if (DataValida(l.dataDeposito)) t += QStringLiteral(" DEP:") + DataToDDMMAA(l.dataDeposito);
        textos << t;
    }
    return textos.join(' ');
}
