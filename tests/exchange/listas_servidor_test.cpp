// The back office's lists kept in the server database (blocked documents, blocked tables and order
// pads, the RFID cards' price tables) and the agreement cards: each taken whole or not at all. A
// file cut, failing its check or holding a line that does not read is named and changes nothing;
// a line repeating another's key is discarded and counted.
#include "cash/demo_caixas.h"
#include "cheques/relacionamento_cheques.h"
#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/linha_exportacao.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/retaguarda_simulada.h"
#include "exchange/sincronia_exportacao.h"
#include "exchange/tabelas_listas.h"
#include "exchange/tabelas_servidor.h"
#include "customers/demo_clientes.h"
#include "food/mesas_bloqueadas.h"
#include "payment/convenio/cartao_convenio.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/listas_bicos.h"
#include "registry/produtos/produtos.h"
#include "servidor_exportacao_teste.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

class ListasServidor : public EstacaoServidorExportacao {
protected:
    void TearDown() override {
        frmMain().ModoSQLServer = false;
        DefinaMesasComandasBloqueadas({});
        tabelaConvenios() = {};
        EstacaoServidorExportacao::TearDown();
    }
    // One line per table row, the file's lines check-lined as the back office writes them.
    void graveProtegida(const char* nome, const QList<QStringList>& linhas) {
        QStringList texto;
        for (const QStringList& l : linhas) texto << exportacao::MonteLinha(l);
        ASSERT_TRUE(GraveArquivoOpcoes(QString::fromLatin1(nome), pasta + nome, texto));
    }
    bool existe(const char* nome) const { return QFile::exists(pasta + nome); }
};

struct CasoListaServidor {
    const char* caso;
    std::function<void()> grave;
    QStringList linhas;  // the table afterwards
    bool arquivoFica;
    const char* resumo;  // the summary line that names what happened
};

}  // namespace

TEST_F(ListasServidor, TheBlockedDocumentsAreTakenWholeOrNotAtAll) {
    const QStringList antes{"11144477735"};
    const auto lista = [&](QList<QStringList> linhas, DanoExportacao dano = DanoExportacao::Nenhum) {
        return [this, linhas, dano] {
            ASSERT_TRUE(EscritorExportacao(pasta).graveTabela({"W6169015LN.PEMU", linhas}, dano));
        };
    };
    const CasoListaServidor casos[] = {
        {"cut in its last line", lista({{"52998224725"}, {"12345678909"}}, DanoExportacao::ArquivoCortado), antes, true,
         "Arquivo W6169015LN.PEMU recusado (arquivo incompleto ou ilegível)! Nenhum dado foi alterado."},
        {"a line that is no number", lista({{"52998224725"}, {"529.982.247-25X"}}), antes, true,
         "Arquivo W6169015LN.PEMU recusado (linha 2 não é um CPF/CNPJ)! Nenhum dado foi alterado."},
        {"a number too long", lista({{"123456789012345"}}), antes, true,
         "Arquivo W6169015LN.PEMU recusado (linha 1 não é um CPF/CNPJ)! Nenhum dado foi alterado."},
        {"empty", [this] { ASSERT_TRUE(GraveArquivoTexto(pasta + "W6169015LN.PEMU", QString())); }, antes, true,
         "Arquivo W6169015LN.PEMU recusado (arquivo vazio)! Nenhum dado foi alterado."},
        {"whole, a document given twice", lista({{"52998224725"}, {"12345678909"}, {"52998224725"}}),
         {"12345678909", "52998224725"}, false, "    1 registro(s) descartado(s) contendo valores inválidos!"},
        // Lines without 0xFE, as the back office's empty marker is written.
        {"plain lines", [this] { ASSERT_TRUE(GraveArquivoTexto(pasta + "W6169015LN.PEMU", "12345678909\r\n")); },
         {"12345678909"}, false, "1 CPF/CNPJ bloqueado(s) atualizado(s)!"},
        {"the one line 0 empties the list", [this] { ASSERT_TRUE(GraveArquivoTexto(pasta + "W6169015LN.PEMU", "0\r\n")); },
         {}, true, "0 CPF/CNPJ bloqueado(s) atualizado(s)!"},
    };
    for (const CasoListaServidor& c : casos) {
        SCOPED_TRACE(c.caso);
        servidor({"DELETE FROM LISTA_NEGRA", "INSERT INTO LISTA_NEGRA (CPFCNPJ) VALUES (11144477735)"});
        QFile::remove(pasta + "W6169015LN.PEMU");
        c.grave();
        RelatorioImportacao r;
        ImporteListaNegra(pasta, r);
        EXPECT_EQ(linhasServidor("SELECT CPFCNPJ FROM LISTA_NEGRA ORDER BY CPFCNPJ"), c.linhas);
        EXPECT_EQ(existe("W6169015LN.PEMU"), c.arquivoFica);
        EXPECT_TRUE(r.resumo().contains(QString::fromUtf8(c.resumo))) << r.resumo().join('\n').toStdString();
    }
}

