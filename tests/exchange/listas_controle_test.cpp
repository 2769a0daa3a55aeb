// The check-lined tables of the closing and the invoices, and the customers' side files: each
// written field by field from its export, a payment made at the till kept, and a file that is
// missing, cut or changed on the way leaving its table as it was.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/lista_controle.h"
#include "common/opcoes_retaguarda.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "customers/registry/precos_clientes.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_clientes.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_listas_controle.h"
#include "exchange/linha_exportacao.h"
#include "exchange/retaguarda_referencias.h"
#include "exportacao_teste.h"
#include "payment/faturas/recebimento_faturas.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"

namespace {

class ListasControle : public EstacaoExportacao {
protected:
    template <class L>
    QList<Registro<L>> registros(const QString& nome) const {
        QList<Registro<L>> l;
        VarraArquivo<L>(dados(nome), [&](const Registro<L>& r, int64_t) {
            l << r;
            return false;
        });
        return l;
    }
    void grave(const ReferenciasRetaguarda& r, const DanosReferencias& d = {}) {
        ASSERT_TRUE(GraveReferencias(exportacao, r, d));
    }
    static ReferenciasRetaguarda completa() {
        ReferenciasRetaguarda r;
        r.fechamento = {{"5", "12", "3,000", "S"}, {"1001"}, {"1002"}};
        r.fidelidade = {{"12", "1", "3,50", "1,25"}, {"15", "2", "0,10", "0"}};
        r.faturas = {LinhaFaturaNova(3, 4031, 777, 45000, 45030, "95,30", "2,00", "0,3300"),
                     LinhaFaturaNova(1, 1011, 1001, 45001, 45020, "10,00")};
        return r;
    }
    QMap<QString, QByteArray> alvos() const {
        QMap<QString, QByteArray> a = RetratoDados(frmMain().PastaDados);
        const QStringList nomes = {"FECHINV.PEMU", "W6169150.DAT", "W6169069.DAT", "W6169069.IDX", "W6169069.CLI"};
        a.removeIf([&](const auto& i) { return !nomes.contains(i.key()); });
        return a;
    }
};

TEST_F(ListasControle, ForecourtValuesAreWrittenInTheLinesOrderAndShortLinesDiscarded) {
    ReferenciasRetaguarda r;
    r.fidelidade = {{"12", "1", "3,50", "1,25"}, {"5", "2", "0,10", "0"}, {"7", "1", "9,00"}};
    grave(r);
    RelatorioImportacao rel;
    const ResultadoTabela res = ImporteFidelidade(exportacao, rel);
    EXPECT_EQ(res.novos, 2);
    EXPECT_EQ(res.descartados, 1);
    const auto l = registros<LayoutFidelidadeProduto>("W6169150.DAT");
    ASSERT_EQ(l.size(), 2);
    const struct {
        int32_t chave, tipo;
        const char *valor1, *valor2;
    } esperados[] = {{12, 1, "3,50", "1,25"}, {5, 2, "0,10", "0,00"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l[i].leia<"CodigoPemu">(), esperados[i].chave);
        EXPECT_EQ(l[i].leia<"Tipo">(), esperados[i].tipo);
        EXPECT_EQ(ValorToTexto(l[i].leia<"Valor1">()), esperados[i].valor1);
        EXPECT_EQ(ValorToTexto(l[i].leia<"Valor2">()), esperados[i].valor2);
    }
}

TEST_F(ListasControle, InvoicesAreWrittenFieldByFieldSortedByKeyWithBothIndexes) {
    ReferenciasRetaguarda r;
    QStringList campos(18);
    for (int i = 0; i < 18; ++i) campos[i] = QString::number(100 + i);
    campos[8] = "1234,56";
    campos[16] = "7,89";
    campos[17] = "0,3300";
    campos[3] = "9";
    r.faturas = {campos, LinhaFaturaNova(2, 202, 1001, 45000, 45040, "20,00"), campos.mid(0, 17)};
    grave(r);
    RelatorioImportacao rel;
    const ResultadoTabela res = ImporteFaturasPendentes(exportacao, rel);
    EXPECT_EQ(res.novos, 2);
    EXPECT_EQ(res.descartados, 1) << "a line of 17 fields";
    const auto l = registros<LayoutFatura>("W6169069.DAT");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].leia<"CHAVE">(), 2);
    const RegFatura& f = l[1];
    const struct {
        const char* campo;
        QString valor, esperado;
    } casos[] = {
        {"CHAVE", QString::number(f.leia<"CHAVE">()), "9"},
        {"NUMERO", QString::number(f.leia<"NUMERO">().parteInteira()), "102"},
        {"CODIGO", QString::number(f.leia<"CODIGO">()), "109"},
        {"PERIODO_DE", QString::number(f.leia<"PERIODO_DE">()), "110"},
        {"PERIODO_ATE", QString::number(f.leia<"PERIODO_ATE">()), "111"},
        {"EMISSAO", QString::number(f.leia<"EMISSAO">()), "100"},
        {"VENCIMENTO", QString::number(f.leia<"VENCIMENTO">()), "101"},
        {"PAGAMENTO", QString::number(f.leia<"PAGAMENTO">()), "0"},
        {"CLIENTE_CODPEMU", QString::number(f.leia<"CLIENTE_CODPEMU">()), "115"},
        {"DADO44", QString::number(f.leia<"DADO44">()), "112"},
        {"VALOR", ValorToTexto(f.leia<"VALOR">()), "1234,56"},
        {"DOCUMENTO", QString::number(f.leia<"DOCUMENTO">()), "104"},
        {"BOLETO", QString::number(f.leia<"BOLETO">().parteInteira()), "106"},
        {"DADO68", QString::number(f.leia<"DADO68">()), "113"},
        {"DADO72", QString::number(f.leia<"DADO72">()), "114"},
        {"TAXA_JUROS", ValorToTexto4Dec(f.leia<"TAXA_JUROS">()), "0,3300"},
        {"MULTA", ValorToTexto(f.leia<"MULTA">()), "7,89"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.valor, c.esperado) << c.campo;
    QStringList idx, cli;
    for (const auto& v : registros<LayoutFaturaVencimento>("W6169069.IDX"))
        idx << QString("%1/%2").arg(v.leia<"VENCIMENTO">()).arg(v.leia<"FATURA">());
    for (const auto& c : registros<LayoutFaturaCliente>("W6169069.CLI"))
        cli << QString("%1/%2").arg(c.leia<"CLIENTE_CODPEMU">()).arg(c.leia<"FATURA">());
    EXPECT_EQ(idx, (QStringList{"101/9", "45040/2"}));
    EXPECT_EQ(cli, (QStringList{"115/9", "1001/2"}));
}

