#pragma once
// A station whose till left coupons, in part, to the handheld terminals: the two placeholder forms
// (debit 901, credit 902), the station's card forms (debit 20, credit 30) and other forms, coupons
// of today's open shift with their payment lines and sale entry, and a bridge stand-in that plays
// the terminals' card application.
#include "estacao_pos_teste.h"

#include "common/calendario.h"
#include "registry/formas/formas_pagamento.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class CupomPOSTeste : public EstacaoPOSTeste {
protected:
    static constexpr int32_t Debito = 901, Credito = 902;
    static constexpr int32_t Turno = 2000001;

    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ponte->conecteSessoes(estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
        // Record index, back-office code, name.
        for (const auto& [indice, pemu, nome] :
             {std::tuple{1, 1, "DINHEIRO"}, std::tuple{21, Debito, "POS DEBITO"}, std::tuple{22, Credito, "POS CREDITO"},
              std::tuple{5, 20, "DEBITO CARTAO"}, std::tuple{6, 30, "CREDITO CARTAO"}, std::tuple{7, 40, "CHEQUE"},
              std::tuple{8, 50, "VALE"}}) {
            RegFormaPagamento f;
            f.grave<"INDEXFIELD">(indice);
            f.grave<"CODIGOID">(indice);
            f.grave<"CODIGOPEMU">(pemu);
            f.grave<"DESCRICAO">(QLatin1String(nome));
            ASSERT_EQ(GraveFormaPagamento(f), 0);
        }
        config.PgtoCupomDebito = Debito;
        config.PgtoCupomCredito = Credito;
        config.FormaPadraoDebito = 20;
        config.FormaPadraoCredito = 30;
    }

    static int32_t indiceForma(int32_t pemu) {
        switch (pemu) {
        case Debito: return 21;
        case Credito: return 22;
        case 20: return 5;
        case 30: return 6;
        case 40: return 7;
        case 50: return 8;
        default: return 1;
        }
    }
    static QString sql(const char* valor) { return QString::fromLatin1(valor).replace(',', '.'); }

    // A coupon of today with its lines (back-office code, value) and its sale entry.
    static void cupom(int32_t chave, int32_t coo, const QList<QPair<int32_t, const char*>>& linhas) {
        Valor total;
        QStringList vagas;
        int seq = 0;
        for (const auto& [pemu, valor] : linhas) {
            total += TextoToValor(QLatin1String(valor));
            ++seq;
            RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, "
                                               "FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) values (%1, %2, %3, %4, 0, %5)")
                                    .arg(chave).arg(seq).arg(indiceForma(pemu)).arg(pemu).arg(sql(valor)));
            if (seq <= 4) vagas << QStringLiteral("%1, %2").arg(indiceForma(pemu)).arg(sql(valor));
        }
        while (vagas.size() < 4) vagas << QStringLiteral("0, 0");
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, DATA, HORA, COD_CAIXA, NUMERO_COO, TOTAL, "
                                           "CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU) values (%1, %2, 630, %3, %4, %5, 'F', 0, 0)")
                                .arg(chave).arg(ReturnDiaSerialHoje()).arg(Turno).arg(coo)
                                .arg(ValorToTexto(total).replace(',', '.')));
        RodeNoServidorTeste(QStringLiteral("insert into CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, CODIGO_TIPO, VALOR, "
                                           "FORMAPG_1, VALOR_1, FORMAPG_2, VALOR_2, FORMAPG_3, VALOR_3, FORMAPG_4, VALOR_4) "
                                           "values (%1, 0, %2, %3, %4)")
                                .arg(Turno).arg(chave).arg(ValorToTexto(total).replace(',', '.'), vagas.join(", ")));
    }
    static QStringList linhas(int32_t chave) {
        return LinhasDoServidorTeste(QStringLiteral("select SEQ, FORMAPG_COD, FORMAPG_CODPEMU, VALOR from CUPOM_PGTO "
                                                    "where INDEXFIELD_CUPOM_MAIN = %1 order by SEQ").arg(chave));
    }
    static QString lancamento(int32_t chave) {
        return LinhaDoServidorTeste(QStringLiteral("select FORMAPG_1, VALOR_1, FORMAPG_2, VALOR_2, FORMAPG_3, VALOR_3, "
                                                   "FORMAPG_4, VALOR_4 from CAIXAS_LANCAMENTOS where CODIGO_TIPO = %1 and TIPO = 0")
                                        .arg(chave));
    }

    // The card request form's fields as the browser sends them to the card script.
    static QString envio(const QString& html) {
        QStringList campos;
        qsizetype i = 0;
        while ((i = html.indexOf("<input type=\"hidden\" name=\"", i)) >= 0) {
            i += 27;
            const QString nome = html.mid(i, html.indexOf('"', i) - i);
            const qsizetype v = html.indexOf("value=\"", i) + 7;
            campos << nome + '=' + QString::fromLatin1(QUrl::toPercentEncoding(html.mid(v, html.indexOf('"', v) - v)));
        }
        return "getsitef_trn1.php?" + campos.join('&');
    }

    // Requests of several terminals sent at once, each from its own loopback address.
    QStringList aoMesmoTempo(const QList<QPair<QString, QString>>& pedidos) {
        struct Pedido {
            QTcpSocket* s = nullptr;
            QByteArray resposta;
        };
        QList<Pedido> t(pedidos.size());
        QEventLoop laco;
        int faltam = int(pedidos.size());
        for (qsizetype i = 0; i < pedidos.size(); ++i) {
            Pedido& x = t[i];
            x.s = new QTcpSocket;
            EXPECT_TRUE(x.s->bind(QHostAddress(pedidos[i].first), 0));
            QObject::connect(x.s, &QTcpSocket::readyRead, [&x] { x.resposta += x.s->readAll(); });
            QObject::connect(x.s, &QTcpSocket::disconnected, [&] {
                if (--faltam == 0) laco.quit();
            });
            x.s->connectToHost(QHostAddress::LocalHost, ponte->porta());
            x.s->write("GET /" + pedidos[i].second.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " +
                       AgenteTecladoPOS + "\r\nConnection: close\r\n\r\n");
        }
        QTimer::singleShot(60000, &laco, &QEventLoop::quit);
        laco.exec();
        QStringList respostas;
        for (Pedido& x : t) {
            x.resposta += x.s->readAll();
            delete x.s;
            respostas << Codec::deWin1252(x.resposta);
        }
        EXPECT_EQ(faltam, 0);
        return respostas;
    }
    QString de(const QString& terminal, const QString& caminho) { return aoMesmoTempo({{terminal, caminho}}).value(0); }
};
