// The sales-period file of the fixture month in both profiles: it passes our checker of the EFD
// layout, its totals equal the stored documents', its signature verifies with OpenSSL, the fuel
// movement is there in either profile with the totalizers of the Z history, and every missing
// source stops it with a message naming the source.
#include "fiscal/legal/vendas_periodo.h"

#include "common/arquivo_texto.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "registry/clientes/clientes.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/mes_legal_teste.h"
#include "fiscal/verificador_efd.h"
#include "printers/impfiscal.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/nozzles/encerrantes_z.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "support/log_sistema_teste.h"

#include <QDir>
#include <QFile>

namespace {

class VendasPeriodo : public MesLegal {
protected:
    void graveContabilista() {
        QDir().mkpath(frmMain().PastaShare);
        ASSERT_TRUE(SalveListaComControle({"CONTABILISTA.DADOS.CONTADOR=MARIA CONTADORA", "CONTABILISTA.DADOS.CPF=12345678909",
                                           "CONTABILISTA.DADOS.CRC=MG-123456", "CONTABILISTA.ENDERECO.CEP=30180001",
                                           "CONTABILISTA.ENDERECO.LOGRADOURO=RUA DOS CONTADORES",
                                           "CONTABILISTA.ENDERECO.MUNICIPIO=BELO HORIZONTE", "CONTABILISTA.ENDERECO.UF=MG",
                                           "CONTABILISTA.CONTATO.TELEFONE=3133335555"},
                                          ArquivoContabilista(), ConstantesVerificacao::ListaOpcoesP1,
                                          ConstantesVerificacao::ListaOpcoesP2));
    }
    void graveTudo() {
        graveMes();
        graveContabilista();
        GraveHistoricoEncerrantesMes();
        GraveAfericoesMes();
        conecteServidor();
    }
    // A maintenance of one nozzle, straight into the server database.
    static void graveManutencao(int chave, const char* data, int bicoIndice, int bicoNumero, const char* laudo,
                                const char* cnpj, const char* cpf, const char* anterior, const char* posterior) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, "
                                           "INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, HORA_LANCAMENTO, "
                                           "RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, TECNICO_CPF, "
                                           "INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (%1, 'F', 0, 0, %2, 37815, 1, "
                                           "1, '%3', 'CARLOS', %4, 'BOMBAS DO SUL', %5)")
                                .arg(chave)
                                .arg(DataToDiaSerial(QLatin1String(data)))
                                .arg(QLatin1String(laudo), QLatin1String(cpf), QLatin1String(cnpj)));
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, "
                                           "BICO_CODIGOPEMU, BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, "
                                           "BICO_DESCRICAO, ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, "
                                           "MOTIVO_INTERVENCAO) values (%1, 'F', %2, %2, %3, 1, 1, 'BICO', %4, %5, "
                                           "%5 - %4, 'TROCA DE CPU')")
                                .arg(chave)
                                .arg(bicoIndice)
                                .arg(bicoNumero)
                                .arg(QLatin1String(anterior), QLatin1String(posterior)));
    }
    OpcoesVendasPeriodo opcoes(int perfil) {
        OpcoesVendasPeriodo o;
        o.de = DataToDiaSerial(QStringLiteral("01/03/2026"));
        o.ate = DataToDiaSerial(QStringLiteral("31/03/2026"));
        o.perfil = perfil;
        return o;
    }
    QString caminho() const { return estacao.pasta() + QStringLiteral("VENDAS"); }
    static QStringList registro(const QStringList& l, const QString& reg) {
        QStringList r;
        for (const QString& x : l)
            if (x.startsWith(u'|' + reg + u'|')) r << x;
        return r;
    }
    static Valor soma(const QStringList& l, int campo) {
        Valor s;
        for (const QString& x : l) s += TextoToValor(x.mid(1).split(u'|').value(campo));
        return s;
    }
};

