// The initial load: a station's master tables written anew from the back office's export. A
// station emptied of its tables is filled by it; a run killed at any step (a real process,
// SIGKILL) and run again ends as one never stopped; a missing or damaged file refuses the run
// before anything is deleted.
#include "exchange/atualizacao_dados.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/empresa_exportacao.h"
#include "exchange/frmimportando.h"
#include "exchange/implantacao_inicial.h"
#include "exchange/manifesto_exportacao.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "data/records/versoes_arquivos.h"
#include "exchange/linha_exportacao.h"
#include "pumps/precos_bombas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "exportacao_teste.h"
#include "support/processo_filho.h"

#include <QThread>

namespace {

// The lines of an export file as a text editor counts them.
int LinhasArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    QByteArray t = f.readAll();
    if (t.endsWith("\r\n")) t.chop(2);
    return t.isEmpty() ? 1 : int(t.count("\r\n")) + 1;
}


class ImplantacaoParada final : public ImplantacaoInicial {
public:
    ImplantacaoParada(ProcessoFilho& filho, int parada) : filho_(filho), parada_(parada) {
        aoMudar = [this] {
            if (++mudancas_ != parada_) return;
            filho_.avisePai();
            for (;;) QThread::sleep(1);
        };
    }

private:
    ProcessoFilho& filho_;
    int parada_, mudancas_ = 0;
};

class Implantacao : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
        inicial = todos();
    }
    QMap<QString, QByteArray> todos() const {
        QMap<QString, QByteArray> a;
        QDirIterator i(estacao.pasta(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString nome = i.next();
            QFile f(nome);
            if (f.open(QIODevice::ReadOnly)) a.insert(QDir(estacao.pasta()).relativeFilePath(nome), f.readAll());
        }
        return a;
    }
    void restaure() {
        QDir(frmMain().PastaDados).removeRecursively();
        QFile::remove(ArquivoSystemIni());
        for (auto i = inicial.cbegin(); i != inicial.cend(); ++i) estacao.escreva(i.key(), i.value());
        QDir().mkpath(frmMain().PastaTemp);
    }
    int implante(QStringList* etapas = nullptr, bool esperado = true) {
        ImplantacaoInicial a;
        int mudancas = 0;
        a.aoMudar = [&] {
            ++mudancas;
            if (etapas) *etapas << a.atual();
        };
        a.definaPasta(exportacao);
        EXPECT_EQ(a.inicie(), esperado);
        return mudancas;
    }
    static QByteArray dado(const QString& nome) {
        QFile f(encontreArquivo(frmMain().PastaDados, nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QMap<QString, QByteArray> inicial;
};

TEST_F(Implantacao, FillsAFreshStationWithTheExportsTables) {
    // A fresh station: no master table at all.
    for (const char* t : {"CLIENTES.DAT", "PRODUTOS.DAT", "BICOS.DAT", "FUNCIONARIOS.DAT", "FORMASPG.DAT", "CAIXAS.DAT"})
        QFile::remove(encontreArquivo(frmMain().PastaDados, t));
    QStringList etapas;
    implante(&etapas);
    for (const char* etapa : {"Cadastro de clientes", "Cadastro de produtos", "Bicos de abastecimento",
                              "Cadastro de funcionários", "Formas de pagamento", "Caixas", "Despesas", "Receitas",
                              "Grupos de preços", "Placas de veículos"})
        EXPECT_TRUE(etapas.contains(QString::fromUtf8(etapa))) << etapa;
    // The back office's new product, customer and employee are there with the demo's own.
    EXPECT_TRUE(dado("PRODUTOS.DAT").contains("REFRIGERANTE RETAGUARDA 600ML"));
    EXPECT_TRUE(dado("CLIENTES.DAT").contains("CLIENTE RETAGUARDA"));
    EXPECT_TRUE(dado("FUNCIONARIOS.DAT").contains("OPERADOR RETAGUARDA"));
    for (const char* t : {"BICOS.DAT", "FORMASPG.DAT", "CAIXAS.DAT"}) EXPECT_FALSE(dado(t).isEmpty()) << t;
    EXPECT_FALSE(LeiaConfigArquivo(ArquivoSystemIni(), "DATAULTIMAIMPORTACAO").isEmpty());

    // Records the back office no longer holds are gone, not kept flagged as the update keeps them.
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_GE(c.clientes.linhas.size(), 2);
    ASSERT_GE(c.produtos.linhas.size(), 2);
    c.clientes.linhas.removeFirst();
    c.produtos.linhas.removeFirst();
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.clientes));
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.produtos));
    implante();
    EXPECT_EQ(dado("CLIENTES.DAT").size(), c.clientes.linhas.size() * 484);
    EXPECT_EQ(dado("PRODUTOS.DAT").size(), c.produtos.linhas.size() * 268);

    // A second load of the same export doubles nothing.
    const QMap<QString, QByteArray> primeira = RetratoDados(frmMain().PastaDados);
    implante();
    EXPECT_EQ(Diferencas(primeira, RetratoDados(frmMain().PastaDados)), QStringList());
}

