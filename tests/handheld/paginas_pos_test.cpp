// The bridge's request frame, the terminal models and the page frame, without a database.
#include "handheld/pagina_terminal.h"
#include "handheld/ponte_simulada.h"
#include "handheld/requisicao_terminal.h"
#include "handheld/terminais_pos.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray Segredo = "segredo-da-instalacao";

TEST(RequisicaoTerminal, AcaoDaConsultaOuDoFormularioEChavesSemCaixa) {
    struct Caso { QStringList linhas; QString acao; };
    const Caso casos[] = {
        {{"QUERY.ACTION=main_pgab", "CONTENT.ACTION=LOGIN"}, "main_pgab"},
        {{"CONTENT.ACTION=LOGIN_MANUAL"}, "LOGIN_MANUAL"},
        {{"query.action=main?", "CONTENT.ACTION=X"}, "main?"},
        {{"SYSTEM.REMOTE_ADDR=10.0.0.5"}, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(RequisicaoTerminal(c.linhas).acao(), c.acao) << c.linhas.join('|').toStdString();
}

TEST(QuadroPonte, SoARequisicaoInteiraEAssinadaEAceita) {
    const QByteArray quadro = quadro_ponte::Monte({"QUERY.ACTION=main", "SYSTEM.REMOTE_ADDR=10.0.0.45"}, Segredo);
    RequisicaoTerminal r;
    qsizetype consumidos = 0;
    QString motivo;
    // Every cut of the frame waits for the rest.
    for (qsizetype n = 0; n < quadro.size(); ++n)
        ASSERT_EQ(quadro_ponte::Leia(quadro.left(n), Segredo, r, consumidos, motivo), quadro_ponte::Leitura::Incompleta) << n;
    ASSERT_EQ(quadro_ponte::Leia(quadro, Segredo, r, consumidos, motivo), quadro_ponte::Leitura::Completa);
    EXPECT_EQ(consumidos, quadro.size());
    EXPECT_EQ(r.terminal(), "10.0.0.45");
    EXPECT_EQ(r.acao(), "main");

    struct Caso { const char* nome; QByteArray bytes; QByteArray segredo; };
    QByteArray trocado = quadro;
    trocado.replace("10.0.0.45", "10.0.0.46");
    const Caso recusados[] = {
        {"outro segredo", quadro, "outro"},
        {"terminal trocado", trocado, Segredo},
        {"sem assinatura", "QUERY.ACTION=main\nSYSTEM.REMOTE_ADDR=10.0.0.45\n\n", Segredo},
        {"sem segredo configurado", quadro, QByteArray()},
        {"grande demais", QByteArray(quadro_ponte::TamanhoMaximo + 1, 'A'), Segredo},
        {"repetido", quadro, Segredo},
        {"antigo", quadro_ponte::Monte({"QUERY.ACTION=main"}, Segredo, 1000), Segredo},
        {"linha sem chave", quadro_ponte::Monte({"QUERY.ACTION=main", "QUERY.X", "SYSTEM.REMOTE_ADDR=1"}, Segredo), Segredo},
        {"chave fora dos prefixos", quadro_ponte::Monte({"ACTION=main", "SYSTEM.REMOTE_ADDR=1"}, Segredo), Segredo},
        {"SYSTEM. repetida", quadro_ponte::Monte({"SYSTEM.REMOTE_ADDR=1", "System.Remote_Addr=2"}, Segredo), Segredo},
        {"instante dado pelo terminal", quadro_ponte::Monte({"SYSTEM.INSTANTE=1"}, Segredo), Segredo},
    };
    for (const Caso& c : recusados)
        EXPECT_EQ(quadro_ponte::Leia(c.bytes, c.segredo, r, consumidos, motivo), quadro_ponte::Leitura::Recusada) << c.nome;
}

// The bridge stand-in decodes a field's name as its value: "+" a blank, "%2B" a plus, Windows-1252
// or UTF-8, and never a line feed, which would begin a key of its own.
// A server started again reads the sequences it took from its file: a frame served before the
// restart is still a replay; a file it cannot read leaves every frame signed before the start
// refused, and the ones signed after it taken.
TEST(QuadroPonte, SequenciasTomadasSobrevivemAoReinicio) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("PONTE_POS.SEQ"));
    const auto leia = [](const QByteArray& quadro, quadro_ponte::SequenciasVistas& v, QString& motivo) {
        RequisicaoTerminal r;
        qsizetype consumidos = 0;
        return quadro_ponte::Leia(quadro, Segredo, r, consumidos, motivo, &v);
    };
    const QByteArray quadro = quadro_ponte::Monte({"QUERY.ACTION=main", "SYSTEM.REMOTE_ADDR=10.0.0.45"}, Segredo);
    QString erro, motivo;
    {
        quadro_ponte::SequenciasVistas antes(arquivo);
        ASSERT_TRUE(antes.carregue(erro)) << erro.toStdString();
        ASSERT_EQ(leia(quadro, antes, motivo), quadro_ponte::Leitura::Completa) << motivo.toStdString();
    }
    {
        quadro_ponte::SequenciasVistas depois(arquivo);
        ASSERT_TRUE(depois.carregue(erro)) << erro.toStdString();
        EXPECT_EQ(leia(quadro, depois, motivo), quadro_ponte::Leitura::Recusada);
        EXPECT_TRUE(motivo.contains(QStringLiteral("repetida"))) << motivo.toStdString();
        EXPECT_EQ(leia(quadro_ponte::Monte({"QUERY.ACTION=main"}, Segredo), depois, motivo), quadro_ponte::Leitura::Completa)
            << motivo.toStdString();
    }
    // A line cut by a write that died counts for no frame; a garbled line makes the file unknown.
    const QByteArray antigo =
        quadro_ponte::Monte({"QUERY.ACTION=main"}, Segredo, QDateTime::currentMSecsSinceEpoch() - 5000);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("123 45");
    }
    {
        quadro_ponte::SequenciasVistas cortado(arquivo);
        EXPECT_TRUE(cortado.carregue(erro)) << erro.toStdString();
        EXPECT_EQ(leia(quadro, cortado, motivo), quadro_ponte::Leitura::Recusada);
    }
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("lixo\n");
    }
    // A sequence that cannot be put on the disk leaves its frame unserved.
    {
        QFile f(dir.filePath(QStringLiteral("ARQUIVO")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    quadro_ponte::SequenciasVistas semDisco(dir.filePath(QStringLiteral("ARQUIVO/PONTE_POS.SEQ")));
    EXPECT_FALSE(semDisco.carregue(erro));
    EXPECT_EQ(leia(quadro_ponte::Monte({"QUERY.ACTION=main"}, Segredo), semDisco, motivo), quadro_ponte::Leitura::Recusada);
    EXPECT_TRUE(motivo.contains(QStringLiteral("não gravada"))) << motivo.toStdString();
    quadro_ponte::SequenciasVistas ilegivel(arquivo);
    EXPECT_FALSE(ilegivel.carregue(erro));
    EXPECT_EQ(leia(antigo, ilegivel, motivo), quadro_ponte::Leitura::Recusada);
    EXPECT_EQ(leia(quadro_ponte::Monte({"QUERY.ACTION=main"}, Segredo), ilegivel, motivo), quadro_ponte::Leitura::Completa)
        << motivo.toStdString();
}

TEST(PonteSimulada, CamposDecodificadosComoONavegadorOsEnvia) {
    struct Caso { QByteArray alvo; QString linha; };
    const Caso casos[] = {
        {"/veruzid.php/req?VALOR=%2B1000", "QUERY.VALOR=+1000"},
        {"/veruzid.php/req?nome=a+b", "QUERY.NOME=a b"},
        {"/veruzid.php/req?X%0ASYSTEM.REMOTE_ADDR=127.0.0.1", "QUERY.XSYSTEM.REMOTE_ADDR=127.0.0.1"},
        {"/veruzid.php/req?X%0D%0AY=1%0A2", "QUERY.XY=12"},
        {"/veruzid.php/req?NOME=Jos%E9", QString::fromUtf8("QUERY.NOME=José")},
        {"/veruzid.php/req?NOME=Jos%C3%A9", QString::fromUtf8("QUERY.NOME=José")},
    };
    for (const Caso& c : casos) {
        const QStringList linhas = PontePOSSimulada::LinhasRequisicao("GET", c.alvo, {}, {}, "10.0.0.2", "1.00");
        EXPECT_EQ(linhas.value(0), c.linha) << c.alvo.toStdString();
        QStringList enderecos;
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1String("SYSTEM.REMOTE_ADDR="))) enderecos << l;
        EXPECT_EQ(enderecos, QStringList{"SYSTEM.REMOTE_ADDR=10.0.0.2"}) << c.alvo.toStdString();
    }
}

