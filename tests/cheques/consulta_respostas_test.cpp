// The consultation service's answers: how each is split and graded, what the report shows, and
// that a short or overlong answer is never read past what arrived.
#include "cheques/externa/respostas_consulta.h"

#include "common/relogio.h"
#include "support/estacao_temporaria.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class RespostasConsultaTeste : public ::testing::Test {
protected:
    void SetUp() override { instaleRelogio(&relogio_); }
    void TearDown() override { instaleRelogio(nullptr); }
    RelogioFixo relogio_{QDateTime(QDate(2026, 12, 16), QTime(10, 30))};
};

QString principalVeriCheck(const char* chequeFinal = "000125;3") {
    return QStringLiteral("WFP529;00;CONSULTA REALIZADA;VC000042;;JOSE DA SILVA;;;;;11144477735;CONSULTA COMPLETA;;"
                          "237;1234;4565;000123;0;") +
           QLatin1String(chequeFinal) +
           QStringLiteral(";237123480180004565200012345674;237123480180004565200012545679;15000;16122026;31;33334444;;"
                          "BRADESCO;;16122026;1530;;");
}

const char* const Passagens = "WFP505 - PASSAGENS;2;;;;;;16122026;POSTO ESTRELA;;;PISTA 1;;10122026;MERCADO BOM;;;CAIXA 3;;";

struct CasoGrau {
    const char* nome;
    int tipo;
    QString resposta;
    int16_t grau;
};

TEST_F(RespostasConsultaTeste, GrausDasRespostasDosDoisServicos) {
    const QString s1 = QStringLiteral("WFP509;00;OK;ID1;;11144477735;15031980;;");
    const QString hoje = QStringLiteral("WFP505;2;;;;;;16122026;AUTO POSTO SOL;;;P1;;");
    const QString ontem = QStringLiteral("WFP505;2;;;;;;15122026;AUTO POSTO SOL;;;P1;;");
    const CasoGrau casos[] = {
        {"regular e nada mais", 2, principalVeriCheck() + QStringLiteral("00 - CONFIRMEI;JOSE;15031980;02 - REGULAR;"), 0},
        {"situacao irregular", 2, principalVeriCheck() + QStringLiteral("00 - CONFIRMEI;JOSE;15031980;03 - SUSPENSA;"), 2},
        {"confirmei sem situacao", 2, principalVeriCheck() + QStringLiteral("00 - CONFIRMEI;JOSE;"), 2},
        {"pendencia interna", 2, principalVeriCheck() + QStringLiteral("04 - PENDENCIA INTERNA;X;"), 2},
        {"recheque 22", 2, principalVeriCheck() + QStringLiteral("22 - RECHEQUE;237;"), 2},
        {"recheque 26", 2, principalVeriCheck() + QStringLiteral("26 - RECHEQUE;237;"), 1},
        {"teleconfirma erro", 2, principalVeriCheck() + QStringLiteral("34 - TELECONFIRMA ERRO;4;"), 1},
        {"assinante nao confere", 2, principalVeriCheck() + QStringLiteral("30 - TELECONFIRMA ASSINANTE;N;JOSE;"), 1},
        {"assinante confere", 2, principalVeriCheck() + QStringLiteral("30 - TELECONFIRMA ASSINANTE;S;JOSE;"), 0},
        {"posto hoje servico 2", 2, principalVeriCheck() + hoje, 1},
        {"posto hoje servico 1", 1, s1 + hoje, 1},
        {"posto ontem servico 1", 1, s1 + ontem, 0},
        {"sem marcador", 1, QStringLiteral("NADA;A VER;"), 0},
        {"erro do servico", 2, QStringLiteral("WFP599;12;E;000;;;USUARIO OU SENHA INVALIDOS;"), 0},
    };
    for (const CasoGrau& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(AvalieResposta(c.tipo, 1, c.resposta).grau, c.grau);
    }
}

TEST_F(RespostasConsultaTeste, RespostaDeErroTrazOTextoDoCampoSeis) {
    const AvaliacaoResposta a = AvalieResposta(1, 1, QStringLiteral("WFP599;12;E;000;;;usuario ou senha invalidos"));
    EXPECT_TRUE(a.separada.erro);
    EXPECT_EQ(a.separada.textoErro, QStringLiteral("USUARIO OU SENHA INVALIDOS"));
    EXPECT_TRUE(a.relatorio.secoes.isEmpty());
}