TEST_F(Implantacao, AMissingOrDamagedFileIsRefusedBeforeAnythingIsDeleted) {
    const QMap<QString, QByteArray> antes = RetratoDados(frmMain().PastaDados);
    struct Caso {
        const char* arquivo;
        bool apagar;  // else cut: its last line without its end
    };
    // The last steps' files: a load that deleted as it went would have emptied the first tables.
    for (const Caso& caso : {Caso{"PLACAS.PEMU", true}, Caso{"DESPESAS.PEMU", false}, Caso{"IDPRECOS.PEMU", true},
                             Caso{"CAIXAS.PEMU", false}}) {
        restaure();
        const QString arquivo = encontreArquivo(exportacao, caso.arquivo);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caso.arquivo;
        const QByteArray original = f.readAll();
        f.close();
        if (caso.apagar) {
            ASSERT_TRUE(QFile::remove(arquivo));
        } else {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original.left(original.size() - 2) + "\xFE" "X");
            f.close();
        }
        operador.responda(mrOk);
        implante(nullptr, false);
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.pedidos().last().texto.contains(QString::fromLatin1(caso.arquivo), Qt::CaseInsensitive))
            << operador.pedidos().last().texto.toStdString();
        EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList()) << caso.arquivo;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
        f.close();
    }
}

TEST_F(Implantacao, KilledAtEveryStepThenRunAgainEqualsARunNeverStopped) {
    QStringList etapas;
    const int mudancas = implante(&etapas);
    const QMap<QString, QByteArray> esperado = RetratoDados(frmMain().PastaDados);
    ASSERT_GT(mudancas, 12);
    // Every change of screen: each step's start and the points inside it.
    for (int parada = 1; parada <= mudancas; ++parada) {
        restaure();
        {
            ProcessoFilho filho([&](ProcessoFilho& f) {
                ImplantacaoParada a(f, parada);
                a.definaPasta(exportacao);
                a.inicie();
                return 0;
            });
            ASSERT_TRUE(filho.aguardeFilho()) << "parada " << parada;
            filho.mate();
        }
        implante();
        EXPECT_EQ(Diferencas(esperado, RetratoDados(frmMain().PastaDados)), QStringList())
            << "parada " << parada << " " << etapas.value(parada - 1).toStdString();
    }
}

