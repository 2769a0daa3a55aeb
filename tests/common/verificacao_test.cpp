#include "common/verificacao.h"

#include "common/codec.h"
#include "common/texto.h"
#include "common/verificacao_constantes.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

#include <random>

namespace K = ConstantesVerificacao;

// Values stored on every station depend on these results: a change of any constant must fail
// here before it reaches a station.
TEST(CodigosVerificacao, ResultadosFixos) {
    const QChar thorn(0xFE);
    const QChar ignoradoSenha(K::SenhaFuncionarioIgnorado);
    const struct {
        const char* rotulo;
        QString obtido;
        QString esperado;
    } casos[] = {
        {"controle vazio", ReturnCodigoControle("", 3, 7), "0"},
        {"controle A", ReturnCodigoControle("A", 3, 7), "366445345802880312"},
        {"controle PEMU", ReturnCodigoControle("PEMU", 3, 7), "970921253085295032"},
        {"controle PEMU padrao", ReturnCodigoControle("PEMU", 0, 0), "437088891690805166"},
        {"controle acentos", ReturnCodigoControle("Ação", 3, 7), "832028100109581"},
        {"antigo vazio", ReturnCodigoControleAntigo("", 3, 7), "0"},
        {"antigo PEMU", ReturnCodigoControleAntigo("PEMU", 3, 7), "283892413667502"},
        {"numerico PEMU", QString::number(ReturnCodigoNumericoTexto("PEMU")), "8529503"},
        {"numerico Ação", QString::number(ReturnCodigoNumericoTexto("Ação")), "7381481"},
        {"numerico A", QString::number(ReturnCodigoNumericoTexto("A")), "288031"},
        {"verificador 1", ReturnCodigoVerificador("PEMU", 1), "8"},
        {"verificador 2", ReturnCodigoVerificador("PEMU", 2), "18"},
        {"verificador 8", ReturnCodigoVerificador("PEMU", 8), "16696618"},
        {"verificador numero", ReturnCodigoVerificador("123456", 2), "79"},
        {"hash texto", QString::number(ReturnHashTexto("PEMU")), "1097276176"},
        {"codigo senha", QString::number(ReturnCodigoSenha("PEMU")), "815862673"},
        {"codigo senha 123456", QString::number(ReturnCodigoSenha("123456")), "637427300"},
        {"hash senha exportacao", ReturnHashSenha("PEMU", thorn, 1234), "RO3AVUFDLD"},
        {"hash senha funcionario",
         ReturnHashSenha("PEMU", ignoradoSenha, K::SenhaFuncionarioDivisor), "PPL31JR9DJ"},
        {"hash senha vazio", ReturnHashSenha("", thorn, 1234), "4UIH5VEX5H"},
        {"parceiro", DeriveCodigoParceiroFidelidade("PEMU"), "7A3352M79K9AD29XWKP2M22PAZ5HX2WR"},
        {"varnel", DeriveCodigoEncerranteVarnel("PEMU"), "TF8873VT646FG36CL4Y3V33YFB7NC3LE"},
        {"embaralhe", EmbaralheTexto("PEMU", 10), "TJPZ"},
        {"embaralhe digitos", EmbaralheTexto("123456", 10), "809277"},
        {"embaralhe com controle", EmbaralheTextoComControle("senha123"), "eoznf09467392"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.rotulo;
}

TEST(CodigosVerificacao, RegrasDeEntrada) {
    // Parameters of 0 or less count as 1 and 2.
    EXPECT_EQ(ReturnCodigoControle("PEMU", 0, 0), ReturnCodigoControle("PEMU", 1, 2));
    EXPECT_EQ(ReturnCodigoControle("PEMU", -5, -1), ReturnCodigoControle("PEMU", 1, 2));
    EXPECT_NE(ReturnCodigoControle("PEMU", 3, 7), ReturnCodigoControle("PEMU", 7, 3));
    EXPECT_NE(ReturnCodigoControle("PEMU", 3, 7), ReturnCodigoControleAntigo("PEMU", 3, 7));
    // Record check values ignore case, accented letters included.
    EXPECT_EQ(ReturnCodigoNumericoTexto("ação"), ReturnCodigoNumericoTexto("AÇÃO"));
    EXPECT_EQ(ReturnCodigoNumericoTexto(""), 0);
    EXPECT_EQ(ReturnHashTexto("pemu"), ReturnHashTexto("PEMU"));
    EXPECT_EQ(ReturnHashTexto(""), 1);
    // Password code: the first ten characters without trailing blanks.
    EXPECT_EQ(ReturnCodigoSenha("PEMU   "), ReturnCodigoSenha("PEMU"));
    EXPECT_EQ(ReturnCodigoSenha("ABCDEFGHIJKL"), ReturnCodigoSenha("ABCDEFGHIJ"));
    EXPECT_NE(ReturnCodigoSenha("pemu"), ReturnCodigoSenha("PEMU"));
    EXPECT_EQ(ReturnCodigoSenha(""), 0);
    EXPECT_EQ(ReturnCodigoSenha("   "), 0);
    // The ignored character takes no part in the digest.
    EXPECT_EQ(ReturnHashSenha(QString::fromUtf8("þPEþMUþ"), QChar(0xFE), 1234),
              ReturnHashSenha("PEMU", QChar(0xFE), 1234));
    EXPECT_NE(ReturnHashSenha("PEMU", QChar(0xFE), 1234), ReturnHashSenha("PEMU", QChar(0xFE), 1235));
}

// A record's check number is the seven digits before the last of the check text of its fields in
// capitals: long record texts, accents and bytes above 127 included.
TEST(CodigosVerificacao, NumeroDeRegistroSaiDoTextoDeControle) {
    const QString textos[] = {
        QStringLiteral("1"),
        QStringLiteral("zz"),
        QStringLiteral("-12345678900000"),
        QStringLiteral("-1110000101000789100000002550PRODUTO 1234 ÇÃO"),
        QStringLiteral("-12310000178910000000002551,0001,00018,0034,000,000 0,00000,0000,000,0000,000PRODUTO "
                       "DE TESTE COM ACENTUAÇÃO ÉÍÓÚ ± ° ª BE0910101000112233FF"),
        QString(300, QChar(u'9')),
        QString(97 * 3, QChar(0xE9)),
    };
    for (const QString& t : textos) {
        const QString controle = ReturnCodigoControle(UpperCaseAcentuado(t), K::NumericoP1, K::NumericoP2);
        ASSERT_GE(controle.size(), 10) << t.toStdString();
        EXPECT_EQ(ReturnCodigoNumericoTexto(t), controle.mid(controle.size() - 8, 7).toInt()) << t.toStdString();
    }
}

TEST(CodigosVerificacao, CodigoVerificadorTemOsDigitosPedidos) {
    const struct { QString texto; int digitos; int tamanho; } casos[] = {
        {"PEMU", 0, 1}, {"PEMU", -3, 1}, {"PEMU", 1, 1}, {"PEMU", 5, 5}, {"PEMU", 8, 8}, {"PEMU", 12, 8},
        {"", 3, 3}, {"", 0, 1},
    };
    for (const auto& c : casos) {
        const QString codigo = ReturnCodigoVerificador(c.texto, c.digitos);
        EXPECT_EQ(codigo.size(), c.tamanho) << c.texto.toStdString() << " " << c.digitos;
        for (QChar ch : codigo) EXPECT_TRUE(ch.isDigit());
        if (c.texto.isEmpty()) {
            EXPECT_EQ(codigo, QString(c.tamanho, u'0'));
        }
    }
    // Any single changed digit of a voucher number changes its check digit.
    const QString numero = "12345678901234";
    const QString digito = ReturnCodigoVerificador(numero, 1);
    for (int i = 0; i < numero.size(); ++i) {
        for (char d = '0'; d <= '9'; ++d) {
            if (numero[i] == QChar(d)) continue;
            QString outro = numero;
            outro[i] = QChar(d);
            EXPECT_NE(ReturnCodigoVerificador(outro, 1), digito) << i << " " << d;
        }
    }
}

TEST(CodigosVerificacao, SenhaNuncaPassaDeDezCaracteres) {
    for (const QString& s : {QString("a"), QString("senha longa demais para o campo"), QString("ÇÃÕ")}) {
        EXPECT_LE(QString::number(ReturnCodigoSenha(s)).size(), 10);
        const QString hash = ReturnHashSenha(s, QChar(K::SenhaFuncionarioIgnorado), K::SenhaFuncionarioDivisor);
        EXPECT_EQ(hash.size(), 10);
        for (QChar c : hash) EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'Z')) << hash.toStdString();
    }
}

