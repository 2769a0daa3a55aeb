// The simulated printer's own files: its state survives a writer killed at any moment, garbage in
// its files is no crash, and one printer serves one till at a time.
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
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

ItemECFSimulado itemTeste(int n) {
    ItemECFSimulado i;
    i.codigo = QString::number(n);
    i.aliquota = "FF";
    i.quantidade = Valor::deInteiro(1);
    i.preco = Valor::deInteiro(n);
    return i;
}

// The two state files as a writer killed at any moment may leave them. The printer wrote an open
// coupon (to A), then whole after its first item (to B) and after its second (to A again, over the
// coupon alone): a write cut anywhere, a byte gone bad or noise in a file gives the newest whole
// state left, never a mix; with neither file whole, the single file of earlier versions. (The
// items' records are left out here: their own test follows.)
TEST_F(EcfSimulado, TheNewestWholeStateIsLoadedWhereverAWriteWasCut) {
    QByteArray a1, b2, a3;
    {
        ECFSimulado ecf(pasta_);
        ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
        a1 = leia("ESTADO_A.TXT");
        ASSERT_TRUE(ecf.vendaItem(itemTeste(1), false).executado());
        ASSERT_TRUE(ecf.programaMoeda(ecf.dados().Moeda).executado());
        b2 = leia("ESTADO_B.TXT");
        ASSERT_TRUE(ecf.vendaItem(itemTeste(2), false).executado());
        ASSERT_TRUE(ecf.programaMoeda(ecf.dados().Moeda).executado());
        a3 = leia("ESTADO_A.TXT");
    }
    ASSERT_EQ(leia("ESTADO_B.TXT"), b2) << "each write leaves the other file alone";
    ASSERT_GT(a3.size(), a1.size());
    const QByteArray legado = ECFSimulado::textoEstado(pasta_);
    ASSERT_TRUE(legado.endsWith("FIM=1\r\n"));
    // The new bytes up to n over the old file, as a write cut there leaves it.
    const auto cortada = [&](qsizetype n) { return a3.left(n) + a1.mid(n); };
    QByteArray estragado = a3;
    estragado[a3.size() - 20] = estragado[a3.size() - 20] == '1' ? '2' : '1';
    std::mt19937 gerador(7);
    QByteArray ruido(a3.size(), Qt::Uninitialized);
    for (char& c : ruido) c = char(gerador());
    struct Caso {
        const char* nome;
        QByteArray a, b, legado;
        int itens;   // -1: a new printer
    };
    const Caso casos[] = {
        {"both whole: the higher sequence", a3, b2, {}, 2},
        {"the same in the other file", a1, b2, {}, 1},
        {"cut in the middle", a3.left(a3.size() / 2), b2, {}, 1},
        {"cut in the opening line", a3.left(20), b2, {}, 1},
        {"new sequence over the old rest", cortada(28), b2, {}, 1},
        {"new opening line over the old rest", cortada(50), b2, {}, 1},
        {"new bytes over half the old", cortada(a1.size() / 2), b2, {}, 1},
        {"new bytes over all the old", cortada(a1.size()), b2, {}, 1},
        {"a byte gone bad", estragado, b2, {}, 1},
        {"noise", ruido, b2, {}, 1},
        {"noise in both", ruido, ruido.left(200), {}, -1},
        {"empty files", "", "", {}, -1},
        {"the first write cut, the old file stays", a1.left(a1.size() - 3), {}, legado, 2},
        {"the old file alone", {}, {}, legado, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* nome : {"ESTADO_A.TXT", "ESTADO_B.TXT", "ESTADO.TXT", "ESTADO_ITENS.TXT"})
            QFile::remove(pasta_ + nome);
        if (!c.a.isNull()) escreva("ESTADO_A.TXT", c.a);
        if (!c.b.isNull()) escreva("ESTADO_B.TXT", c.b);
        if (!c.legado.isNull()) escreva("ESTADO.TXT", c.legado);
        const EstadoECFSimulado e = ECFSimulado(pasta_).dados();
        if (c.itens < 0) {
            EXPECT_EQ(e.COO, 0);
            EXPECT_EQ(e.Documento, DocumentoECF::Livre);
            continue;
        }
        EXPECT_EQ(e.COO, 1);
        EXPECT_EQ(e.Documento, DocumentoECF::Cupom);
        EXPECT_EQ(e.Itens.size(), c.itens);
    }
}