TEST_F(ListasServidor, TheBlockedTablesAreTakenWholeAndTheTillsListFollows) {
    frmMain().ModoSQLServer = true;
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, "PEMUGAS.ID"), "7\r\n"));
    const QStringList antes{"7|1|05"};
    const auto lista = [&](QList<QStringList> linhas) { return [this, linhas] { graveProtegida("CADMCR.PEMU", linhas); }; };
    const CasoListaServidor casos[] = {
        {"its check fails",
         [&] {
             graveProtegida("CADMCR.PEMU", {{"7", "1", "06"}});
             ASSERT_TRUE(DanifiqueListaProtegida(pasta + "CADMCR.PEMU"));
         },
         antes, true, "Arquivo CADMCR.PEMU recusado (verificação do arquivo não confere)! Nenhum dado foi alterado."},
        {"a hall that is no number", lista({{"7", "1", "06"}, {"7", "X", "07"}}), antes, true,
         "Arquivo CADMCR.PEMU recusado (linha 2 ilegível)! Nenhum dado foi alterado."},
        {"a line of two fields", lista({{"7", "1"}}), antes, true,
         "Arquivo CADMCR.PEMU recusado (linha 1 ilegível)! Nenhum dado foi alterado."},
        {"whole, a table given twice", lista({{"7", "1", "06"}, {"7", "2", "10"}, {"7", "1", "06"}, {"8", "1", "07"}}),
         {"7|1|06", "7|2|10", "8|1|07"}, false, "    1 registro(s) descartado(s) contendo valores inválidos!"},
    };
    for (const CasoListaServidor& c : casos) {
        SCOPED_TRACE(c.caso);
        servidor({"DELETE FROM MESA_COMANDA_RESTRICAO",
                  "INSERT INTO MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) VALUES (7, 1, '05')"});
        DefinaMesasComandasBloqueadas({});
        c.grave();
        RelatorioImportacao r;
        ImporteRestricoesMesaComanda(pasta, r);
        EXPECT_EQ(linhasServidor("SELECT EMP, SECAO, MESA_COMANDA FROM MESA_COMANDA_RESTRICAO ORDER BY EMP, SECAO, "
                                 "MESA_COMANDA"),
                  c.linhas);
        EXPECT_EQ(existe("CADMCR.PEMU"), c.arquivoFica);
        EXPECT_TRUE(r.resumo().contains(QString::fromUtf8(c.resumo))) << r.resumo().join('\n').toStdString();
        // The station's company's blocks, read again whatever the file did.
        QStringList bloqueadas;
        for (const QString& l : c.linhas)
            if (l.startsWith("7|")) bloqueadas << l.section('|', 1, 1) + " - " + l.section('|', 2, 2);
        EXPECT_EQ(MesasComandasBloqueadas(), bloqueadas);
    }
    EXPECT_TRUE(MesaComandaBloqueada("2", "10", false));
    EXPECT_FALSE(MesaComandaBloqueada("1", "05", false));
    // The food settings of the same step are taken over as their working copy.
    ASSERT_TRUE(GraveArquivoTexto(pasta + "WC61693663.PEMU", "PDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n"));
    RelatorioImportacao r;
    ImporteRestricoesMesaComanda(pasta, r);
    EXPECT_FALSE(existe("WC61693663.PEMU"));
    QStringList food;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaDados, "WC61693663.DAT"), food));
    EXPECT_EQ(food.value(1), "MESA 1-20.SESSAO=1");
}

