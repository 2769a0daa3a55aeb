// The update killed anywhere (a real process, SIGKILL, as a power cut would) and then run again
// leaves the station exactly as a run that was never stopped: every table is put in place whole
// and a second run of the same export redoes what the first had not finished.
#include "exchange/atualizacao_dados.h"
#include "exportacao_teste.h"
#include "support/processo_filho.h"

#include <QThread>

namespace {

// The update that tells the parent when it reaches its n-th change of screen, and waits there.
class AtualizacaoParada final : public AtualizacaoDados {
public:
    AtualizacaoParada(ProcessoFilho& filho, int parada) : filho_(filho), parada_(parada) {
        aoMudar = [this] {
            if (++mudancas_ != parada_) return;
            filho_.avisePai();
            for (;;) QThread::sleep(1);
        };
    }

private:
    ProcessoFilho& filho_;
    int parada_, mudancas_ = 0;
};

class Queda : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
        inicial = todos();
    }
    // Every file of the station (data, settings), so each run starts from the same one.
    QMap<QString, QByteArray> todos() const {
        QMap<QString, QByteArray> a;
        QDirIterator i(estacao.pasta(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString nome = i.next();
            QFile f(nome);
            if (f.open(QIODevice::ReadOnly)) a.insert(QDir(estacao.pasta()).relativeFilePath(nome), f.readAll());
        }
        return a;
    }
    void restaure() {
        QDir(frmMain().PastaDados).removeRecursively();
        QFile::remove(ArquivoSystemIni());
        for (auto i = inicial.cbegin(); i != inicial.cend(); ++i) estacao.escreva(i.key(), i.value());
        QDir().mkpath(frmMain().PastaTemp);
    }
    // The update run whole in this process; the number of changes of screen it made.
    int atualize() {
        AtualizacaoDados a;
        int mudancas = 0;
        a.aoMudar = [&] { ++mudancas; };
        a.definaPasta(exportacao);
        EXPECT_TRUE(a.inicie());
        return mudancas;
    }
    QMap<QString, QByteArray> inicial;
};

TEST_F(Queda, KilledAtAnyStepThenRunAgainEqualsARunNeverStopped) {
    const int mudancas = atualize();
    const QMap<QString, QByteArray> esperado = RetratoDados(frmMain().PastaDados);
    ASSERT_GT(mudancas, 20);
    // Every step's start, and points inside the steps.
    QList<int> paradas;
    for (int n = 1; n <= mudancas; n += (n < 12 ? 1 : 7)) paradas << n;
    for (int parada : paradas) {
        restaure();
        {
            ProcessoFilho filho([&](ProcessoFilho& f) {
                AtualizacaoParada a(f, parada);
                a.definaPasta(exportacao);
                a.inicie();
                return 0;
            });
            ASSERT_TRUE(filho.aguardeFilho()) << "parada " << parada;
            filho.mate();
        }
        atualize();
        EXPECT_EQ(Diferencas(esperado, RetratoDados(frmMain().PastaDados)), QStringList()) << "parada " << parada;
    }
}

}  // namespace