TEST(RegistroTerminais, ModelosPeloAgenteDoNavegador) {
    RegistroTerminais t;
    EXPECT_FALSE(t.RegistreTerminal("a", "Mozilla/5.0 (X11; Linux x86_64)"));
    EXPECT_EQ(t.ModeloTerminal("a"), "");
    ASSERT_TRUE(t.RegistreTerminal("k", "browser_pos-sitef/B03.03.06r000/VX680_/12345678/x"));
    EXPECT_EQ(t.VersaoTerminal("k"), "B03.03.06R000");
    EXPECT_EQ(t.ModeloTerminal("k"), "VX680");
    EXPECT_EQ(t.NumeroSerieTerminal("k"), "12345678");
    EXPECT_FALSE(t.EhTerminalTelaToque("k"));

    ASSERT_TRUE(t.RegistreTerminal("s", "Browser_POS-SiTef/1.0/SMARTPHONE-2.5/999"));
    EXPECT_EQ(t.ModeloTerminal("s"), "SMARTPHONE");
    EXPECT_EQ(t.VersaoAplicativoTerminal("s"), "2.5");
    EXPECT_TRUE(t.EhSmartphone("s"));

    ASSERT_TRUE(t.RegistreTerminal("g", "Browser_POS-SiTef/1.0/GPOS700.GETNET-1.2/777"));
    EXPECT_TRUE(t.EhTerminalTelaToque("g"));
    EXPECT_TRUE(t.TerminalSemCarteiraDigital("g"));
    ASSERT_TRUE(t.RegistreTerminal("i", "Browser_POS-SiTef/1.0/IWL280/555"));
    EXPECT_TRUE(t.EhModeloIWL280("i"));
    EXPECT_FALSE(t.EhTerminalTelaToque("i"));
}

TEST(PaginaTerminal, MensagemNoIWL280PerdeFaixasEParagrafos) {
    PaginaTerminal p;
    pagina::PaginaMensagem("http://10.0.0.2:8088/", "MAIN", "> Teste<br>", p);
    RegistroTerminais::AdaptePaginaIWL280(p);
    const QString html = p.join(QString());
    EXPECT_FALSE(html.contains("POS PEMU SISTEMAS"));
    EXPECT_FALSE(html.contains("ATENCAO"));
    EXPECT_FALSE(p.contains("<p>"));
    EXPECT_TRUE(html.contains("name=\"action\" value=\"MAIN\""));
    EXPECT_TRUE(html.contains("<input type=\"submit\" value=\"Ok\">"));
    EXPECT_TRUE(html.contains("Teste<br><p>"));
}

TEST(PaginaTerminal, ValoresDeForaSaemEscapados) {
    PaginaTerminal p;
    pagina::PaginaMensagem("http://x/\"><script>", "MAIN\"><b>", "ok", p);
    const QString html = p.join(QString());
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("&quot;&gt;&lt;script&gt;"));
    EXPECT_EQ(pagina::ParaEnvio({}), QByteArray("\n\r"));
}

}  // namespace