TEST(CodigosVerificacao, SomasEDigestos) {
    EXPECT_EQ(ReturnSomaPonderada(""), 0);
    EXPECT_EQ(ReturnSomaPonderada("PEMU"), 80 * 1 + 69 * 2 + 77 * 3 + 85 * 4);
    EXPECT_EQ(ReturnSomaPonderada(QString::fromUtf8("é")), 0xE9);
    EXPECT_EQ(MD5Texto(""), "");
    EXPECT_EQ(MD5Texto("123456"), "e10adc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(MD5Texto("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Windows-1252 bytes: "é" is the single byte E9.
    EXPECT_EQ(MD5Texto(QString::fromUtf8("é")), "3406877694691ddd1dfb0aca54681407");
    EXPECT_EQ(DeriveCodigoParceiroFidelidade(""), "");
    EXPECT_NE(DeriveCodigoParceiroFidelidade("PEMU"), DeriveCodigoEncerranteVarnel("PEMU"));
}

TEST(CodigosCaracteres, TextoECodigos) {
    const struct { QString texto; QString codigos; QString excetoLetras; } casos[] = {
        {"AB", "065066", "AB"},
        {"A-1", "065045049", "A045049"},
        {"", "", ""},
        {QString::fromUtf8("þç"), "254231", "254231"},
        {"z Z", "122032090", "z032Z"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoToCodigos(c.texto), c.codigos) << c.texto.toStdString();
        EXPECT_EQ(CodigosToTexto(c.codigos), c.texto) << c.texto.toStdString();
        EXPECT_EQ(TextoToCodigosExcetoLetras(c.texto), c.excetoLetras) << c.texto.toStdString();
    }
    // An incomplete last group is dropped.
    EXPECT_EQ(CodigosToTexto("06506"), "A");
}

TEST(Embaralhadores, IdaEVolta) {
    const QString textos[] = {"", "senha", "Senha 123 ; = [x] þ", QString::fromUtf8("Ação é"), "ZZZ999zzz"};
    for (const QString& t : textos) {
        for (int largura : {0, 1, 10, 30, -7, 100000}) {
            const QString e = EmbaralheTexto(t, largura);
            EXPECT_EQ(e.size(), t.size());
            EXPECT_EQ(DesembaralheTexto(e, largura), t) << t.toStdString() << " " << largura;
        }
    }
    // Letters and digits never stay in place, and no separator is ever produced.
    const QString e = EmbaralheTexto("AAAA0000aaaa", 10);
    for (int i = 0; i < 12; ++i) EXPECT_NE(e[i], QString("AAAA0000aaaa")[i]);
    EXPECT_EQ(EmbaralheTexto("; = [ ] þ", 3), "; = [ ] þ");
}

TEST(Embaralhadores, FormaLongaIgnoraALarguraEConfereOsControles) {
    const QString a = EmbaralheTextoComControleLargo("quillbend", 10);
    const QString b = EmbaralheTextoComControleLargo("quillbend", 30);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.size(), 3 * K::LargoLetras + 3 * 9 + 10);
    for (QChar c : a) EXPECT_TRUE(c.isDigit());
    QString texto;
    EXPECT_TRUE(DesembaralheTextoComControle(a, 10, texto));
    EXPECT_EQ(texto, "quillbend");
    EXPECT_TRUE(DesembaralheTextoComControle(b, 0, texto));
    EXPECT_EQ(texto, "quillbend");
    // Upper-cased by a settings reader it is still the same text: digits only.
    EXPECT_EQ(a.toUpper(), a);

    QString vazio;
    EXPECT_TRUE(DesembaralheTextoComControle(EmbaralheTextoComControleLargo("", 0), 0, vazio));
    EXPECT_EQ(vazio, "");

    const struct { const char* rotulo; QString entrada; } corrompidos[] = {
        {"um digito trocado", QString(a).replace(20, 1, a[20] == u'1' ? "2" : "1")},
        {"controle externo", a.left(a.size() - 1) + (a.back() == u'1' ? "2" : "1")},
        {"curto", a.left(12)},
        {"letra", QString(a).replace(15, 1, "X")},
        {"vazio", ""},
    };
    for (const auto& c : corrompidos) {
        texto = "sobra";
        EXPECT_FALSE(DesembaralheTextoComControle(c.entrada, 0, texto)) << c.rotulo;
        EXPECT_TRUE(texto.isEmpty()) << c.rotulo;
    }
}

