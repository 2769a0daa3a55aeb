// Every file of the outside-files table read through the one reader in its form: whole, it reads;
// cut short, holding a NUL or, for fields, with its last field left open, it is refused.
#include "common/arquivos_externos.h"

#include "common/arquivo_texto.h"
#include "support/estacao_temporaria.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(ArquivosExternos, EachOutsideFileReadsWholeThroughTheOneReaderOrNotAtAll) {
    EstacaoTemporaria estacao;
    QSet<QString> nomes;
    for (const ArquivoExterno& a : ArquivosExternos()) {
        const QString nome = QString::fromLatin1(a.nome);
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(nomes.contains(nome.toUpper())) << "named once";
        nomes.insert(nome.toUpper());
        EXPECT_GT(qstrlen(a.escritor), 0) << "its writer";
        const QString arquivo = QString(nome).replace(u'*', QStringLiteral("X1"));
        const bool campos = a.forma == FormaArquivoExterno::Campos;
        const QByteArray inteiro = campos ? QByteArray("\xFE" "A\xFE\xFE" "1\xFE\r\n\xFE" "B\xFE\xFE" "2\xFE\r\n")
                                          : QByteArray("A;1\r\nB;2\r\n");
        const struct {
            const char* caso;
            QByteArray bytes;
            LeituraExterna leitura;
        } casos[] = {
            {"whole", inteiro, LeituraExterna::Ok},
            {"cut short", inteiro.chopped(3), LeituraExterna::Cortado},
            {"a NUL", QByteArray(inteiro).replace('B', QByteArray(1, '\0')), LeituraExterna::LinhaIlegivel},
            {"the last field open", campos ? inteiro.left(inteiro.size() - 3) + "\r\n" : QByteArray(), LeituraExterna::LinhaIlegivel},
        };
        for (const auto& c : casos) {
            if (c.bytes.isEmpty()) continue;
            SCOPED_TRACE(c.caso);
            estacao.escreva(arquivo, c.bytes);
            QStringList linhas;
            EXPECT_EQ(LeiaArquivoExterno(estacao.pasta() + arquivo, linhas, a.delimitador()), c.leitura);
            EXPECT_EQ(linhas.size(), c.leitura == LeituraExterna::Ok ? 2 : 0);
        }
    }
    EXPECT_GE(nomes.size(), 10);
}