// A printer kept in the single file of earlier versions, or in the new file its writer left
// complete, goes on from it; its first write moves it to the two files for good.
// The opening line of a state file holds no digit: a number looked for in every file of the
// station (a password typed in a test, a card) is never there by chance.
// So does the opening line of each item's record.
TEST_F(EcfSimulado, TheOpeningLineOfAStateHoldsNoDigit) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(ecf.vendaItem(itemTeste(i), false).executado());
        ASSERT_TRUE(ecf.programaMoeda(ecf.dados().Moeda).executado());
        for (const char* nome : {"ESTADO_A.TXT", "ESTADO_B.TXT"}) {
            const QByteArray b = leia(nome);
            const QByteArray linha = b.left(b.indexOf('\n'));
            ASSERT_FALSE(linha.isEmpty()) << nome;
            for (char c : linha) EXPECT_FALSE(c >= '0' && c <= '9') << nome << ": " << linha.constData();
        }
    }
    for (int i = 21; i <= 40; ++i) ASSERT_TRUE(ecf.vendaItem(itemTeste(i), false).executado());
    int registros = 0;
    for (const QByteArray& linha : leia("ESTADO_ITENS.TXT").split('\n')) {
        if (!linha.startsWith("#ITEM")) continue;
        ++registros;
        for (char c : linha) EXPECT_FALSE(c >= '0' && c <= '9') << linha.constData();
    }
    EXPECT_EQ(registros, 20);
}

// The items sold after the newest whole write are each a record of their own: a record cut
// anywhere, a byte gone bad, records out of their order or records of an older whole write give
// the whole write and the whole records before the first bad one, never half an item; the items
// and their sums come back as the live printer holds them.
TEST_F(EcfSimulado, TheItemsSoldAfterTheLastWholeWriteAreLoadedWhereverARecordWasCut) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.programaAliquota(Valor::deInteiro(18), false).executado());
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    const QByteArray a = leia("ESTADO_A.TXT"), b = leia("ESTADO_B.TXT");
    const QByteArray aberto = ECFSimulado::textoEstado(pasta_);
    std::vector<EstadoECFSimulado> depois{ecf.dados()};
    std::vector<qsizetype> fins{0};
    for (int n = 1; n <= 3; ++n) {
        ItemECFSimulado i = itemTeste(n);
        i.aliquota = n == 2 ? "01" : "FF";
        i.descricao = QStringLiteral("ITEM \u00C7\t%1").arg(n);
        i.desconto = n == 3 ? Valor::deInteiro(1) : Valor();
        ASSERT_TRUE(ecf.vendaItem(i, false).executado());
        depois.push_back(ecf.dados());
        fins.push_back(leia("ESTADO_ITENS.TXT").size());
    }
    ASSERT_EQ(leia("ESTADO_A.TXT"), a) << "an item is no whole write";
    ASSERT_EQ(leia("ESTADO_B.TXT"), b);
    const QByteArray registros = leia("ESTADO_ITENS.TXT");
    ASSERT_EQ(registros.size(), fins.back());
    const auto confira = [&](const EstadoECFSimulado& lido, size_t n) {
        const EstadoECFSimulado& viva = depois[n];
        ASSERT_EQ(lido.Itens.size(), viva.Itens.size());
        for (int i = 0; i < lido.Itens.size(); ++i) {
            EXPECT_EQ(lido.Itens[i].codigo, viva.Itens[i].codigo);
            EXPECT_EQ(lido.Itens[i].descricao, QStringLiteral("ITEM \u00C7 %1").arg(i + 1));
            EXPECT_EQ(lido.Itens[i].aliquota, viva.Itens[i].aliquota);
            EXPECT_EQ(lido.Itens[i].total, viva.Itens[i].total);
            EXPECT_EQ(lido.Itens[i].desconto, viva.Itens[i].desconto);
        }
        EXPECT_EQ(lido.GrandeTotal, viva.GrandeTotal);
        EXPECT_EQ(lido.VendaBruta, viva.VendaBruta);
        EXPECT_EQ(lido.Descontos, viva.Descontos);
        EXPECT_EQ(lido.TotalSubstituicao, viva.TotalSubstituicao);
        EXPECT_EQ(lido.Aliquotas[0].totalDia, viva.Aliquotas[0].totalDia);
    };
    // Cut at every byte: the records whole before the cut.
    for (qsizetype corte = 0; corte <= registros.size(); ++corte) {
        SCOPED_TRACE(corte);
        escreva("ESTADO_ITENS.TXT", registros.left(corte));
        size_t inteiros = 0;
        while (inteiros + 1 < fins.size() && fins[inteiros + 1] <= corte) ++inteiros;
        confira(ECFSimulado(pasta_).dados(), inteiros);
    }
    // A byte gone bad in the second record, in its opening line or in its item's line.
    for (const qsizetype onde : {fins[1] + 10, fins[1] + 60, fins[2] - 5}) {
        SCOPED_TRACE(onde);
        QByteArray estragado = registros;
        estragado[onde] = char(estragado[onde] ^ 1);
        escreva("ESTADO_ITENS.TXT", estragado);
        confira(ECFSimulado(pasta_).dados(), 1);
    }
    // The first two records swapped: the first in the file is not the first item.
    escreva("ESTADO_ITENS.TXT",
            registros.mid(fins[1], fins[2] - fins[1]) + registros.left(fins[1]) + registros.mid(fins[2]));
    confira(ECFSimulado(pasta_).dados(), 0);
    // Whole, they follow the whole write they were made after, and its text holds them.
    escreva("ESTADO_ITENS.TXT", registros);
    confira(ECFSimulado(pasta_).dados(), 3);
    const QByteArray texto = ECFSimulado::textoEstado(pasta_);
    EXPECT_TRUE(texto.contains("\nItem.3=3\tITEM \xC7 3\tFF\t")) << texto.constData();
    EXPECT_TRUE(texto.endsWith("FIM=1\r\n"));
    // A newer whole write (the same state put in place) leaves them behind.
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta_, ECFSimulado::textoEstado(pasta_)));
    confira(ECFSimulado(pasta_).dados(), 3);
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta_, aberto));
    escreva("ESTADO_ITENS.TXT", registros);
    confira(ECFSimulado(pasta_).dados(), 0);
    {
        ECFSimulado nova(pasta_);
        ASSERT_TRUE(nova.cancelaCupom().executado());
    }
    escreva("ESTADO_ITENS.TXT", registros);
    const EstadoECFSimulado cancelado = ECFSimulado(pasta_).dados();
    EXPECT_EQ(cancelado.Documento, DocumentoECF::Livre);
    EXPECT_TRUE(cancelado.Itens.isEmpty());
    EXPECT_EQ(cancelado.VendaBruta, depois[0].VendaBruta);
}

