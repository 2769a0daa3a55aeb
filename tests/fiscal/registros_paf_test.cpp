// The Registros do PAF-ECF file of the fixture month: it passes our checker of the published
// layout, its EAD verifies with OpenSSL, the pump interventions are its B2 records, the calibrations
// and invoiced fuel its C2 records; and every source that cannot be read stops it, named, with no
// file left behind.
#include "fiscal/legal/registros_paf.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/leiaute_paf.h"
#include "fiscal/forms/frmmenufiscal_estoque.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "fiscal/menufiscal/estoque_parcial.h"
#include "fiscal/fiscal_teste.h"
#include "fiscal/mes_legal_teste.h"
#include "printers/assinatura_ead.h"
#include "printers/impfiscal.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QFile>

namespace {

class RegistrosPAF : public MesLegal {
protected:
    void graveTudo() {
        graveMes();
        GraveHistoricoEncerrantesMes();
        conecteServidor();
        RegCombustivel c;
        c.grave<"INDEXFIELD">(1);
        c.grave<"Descricao">(QStringLiteral("GASOLINA COMUM"));
        c.grave<"CodigoCombustivel">(VL("300"));
        c.grave<"PrecoUnitario">(VL("6,199"));
        c.grave<"AliquotaICMS">(VL("25"));
        c.grave<"CheckSum">(CalculeCheckSumCombustivel(c));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados(ArquivoCombustiveis), c, true), 0);
        // A calibration of nozzle 1 on 04/03 at 08:30.
        RegAfericao a;
        a.grave<"COD_CAIXA">(1);
        a.grave<"VOLUME">(VL("20"));
        a.grave<"BICO">(1);
        a.grave<"ENCERRANTE">(VL("1050"));
        a.grave<"DATA_ABASTECIMENTO">(DataToDiaSerial(QStringLiteral("04/03/2026")));
        a.grave<"HORA_ABASTECIMENTO">(8 * 60 + 30);
        a.grave<"CHAVE_ABASTECIMENTO">(VL("4321"));
        QFile f(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.dados(), RegAfericao::Tamanho);
    }
    static void graveManutencao(int chave, const char* data, int bomba, int bico, const char* motivo) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, "
                                           "INDEXFIELD_ULTIMOCUPOMEMITIDO, DATA_LANCAMENTO, HORA_LANCAMENTO, "
                                           "RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, TECNICO_CPF, "
                                           "INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (%1, 'F', 0, 0, %2, 37815, 1, "
                                           "1, 'L-%1', 'CARLOS', 12345678909, 'BOMBAS DO SUL', 11222333000181)")
                                .arg(chave)
                                .arg(DataToDiaSerial(QLatin1String(data))));
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, "
                                           "BICO_CODIGOPEMU, BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, "
                                           "BICO_DESCRICAO, ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, "
                                           "MOTIVO_INTERVENCAO) values (%1, 'F', %3, 50%3, %3, %2, 1, 'BICO', 1010, "
                                           "1012.5, 2.5, '%4')")
                                .arg(chave)
                                .arg(bomba)
                                .arg(bico)
                                .arg(QLatin1String(motivo)));
    }
    static void graveLacre(int chave, int bico, int tipo, const char* numero) {
        RodeNoServidorTeste(QStringLiteral("insert into MANUTENCAOBOMBA_LACRES (INDEXFIELD, BICO_CODIGOPEMU, TIPO_LACRE, "
                                           "NUMERO_LACRE) values (%1, 50%2, %3, '%4')")
                                .arg(chave)
                                .arg(bico)
                                .arg(tipo)
                                .arg(QLatin1String(numero)));
    }
    OpcoesRegistrosPAF opcoes() const {
        OpcoesRegistrosPAF o;
        o.de = DataToDiaSerial(QStringLiteral("01/03/2026"));
        o.ate = DataToDiaSerial(QStringLiteral("31/03/2026"));
        o.ecf = 1;
        return o;
    }
    static QStringList doTipo(const QStringList& l, const QString& tipo) {
        QStringList r;
        for (const QString& x : l)
            if (x.startsWith(tipo)) r << x;
        return r;
    }
};