TEST_F(RespostasConsultaTeste, SecoesCodificadasSeguemOUltimoMarcador) {
    const RespostaSeparada r = SepareRespostaVeriCheck(
        principalVeriCheck() + QStringLiteral("00 - CONFIRMEI;JOSE;15031980;02 - REGULAR;14 - CHEQUE SEM FUNDOS;2;;") +
        QLatin1String(Passagens));
    EXPECT_EQ(r.principal.size(), 32);
    EXPECT_EQ(r.secao("00 - CONFIRMEI"), (QStringList{"00 - CONFIRMEI", "JOSE", "15031980", "02 - REGULAR"}));
    EXPECT_EQ(r.secao("14 - CHEQUE SEM FUNDOS").size(), 3);
    EXPECT_EQ(r.secao("WFP505").size(), 19);
    EXPECT_TRUE(r.secao("22 - RECHEQUE").isEmpty());
}

TEST_F(RespostasConsultaTeste, GruposIncompletosNuncaSaoLidosAlemDoQueChegou) {
    // A passage cut after three fields, a CCF group cut short, a one-row table of two fields.
    const AvaliacaoResposta a = AvalieResposta(
        1, 7, QStringLiteral("WFP509;00;OK;ID1;;11144477735;15031980;;EMIT;237;1234;;;2;01012026;;;;;EMIT2;341;") +
                  QStringLiteral("WFP505;2;;;;;;16122026;POSTO X;;;P;;17122026;POSTO Y;"));
    ASSERT_EQ(a.relatorio.secoes.size(), 3);
    EXPECT_EQ(a.relatorio.secoes[1].tabela.size(), 1);
    EXPECT_EQ(a.relatorio.secoes[2].tabela.size(), 1);
    const AvaliacaoResposta b = AvalieResposta(2, 7, principalVeriCheck().left(40) + QStringLiteral(";22 - RECHEQUE;237;"));
    EXPECT_EQ(b.grau, GrauConsulta::Consta);
    for (const SecaoRelatorioConsulta& s : b.relatorio.secoes)
        if (s.titulo == u"RECHEQUE") EXPECT_TRUE(s.tabela.isEmpty());
    const AvaliacaoResposta c = AvalieResposta(2, 7, QString(TamanhoMaximoResposta + 1, u'A') + QStringLiteral("WFP529;"));
    EXPECT_TRUE(c.recusada);
    EXPECT_TRUE(c.relatorio.secoes.isEmpty());
}