// The state's lines in the file's code page, each value on its line: tabs and line ends become
// spaces, a character the code page lacks a question mark; read back, the values come as written.
TEST_F(EcfSimulado, TheStateKeepsEachValueOnItsLineInTheCodePage) {
    const QString nome = QStringLiteral("JOS\u00C9\tDA\r\nSILVA \u20AC\u03A9");
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.abreCupom(QStringLiteral("123"), nome, QStringLiteral("RUA A, 1")).executado());
    ItemECFSimulado i = itemTeste(7);
    i.descricao = QStringLiteral("A\u00C7\u00DACAR\t1KG");
    ASSERT_TRUE(ecf.vendaItem(i, false).executado());
    const QByteArray texto = ECFSimulado::textoEstado(pasta_);
    const struct { const char* linha; } casos[] = {
        {"\nCupomNome=JOS\xC9 DA  SILVA \x80?\r\n"},
        {"\nCupomDocumento=123\r\n"},
        {"\nCupomEndereco=RUA A, 1\r\n"},
        {"\nDocumento=CUPOM\r\n"},
        {"\nItem.1=7\tA\xC7\xDA" "CAR 1KG\t"},
    };
    for (const auto& c : casos) EXPECT_TRUE(texto.contains(c.linha)) << c.linha;
    EXPECT_TRUE(texto.endsWith("\r\nFIM=1\r\n"));
    const EstadoECFSimulado lido = ECFSimulado(pasta_).dados();
    EXPECT_EQ(lido.CupomNome, QStringLiteral("JOS\u00C9 DA  SILVA \u20AC?"));
    ASSERT_EQ(lido.Itens.size(), 1);
    EXPECT_EQ(lido.Itens[0].descricao, QStringLiteral("A\u00C7\u00DACAR 1KG"));
    EXPECT_EQ(lido.Itens[0].total, ecf.dados().Itens[0].total);
    EXPECT_EQ(lido.COO, ecf.dados().COO);
}

