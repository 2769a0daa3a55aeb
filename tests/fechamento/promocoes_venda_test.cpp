// The promotions partner on a SAT till: its library started with the sales screen, asked with
// the open sale's CF-e, its discounts taken by the sale's own items and stored under the issued
// document's access key. The partner's library is our simulated one, copied where the till looks.
#include "fechamento_teste.h"

#include "venda/promocoes_venda.h"
#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "partners/scanntech/scanntech.h"
#include "support/textos_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

using teste::v;

class PromocoesVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        EstadoMain& m = frmMain();
        const QString biblioteca = QString::fromUtf8(PDV_MARKETPLACE_SIMULADO);
        QFile::remove(caminho(m.PastaPrograma, QFileInfo(biblioteca).fileName()));
        ASSERT_TRUE(QFile::copy(biblioteca, caminho(m.PastaPrograma, QFileInfo(biblioteca).fileName())));
        ASSERT_TRUE(GraveArquivoTexto(caminho(m.PastaPrograma, "SCANNTECH.ON"), QStringLiteral("SCANNTECH")));
        const QStringList opcoes = {"OP91_INTEGRACAO_SCANNTECH_ATIVA=T", "OP91_IDENTIFICADOR_EMPRESA=77",
                                    "OP91_LOCAL_EMPRESA=3", "OP91_USUARIO_WS=posto", "OP91_SENHA_WS=s<e>&"};
        ASSERT_TRUE(IntegracaoScannTechConfigurada(m.PastaPrograma, opcoes));
        m.IntegracaoScannTechAtiva = true;
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaScannTech")) ASSERT_TRUE(TBDVersion::RodePasso(p));
        simulador_ = PastaScannTech() + "SIMULADOR/";
        QDir(simulador_).removeRecursively();
        QDir().mkpath(simulador_);
        promocoes({QStringLiteral("%1|V|0.50|1001").arg(CodigoDemo(0))});
    }
    void TearDown() override {
        ScannTech_Finalize();
        EsquecaDescontosPromocionais();
        EstadoMain& m = frmMain();
        m.IntegracaoScannTechAtiva = m.ModoDFeAtivo = false;
        m.TipoDFe = 0;
        FechamentoTeste::TearDown();
    }
    void promocoes(const QStringList& linhas) { GraveArquivoTexto(simulador_ + "PROMOCOES.TXT", linhas.join('\n')); }
    void falhas(const QString& chave, const QString& valor) {
        QSettings(simulador_ + "FALHAS.INI", QSettings::IniFormat).setValue(chave, valor);
    }
    void sat(int tipo = 1) {
        frmMain().ModoDFeAtivo = true;
        frmMain().TipoDFe = tipo;
        ScannTech_Inicialize();
    }
    int consultas() const {
        QStringList jornal;
        CarregueArquivoTexto(simulador_ + "JORNAL.TXT", jornal);
        return int(jornal.filter("MarketplacePreAnaliseXml").size());
    }
    RegCupomProduto item(int linha) { return tela().documento().itens().value(linha - 1); }
    QString simulador_;
};

}  // namespace

// The settings file the library reads carries the back office's options, escaped into its
// elements, and only the till's own user may read it (it holds the partner's password).
TEST_F(PromocoesVenda, TheLibrarysSettingsComeFromTheGeneralOptions) {
    QStringList config;
    ASSERT_TRUE(CarregueArquivoTexto(PastaScannTech() + "config.xml", config));
    EXPECT_EQ(config.first(), "<config>");
    EXPECT_EQ(config.last(), "</config>");
    for (const char* linha : {" <id_empresa>77</id_empresa>", " <local>3</local>", " <usuario>posto</usuario>",
                              " <senha>s&lt;e&gt;&amp;</senha>", " <chave_acesso>60283715940062</chave_acesso>",
                              " <delimitador_promocao>;</delimitador_promocao>"})
        EXPECT_TRUE(config.contains(QString::fromLatin1(linha))) << linha;
    EXPECT_TRUE(config.contains(" <caminho_xml_promocoes>" + QDir::toNativeSeparators(PastaScannTech() + "XML/promos") +
                                "</caminho_xml_promocoes>"));
    EXPECT_EQ(QFileInfo(PastaScannTech() + "config.xml").permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Without the marker, or with the option not exactly T, the integration is off.
    QFile::remove(caminho(frmMain().PastaPrograma, "SCANNTECH.ON"));
    EXPECT_FALSE(IntegracaoScannTechConfigurada(frmMain().PastaPrograma, {"OP91_INTEGRACAO_SCANNTECH_ATIVA=T"}));
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, "SCANNTECH.ON"), QStringLiteral("SCANNTECH"));
    EXPECT_FALSE(IntegracaoScannTechConfigurada(frmMain().PastaPrograma, {"OP91_INTEGRACAO_SCANNTECH_ATIVA=t"}));
}