TEST_F(RegistrosPAF, TheMonthsFilePassesThePublishedLayoutAndItsSignatureVerifies) {
    graveTudo();
    graveManutencao(1, "02/03/2026", 1, 1, "TROCA DE CPU");
    graveLacre(1, 1, 0, "A1");
    graveLacre(1, 1, 0, "B2");
    graveLacre(1, 1, 1, "C3");
    QString erro, arquivo;
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    EXPECT_EQ(arquivo, caminho(frmMain().PastaTemp, QStringLiteral("RegistrosDoPAFECF.txt")));
    QString ead;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &ead)) << ead.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(arquivo, ChavePublicaAto1704()));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, l));
    // Written with its record in one write: the bytes of its lines saved and then signed, and those
    // lines the file's, all of them (the stock record carries the moment it was made).
    const QStringList corpo = l.mid(0, l.size() - 1);
    EXPECT_EQ(BytesDoArquivo(arquivo), GravadoEDepoisAssinado(corpo));
    QStringList linhas;
    ASSERT_TRUE(LinhasRegistrosDoPAF(opcoes(), linhas, erro)) << erro.toStdString();
    const auto semMomento = [](QStringList x) {
        for (QString& linha : x)
            if (linha.startsWith(QLatin1String("E3"))) linha = QStringLiteral("E3");
        return x;
    };
    EXPECT_EQ(semMomento(corpo), semMomento(linhas));
    EXPECT_EQ(ConfiraRegistrosDoPAF(l), QStringList());
    const QMap<QString, int> n = ContagemRegistros(l);
    EXPECT_EQ(doTipo(l, "U1").size(), 1);
    EXPECT_EQ(doTipo(l, "P2").size(), 4) << "oil, wash and water, and the fuel";
    EXPECT_EQ(doTipo(l, "E2").size(), 3) << "the shop products and the fuel";
    EXPECT_EQ(doTipo(l, "E3").size(), 1);
    EXPECT_EQ(n.value("R01"), 1);
    // The payment form 1 is not in the registry: named by its code, cut to the field.
    EXPECT_TRUE(doTipo(l, "A2").value(0).contains(QStringLiteral("FORMA DE PGTO COD 1 NAO L1")))
        << doTipo(l, "A2").value(0).toStdString();
    // The intervention, field by field as the layout places them.
    const QString b2 = QStringLiteral("B2") + QStringLiteral("12345678000195") + QStringLiteral("1  ") +
                       QStringLiteral("1  ") + QStringLiteral("20260302") + QStringLiteral("103015") +
                       QStringLiteral("TROCA DE CPU").leftJustified(50) + QStringLiteral("11222333000181") +
                       QStringLiteral("12345678909") + QStringLiteral("A1,B2").leftJustified(15) +
                       QStringLiteral("C3").leftJustified(15) + QStringLiteral("000000001010000") +
                       QStringLiteral("000000001012500");
    EXPECT_EQ(doTipo(l, "B2"), QStringList{b2});
    // The calibration and the fuel of the série D invoice; the printer coupons' fuel was typed by hand.
    const QStringList c2 = doTipo(l, "C2");
    ASSERT_EQ(c2.size(), 2);
    const QStringList situacoes{c2[0].mid(104, 10).trimmed(), c2[1].mid(104, 10).trimmed()};
    EXPECT_TRUE(situacoes.contains(QStringLiteral("AFERIÇÃO")) && situacoes.contains(QStringLiteral("EMITIDA NF")))
        << situacoes.join(',').toStdString();
    const QString afericao = c2[situacoes.indexOf(QStringLiteral("AFERIÇÃO"))];
    EXPECT_EQ(afericao.mid(16, 15), QStringLiteral("4321").leftJustified(15));
    EXPECT_EQ(afericao.mid(60, 14), QStringLiteral("20260304083000"));
    EXPECT_EQ(afericao.mid(74, 30), QStringLiteral("000000001030000000000001050000"));
    QStringList passos;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaTemp, QStringLiteral("RELATORIO - TEMPO PROCESSAMENTO VENDAS "
                                                                                  "PERIODO.TXT")),
                                     passos));
    EXPECT_TRUE(passos.value(0).endsWith(QStringLiteral("> Início da chamada : ReturnRegistroU1(Aux)")));
}

TEST_F(RegistrosPAF, ASourceThatCannotBeReadStopsTheFileNamingItAndLeavesNoFile) {
    graveTudo();
    struct Caso {
        QString arquivo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {CaminhoDados("PRODUTOS.DAT"), "PRODUTOS.DAT"},
        {CaminhoDados(ArquivoCombustiveis), "W6169001.DAT"},
        {ArquivoCupomProdutosDAT(), "CUPOM_PRODUTOS.DAT"},
    };
    QString erro, arquivo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
        const QString guardado = c.arquivo + QStringLiteral(".GUARDADO");
        ASSERT_TRUE(QFile::rename(c.arquivo, guardado));
        EXPECT_FALSE(GereArquivoRegistrosDoPAF(opcoes(), erro));
        EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem))) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(arquivo)) << "the earlier run's file must not pass for this one";
        ASSERT_TRUE(QFile::rename(guardado, c.arquivo));
    }
    // Without the server database the interventions are unknown, never none.
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    TBD::libere();
    frmMain().BDServerConectado = false;
    EXPECT_FALSE(GereArquivoRegistrosDoPAF(opcoes(), erro));
    EXPECT_TRUE(erro.contains(FonteIntervencoes)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(RegistrosPAF, TheInterventionsAreSortedByDatePumpAndNozzleAndAPumpTooWideIsRefused) {
    graveTudo();
    graveManutencao(1, "05/03/2026", 2, 3, "A");
    graveManutencao(2, "05/03/2026", 1, 4, "B");
    graveManutencao(3, "02/03/2026", 9, 9, "C");
    QStringList b2;
    QString falha;
    ASSERT_TRUE(RegistrosB2ManutencaoBomba(opcoes().de, opcoes().ate, b2, falha)) << falha.toStdString();
    ASSERT_EQ(b2.size(), 3);
    EXPECT_EQ(b2[0].mid(36, 1), QStringLiteral("C"));
    EXPECT_EQ(b2[1].mid(36, 1), QStringLiteral("B"));
    EXPECT_EQ(b2[2].mid(36, 1), QStringLiteral("A"));
    graveManutencao(4, "06/03/2026", 1000, 5, "D");
    EXPECT_FALSE(RegistrosB2ManutencaoBomba(opcoes().de, opcoes().ate, b2, falha));
    EXPECT_TRUE(falha.startsWith(QStringLiteral("B2, bomba: 1000 não cabe em 3 posições"))) << falha.toStdString();
    EXPECT_TRUE(b2.isEmpty());
}

}  // namespace

