#pragma once
// The simulated wallet service: it knows every till, gives each a QR code text, keeps the orders
// and plays the customer, who pays (or refuses) after the till has asked a few times. An order
// created again under a number it has is answered as the first creation was. It keeps,
// in DATA/CARTEIRA_SIMULADA/ of the station:
//   PEDIDOS.TXT  every order with its status, rewritten whole after each change, so that a till
//                killed at any point finds it again;
//   JORNAL.TXT   every call received and what the service did;
//   FALHAS.INI   the switches ([Falhas]) that make it refuse or fail.
// An order it does not know is answered StatusCarteira::Desconhecido.
#include "payment/carteira/carteira_digital.h"

#include <QList>
#include <QString>

QString PastaCarteiraSimulada();

struct FalhasCarteiraSimulada {
    // APROVADO: the customer pays; RECUSADO: the payment is refused and the order cancelled;
    // SEM_RESPOSTA: no call is answered (time-out); RESPOSTA_PERDIDA: the customer pays but the
    // reply of the query that would tell it is lost (once per order).
    QString resultado = QStringLiteral("APROVADO");
    int consultas = 2;           // queries of an open order before the customer acts
    bool caixaDesconhecido = false;  // no till is registered at the service
    bool semSituacao = false;        // every query's answer comes cut, without the order's status
};

bool GraveFalhasCarteiraSimulada(const FalhasCarteiraSimulada& falhas);

struct PedidoCarteiraSimulado {
    QString identificador;
    int64_t numero = 0;
    int32_t documento = 0;
    Valor valor;
    QString status;
    int consultas = 0;
    bool respostaPerdida = false;
};
QList<PedidoCarteiraSimulado> PedidosCarteiraSimulada();
QStringList JornalCarteiraSimulada();

class CarteiraSimulada final : public ServicoCarteira {
public:
    bool LocalizeCaixa(const QString& endereco, CaixaCarteira& caixa, QString& erro) override;
    bool CriePedido(const CaixaCarteira& caixa, PedidoCarteira& pedido, QString& erro) override;
    bool ConsultePedido(PedidoCarteira& pedido, QString& erro) override;
    bool AltereStatusPedido(PedidoCarteira& pedido, QString& erro) override;
    bool CancelePedido(PedidoCarteira& pedido, QString& erro) override;
    bool EstornePedido(PedidoCarteira& pedido, QString& erro) override;
};
