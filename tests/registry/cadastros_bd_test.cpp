// The registries against the server database: the mirror tables, the stock held by open
// documents, the kits' validity windows, the FCP rates and the ANP codes.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/regs_flags.h"
#include "common/valores.h"
#include "data/estacao_bd.h"
#include "data/records/layouts_produtos.h"
#include "data/schema/bdversion.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/exportacao_bd.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/kits/kits.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/codigos_anp.h"
#include "registry/produtos/produtos_fiscais.h"
#include "support/operador_roteirizado.h"

#include <QFile>

namespace {

QString texto(const char* utf8) { return QString::fromUtf8(utf8); }

// The steps of the schema that make the tables the registries read and write.
bool tabelaDosCadastros(const Passo& p) {
    static const QStringList rotinas = {"AtualizeTabelaRegs", "AtualizeTabelaCategorias", "AtualizeTabelasProdutos",
                                        "AtualizeTabelaFormasPg",
                                        "AtualizeTabelaAuxiliar", "AtualizeTabelaKitProdutosVigencia",
                                        "AtualizeTabelaVigenciaAliquotaFCP"};
    return rotinas.contains(p.rotina) || (p.banco == BancoEsquema::Servidor && p.numero == 7);
}

RegProduto produto(int32_t chave, int tipo, const char* descricao, const char* venda, bool excluido = false) {
    RegProduto p;
    p.grave<"INDEXFIELD">(chave);
    p.grave<"DELETED">(excluido);
    p.grave<"CODIGOPEMU">(500 + chave);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000000000 + chave));
    p.grave<"TIPO">(tipo);
    p.grave<"DESCRICAO">(QString::fromUtf8(descricao));
    p.grave<"VENDA">(TextoToValor3Dec(QString::fromLatin1(venda)));
    p.grave<"VENDAFINAL">(TextoToValor3Dec(QString::fromLatin1(venda)));
    p.grave<"ESTOQUEATUAL">(Valor::deInteiro(20));
    p.grave<"CODIGOANP">(Valor::deInteiro(320102001));
    return p;
}

class CadastrosBD : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos()) {
            if (tabelaDosCadastros(p)) {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.rotina.toStdString();
            }
        }
        cadastros() = CachesCadastros();
    }
    void TearDown() override {
        cadastros() = CachesCadastros();
        EstacaoBD::TearDown();
    }
    QString servidor() const { return pastaServidor() + "PEMUPDV_SERVER.FDB"; }
    void grave(std::initializer_list<RegProduto> produtos) {
        QByteArray b;
        for (const RegProduto& p : produtos) b += p.bytes();
        QFile f(ArquivoDados(ArquivoProdutos));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    static QStringList linhas(const QString& sql) { return linhasServidor(sql); }

    OperadorRoteirizado operador;  // a message nobody expects fails the test
};

TEST_F(CadastrosBD, ProductsReachTheirMirrorTableAndGoneOnesAreMarkedDeleted) {
    grave({produto(1, 0, "ÁGUA", "2,500"), produto(2, 1, "GASOLINA", "5,899"), produto(3, 0, "VELHO", "1,000", true)});
    QList<int> progresso;
    ASSERT_TRUE(ExporteProdutosParaBD([&](int p) { progresso << p; }));
    EXPECT_EQ(progresso.last(), 100);
    const char* consulta = "SELECT INDEXFIELD, TIPO, DELETED, DESCRICAO, VENDAFINAL, CODIGOBARRA, CODIGOANP, ID_TAVOLEX "
                           "FROM PRODUTOS_MAIN ORDER BY INDEXFIELD";
    EXPECT_EQ(linhas(consulta), QStringList({texto("1|0|F|ÁGUA|2,5|7891000000001|320102001|1"),
                                             "2|1|F|GASOLINA|5,899|7891000000002|320102001|2",
                                             "3|0|T|VELHO|1|7891000000003|320102001|3"}));

    grave({produto(2, 1, "GASOLINA", "6,099"), produto(4, 0, "PÃO", "0,750")});
    ASSERT_TRUE(ExporteProdutosParaBD());
    EXPECT_EQ(linhas(consulta), QStringList({texto("1|0|T|ÁGUA|2,5|7891000000001|320102001|1"),
                                             "2|1|F|GASOLINA|6,099|7891000000002|320102001|2",
                                             "3|0|T|VELHO|1|7891000000003|320102001|3",
                                             texto("4|0|F|PÃO|0,75|7891000000004|320102001|4")}))
        << "a row keeps its shared number; a product gone from the file stays deleted";

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    EXPECT_TRUE(ProdutoExisteNoBD(*q, 4));
    EXPECT_FALSE(ProdutoExisteNoBD(*q, 9));
}

