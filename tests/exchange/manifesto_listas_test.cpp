// The manifests that vouch for an export, and the small check-lined lists of the back office (the
// LPG data, the products' print places): a copy that passes its check becomes the working one;
// one damaged on the way is left where it is and the list stays as the working copy gives it.
#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "exchange/listas_retaguarda.h"
#include "exchange/manifesto_exportacao.h"
#include "exportacao_teste.h"

#include <QFile>

namespace {

class Manifesto : public EstacaoExportacao {
protected:
    void arquivo(const QString& nome, const QByteArray& bytes) {
        QFile f(exportacao + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void manifesto(const QStringList& linhas) {
        ASSERT_TRUE(GraveArquivoTexto(exportacao + "ATUALIZA.POS", linhas.join("\r\n")));
    }
    QString linha(const QString& nome) const {
        return nome + DelimitadorCampos + DigestoArquivo(exportacao + nome);
    }
};

}  // namespace

TEST_F(Manifesto, AnExportIsTakenOnlyWhenTheFilesItListsAreThereAsListed) {
    arquivo("EMPRESA.PEMU", "empresa\r\n");
    arquivo("POSICAO.PEMU", "posicao\r\n");
    arquivo("OUTRO.PEMU", "nao conhecido\r\n");
    const QString empresa = linha("EMPRESA.PEMU"), posicao = linha("POSICAO.PEMU");
    const struct {
        const char* caso;
        QStringList linhas;
        bool valido;
    } casos[] = {
        {"both listed", {empresa, posicao, "FIM"}, true},
        {"the manifest names itself", {QString("ATUALIZA.POS") + DelimitadorCampos + "X", empresa, posicao, "FIM"}, true},
        {"an unknown file, whatever its digest", {empresa, posicao, QString("OUTRO.PEMU") + DelimitadorCampos + "0", "FIM"}, true},
        {"still being written", {empresa, posicao}, false},
        {"a digest in small letters", {empresa, posicao.toLower().replace("posicao.pemu", "POSICAO.PEMU"), "FIM"}, false},
        {"a file changed after the manifest", {empresa, QString("POSICAO.PEMU") + DelimitadorCampos + DigestoArquivo("/nada"), "FIM"}, false},
        {"a file of an earlier export left out", {empresa, "FIM"}, true},
        // Without a digest the manifest proves nothing.
        {"no file listed at all", {"FIM"}, false},
        {"only unknown files", {QString("OUTRO.PEMU") + DelimitadorCampos + "0", "FIM"}, false},
        {"empty", {}, false},
    };
    for (const auto& c : casos) {
        manifesto(c.linhas);
        EXPECT_EQ(ValideManifestoExportacao(exportacao, "ATUALIZA.POS"), c.valido) << c.caso;
    }
    QFile::remove(exportacao + "ATUALIZA.POS");
    EXPECT_FALSE(ValideManifestoExportacao(exportacao, "ATUALIZA.POS")) << "no manifest";
}

TEST_F(Manifesto, TheSimulatedBackOfficeWritesAManifestThatPasses) {
    PosicaoRetaguarda p;
    p.data = "15/03/2024";
    p.produtos << QStringList{"1001", "10,00", "1,00"};
    ASSERT_TRUE(GraveExportacaoPosicao(exportacao, p, {}));
    EXPECT_TRUE(ValideManifestoExportacao(exportacao, "ATUALIZA.POS"));
    arquivo("POSICAO.PEMU", "cortado");
    EXPECT_FALSE(ValideManifestoExportacao(exportacao, "ATUALIZA.POS"));
}

namespace {

struct CasoLista {
    const char* arquivo;
    bool segunda;
    std::function<void(const QString&, QStringList&)> carregue;
};

const CasoLista CasosLista[] = {
    {"WC6169004GLP.PEMU", true, CarregueDadosGLP},
    {"WC6169004LI.PEMU", false, CarregueTabelaWC6169004LI},
};

}  // namespace

TEST_F(Manifesto, ACheckedListBecomesTheWorkingCopyAndADamagedOneIsLeftInTheShare) {
    const QString share = frmMain().PastaShare;
    for (const CasoLista& c : CasosLista) {
        const QString nome = QString::fromLatin1(c.arquivo);
        QStringList lista{"velha"};
        c.carregue(share, lista);
        EXPECT_TRUE(lista.isEmpty()) << c.arquivo << ": nothing yet";

        const QStringList linhas{"þ7890001000009þþMP4200:127.0.0.1þ", "þ7890001000016þþCOZINHAþ"};
        ASSERT_TRUE(GraveListaRetaguarda(share + nome, linhas, c.segunda));
        c.carregue(share, lista);
        EXPECT_EQ(lista, linhas) << c.arquivo;
        EXPECT_FALSE(QFile::exists(share + nome)) << c.arquivo << ": moved";
        EXPECT_TRUE(QFile::exists(dados(nome))) << c.arquivo;

        ASSERT_TRUE(GraveListaRetaguarda(share + nome, {"þ1þþOUTRAþ"}, c.segunda));
        ASSERT_TRUE(DanifiqueListaProtegida(share + nome));
        c.carregue(share, lista);
        EXPECT_EQ(lista, linhas) << c.arquivo << ": the working copy stays";
        EXPECT_TRUE(QFile::exists(share + nome)) << c.arquivo << ": left for the next export";

        // A list written with the other kind's check is not taken.
        ASSERT_TRUE(GraveListaRetaguarda(share + nome, {"þ2þþOUTRAþ"}, !c.segunda));
        c.carregue(share, lista);
        EXPECT_EQ(lista, linhas) << c.arquivo;
        QFile::remove(share + nome);
    }
    EXPECT_EQ(LocaisImpressaoProdutos(), (QStringList{"þ7890001000009þþMP4200:127.0.0.1þ", "þ7890001000016þþCOZINHAþ"}));
}
