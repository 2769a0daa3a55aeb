// The WK accounting files: product codes, fiscal operations, amounts and the lines of a day.
#include "fiscal_teste.h"

#include "fiscal/integracao/exportacao_wk.h"
#include "fiscal/integracao/integracao_wk.h"

#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

namespace {

Valor V4(const char* t) { return TextoToValor4Dec(QString::fromLatin1(t)); }

struct ItemWK {
    int tipo;
    int32_t codigo;
    const char* quantidade;
    const char* total;
    const char* aliquota;
    bool st = false;
};

void graveCupomWK(int32_t chave, const QString& data, int32_t coo, const QVector<ItemWK>& itens) {
    RegCupom r;
    r.grave<"INDEXFIELD">(chave);
    r.grave<"DATA">(data);
    r.grave<"NUMERO_COO">(coo);
    Valor total;
    for (const ItemWK& i : itens) total += V(i.total);
    r.grave<"TOTAL">(total);
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), r, true), 0);
    int n = 0;
    for (const ItemWK& i : itens) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        p.grave<"NUMERO_ITEM">(++n);
        p.grave<"TIPOITEM">(i.tipo);
        p.grave<"PRODUTO_CODPEMU">(i.codigo);
        p.grave<"QUANTIDADE">(V4(i.quantidade));
        p.grave<"ALIQUOTA_ICMS">(V(i.aliquota));
        p.grave<"ICMSST">(i.st);
        p.grave<"TOTAL">(V(i.total));
        p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true), 0);
    }
    RegCupomIDX e;
    e.grave<"DIA">(DataToDiaSerial(data));
    e.grave<"INDEXFIELD">(chave);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
}

}  // namespace

TEST(ExportacaoWK, CodigosOperacoesEValores) {
    struct {
        int tipo;
        int32_t codigo;
        const char* esperado;
    } codigos[] = {{0, 987654, "98765"}, {0, 42, "00042"}, {1, 7, "10007"}, {2, 12, "20012"}, {4, 5, ""}};
    for (const auto& c : codigos) EXPECT_EQ(CodigoProdutoWK(c.tipo, c.codigo), QLatin1String(c.esperado)) << c.codigo;

    struct {
        const char* aliquota;
        const char* cfop;
    } cfops[] = {{"0", "5.656.01.01"}, {"18", "5.102.01.01"}, {"12", "5.102.01.01"}, {"25", "5.102.01.01"},
                 {"7", "5.102.01.02"}, {"17,5", "5.102.01.02"}};
    for (const auto& c : cfops) EXPECT_EQ(CFOPItemWK(V(c.aliquota)), QLatin1String(c.cfop)) << c.aliquota;

    // Amounts are rounded to the cent, never cut, and keep every integer digit.
    struct {
        const char* total;
        const char* aliquota;
        const char* imposto;
    } impostos[] = {{"10,05", "18", "1.81"}, {"10,00", "18", "1.80"}, {"0,03", "17", "0.01"},
                    {"0,02", "17", "0.00"}, {"123456789,99", "25", "30864197.50"}};
    for (const auto& c : impostos)
        EXPECT_EQ(ValorWK(ImpostoItemWK(V(c.total), V(c.aliquota))), QLatin1String(c.imposto)) << c.total;

    struct {
        const char* valor;
        const char* texto;
    } valores[] = {{"0", "0.00"}, {"1,005", "1.01"}, {"1,0049", "1.00"}, {"-2,555", "-2.56"},
                   {"1234567890,125", "1234567890.13"}};
    for (const auto& c : valores) EXPECT_EQ(ValorWK(V4(c.valor)), QLatin1String(c.texto)) << c.valor;

    EXPECT_EQ(LinhaWK({QStringLiteral("I"), QString(), QStringLiteral("x")}), QStringLiteral("\"I\",\"\",\"x\""));
    EXPECT_EQ(NomeArquivoWK(QStringLiteral("LFDCD50"), QStringLiteral("3106200"), QStringLiteral("01/05/2024"),
                            QStringLiteral("31/05/2024"), QStringLiteral("14:03:09")),
              QStringLiteral("LFDCD50 3106200 01052024 31052024 140309.TXT"));
}

class ExportacaoWKTeste : public FiscalTeste {};

