// The model chosen at the closing: per kind, the refusals (files missing, the issuing machine
// left out of the assignment, the certificate not configured, no SAT serial number) and the
// series and options copied into the current configuration.
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/modelo_dfe.h"
#include "dfe/fila/opcoes_spooler.h"
#include "fila_teste.h"
#include "support/operador_roteirizado.h"

#include <QFile>

namespace {

class ModeloDFeTest : public FilaDFeTeste {
protected:
    static QByteArray registro(const char* maquina, const char* serie) {
        return QByteArray("SPOOLER=\xFE") + maquina + "\xFE\xFE" + serie + "\xFE\r\n";
    }
    // The next "ATENÇÃO!" dialog, read for 3 s, answered Ok; its text kept.
    void espereAtencao() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& janela) {
            DialogoTemporizado& d = static_cast<TfrmMyTimerDialog&>(janela).logica();
            EXPECT_EQ(d.titulo(), QStringLiteral("ATENÇÃO!"));
            EXPECT_EQ(d.segundosEspera(), 3);
            mensagens << d.mensagem();
            return mrOk;
        });
    }
    OperadorRoteirizado operador;
    QStringList mensagens;
};

enum class Arranjo { SemArquivos, OutraMaquina, NaoConfigurado, Sucesso };

struct Caso {
    const char* nome;
    int tipo;  // 0 NF-e, 1 SAT, 2 NFC-e
    Arranjo arranjo;
    const char* mensagem;  // the last message's start; nullptr: accepted
    int serie;
};

TEST_F(ModeloDFeTest, EscolheOuRecusaOModeloPorTipo) {
    const char* semNFe = "A configuração do modelo de documento selecionado (NFe), não foi encontrada.";
    const char* semNFCe = "A configuração do modelo de documento selecionado (NFCe), não foi encontrada.";
    const Caso casos[] = {
        {"NF-e without files", 0, Arranjo::SemArquivos, semNFe, 0},
        {"NF-e for another machine", 0, Arranjo::OutraMaquina, "NÃO foi possível obter a série da NFe para emissão.", 0},
        {"NF-e not configured", 0, Arranjo::NaoConfigurado, semNFe, 4},
        {"NF-e chosen", 0, Arranjo::Sucesso, nullptr, 4},
        {"NFC-e without files", 2, Arranjo::SemArquivos, semNFCe, 0},
        {"NFC-e for another machine", 2, Arranjo::OutraMaquina, "NÃO foi possível obter a série da NFCe para emissão.", 0},
        {"NFC-e not configured", 2, Arranjo::NaoConfigurado, semNFCe, 7},
        {"NFC-e chosen", 2, Arranjo::Sucesso, nullptr, 7},
        {"SAT without files", 1, Arranjo::SemArquivos,
         "A configuração do modelo de documento selecionado (SAT), não foi encontrada.", 0},
        {"SAT without a serial number", 1, Arranjo::OutraMaquina,
         "Não foi possível determinar o número de série do aparelho SAT conectado ao SERVER.", 0},
        {"SAT chosen", 1, Arranjo::Sucesso, nullptr, 900004019},
    };
    for (const Caso& c : casos) {
        for (const char* nome : {"WC6169069.PEMU", "WC6169070.PEMU", "WC6169071.PEMU", "WC6169072.PEMU",
                                 "WC6169080.PEMU", "WC6169081.PEMU"})
            QFile::remove(frmMain().PastaDados + nome);
        rode(QStringLiteral("delete from DFE_SPOOLERS_ALIVE"));
        frmMain().TipoDFe = c.tipo;
        frmMain().NumeroSerieECF.clear();
        configDFe() = ConfiguracaoDFe();
        const char* maquina = c.arranjo == Arranjo::OutraMaquina ? "CAIXA02" : "SERVIDOR01";
        const QByteArray assunto = Codec::paraWin1252(c.arranjo == Arranjo::NaoConfigurado
                                                          ? QStringLiteral(" não configurado no pemugas ")
                                                          : QStringLiteral("POSTO DEMO"));
        if (c.arranjo != Arranjo::SemArquivos) {
            estacao.escrevaOpcoes("DATA/WC6169069.PEMU", "OP69_Ambiente=1\r\nOP69_CertificadoDigital_SubjectName=" + assunto +
                                                             "\r\nOP69_TipoCertificado=1\r\nOP69_RegimeTributario=3\r\n"
                                                             "Op69_IdToken=000001\r\nOp69_CSC=SEGREDO\r\n");
            estacao.escrevaOpcoes("DATA/WC6169080.PEMU", "OP80_HabilitarUsoNoPDV=T\r\nOP80_Ambiente=1\r\n"
                                                         "OP80_CertificadoDigital_SubjectName=" + assunto +
                                                             "\r\nOP80_TipoCertificado=1\r\nOP80_RegimeTributario=3\r\n");
            estacao.escrevaOpcoes("DATA/WC6169070.PEMU", registro("CAIXA09", "9") + registro(maquina, "7"));
            estacao.escrevaOpcoes("DATA/WC6169081.PEMU", registro(maquina, "4"));
            estacao.escrevaOpcoes("DATA/WC6169071.PEMU", "SPOOLER=\xFESERVIDOR01\xFE\xFE" "123\xFE\xFE" "1\xFE\r\n");
            if (c.arranjo == Arranjo::Sucesso)
                rode(QStringLiteral("insert into DFE_SPOOLERS_ALIVE (NOME_SPOOLER, DATAHORA_PING, TP_EMIS, SAT_NUMERO_SERIE) "
                                    "values ('SERVIDOR01', '2026-12-14 10:00:00', 1, '900004019')"));
        }
        CarregueOpcoesNFCe();
        CarregueOpcoesNFe();
        configDFe().DFeSerie = 1;
        configDFe().NFeHabilitadaNoPDV = true;  // its own refusal has a case of its own
        // The assignment's own loader tells an NFC-e till of the machine left out, first.
        if (c.tipo == 2 && c.arranjo == Arranjo::OutraMaquina) operador.responda(mrOk);
        if (c.mensagem) espereAtencao();
        mensagens.clear();
        int liberada = 0, mostrado = 0;
        EscolhaModeloDFe escolha;
        escolha.libereEntrada = [&] { ++liberada; };
        escolha.mostreModelo = [&] { ++mostrado; };
        const bool ok = DFe_SetDefinicaoModeloSelecionado(escolha);
        EXPECT_EQ(ok, c.mensagem == nullptr) << c.nome;
        EXPECT_EQ(configDFe().DFeSerie, c.serie) << c.nome;
        if (c.mensagem) {
            ASSERT_EQ(mensagens.size(), 1) << c.nome;
            EXPECT_TRUE(mensagens[0].startsWith(QString::fromUtf8(c.mensagem))) << c.nome << ": "
                                                                                << mensagens[0].toStdString();
            EXPECT_EQ(liberada, 1) << c.nome;
            EXPECT_EQ(mostrado, 0) << c.nome;
            continue;
        }
        EXPECT_TRUE(mensagens.isEmpty()) << c.nome;
        EXPECT_EQ(mostrado, 1) << c.nome;
        if (c.tipo == 1) {
            EXPECT_EQ(frmMain().NumeroSerieECF, QStringLiteral("900004019")) << c.nome;
            continue;
        }
        EXPECT_EQ(configDFe().DFeNomeCertificado, QStringLiteral("POSTO DEMO")) << c.nome;
        EXPECT_EQ(configDFe().DFeTipoCertificado, 1) << c.nome;
        EXPECT_EQ(configDFe().DFeRegimeTributario, 3) << c.nome;
        EXPECT_EQ(configDFe().DFeAmbiente, 0) << c.nome;
        if (c.tipo == 2) EXPECT_EQ(configDFe().DFeCSC, QStringLiteral("SEGREDO")) << c.nome;
    }
}