namespace {

TEST_F(RegistrosPAF, APartialStockOfTheFuelChosenInThePickerHasOnlyItsE2) {
    graveTudo();
    OperadorRoteirizado operador;
    EstoqueParcial picker;
    ASSERT_TRUE(picker.Localize(QStringLiteral("300")));
    operador.responda(mrOk);
    EXPECT_FALSE(picker.Localize(QStringLiteral("300")));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("O produto já está adicionado na lista"));
    ASSERT_EQ(picker.itens().size(), 1);
    EXPECT_EQ(picker.itens()[0].codigo, QStringLiteral("00000000000300"));
    QStringList produtos, combustiveis;
    picker.Processe(produtos, combustiveis);
    EXPECT_TRUE(produtos.isEmpty());
    EXPECT_EQ(combustiveis, QStringList{"1"});
    QStringList l;
    QString falha;
    ASSERT_TRUE(ReturnRegistrosE2_E3(produtos, combustiveis, l, falha)) << falha.toStdString();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("E21234567800019530")));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("E3")));
}

}  // namespace

namespace {

// The catalogue's records as their fields read plainly: texts cut and padded, amounts without
// their comma zero-filled on the left, the unit marked when the record's check, worked out from
// its fields' texts, does not match.
QString campoTexto(const QString& t, int largura) { return t.left(largura).leftJustified(largura, u' '); }
QString campoValor(int decimais, int largura, Valor v) {
    const Valor a = v < Valor() ? -v : v;
    return (decimais == 2 ? ValorToTexto(a) : ValorToTexto3Dec(a)).remove(u',').rightJustified(largura, u'0');
}
bool checagemConfere(const RegProduto& p) {
    QString t;
    for (int32_t n : {p.leia<"INDEXFIELD">(), p.leia<"CODIGOPEMU">(), int32_t(p.leia<"TIPO">()),
                      int32_t(p.leia<"TIPODEPRODUTO">()), int32_t(p.leia<"UNIDADE">()), p.leia<"CODIGOPEMUGRUPO">(),
                      p.leia<"CST_CFOP_SAIDA">()})
        t += QString::number(n);
    for (Valor v : {p.leia<"CODIGOBARRA">(), p.leia<"CODIGONCM">(), p.leia<"CODIGOANP">()}) t += ValorToTextoLivre(v);
    for (Valor v : {p.leia<"VENDA">(), p.leia<"VENDAFINAL">(), p.leia<"PRECOCUSTO">(), p.leia<"ESTOQUEATUAL">()})
        t += ValorToTexto3Dec(v);
    t += ValorToTexto(p.leia<"ALIQUOTAICMS">()) + (p.leia<"SUBST_TRIBUTARIA">() ? u'T' : u'F');
    t += p.leia<"DESCRICAO">() + p.leia<"FIGURACAO">();
    return p.leia<"CHECKSUM">() == ReturnCodigoNumericoTexto(t);
}
QString unidadeLida(const RegProduto& p) {
    const QString u = ReturnSiglaUnidade(p.leia<"UNIDADE">()).toUpper();
    return checagemConfere(p) ? u : u.leftJustified(6, u'?');
}

TEST_F(RegistrosPAF, TheCatalogueRecordsKeepTheirBytesForEveryKindOfProduct) {
    graveTudo();
    struct Caso {
        int32_t chave;
        const char* barras;
        int tipo, tipoProduto, unidade;
        const char* descricao;
        const char* aliquota;
        bool st, excluido, checado;
        const char* preco;
        const char* estoque;
        int32_t grupo, cfop;
    };
    const Caso casos[] = {
        {11, "7891000100110", 0, 0, 0, "ÓLEO MOTOR 1L ÇÃ ñ ÿ", "18", false, false, true, "35,9", "12,5", 3, 5102},
        {12, "12345678901234", 0, 2, 2, "  descrição longa de um produto vendido a peso para passar dos cinquenta  ",
         "998", false, false, false, "1234567,891", "-3,25", 0, 0},
        {13, "201", 2, 0, 0, "LAVAGEM COMPLETA", "5", false, false, true, "60", "0", 0, 0},
        {14, "0", 0, 0, 3, "GAS 13KG", "999", true, false, true, "3,4567", "7,1239", 0, 0},
        {15, "7890000000015", 0, 0, 1, "EXCLUIDO", "18", false, true, true, "1", "1", 0, 0},
        {16, "7890000000016", 1, 0, 1, "ETANOL", "25", false, false, true, "4,999", "100", 0, 0},
        {17, "7890000000017", 0, 0, 4, "", "0", true, false, true, "0", "99999,999", 0, 0},
        {18, "7890000000018", 0, 0, 0, "NA FOTO DO DIA", "12", false, false, true, "2", "5", 0, 0},
        // Blanks of the code page at both ends (a tab, a no-break space) are trimmed; the ellipsis
        // byte (0x85, which Latin-1 would read as a line break) is a character and stays.
        {19, "7890000000019", 0, 0, 0, "\t CAFÉ\u00A0", "18", false, false, true, "4,5", "2", 0, 0},
        {20, "7890000000020", 0, 0, 0, "\u00A0PÃO DE QUEIJO\u2026", "18", false, false, true, "1", "3", 0, 0},
    };
    QHash<int32_t, RegProduto> gravados;
    for (const Caso& c : casos) {
        RegProduto p;
        p.grave<"INDEXFIELD">(c.chave);
        p.grave<"CODIGOPEMU">(500 + c.chave);
        p.grave<"CODIGOBARRA">(VL(c.barras));
        p.grave<"TIPO">(c.tipo);
        p.grave<"TIPODEPRODUTO">(c.tipoProduto);
        p.grave<"UNIDADE">(c.unidade);
        p.grave<"DESCRICAO">(QString::fromUtf8(c.descricao));
        p.grave<"FIGURACAO">(QString::fromUtf8(c.descricao).toLower());
        p.grave<"ALIQUOTAICMS">(VL(c.aliquota));
        p.grave<"SUBST_TRIBUTARIA">(c.st);
        p.grave<"DELETED">(c.excluido);
        p.grave<"VENDAFINAL">(VL(c.preco));
        p.grave<"VENDA">(VL(c.preco));
        p.grave<"ESTOQUEATUAL">(VL(c.estoque));
        p.grave<"CODIGOPEMUGRUPO">(c.grupo);
        p.grave<"CST_CFOP_SAIDA">(c.cfop);
        p.grave<"CHECKSUM">(CalculeCheckSumProduto(p) + (c.checado ? 0 : 1));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), p, true), 0);
        gravados.insert(c.chave, p);
    }
    // The day-end snapshot holds product 18 twice (the first holds) and not product 11.
    const QString fe = QStringLiteral("\u00FE");
    const auto linhaFoto = [&](int32_t chave, const char* estoque) {
        return fe + "P" + fe + fe + QString::number(chave) + fe + fe + "1" + fe + fe + QString::fromLatin1(estoque) + fe +
               fe + "1" + fe;
    };
    ASSERT_TRUE(SaveFileFromStringList(ArquivoEstoqueDoDia(), {QStringLiteral("46000"), QStringLiteral("DATA_MOVIMENTO=46000"),
                                                                linhaFoto(18, "41,5"), linhaFoto(18, "42"),
                                                                linhaFoto(12, "-8,125")}));
    const QString cnpj = QStringLiteral("12345678000195");
    QStringList p2, e2;
    for (const Caso& c : casos) {
        const RegProduto& p = gravados[c.chave];
        if (c.excluido || c.tipo == 1) continue;
        const QString codigo = campoTexto(QString::number(p.leia<"CODIGOBARRA">().parteInteira()), 14);
        const QString descricao = campoTexto(p.leia<"DESCRICAO">().trimmed(), 50);
        QChar s = c.tipo == 0 ? u'T' : u'S';
        if (c.st) s = u'F';
        if (VL(c.aliquota) == Valor::deInteiro(998)) s = u'N';
        if (VL(c.aliquota) == Valor::deInteiro(999)) s = u'I';
        p2 << QStringLiteral("P2") + cnpj + codigo + descricao + campoTexto(unidadeLida(p), 6) + u'T' +
                  (c.tipoProduto == 2 ? u'P' : u'T') + s +
                  (s == u'T' || s == u'S' ? campoValor(2, 4, p.leia<"ALIQUOTAICMS">()) : QStringLiteral("0000")) +
                  campoValor(2, 12, p.leia<"VENDAFINAL">());
        if (c.tipo != 0) continue;
        const Valor q = c.chave == 18 ? VL("41,5") : c.chave == 12 ? VL("-8,125") : p.leia<"ESTOQUEATUAL">();
        e2 << QStringLiteral("E2") + cnpj + codigo + descricao + campoTexto(unidadeLida(p), 6) +
                  (q < Valor() ? u'-' : u'+') + campoValor(3, 9, q);
    }
    // The month's own products and fuel are left out: the table's are compared whole.
    const auto doCatalogo = [](const QStringList& linhas, const char* tipo) {
        QStringList r;
        for (const QString& x : linhas) {
            if (!x.startsWith(QLatin1String(tipo))) continue;
            bool doMes = false;
            for (const ProdutoFixture& f : ProdutosMes) doMes = doMes || x.mid(16, 14).trimmed() == QLatin1String(f.codigo);
            if (!doMes) r << x;
        }
        return r;
    };
    QStringList l;
    QString falha;
    ASSERT_TRUE(ReturnRegistroP2(l, falha)) << falha.toStdString();
    for (int i = 1; i < l.size(); ++i) EXPECT_LE(l[i - 1].mid(16, 14), l[i].mid(16, 14)) << "in code order";
    QStringList lidos = doCatalogo(l, "P2");
    std::sort(lidos.begin(), lidos.end());
    std::sort(p2.begin(), p2.end());
    EXPECT_EQ(lidos, p2);
    ASSERT_TRUE(ReturnRegistrosE2_E3({}, {}, l, falha)) << falha.toStdString();
    lidos = doCatalogo(l, "E2");
    std::sort(lidos.begin(), lidos.end());
    std::sort(e2.begin(), e2.end());
    EXPECT_EQ(lidos, e2);
    // The plain forms above are the record check's own: the marked unit is the one record whose
    // check was spoiled.
    int marcadas = 0;
    for (const QString& x : p2) marcadas += x.mid(80, 6).contains(u'?');
    EXPECT_EQ(marcadas, 1);
}

