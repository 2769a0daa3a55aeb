// A station whose master tables came from the initial load alone sells at once: the back office's
// new product is found by its barcode, priced and registered on the printer.
#include "exchange/implantacao_inicial.h"
#include "exchange/retaguarda_simulada.h"
#include "registry/caches_cadastros.h"
#include "sales/venda_teste.h"

#include <QDir>

namespace {

class ImplantacaoVenda : public VendaTeste {};

TEST_F(ImplantacaoVenda, AStationFilledByTheInitialLoadSells) {
    EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaTemp);
    QDir().mkpath(e.PastaShare);
    const QString exportacao = estacao.pasta() + "EXPORTACAO/";
    QDir().mkpath(exportacao);
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    // A fresh station: none of the master tables.
    for (const QString& nome : QDir(e.PastaDados).entryList(QDir::Files))
        if (nome.endsWith(".DAT", Qt::CaseInsensitive) || nome.endsWith(".IDX", Qt::CaseInsensitive) ||
            nome.endsWith(".COD", Qt::CaseInsensitive))
            QFile::remove(e.PastaDados + nome);
    ImplantacaoInicial carga;
    carga.definaPasta(exportacao);
    ASSERT_TRUE(carga.inicie());
    ASSERT_TRUE(CarregueCachesCadastros());

    // Its stock starts at none until the stock update: the sale is confirmed.
    QString aviso;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrYes);
    });
    abraTela();
    digite("7890000099991");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Desc), "REFRIGERANTE RETAGUARDA 600ML");
    Enter();
    QStringList vendas;
    for (const QString& c : comandosECF())
        if (c.startsWith("VendeItem")) vendas << c;
    ASSERT_EQ(vendas.size(), 1);
    EXPECT_TRUE(vendas[0].contains("7890000099991|REFRIGERANTE RETAGUARDA 600ML")) << vendas[0].toStdString();
    EXPECT_TRUE(aviso.contains("Estoque do produto informado insuficiente")) << aviso.toStdString();
    EXPECT_EQ(linhasOPN().size(), 1);
}

}  // namespace