TEST_F(VendasPeriodo, BothProfilesPassTheCheckerWithTheStoredTotalsAndAVerifyingSignature) {
    graveTudo();
    Valor nfe, serieD, cupons, litros;
    for (const Doc& d : DocumentosMes())
        for (const ItemDoc& i : d.itens) {
            if (i.cancelado) continue;
            if (d.ccf == -55 && !d.cancelado) nfe += i.total;
            if (d.ccf == -9) serieD += i.total;
            if (d.ccf == 1 && i.tipo != 2) cupons += i.total;
            if (d.ccf == 1 && i.tipo == 1) litros += i.quantidade;
        }
    for (int perfil : {0, 1}) {
        SCOPED_TRACE(perfil);
        QFile::remove(caminho());
        ResultadoVendasPeriodo r;
        ASSERT_TRUE(GereArquivoVendasPeriodo(opcoes(perfil), caminho(), r)) << r.erro.toStdString();
        EXPECT_TRUE(EADConfereOpenSSL(caminho(), ChavePublicaAto1704()));
        // Written with its record in one write: the bytes of the file saved and then signed.
        EXPECT_EQ(BytesDoArquivo(caminho()), GravadoEDepoisAssinado(r.linhas));
        QStringList l;
        ASSERT_TRUE(CarregueArquivoTexto(caminho(), l));
        while (!l.isEmpty() && !l.last().startsWith(u'|')) l.removeLast();
        const QStringList problemas = verificador_efd::Confira(l) + verificador_efd::ConfiraReferencias(l);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
        EXPECT_EQ(registro(l, "0000").value(0).split(u'|').value(14), perfil == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        EXPECT_EQ(soma(registro(l, "C100"), 11), nfe);
        if (perfil == 0) {
            EXPECT_EQ(soma(registro(l, "C350"), 7), serieD);
            EXPECT_EQ(soma(registro(l, "C470"), 5), cupons);
            EXPECT_TRUE(registro(l, "C300").isEmpty() && registro(l, "C425").isEmpty());
        } else {
            EXPECT_EQ(soma(registro(l, "C300"), 7), serieD);
            EXPECT_EQ(registro(l, "C300").value(0).split(u'|').mid(5, 2), (QStringList{"101", "103"}));
            EXPECT_EQ(soma(registro(l, "C425"), 4), cupons);
            EXPECT_TRUE(registro(l, "C350").isEmpty() && registro(l, "C470").isEmpty());
        }
        EXPECT_EQ(soma(registro(l, "C490"), 4), cupons);
        // The fuel movement, in either profile, with the totalizers of the history.
        EXPECT_EQ(soma(registro(l, "1320"), 10), litros);
        EXPECT_EQ(registro(l, "1320").value(0), QStringLiteral("|1320|1||||||1020,000|999,000|1,000|20,000|"));
        EXPECT_EQ(registro(l, "C405").size(), 2);
    }
}

TEST_F(VendasPeriodo, APeriodWithoutDocumentsHasItsEmptyBlocks) {
    GraveCadastrosMes();
    graveContabilista();
    ResultadoVendasPeriodo r;
    ASSERT_TRUE(GereRegistrosVendasPeriodo(opcoes(1), r)) << r.erro.toStdString();
    EXPECT_TRUE(verificador_efd::Confira(r.linhas).isEmpty()) << verificador_efd::Confira(r.linhas).join('\n').toStdString();
    for (const char* bloco : {"|C001|1|", "|C990|2|", "|D001|1|", "|G001|1|", "|H001|1|", "|1001|1|", "|1990|2|"})
        EXPECT_TRUE(r.linhas.contains(QLatin1String(bloco))) << bloco;
}

TEST_F(VendasPeriodo, EveryZHasItsC405AndASurchargeItsATTotalizer) {
    graveTudo();
    GraveDoc({9, "05/03/2026", 104, 1, false, 0, {}, {{1, 0, VL("1"), VL("35"), VL("18"), false, VL("1,5")}}});
    GraveZ(QStringLiteral("05/03/2026"), 104, 104, 3, VL("1411,47"), VL("35"));
    GraveZ(QStringLiteral("06/03/2026"), 0, 0, 4, VL("1446,47"), Valor());  // a day without stored coupons
    for (int perfil : {0, 1}) {
        SCOPED_TRACE(perfil);
        ResultadoVendasPeriodo r;
        ASSERT_TRUE(GereRegistrosVendasPeriodo(opcoes(perfil), r)) << r.erro.toStdString();
        EXPECT_EQ(verificador_efd::Confira(r.linhas), QStringList());
        const QStringList c405 = registro(r.linhas, "C405");
        ASSERT_EQ(c405.size(), 4);
        EXPECT_EQ(c405[3], QStringLiteral("|C405|06032026|1|4|0|1446,47|0,00|"));
        EXPECT_TRUE(r.linhas.contains(QStringLiteral("|C420|AT|1,50|||")));
    }
}

// A fuel sold by the cubic metre is named in its own unit by its 0200, its coupon lines and the
// inventory alike: no line owes a conversion (0220) the file does not hold.
TEST_F(VendasPeriodo, AFuelInAnotherUnitThanLitresIsNamedInItInEveryBlock) {
    graveTudo();
    RegProduto gnv;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(3, gnv));
    gnv.grave<"UNIDADE">(3);
    ASSERT_EQ(SaveProdutoComIndices(gnv), ResultadoProduto::Ok);
    QFile tanques(ArquivoDados(ArquivoTanques));  // no tank: the fuel's stock is 0
    ASSERT_TRUE(tanques.open(QIODevice::WriteOnly));
    tanques.close();
    for (int perfil : {0, 1}) {
        SCOPED_TRACE(perfil);
        OpcoesVendasPeriodo o = opcoes(perfil);
        o.inventario = true;
        o.dataInventario = o.ate;
        ResultadoVendasPeriodo r;
        ASSERT_TRUE(GereRegistrosVendasPeriodo(o, r)) << r.erro.toStdString();
        EXPECT_EQ(verificador_efd::Confira(r.linhas) + verificador_efd::ConfiraReferencias(r.linhas), QStringList());
        QStringList fuel;
        for (const QString& l : r.linhas)
            if (l.contains(QLatin1String("|C.300|"))) fuel << l;
        ASSERT_GE(fuel.size(), 3) << fuel.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(registro(r.linhas, "0200").filter(QStringLiteral("|C.300|")).value(0).contains(QLatin1String("|M3|")));
        EXPECT_TRUE(registro(r.linhas, "H010").filter(QStringLiteral("|C.300|")).value(0).startsWith(QLatin1String("|H010|C.300|M3|")));
        EXPECT_FALSE(r.linhas.contains(QStringLiteral("|0190|L|LITRO|")));
    }
}