// A catalogue large enough to be walked in two parts side by side gives the lines one walk would:
// in code order across the parts, a code of both parts in the order of its records, the stock of
// the snapshot or of the record, whether the records came in code order or not; and the file made
// beside the day's records holds them, signed. A damaged tail in the second part still stops it.
TEST_F(RegistrosPAF, ACatalogueWalkedInTwoPartsGivesTheLinesOfOneWalk) {
    graveTudo();
    // The fuel's tank, the stock its E2 line takes when the snapshot has none.
    RegTanque tanque;
    tanque.grave<"INDEXFIELD">(1);
    tanque.grave<"TanqueLMC">(1);
    tanque.grave<"IndexCombustivel">(1);
    tanque.grave<"Estoque">(VL("4321,5"));
    tanque.grave<"ValidoDe">(QStringLiteral("01/01/2000"));
    tanque.grave<"ValidoAte">(QStringLiteral("31/12/2099"));
    ASSERT_EQ(GraveTanque(tanque), 0);
    constexpr int32_t Produtos = 45000;
    for (const bool emOrdem : {true, false}) {
        SCOPED_TRACE(emOrdem ? "records in code order" : "records out of code order");
        QByteArray arquivo;
        QStringList foto{QStringLiteral("46000"), QStringLiteral("DATA_MOVIMENTO=46000")};
        const QString fe = QStringLiteral("\u00FE");
        struct Esperada {
            QString codigo, p2, e2;
        };
        QList<Esperada> esperadas;
        const QString cnpj = QStringLiteral("12345678000195");
        for (int32_t chave = 1; chave <= Produtos; ++chave) {
            // In order: rising codes, the first record of the second part with the code of the last of
            // the first. Out of order: each part in order, the second's codes below the first's.
            int64_t n = emOrdem ? chave : (chave <= Produtos / 2 ? Produtos + chave : chave);
            if (emOrdem && chave == Produtos / 2 + 1) n = Produtos / 2;
            // And two neighbours of the second part out of order.
            if (emOrdem && (chave == 30000 || chave == 30001)) n = 60001 - chave;
            RegProduto p;
            p.grave<"INDEXFIELD">(chave);
            p.grave<"CODIGOPEMU">(chave);
            p.grave<"CODIGOBARRA">(Valor::deInteiro(1000000000000 + n));
            p.grave<"TIPO">(chave % 97 == 0 ? 2 : chave % 89 == 0 ? 1 : 0);
            p.grave<"UNIDADE">(chave % 4);
            p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1").arg(chave));
            p.grave<"ALIQUOTAICMS">(Valor::deInteiro(chave % 3 == 0 ? 18 : 7));
            p.grave<"VENDAFINAL">(Valor::deBruto(int64_t(chave) * 1234));
            p.grave<"ESTOQUEATUAL">(Valor::deBruto(-int64_t(chave) * 10));
            p.grave<"DELETED">(chave % 1000 == 7);
            p.grave<"CHECKSUM">(CalculeCheckSumProduto(p) + (chave % 5000 == 0 ? 1 : 0));
            arquivo.append(p.dados(), RegProduto::Tamanho);
            // Every other product is in the day's snapshot.
            Valor q = p.leia<"ESTOQUEATUAL">();
            if (chave % 2 == 0) {
                q = Valor::deBruto(int64_t(chave) * 50);
                foto << fe + "P" + fe + fe + QString::number(chave) + fe + fe + "1" + fe + fe + ValorToTexto3Dec(q) + fe + fe +
                            "1" + fe;
            }
            if (p.leia<"DELETED">() || p.leia<"TIPO">() == 1) continue;
            Esperada e;
            e.codigo = campoTexto(QString::number(p.leia<"CODIGOBARRA">().parteInteira()), 14);
            const QString descricao = campoTexto(p.leia<"DESCRICAO">().trimmed(), 50);
            const QChar s = p.leia<"TIPO">() == 0 ? u'T' : u'S';
            e.p2 = QStringLiteral("P2") + cnpj + e.codigo + descricao + campoTexto(unidadeLida(p), 6) + u'T' + u'T' + s +
                   campoValor(2, 4, p.leia<"ALIQUOTAICMS">()) + campoValor(2, 12, p.leia<"VENDAFINAL">());
            if (p.leia<"TIPO">() == 0)
                e.e2 = QStringLiteral("E2") + cnpj + e.codigo + descricao + campoTexto(unidadeLida(p), 6) +
                       (q < Valor() ? u'-' : u'+') + campoValor(3, 9, q);
            esperadas << e;
        }
        std::stable_sort(esperadas.begin(), esperadas.end(),
                         [](const Esperada& a, const Esperada& b) { return a.codigo < b.codigo; });
        QStringList p2, e2;
        for (const Esperada& e : esperadas) {
            p2 << e.p2;
            if (!e.e2.isEmpty()) e2 << e.e2;
        }
        {
            QFile f(CaminhoDados("PRODUTOS.DAT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(arquivo), arquivo.size());
        }
        ASSERT_TRUE(SaveFileFromStringList(ArquivoEstoqueDoDia(), foto));
        // The catalogue's lines alone: the fuel's (its code after theirs) are left out.
        const auto doCatalogo = [](const QStringList& linhas, const char* tipo) {
            QStringList r;
            for (const QString& x : linhas)
                if (x.startsWith(QLatin1String(tipo)) && x.mid(16, 4) == QLatin1String("1000")) r << x;
            return r;
        };
        QStringList l;
        QString falha;
        ASSERT_TRUE(ReturnRegistroP2(l, falha)) << falha.toStdString();
        EXPECT_EQ(doCatalogo(l, "P2"), p2);
        ASSERT_TRUE(ReturnRegistrosE2_E3({}, {}, l, falha)) << falha.toStdString();
        EXPECT_EQ(doCatalogo(l, "E2"), e2);
        // The snapshot has no fuel: the fuel's stock is its tanks'.
        Valor tanques;
        ASSERT_TRUE(ReturnEstoqueTotalCombustivel(1, tanques));
        ASSERT_GT(tanques, Valor());
        EXPECT_EQ(doTipo(l, "E2").filter(QStringLiteral("GASOLINA COMUM")),
                  QStringList{QStringLiteral("E2") + cnpj + campoTexto(QStringLiteral("300"), 14) +
                              campoTexto(QStringLiteral("GASOLINA COMUM"), 50) + campoTexto(QStringLiteral("L"), 6) + u'+' +
                              campoValor(3, 9, tanques)});
        QString erro, gerado;
        ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &gerado)) << erro.toStdString();
        EXPECT_TRUE(EADVerificadoPorOpenSSL(gerado, ChavePublicaAto1704()));
        ASSERT_TRUE(CarregueArquivoTexto(gerado, l));
        EXPECT_EQ(doCatalogo(l, "P2"), p2);
        EXPECT_EQ(doCatalogo(l, "E2"), e2);
    }
    // Half a record at the end, in the second part.
    QFile f(CaminhoDados("PRODUTOS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(RegProduto::Tamanho / 2, 'x'));
    f.close();
    QStringList l;
    QString falha;
    EXPECT_FALSE(ReturnRegistroP2(l, falha));
    EXPECT_EQ(falha, QStringLiteral("Erro de leitura em disco no arquivo PRODUTOS.DAT!"));
}

TEST_F(RegistrosPAF, TheStockPickerFits) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmMenuFiscal_Estoque janela;
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
        EXPECT_EQ(RotulosCortados(&janela), QStringList());
    }
}

}  // namespace

