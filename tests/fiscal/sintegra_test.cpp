// The SINTEGRA file of the fixture month: it passes our checker of the published layout, its
// totals equal the stored documents', it is signed so that OpenSSL verifies it, it never rewrites
// the Z register, and every missing source stops it with a message naming the source.
#include "fiscal/legal/sintegra.h"

#include "common/arquivo_texto.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/mes_legal_teste.h"
#include "fiscal/verificador_sintegra.h"
#include "printers/impfiscal.h"

#include <QFile>

namespace {

class Sintegra : public MesLegal {
protected:
    DadosSintegra dados(bool opcionais = true) {
        DadosSintegra d = DadosSintegraDaEmpresa();
        d.diaInicial = DataToDiaSerial(QStringLiteral("01/03/2026"));
        d.diaFinal = DataToDiaSerial(QStringLiteral("31/03/2026"));
        d.numero = QStringLiteral("1500");
        d.cep = QStringLiteral("30180-001");
        d.responsavel = QStringLiteral("JOSE DA SILVA");
        d.telefone = QStringLiteral("3133334444");
        d.com60D = d.com60I = d.com60R = opcionais;
        return d;
    }
    QString caminho() const { return estacao.pasta() + QStringLiteral("SINTEGRA.TXT"); }
    // The file's records without the EAD line.
    QStringList registros() {
        QStringList l;
        EXPECT_TRUE(CarregueArquivoTexto(caminho(), l));
        while (!l.isEmpty() && (l.last().isEmpty() || l.last().startsWith(QLatin1String("EAD")))) l.removeLast();
        return l;
    }
    static QStringList doTipo(const QStringList& l, const QString& tipo) {
        QStringList r;
        for (const QString& x : l)
            if (x.startsWith(tipo)) r << x;
        return r;
    }
    static int64_t soma(const QStringList& l, int inicio, int largura) {
        int64_t s = 0;
        for (const QString& x : l) s += x.mid(inicio - 1, largura).toLongLong();
        return s;
    }
    static int64_t centavos(Valor v) { return v.bruto() / 100; }
};

TEST_F(Sintegra, TheFixtureMonthPassesTheCheckerItsTotalsEqualTheDocumentsAndItsSignatureVerifies) {
    graveMes();
    ResultadoSintegra r;
    ASSERT_TRUE(GereArquivoSintegra(dados(), caminho(), true, r)) << r.erro.toStdString();
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join('\n').toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(caminho(), ChavePublicaAto1704()));
    // Written with its record in one write: the bytes of the file saved and then signed.
    EXPECT_EQ(BytesDoArquivo(caminho()), GravadoEDepoisAssinado(r.registros));
    const QStringList l = registros();
    const QStringList problemas = verificador_sintegra::Confira(l);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();

    // Golden totals, from the documents as stored.
    Valor liquidoCupons, nfe, serieD;
    int itensCupons = 0, itensNFe = 0;
    for (const Doc& d : DocumentosMes())
        for (const ItemDoc& i : d.itens) {
            if (d.ccf == 1) {
                ++itensCupons;
                if (!i.cancelado) liquidoCupons += i.total;
            } else if (d.ccf == -55 && !i.cancelado) {
                nfe += i.total;
                ++itensNFe;
            } else if (d.ccf == -9 && !i.cancelado) {
                serieD += i.total;
            }
        }
    const QStringList m = doTipo(l, "60M");
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(soma(m, 58, 16), centavos(VL("309,48") + VL("101,99")));  // the Z records' gross sale
    const QStringList i60 = doTipo(l, "60I");
    ASSERT_EQ(i60.size(), itensCupons);
    int64_t liquido = 0;
    for (const QString& x : i60)
        if (x.mid(94, 4) != QLatin1String("CANC")) liquido += x.mid(69, 13).toLongLong();
    EXPECT_EQ(liquido, centavos(liquidoCupons));
    EXPECT_EQ(soma(doTipo(l, "50"), 57, 13), centavos(nfe));
    EXPECT_EQ(doTipo(l, "54").size(), itensNFe);
    const QStringList r61 = doTipo(l, "61");
    ASSERT_EQ(r61.size(), 1);
    EXPECT_EQ(soma(r61, 58, 13), centavos(serieD));
    // The day's least and greatest numbers, although the index lists 103 first.
    EXPECT_EQ(r61[0].mid(45, 12), QStringLiteral("000101000103"));
    // The wash sold under ISS, the water under substitution, the cancelled item apart.
    QStringList situacoes;
    for (const QString& a : doTipo(l, "60A")) situacoes << a.mid(31, 4);
    EXPECT_TRUE(situacoes.contains("ISS ") && situacoes.contains("F   ") && situacoes.contains("CANC") &&
                situacoes.contains("1800") && situacoes.contains("2500") && situacoes.contains("DESC"))
        << situacoes.join(',').toStdString();
}

