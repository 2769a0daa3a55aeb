// The screen "Arquivo Magnético": its checks and questions, the period's defaults, the window's
// fit, and the fiscal menu's run that names and signs the file.
#include "fiscal/legal/tela_sintegra.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/legal/forms/frmarquivomagnetico.h"
#include "fiscal/mes_legal_teste.h"
#include "fiscal/verificador_sintegra.h"
#include "printers/impfiscal.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TelaArquivoMagnetico : public MesLegal {
protected:
    TelaSintegra tela() {
        TelaSintegra t;
        t.CarregueDadosContribuinte();
        t.De = QStringLiteral("01/03/2026");
        t.Ate = QStringLiteral("31/03/2026");
        t.Numero = QStringLiteral("1500");
        t.CEP = QStringLiteral("30180-001");
        t.Responsavel = QStringLiteral("JOSE");
        t.Tel = QStringLiteral("3133334444");
        t.Destino = estacao.pasta();
        return t;
    }
};

TEST_F(TelaArquivoMagnetico, LeavingTheFirstDayFillsTheLastDayOfItsMonth) {
    TelaSintegra t;
    t.De = QStringLiteral("15/02/2014");
    t.SaiaDe();
    EXPECT_EQ(t.Ate, QStringLiteral("28/02/2014"));
}

// The screen proposes the station's folder, where the other legal files go, wherever the process
// was started from.
TEST_F(TelaArquivoMagnetico, TheProposedFolderIsTheStationsNotTheProcesss) {
    QTemporaryDir outra;
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    TelaSintegra t;
    t.Exiba();
    QDir::setCurrent(anterior);
    EXPECT_EQ(t.Destino, IncluaBarraFinal(frmMain().PastaPrograma));
    EXPECT_FALSE(t.Destino.startsWith(outra.path()));
}

TEST_F(TelaArquivoMagnetico, EachCheckKeepsTheOperatorOnItsField) {
    struct Caso {
        QString TelaSintegra::*campo;
        const char* valor;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {&TelaSintegra::CNPJ, "12.345.678/0001-00", "CNPJ inválido!", "De"},
        {&TelaSintegra::Ate, "28/02/2026", "Período informado inválido!", "De"},
        {&TelaSintegra::Logradouro, "AV", "Logradouro inválido!", "Logradouro"},
        {&TelaSintegra::Bairro, "CE", "Bairro inválido!", "Bairro"},
        {&TelaSintegra::Responsavel, "JO", "Responsável inválido!", "Responsavel"},
        {&TelaSintegra::Tel, "", "Número de telefone inválido!", "Tel"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        TelaSintegra t = tela();
        t.*c.campo = QString::fromUtf8(c.valor);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(t.ValideDados());
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QString::fromUtf8(c.mensagem)));
        EXPECT_EQ(t.campoComFoco, QLatin1String(c.foco));
    }
}

TEST_F(TelaArquivoMagnetico, AnOptional60WithoutRecord75AsksForIt) {
    TelaSintegra t = tela();
    t.cReg60D = true;
    OperadorRoteirizado operador;
    operador.responda(mrYes);
    EXPECT_TRUE(t.ValideDados());
    EXPECT_TRUE(t.cReg75);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains(QStringLiteral("exigem o registro 75")));
}

TEST_F(TelaArquivoMagnetico, TheFiscalMenuRunNamesTheFileByTheReportNumberAndSignsIt) {
    graveMes();
    RelogioFixo relogio(QDateTime(QDate(2026, 4, 2), QTime(9, 30, 15)));
    instaleRelogio(&relogio);
    TelaSintegra t = tela();
    t.ModoMenuFiscal = true;
    t.NumeroLaudo = QStringLiteral("ABC1234567");
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    ASSERT_TRUE(t.Processe());
    instaleRelogio(nullptr);
    EXPECT_EQ(t.ultimoArquivo, estacao.pasta() + QStringLiteral("ABC123456702042026093015.TXT"));
    EXPECT_TRUE(EADConfereOpenSSL(t.ultimoArquivo, ChavePublicaAto1704()));
}

// One F4 reads the period once: the file written is the one built for the checks.
TEST_F(TelaArquivoMagnetico, OneRunReadsEachDayOnce) {
    graveMes();
    struct Janela final : JanelaProcessamento {
        QStringList titulos;
        void abra(const QString& titulo, bool) override { titulos << titulo; }
        void feche() override {}
        void progresso(int) override {}
        void progressoGeral(int) override {}
    } janela;
    frmMain().instaleJanelaProcessamento(&janela);
    TelaSintegra t = tela();
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    const bool ok = t.Processe();
    frmMain().instaleJanelaProcessamento(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(janela.titulos.filter(QStringLiteral("emitidos em 02/03/2026")).size(), 1) << janela.titulos.join('\n').toStdString();
    EXPECT_EQ(janela.titulos.filter(QStringLiteral("emitidos em 03/03/2026")).size(), 1);
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(t.ultimoArquivo, l));
    EXPECT_TRUE(l.last().startsWith(QLatin1String("90")));
}

TEST_F(TelaArquivoMagnetico, WithTheOlderGeneratorsMarkerTheFileKeepsItsOrdinaryNameUnsigned) {
    graveMes();
    estacao.escreva(QStringLiteral("DATA/SINTEGRA_VERSAO_1.ON"), "");
    TelaSintegra t = tela();
    t.ModoMenuFiscal = true;
    t.NumeroLaudo = QStringLiteral("ABC1234567");
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmShowMemo_ECF"), [](QDialog&) { return 1; });  // the days without a Z
    operador.responda(mrOk);
    ASSERT_TRUE(t.Processe());
    EXPECT_EQ(t.ultimoArquivo, estacao.pasta() + QStringLiteral("ARQUIVO MAGNETICO 01032026 A 31032026.TXT"));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(t.ultimoArquivo, l));
    EXPECT_TRUE(l.last().startsWith(QLatin1String("90")));
    EXPECT_TRUE(QFile::exists(frmMain().PastaTemp + QStringLiteral("ERROSAM.TMP")));
}

TEST_F(TelaArquivoMagnetico, TheWindowFits) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmArquivoMagneticoConv6902_Main janela(true);
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
    }
}

}  // namespace