TEST_F(CadastrosBD, AFailedCopyChangesNothing) {
    grave({produto(1, 0, "ÁGUA", "2,500")});
    ASSERT_TRUE(ExporteProdutosParaBD());
    // A description too long for the column fails the second record.
    RegProduto longo = produto(2, 0, "X", "1,000");
    longo.grave<"DESCRICAO">(QString(45, 'Y'));
    grave({produto(1, 0, "ÁGUA NOVA", "3,000"), longo});
    rode(servidor(), {"ALTER TABLE PRODUTOS_MAIN ADD CHECK (CHAR_LENGTH(DESCRICAO) < 40)"});
    EXPECT_FALSE(ExporteProdutosParaBD());
    EXPECT_EQ(linhas("SELECT DELETED, DESCRICAO FROM PRODUTOS_MAIN"), QStringList({texto("F|ÁGUA")}));
}

TEST_F(CadastrosBD, PaymentFormsReachTheirMirrorTable) {
    RegFormaPagamento f;
    f.grave<"INDEXFIELD">(1);
    f.grave<"CODIGOPEMU">(1000);
    f.grave<"CODIGOID">(7);
    f.grave<"DESCRICAO">(texto("VALE CLIENTE"));
    f.grave<"DESCRICAOFISCAL">(texto("Vale"));
    f.grave<"TIPO">(7);
    f.grave<"NAOACEITATROCO">(true);
    f.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(2));
    ASSERT_EQ(GraveFormaPagamento(f), 0);
    ASSERT_TRUE(ExporteFormasPagamentoParaBD());
    EXPECT_EQ(linhas("SELECT INDEXFIELD, DELETED, CODIGOPEMU, CODIGOID, DESCRICAO, DESCRICAOFISCAL, TIPO, "
                     "NAOACEITATROCO, MULTIPLICADORFIDELIDADE FROM FORMASPG_MAIN"),
              QStringList({"1|F|1000|7|VALE CLIENTE|Vale|7|T|2"}));
}

TEST_F(CadastrosBD, AvailableStockLessWhatOpenDocumentsHold) {
    QStringList itens;
    for (const char* valores : {"-1, 'F', 1, 2.5", "-2, 'F', 1, 1", "-2, 'T', 1, 7", "15, 'F', 1, 9", "-1, 'F', 2, 4"})
        itens << QStringLiteral("INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, PRODUTO_COD, QUANTIDADE) "
                                "VALUES (%1)").arg(QString::fromLatin1(valores));
    rode(servidor(), itens);
    EXPECT_EQ(ReturnEstoqueDisponivelProduto(produto(1, 0, "A", "1,00")), TextoToValor3Dec("16,500"))
        << "stored documents and cancelled items do not hold stock";
    frmMain().BDServerConectado = false;
    EXPECT_EQ(ReturnEstoqueDisponivelProduto(produto(1, 0, "A", "1,00")), Valor::deInteiro(20));
}

TEST_F(CadastrosBD, KitValidityWindows) {
    // 15/03/2024 was a Friday (weekday 6).
    const Valor sexta10h = DataHoraToSegundos("15/03/2024", "10:00:00");
    const Valor sexta23h = DataHoraToSegundos("15/03/2024", "23:30:00");
    const Valor sabado10h = DataHoraToSegundos("16/03/2024", "10:00:00");
    const int32_t dia = DataToDiaSerial("15/03/2024");
    rode(servidor(), {
        QStringLiteral("INSERT INTO KITPRODUTOS_VIGENCIA (EMP, KITPRODUTOS_MAIN_ID, DIA_SEMANA, HORA_INICIO, HORA_FIM, "
                       "DATA_INICIO, DATA_FIM) VALUES (1, 1, 6, 480, 720, 0, 0)"),
        QStringLiteral("INSERT INTO KITPRODUTOS_VIGENCIA (EMP, KITPRODUTOS_MAIN_ID, DIA_SEMANA, HORA_INICIO, HORA_FIM, "
                       "DATA_INICIO, DATA_FIM) VALUES (1, 2, 0, 1320, 120, %1, %1)").arg(dia),
    });
    EXPECT_TRUE(KitProdutosValidoAgora(1, sexta10h));
    EXPECT_FALSE(KitProdutosValidoAgora(1, sexta23h));
    EXPECT_FALSE(KitProdutosValidoAgora(1, sabado10h));
    EXPECT_TRUE(KitProdutosValidoAgora(2, sexta23h)) << "a window across midnight";
    EXPECT_FALSE(KitProdutosValidoAgora(2, sexta10h));
    EXPECT_FALSE(KitProdutosValidoAgora(2, sabado10h)) << "outside its dates";
    EXPECT_TRUE(KitProdutosValidoAgora(3, sabado10h)) << "a kit without windows";
}