TEST_F(ListasControle, AnInvoicePaidAtTheTillKeepsItsPaymentWhenSentAgain) {
    grave(completa());
    RelatorioImportacao rel;
    ImporteFaturasPendentes(exportacao, rel);
    // The till settles invoice 1.
    auto l = registros<LayoutFatura>("W6169069.DAT");
    ASSERT_EQ(l.size(), 2);
    l[0].grave<"PAGAMENTO">(45010);
    QByteArray b;
    for (const auto& f : l) b.append(f.dados(), RegFatura::Tamanho);
    QFile arquivo(dados("W6169069.DAT"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(b);
    arquivo.close();
    ReferenciasRetaguarda r = completa();
    r.faturas << LinhaFaturaNova(2, 2022, 777, 45005, 45025, "30,00");
    grave(r);
    ImporteFaturasPendentes(exportacao, rel);
    l = registros<LayoutFatura>("W6169069.DAT");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].leia<"PAGAMENTO">(), 45010);
    EXPECT_EQ(l[1].leia<"PAGAMENTO">(), 0);
    EXPECT_EQ(l[2].leia<"PAGAMENTO">(), 0);
    QList<FaturaListada> faturas;
    ASSERT_TRUE(CarregueFaturas(777, faturas));
    EXPECT_EQ(faturas.size(), 2) << "the customer's invoices found through W6169069.CLI";
}

TEST_F(ListasControle, TheClosingByInventoryReadsTheSettingsTheUpdateLeft) {
    grave(completa());
    RelatorioImportacao rel;
    EXPECT_TRUE(ImporteFechamentoInventario(exportacao, rel).encontrado);
    const QStringList linhas = LinhasOpcoesRetaguarda("FECHINV.PEMU");
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(exportacao::CamposLinha(linhas.first(), 4), (QStringList{"5", "12", "3,000", "S"}));
}

