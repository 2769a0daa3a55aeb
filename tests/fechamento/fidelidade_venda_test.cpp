// The loyalty sale dialog of a network of the station's own: the card typed with its check
// digit (or a CPF in RFID mode), its balance asked of the network's query program (ours,
// simulated, installed as FIDELIDADE_001.PEMU), and the registered transaction written for the
// loyalty exchange with its local record and receipt.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/texto.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_registros.h"
#include "coupon/fidelidade_cupom.h"
#include "data/records/layouts_bicos.h"
#include "partners/fidelidade/fidelidade_venda.h"
#include "partners/fidelidade/frmfidelidade_venda.h"
#include "partners/fidelidade/tela_fidelidade.h"
#include "venda/passos_apos_venda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>

namespace {

const QString CartaoAtivo = "12345678", CartaoBloqueado = "87654321";

QString comDigito(const QString& cartao) { return cartao + ReturnCodigoVerificador(cartao, 1); }

class FidelidadeVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        EstadoMain& m = frmMain();
        const QString programa = caminho(m.PastaPrograma, "FIDELIDADE_001.PEMU");
        QFile::remove(programa);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(PDV_FIDELIDADE_SIMULADA), programa));
        simulada_ = caminho(m.PastaPrograma, "FIDELIDADE_SIMULADA") + "/";
        QDir(simulada_).removeRecursively();
        QDir().mkpath(simulada_);
        GraveArquivoTexto(simulada_ + "CARTOES.TXT", CartaoAtivo + "|150,5|0|JOAO FIEL\n" + CartaoBloqueado + "|10|5|MARIA\n");
        GraveArquivoTexto(simulada_ + "HISTORICO.TXT", CartaoAtivo + "|0|POSTO CENTRAL|20|45000|600\n");
        redeFidelidade() = RedeFidelidade{1001, 3, "REDE POSTO", "10.0.0.1", false};
        // Every real of fuel earns a point.
        RegFidelidadeProduto regra;
        regra.grave<"Tipo">(0);
        regra.grave<"Valor2">(Valor::deInteiro(1));
        QFile f(caminho(m.PastaDados, "W6169150.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(regra.bytes());
    }
    void TearDown() override {
        redeFidelidade() = RedeFidelidade();
        frmMain().CartaoFidelidade.clear();
        for (const char* m : {"FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON", "FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF_TODOS.ON"})
            QFile::remove(caminho(frmMain().PastaPrograma, m));
        FechamentoTeste::TearDown();
    }
    QString simulada_;
};

}  // namespace

// Cards as the operator types them: the last digit must be the check digit of the others.
TEST_F(FidelidadeVenda, TheCardIsTakenByItsCheckDigitAndItsStatus) {
    const struct {
        QString digitado;
        bool aceito;
        const char* mensagem;
    } casos[] = {
        {comDigito(CartaoAtivo), true, ""},
        {CartaoAtivo + QString::number((ReturnCodigoVerificador(CartaoAtivo, 1).toInt() + 1) % 10), false,
         "inválido! Digite-o novamente!"},
        {"7", false, "Cartão \"7\" inválido!"},
        {comDigito(CartaoBloqueado), false, "com STATUS de \"BLOQUEADO\" no sistema! Acumulo de pontos NÃO permitido!"},
        {comDigito("55555555"), false, "NÃO cadastrado no sistema fidelidade!"},
    };
    for (const auto& c : casos) {
        TelaFidelidadeVenda t;
        t.inicie({}, TextoToValor("10"), 0, {});
        t.cartaoDigitado = c.digitado;
        const int antes = int(operador_.pedidos().size());
        if (!c.aceito) operador_.responda(mrOk);
        t.CartaoEnter();
        EXPECT_EQ(t.pagina == TelaFidelidadeVenda::Pagina::Finalize, c.aceito) << c.digitado.toStdString();
        if (c.aceito) {
            EXPECT_EQ(t.cliente, "JOAO FIEL");
            EXPECT_EQ(t.saldoAnterior, "150,5");
            EXPECT_EQ(t.novoSaldo, "160,5");
            EXPECT_EQ(frmMain().CartaoFidelidade, CartaoAtivo);
        } else {
            ASSERT_EQ(operador_.pedidos().size(), antes + 1) << c.digitado.toStdString();
            EXPECT_TRUE(operador_.pedidos().last().texto.contains(QString::fromUtf8(c.mensagem)))
                << operador_.pedidos().last().texto.toStdString();
        }
    }
    esperadas_ = mensagens();
}