TEST_F(CadastrosBD, FcpRateInForceAndAnpCodes) {
    const int32_t hoje = ReturnDiaSerialHoje();
    rode(servidor(), {
        QStringLiteral("INSERT INTO VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, VIGENCIA_DE, "
                       "VIGENCIA_ATE, ALIQUOTA) VALUES (1, 1, 503, %1, %2, 1.5)").arg(hoje - 40).arg(hoje - 10),
        QStringLiteral("INSERT INTO VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, VIGENCIA_DE, "
                       "VIGENCIA_ATE, ALIQUOTA) VALUES (2, 1, 503, %1, %2, 2)").arg(hoje - 9).arg(hoje),
        "INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('ANP', '320102001', 'GASOLINA C COMUM')",
        "INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('CEST', '0100100', 'OUTRO')",
    });
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    ASSERT_TRUE(ConsulteAliquotaFCP(*q, 1, 503));
    EXPECT_EQ(q->campo("ALIQUOTA").valor(), Valor::deInteiro(2));
    EXPECT_FALSE(ConsulteAliquotaFCP(*q, 2, 503));
    // The statement kept prepared follows the transaction it is given and sees a rate changed since.
    Transacao& leitura = BD().IB_ConnectionSERVER.transacaoLeitura();
    EXPECT_EQ(AliquotaFCPEmVigor(leitura, 1, 503), Valor::deInteiro(2));
    EXPECT_EQ(AliquotaFCPEmVigor(*t, 2, 503), Valor());
    rode(servidor(), {"UPDATE VIGENCIA_ALIQUOTA_FCP SET ALIQUOTA = 3 WHERE INDEXFIELD = 2"});
    EXPECT_EQ(AliquotaFCPEmVigor(leitura, 1, 503), Valor::deInteiro(3));
    EXPECT_EQ(AliquotaFCPEmVigor(*t, 1, 503), Valor::deInteiro(3));
    ASSERT_TRUE(ListeTabelaANP());
    EXPECT_EQ(ReturnDescricaoANP("320102001"), "GASOLINA C COMUM");
    EXPECT_EQ(ReturnDescricaoANP("0100100"), "");
}