// A failure answer is asked again, three times in all; "[SEM PROMO]" ends at once; a till that
// is not on a SAT never calls the library.
TEST_F(PromocoesVenda, TheLibraryIsAskedAgainOnlyAfterAFailureAnswer) {
    sat();
    ASSERT_TRUE(ScannTech_Iniciada());
    const QString cfe = QStringLiteral("<CFe><infCFe><det nItem=\"1\"><prod><cProd>1</cProd><qCom>1.0000</qCom>"
                                       "<vUnCom>2.00</vUnCom></prod></det></infCFe></CFe>");
    QString resposta;
    falhas("FalhasConsulta", "5");
    ScannTech_ConsulteDescontos(cfe, resposta);
    EXPECT_EQ(resposta, "[FALHA DE COMUNICACAO]");
    EXPECT_EQ(consultas(), 3);
    falhas("FalhasConsulta", "0");
    ScannTech_ConsulteDescontos(cfe, resposta);
    EXPECT_EQ(resposta, "[SEM PROMO]");
    EXPECT_EQ(consultas(), 4);

    ScannTech_Finalize();
    QFile::remove(simulador_ + "JORNAL.TXT");
    sat(2);  // NFC-e
    EXPECT_FALSE(ScannTech_Iniciada());
    ScannTech_ConsulteDescontos(cfe, resposta);
    EXPECT_TRUE(resposta.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(simulador_ + "JORNAL.TXT"));
}

// The CF-e numbers the items it carries, leaving out the cancelled fuel: its item 1 is the sale's
// item 2, which takes the discount; the operator hears what was saved.
TEST_F(PromocoesVenda, TheDiscountReachesTheSalesOwnItem) {
    vendaItens();
    RegCupomProduto combustivel = item(1);
    combustivel.grave<"CANCELADO">(true);
    OPN_WriteCupomProdutos(tela().documento(), combustivel);
    const Valor antes = item(2).leia<"TOTAL">();
    sat();
    QString aviso;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
        aviso = dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
        return int(mrOk);
    });
    ApliqueDescontosPromocionais(tela());
    EXPECT_EQ(item(2).leia<"TOTAL">(), antes - v("0,50"));
    EXPECT_EQ(item(2).leia<"DESCACRES_ITEM">(), -v("0,50"));
    EXPECT_EQ(item(1).leia<"TOTAL">(), combustivel.leia<"TOTAL">());
    EXPECT_EQ(aviso, "Desconto promocional: Você economizou R$ 0,50");
    EXPECT_EQ(frmMain().DescontoPromocionalScannTech, v("0,50"));
    ASSERT_EQ(frmMain().DescontosScannTech.size(), 1);
    QStringList campos;
    SepareCamposMinimo(DelimitadorCampos, frmMain().DescontosScannTech.first(), campos, 5);
    EXPECT_EQ(campos.mid(0, 5), (QStringList{"2", "", QString::number(item(2).leia<"PRODUTO_CODPEMU">()), "0,50", "1,00"}));
    // Asked again (a closing tried again), the sale already holding its promotion is not asked.
    ApliqueDescontosPromocionais(tela());
    EXPECT_EQ(item(2).leia<"TOTAL">(), antes - v("0,50"));
    EXPECT_EQ(consultas(), 1);
}

// With a customer identified, or a library that refused to start, nothing is asked.
TEST_F(PromocoesVenda, NoQueryForAnIdentifiedCustomerOrAStoppedLibrary) {
    vendaItens();
    const Valor antes = item(2).leia<"TOTAL">();
    sat();
    tela().ClienteSelected = true;
    ApliqueDescontosPromocionais(tela());
    tela().ClienteSelected = false;
    ScannTech_Finalize();
    falhas("InicioRecusado", "S");
    ScannTech_Inicialize();
    EXPECT_FALSE(ScannTech_Iniciada());
    ApliqueDescontosPromocionais(tela());
    EXPECT_EQ(consultas(), 0);
    EXPECT_EQ(item(2).leia<"TOTAL">(), antes);
}

// The issued document's discounts go to SCANNTECH_DESC under its key; the same item stored
// again replaces its row.
TEST_F(PromocoesVenda, TheIssuedDocumentsDiscountsAreStoredOncePerItem) {
    const QString chave = "35241212345678000195590000001230000012345678";
    const auto linha = [](const char* item, const char* desconto) {
        return JunteCamposDelimitados(DelimitadorCampos, {item, {}, "42", desconto, "1,00", {}});
    };
    frmMain().DescontosScannTech = {linha("1", "0,50"), linha("3", "1,25")};
    GraveDescontosPromocionaisEmitidos(chave);
    EXPECT_TRUE(frmMain().DescontosScannTech.isEmpty());
    frmMain().DescontosScannTech = {linha("3", "2,00")};
    GraveDescontosPromocionaisEmitidos(chave);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("select NUMERO_DO_ITEM, PRODUTO_CODPEMU, VALOR_DESCONTO, QTD_DESCONTO from SCANNTECH_DESC "
                 "where CHAVE_ACESSO = :C order by NUMERO_DO_ITEM");
    q->parametro("C", chave);
    ASSERT_TRUE(BD().FB_OpenQuery(*q));
    QStringList linhas;
    for (; !q->eof(); q->proximo())
        linhas << QString::number(q->campo("NUMERO_DO_ITEM").inteiro()) + ' ' +
                      QString::number(q->campo("PRODUTO_CODPEMU").inteiro()) + ' ' +
                      ValorToTexto(q->campo("VALOR_DESCONTO").valor()) + ' ' + ValorToTexto(q->campo("QTD_DESCONTO").valor());
    t->confirme();
    EXPECT_EQ(linhas, (QStringList{"1 42 0,50 1,00", "3 42 2,00 1,00"}));
}