// A network that does not answer in time lets the card take its points off-line.
TEST_F(FidelidadeVenda, NoReplyInTimeTakesTheCardOffline) {
    QSettings(simulada_ + "FALHAS.INI", QSettings::IniFormat).setValue("SemResposta", "S");
    TelaFidelidadeVenda t;
    t.inicie({}, TextoToValor("10"), 0, {});
    t.cartaoDigitado = comDigito(CartaoAtivo);
    t.CartaoEnter();
    EXPECT_EQ(t.pagina, TelaFidelidadeVenda::Pagina::Finalize);
    EXPECT_EQ(t.saldoAnterior, "(N/D)");
}

// A reply that comes after the till gave up (it holds the card, the customer's name and balance)
// is removed as it comes; the operator's next try is answered and read as usual, and leaves no
// reply behind either.
TEST_F(FidelidadeVenda, AReplyAfterTheTillGaveUpIsRemovedAndTheNextTryIsRead) {
    struct Limite {
        ~Limite() { LimiteConsultaFidelidadeMs() = 8000; }
    } limite;
    LimiteConsultaFidelidadeMs() = 1000;
    QSettings(simulada_ + "FALHAS.INI", QSettings::IniFormat).setValue("AtrasoMs", 3000);
    TelaFidelidadeVenda t;
    t.inicie({}, TextoToValor("10"), 0, {});
    t.cartaoDigitado = comDigito(CartaoAtivo);
    t.CartaoEnter();
    EXPECT_EQ(t.saldoAnterior, "(N/D)");
    // The helper writes its reply late.
    const auto escritas = [this] {
        QStringList jornal, r;
        CarregueArquivoTexto(simulada_ + "JORNAL.TXT", jornal);
        for (const QString& l : jornal)
            if (l.endsWith(" ESCRITO")) r << caminho(frmMain().PastaPrograma, l.section(' ', 0, 0));
        return r;
    };
    QElapsedTimer espera;
    espera.start();
    while (escritas().isEmpty() && espera.elapsed() < 60000) QThread::msleep(50);
    ASSERT_EQ(escritas().size(), 1);
    const QString tardia = escritas()[0];
    espera.restart();
    while (QFile::exists(tardia) && espera.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    EXPECT_FALSE(QFile::exists(tardia)) << tardia.toStdString();

    // Tried again with the network answering in time.
    QFile::remove(simulada_ + "FALHAS.INI");
    LimiteConsultaFidelidadeMs() = 60000;
    TelaFidelidadeVenda outra;
    outra.inicie({}, TextoToValor("10"), 0, {});
    outra.cartaoDigitado = comDigito(CartaoAtivo);
    outra.CartaoEnter();
    EXPECT_EQ(outra.cliente, "JOAO FIEL");
    EXPECT_EQ(outra.saldoAnterior, "150,5");
    // The network's side: two queries, each answered.
    QStringList jornal;
    ASSERT_TRUE(CarregueArquivoTexto(simulada_ + "JORNAL.TXT", jornal));
    EXPECT_EQ(jornal.filter("/CARTAO:" + CartaoAtivo).size(), 2);
    ASSERT_EQ(escritas().size(), 2);
    for (const QString& arquivo : escritas()) EXPECT_FALSE(QFile::exists(arquivo)) << arquivo.toStdString();
}

// A sale of 10 litres registered on the active card: the transaction file for the exchange, the
// local record and the receipt lines with the card's history.
TEST_F(FidelidadeVenda, TheRegisteredSaleLeavesItsFileRecordAndReceipt) {
    vendaItens();
    const int32_t coo = cooAtual();
    // The sale closes off the network (its closing would take the card itself); the card is then
    // taken here for the stored coupon.
    const RedeFidelidade rede = redeFidelidade();
    redeFidelidade() = RedeFidelidade();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    redeFidelidade() = rede;
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    for (const char* m : {"FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON", "FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF_TODOS.ON"})
        GraveArquivoTexto(caminho(frmMain().PastaPrograma, m), "1");
    QString nsu;
    operador_.conduza(TfrmFidelidade_Venda::Nome, [&](QDialog& d) {
        TelaFidelidadeVenda& t = static_cast<TfrmFidelidade_Venda&>(d).logica();
        nsu = t.nsu;
        EXPECT_EQ(t.pontos, "10,0");
        t.cartaoDigitado = comDigito(CartaoAtivo);
        t.CartaoEnter();
        t.tecla(Qt::Key_Return, {});
        return t.registrado() ? int(mrOk) : int(mrCancel);
    });
    QStringList linhas;
    ASSERT_TRUE(ExecuteFidelidadeVenda(chave, linhas, 0, {}));
    const QStringList enviados = QDir(caminho(frmMain().PastaDados, "FIDELIDADE")).entryList({"*.SND"});
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados[0].startsWith("1001-"));
    QStringList arquivo;
    ASSERT_TRUE(CarregueListaComControle(caminho(frmMain().PastaDados, "FIDELIDADE/" + enviados[0]), arquivo,
                                         ControleTransacaoFidelidadeP1, ControleTransacaoFidelidadeP2));
    QStringList cabecalho, cartao;
    SepareCamposMinimo(DelimitadorCampos, arquivo.value(0), cabecalho, 5);
    SepareCamposMinimo(DelimitadorCampos, arquivo.value(1), cartao, 3);
    EXPECT_EQ(cabecalho.mid(0, 3), (QStringList{"00", "1001", "3"}));
    EXPECT_EQ(enviados[0], "1001-" + cabecalho[3] + ".SND");
    EXPECT_EQ(cartao, (QStringList{"01", CartaoAtivo, "10,0"}));
    EXPECT_TRUE(arquivo.value(2).startsWith(DelimitadorCampos + QString("10") + DelimitadorCampos));
    EXPECT_EQ(linhas.filter("PONTOS ADQUIRIDOS NESTA COMPRA : 10,0").size(), 1) << linhas.join("/").toStdString();
    EXPECT_EQ(linhas.filter("POSTO CENTRAL").size(), 1);
    QFile local(caminho(frmMain().PastaDados, "W6169FID01.DAT"));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    RegTransacaoFidelidade r;
    ASSERT_EQ(local.read(r.dados(), RegTransacaoFidelidade::Tamanho), RegTransacaoFidelidade::Tamanho);
    EXPECT_EQ(r.leia<"CUPOM">(), chave);
    EXPECT_EQ(r.leia<"CARTAO">(), TextoInteiroToValor(CartaoAtivo));
    EXPECT_EQ(r.leia<"PONTOS">(), TextoToValor("10"));
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, ReturnSoDigitos(nsu) + ".CMP")));
}