TEST_F(Implantacao, TheMenusLoadAsksTheLoginOnAStationWithDataThenTheQuestion) {
    const QMap<QString, QByteArray> antes = RetratoDados(frmMain().PastaDados);
    // A station holding data: no login, no load.
    operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
    AbraImplantacaoInicial();
    EXPECT_EQ(operador.formas(), QStringList{TfrmSenha_Func::NomeForma});

    // A fresh station asks no login; "No" to the warning leaves everything.
    for (const char* t : {"CLIENTES.DAT", "PRODUTOS.DAT", "BICOS.DAT"})
        QFile::remove(encontreArquivo(frmMain().PastaDados, t));
    const QMap<QString, QByteArray> fresca = RetratoDados(frmMain().PastaDados);
    operador.responda(mrNo);
    AbraImplantacaoInicial();
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith("ATENÇÃO\rLembre-se de que:"));
    EXPECT_EQ(Diferencas(fresca, RetratoDados(frmMain().PastaDados)), QStringList());

    // "Yes": the window runs the load from the folder typed and shows its summary.
    operador.responda(mrYes);
    operador.conduza(TfrmImportando::NomeForma, [&](QDialog& d) {
        auto& f = static_cast<TfrmImportando&>(d);
        auto* path = f.findChild<QLineEdit*>("Path");
        path->setText(exportacao);
        f.logica().definaPasta(path->text());
        EXPECT_TRUE(f.findChild<QPushButton*>("btnOk")->isEnabled());
        f.btnOkClick();
        return f.result();
    });
    QString resumo;
    operador.conduza(TfrmShowMemo::NomeForma, [&](QDialog& d) {
        resumo = static_cast<TfrmShowMemo&>(d).texto()->toPlainText();
        EXPECT_EQ(d.windowTitle(), "Resumo do Processo");
        return int(mrOk);
    });
    AbraImplantacaoInicial();
    EXPECT_TRUE(resumo.contains(QString::number(LinhasArquivo(exportacao + "CLIENTES.PEMU")) + " clientes importados!"))
        << resumo.toStdString();
    EXPECT_FALSE(dado("PRODUTOS.DAT").isEmpty());
    EXPECT_TRUE(dado("CLIENTES.DAT").contains("CLIENTE RETAGUARDA"));
}


TEST_F(Implantacao, TheSummaryTellsEachStepsLinesInTheLoadsWordsInStepOrder) {
    QStringList etapas;
    ImplantacaoInicial a;
    a.aoMudar = [&] { etapas << a.atual(); };
    a.definaPasta(exportacao);
    ASSERT_TRUE(a.inicie());
    const auto n = [&](const char* arquivo) { return QString::number(LinhasArquivo(encontreArquivo(exportacao, arquivo))); };
    const QStringList esperado = {
        n("CLIENTES.PEMU") + " clientes importados!",
        n("PRODUTOS.PEMU") + " Produtos Importados!",
        n("BICOS.PEMU") + " Bicos de Abastecimento Importados!",
        n("FUNC.PEMU") + " Funcionários Importados!",
        n("FORMASPG.PEMU") + " Formas de Pagamento Importadas!",
        n("CAIXAS.PEMU") + " Caixas Importados!",
        n("DESPESAS.PEMU") + " Despesas Importadas!",
        n("RECEITAS.PEMU") + " Receitas Importadas!",
        n("PRECOS.PEMU") + " grupos importados!",
    };
    ASSERT_GT(a.resumo().size(), esperado.size());
    EXPECT_EQ(a.resumo().mid(0, esperado.size()), esperado) << a.resumo().join('|').toStdString();
    // The plates' step tells its own lines, last.
    EXPECT_TRUE(a.resumo().last().contains("placa", Qt::CaseInsensitive)) << a.resumo().last().toStdString();
    EXPECT_TRUE(etapas.contains("Cadastro de clientes - " + n("CLIENTES.PEMU") + " cliente(s)"))
        << etapas.join('|').toStdString();
    EXPECT_TRUE(etapas.contains("Bicos de abastecimento - " + n("BICOS.PEMU") + " Bico(s)"));
    EXPECT_TRUE(etapas.contains("Grupos de produtos"));
}