namespace {

// A food-service till: the open accounts are the S2 records, oldest first, and their items the
// S3 records after them; closed or finished accounts are left out.
class RegistrosPAFFood : public RegistrosPAF {
protected:
    void TearDown() override {
        frmMain().ModoPV = frmMain().ModoFood = false;
        RegistrosPAF::TearDown();
    }
    static void graveConta(int chave, const char* abertura, const char* identificacao, const char* total, int mesa,
                           int status = 0, int fechamento = 0) {
        const QString momento = QString::fromLatin1(abertura);
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, MODULO_ORIGEM, DATAHORA_ABERTURA, "
                                           "DATAHORA_FECHAMENTO, IDENTIFICACAO, STATUS, DAV_DESTINO, VALOR_TOTAL, "
                                           "FOOD_MESACOMANDA_ID, CHECKSUM) values (%1, '0', 0, %2, %3, '%4', %5, 0, %6, %7, 0)")
                                .arg(chave)
                                .arg(DataHoraToSegundos(momento.left(10), momento.mid(11)).parteInteira())
                                .arg(fechamento)
                                .arg(QLatin1String(identificacao))
                                .arg(status)
                                .arg(QString::fromLatin1(total).replace(',', '.'))
                                .arg(mesa));
    }
    static void graveItem(int conta, int numero, int codigo, const char* descricao, const char* barras,
                          const char* quantidade, const char* preco) {
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, "
                                           "CODIGO_ITEM, CODIGO_BARRAS, DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, "
                                           "VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, "
                                           "ID_PEDIDO_PRODUTO) values (%1, '0', %2, 'A', 0, %3, %4, '%5', %6, %7, 0, 0, "
                                           "0, 0, 0)")
                                .arg(conta)
                                .arg(numero)
                                .arg(codigo)
                                .arg(QLatin1String(barras))
                                .arg(QLatin1String(descricao))
                                .arg(QString::fromLatin1(preco).replace(',', '.'))
                                .arg(QString::fromLatin1(quantidade).replace(',', '.')));
    }
    void graveContas() {
        RegProduto p;
        p.grave<"INDEXFIELD">(10);
        p.grave<"CODIGOPEMU">(900);
        p.grave<"TIPO">(0);
        p.grave<"CODIGOBARRA">(VL("7890000009001"));
        p.grave<"DESCRICAO">(QStringLiteral("PIZZA GRANDE"));
        p.grave<"UNIDADE">(0);
        p.grave<"VENDAFINAL">(VL("75"));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
        graveConta(1, "05/03/2026 20:15:30", "MESA 12", "87,35", 5);
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_FOOD_RELCONF (DOCAUX_MAIN_ID, NUMERO_SERIE_ECF, "
                                           "DATAHORA_EMISSAO, NUMERO_ECF, CER, COO) values (1, 'BE0000000001', "
                                           "'2026-03-05 21:00:00', 1, 42, 150)"));
        graveItem(1, 1, 900, "PIZZA GRANDE", "7890000009001", "1", "75");
        graveItem(1, 2, 777, "SUCO", "0", "2,5", "4,94");
        graveConta(2, "05/03/2026 19:00:00", "COMANDA 12345678901234", "75", 0);
        graveItem(2, 1, 900, "PIZZA GRANDE", "7890000009001", "1", "75");
        graveConta(3, "05/03/2026 18:00:00", "MESA 1", "10", 0, 0, 5);   // closed
        graveConta(4, "05/03/2026 18:30:00", "MESA 2", "10", 0, 9);      // finished
        graveItem(3, 1, 900, "PIZZA GRANDE", "7890000009001", "1", "10");
    }
};