TEST_F(ExportacaoWKTeste, LinhasDeUmDiaComResumoDaReducao) {
    // Coupon 1: two equal 18 % items (one document line); coupon 2: a fuel at rate 0 under
    // substitution; coupon 3 on the next day, which has no Z; coupon 4 outside the period.
    graveCupomWK(1, QStringLiteral("10/05/2024"), 101, {{0, 987654, "2", "10,05", "18"}, {0, 987654, "2", "10,05", "18"}});
    graveCupomWK(2, QStringLiteral("10/05/2024"), 102, {{1, 7, "12,3456", "74,07", "0", true}});
    graveCupomWK(3, QStringLiteral("11/05/2024"), 103, {{2, 12, "1", "5,00", "7"}});
    graveCupomWK(4, QStringLiteral("12/05/2024"), 104, {{2, 12, "1", "9,00", "7"}});
    RegReducaoZ z;
    z.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
    z.grave<"NUMEROECF">(1);
    z.grave<"REDUCOES">(15);
    z.grave<"REINICIOS">(2);
    z.grave<"GTINICIAL">(V("1000"));
    z.grave<"GTFINAL">(V("1094,17"));
    ASSERT_GT(RegistreNovaReducaoZ(z, {{QStringLiteral("CANC"), V("3,5")}, {QStringLiteral("DESC"), V("1,25")}}, true), 0);

    LinhasWK l;
    ASSERT_EQ(MonteMovimentoWK(DataToDiaSerial(QStringLiteral("10/05/2024")), DataToDiaSerial(QStringLiteral("11/05/2024")),
                               QStringLiteral("3106200"), l),
              ResultadoMovimentoWK::Feito);
    const QString resumo = QStringLiteral(
        "\"M\",\"00000001094.17\",\"00000001000.00\",\"1.25\",\"3.50\",\"0.00\",\"0\",\"15\",\"2\"");
    const QStringList documentos{
        QStringLiteral("\"I\",\"\",\"5.102.01.01\",\"101\",\"CF\",\"ECF\",\"10/05/2024\",\"10/05/2024\",\"18\",\"20.10\",\"N\","
                       "\"20.10\",\"1.81\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\","
                       "\"0\",\"0\",\"0\",\"0\",\"0\",\"N\",\"101\",\"MG\",\"MG\",\"3106200\",\"0\",\"0\",\"0\",\"10/05/2024\""),
        resumo,
        QStringLiteral("\"I\",\"\",\"5.656.01.01\",\"102\",\"CF\",\"ECF\",\"10/05/2024\",\"10/05/2024\",\"0\",\"74.07\",\"N\","
                       "\"0.00\",\"0.00\",\"0.00\",\"74.07\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\","
                       "\"0\",\"0\",\"0\",\"0\",\"0\",\"N\",\"102\",\"MG\",\"MG\",\"3106200\",\"0\",\"0\",\"0\",\"10/05/2024\""),
        resumo,
        QStringLiteral("\"I\",\"\",\"5.102.01.02\",\"103\",\"CF\",\"ECF\",\"11/05/2024\",\"11/05/2024\",\"7\",\"5.00\",\"N\","
                       "\"5.00\",\"0.35\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"\","
                       "\"0\",\"0\",\"0\",\"0\",\"0\",\"N\",\"103\",\"MG\",\"MG\",\"3106200\",\"0\",\"0\",\"0\",\"11/05/2024\""),
    };
    EXPECT_EQ(l.documentos, documentos);
    const QStringList itens{
        QStringLiteral("\"I\",\"S\",\"\",\"101\",\"ECF\",\"5.102.01.01\",\"98765\",\"\",\"2.000\",\"10.05\",\"18\",\"1.81\","
                       "\"0.00\",\"1\",\"0.00\",\"0\",\"0.00\",\"98765\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"000\""),
        QStringLiteral("\"I\",\"S\",\"\",\"101\",\"ECF\",\"5.102.01.01\",\"98765\",\"\",\"2.000\",\"10.05\",\"18\",\"1.81\","
                       "\"0.00\",\"2\",\"0.00\",\"0\",\"0.00\",\"98765\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"000\""),
        QStringLiteral("\"I\",\"S\",\"\",\"102\",\"ECF\",\"5.656.01.01\",\"10007\",\"\",\"12.346\",\"74.07\",\"0\",\"0.00\","
                       "\"0.00\",\"1\",\"0.00\",\"0\",\"0.00\",\"10007\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"060\""),
        QStringLiteral("\"I\",\"S\",\"\",\"103\",\"ECF\",\"5.102.01.02\",\"20012\",\"\",\"1.000\",\"5.00\",\"7\",\"0.35\","
                       "\"0.00\",\"1\",\"0.00\",\"0\",\"0.00\",\"20012\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"0.00\",\"000\""),
    };
    EXPECT_EQ(l.itens, itens);
}

