// Coupon files whose end a power cut tore, found at start: each is kept aside as found, cut after
// its last sound record and filled again from this terminal's coupon rows, and the operator is
// told; without the database the note brings the rebuild back at the next start.
#include "cupom_teste.h"

#include "coupon/arquivos_cupom_rasgados.h"
#include "coupon/fechamento_cupom.h"
#include "data/bd.h"

#include <QFile>

namespace {

class ArquivosRasgados : public CupomTeste {
protected:
    // Two coupons of five items each, stored as a sale stores them.
    void graveDoisCupons() { graveCupons({1234, 1235}); }
    static void escreva(const QString& nome, const QByteArray& conteudo) {
        QFile f(caminho(frmMain().PastaPDV, nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
    }
};

TEST_F(ArquivosRasgados, ArquivoCortadoOuComUltimoRegistroDanificadoERefeitoDoBancoEAvisado) {
    graveDoisCupons();
    const QByteArray cupons = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT");
    ASSERT_EQ(cupons.size(), 2 * 344);
    ASSERT_EQ(itens.size(), 10 * 308);
    struct Caso {
        const char* arquivo;
        int cortados;       // bytes cut off its end
        bool danificado;    // the last record's bytes scribbled over instead
    };
    for (const Caso& c : {Caso{"CUPOM.DAT", 3, false}, Caso{"CUPOM.DAT", 17, false}, Caso{"CUPOM.DAT", 344 + 17, false},
                          Caso{"CUPOM.DAT", 0, true}, Caso{"CUPOM_PRODUTOS.DAT", 3, false},
                          Caso{"CUPOM_PRODUTOS.DAT", 17, false}, Caso{"CUPOM_PRODUTOS.DAT", 3 * 308 + 100, false},
                          Caso{"CUPOM_PRODUTOS.DAT", 0, true}}) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + std::to_string(c.cortados));
        const QString nome = QString::fromLatin1(c.arquivo);
        QByteArray estragado = nome == "CUPOM.DAT" ? cupons : itens;
        if (c.danificado) estragado.replace(estragado.size() - 60, 40, QByteArray(40, '\xEE'));
        estragado.chop(c.cortados);
        escreva(nome, estragado);
        operador_.textos.clear();
        RefacaArquivosCupomRasgados();
        EXPECT_EQ(bytes("CUPOM.DAT"), cupons);
        EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT"), itens);
        EXPECT_EQ(bytes(nome + "_0001"), estragado);
        ASSERT_EQ(operador_.textos.size(), 1);
        EXPECT_TRUE(operador_.textos[0].contains(nome + ": ")) << operador_.textos[0].toStdString();
        EXPECT_TRUE(operador_.textos[0].contains("foram refeitos a partir do banco de dados")) << operador_.textos[0].toStdString();
        EXPECT_FALSE(QFile::exists(ArquivoRefazerCupons()));
        QFile::remove(caminho(frmMain().PastaPDV, nome + "_0001"));
    }
    // Sound files: nothing is said and nothing is kept aside.
    operador_.textos.clear();
    RefacaArquivosCupomRasgados();
    EXPECT_TRUE(operador_.textos.isEmpty());
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaPDV, "CUPOM.DAT_0001")));
}

// The database out of reach at the start that finds the tear: the file is cut (the copy keeps what
// was there), the operator told the coupons wait, and the next start with the database writes them.
TEST_F(ArquivosRasgados, SemBancoOsCuponsFicamAnotadosParaOProximoInicio) {
    graveDoisCupons();
    const QByteArray itens = bytes("CUPOM_PRODUTOS.DAT");
    escreva("CUPOM_PRODUTOS.DAT", itens.left(itens.size() - 17));
    frmMain().BDServerConectado = false;
    operador_.textos.clear();
    RefacaArquivosCupomRasgados();
    ASSERT_EQ(operador_.textos.size(), 1);
    EXPECT_TRUE(operador_.textos[0].contains("NÃO puderam ser refeitos")) << operador_.textos[0].toStdString();
    EXPECT_TRUE(operador_.textos[0].contains("próximo início")) << operador_.textos[0].toStdString();
    EXPECT_TRUE(QFile::exists(ArquivoRefazerCupons()));
    EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT").size(), 9 * 308);
    frmMain().BDServerConectado = true;
    operador_.textos.clear();
    RefacaArquivosCupomRasgados();
    EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT"), itens);
    EXPECT_FALSE(QFile::exists(ArquivoRefazerCupons()));
    ASSERT_EQ(operador_.textos.size(), 1);
    EXPECT_TRUE(operador_.textos[0].contains("foram refeitos a partir do banco de dados")) << operador_.textos[0].toStdString();
}

// The coupon cut off is not among this terminal's rows: the operator is told the cut records are
// only in the copy, never that the file was rebuilt.
TEST_F(ArquivosRasgados, CorteQueOBancoNaoRefazEDitoComoTal) {
    graveDoisCupons();
    const QByteArray cupons = bytes("CUPOM.DAT");
    rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
         {"UPDATE CUPOM_MAIN SET IDCOPIA = 9 WHERE INDEXFIELD = (SELECT MAX(INDEXFIELD) FROM CUPOM_MAIN)"});
    escreva("CUPOM.DAT", cupons.left(cupons.size() - 17));
    operador_.textos.clear();
    RefacaArquivosCupomRasgados();
    EXPECT_EQ(bytes("CUPOM.DAT"), cupons.left(344));
    EXPECT_EQ(bytes("CUPOM.DAT_0001"), cupons.left(cupons.size() - 17));
    ASSERT_EQ(operador_.textos.size(), 1);
    EXPECT_TRUE(operador_.textos[0].contains("os registros cortados estão somente na cópia guardada"))
        << operador_.textos[0].toStdString();
    EXPECT_FALSE(operador_.textos[0].contains("foram refeitos")) << operador_.textos[0].toStdString();
}

}  // namespace