// A closing stopped before its loyalty step: the recovery's pass takes the card for the stored
// coupon, and a second pass, the step noted, asks nothing.
TEST_F(FidelidadeVenda, TheRecoveryTakesTheCardOfAClosingStoppedBeforeItsStep) {
    vendaItens();
    const int32_t coo = cooAtual();
    const RedeFidelidade rede = redeFidelidade();
    redeFidelidade() = RedeFidelidade();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    redeFidelidade() = rede;
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    RegCupom cupom;
    ASSERT_TRUE(ReturnCupom_ByIndexField(cupom, chave));
    ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda(), chave));
    int dialogos = 0;
    operador_.conduza(TfrmFidelidade_Venda::Nome, [&](QDialog& d) {
        ++dialogos;
        TelaFidelidadeVenda& t = static_cast<TfrmFidelidade_Venda&>(d).logica();
        t.cartaoDigitado = comDigito(CartaoAtivo);
        t.CartaoEnter();
        t.tecla(Qt::Key_Return, {});
        return t.registrado() ? int(mrOk) : int(mrCancel);
    });
    RegistreAposVenda(cupom, {});
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(QDir(caminho(frmMain().PastaDados, "FIDELIDADE")).entryList({"*.SND"}).size(), 1);
    RegistreAposVenda(cupom, {});
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(QDir(caminho(frmMain().PastaDados, "FIDELIDADE")).entryList({"*.SND"}).size(), 1);
    ApagueNotaAposVenda();
}