TEST(CifraLinhas, IdaEVolta) {
    const QStringList origem = {"CHAVE=valor", "", QString::fromUtf8("Ação þ é ; [x]"), QString(300, u'x')};
    QStringList cifradas, decifradas;
    ASSERT_TRUE(CriptografeLinhas(origem, cifradas, 200));
    ASSERT_EQ(cifradas.size(), origem.size());
    for (int i = 0; i < cifradas.size(); ++i) {
        for (QChar c : cifradas[i]) ASSERT_TRUE(c.isDigit());
        EXPECT_GE(cifradas[i].size(), 200);
    }
    EXPECT_EQ(cifradas[3].size(), 6 + 3 * 300);  // longer than the width: not padded
    ASSERT_TRUE(DescriptografeLinhas(cifradas, decifradas));
    EXPECT_EQ(decifradas, origem);

    // The same lines twice give other digits: random digits are mixed in.
    QStringList outra;
    CriptografeLinhas(origem, outra, 200);
    EXPECT_NE(outra, cifradas);
    ASSERT_TRUE(DescriptografeLinhas(outra, decifradas));
    EXPECT_EQ(decifradas, origem);
}

TEST(CifraLinhas, LinhasEstranhasSaoRecusadas) {
    QStringList destino;
    for (const QString& ruim : {QString("12345"), QString("12a456789"), QString("009999")}) {
        EXPECT_FALSE(DescriptografeLinhas({ruim}, destino)) << ruim.toStdString();
    }
}

