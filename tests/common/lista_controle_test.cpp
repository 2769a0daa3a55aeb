#include "common/lista_controle.h"

#include "common/verificacao.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/linhas_texto.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList linhasNumeradas(int quantidade) {
    QStringList l;
    for (int i = 1; i <= quantidade; ++i) l << QStringLiteral("LINHA %1=valor").arg(i);
    return l;
}

QString textoComCRLF(const QStringList& linhas) {
    QString t;
    for (const QString& l : linhas) t += l + "\r\n";
    return t;
}

QStringList linhasDoArquivo(const QByteArray& bytes) {
    QStringList l = QString::fromLatin1(bytes).split("\r\n");
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace

TEST(ListaComControle, LinhasDeControleNoLugarCerto) {
    const struct { int linhas; int posicao; } casos[] = {
        {1, 16}, {3, 16}, {15, 16}, {16, 16}, {17, 17}, {50, 50}, {99, 99},
        {100, 1}, {101, 1}, {102, 2}, {120, 20}, {199, 99}, {200, 1},
    };
    for (const auto& c : casos) {
        EstacaoTemporaria estacao;
        const QStringList dados = linhasNumeradas(c.linhas);
        ASSERT_TRUE(SalveListaComControle(dados, estacao.pasta() + "LISTA.TXT", 4, 15));
        const QStringList arquivo = linhasDoArquivo(estacao.leia("LISTA.TXT"));
        ASSERT_EQ(arquivo.size(), c.linhas + 2);
        const QString controle = ReturnCodigoControle(textoComCRLF(dados), 4, 15);
        const QString primeira = arquivo[c.linhas];
        EXPECT_EQ(primeira.size(), 100 + controle.size());
        EXPECT_EQ(primeira.indexOf(controle), c.posicao - 1) << c.linhas;
        EXPECT_EQ(arquivo[c.linhas + 1], ReturnCodigoControle(primeira, 4, 15));
        for (QChar ch : primeira) EXPECT_TRUE(ch.isDigit());

        QStringList lida;
        EXPECT_TRUE(CarregueListaComControle(estacao.pasta() + "LISTA.TXT", lida, 4, 15)) << c.linhas;
        EXPECT_EQ(lida, dados);
    }
}

TEST(ListaComControle, ConferenciaDoArquivo) {
    const QStringList dados = {"CHAVE=1", QString::fromUtf8("NOME=José"), "þ1þþ2þ"};
    EstacaoTemporaria estacao;
    ASSERT_TRUE(SalveListaComControle(dados, estacao.pasta() + "LISTA.TXT", 4, 15));
    const QByteArray certo = estacao.leia("LISTA.TXT");
    QByteArray trocado = certo;
    trocado[2] = 'X';
    const struct {
        const char* rotulo;
        QByteArray bytes;
        int p1, p2;
        bool aceito;
    } casos[] = {
        {"como foi salvo", certo, 4, 15, true},
        {"outros parametros", certo, 15, 4, false},
        {"um caractere trocado", trocado, 4, 15, false},
        {"linhas em branco depois", certo + "\r\n  \r\n", 4, 15, true},
        {"linha de dados a mais", "X\r\n" + certo, 4, 15, false},
        {"sem a ultima linha", certo.left(certo.lastIndexOf("\r\n", certo.size() - 3) + 2), 4, 15, false},
        {"uma linha so", "123\r\n", 4, 15, false},
        {"vazio", "", 4, 15, false},
    };
    for (const auto& c : casos) {
        estacao.escreva("CONFERE.TXT", c.bytes);
        QStringList lida{"lixo"};
        const bool aceito = CarregueListaComControle(estacao.pasta() + "CONFERE.TXT", lida, c.p1, c.p2);
        EXPECT_EQ(aceito, c.aceito) << c.rotulo;
        if (aceito) {
            EXPECT_EQ(lida, dados) << c.rotulo;
        }
    }
    QStringList lida;
    EXPECT_FALSE(CarregueListaComControle(estacao.pasta() + "NAO_EXISTE.TXT", lida, 4, 15));
    EXPECT_FALSE(CarregueListaComControleTentativas(estacao.pasta() + "NAO_EXISTE.TXT", lida, 4, 0, 15));
    // Written by the back office under another case of the name.
    estacao.escreva("wc6169042.pemu", certo);
    EXPECT_TRUE(CarregueListaComControle(estacao.pasta() + "WC6169042.PEMU", lida, 4, 15));
    EXPECT_TRUE(CarregueListaComControleTentativas(estacao.pasta() + "WC6169042.PEMU", lida, 4, 0, 15));
}

TEST(ListaComControle, FormaAntigaAceitaNaLeitura) {
    EstacaoTemporaria estacao;
    const QStringList dados = linhasNumeradas(3);
    // The last line in the older form, the data check in the current one.
    QString primeira = QString(100, u'5');
    primeira.insert(15, ReturnCodigoControle(textoComCRLF(dados), 4, 15));
    estacao.escreva("ANTIGO.TXT", linhasCRLF(dados + QStringList{primeira, ReturnCodigoControleAntigo(primeira, 4, 15)}));
    QStringList lida;
    EXPECT_TRUE(CarregueListaComControle(estacao.pasta() + "ANTIGO.TXT", lida, 4, 15));
    EXPECT_EQ(lida, dados);

    // A file written whole in the older form.
    ASSERT_TRUE(SalveListaComControleAntigo(dados, estacao.pasta() + "TODO_ANTIGO.TXT", 4, 15));
    EXPECT_TRUE(CarregueListaComControle(estacao.pasta() + "TODO_ANTIGO.TXT", lida, 4, 15));
    EXPECT_EQ(lida, dados);
    QStringList naMemoria = linhasDoArquivo(estacao.leia("TODO_ANTIGO.TXT"));
    EXPECT_FALSE(VerifiqueControleLista(naMemoria, 4, 15));  // current form only
}

TEST(ListaComControle, SalvarNaoMudaALista) {
    EstacaoTemporaria estacao;
    const QStringList dados = linhasNumeradas(3);
    QStringList lista = dados;
    ASSERT_TRUE(SalveListaComControle(lista, estacao.pasta() + "A.TXT", 4, 15));
    ASSERT_TRUE(SalveListaComControle(lista, estacao.pasta() + "B.TXT", 4, 15));
    EXPECT_EQ(lista, dados);
    EXPECT_EQ(linhasDoArquivo(estacao.leia("A.TXT")).mid(0, 3), linhasDoArquivo(estacao.leia("B.TXT")).mid(0, 3));
    EXPECT_FALSE(SalveListaComControle({}, estacao.pasta() + "C.TXT", 4, 15));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "C.TXT"));
    EXPECT_FALSE(SalveListaComControle(dados, estacao.pasta() + "NAO/EXISTE/D.TXT", 4, 15));
}

