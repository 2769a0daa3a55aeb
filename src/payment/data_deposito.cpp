#include "payment/data_deposito.h"

#include "cheques/data_deposito_cheque.h"
#include "cheques/relacionamento_cheques.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"
#include "registry/formas/formas_pagamento.h"

namespace {

QString hojeMaisPrazo(int32_t prazo) {
    const QString hoje = ReturnDataAtual();
    return prazo > 0 ? SomeDiasData(hoje, prazo) : hoje;
}

// The deposit-date dialog with the station's margin; the date proposed stays when cancelled.
bool InformeDataDepositoPagamento(const QString& descricao, QString& data, Valor valor) {
    QString escolhida;
    if (!InformeDataDeposito(descricao, data, valor, escolhida)) return false;
    data = escolhida;
    return true;
}

bool pergunteData(const ContextoPagamento& c, const QString& descricao, QString& data, Valor valor) {
    return c.servicos.informeDataDeposito ? c.servicos.informeDataDeposito(descricao, data, valor)
                                          : InformeDataDepositoPagamento(descricao, data, valor);
}

}  // namespace

bool PecaDataDeposito(const QString& descricao, QString& data, Valor valor) {
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = QStringLiteral("Data de depósito");
    p.texto = descricao.trimmed() + QStringLiteral(" - R$ ") + ValorToTextoMilhar(2, valor);
    p.valorInicial = data;
    const RespostaOperador r = operador().responda(p);
    if (r.codigo != mrOk) return false;
    const QString digitada = AjusteData(r.texto.trimmed());
    if (!ValideData(digitada)) return false;
    data = digitada;
    return true;
}

namespace {

bool dataDepositoForma(int32_t formaPagamento, QString& data, QString& parceiro, QString& cheques, Valor valor,
                       const ContextoPagamento& contexto, QString* resultadoCheques, bool foraDaVenda) {
    data.clear();
    parceiro.clear();
    cheques.clear();
    if (resultadoCheques) resultadoCheques->clear();
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(formaPagamento, f)) return false;
    if (!contexto.tela && !foraDaVenda) {
        MostreErro(QStringLiteral("A janela principal de vendas foi fechada! Impossível registrar formas de pagamento!"));
        return false;
    }
    const QString base = DataValida(contexto.dataCaixa) ? contexto.dataCaixa : ReturnDataAtual();
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    const int tipo = f.leia<"TIPO">();
    const int32_t prazo = f.leia<"PRAZO">();
    if (codigo == CodigoFormaPemu::ValeCliente || codigo == CodigoFormaPemu::ValeFrete) {
        data = base;
        return true;
    }
    // A wallet payment is settled when the order is paid; without a date here the shift's export
    // would stop the closing with an error box for every such sale.
    if (tipo == 1 || tipo == 7 || tipo == 10) {
        data = prazo > 0 ? SomeDiasData(base, prazo) : base;
        return true;
    }
    if (FormaPagamentoCartao(tipo)) {
        data = hojeMaisPrazo(prazo);
        if (f.leia<"TIPOPRAZO">() == 1) return pergunteData(contexto, f.leia<"DESCRICAO">(), data, valor);
        return true;
    }
    if (tipo == 2 || tipo == 3) {
        if (configPagamento().CadastrarCheques) {
            QString registro, resultado;
            bool confirmado = false;
            if (contexto.servicos.informeCheques) {
                confirmado = contexto.servicos.informeCheques(formaPagamento, valor, registro, resultado);
            } else {
                confirmado = InformeCheques(formaPagamento, valor, registro);
                if (!confirmado) resultado = registro;
            }
            if (!confirmado) {
                if (resultadoCheques) *resultadoCheques = resultado;
                return false;
            }
            cheques = registro;
        }
        data = hojeMaisPrazo(prazo);
        if (configPagamento().PermitirMudancaDataDeposito)
            return pergunteData(contexto, f.leia<"DESCRICAO">(), data, valor);
        return true;
    }
    return true;
}

}  // namespace

bool ChequeDaLinhaRegistrado(const RegFormaPagamento& forma, Valor valor, const QString& dadosCheque) {
    const int tipo = forma.leia<"TIPO">();
    if ((tipo != 2 && tipo != 3) || !configPagamento().CadastrarCheques) return true;
    return !dadosCheque.trimmed().isEmpty() && TextoToValor(ReturnCampo(5, DelimitadorCampos, dadosCheque)) == valor;
}

bool DetermineDataDeposito(int32_t formaPagamento, QString& data, QString& parceiro, QString& cheques, Valor valor,
                           const ContextoPagamento& contexto, QString* resultadoCheques) {
    return dataDepositoForma(formaPagamento, data, parceiro, cheques, valor, contexto, resultadoCheques, false);
}

bool DetermineDataDepositoAvulso(int32_t formaPagamento, QString& data, QString& cheques, Valor valor,
                                 const QString& dataCaixa) {
    ContextoPagamento contexto;
    contexto.dataCaixa = dataCaixa;
    QString parceiro;
    return dataDepositoForma(formaPagamento, data, parceiro, cheques, valor, contexto, nullptr, true);
}