TEST_F(ExportacaoWKTeste, SemIndiceDeCupons) {
    LinhasWK l;
    EXPECT_EQ(MonteMovimentoWK(1, 2, QStringLiteral("1"), l), ResultadoMovimentoWK::SemIndice);
    EXPECT_TRUE(l.documentos.isEmpty());
}

TEST_F(ExportacaoWKTeste, ArquivosNoDestinoSemSubstituirOsAnteriores) {
    RelogioFixo relogioFixo(QDateTime(QDate(2024, 6, 1), QTime(14, 3, 9)));
    instaleRelogio(&relogioFixo);
    graveCupomWK(1, QStringLiteral("10/05/2024"), 101, {{0, 42, "1", "10,00", "18"}});
    const QString destino = frmMain().PastaDados + QStringLiteral("WK/");
    ASSERT_TRUE(QDir().mkpath(destino));
    IntegracaoWK wk;
    wk.De = QStringLiteral("10/05/2024");
    wk.ate = QStringLiteral("10/05/2024");
    wk.CodMunicipio = QStringLiteral(" 3106200 ");
    wk.Destino = destino;
    {
        OperadorRoteirizado op;
        op.responda(mrOk);
        EXPECT_TRUE(wk.btnOKClick());
        EXPECT_EQ(op.pedidos().last().texto, QStringLiteral("Exportação finalizada.\r\rArquivos gravados em: ") + destino);
    }
    EXPECT_EQ(LeiaLinhaArquivo(IntegracaoWK::ArquivoMunicipio(), 1), QStringLiteral("3106200"));
    // No products on file: only the document and item files.
    const QString itens = destino + QStringLiteral("LFDCD53 3106200 10052024 10052024 140309.TXT");
    QFile f(itens);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"I\",\"S\",\"\",\"101\",\"ECF\",\"5.102.01.01\",\"00042\",\"\",\"1.000\",\"10.00\",\"18\","
                                      "\"1.80\",\"0.00\",\"1\",\"0.00\",\"0\",\"0.00\",\"00042\",\"0.00\",\"0.00\",\"0.00\","
                                      "\"0.00\",\"0.00\",\"000\"\r\n"));
    f.close();
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("LFDCD50 3106200 10052024 10052024 140309.TXT")));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("LFDCD30 3106200 10052024 10052024 140309.TXT")));

    // The same run again finds its files there: each copy fails with its message, none is replaced.
    ASSERT_TRUE(GraveArquivoTexto(itens, QStringLiteral("guardado")));
    {
        OperadorRoteirizado op;
        op.responda(mrOk).responda(mrOk).responda(mrOk);
        EXPECT_TRUE(wk.btnOKClick());
        ASSERT_EQ(op.pedidos().size(), 3);
        EXPECT_TRUE(op.pedidos()[0].texto.startsWith(QStringLiteral("Erro ao salvar arquivo LFDCD50")));
        EXPECT_TRUE(op.pedidos()[1].texto.startsWith(QStringLiteral("Erro ao salvar arquivo LFDCD53")));
    }
    EXPECT_EQ(LeiaLinhaArquivo(itens, 1), QStringLiteral("guardado"));
    instaleRelogio(nullptr);
}

TEST_F(ExportacaoWKTeste, ConferenciasAntesDeProcessar) {
    struct {
        const char *de, *ate, *municipio, *mensagem;
    } casos[] = {{"", "10/05/2024", "1", "Informe a data inicial."},
                 {"10/05/2024", "32/05/2024", "1", "Informe a data final."},
                 {"10/05/2024", "10/05/2024", "31A", "Informe o código do município."},
                 {"11/05/2024", "10/05/2024", "1", "Período inválido!"}};
    for (const auto& c : casos) {
        IntegracaoWK wk;
        wk.De = QString::fromLatin1(c.de);
        wk.ate = QString::fromLatin1(c.ate);
        wk.CodMunicipio = QString::fromLatin1(c.municipio);
        OperadorRoteirizado op;
        op.responda(mrOk);
        if (c.mensagem[0] == 'I' && QByteArray(c.mensagem).contains("data")) op.responda(mrOk);  // the date check's own box first
        EXPECT_FALSE(wk.btnOKClick());
        ASSERT_FALSE(op.pedidos().isEmpty());
        EXPECT_EQ(op.pedidos().last().texto, QString::fromUtf8(c.mensagem));
    }
}