TEST(ListaComControle, ArquivoGrandeToleraControleCortado) {
    EstacaoTemporaria estacao;
    const QStringList dados = linhasNumeradas(30000);  // well over 400000 bytes
    const QString controle = ReturnCodigoControle(textoComCRLF(dados), 4, 15);
    ASSERT_GT(controle.size(), 9);
    // The data check cut to `corte` digits followed by digits that differ from the rest of it.
    const auto arquivoCom = [&](qsizetype corte) {
        QString primeira = QString(100, u'0');
        QString parte = controle.left(corte);
        parte += controle[corte] == u'9' ? u'8' : u'9';
        primeira.insert(0, parte);  // 30000 lines: at the start
        return linhasCRLF(dados + QStringList{primeira, ReturnCodigoControle(primeira, 4, 15)});
    };
    QStringList lida;
    estacao.escreva("GRANDE.TXT", arquivoCom(7));
    EXPECT_TRUE(CarregueListaComControle(estacao.pasta() + "GRANDE.TXT", lida, 4, 15));
    EXPECT_EQ(lida.size(), 30000);
    estacao.escreva("GRANDE.TXT", arquivoCom(6));
    EXPECT_FALSE(CarregueListaComControle(estacao.pasta() + "GRANDE.TXT", lida, 4, 15));

    const QStringList poucos = linhasNumeradas(3);
    const QString controlePoucos = ReturnCodigoControle(textoComCRLF(poucos), 4, 15);
    QString primeira = QString(100, u'0');
    primeira.insert(15, controlePoucos.left(8) + (controlePoucos[8] == u'9' ? u'8' : u'9'));
    estacao.escreva("PEQUENO.TXT", linhasCRLF(poucos + QStringList{primeira, ReturnCodigoControle(primeira, 4, 15)}));
    EXPECT_FALSE(CarregueListaComControle(estacao.pasta() + "PEQUENO.TXT", lida, 4, 15));
}