TEST_F(EcfSimulado, APrinterOfTheOldSingleFileGoesOn) {
    {
        ECFSimulado ecf(pasta_);
        ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
        ASSERT_TRUE(ecf.vendaItem(itemTeste(1), false).executado());
    }
    const QByteArray legado = ECFSimulado::textoEstado(pasta_);
    for (const char* nome : {"ESTADO.TXT", "ESTADO.TXT.novo"}) {
        SCOPED_TRACE(nome);
        for (const char* n : {"ESTADO_A.TXT", "ESTADO_B.TXT"}) QFile::remove(pasta_ + n);
        escreva(nome, legado);
        {
            ECFSimulado ecf(pasta_);
            ASSERT_EQ(ecf.dados().Itens.size(), 1);
            ASSERT_TRUE(ecf.vendaItem(itemTeste(2), false).executado());
        }
        EXPECT_FALSE(QFile::exists(pasta_ + nome));
        const EstadoECFSimulado e = ECFSimulado(pasta_).dados();
        EXPECT_EQ(e.COO, 1);
        EXPECT_EQ(e.Itens.size(), 2);
    }
    // A new file cut short beside no old one: a new printer rather than half a state.
    for (const char* n : {"ESTADO_A.TXT", "ESTADO_B.TXT"}) QFile::remove(pasta_ + n);
    escreva("ESTADO.TXT.novo", legado.left(40));
    EXPECT_EQ(ECFSimulado(pasta_).dados().COO, 0);
}

// A printer that lives through many writes (items changed in the middle, reductions) and one
// that another took over meanwhile: each load finds the last write, whichever file holds it, and
// the lines kept from earlier writes are what a printer writing afresh would write.
TEST_F(EcfSimulado, EveryLoadFindsTheLastWrite) {
    ECFSimulado ecf(pasta_);
    const auto comoNovo = [&](const ECFSimulado& viva) {
        const EstadoECFSimulado lido = ECFSimulado(pasta_).dados();
        ASSERT_EQ(lido.Itens.size(), viva.dados().Itens.size());
        for (int i = 0; i < lido.Itens.size(); ++i) {
            EXPECT_EQ(lido.Itens[i].codigo, viva.dados().Itens[i].codigo);
            EXPECT_EQ(lido.Itens[i].desconto, viva.dados().Itens[i].desconto);
            EXPECT_EQ(lido.Itens[i].cancelado, viva.dados().Itens[i].cancelado);
        }
        ASSERT_EQ(lido.MemoriaFiscal.size(), viva.dados().MemoriaFiscal.size());
        for (int i = 0; i < lido.MemoriaFiscal.size(); ++i)
            EXPECT_EQ(lido.MemoriaFiscal[i].coo, viva.dados().MemoriaFiscal[i].coo);
        const QByteArray texto = ECFSimulado::textoEstado(pasta_);
        ECFSimulado nova(pasta_);
        EXPECT_TRUE(nova.programaMoeda(nova.dados().Moeda).executado());
        EXPECT_EQ(ECFSimulado::textoEstado(pasta_), texto);
    };
    for (int dia = 0; dia < 3; ++dia) {
        ASSERT_TRUE(ecf.reducaoZ().executado());
        relogio_.avance(24 * 3600 * 1000);
    }
    const EstadoECFSimulado lido = ECFSimulado(pasta_).dados();
    ASSERT_EQ(lido.MemoriaFiscal.size(), 3);
    EXPECT_EQ(lido.MemoriaFiscal[1].movimento, ecf.dados().MemoriaFiscal[1].movimento);
    EXPECT_EQ(lido.MemoriaFiscal[1].data, QDate(2025, 6, 3));
    EXPECT_EQ(lido.DataUltimaReducao, QDate(2025, 6, 4));
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(ecf.vendaItem(itemTeste(n), false).executado());
        EXPECT_EQ(ECFSimulado(pasta_).dados().Itens.size(), n);
    }
    ASSERT_TRUE(ecf.descontoItem(3, Valor::deInteiro(1)).executado());
    ASSERT_TRUE(ecf.cancelaItem(2).executado());
    ASSERT_TRUE(ecf.vendaItem(itemTeste(6), false).executado());
    comoNovo(ecf);
    QByteArray texto = ECFSimulado::textoEstado(pasta_);
    const QByteArray coo = "\nCOO=" + QByteArray::number(ecf.dados().COO) + "\r\n";
    ASSERT_TRUE(texto.contains(coo));
    texto.replace(coo, "\nCOO=70\r\n");
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta_, texto));
    ECFSimulado outra(pasta_);
    EXPECT_EQ(outra.dados().COO, 70);
    EXPECT_EQ(outra.dados().MemoriaFiscal.size(), 3);
    ASSERT_TRUE(outra.cancelaCupom().executado());
    ASSERT_TRUE(outra.reducaoZ().executado());
    const EstadoECFSimulado e = ECFSimulado(pasta_).dados();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_EQ(e.COO, outra.dados().COO);
    EXPECT_GT(e.COO, 70);
    EXPECT_EQ(e.MemoriaFiscal.size(), 4);
    comoNovo(outra);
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

