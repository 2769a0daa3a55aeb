// The product tables (Inciso XII and Ato COTEPE ICMS 25/04) of the fixture station: their lines
// as the published layouts lay them, the tax situation of each kind of product, the signature
// checked by OpenSSL, and the screens' checks.
#include "fiscal/legal/tabelas_produtos.h"

#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/legal/forms/frmtabelasprodutos.h"
#include "fiscal/legal/tela_tabelas_produtos.h"
#include "fiscal/mes_legal_teste.h"
#include "printers/impfiscal.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

namespace {

class TabelasProdutos : public MesLegal {
protected:
    ContribuinteTabela contribuinte() { return {frmMain().CNPJ, frmMain().InscricaoEstadual, QStringLiteral("12345"), frmMain().RazaoSocial}; }
    static QStringList semEAD(QStringList l) {
        while (!l.isEmpty() && (l.last().isEmpty() || l.last().startsWith(QLatin1String("EAD")))) l.removeLast();
        return l;
    }
};

bool digitos(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return !s.isEmpty();
}

TEST_F(TabelasProdutos, TheIncisoXIIFileHasATaxpayerLineAndOneSortedLinePerActiveProduct) {
    GraveCadastrosMes();
    QDir().mkpath(frmMain().PastaTemp);
    QString erro;
    ASSERT_TRUE(GereArquivoIncisoXII(contribuinte(), ArquivoIncisoXII(), true, erro)) << erro.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(ArquivoIncisoXII(), ChavePublicaAto1704()));
    // Written with its record in one write: the bytes of the file saved and then signed.
    QStringList linhas;
    ASSERT_TRUE(LinhasIncisoXII(contribuinte(), linhas, erro));
    EXPECT_EQ(BytesDoArquivo(ArquivoIncisoXII()), GravadoEDepoisAssinado(linhas));
    // Unsigned, the lines alone.
    const QString semAssinatura = estacao.pasta() + QStringLiteral("INCISOXII_SEM.TXT");
    ASSERT_TRUE(GereArquivoIncisoXII(contribuinte(), semAssinatura, false, erro)) << erro.toStdString();
    EXPECT_EQ(BytesDoArquivo(semAssinatura), LinhasEmBytes(linhas));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoIncisoXII(), l));
    l = semEAD(l);
    ASSERT_EQ(l.size(), 5);
    // Published layout: P1 CNPJ 3-16, IE 17-30, IM 31-44, name 45-94; P2 CNPJ, code 17-30,
    // description 31-80, unit 81-86, situation 87, rate 88-91, price 92-103; 126 characters.
    EXPECT_EQ(l[0].left(44), QStringLiteral("P1123456780001950623079040081 12345         "));
    QStringList situacoes;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 126) << i;
        if (i == 0) continue;
        EXPECT_TRUE(l[i].startsWith("P212345678000195"));
        EXPECT_TRUE(digitos(l[i].mid(16, 14)) && digitos(l[i].mid(87, 4)) && digitos(l[i].mid(91, 12))) << l[i].toStdString();
        if (i > 1) {
            EXPECT_LT(l[i - 1].compare(l[i], Qt::CaseInsensitive), 0);
        }
        situacoes << l[i].mid(16, 14) + l[i].mid(80, 6).trimmed() + l[i].mid(86, 5) + l[i].mid(91, 12);
    }
    EXPECT_EQ(situacoes, (QStringList{"00000000000200UNS0000000000004000", "00000000000300LT2500000000000619",
                                      "07891000100103UNT1800000000003500", "07894900011517UNF0000000000000350"}));
}

TEST_F(TabelasProdutos, ARateMarkerIsWrittenAsExemptOrUntaxedNotAsARate) {
    GraveCadastrosMes();
    RegProduto p;
    p.grave<"INDEXFIELD">(9);
    p.grave<"CODIGOBARRA">(VL("999"));
    p.grave<"FIGURACAO">(QStringLiteral("ISENTO"));
    p.grave<"ALIQUOTAICMS">(VL("999"));
    ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true), 0);
    p.grave<"INDEXFIELD">(10);
    p.grave<"CODIGOBARRA">(VL("998"));
    p.grave<"ALIQUOTAICMS">(VL("998"));
    ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true), 0);
    QStringList l;
    QString erro;
    ASSERT_TRUE(LinhasIncisoXII(contribuinte(), l, erro));
    QStringList marcas;
    for (const QString& x : l)
        if (x.mid(16, 14).endsWith("99") || x.mid(16, 14).endsWith("98")) marcas << x.mid(86, 5);
    EXPECT_EQ(marcas, (QStringList{"N0000", "I0000"}));
    for (const QString& x : l) EXPECT_EQ(x.size(), 126);
}

