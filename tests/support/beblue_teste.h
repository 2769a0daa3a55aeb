#pragma once
// The simulated cashback partner for a test's station: its program started on the loopback with
// one customer (CPF 529.982.247-25, password 1234, R$ 50,00 of cashback), the station's BEBLUE.INI
// pointing at it, the helper program of the exchange made quick, and the programme switched on.
// Needs PDV_BEBLUE_SIMULADO and PDV_AUXILIAR_PARCEIROS.
#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/exchange/troca_auxiliar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

class ParceiroBeBlueTeste {
public:
    inline static const QString Chave = QStringLiteral("chave-de-teste");
    inline static const QString CPF = QStringLiteral("52998224725");

    void inicie(int32_t formaCashback) {
        const QString programa = frmMain().PastaPrograma;
        pasta_ = caminho(programa, QStringLiteral("BEBLUE_SIMULADO")) + u'/';
        QDir(pasta_).removeRecursively();
        QDir().mkpath(pasta_);
        escreva("CHAVE.TXT", Chave.toUtf8());
        escreva("CLIENTES.TXT", (CPF + QStringLiteral("|1234|5000\n")).toUtf8());
        servidor_.start(QString::fromUtf8(PDV_BEBLUE_SIMULADO), {"--pasta", pasta_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile porta(pasta_ + "PORTA.TXT");
        ASSERT_TRUE(porta.open(QIODevice::ReadOnly));
        const QByteArray numero = porta.readAll().trimmed();
        QFile ini(caminho(programa, QStringLiteral("BEBLUE.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[PRODUCAO]\nURL=http://127.0.0.1:" + numero + "/\nAPIKEY=" + Chave.toUtf8() + "\n");
        ini.close();
        anterior_ = partners::configuracaoAuxiliar();
        ligue(formaCashback);
    }
    // The programme switched on at this till, the helper of the exchange quick (also in a till
    // started by the test, whose station already points at the partner).
    static void ligue(int32_t formaCashback) {
        partners::ConfiguracaoAuxiliar& c = partners::configuracaoAuxiliar();
        c.comandoPEMUNET = QString::fromUtf8(PDV_AUXILIAR_PARCEIROS);
        c.intervaloTomadaMs = 50;
        c.intervaloProgressoMs = 50;
        c.limiteProgressoS = 3;
        opcoesBeBlue() = LeiaOpcoesBeBlue({QStringLiteral("OP96_BeBlue_Ativo=T"),
                                           QStringLiteral("OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=LOJA-TESTE"),
                                           QStringLiteral("OP96_BeBlue_FormaPagamento_Cashback=%1").arg(formaCashback)});
        configAberturaCupom().ParceiroCashbackAtivo = true;
    }
    void termine() {
        opcoesBeBlue() = OpcoesBeBlue();
        configAberturaCupom().ParceiroCashbackAtivo = false;
        partners::configuracaoAuxiliar() = anterior_;
        if (servidor_.state() != QProcess::NotRunning) {
            servidor_.kill();
            servidor_.waitForFinished(5000);
        }
    }
    void falhas(const QByteArray& linhas) { escreva("FALHAS.INI", "[General]\n" + linhas); }
    // Waits until the service has answered every call it took (a late one holds the next): a
    // call of its own answered.
    bool espereOcioso(int limiteMs = 60000) const {
        QFile porta(pasta_ + "PORTA.TXT");
        if (!porta.open(QIODevice::ReadOnly)) return false;
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(porta.readAll().trimmed().toUInt()));
        if (!s.waitForConnected(limiteMs)) return false;
        s.write("GET /ocioso HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
        return s.waitForBytesWritten(limiteMs) && s.waitForReadyRead(limiteMs);
    }
    QStringList jornal() const { return linhas("JORNAL.TXT"); }
    QStringList vendas() const { return linhas("VENDAS.TXT"); }
    QStringList clientes() const { return linhas("CLIENTES.TXT"); }

private:
    void escreva(const char* nome, const QByteArray& bytes) {
        QFile f(pasta_ + QString::fromLatin1(nome));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    QStringList linhas(const char* nome) const {
        QFile f(pasta_ + QString::fromLatin1(nome));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString pasta_;
    QProcess servidor_;
    partners::ConfiguracaoAuxiliar anterior_;
};