// An item's printed lines come after its command, each whole on its own line and in their order.
TEST_F(EcfSimulado, AnItemsPrintedLinesFollowItsCommandInOrder) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    ItemECFSimulado i = itemTeste(7);
    i.descricao = QStringLiteral("CAF\u00C9");
    i.desconto = Valor::deInteiro(1);
    i.acrescimo = Valor::deInteiro(2);
    ecf.receba("VendeItem 7");
    ASSERT_TRUE(ecf.vendaItem(i, false).executado());
    const QByteArray jornal = leia("JORNAL.TXT");
    const qsizetype comando = jornal.lastIndexOf("CMD VendeItem 7\r\n");
    ASSERT_GE(comando, 0);
    const QList<QByteArray> linhas = jornal.mid(comando).split('\n');
    ASSERT_GE(linhas.size(), 5) << jornal.constData();
    EXPECT_EQ(linhas[1], "IMP 001 7 CAF\xC9\r");
    EXPECT_TRUE(linhas[2].startsWith("IMP 1,000 UN x 7,000 FF ") && linhas[2].endsWith(" 7,00\r")) << linhas[2].constData();
    EXPECT_TRUE(linhas[3].startsWith("IMP   desconto") && linhas[3].endsWith("-1,00\r")) << linhas[3].constData();
    EXPECT_TRUE(linhas[4].startsWith("IMP   acrescimo") && linhas[4].endsWith("+2,00\r")) << linhas[4].constData();
    EXPECT_TRUE(jornal.endsWith("\r\n"));
}

// A folder left alone a while answers for its files at the next command: the switches file made,
// changed or removed and the journal removed or replaced after such a quiet spell are seen at the
// next command all the same.
TEST_F(EcfSimulado, AfterAQuietSpellTheNextCommandSeesTheSwitchesAndTheJournalAsTheyAre) {
    ECFSimulado ecf(pasta_);
    const auto comando = [&](const QString& nome) {
        const ECFSimulado::Comando emCurso(ecf);
        return ecf.receba(nome);
    };
    // Past the folder's last change by more than a clock tick, then a command that looks at it.
    const auto sossego = [&] {
        QThread::msleep(150);
        EXPECT_EQ(comando("SOSSEGO"), FalhaComandoECF::Nenhuma);
    };
    ASSERT_EQ(comando("INICIO"), FalhaComandoECF::Nenhuma);
    sossego();
    EXPECT_EQ(comando("A"), FalhaComandoECF::Nenhuma);
    ASSERT_TRUE(GraveFalhasECF(pasta_, {.erro = true}));
    EXPECT_EQ(comando("B"), FalhaComandoECF::Erro);
    // Written over in place: the folder keeps its time.
    QThread::msleep(150);
    EXPECT_EQ(comando("C"), FalhaComandoECF::Erro);
    escreva("FALHAS.INI", "[Falhas]\r\nNAK=1\r\n");
    EXPECT_EQ(comando("D"), FalhaComandoECF::NAK);
    ASSERT_TRUE(GraveFalhasECF(pasta_, {}));
    EXPECT_EQ(comando("E"), FalhaComandoECF::Nenhuma);
    sossego();
    ASSERT_TRUE(GraveFalhasECF(pasta_, {.falharNoComando = 2}));
    EXPECT_EQ(comando("F"), FalhaComandoECF::Nenhuma);
    EXPECT_EQ(comando("G"), FalhaComandoECF::Erro);
    ASSERT_TRUE(GraveFalhasECF(pasta_, {}));

    sossego();
    EXPECT_EQ(comando("H"), FalhaComandoECF::Nenhuma);
    QFile::remove(pasta_ + "JORNAL.TXT");
    EXPECT_EQ(comando("I"), FalhaComandoECF::Nenhuma);
    EXPECT_EQ(leia("JORNAL.TXT"), "CMD I\r\n");
    sossego();
    escreva("JORNAL.TXT.outro", "ANTES\r\n");
    ASSERT_EQ(std::rename(QFile::encodeName(pasta_ + "JORNAL.TXT.outro").constData(),
                          QFile::encodeName(pasta_ + "JORNAL.TXT").constData()), 0);
    EXPECT_EQ(comando("J"), FalhaComandoECF::Nenhuma);
    EXPECT_EQ(leia("JORNAL.TXT"), "ANTES\r\nCMD J\r\n");
}