TEST_F(ListasServidor, TheRFIDCardsTablesAreReplacedWholeAndADamagedFileKeepsThem) {
    const QStringList antes{"7|F|0099|DEB", "8|F|0100|CRE"};
    const auto lista = [&](QList<QStringList> linhas) { return [this, linhas] { graveProtegida("W6169013RF.PEMU", linhas); }; };
    const CasoListaServidor casos[] = {
        {"its check fails",
         [&] {
             graveProtegida("W6169013RF.PEMU", {{"0200", "9", "CRE"}});
             ASSERT_TRUE(DanifiqueListaProtegida(pasta + "W6169013RF.PEMU"));
         },
         antes, true, "Arquivo W6169013RF.PEMU recusado (verificação do arquivo não confere)! Nenhum dado foi alterado."},
        {"a table that is no number", lista({{"0200", "9", "CRE"}, {"0300", "NOVE", "DEB"}}), antes, true,
         "Arquivo W6169013RF.PEMU recusado (linha 2 ilegível)! Nenhum dado foi alterado."},
        {"a card longer than its column", lista({{QString(21, '1'), "9", "CRE"}}), antes, true,
         "Arquivo W6169013RF.PEMU recusado (linha 1 ilegível)! Nenhum dado foi alterado."},
        {"whole, a card given twice, one without a table",
         lista({{"0099", "7", "DEB"}, {"0200", "9", "CRE"}, {"0300", "0", "DEB"}, {"0200", "9", "DEB"}}),
         {"7|F|0099|DEB", "9|F|0200|CRE"}, true, "    1 registro(s) descartado(s) contendo valores inválidos!"},
    };
    for (const CasoListaServidor& c : casos) {
        SCOPED_TRACE(c.caso);
        servidor({"DELETE FROM PRECOESPECIAL_RFID",
                  "INSERT INTO PRECOESPECIAL_RFID (TABPE_ID, DELETED, NUMERO_CARTAO, MODALIDADE_PGTO) VALUES (7, 'F', "
                  "'0099', 'DEB')",
                  "INSERT INTO PRECOESPECIAL_RFID (TABPE_ID, DELETED, NUMERO_CARTAO, MODALIDADE_PGTO) VALUES (8, 'F', "
                  "'0100', 'CRE')"});
        c.grave();
        RelatorioImportacao r;
        ImportePrecosEspeciaisRFID(pasta, r);
        EXPECT_EQ(linhasServidor("SELECT TABPE_ID, DELETED, NUMERO_CARTAO, MODALIDADE_PGTO FROM PRECOESPECIAL_RFID "
                                 "ORDER BY TABPE_ID, NUMERO_CARTAO"),
                  c.linhas);
        EXPECT_EQ(existe("W6169013RF.PEMU"), c.arquivoFica);
        EXPECT_TRUE(r.resumo().contains(QString::fromUtf8(c.resumo))) << r.resumo().join('\n').toStdString();
    }
}