TEST_F(RespostasConsultaTeste, LinhasDoRelatorioDoServicoDois) {
    const AvaliacaoResposta mesmo = AvalieResposta(2, 1, principalVeriCheck("000123;0"));
    ASSERT_FALSE(mesmo.relatorio.secoes.isEmpty());
    EXPECT_EQ(mesmo.relatorio.secoes[0].pares[4].second,
              QStringLiteral("Bco: 237  Agência: 1234  C/c: 0000004565  Cheque: 000123-0"));
    const AvaliacaoResposta erro4 = AvalieResposta(2, 1, principalVeriCheck() + QStringLiteral("34 - TELECONFIRMA ERRO;4;"));
    ASSERT_EQ(erro4.relatorio.secoes.last().pares.size(), 1);
    EXPECT_EQ(erro4.relatorio.secoes.last().pares[0].second, QStringLiteral("PESQUISA DE TELEFONE NÃO AUTORIZADA"));
    const AvaliacaoResposta erro9 = AvalieResposta(2, 1, principalVeriCheck() + QStringLiteral("34 - TELECONFIRMA ERRO;9;"));
    EXPECT_TRUE(erro9.relatorio.secoes.last().pares.isEmpty());
    EXPECT_EQ(CoresDoGrau(GrauConsulta::Consta).faixa, QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(CoresDoGrau(GrauConsulta::Consta).tituloFaixa, QColor(Qt::white));
    EXPECT_EQ(CoresDoGrau(GrauConsulta::OK).faixa, QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(CoresDoGrau(GrauConsulta::OK).tituloFaixa, QColor(Qt::black));
}

TEST_F(RespostasConsultaTeste, RelatorioDeReferenciaDoServicoDois) {
    const QString resposta =
        principalVeriCheck() +
        QStringLiteral("00 - CONFIRMEI;JOSE DA SILVA;15031980;02 - REGULAR;"
                       "14 - CHEQUE SEM FUNDOS;2;05112026;237;BRADESCO;1234;VAREJO;SP;LOJA 12;"
                       "30 - TELECONFIRMA ASSINANTE;N;JOSE DA SILVA;;1;"
                       "32 - TELECONFIRMA ENDEREÇO;RUA DAS FLORES;10;CENTRO;30110012;"
                       "34 - TELECONFIRMA ERRO;4;") +
        QLatin1String(Passagens);
    const AvaliacaoResposta a = AvalieResposta(2, 42, resposta + QStringLiteral("\r\n"));
    const QString esperado = QStringLiteral(
        "CÓDIGO DA CONSULTA: 00000042\n"
        "CONSULTA DE CHEQUE - VERICHECK\n"
        "GERADO EM 16/12/2026 ÀS 10:30\n"
        "GRAU: CONSTA\n"
        "[INFORMAÇÕES CONSULTADAS]\n"
        "ID. CONSULTA: VC000042\n"
        "NOME: JOSE DA SILVA\n"
        "DOCUMENTO: 111.444.777-35\n"
        "OPÇÃO CONSULTA: CONSULTA COMPLETA\n"
        "DADOS CHEQUE: Bco: 237  Agência: 1234  C/c: 0000004565\n"
        "CHEQUE INICIAL: 000123-0\n"
        "CHEQUE FINAL: 000125-3\n"
        "CMC7 - INICIAL: <23712348<0180004565>200012345674:\n"
        "CMC7 - FINAL: <23712348<0180004565>200012545679:\n"
        "VALOR R$: 150,00\n"
        "DATA VCTO: 16/12/2026\n"
        "TELEFONE: (31) 33334444\n"
        "BANCO: BRADESCO\n"
        "DATA CONSULTA: 16/12/2026\n"
        "HORA CONSULTA: 15:30\n"
        "[CADASTRO NA RECEITA FEDERAL - SITUAÇÃO]\n"
        "NOME: JOSE DA SILVA\n"
        "NASCIMENTO: 15/03/1980\n"
        "SITUAÇÃO:  REGULAR\n"
        "[CHEQUES SEM FUNDOS - VAREJO = 2]\n"
        "OCORRÊNCIA MAIS RECENTE: 05/11/2026\n"
        "NÚMERO DO BANCO: 237\n"
        "NOME DO BANCO: BRADESCO\n"
        "AGÊNCIA: 1234\n"
        "ORIGEM: VAREJO\n"
        "SIGLA: SP\n"
        "NÚMERO DA LOJA OU FILIAL: LOJA 12\n"
        "[TELECONFIRMA ASSINANTE]\n"
        "DOCUMENTO DO ASSINANTE NÃO CONFERE COM TELEFONE CONSULTADO\n"
        "NOME ASSINANTE: JOSE DA SILVA\n"
        "CLASSE ASSINANTE: RESIDENCIAL\n"
        "[TELECONFIRMA ENDEREÇO]\n"
        "RUA DAS FLORES, 10 - CENTRO - CEP: 30110-012\n"
        "[TELECONFIRMA ERRO]\n"
        "PESQUISA DE TELEFONE NÃO AUTORIZADA\n"
        "[PASSAGENS COMERCIAIS]\n"
        "| DATA | NOME DO SÓCIO | OPERADOR |\n"
        "* 16/12/2026 | POSTO ESTRELA | PISTA 1 |\n"
        "| 10/12/2026 | MERCADO BOM | CAIXA 3 |");
    EXPECT_EQ(a.relatorio.texto().toStdString(), esperado.toStdString());

    EstacaoTemporaria estacao;
    int paginas = 0;
    const QString arquivo = ArquivoRelatorioConsulta(42);
    ASSERT_TRUE(GraveRelatorioConsultaPDF(a.relatorio, arquivo, &paginas));
    EXPECT_EQ(paginas, 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST_F(RespostasConsultaTeste, TabelaLongaContinuaNaPaginaSeguinte) {
    QString passagens = QStringLiteral("WFP505;80;;;;;;");
    for (int i = 0; i < 80; ++i) passagens += QStringLiteral("10122026;LOJA %1;;;OP;;").arg(i);
    const AvaliacaoResposta a = AvalieResposta(1, 9, QStringLiteral("WFP509;00;OK;ID1;;11144477735;15031980;;") + passagens);
    ASSERT_EQ(a.relatorio.secoes.last().tabela.size(), 80);
    EstacaoTemporaria estacao;
    int paginas = 0;
    ASSERT_TRUE(GraveRelatorioConsultaPDF(a.relatorio, ArquivoRelatorioConsulta(9), &paginas));
    EXPECT_GE(paginas, 2);
}

}  // namespace