TEST_F(RegistrosPAFFood, TheOpenAccountsAreTheS2RecordsAndTheirItemsTheS3) {
    graveTudo();
    graveContas();
    frmMain().ModoPV = frmMain().ModoFood = true;
    QString erro, arquivo;
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704()));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, l));
    EXPECT_EQ(ConfiraRegistrosDoPAF(l), QStringList());
    const QString cnpj = QStringLiteral("12345678000195");
    // The older account first; without a conference its last 29 positions are blanks; its
    // identification cut to 13.
    const QString comanda = cnpj + QStringLiteral("20260305190000") + QStringLiteral("COMANDA 12345");
    const QString mesa = cnpj + QStringLiteral("20260305201530") + QStringLiteral("MESA 12      ");
    EXPECT_EQ(doTipo(l, "S2"), (QStringList{QStringLiteral("S2") + comanda + QStringLiteral("0000000007500") + QString(29, u' '),
                                            QStringLiteral("S2") + mesa + QStringLiteral("0000000008735") +
                                                QStringLiteral("42       ") + QStringLiteral("BE0000000001        ")}));
    EXPECT_EQ(doTipo(l, "S3"),
              (QStringList{QStringLiteral("S3") + comanda + QStringLiteral("07890000009001") +
                               QStringLiteral("PIZZA GRANDE").leftJustified(100) + QStringLiteral("0001000UN 0000750032"),
                           QStringLiteral("S3") + mesa + QStringLiteral("07890000009001") +
                               QStringLiteral("PIZZA GRANDE").leftJustified(100) + QStringLiteral("0001000UN 0000750032"),
                           QStringLiteral("S3") + mesa + QStringLiteral("00000000000000") +
                               QStringLiteral("PRODUTO CÓD PEMU 777 NÃO LOCALIZADO").leftJustified(100) +
                               QStringLiteral("0002500   0000049432")}));
    // Between the fuellings and the printer's movement.
    EXPECT_LT(l.indexOf(doTipo(l, "S3").last()), l.indexOf(doTipo(l, "R01").value(0)));
    QStringList passos;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaTemp, QStringLiteral("RELATORIO - TEMPO PROCESSAMENTO VENDAS "
                                                                                  "PERIODO.TXT")),
                                     passos));
    EXPECT_TRUE(passos.join('\n').contains(QStringLiteral("FoodCFG.PAF_RegistrosDoPAF_ReturnRegistrosS2_S3(Aux);")));
    // Outside the food-service mode: no S2/S3 step at all.
    frmMain().ModoPV = frmMain().ModoFood = false;
    ASSERT_TRUE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo)) << erro.toStdString();
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, l));
    EXPECT_TRUE(doTipo(l, "S2").isEmpty());
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaTemp, QStringLiteral("RELATORIO - TEMPO PROCESSAMENTO VENDAS "
                                                                                  "PERIODO.TXT")),
                                     passos));
    EXPECT_FALSE(passos.join('\n').contains(QStringLiteral("ReturnRegistrosS2_S3")));
}