TEST_F(ListasControle, AMissingCutOrChangedFileLeavesItsTableAsItWas) {
    grave(completa());
    {
        RelatorioImportacao rel;
        ImporteFechamentoInventario(exportacao, rel);
        ImporteFidelidade(exportacao, rel);
        ImporteFaturasPendentes(exportacao, rel);
    }
    const QMap<QString, QByteArray> antes = alvos();
    ASSERT_EQ(antes.size(), 5);
    // The next export would change every table.
    ReferenciasRetaguarda outra;
    outra.fechamento = {{"0", "1", "1,000", "N"}};
    outra.fidelidade = {{"99", "1", "1,00", "1,00"}};
    outra.faturas = {LinhaFaturaNova(8, 8, 777, 45000, 45001, "1,00")};
    const struct {
        const char* arquivo;
        DanoExportacao dano;
        const char* aviso;  // the box shown, empty for none
    } casos[] = {
        {"FECHINV.PEMU", DanoExportacao::ArquivoAusente, ""},
        {"FECHINV.PEMU", DanoExportacao::ArquivoCortado, "Arquivo com IMPORTANTES informações de configuração NÃO validado (FECHINV.PEMU)! Avise ao gerente com URGÊNCIA!"},
        {"FECHINV.PEMU", DanoExportacao::VerificacaoErrada, "Arquivo com IMPORTANTES informações de configuração NÃO validado (FECHINV.PEMU)! Avise ao gerente com URGÊNCIA!"},
        {"FIDELIDADE.PEMU", DanoExportacao::ArquivoAusente, ""},
        {"FIDELIDADE.PEMU", DanoExportacao::ArquivoCortado, "ATENÇÃO\rArquivo com IMPORTANTES informações de configuração NÃO validado (FIDELIDADE.PEMU)! Avise ao gerente com URGÊNCIA!"},
        {"FIDELIDADE.PEMU", DanoExportacao::VerificacaoErrada, "ATENÇÃO\rArquivo com IMPORTANTES informações de configuração NÃO validado (FIDELIDADE.PEMU)! Avise ao gerente com URGÊNCIA!"},
        {"FATURAS_PENDENTES.PEMU", DanoExportacao::ArquivoAusente, ""},
        {"FATURAS_PENDENTES.PEMU", DanoExportacao::ArquivoCortado, "ATENÇÃO\rArquivo com IMPORTANTES informações de configuração NÃO validado (FATURAS_PENDENTES.PEMU)! Avise ao gerente com URGÊNCIA!"},
        {"FATURAS_PENDENTES.PEMU", DanoExportacao::VerificacaoErrada, "ATENÇÃO\rArquivo com IMPORTANTES informações de configuração NÃO validado (FATURAS_PENDENTES.PEMU)! Avise ao gerente com URGÊNCIA!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + " " + std::to_string(int(caso.dano)));
        ReferenciasRetaguarda r;
        const QString arquivo = QString::fromLatin1(caso.arquivo);
        if (arquivo == "FECHINV.PEMU") r.fechamento = outra.fechamento;
        if (arquivo == "FIDELIDADE.PEMU") r.fidelidade = outra.fidelidade;
        if (arquivo == "FATURAS_PENDENTES.PEMU") r.faturas = outra.faturas;
        for (const char* f : {"FECHINV.PEMU", "FIDELIDADE.PEMU", "FATURAS_PENDENTES.PEMU"})
            QFile::remove(caminho(exportacao, f));
        grave(r, {{arquivo, caso.dano}});
        const QString aviso = QString::fromUtf8(caso.aviso);
        // The closing's file warns in the timed dialog, the others in a box.
        const bool temporizado = arquivo == "FECHINV.PEMU" && !aviso.isEmpty();
        QString mostrado;
        if (temporizado)
            operador.conduza(TfrmMyTimerDialog::NomeForma, [&mostrado](QDialog& d) {
                const DialogoTemporizado& l = static_cast<TfrmMyTimerDialog&>(d).logica();
                EXPECT_EQ(l.titulo(), "ATENÇÃO");
                EXPECT_EQ(l.segundosEspera(), 3);
                mostrado = l.mensagem();
                return int(mrOk);
            });
        else if (!aviso.isEmpty())
            operador.responda(mrOk);
        const qsizetype pedidos = operador.pedidos().size();
        RelatorioImportacao rel;
        const ResultadoTabela res = arquivo == "FECHINV.PEMU"      ? ImporteFechamentoInventario(exportacao, rel)
                                    : arquivo == "FIDELIDADE.PEMU" ? ImporteFidelidade(exportacao, rel)
                                                                   : ImporteFaturasPendentes(exportacao, rel);
        EXPECT_FALSE(res.encontrado);
        // The closing's settings are off without a valid file; the tables stay as they were.
        if (arquivo == "FECHINV.PEMU") {
            EXPECT_EQ(Diferencas(antes, alvos()), QStringList{"FECHINV.PEMU"});
            EXPECT_FALSE(QFile::exists(dados("FECHINV.PEMU")));
            EXPECT_TRUE(LinhasOpcoesRetaguarda("FECHINV.PEMU").isEmpty());
        } else {
            QStringList d = Diferencas(antes, alvos());
            d.removeAll("FECHINV.PEMU");  // off since its cases above
            EXPECT_EQ(d, QStringList());
        }
        if (temporizado) {
            EXPECT_EQ(mostrado, aviso);
        } else if (aviso.isEmpty()) {
            EXPECT_EQ(operador.pedidos().size(), pedidos);
        } else {
            ASSERT_EQ(operador.pedidos().size(), pedidos + 1);
            EXPECT_EQ(operador.pedidos().last().texto, aviso);
        }
    }
    // The same files whole do change them.
    grave(outra);
    RelatorioImportacao rel;
    ImporteFechamentoInventario(exportacao, rel);
    ImporteFidelidade(exportacao, rel);
    ImporteFaturasPendentes(exportacao, rel);
    EXPECT_EQ(Diferencas(antes, alvos()).size(), 5);
}

TEST_F(ListasControle, CustomersOfKindOneAndTheMpPriceListGoToTheirSideFiles) {
    CadastrosRetaguarda c;
    QStringList a = LinhaClienteNovo(801, 801, "CLIENTE TIPO UM", "52998224725");
    a[19] = "1";
    a[24] = "150,00";
    a[25] = "2,5";
    a[32] = "3;4";
    QStringList b = LinhaClienteNovo(802, 802, "CLIENTE COMUM", "11144477735");
    b[24] = "9,00";
    c.clientes.linhas = {a, b};
    exporte(c);
    RelatorioImportacao rel;
    ASSERT_TRUE(ImporteClientes(exportacao, rel).encontrado);
    RegCliente um;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(um, 801));
    const auto v = registros<LayoutClienteVFInfo>("CLIENTES_VFINFO.DAT");
    ASSERT_EQ(v.size(), 1) << "only the customer of kind 1";
    EXPECT_EQ(v[0].leia<"INDEXFIELD">(), um.leia<"INDEXFIELD">());
    EXPECT_EQ(ValorToTexto(v[0].leia<"VALOR1">()), "150,00");
    EXPECT_EQ(ValorToTexto(v[0].leia<"VALOR2">()), "2,50");
    EXPECT_EQ(ReturnTabelasPrecoCliente(801), "3|4") << "the list loaded again after the update";
    EXPECT_EQ(ReturnTabelasPrecoCliente(802), "");
    QStringList mp;
    ASSERT_TRUE(CarregueListaComControle(ArquivoClientesGrupoPrecosMP(), mp, ParametroGruposPrecoMP1,
                                         ParametroGruposPrecoMP2));
    EXPECT_EQ(mp, QStringList{exportacao::MonteLinha({"801", "3;4"})});
    // An export in which no customer has an MP group, nor kind 1, leaves neither file.
    c.clientes.linhas = {b};
    exporte(c);
    ImporteClientes(exportacao, rel);
    EXPECT_FALSE(QFile::exists(ArquivoClientesGrupoPrecosMP()));
    EXPECT_FALSE(QFile::exists(dados("CLIENTES_VFINFO.DAT")));
}

}  // namespace