TEST_F(EcfSimulado, GarbageInItsFilesIsNoCrash) {
    std::mt19937 gerador(31337);
    std::uniform_int_distribution<int> byte(0, 255), tamanho(0, 3000);
    QByteArray valido;
    {
        ECFSimulado ecf(pasta_);
        ecf.programaAliquota(Valor::deInteiro(18), false);
        ecf.abreCupom({}, {}, {});
        valido = ECFSimulado::textoEstado(pasta_);
    }
    const char* vagas[] = {"ESTADO_A.TXT", "ESTADO_B.TXT"};
    for (int i = 0; i < 120; ++i) {
        QByteArray b = valido;
        // Damaged lines, random bytes, or noise alone.
        for (int k = tamanho(gerador) % 40; k > 0; --k) b[tamanho(gerador) % b.size()] = char(byte(gerador));
        if (i % 3 == 0) {
            b = QByteArray(tamanho(gerador), Qt::Uninitialized);
            for (char& c : b) c = char(byte(gerador));
        }
        // In a state file as it lies, in one whose check holds, in the old single file.
        switch (i % 3) {
        case 0: escreva(vagas[i % 2], b); break;
        case 1: ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta_, b)); break;
        default:
            for (const char* v : vagas) QFile::remove(pasta_ + v);
            escreva("ESTADO.TXT", b);
        }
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

// A closing message line wider than the paper goes on in the next line; none of it is lost.
TEST_F(EcfSimulado, AClosingMessageWiderThanThePaperWraps) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    ASSERT_TRUE(ecf.vendaItem(itemTeste(10), false).executado());
    ASSERT_TRUE(ecf.iniciaFechamento(Valor()).executado());
    ASSERT_TRUE(ecf.efetuaPagamento("Dinheiro", Valor::deInteiro(10)).executado());
    const QString primeira = QString(48, 'A'), resto = QStringLiteral("TRIBUTOS R$ 1,00 FED 0,50 EST 0,50 MUN 0,00 IBPT");
    ASSERT_TRUE(ecf.terminaFechamento(primeira + resto).executado());
    const QStringList jornal = QString::fromLatin1(leia("JORNAL.TXT")).split(QRegularExpression("\r?\n"));
    EXPECT_TRUE(jornal.contains("IMP " + primeira)) << jornal.join('\n').toStdString();
    EXPECT_TRUE(jornal.contains("IMP " + resto)) << jornal.join('\n').toStdString();
}

// The day's books of the printer: VB − CANC − DESC + ACR is what its tax totalizers hold, item
// discounts and surcharges and the closing's adjustment reach every kind of totalizer, a cancelled
// coupon (open or the last one) takes its items off them, and the forms hold what the customers
// left, the change given back.
struct LivroECF {
    Valor vb, canc, desc, acr, t01, ff, ii, nn, dinheiro, cheque;
};

LivroECF LivroDe(const EstadoECFSimulado& e) {
    LivroECF l{e.VendaBruta, e.Cancelamentos, e.Descontos, e.Acrescimos, e.Aliquotas.value(0).totalDia,
               e.TotalSubstituicao, e.TotalIsencao, e.TotalNaoIncidencia};
    for (const TotalizadorECFSimulado& f : e.FormasPagamento) {
        if (f.nome == "Dinheiro") l.dinheiro = f.totalDia;
        if (f.nome == "Cheque") l.cheque = f.totalDia;
    }
    return l;
}