TEST(ListaComControle, ConferenciaNaMemoria) {
    EstacaoTemporaria estacao;
    const QStringList dados = linhasNumeradas(5);
    ASSERT_TRUE(SalveListaComControle(dados, estacao.pasta() + "L.TXT", 7, 3));
    const QStringList arquivo = linhasDoArquivo(estacao.leia("L.TXT"));

    QStringList lista = arquivo;
    EXPECT_TRUE(VerifiqueControleLista(lista, 7, 3));
    EXPECT_EQ(lista, dados);

    lista = arquivo + QStringList{""};  // blank lines are not dropped here
    EXPECT_FALSE(VerifiqueControleLista(lista, 7, 3));
    lista = arquivo;
    lista[0] = "MUDOU";
    EXPECT_FALSE(VerifiqueControleLista(lista, 7, 3));
    lista = {"1"};
    EXPECT_FALSE(VerifiqueControleLista(lista, 7, 3));
}

TEST(ArquivoSGN, AssinaturaConfereComOArquivo) {
    EstacaoTemporaria estacao;
    estacao.escreva("CAIXA.TXT", "123456");
    // MD5 E10ADC3949BA59ABBE56E057F20F883E scrambled with the width 5.
    EXPECT_EQ(ReturnAssinaturaArquivo(estacao.pasta() + "CAIXA.TXT", 5).size(), 32);
    const QString assinatura = ReturnAssinaturaArquivo(estacao.pasta() + "CAIXA.TXT", 5);
    EXPECT_EQ(assinatura.toStdString(), "R75OTV2632OO63MROV09U844Z52T924U");
    ASSERT_TRUE(GraveArquivoSGN(estacao.pasta() + "CAIXA.TXT", 5));
    EXPECT_EQ(estacao.leia("CAIXA.TXT.SGN"), assinatura.toLatin1());
    EXPECT_TRUE(ArquivoSGNValido(estacao.pasta() + "CAIXA.TXT", 5));
    EXPECT_FALSE(ArquivoSGNValido(estacao.pasta() + "CAIXA.TXT", 6));

    estacao.escreva("CAIXA.TXT", "123457");
    EXPECT_FALSE(ArquivoSGNValido(estacao.pasta() + "CAIXA.TXT", 5));

    EXPECT_EQ(ReturnAssinaturaArquivo(estacao.pasta() + "NADA.TXT", 5), "");
    EXPECT_FALSE(GraveArquivoSGN(estacao.pasta() + "NADA.TXT", 5));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "NADA.TXT.SGN"));
    EXPECT_FALSE(ArquivoSGNValido(estacao.pasta() + "NADA.TXT", 5));

    // Signed by the back office under other cases of the names.
    estacao.escreva("export.txt", "abc");
    estacao.escreva("export.txt.sgn", ReturnAssinaturaArquivo(estacao.pasta() + "export.txt", 9).toLatin1() + "\r\n");
    EXPECT_TRUE(ArquivoSGNValido(estacao.pasta() + "EXPORT.TXT", 9));
}
