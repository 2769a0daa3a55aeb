// The simulated printer's own files: its state survives a writer killed at any step, garbage in
// its files is no crash, and one printer serves one till at a time.
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

class EcfSimulado : public ::testing::Test {
protected:
    EcfSimulado() : relogio_(QDateTime(QDate(2025, 6, 2), QTime(9, 0))), pasta_(estacao_.pasta() + "ECF/") {
        instaleRelogio(&relogio_);
    }
    ~EcfSimulado() override { instaleRelogio(nullptr); }
    QByteArray leia(const QString& nome) const {
        QFile f(pasta_ + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escreva(const QString& nome, const QByteArray& b) const {
        QFile f(pasta_ + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    QString pasta_;
};

// The steps of a state write: the new file alone, then the old one gone; a writer killed at
// either leaves a printer that loads the complete state.
TEST_F(EcfSimulado, AWriterKilledAtAnyStepLeavesAWholeState) {
    {
        ECFSimulado ecf(pasta_);
        ecf.abreCupom({}, {}, {});
    }
    const QByteArray antes = leia("ESTADO.TXT");
    {
        ECFSimulado ecf(pasta_);
        ItemECFSimulado i;
        i.codigo = "1";
        i.aliquota = "FF";
        i.quantidade = Valor::deInteiro(1);
        i.preco = Valor::deInteiro(3);
        ASSERT_TRUE(ecf.vendaItem(i, false).executado());
    }
    const QByteArray depois = leia("ESTADO.TXT");
    ASSERT_TRUE(depois.endsWith("FIM=1\r\n"));
    // Killed while writing the new file: the old state stands.
    escreva("ESTADO.TXT", antes);
    escreva("ESTADO.TXT.novo", depois.left(depois.size() / 2));
    EXPECT_TRUE(ECFSimulado(pasta_).dados().Itens.isEmpty());
    // Killed after removing the old file: the complete new one is taken.
    QFile::remove(pasta_ + "ESTADO.TXT");
    escreva("ESTADO.TXT.novo", depois);
    EXPECT_EQ(ECFSimulado(pasta_).dados().Itens.size(), 1);
    EXPECT_EQ(ECFSimulado(pasta_).dados().Documento, DocumentoECF::Cupom);
    // A new file cut short with no old one: a new printer rather than half a state.
    QFile::remove(pasta_ + "ESTADO.TXT");
    escreva("ESTADO.TXT.novo", depois.left(40));
    EXPECT_EQ(ECFSimulado(pasta_).dados().COO, 0);
}

// One printer through a coupon: the journal a test removes or replaces between commands gets the
// next lines in the new file, and the state written after an item changed (a discount, a
// cancellation) holds the item as it is now, whatever was written of it before.
TEST_F(EcfSimulado, TheJournalFollowsItsNameAndTheStateEveryChangedItem) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    for (int n = 1; n <= 3; ++n) {
        ItemECFSimulado i;
        i.codigo = QString::number(n);
        i.aliquota = "FF";
        i.quantidade = Valor::deInteiro(1);
        i.preco = Valor::deInteiro(n * 10);
        ASSERT_TRUE(ecf.vendaItem(i, false).executado());
    }
    ASSERT_TRUE(leia("JORNAL.TXT").contains("IMP 003 3"));
    QFile::remove(pasta_ + "JORNAL.TXT");
    ASSERT_TRUE(ecf.descontoItem(2, Valor::deInteiro(5)).executado());
    EXPECT_TRUE(leia("JORNAL.TXT").startsWith("IMP desconto item 002"));
    escreva("JORNAL.TXT.outro", "ANTES\r\n");
    QFile::remove(pasta_ + "JORNAL.TXT");
    QFile::rename(pasta_ + "JORNAL.TXT.outro", pasta_ + "JORNAL.TXT");
    ASSERT_TRUE(ecf.cancelaItem(1).executado());
    EXPECT_TRUE(leia("JORNAL.TXT").startsWith("ANTES\r\nIMP CANCELAMENTO ITEM 001"));
    const EstadoECFSimulado lido = ECFSimulado(pasta_).dados();
    ASSERT_EQ(lido.Itens.size(), 3);
    EXPECT_TRUE(lido.Itens[0].cancelado);
    EXPECT_EQ(lido.Itens[1].desconto, Valor::deInteiro(5));
    EXPECT_FALSE(lido.Itens[2].cancelado);
    EXPECT_EQ(lido.Itens[2].total, Valor::deInteiro(30));
    // A new coupon starts its items afresh.
    ASSERT_TRUE(ecf.cancelaCupom().executado());
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    EXPECT_TRUE(ECFSimulado(pasta_).dados().Itens.isEmpty());
}

TEST_F(EcfSimulado, GarbageInItsFilesIsNoCrash) {
    std::mt19937 gerador(31337);
    std::uniform_int_distribution<int> byte(0, 255), tamanho(0, 3000);
    QByteArray valido;
    {
        ECFSimulado ecf(pasta_);
        ecf.programaAliquota(Valor::deInteiro(18), false);
        ecf.abreCupom({}, {}, {});
        valido = leia("ESTADO.TXT");
    }
    for (int i = 0; i < 120; ++i) {
        QByteArray b = valido;
        // Damaged lines, random bytes, or noise alone.
        for (int k = tamanho(gerador) % 40; k > 0; --k) b[tamanho(gerador) % b.size()] = char(byte(gerador));
        if (i % 3 == 0) {
            b = QByteArray(tamanho(gerador), Qt::Uninitialized);
            for (char& c : b) c = char(byte(gerador));
        }
        escreva("ESTADO.TXT", b);
        escreva("FALHAS.INI", b.left(200));
        ECFSimulado ecf(pasta_);
        ItemECFSimulado item;
        item.codigo = "1";
        item.aliquota = "01";
        item.quantidade = Valor::deInteiro(1);
        item.preco = Valor::deInteiro(1);
        ecf.vendaItem(item, false);
        ecf.receba("teste");
        ecf.cancelaItem(3);
        ecf.reducaoZ();
    }
}

TEST_F(EcfSimulado, APrinterServesOneTillAtATime) {
    auto primeira = std::make_unique<BemaFI32Simulada>(pasta_);
    BemaFI32Simulada segunda(pasta_);
    EXPECT_EQ(primeira->AbreCupom({}), 1);
    EXPECT_EQ(segunda.AbreCupom({}), -6) << "attached to the other till";
    int ack = 0, st1 = 0, st2 = 0;
    EXPECT_EQ(segunda.VerificaEstadoImpressora(ack, st1, st2), -6);
    // Once the first lets go, the second finds the printer as the first left it.
    primeira.reset();
    ASSERT_EQ(segunda.VerificaEstadoImpressora(ack, st1, st2), 1);
    EXPECT_EQ(st1 & 2, 2) << "the coupon the first till opened";
}

TEST_F(EcfSimulado, TheSecondTillFindsTheCouponTheFirstOpened) {
    {
        BemaFI32Simulada primeira(pasta_);
        ASSERT_EQ(primeira.AbreCupom({}), 1);
    }
    BemaFI32Simulada segunda(pasta_);
    int ack = 0, st1 = 0, st2 = 0;
    ASSERT_EQ(segunda.VerificaEstadoImpressora(ack, st1, st2), 1);
    EXPECT_EQ(st1 & 2, 2);
}

TEST_F(EcfSimulado, TheFiscalMemoryRunsOut) {
    ECFSimulado ecf(pasta_);
    for (int dia = 0; dia < 3; ++dia) {
        ASSERT_TRUE(ecf.reducaoZ().executado());
        relogio_.avance(24 * 3600 * 1000);
    }
    // A printer whose memory has room for three reductions: the fourth is refused.
    QByteArray estado = leia("ESTADO.TXT");
    estado.replace("CapacidadeMemoriaFiscal=1825", "CapacidadeMemoriaFiscal=3");
    escreva("ESTADO.TXT", estado);
    ECFSimulado lotada(pasta_);
    const StatusECF s = lotada.reducaoZ();
    EXPECT_EQ(s.recusa, RecusaECF::MemoriaLotada);
    EXPECT_EQ(s.st2 & 64, 64);
    EXPECT_EQ(lotada.estadoAtual().st2 & 64, 64);
}

}  // namespace