// The back office's ANP table replaces the ANP rows once (other kinds stay), unless another
// station marked an import of its own in the last 15 minutes. The mark is the database server's
// moment, aged on that clock: this till's clock an hour ahead or behind changes nothing.
TEST_F(CadastrosBD, TheAnpTableReplacesTheAnpRowsOnceUnlessAnotherStationImports) {
    // The server's moment that many minutes ago, as a station's mark writes it.
    const auto noServidor = [this](int minutosAtras) {
        return linhas(QStringLiteral("SELECT dateadd(%1 minute to current_timestamp) FROM RDB$DATABASE").arg(-minutosAtras))
            .value(0)
            .left(19);
    };
    const struct {
        const char* nome;
        QString marca;  // REGS U_FRMATUALIZACAO_DADOS / ImportandoCodigosANP before the start
        int relogioAFrente;  // minutes this till's clock is ahead of the server's
        bool importa;
    } casos[] = {
        {"no mark", "", 0, true},
        {"the last import ended", "F", 0, true},
        {"another station importing now", "T|" + noServidor(0), 0, false},
        {"a mark left 20 minutes ago", "T|" + noServidor(20), 0, true},
        {"another station importing, this till's clock an hour ahead", "T|" + noServidor(10), 60, false},
        {"a mark left 20 minutes ago, this till's clock an hour behind", "T|" + noServidor(20), -60, true},
    };
    const QString tabela = frmMain().PastaPrograma + ArquivoTabelaANP;
    const QString longa = QString(120, u'X');
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RelogioFixo relogio(QDateTime::currentDateTime().addSecs(60 * caso.relogioAFrente));
        instaleRelogio(&relogio);
        QFile::remove(tabela + ".OK");
        rode(servidor(), {"DELETE FROM TABELA_AUXILIAR_MAIN",
                          "INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('ANP', '1', 'VELHO')",
                          "INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('CEST', '0100100', 'OUTRO')"});
        ASSERT_TRUE(REGS_GravarValor("U_FRMATUALIZACAO_DADOS", "ImportandoCodigosANP", "", caso.marca));
        ASSERT_TRUE(SaveFileFromStringList(
            tabela, {JunteCamposDelimitados(DelimitadorCampos, {"320102001", "GASOLINA C COMUM"}),
                     JunteCamposDelimitados(DelimitadorCampos, {"820101034", texto("ÓLEO DIESEL B S10 - COMUM")}),
                     JunteCamposDelimitados(DelimitadorCampos, {"810101001", "ETANOL D'AGUA"}),
                     "", JunteCamposDelimitados(DelimitadorCampos, {"999", longa})}));
        EXPECT_EQ(ImporteCodigosANP(), caso.importa);
        if (caso.importa) {
            EXPECT_EQ(linhas("SELECT TIPO, CODIGO, DESCRICAO FROM TABELA_AUXILIAR_MAIN ORDER BY TIPO, CODIGO"),
                      QStringList({"ANP|320102001|GASOLINA C COMUM", "ANP|810101001|ETANOL D'AGUA",
                                   texto("ANP|820101034|ÓLEO DIESEL B S10 - COMUM"), "ANP|999|" + longa.left(100),
                                   "CEST|0100100|OUTRO"}));
            EXPECT_FALSE(QFile::exists(tabela)) << "read once";
            EXPECT_TRUE(QFile::exists(tabela + ".OK"));
            QString marca;
            REGS_LerValor("U_FRMATUALIZACAO_DADOS", "ImportandoCodigosANP", "", marca);
            EXPECT_EQ(marca, "F");
            EXPECT_FALSE(ImporteCodigosANP()) << "no file, nothing to do";
            ASSERT_TRUE(ListeTabelaANP());
            EXPECT_EQ(ReturnDescricaoANP("820101034"), texto("ÓLEO DIESEL B S10 - COMUM"));
        } else {
            EXPECT_EQ(linhas("SELECT CODIGO FROM TABELA_AUXILIAR_MAIN WHERE TIPO = 'ANP'"), QStringList{"1"});
            EXPECT_TRUE(QFile::exists(tabela)) << "left for a later start";
        }
        QFile::remove(tabela);
        instaleRelogio(nullptr);
    }
}

// An ANP table cut short (its last line without its end, or a line that does not read) changes no
// row and stays, not renamed, for a later run: its missing rows would take the fuels' descriptions
// from their documents.
TEST_F(CadastrosBD, ACutAnpTableChangesNothingAndStays) {
    const QString tabela = frmMain().PastaPrograma + ArquivoTabelaANP;
    const QByteArray linha1 = Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, {"320102001", "GASOLINA C COMUM"}));
    const QByteArray linha2 = Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, {"810101001", "ETANOL"}));
    for (const QByteArray& conteudo : {linha1 + "\r\n" + linha2 + "\r\n" + linha2.left(6),
                                       linha1 + "\r\n" + QByteArray("\0\0\0\0", 4) + "\r\n" + linha2 + "\r\n"}) {
        rode(servidor(), {"DELETE FROM TABELA_AUXILIAR_MAIN",
                          "INSERT INTO TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) VALUES ('ANP', '1', 'VELHO')"});
        ASSERT_TRUE(REGS_GravarValor("U_FRMATUALIZACAO_DADOS", "ImportandoCodigosANP", "", "F"));
        QFile::remove(tabela + ".OK");
        {
            QFile f(tabela);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        }
        EXPECT_FALSE(ImporteCodigosANP());
        EXPECT_EQ(linhas("SELECT CODIGO FROM TABELA_AUXILIAR_MAIN WHERE TIPO = 'ANP'"), QStringList{"1"});
        EXPECT_TRUE(QFile::exists(tabela)) << "left for a later run";
        EXPECT_FALSE(QFile::exists(tabela + ".OK"));
        QFile::remove(tabela);
    }
}

}  // namespace