TEST_F(Sintegra, AProductSoldUnderTwoTaxSituationsKeepsOneSummaryPerSituation) {
    graveMes();
    ResultadoSintegra r;
    ASSERT_TRUE(GereRegistrosSintegra(dados(), r)) << r.erro.toStdString();
    // The oil on 02/03: 18 % on coupons 101 and 102, under substitution on 102, a discount of 2,00.
    QStringList oleoDia, oleoMes;
    for (const QString& x : r.registros) {
        if (x.startsWith("60D") && x.mid(3, 8) == "20260302" && x.mid(31, 14) == "07891000100103") oleoDia << x;
        if (x.startsWith("60R") && x.mid(9, 14) == "07891000100103") oleoMes << x;
    }
    QStringList dia;
    for (const QString& x : oleoDia) dia << x.mid(90, 4) + "=" + x.mid(58, 16);
    dia.sort();
    EXPECT_EQ(dia, (QStringList{"1800=0000000000010500", "DESC=0000000000000200", "F   =0000000000003500"}));
    QStringList mes;
    for (const QString& x : oleoMes) mes << x.mid(68, 4) + "=" + x.mid(36, 16);
    mes.sort();
    EXPECT_EQ(mes, (QStringList{"1800=0000000000010500", "F   =0000000000003500"}));
}

TEST_F(Sintegra, BuildingTheFileLeavesTheZRegisterAsStored) {
    graveMes();
    // The serial list names another printer for ECF 1 from 03/03 on.
    estacao.escreva(QStringLiteral("DATA/PDV/ECF_1.ECF"), "01/01/2026|BE0000000001\r\n03/03/2026|BE0000000099\r\n");
    QFile z(ArquivoReducaoZDAT());
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    const QByteArray antes = z.readAll();
    z.close();
    ResultadoSintegra r;
    ASSERT_TRUE(GereRegistrosSintegra(dados(), r)) << r.erro.toStdString();
    const QStringList m = doTipo(r.registros, "60M");
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].mid(11, 20).trimmed(), QStringLiteral("BE0000000001"));
    EXPECT_EQ(m[1].mid(11, 20).trimmed(), QStringLiteral("BE0000000099"));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    EXPECT_EQ(z.readAll(), antes);
}

TEST_F(Sintegra, APeriodWithoutDocumentsIsTheRecord88AndCountsFour) {
    GraveCadastrosMes();
    GraveZ(QStringLiteral("02/02/2026"), 0, 0, 1, Valor(), Valor());  // a Z outside the period
    ResultadoSintegra r;
    ASSERT_TRUE(GereRegistrosSintegra(dados(false), r)) << r.erro.toStdString();
    ASSERT_EQ(r.registros.size(), 4);
    EXPECT_TRUE(r.registros[2].startsWith("88SMS12345678000195Sem Movimento de Saidas"));
    EXPECT_EQ(r.registros[3].mid(30, 30), QStringLiteral("600000000088000000019900000004"));
    EXPECT_TRUE(verificador_sintegra::Confira(r.registros).isEmpty());
}

TEST_F(Sintegra, EachMissingSourceIsNamedAndNoFileIsWritten) {
    struct Caso {
        QString arquivo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {ArquivoReducaoZDAT(), "Arquivo de REDUÇÕES Z NÃO encontrado!"},
        {ArquivoCupomDAT(), "Arquivo CUPOM.DAT NÃO encontrado!"},
        {ArquivoCupomProdutosDAT(), "Arquivo CUPOM_PRODUTOS.DAT NÃO encontrado!"},
        {ArquivoCupomIDX(), "Arquivo CUPOM.IDX NÃO encontrado!"},
        {CaminhoDados("PRODUTOS.DAT"), "Arquivo PRODUTOS.DAT NÃO encontrado!"},
        {CaminhoDados("BICOS.DAT"), "Arquivo BICOS.DAT NÃO encontrado!"},
        {ArquivoClientes(), "Arquivo CLIENTES.DAT NÃO encontrado!"},
    };
    graveMes();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        const QString guardado = c.arquivo + QStringLiteral(".GUARDADO");
        ASSERT_TRUE(QFile::rename(c.arquivo, guardado));
        ResultadoSintegra r;
        EXPECT_FALSE(GereArquivoSintegra(dados(), caminho(), true, r));
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_FALSE(QFile::exists(caminho()));
        ASSERT_TRUE(QFile::rename(guardado, c.arquivo));
    }
    ResultadoSintegra r;
    EXPECT_TRUE(GereArquivoSintegra(dados(), caminho(), true, r)) << r.erro.toStdString();
}

TEST_F(Sintegra, AZDayWhoseGrossSaleDiffersFromItsCouponsIsReportedAndTheFileStillBuilt) {
    GraveCadastrosMes();
    for (const Doc& d : DocumentosMes()) GraveDoc(d);
    GraveZ(QStringLiteral("02/03/2026"), 101, 102, 1, VL("1000"), VL("309,49"));
    ResultadoSintegra r;
    ASSERT_TRUE(GereRegistrosSintegra(dados(), r)) << r.erro.toStdString();
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].contains(QStringLiteral("(R$ 309,49) DIVERGENTE do valor calculado pela soma dos CUPONS FISCAIS (309,48)")))
        << r.avisos[0].toStdString();
}

}  // namespace