::testing::AssertionResult Fecha(const EstadoECFSimulado& e) {
    Valor totalizadores = e.TotalSubstituicao + e.TotalIsencao + e.TotalNaoIncidencia;
    for (const AliquotaECFSimulada& a : e.Aliquotas) totalizadores += a.totalDia;
    const Valor conta = e.VendaBruta - e.Cancelamentos - e.Descontos + e.Acrescimos;
    if (conta == totalizadores) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "VB " << ValorToTexto(e.VendaBruta).toStdString() << " - CANC "
                                         << ValorToTexto(e.Cancelamentos).toStdString() << " - DESC "
                                         << ValorToTexto(e.Descontos).toStdString() << " + ACR "
                                         << ValorToTexto(e.Acrescimos).toStdString() << " = "
                                         << ValorToTexto(conta).toStdString() << ", totalizers "
                                         << ValorToTexto(totalizadores).toStdString();
}

ItemECFSimulado itemDe(const char* aliquota, const char* quantidade, const char* preco) {
    ItemECFSimulado i;
    i.codigo = QStringLiteral("1");
    i.descricao = QStringLiteral("ITEM");
    i.aliquota = QString::fromLatin1(aliquota);
    i.quantidade = TextoToValor3Dec(QString::fromLatin1(quantidade));
    i.preco = TextoToValor3Dec(QString::fromLatin1(preco));
    return i;
}

Valor V(const char* t) { return TextoToValor(QString::fromLatin1(t)); }

TEST_F(EcfSimulado, TheDaysTotalsAddUpThroughDiscountsCancellationsAndChange) {
    ECFSimulado ecf(pasta_);
    ASSERT_TRUE(ecf.programaAliquota(Valor::deInteiro(18), false).executado());
    ASSERT_TRUE(ecf.programaFormaPagamento("Cheque").executado());

    // One item of each kind, an item discount and a surcharge, a closing discount of 1,90 over
    // 10,00 + 5,00 + 2,50 + 1,50 (net), paid 10,00 by cheque and 10,00 in cash: 2,90 of change.
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("01", "1", "10"), false).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("FF", "2", "2,5"), false).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("II", "1", "3"), false).executado());
    ASSERT_TRUE(ecf.descontoItem(3, V("0,50")).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("NN", "1", "1"), false).executado());
    ASSERT_TRUE(ecf.acrescimoItem(4, V("0,50")).executado());
    EXPECT_TRUE(Fecha(ecf.dados()));
    ASSERT_TRUE(ecf.iniciaFechamento(V("-1,90")).executado());
    ASSERT_TRUE(ecf.efetuaPagamento("Cheque", Valor::deInteiro(10)).executado());
    ASSERT_TRUE(ecf.efetuaPagamento("Dinheiro", Valor::deInteiro(10)).executado());
    ASSERT_TRUE(ecf.terminaFechamento({}).executado());
    // 1,90 over 19,00: 1,00 on the 10,00, 0,50 on the 5,00, 0,25 on the 2,50, 0,15 on the 1,50.
    LivroECF l = LivroDe(ecf.dados());
    EXPECT_EQ(l.vb, V("19,00"));
    EXPECT_EQ(l.desc, V("2,40"));
    EXPECT_EQ(l.acr, V("0,50"));
    EXPECT_EQ(l.t01, V("9,00"));
    EXPECT_EQ(l.ff, V("4,50"));
    EXPECT_EQ(l.ii, V("2,25"));
    EXPECT_EQ(l.nn, V("1,35"));
    EXPECT_EQ(l.cheque, Valor::deInteiro(10));
    EXPECT_EQ(l.dinheiro, V("7,10"));
    EXPECT_TRUE(Fecha(ecf.dados()));

    // The last coupon cancelled: its items leave their totalizers, CANC takes their gross totals,
    // their discounts and surcharge leave DESC and ACR, and the forms give back what they kept.
    ASSERT_TRUE(ecf.cancelaCupom().executado());
    l = LivroDe(ecf.dados());
    EXPECT_TRUE(Fecha(ecf.dados()));
    EXPECT_EQ(l.vb, V("19,00"));
    EXPECT_EQ(l.canc, V("19,00"));
    EXPECT_EQ(l.desc, Valor());
    EXPECT_EQ(l.acr, Valor());
    EXPECT_EQ(l.t01 + l.ff + l.ii + l.nn, Valor());
    EXPECT_EQ(l.dinheiro, Valor());
    EXPECT_EQ(l.cheque, Valor());

    // An item cancelled after its discount, a closing surcharge, then the coupon cancelled while
    // paying: nothing is left of it but VB and CANC.
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("01", "4,891", "7,37"), false).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("NN", "1", "2"), false).executado());
    ASSERT_TRUE(ecf.descontoItem(2, V("0,30")).executado());
    ASSERT_TRUE(ecf.cancelaItem(2).executado());
    EXPECT_TRUE(Fecha(ecf.dados()));
    ASSERT_TRUE(ecf.iniciaFechamento(V("0,95")).executado());
    EXPECT_TRUE(Fecha(ecf.dados()));
    ASSERT_TRUE(ecf.efetuaPagamento("Dinheiro", Valor::deInteiro(5)).executado());
    ASSERT_TRUE(ecf.cancelaCupom().executado());
    l = LivroDe(ecf.dados());
    EXPECT_TRUE(Fecha(ecf.dados()));
    EXPECT_EQ(l.vb - l.canc, Valor());
    EXPECT_EQ(l.desc, Valor());
    EXPECT_EQ(l.acr, Valor());
    EXPECT_EQ(l.t01 + l.nn, Valor());
    EXPECT_EQ(l.dinheiro, Valor());

    // The day as the state keeps it: a printer loaded again finds the same books.
    ASSERT_TRUE(ecf.abreCupom({}, {}, {}).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("FF", "3", "3,33"), false).executado());
    ASSERT_TRUE(ecf.vendaItem(itemDe("01", "1", "0,01"), false).executado());
    ASSERT_TRUE(ecf.iniciaFechamento(V("-0,07")).executado());
    {
        ECFSimulado outra(pasta_);
        ASSERT_TRUE(outra.efetuaPagamento("Dinheiro", Valor::deInteiro(20)).executado());
        ASSERT_TRUE(outra.terminaFechamento({}).executado());
        EXPECT_TRUE(Fecha(outra.dados()));
    }
    ECFSimulado recarregada(pasta_);
    EXPECT_TRUE(Fecha(recarregada.dados()));
    ASSERT_TRUE(recarregada.cancelaCupom().executado());
    EXPECT_TRUE(Fecha(recarregada.dados()));
    l = LivroDe(recarregada.dados());
    EXPECT_EQ(l.vb - l.canc, Valor());
    EXPECT_EQ(l.dinheiro, Valor());
    EXPECT_EQ(l.t01 + l.ff, Valor());
}

