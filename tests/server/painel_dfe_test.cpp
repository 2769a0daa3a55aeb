// What the sale screen's document status panel shows for the spooler's state, and when a refresh
// reaches the screen at all.
#include "common/calendario.h"
#include "common/estado.h"
#include "server/links/painel_dfe.h"

#include <gtest/gtest.h>

namespace {

TEST(PainelDFeTest, PendentesDoNFCeSomamContingenciaETempoEsgotado) {
    struct Caso {
        int contingencia, timeOut;
        const char* contador;
        bool visivel;
        QColor cor;
    };
    const Caso casos[] = {
        {0, 0, "0", false, Qt::white},   {-3, 0, "0", false, Qt::white}, {1, 0, "1", true, Qt::white},
        {60, 39, "99", true, Qt::white}, {60, 40, "100", true, Qt::yellow}, {0, 250, "250", true, Qt::yellow},
    };
    for (const Caso& c : casos) {
        StatusSpoolerDFe s;
        s.notasContingencia = c.contingencia;
        s.notasTimeOut = c.timeOut;
        const PainelDFe p = MontePainelDFe(s, true, QStringLiteral("EPSON"), {});
        EXPECT_EQ(p.pagina, 0);
        EXPECT_EQ(p.contador, QString::fromLatin1(c.contador)) << c.contingencia << '+' << c.timeOut;
        EXPECT_EQ(p.contadorVisivel, c.visivel) << c.contingencia << '+' << c.timeOut;
        EXPECT_EQ(p.corContador, c.cor) << c.contingencia << '+' << c.timeOut;
    }
}

TEST(PainelDFeTest, AmbienteEModoDeEmissao) {
    StatusSpoolerDFe s;
    s.spooler = QStringLiteral("SERVIDOR");
    s.serieNFCe = QStringLiteral("1");
    PainelDFe p = MontePainelDFe(s, true, QStringLiteral("BEMATECH (COM3)"), {});
    EXPECT_EQ(p.ambiente, QStringLiteral("PRODUÇÃO"));
    EXPECT_FALSE(p.homologacao);
    EXPECT_EQ(p.modo, QStringLiteral("ON-LINE"));
    EXPECT_TRUE(p.dicaModo.isEmpty());
    EXPECT_EQ(p.alturaStatus, 67);
    EXPECT_EQ(p.spooler, QStringLiteral("SERVIDOR"));
    EXPECT_EQ(p.impressora, QStringLiteral("BEMATECH (COM3)"));

    s.tipoAmbiente = 1;
    s.tipoEmissao = 9;
    s.justificativa = QStringLiteral("SEM CONEXAO COM A SEFAZ");
    s.entradaContingencia = DataHoraToSegundos(QStringLiteral("14/12/2026"), QStringLiteral("10:05:30"));
    p = MontePainelDFe(s, true, {}, {});
    EXPECT_EQ(p.ambiente, QStringLiteral("TESTE/HOMOLOGAÇÃO"));
    EXPECT_TRUE(p.homologacao);
    EXPECT_EQ(p.modo, QStringLiteral("CONTINGÊNCIA"));
    EXPECT_EQ(p.corModo, QColor(Qt::yellow));
    EXPECT_EQ(p.dicaModo, QStringLiteral("ENTRADA EM CONTINGÊNCIA EM 14/12/2026 ÀS 10:05:30.\rMOTIVO/JUSTIFICATIVA:\r"
                                         "SEM CONEXAO COM A SEFAZ"));
    EXPECT_EQ(p.motivoContingencia, QStringLiteral("SEM CONEXAO COM A SEFAZ"));
    EXPECT_EQ(p.alturaStatus, 115);
}

TEST(PainelDFeTest, PaginaDoSAT) {
    StatusSpoolerDFe s;
    s.spooler = QStringLiteral("SERVIDOR");
    s.cuponsSATPendentes = 120;
    s.fabricanteSAT = QStringLiteral("TANCA");
    s.codigoEstadoSAT = 10000;
    s.mensagemEstadoSAT = QStringLiteral("Resposta com Sucesso.");
    const PainelDFe p = MontePainelDFe(s, false, QStringLiteral("EPSON"), QStringLiteral("900004019"));
    EXPECT_EQ(p.pagina, 1);
    EXPECT_EQ(p.contador, QStringLiteral("120"));
    EXPECT_EQ(p.corContador, QColor(Qt::yellow));
    EXPECT_EQ(p.dicaContador, QStringLiteral("Quantidade de cupons armazenados no SAT NÃO enviados à SEFAZ."));
    EXPECT_EQ(p.estadoSAT, QStringLiteral("(COD 10000) Resposta com Sucesso."));
    EXPECT_EQ(p.numeroSerieSAT, QStringLiteral("900004019"));
    EXPECT_EQ(p.fabricanteSAT, QStringLiteral("TANCA"));
}

TEST(PainelDFeTest, ImpressoraComPortaSerial) {
    EXPECT_EQ(ImpressoraDoPainelDFe(QStringLiteral("EPSON"), 0), QStringLiteral("EPSON"));
    EXPECT_EQ(ImpressoraDoPainelDFe(QStringLiteral("EPSON"), 4), QStringLiteral("EPSON (COM4)"));
}

TEST(PainelDFeTest, AtualizacaoSoChegaATelaDeVendasEmModoDFe) {
    EstadoMain& e = frmMain();
    const bool ativo = e.ModoDFeAtivo;
    const int tipo = e.TipoDFe;
    QList<PainelDFe> desenhados;
    // The till's own spooler row, as the document queue reads it for the panel.
    StatusSpoolerDFe daEstacao;
    daEstacao.spooler = QStringLiteral("SERVIDOR");
    daEstacao.comValoresSAT = true;
    daEstacao.cuponsSATPendentes = 3;
    AtualizePainelDFe(daEstacao);  // no sale screen yet: nothing drawn
    instalePainelVendasDFe([&](const PainelDFe& p) { desenhados << p; });
    e.ModoDFeAtivo = false;
    AtualizePainelDFe(daEstacao);
    EXPECT_TRUE(desenhados.isEmpty());
    e.ModoDFeAtivo = true;
    e.TipoDFe = 1;
    AtualizePainelDFe(daEstacao);
    ASSERT_EQ(desenhados.size(), 1);
    EXPECT_EQ(desenhados[0].pagina, 1);
    EXPECT_EQ(desenhados[0].contador, QStringLiteral("3"));
    // A refresh that brings a spooler's values keeps the SAT page's last ones.
    StatusSpoolerDFe doSpooler;
    doSpooler.spooler = QStringLiteral("SERVIDOR");
    AtualizePainelDFe(doSpooler);
    ASSERT_EQ(desenhados.size(), 2);
    EXPECT_EQ(desenhados[1].contador, QStringLiteral("3"));

    instalePainelVendasDFe(nullptr);
    e.ModoDFeAtivo = ativo;
    e.TipoDFe = tipo;
}

}  // namespace