TEST_F(Implantacao, TheNozzlesSeveralPricesComeOnlyWithTheirSetting) {
    const QByteArray naEstacao = QByteArray(64, '\x07');
    const struct {
        const char* caso;
        bool ligada;
        QList<QStringList> linhas;  // of PPBICO.PEMU; none: the file is missing
        int registros;              // PPBICO.DAT afterwards, -1: absent, -2: as it was
        const char* resumo;
    } casos[] = {
        {"setting off", false, {{"1", "5,999", "ESPECIAL"}}, -1, nullptr},
        {"setting on", true, {{"1", "5,999", "ESPECIAL"}, {"0", "5,000", "SEM BICO"}, {"2", "6,100", "FROTA"}}, 2,
         "2 preço(s) diferenciado(s) por bico registrado(s)!"},
        {"setting on, no file", true, {}, -2, "Arquivo de preços por bico não encontrado!"},
    };
    for (const auto& c : casos) {
        restaure();
        estacao.escreva("DATA/PPBICO.DAT", naEstacao);
        opcoesPrecosBombas().VariosPrecosPorBico = c.ligada;
        QFile::remove(encontreArquivo(exportacao, "PPBICO.PEMU"));
        if (!c.linhas.isEmpty()) ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela({"PPBICO.PEMU", c.linhas}));
        QStringList etapas;
        ImplantacaoInicial a;
        a.aoMudar = [&] { etapas << a.atual(); };
        a.aoPausar = [](int) {};
        a.definaPasta(exportacao);
        EXPECT_TRUE(a.inicie()) << c.caso;
        const QByteArray depois = dado("PPBICO.DAT");
        if (c.registros == -1) EXPECT_FALSE(QFile::exists(dados("PPBICO.DAT"))) << c.caso;
        else if (c.registros == -2) EXPECT_EQ(depois, naEstacao) << c.caso;
        else EXPECT_EQ(depois.size(), c.registros * 64) << c.caso;
        EXPECT_EQ(etapas.contains("Preços diferenciados por bico de abastecimento"), c.ligada) << c.caso;
        if (c.resumo) EXPECT_TRUE(a.resumo().contains(QString::fromUtf8(c.resumo))) << c.caso << a.resumo().join('|').toStdString();
    }
    opcoesPrecosBombas().VariosPrecosPorBico = false;
}

TEST_F(Implantacao, AnotherCompanysBaseAsksBeforeAnythingIsDeleted) {
    QStringList empresa;
    ASSERT_TRUE(CarregueArquivoTexto(exportacao + "EMPRESA.PEMU", empresa));
    const QStringList campos = exportacao::CamposLinha(empresa.first(), 2);
    ASSERT_FALSE(campos[0].isEmpty());
    // A station that never loaded takes the export's code without a question.
    implante();
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), campos[0]);

    const struct {
        const char* caso;
        int resposta;
        bool carrega;
    } casos[] = {{"No", mrNo, false}, {"Yes", mrYes, true}};
    for (const auto& c : casos) {
        restaure();
        for (const char* t : {"CLIENTES.DAT", "PRODUTOS.DAT"}) QFile::remove(encontreArquivo(frmMain().PastaDados, t));
        ASSERT_TRUE(GraveConfigArquivo(ArquivoSystemIni(), "Código da Empresa Identificado na Importação dos Dados PEMU Norvale",
                                       "CODIGO_EMPRESA_PEMU", "999"));
        const QMap<QString, QByteArray> antes = RetratoDados(frmMain().PastaDados);
        const qsizetype perguntas = operador.pedidos().size();
        operador.responda(c.resposta);
        if (!c.carrega) operador.responda(mrOk);
        implante(nullptr, c.carrega);
        ASSERT_GT(operador.pedidos().size(), perguntas) << c.caso;
        const QString pergunta = operador.pedidos()[perguntas].texto;
        EXPECT_TRUE(pergunta.startsWith("ATENÇÃO\rA base de dados corrente da pista não é a mesma")) << pergunta.toStdString();
        EXPECT_TRUE(pergunta.contains("(base a importar: " + campos[1] + ")")) << pergunta.toStdString();
        EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), c.carrega ? campos[0] : QString("999"))
            << c.caso;
        if (c.carrega) EXPECT_TRUE(dado("CLIENTES.DAT").contains("CLIENTE RETAGUARDA")) << c.caso;
        else EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList()) << c.caso;
    }
}

