// The products' auxiliary tax lines as the till keeps them: each line of a code and kind gives the
// fields a split of the whole file gives, the last line of a code and kind holding, whatever the
// line ends, a byte-order mark or a line that does not follow the form.
#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/valores.h"
#include "registry/produtos/dados_auxiliares.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// What the start built before: every line split, by code and kind, the last one holding.
QHash<QString, QStringList> todasAsLinhas(const QByteArray& texto) {
    QHash<QString, QStringList> r;
    for (const QString& linha : Codec::deWin1252(TextoSemMarcas(texto)).split('\n')) {
        QString l = linha;
        if (l.endsWith('\r')) l.chop(1);
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, l, campos, 10);
        const int32_t codigo = TextoToInteiro(campos[0]);
        if (codigo > 0) r.insert(QString::number(codigo) + '|' + QString::number(TextoToInteiro(campos[1])), campos);
    }
    return r;
}

TEST(DadosAuxiliares, EachLineGivesTheFieldsOfTheWholeSplit) {
    const QByteArray texto =
        "\xEF\xBB\xBF"
        "\xFE" "101\xFE\xFE" "0\xFE\xFE" "01\xFE\xFE" "1,65\xFE\xFE" "01\xFE\xFE" "7,60\xFE\xFE\xFE\xFE" "BEN\xC7" "A\xFE\xFE\xFE\xFE" "0\xFE\r\n"
        "\xFE" "102\xFE\xFE" "2\xFE\xFE" "49\xFE\r\n"                                  // fields missing
        "\xFE" "101\xFE\xFE" "0\xFE\xFE" "02\xFE\xFE" "0,65\xFE\n"                      // the same code and kind again, LF
        "\xFE" "0\xFE\xFE" "0\xFE\xFE" "X\xFE\r\n"                                      // no code
        "103\xFE\xFE" "1\xFE\xFE" "X\xFE\r\n"                                           // not begun by the delimiter
        "\xFE" " 104 \xFE\xFE" " 1 \xFE\xFE" "Y\xFE\xFE" "Z\xFE\xFE" "W\xFE\xFE" "V\xFE\xFE" "U\xFE\xFE" "T\xFE\xFE" "S\xFE\xFE" "R\xFE\xFE" "Q\xFE"  // more than ten
        ;
    TabelaDadosAuxiliares t;
    t.carregue(QByteArray(TextoSemMarcas(texto).toByteArray()));
    const QHash<QString, QStringList> esperado = todasAsLinhas(texto);
    EXPECT_EQ(t.quantidade(), esperado.size());
    for (auto i = esperado.constBegin(); i != esperado.constEnd(); ++i) {
        QStringList campos;
        ASSERT_TRUE(t.campos(i.key().section('|', 0, 0).toInt(), i.key().section('|', 1, 1).toInt(), campos)) << i.key().toStdString();
        EXPECT_EQ(campos, i.value()) << i.key().toStdString();
    }
    QStringList nenhum;
    EXPECT_FALSE(t.campos(101, 1, nenhum));
    EXPECT_FALSE(t.campos(999, 0, nenhum));
    // A line set in memory stands over the file's.
    t.insira(101, 0, {"101", "0", "99"});
    QStringList campos;
    ASSERT_TRUE(t.campos(101, 0, campos));
    EXPECT_EQ(campos.size(), 10);
    EXPECT_EQ(campos[2], "99");
}

}  // namespace