// Two petrol items of 61,99 at 25 %: 15,4975 each, 30,995 together, written 30,99 (not twice 15,49).
TEST_F(VendasPeriodo, ThePrintersTaxIsSummedAtFourDecimalsAndCutOnce) {
    graveTudo();
    GraveDoc({9, "04/03/2026", 104, 1, false, 0, {}, {{1, 1, VL("10"), VL("61,99"), VL("25")},
                                                       {1, 1, VL("10"), VL("61,99"), VL("25")}}});
    GraveZ(QStringLiteral("04/03/2026"), 104, 104, 3, VL("1411,47"), VL("123,98"));
    for (int perfil : {0, 1}) {
        SCOPED_TRACE(perfil);
        ResultadoVendasPeriodo r;
        ASSERT_TRUE(GereRegistrosVendasPeriodo(opcoes(perfil), r)) << r.erro.toStdString();
        EXPECT_EQ(verificador_efd::Confira(r.linhas), QStringList());
        const QStringList c490 = registro(r.linhas, "C490");
        EXPECT_TRUE(c490.contains(QStringLiteral("|C490|000|5656|25,00|123,98|123,98|30,99||"))) << c490.join('\n').toStdString();
    }
}

TEST_F(VendasPeriodo, TheLayoutVersionFollowsThePeriod) {
    auto dia = [](const char* d) { return DataToDiaSerial(QLatin1String(d)); };
    EXPECT_EQ(VersaoLayoutVendasPeriodo(dia("01/06/2012"), dia("30/06/2012")), 5);
    EXPECT_EQ(VersaoLayoutVendasPeriodo(dia("01/07/2012"), dia("31/07/2012")), 6);
    EXPECT_EQ(VersaoLayoutVendasPeriodo(dia("15/12/2013"), dia("15/01/2014")), 6);
    EXPECT_EQ(VersaoLayoutVendasPeriodo(dia("01/01/2014"), dia("31/01/2014")), 8);
    EXPECT_EQ(VersaoLayoutVendasPeriodo(dia("01/06/2012"), dia("31/07/2012")), 4);
}