TEST_F(ModeloDFeTest, NFeNaoHabilitadaNoPDVERecusada) {
    frmMain().TipoDFe = 0;
    estacao.escrevaOpcoes("DATA/WC6169080.PEMU", "OP80_HabilitarUsoNoPDV=F\r\nOP80_CertificadoDigital_SubjectName=X\r\n");
    estacao.escrevaOpcoes("DATA/WC6169081.PEMU", "SPOOLER=\xFESERVIDOR01\xFE" "4\xFE\r\n");
    CarregueOpcoesNFe();
    espereAtencao();
    EXPECT_FALSE(DFe_SetDefinicaoModeloSelecionado({}));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("A emissão de NFe não foi habilitada")));
}

// A customer identified goes to the issuing station's log with the model.
TEST_F(ModeloDFeTest, ClienteIdentificadoVaiAoLogDFe) {
    frmMain().TipoDFe = 3;  // no model to load
    EscolhaModeloDFe escolha;
    escolha.clienteIdentificado = true;
    escolha.clienteNome = QStringLiteral("JOAO");
    escolha.clienteCodigo = 42;
    EXPECT_TRUE(DFe_SetDefinicaoModeloSelecionado(escolha));
    QFile log(DFe_PastaLog() + QStringLiteral("2026-12 SERVIDOR01 - DFe.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Codec::deWin1252(log.readAll())
                    .contains(QStringLiteral("DFe_SetDefinicaoModeloSelecionado - Cliente selecionado: JOAO(42) "
                                             "frmVendas_Main.ClienteSelected: T frmMain.CFG_DFe_Modelo: ")));
}

}  // namespace