TEST(CifraLinhas, LinhaLongaDemaisAvisaEPara) {
    OperadorRoteirizado op;
    op.responda(mrOk);
    QStringList destino;
    EXPECT_FALSE(CriptografeLinhas({"curta", QString(3332, u'x'), "depois"}, destino, 0));
    EXPECT_EQ(destino.size(), 1);
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_EQ(op.pedidos()[0].texto, "Tamanho de linha inválido para criptografia");
    EXPECT_EQ(op.pedidos()[0].tipo, TipoPedido::Informacao);
    // 3331 bytes is the longest line that fits.
    EXPECT_TRUE(CriptografeLinhas({QString(3331, u'x')}, destino, 0));
    EXPECT_EQ(destino[0].size(), 9999);
}

// The record check of stored bytes (every product of a catalogue walk) gives what the check of
// their text gives, at every length: short, the side-by-side stretches from 32 bytes, the
// products' widest (512) and past it; capitals, accented and small letters, digits and signs.
TEST(CodigosVerificacao, TheNumberOfStoredBytesIsTheNumberOfTheirText) {
    QByteArray alfabeto;
    for (int c = 0x20; c < 0x7F; ++c) alfabeto += char(c);
    for (int c = 0xC0; c < 0xFF; ++c)
        if (c != 0xDF) alfabeto += char(c);
    std::mt19937 sorte(132);
    int casos = 0;
    for (int n = 1; n <= 600; n += (n < 80 || (n > 500 && n < 530)) ? 1 : 7)
        for (int vez = 0; vez < 8; ++vez) {
            QByteArray b(n, ' ');
            for (char& c : b) c = alfabeto[qsizetype(sorte() % uint32_t(alfabeto.size()))];
            ASSERT_EQ(ReturnCodigoNumericoBytes(b), ReturnCodigoNumericoTexto(Codec::deWin1252(b))) << n << " bytes";
            ++casos;
        }
    EXPECT_GT(casos, 1000);
    EXPECT_EQ(ReturnCodigoNumericoBytes("PEMU"), 8529503);
    EXPECT_EQ(ReturnCodigoNumericoBytes(Codec::paraWin1252(QStringLiteral("Ação"))), 7381481);
    EXPECT_EQ(ReturnCodigoNumericoBytes("a"), 288031);
    EXPECT_EQ(ReturnCodigoNumericoBytes(""), 0);
}