TEST_F(VendasPeriodo, EachMissingSourceIsNamedAndNoFileIsWritten) {
    struct Caso {
        QString arquivo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {ArquivoContabilista(), "O arquivo contendo os dados do contabilista não foi encontrado."},
        {ArquivoReducaoZDAT(), "Arquivo REDUCAOZ.DAT NÃO encontrado!"},
        {ArquivoCupomDAT(), "Arquivo CUPOM.DAT NÃO encontrado!"},
        {ArquivoCupomProdutosDAT(), "Arquivo CUPOM_PRODUTOS.DAT NÃO encontrado!"},
        {ArquivoCupomIDX(), "Arquivo CUPOM.IDX NÃO encontrado!"},
        {CaminhoDados("PRODUTOS.DAT"), "Arquivo PRODUTOS.DAT NÃO encontrado!"},
        {CaminhoDados("BICOS.DAT"), "Arquivo BICOS.DAT NÃO encontrado!"},
        {ArquivoClientes(), "Arquivo CLIENTES.DAT NÃO encontrado!"},
        {frmMain().PastaPDV + QLatin1String(ArquivoEncerranteZ), "Arquivo W6169160.DAT NÃO encontrado!"},
    };
    graveTudo();
    for (const Caso& c : casos) {
        for (int perfil : {0, 1}) {
            SCOPED_TRACE(c.arquivo.toStdString() + (perfil ? " B" : " A"));
            QFile::remove(caminho());
            const QString guardado = c.arquivo + QStringLiteral(".GUARDADO");
            ASSERT_TRUE(QFile::rename(c.arquivo, guardado));
            ResultadoVendasPeriodo r;
            EXPECT_FALSE(GereArquivoVendasPeriodo(opcoes(perfil), caminho(), r));
            EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
            EXPECT_FALSE(QFile::exists(caminho()));
            ASSERT_TRUE(QFile::rename(guardado, c.arquivo));
        }
    }
    ResultadoVendasPeriodo r;
    EXPECT_TRUE(GereArquivoVendasPeriodo(opcoes(0), caminho(), r)) << r.erro.toStdString();
}

TEST_F(VendasPeriodo, TheDaysPumpInterventionsFollowTheirTanksNozzles) {
    graveTudo();
    graveManutencao(1, "02/03/2026", 1, 1, "L-77", "11222333000181", "12345678909", "1010", "1012.5");
    graveManutencao(2, "02/03/2026", 99, 9, "L-78", "0", "0", "1", "2");        // a nozzle not in BICOS.DAT
    graveManutencao(3, "10/03/2026", 1, 1, "L-79", "11222333000181", "0", "1", "2");  // a day without movement
    for (int perfil : {0, 1}) {
        SCOPED_TRACE(perfil);
        ResultadoVendasPeriodo r;
        ASSERT_TRUE(GereRegistrosVendasPeriodo(opcoes(perfil), r)) << r.erro.toStdString();
        EXPECT_EQ(verificador_efd::Confira(r.linhas), QStringList());
        EXPECT_EQ(registro(r.linhas, "1320"),
                  (QStringList{"|1320|1||||||1020,000|999,000|1,000|20,000|",
                               "|1320|1|L-77|TROCA DE CPU|BOMBAS DO SUL|11222333000181|12345678909|1012,500|1010,000|0|2,500|",
                               "|1320|1||||||1030,000|1020,000|0,000|10,000|"}));
    }
}