TEST_F(TabelasProdutos, TheCotepeTableEndsWithItsCountAndIsSignedForTheFiscalMenu) {
    GraveCadastrosMes();
    QString erro, caminho;
    ASSERT_TRUE(GereArquivoCotepe2504(estacao.pasta(), QStringLiteral("COTEPE"), true, erro, &caminho)) << erro.toStdString();
    EXPECT_EQ(caminho, estacao.pasta() + QStringLiteral("COTEPE.TXT"));
    EXPECT_TRUE(EADConfereOpenSSL(caminho, ChavePublicaAto1704()));
    QStringList linhas;
    ASSERT_TRUE(LinhasCotepe2504(ContribuinteDaEmpresa(), linhas, erro));
    EXPECT_EQ(BytesDoArquivo(caminho), GravadoEDepoisAssinado(linhas));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(caminho, l));
    l = semEAD(l);
    ASSERT_EQ(l.size(), 6);
    EXPECT_TRUE(l.first().startsWith("P112345678000195"));
    EXPECT_EQ(l.last(), QStringLiteral("P9123456780001950623079040081 000004"));
    for (int i = 2; i < 5; ++i) EXPECT_LE(l[i - 1].mid(16, 15), l[i].mid(16, 15));
    // The service taxed by ISS: "S" and its rate.
    EXPECT_EQ(l[1].mid(16, 14) + l[1].mid(86, 5), QStringLiteral("00000000000200S0500"));
}

TEST_F(TabelasProdutos, WithoutTheProductFileNothingIsWrittenAndTheOperatorIsTold) {
    QDir().mkpath(frmMain().PastaTemp);
    QString erro;
    EXPECT_FALSE(GereArquivoIncisoXII(contribuinte(), ArquivoIncisoXII(), true, erro));
    EXPECT_EQ(erro, QStringLiteral("Nenhum produto foi cadastrado até o momento!"));
    EXPECT_FALSE(QFile::exists(ArquivoIncisoXII()));
    EXPECT_FALSE(GereArquivoCotepe2504(estacao.pasta(), QStringLiteral("COTEPE"), true, erro));
    EXPECT_EQ(erro, QStringLiteral("Nenhum produto foi cadastrado até o momento!"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + QStringLiteral("COTEPE.TXT")));
}

TEST_F(TabelasProdutos, TheScreensCheckTheirEntriesFirst) {
    GraveCadastrosMes();
    TelaIncisoXII inciso;
    inciso.Exiba();
    inciso.IM = QStringLiteral("0");
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(inciso.Processe());
        EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Informe a Inscrição Municipal do contribuinte!"));
    }
    EXPECT_FALSE(QFile::exists(ArquivoIncisoXII()));
    TelaCotepe2504 cotepe;
    cotepe.Path = estacao.pasta() + QStringLiteral("NAOEXISTE");
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(cotepe.btnOkClick());
        EXPECT_EQ(cotepe.campoComFoco, QStringLiteral("Path"));
    }
    EXPECT_FALSE(TelaCotepe2504::TeclaAceitaNome(u'-'));
    EXPECT_TRUE(TelaCotepe2504::TeclaAceitaNome(u'ç'));
    EXPECT_FALSE(TelaCotepe2504::TeclaAceitaNome(QChar(8)));
}

TEST_F(TabelasProdutos, TheWindowsFit) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmArquivoEletronicoIncisoXII_Main inciso;
        DimensioneJanela(&inciso, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&inciso), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&inciso), QStringList());
        TfrmArquivoMagnetico_Cotepe2504 cotepe;
        DimensioneJanela(&cotepe, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&cotepe), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&cotepe), QStringList());
    }
}

}  // namespace