// The accounts that cannot be read stop the file, named; the checker refuses an item of an
// account the file does not list and a record of the wrong width.
TEST_F(RegistrosPAFFood, UnreadableAccountsStopTheFileAndTheCheckerKnowsTheLayout) {
    graveTudo();
    graveContas();
    frmMain().ModoPV = frmMain().ModoFood = true;
    RodeNoServidorTeste(QStringLiteral("alter table DOCAUX_FOOD_RELCONF drop CER"));
    QString erro, arquivo;
    EXPECT_FALSE(GereArquivoRegistrosDoPAF(opcoes(), erro, &arquivo));
    EXPECT_TRUE(erro.contains(FonteContasAbertas)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, QStringLiteral("RegistrosDoPAFECF.txt"))));
    const QString ead = QStringLiteral("EAD") + QString(256, u'0');
    const QString u1 = QStringLiteral("U1") + QString(14, u'0') + QString(78, u' ');
    const QString s2 = QStringLiteral("S2") + QString(14, u'0') + QStringLiteral("20260305201530") +
                       QStringLiteral("MESA 12      ") + QString(13, u'0') + QString(29, u' ');
    const QString s3 = QStringLiteral("S3") + QString(14, u'0') + QStringLiteral("20260305201530") +
                       QStringLiteral("MESA 12      ") + QString(14, u'0') + QString(100, u' ') +
                       QStringLiteral("0001000UN 0000750032");
    EXPECT_EQ(ConfiraRegistrosDoPAF({u1, s2, s3, ead}), QStringList());
    EXPECT_EQ(ConfiraRegistrosDoPAF({u1, s3, ead}).size(), 1) << "an item without its account";
    EXPECT_EQ(ConfiraRegistrosDoPAF({u1, s2, s3.left(176), ead}).size(), 2) << "one position short";
    EXPECT_EQ(ConfiraRegistrosDoPAF({u1, s3, s2, ead}).size(), 2) << "S3 before S2";
}