TEST_F(Implantacao, TheRecordSizeStampsAreWrittenAfterTheTables) {
    const QStringList estampas = {"FORMASPG.BD", "CLIENTES.BD", "PRODUTOS.BD", "GRUPOS_PRECOS.BD", "CUPOM_PRODUTOS.BD",
                                  "W6169069.BD", "W6169069REC.BD", "W6169069D.BD", "W6169069P.BD"};
    const auto achados = [&] {
        QMap<QString, QString> a;
        QDirIterator i(estacao.pasta(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString nome = i.next();
            const QString base = QFileInfo(nome).fileName().toUpper();
            if (estampas.contains(base) && !nome.contains("/TEMP/")) a.insert(base, nome);
        }
        return a;
    };
    for (const QString& arquivo : achados()) ASSERT_TRUE(QFile::remove(arquivo));
    implante();
    const QMap<QString, QString> depois = achados();
    for (const QString& estampa : estampas) {
        ASSERT_TRUE(depois.contains(estampa)) << estampa.toStdString();
        EXPECT_EQ(LeiaLinhaArquivo(depois[estampa], 1).trimmed(), QString::number(TamanhoAtualEstampa(estampa)))
            << estampa.toStdString();
        EXPECT_GT(TamanhoAtualEstampa(estampa), 0) << estampa.toStdString();
    }
}

TEST_F(Implantacao, TheShareIsSynchronisedAfterwardsOnlyFromAWholeManifest) {
    const QString share = frmMain().PastaShare;
    const struct {
        const char* caso;
        bool manifesto, metadeCopiada, sincroniza;
    } casos[] = {
        {"whole manifest", true, false, true},
        {"half-copied file", true, true, false},
        {"no manifest", false, false, false},
    };
    for (const auto& c : casos) {
        QFile::remove(share + "ATUALIZA.CAD");
        ASSERT_TRUE(GraveArquivoTexto(share + "WC6169039.PEMU", "linha 1\r\nlinha 2"));
        if (c.manifesto) ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CAD", {"WC6169039.PEMU"}));
        if (c.metadeCopiada) ASSERT_TRUE(GraveArquivoTexto(share + "WC6169039.PEMU", "linha 1"));
        QStringList origens;
        ImplantacaoInicial a;
        a.execucaoSincronia = [&](const QString& origem) {
            origens << origem;
            return true;
        };
        a.definaPasta(exportacao);
        EXPECT_TRUE(a.inicie()) << c.caso;
        EXPECT_EQ(origens, c.sincroniza ? QStringList{share} : QStringList()) << c.caso;
    }
}

}  // namespace

TEST_F(Implantacao, TheWarningQuestionsCarryTheWarningCaption) {
    // The loss of everything processed.
    for (const char* t : {"CLIENTES.DAT", "PRODUTOS.DAT", "BICOS.DAT"})
        QFile::remove(encontreArquivo(frmMain().PastaDados, t));
    operador.responda(mrNo);
    AbraImplantacaoInicial();
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().last().titulo, "ATENÇÃO");
    // Another company's base.
    ASSERT_TRUE(GraveConfigArquivo(ArquivoSystemIni(), "x", "CODIGO_EMPRESA_PEMU", "999"));
    operador.responda(mrNo);
    EXPECT_FALSE(ConfirmeCodigoEmpresa("1", "OUTRA BASE"));
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos().last().titulo, "ATENÇÃO");
}