TEST_F(EcfSimulado, TheFiscalMemoryRunsOut) {
    ECFSimulado ecf(pasta_);
    for (int dia = 0; dia < 3; ++dia) {
        ASSERT_TRUE(ecf.reducaoZ().executado());
        relogio_.avance(24 * 3600 * 1000);
    }
    // A printer whose memory has room for three reductions: the fourth is refused.
    QByteArray estado = ECFSimulado::textoEstado(pasta_);
    estado.replace("CapacidadeMemoriaFiscal=1825", "CapacidadeMemoriaFiscal=3");
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta_, estado));
    ECFSimulado lotada(pasta_);
    const StatusECF s = lotada.reducaoZ();
    EXPECT_EQ(s.recusa, RecusaECF::MemoriaLotada);
    EXPECT_EQ(s.st2 & 64, 64);
    EXPECT_EQ(lotada.estadoAtual().st2 & 64, 64);
}

}  // namespace

namespace {

// The simulated library in use is the printer of the station's data folder, whichever station the
// process points at now: one pointed at anew gets that station's printer, one pointed at again its
// own printer back.
TEST(BemaFI32Simulada, ThePrinterIsTheDataFoldersOwn) {
    DescarteBemaFI32Simulada();
    EstacaoTemporaria a;
    const QString dadosA = frmMain().PastaDados;
    ASSERT_NE(bemaFI32Simulada(), nullptr);
    EXPECT_EQ(bemaFI32Simulada()->impressora().pasta(), PastaECFSimulado());
    EstacaoTemporaria b;
    ASSERT_NE(frmMain().PastaDados, dadosA);
    EXPECT_EQ(bemaFI32Simulada()->impressora().pasta(), PastaECFSimulado());
    EXPECT_TRUE(bemaFI32Simulada()->impressora().pasta().startsWith(b.pasta()));
    frmMain().definaPastas(a.pasta().chopped(1));
    EXPECT_TRUE(bemaFI32Simulada()->impressora().pasta().startsWith(a.pasta()));
    DescarteBemaFI32Simulada();
}

}  // namespace