// A2 agrees with the printer's totals: the change given back leaves the means that overpaid, the
// last slot first, so a cash sale of 222,91 paid with 250,00 counts 222,91 in cash.
class TotaisMeiosPagamento : public FiscalTeste {
protected:
    // The coupon's payment meios rewritten in CUPOM.DAT (form, amount paid).
    static void pagamentos(int32_t chave, const QVector<QPair<int32_t, Valor>>& meios) {
        QFile f(ArquivoCupomDAT());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray b = f.readAll();
        for (qsizetype i = 0; i + RegCupom::Tamanho <= b.size(); i += RegCupom::Tamanho) {
            RegCupom r = RegCupom::deBytes(b.mid(i, RegCupom::Tamanho));
            if (r.chave() != chave) continue;
            for (int k = 0; k < 4; ++k) {
                r.grave<"FORMAPG_COD">(k < meios.size() ? meios[k].first : 0, k);
                r.grave<"VALOR">(k < meios.size() ? meios[k].second : Valor(), k);
            }
            r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
            ASSERT_TRUE(f.seek(i));
            ASSERT_EQ(f.write(r.dados(), RegCupom::Tamanho), RegCupom::Tamanho);
            return;
        }
        FAIL() << "no coupon " << chave;
    }
};

TEST_F(TotaisMeiosPagamento, TheChangeGivenBackIsNettedFromTheMeansThatOverpaid) {
    const QString dia = QStringLiteral("10/03/2026");
    grave({{1, dia, 101, 1, false, {}, {{VL("222,91"), VL("18,00")}}},
           {2, dia, 102, 1, false, {}, {{VL("100,00"), VL("18,00")}}},
           {3, dia, 103, 1, false, {}, {{VL("30,00"), VL("18,00")}}}});
    pagamentos(1, {{1, VL("250,00")}});
    // Two means: 60,00 in form 2, then 50,00 in form 1 for a total of 100,00 (10,00 back).
    pagamentos(2, {{2, VL("60,00")}, {1, VL("50,00")}});
    // Paid exactly: nothing to net.
    pagamentos(3, {{2, VL("30,00")}});
    QStringList l;
    QString falha;
    ASSERT_TRUE(ReturnRegistroA2(DataToDiaSerial(dia), DataToDiaSerial(dia), l, falha)) << falha.toStdString();
    ASSERT_EQ(l.size(), 2) << l.join('|').toStdString();
    // Form 1: 222,91 + 40,00; form 2: 60,00 + 30,00.
    EXPECT_TRUE(l[0].contains(QStringLiteral("COD 1 ")) && l[0].endsWith(QStringLiteral("1000000026291"))) << l[0].toStdString();
    EXPECT_TRUE(l[1].contains(QStringLiteral("COD 2 ")) && l[1].endsWith(QStringLiteral("1000000009000"))) << l[1].toStdString();
}

}  // namespace