// The update's agreement cards become the sale's table at once, and the next start-up falls back on
// the copy the update kept when the share folder no longer has the file.
TEST_F(ListasServidor, TheAgreementCardsOfAnUpdateAreTakenWholeAndKept) {
    const auto lista = [&](QList<QStringList> linhas, DanoExportacao dano = DanoExportacao::Nenhum) {
        return [this, linhas, dano] { ASSERT_TRUE(EscritorExportacao(pasta).graveTabela({"CONVENIOS.PEMU", linhas}, dano)); };
    };
    const struct {
        const char* caso;
        std::function<void()> grave;
        int convenio44, convenio45;
        const char* resumo;
    } casos[] = {
        {"cut in its last line", lista({{"44", "2"}, {"45", "3"}}, DanoExportacao::ArquivoCortado), 1, 0,
         "Arquivo CONVENIOS.PEMU recusado (arquivo incompleto ou ilegível)! Nenhum dado foi alterado."},
        {"a line that is no customer", lista({{"44", "2"}, {"X", "3"}}), 1, 0,
         "Arquivo CONVENIOS.PEMU recusado (a linha 2 não traz um cliente e um convênio)! Nenhum dado foi alterado."},
        {"whole, a customer given twice, an agreement 0", lista({{"44", "2"}, {"45", "3"}, {"45", "4"}, {"46", "0"}}), 2, 3,
         "    2 registro(s) descartado(s) contendo valores inválidos!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tabelaConvenios() = {{"44"}, {"1"}};
        c.grave();
        RelatorioImportacao r;
        AtualizeConvenios(pasta, r);
        EXPECT_EQ(ConvenioDoCliente(44), c.convenio44);
        EXPECT_EQ(ConvenioDoCliente(45), c.convenio45);
        EXPECT_TRUE(QFile::exists(pasta + "CONVENIOS.PEMU")) << "never moved";
        EXPECT_TRUE(r.resumo().contains(QString::fromUtf8(c.resumo))) << r.resumo().join('\n').toStdString();
    }
    tabelaConvenios() = {};
    ASSERT_FALSE(QFile::exists(caminho(frmMain().PastaShare, "CONVENIOS.PEMU")));
    ASSERT_TRUE(ImporteConvenios());
    EXPECT_EQ(ConvenioDoCliente(44), 2);
    EXPECT_EQ(ConvenioDoCliente(45), 3);
}

// A customer's code is a number however the back office wrote it: "007" and "+7" are customer 7 at
// the sale, after the update and at the next start alike; a NUL inside a field refuses the file.
TEST_F(ListasServidor, AgreementCustomerCodesAreReadAsNumbers) {
    const QList<QStringList> linhas = {{"007", "02"}, {"+8", "+3"}, {" 0045 ", "4"}};
    ASSERT_TRUE(EscritorExportacao(pasta).graveTabela({"CONVENIOS.PEMU", linhas}));
    tabelaConvenios() = {};
    RelatorioImportacao r;
    EXPECT_TRUE(AtualizeConvenios(pasta, r).encontrado);
    const auto confira = [] {
        EXPECT_EQ(ConvenioDoCliente(7), 2);
        EXPECT_EQ(ConvenioDoCliente(8), 3);
        EXPECT_EQ(ConvenioDoCliente(45), 4);
    };
    confira();
    // The next start reads the copy the update kept in the data folder.
    tabelaConvenios() = {};
    ASSERT_TRUE(ImporteConvenios());
    confira();

    ASSERT_TRUE(EscritorExportacao(pasta).graveTabela(
        {"CONVENIOS.PEMU", {{"9", "5"}, {QStringLiteral("4") + QChar(u'\0') + QStringLiteral("6"), "5"}}}));
    RelatorioImportacao recusa;
    EXPECT_FALSE(AtualizeConvenios(pasta, recusa).encontrado);
    confira();
    EXPECT_EQ(ConvenioDoCliente(9), 0);
    EXPECT_TRUE(recusa.resumo().contains(QStringLiteral("Arquivo CONVENIOS.PEMU recusado (linha 2 ilegível: outra "
                                                        "codificação ou dados danificados)! Nenhum dado foi alterado.")))
        << recusa.resumo().join('\n').toStdString();
}

namespace {

class ListasNaAtualizacao : public ListasServidor {
protected:
    void SetUp() override {
        ListasServidor::SetUp();
        ASSERT_TRUE(CrieClientesDemo(estacao.pasta()));
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        QDir().mkpath(frmMain().PastaTemp);
        QDir().mkpath(frmMain().PastaShare);
    }
    // A cheque of the document at the till, the blocked list read from the server database as
    // the sale reads it; true when it was taken.
    bool recebaCheque(const QString& documento) {
        ServicosRelacionamentoCheques s;
        s.loginGerente = [](const QString&) { return -1; };
        s.limiteCliente = [](Valor, Valor&) { return false; };
        s.exibaChequeJaRecebido = [](int32_t) {};
        RelacionamentoCheques cheque(TextoToValor("50,00"), {}, s);
        cheque.cnpj = documento;
        cheque.banco = "237", cheque.agencia = "1234", cheque.conta = "0001234567", cheque.numero = "000456";
        cheque.nome = "CLIENTE", cheque.placa = "ABC-1234";
        return cheque.salve();
    }
};

}  // namespace

// The back office's export dropped in the share folder with its manifest is taken between two
// sales, and each list reaches the one who reads it: the blocked customer's cheque is refused, the
// blocked table refused at the order pads, the card's special price handed to the pumps, the
// agreement card known to the sale.
TEST_F(ListasNaAtualizacao, AnUnattendedUpdateBringsEveryListToItsReader) {
    frmMain().ModoSQLServer = true;
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto));
    const QString share = frmMain().PastaShare;
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    // The nozzle's attendant card code, as the back office gives it.
    for (QStringList& l : c.bicos.linhas)
        if (l.value(1) == "1") l[15] = "A1";
    c.gruposPrecos.linhas << QStringList{"7", "TABELA DOS CARTOES", "0", "F"};
    c.regrasPrecos.linhas << QStringList{"7", "1", QString::number(produto.leia<"CODIGOPEMU">()), "VF", "5,500"};
    c.listaNegra.linhas = {{"52998224725"}};
    c.restricoesMesas = {{"1", "1", "05"}};
    c.precosRFID = {{"0099", "7", "DEB"}};
    c.convenios.linhas = {{"777", "5"}};
    ASSERT_TRUE(GraveExportacao(share, c, {}));
    ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CAD", QDir(share).entryList({"*.PEMU"}, QDir::Files)));

    ASSERT_TRUE(AtualizeCadastrosPorMarcador({}, {}));
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CAD"));

    operador.responda(mrOk);  // "Recebimento NÃO autorizado ..."
    EXPECT_FALSE(recebaCheque("52998224725"));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              QStringLiteral("Recebimento NÃO autorizado para o CPF 52998224725! Entre em contato com a administração."));
    operador.responda(mrYes);  // "Informações corretas?"
    EXPECT_TRUE(recebaCheque("11144477735")) << "a customer the list does not name";

    EXPECT_TRUE(MesaComandaBloqueada("1", "05", false));
    EXPECT_FALSE(MesaComandaBloqueada("1", "06", false));

    QStringList precos;
    PrecoEspecialViaRFID_ExporteTabelaPrecoPorBico(precos);
    EXPECT_EQ(precos, QStringList{"PE_RFID=" + exportacao::LinhaRefeita({"0099", "DEB", "A1", bico.leia<"Hexa">(), "5,500"})});

    EXPECT_EQ(ConvenioDoCliente(777), 5);
    // What the run took over leaves the share folder; the files read in place stay there.
    EXPECT_FALSE(QFile::exists(share + "W6169015LN.PEMU"));
    EXPECT_FALSE(QFile::exists(share + "CADMCR.PEMU"));
    EXPECT_TRUE(QFile::exists(share + "W6169013RF.PEMU"));
    EXPECT_TRUE(QFile::exists(share + "CONVENIOS.PEMU"));
}