TEST_F(VendasPeriodo, AServerDatabaseThatCannotBeReadStopsTheFuelMovementNamingIt) {
    graveTudo();
    TBD::libere();
    frmMain().BDServerConectado = false;
    ResultadoVendasPeriodo r;
    EXPECT_FALSE(GereArquivoVendasPeriodo(opcoes(1), caminho(), r));
    EXPECT_TRUE(r.erro.contains(FonteIntervencoes)) << r.erro.toStdString();
    EXPECT_FALSE(QFile::exists(caminho()));
}

TEST_F(VendasPeriodo, AnAccountantFileThatFailsItsCheckStopsTheFile) {
    graveTudo();
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoContabilista(), l));
    l[0] = QStringLiteral("CONTABILISTA.DADOS.CONTADOR=OUTRO");
    ASSERT_TRUE(SaveFileFromStringList(ArquivoContabilista(), l));
    ResultadoVendasPeriodo r;
    EXPECT_FALSE(GereArquivoVendasPeriodo(opcoes(1), caminho(), r));
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O arquivo contendo os dados do contabilista não foi validado.")));
    EXPECT_FALSE(QFile::exists(caminho()));
}

// The back office's extra records of block 1 (W61692056.PEMU) go into the signed file only when
// the file reads whole: a cut one, or one holding a NUL or a carriage return of its own, stops the
// file naming it, nothing is written or signed, and the back office's file stays as it was.
TEST_F(VendasPeriodo, ExtraRecordsNotReadWholeStopTheFileAndStayAsTheyWere) {
    graveTudo();
    QDir().mkpath(frmMain().PastaLog);
    const QString extras = frmMain().PastaShare + QStringLiteral("W61692056.PEMU");
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* motivo;  // in the log; none when read whole
    } casos[] = {
        {"inteiro", QByteArray("|1400|1234|3106200|150,00|\r\n|1400|5678|3106200|75,00|\r\n"), nullptr},
        {"cortado", QByteArray("|1400|1234|3106200|150,00|\r\n|1400|5678|310"), "(incompleto)"},
        {"com NUL", QByteArray("|1400|1234|3106200|150,00|\r\n|1400|56\0" "78|3106200|75,00|\r\n", 56), "(linha 2 ilegível)"},
        {"CR solto", QByteArray("|1400|1234|3106200|150,00|\r\n|1400|56\r78|3106200|75,00|\r\n"), "(linha 2 ilegível)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(caminho());
        for (const QFileInfo& i : QDir(frmMain().PastaLog).entryInfoList({"SYSTEM*.LOG"}, QDir::Files))
            QFile::remove(i.filePath());
        QFile f(extras);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        ResultadoVendasPeriodo r;
        const bool gerado = GereArquivoVendasPeriodo(opcoes(1), caminho(), r);
        const QString log = LogSistemaTeste();
        if (!c.motivo) {
            ASSERT_TRUE(gerado) << r.erro.toStdString();
            QStringList l;
            ASSERT_TRUE(CarregueArquivoTexto(caminho(), l));
            EXPECT_TRUE(l.contains("|1400|5678|3106200|75,00|"));
            EXPECT_TRUE(EADConfereOpenSSL(caminho(), ChavePublicaAto1704()));
            EXPECT_FALSE(log.contains("W61692056")) << log.toStdString();
        } else {
            EXPECT_FALSE(gerado);
            EXPECT_TRUE(r.erro.contains(QString::fromUtf8("Arquivo W61692056.PEMU incompleto ou ilegível!")))
                << r.erro.toStdString();
            EXPECT_FALSE(QFile::exists(caminho()));
            EXPECT_TRUE(log.contains("Arquivo não lido por inteiro " + QString::fromUtf8(c.motivo))) << log.toStdString();
            EXPECT_TRUE(log.contains("W61692056.PEMU")) << log.toStdString();
        }
        QFile depois(extras);
        ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
        EXPECT_EQ(depois.readAll(), c.bytes);
    }
}

}  // namespace
