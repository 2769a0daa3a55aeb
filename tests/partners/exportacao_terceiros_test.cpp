// The outside management system's files: every line type position by position, the amounts that
// do not fit refused rather than cut, and a file never written over.
#include "partners/exports/exportacao_terceiros.h"
#include "partners/exports/linhas_terceiros.h"

#include "cash/movimentos/sangrias.h"
#include "cash/turnos.h"
#include "coupon/cupom_sql.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/formas/formas_pagamento.h"
#include "support/bancos_servidor_teste.h"
#include "support/corte_energia.h"
#include "support/estacao_temporaria.h"
#include "support/log_sistema_teste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace terceiros;

// Lines compared as text, so a failure shows both lines.
#define EXPECT_LINHA(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;

namespace {

Valor Vt(const char* t) { return TextoToValor4Dec(QString::fromLatin1(t)); }

// The export on, into the station's LG/ folder.
void exporteEmLG(const EstacaoTemporaria& estacao) {
    Exportacao::configuracao().IntegracaoTerceirosAtiva = true;
    Exportacao::configuracao().TipoIntegracaoTerceiros = 1;
    Exportacao::configuracao().PastaExportacaoTerceiros = estacao.pasta() + "LG/";
    QDir().mkpath(estacao.pasta() + "LG");
}

Cabeca cabecaCupom() {
    Cabeca c;
    c.terminal = 1;
    c.documento = 1234;
    c.vendedor = 5;
    c.data = Data(DataToDiaSerial(QStringLiteral("15/05/2024")));
    c.hora = HoraMinutos(14 * 60 + 30);
    return c;
}

ItemTerceiros oleo() {
    ItemTerceiros i;
    i.total = Vt("12,345");
    i.descontoAcrescimo = Vt("-1,25");
    i.quantidade = Vt("1,5");
    i.codigoBarras = TextoInteiroToValor(QStringLiteral("7891234567890"));
    i.descricao = QStringLiteral("OLEO MOTOR 1L");
    i.aliquota = Vt("18");
    return i;
}

}  // namespace

TEST(ExportacaoTerceiros, CamposNumericos) {
    EXPECT_EQ(Documento(1234), "001234");
    EXPECT_EQ(Documento(7654321), "654321");  // the fiscal numbering's last six, in the head and the name
    EXPECT_EQ(*Montante(9, 3, Vt("1,5")), "000001500");
    EXPECT_EQ(*Montante(9, 3, Vt("0,333")), "000000333");
    EXPECT_EQ(*Montante(10, 2, Vt("12,345")), "0000001234");  // cut, not rounded
    EXPECT_EQ(*Montante(10, 2, Vt("-1,25")), "0000000125");
    EXPECT_EQ(*Montante(10, 2, Vt("99999999,99")), "9999999999");
    EXPECT_FALSE(Montante(10, 2, Vt("100000000,00")));  // eleven digits: never the first ten
    EXPECT_EQ(Numero(14, TextoInteiroToValor(QStringLiteral("02345678901"))), "00002345678901");
    EXPECT_EQ(Data(0), "      ");
    EXPECT_EQ(HoraMinutos(24 * 60), "      ");
    EXPECT_EQ(HoraSegundos(23 * 3600 + 59 * 60 + 7), "235907");
    EXPECT_EQ(HoraTextoCurta(QStringLiteral("14:05")), "1405  ");
}

TEST(ExportacaoTerceiros, LinhasDeItem) {
    const ItemTerceiros i = oleo();
    EXPECT_LINHA(LinhaItem(cabecaCupom(), i, false),
              "ITN001001234005150524143000"
              "00" "0000001234" "0000000125" "000001500" "7891234567890" "OLEO MOTOR 1L       " "01" "0" "0N" "1800"
              "0000000000" "N000......");
    ItemTerceiros acrescimo = i;
    acrescimo.descontoAcrescimo = Vt("1,25");
    acrescimo.cancelado = true;
    EXPECT_LINHA(LinhaItem(cabecaCupom(), acrescimo, false).mid(39, 10), "0000000000");
    EXPECT_LINHA(LinhaItem(cabecaCupom(), acrescimo, false).mid(93, 1), "C");
    const QString segunda = LinhaItem(cabecaCupom(), acrescimo, true);
    EXPECT_EQ(segunda.left(3), "ITC");
    EXPECT_EQ(segunda.mid(93, 1), "0");

    struct {
        bool st, isento;
        const char* aliquota;
        const char* categoria;
    } categorias[] = {{true, true, "18", "03"}, {false, true, "18", "02"}, {false, false, "18", "01"},
                      {false, false, "7", "04"}, {false, false, "12", "05"},  {false, false, "25", "06"},
                      {false, false, "8,4", "07"}, {false, false, "17", "00"}};
    for (const auto& c : categorias) {
        ItemTerceiros x = i;
        x.icmsST = c.st;
        x.isento = c.isento;
        x.aliquota = Vt(c.aliquota);
        EXPECT_LINHA(LinhaItem(cabecaCupom(), x, false).mid(91, 2), c.categoria) << c.aliquota;
    }

    // The rate keeps its first four digits: the till's marks of an exempt and a non-taxed item.
    for (const auto& [marca, campo] : {std::pair{"999", "9990"}, std::pair{"998", "9980"}}) {
        ItemTerceiros x = i;
        x.aliquota = Vt(marca);
        QString motivo;
        const QString linha = LinhaItem(cabecaCupom(), x, false, &motivo);
        EXPECT_LINHA(linha.mid(96, 4), campo) << motivo.toStdString();
        EXPECT_EQ(linha.size(), 120);
    }

    ItemTerceiros caro = i;
    caro.total = Vt("123456789,00");
    QString motivo;
    EXPECT_TRUE(LinhaItem(cabecaCupom(), caro, false, &motivo).isEmpty());
    EXPECT_FALSE(motivo.isEmpty());
}

TEST(ExportacaoTerceiros, LinhasDePagamentoECancelamento) {
    PagamentoTerceiros p;
    p.codigoForma = 1;
    p.valor = Vt("40");
    p.formaTroco = 1;
    p.troco = Vt("10");
    p.codigoCliente = Vt("42");
    p.documentoCliente = TextoInteiroToValor(QStringLiteral("02345678901"));
    p.nsu = 123456;
    p.diaDeposito = DataToDiaSerial(QStringLiteral("15/05/2024"));
    p.codigoCartao = 2;
    p.vendedor = 5;
    EXPECT_LINHA(LinhaPagamento(cabecaCupom(), p),
              "FIN001001234005150524143000"
              "01" "0000004000" "01" "0000001000" "00" "V" "0000042" "00002345678901" "     " "F" "1" " " "123456"
              "          " "150524" "000000" " " "02" "005" " " "00");
    p.cnpj = true;
    EXPECT_LINHA(LinhaPagamento(cabecaCupom(), p).mid(80, 1), "J");

    Cabeca rc = cabecaCupom();
    rc.documento = 1240;
    EXPECT_LINHA(LinhaCancelamento(rc, 1234, 1240, 5, QStringLiteral("MARIA")),
              "RCN001001240005150524143000"
              "001234" "001240" "005" "MARIA               " +
                  QString(58, u'.'));
}

TEST(ExportacaoTerceiros, LinhasDeMovimentoFechamentoEReducaoZ) {
    MovimentoTerceiros m;
    m.terminal = 1;
    m.coo = 777;
    m.dia = DataToDiaSerial(QStringLiteral("15/05/2024"));
    m.minutos = 14 * 60 + 5;
    m.codigoForma = 1;
    m.valor = Vt("100");
    m.funcionario = 5;
    EXPECT_LINHA(LinhaMovimento(m),
              "FIN001000777000150524" "1405  "
              "01" "0000010000" "00" "0000000000" "00" "S" "0000000" "00000000000000" "     " "F" "0" " "
              "                " "150524" "         " "005" "   ");
    m.sangria = false;
    EXPECT_LINHA(LinhaMovimento(m).mid(53, 1), "R");

    Cabeca z;
    z.especie = u'Z';
    z.terminal = 1;
    z.documento = 900;
    z.data = Data(DataToDiaSerial(QStringLiteral("15/05/2024")));
    z.hora = HoraSegundos(23 * 3600 + 59 * 60 + 7);
    TotaisTerceiros t;
    t.gtInicial = Vt("1000");
    t.gtFinal = Vt("1500,5");
    t.cancelamentos = Vt("3");
    t.descontos = Vt("2");
    t.acrescimos = Vt("1");
    t.cooInicial = 880;
    t.cooFinal = 900;
    t.crz = 31;
    t.cuponsValidos = 120 - 3;
    EXPECT_LINHA(LinhaTotais(z, t),
              "LTZ001000900000150524235907"
              "0000000000100000" "0000000000150050" "0000000300" "0000000200" "0000000000" "000880" "000900" "000031"
              "000117" "0000100");
    EXPECT_LINHA(LinhaAliquota(z, QStringLiteral("18,00"), Vt("100")),
              "TBZ001000900000150524235907" "01" "0000010000" "0000001800" + QString(71, u'.'));
    EXPECT_LINHA(LinhaAliquota(z, QStringLiteral("12,00"), Vt("33,33")).mid(39, 10), "0000000400");
    EXPECT_LINHA(LinhaAliquota(z, QStringLiteral("F"), Vt("50")).mid(27, 22), "03" "0000005000" "0000000000");
    EXPECT_TRUE(LinhaAliquota(z, QStringLiteral("ISS"), Vt("50")).isEmpty());
    EXPECT_TRUE(LinhaAliquota(z, QStringLiteral("17,00"), Vt("50")).isEmpty());
}

TEST(ExportacaoTerceiros, Configuracao) {
    EXPECT_FALSE(Exportacao::LeiaConfiguracao({"TIPO=2"}).IntegracaoTerceirosAtiva);
    const Exportacao::Configuracao c =
        Exportacao::LeiaConfiguracao({"[GERAL]", "tipo=1", "UNIDADE_NEGOCIO=7", "PASTA_EXPORTACAO=/srv/lg", "DESCRICAO_CARTAO_PROPRIO=meu cartão"});
    EXPECT_TRUE(c.IntegracaoTerceirosAtiva);
    EXPECT_EQ(c.TipoIntegracaoTerceiros, 1);
    EXPECT_EQ(c.UnidadeNegocio, 7);
    EXPECT_EQ(c.PastaExportacaoTerceiros, "/srv/lg/");
    EXPECT_EQ(c.DescricaoCartaoProprio, "MEU CARTÃO");
}

// The folder of a station that came from Windows: the drive stands for the station's own folder,
// so the default and a configured drive path land inside the station, never at the filesystem's root.
TEST(ExportacaoTerceiros, PastaExportacaoFicaNaPastaDaEstacao) {
    EstacaoTemporaria estacao;
    const QString pasta = frmMain().PastaPrograma;
    const struct {
        const char* valor;
        QString pasta;
    } casos[] = {
        {"", pasta + "INTEGRACAO/"},
        {"C:\\INTEGRACAO\\", pasta + "INTEGRACAO/"},
        {"c:/integracao", pasta + "integracao/"},
        {"D:\\LG", pasta + "LG/"},
        {"SAIDA\\LG\\", pasta + "SAIDA/LG/"},
        {"/srv/lg", "/srv/lg/"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Exportacao::PastaExportacaoConfigurada(QString::fromLatin1(c.valor)), c.pasta) << c.valor;
        EXPECT_EQ(Exportacao::LeiaConfiguracao({"TIPO=1", QStringLiteral("PASTA_EXPORTACAO=") + QLatin1String(c.valor)})
                      .PastaExportacaoTerceiros,
                  c.pasta)
            << c.valor;
    }
    EXPECT_EQ(Exportacao::LeiaConfiguracao({"TIPO=1"}).PastaExportacaoTerceiros, pasta + "INTEGRACAO/");
}

// One reader of the settings file: the start-up's reading also gives the own card its part, and
// a missing file leaves both off.
TEST(ExportacaoTerceiros, OCartaoProprioLeOMesmoArquivo) {
    EstacaoTemporaria estacao;
    const QString arquivo = frmMain().PastaDados + "INTEGRACAO_TERCEIROS.INI";
    QDir().mkpath(frmMain().PastaDados);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TIPO=1\r\nUNIDADE_NEGOCIO=7\r\nPASTA_EXPORTACAO=" + QFile::encodeName(estacao.pasta()) +
            "LG\r\nDESCRICAO_CARTAO_PROPRIO=Cartao Proprio\r\n");
    f.close();
    ASSERT_TRUE(Exportacao::CarregueConfiguracaoIntegracaoTerceiros());
    EXPECT_TRUE(integracaoCartaoProprio().ligada());
    EXPECT_EQ(integracaoCartaoProprio().unidadeNegocio, 7);
    EXPECT_EQ(integracaoCartaoProprio().descricaoCartaoProprio, "CARTAO PROPRIO");
    QFile::remove(arquivo);
    EXPECT_FALSE(Exportacao::CarregueConfiguracaoIntegracaoTerceiros());
    EXPECT_FALSE(integracaoCartaoProprio().ligada());
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// The demos of the oil changes and of the cards write one file: whichever comes first, both
// parts are there, and a key already written stays as it was.
TEST(ExportacaoTerceiros, DemosCompletamUmSoArquivo) {
    EstacaoTemporaria estacao;
    const QStringList oleo{"TIPO=1", "PASTA_EXPORTACAO=/srv/lg/"};
    const QStringList cartoes{"TIPO=1", "UNIDADE_NEGOCIO=1", "DESCRICAO_CARTAO_PROPRIO=CARTAO PROPRIO"};
    for (const bool oleoPrimeiro : {true, false}) {
        const QString arquivo = estacao.pasta() + (oleoPrimeiro ? "A/INTEGRACAO_TERCEIROS.INI" : "B/INTEGRACAO_TERCEIROS.INI");
        ASSERT_TRUE(Exportacao::CompleteConfiguracaoDemo(arquivo, oleoPrimeiro ? oleo : cartoes));
        ASSERT_TRUE(Exportacao::CompleteConfiguracaoDemo(arquivo, oleoPrimeiro ? cartoes : oleo));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        linhas.sort();
        EXPECT_EQ(linhas, (QStringList{"DESCRICAO_CARTAO_PROPRIO=CARTAO PROPRIO", "PASTA_EXPORTACAO=/srv/lg/", "TIPO=1",
                                       "UNIDADE_NEGOCIO=1"}))
            << oleoPrimeiro;
    }
    const QString proprio = estacao.pasta() + "C/INTEGRACAO_TERCEIROS.INI";
    ASSERT_TRUE(Exportacao::CompleteConfiguracaoDemo(proprio, {"UNIDADE_NEGOCIO=9"}));
    ASSERT_TRUE(Exportacao::CompleteConfiguracaoDemo(proprio, cartoes));
    const Exportacao::Configuracao c = Exportacao::LeiaConfiguracao(
        QString::fromLatin1(estacao.leia("C/INTEGRACAO_TERCEIROS.INI")).split(QStringLiteral("\r\n")));
    EXPECT_EQ(c.UnidadeNegocio, 9);
    EXPECT_EQ(c.DescricaoCartaoProprio, "CARTAO PROPRIO");
}

TEST(ExportacaoTerceiros, ArquivoNuncaESobrescrito) {
    EstacaoTemporaria estacao;
    exporteEmLG(estacao);
    const QString nome = Exportacao::NomeArquivo(7654321, 1);
    EXPECT_EQ(nome, "LG654321.001");
    const QStringList primeiro{QString(120, u'A')}, outro{QString(120, u'B')};
    ASSERT_TRUE(Exportacao::GraveArquivo(nome, primeiro));
    EXPECT_TRUE(Exportacao::GraveArquivo(nome, primeiro));  // the same again: left as it is
    EXPECT_FALSE(Exportacao::GraveArquivo(nome, outro));    // another document under a taken name
    EXPECT_EQ(estacao.leia("LG/" + nome), QByteArray(120, 'A') + "\r\n");
    EXPECT_EQ(QDir(estacao.pasta() + "LG").entryList(QDir::Files), QStringList{nome});
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// Inside a closing's scope a new file's syncs wait for the disk on a thread of their own: the write
// answers at once, and the file, its name and any failure are there once the scope is waited for;
// a write of a name still on its way waits for it, and a failure is logged once, as the write's own.
TEST(ExportacaoTerceiros, AClosingsFileGoesToTheDiskOnAThreadAndIsThereWhenWaitedFor) {
    EstacaoTemporaria estacao;
    exporteEmLG(estacao);
    const QDir lg(estacao.pasta() + "LG");
    const QString nome = Exportacao::NomeArquivo(7654321, 1), outro = Exportacao::NomeArquivo(7654322, 1);
    const QStringList linhas{QString(120, u'A')};
    const uint64_t antes = Exportacao::GravacaoAdiada::GravacoesAdiante();
    {
        Exportacao::GravacaoAdiada adiada;
        EXPECT_TRUE(Exportacao::GraveArquivo(nome, linhas));
        EXPECT_TRUE(Exportacao::GraveArquivo(nome, linhas)) << "the same name again waits for the first";
        EXPECT_TRUE(Exportacao::GraveArquivo(outro, {QString(120, u'B')}));
        EXPECT_TRUE(adiada.conclua());
        EXPECT_EQ(Exportacao::GravacaoAdiada::GravacoesAdiante() - antes, 2u) << "written on the closing's thread";
        EXPECT_EQ(lg.entryList(QDir::Files), (QStringList{nome, outro}));
        EXPECT_EQ(estacao.leia("LG/" + nome), QByteArray(120, 'A') + "\r\n");
    }
    // A folder that is not there: the failure is told when the scope is waited for, once.
    Exportacao::configuracao().PastaExportacaoTerceiros = estacao.pasta() + "SEM_PASTA/";
    const QString terceiro = Exportacao::NomeArquivo(7654323, 1);
    {
        Exportacao::GravacaoAdiada adiada;
        EXPECT_TRUE(Exportacao::GraveArquivo(terceiro, linhas));
        EXPECT_FALSE(adiada.conclua());
        EXPECT_TRUE(adiada.conclua()) << "nothing left to wait for";
    }
    EXPECT_EQ(LogSistemaTeste().count(QStringLiteral("(ExportacaoTerceiros) erro ao gravar o arquivo ") + terceiro + '.'), 1);
    EXPECT_EQ(Exportacao::GravacaoAdiada::GravacoesAdiante() - antes, 3u);
    // Outside such a scope the write is made before it answers.
    EXPECT_FALSE(Exportacao::GraveArquivo(terceiro, linhas));
    EXPECT_EQ(Exportacao::GravacaoAdiada::GravacoesAdiante() - antes, 3u);
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// The same bytes asked again where a stopped till left them: its run, under the recorder.
TEST(ExportacaoTerceiros, DISABLED_GraveOQueJaEstaLa) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    Exportacao::configuracao().PastaExportacaoTerceiros = raiz + "/LG/";
    std::exit(Exportacao::GraveArquivo(Exportacao::NomeArquivo(7654321, 1), {QString(120, u'A')}) ? 0 : 1);
}

// A till stopped after linking the file and before syncing its folder leaves a name a power cut
// can still take: the next start's write finds the same bytes and counts them written only once
// the file and its folder are synced.
TEST(ExportacaoTerceiros, TheSameFileFoundThereCountsOnceItAndItsNameAreOnTheDisk) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/estacao";
    ASSERT_TRUE(QDir().mkpath(raiz + "/LG"));
    QFile f(raiz + "/LG/LG654321.001");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(120, 'A') + "\r\n");
    f.close();
    CorteEnergia::Gravacao g(raiz);
    ASSERT_TRUE(g.valida());
    QByteArray saida;
    ASSERT_EQ(CorteEnergia::RodeTeste("ExportacaoTerceiros.DISABLED_GraveOQueJaEstaLa", {{"PDV_CORTE_PASTA", g.raiz()}}, &g,
                                      &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    const QString resumo = g.resumo();
    const auto sincronias = [&](const QString& nome) {
        const QRegularExpressionMatch m =
            QRegularExpression("^" + QRegularExpression::escape(nome) + ": .* (\\d+) sincronias", QRegularExpression::MultilineOption)
                .match(resumo);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    EXPECT_GE(sincronias("LG/LG654321.001"), 1) << resumo.toStdString();
    EXPECT_GE(sincronias("LG/"), 1) << resumo.toStdString();
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), QByteArray(120, 'A') + "\r\n");
}

TEST(ExportacaoTerceiros, CodigoDoCartaoPeloMaiorPrefixo) {
    EstacaoTemporaria estacao;
    frmMain().PastaShare = estacao.pasta();
    estacao.escreva("BINS.CSV", "4;VISA;1\r\n45;ELO;2\r\nxx;LIXO;3\r\n");
    EXPECT_EQ(Exportacao::CodigoCartaoBIN(451234), 2);
    EXPECT_EQ(Exportacao::CodigoCartaoBIN(401234), 1);
    EXPECT_EQ(Exportacao::CodigoCartaoBIN(0), 0);
    EXPECT_EQ(Exportacao::CodigoCartaoBIN(551234), 0);
}

// The BIN table another program writes is read whole or not at all: a cut one, or one holding a
// NUL or a carriage return of its own, answers no card code, goes to the system log by name and reason and stays.
TEST(ExportacaoTerceiros, UmaTabelaDeBINsQueNaoLePorInteiroNaoDaCodigoEDizPorque) {
    const struct {
        const char* caso;
        QByteArray bytes;
        int32_t codigo;
        const char* motivo;  // in the log; none when read whole
    } casos[] = {
        {"inteira", QByteArray("4;VISA;1\r\n45;ELO;2\r\n"), 2, nullptr},
        {"cortada", QByteArray("4;VISA;1\r\n45;ELO;2"), 0, "(incompleto)"},
        {"com NUL", QByteArray("4;VISA;1\r\n45;EL\0O;2\r\n", 21), 0, "(linha 2 ilegível)"},
        {"CR solto", QByteArray("4;VISA;1\r\n45;EL\rO;2\r\n"), 0, "(linha 2 ilegível)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EstacaoTemporaria estacao;
        frmMain().PastaShare = estacao.pasta();
        QDir().mkpath(frmMain().PastaLog);
        const QString arquivo = estacao.pasta() + "BINS.CSV";
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(Exportacao::CodigoCartaoBIN(451234), c.codigo);
        const QString log = LogSistemaTeste();
        if (c.motivo) {
            EXPECT_TRUE(log.contains("Arquivo não lido por inteiro")) << log.toStdString();
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.motivo))) << log.toStdString();
            EXPECT_TRUE(log.contains("BINS.CSV")) << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains("BINS.CSV")) << log.toStdString();
        }
        QFile lido(arquivo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), c.bytes);
    }
}

// The shift's withdrawals and supplies, each in its own file; a new movement adds its file and
// leaves the others as they were.
TEST(ExportacaoTerceiros, MovimentosDoTurnoUmArquivoCada) {
    EstacaoTemporaria estacao;
    QDir().mkpath(frmMain().PastaDados);
    RegFormaPagamento dinheiro;
    dinheiro.grave<"INDEXFIELD">(1);
    dinheiro.grave<"CODIGOID">(1);
    dinheiro.grave<"CODIGOPEMU">(1);
    dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
    ASSERT_EQ(GraveFormaPagamento(dinheiro), 0);
    const auto movimento = [](int32_t turno, int16_t tipo, int32_t coo, int32_t minutos, const char* valor) {
        RegSangria r;
        r.grave<"COD_CAIXA">(turno);
        r.grave<"TIPO">(tipo);
        r.grave<"DATA">(DataToDiaSerial(QStringLiteral("15/05/2024")));
        r.grave<"HORA">(minutos);
        r.grave<"NUMERO_PDV">(1);
        r.grave<"VALOR">(Vt(valor));
        r.grave<"CODPEMU_FORMAPG">(1);
        r.grave<"NUMERO_COO">(coo);
        return GraveRegistroSangria(r);
    };
    ASSERT_EQ(movimento(7, TipoSangria::Sangria, 101, 14 * 60 + 5, "100"), 0);
    ASSERT_EQ(movimento(7, TipoSangria::Suprimento, 102, 15 * 60, "50"), 0);
    ASSERT_EQ(movimento(8, TipoSangria::Sangria, 103, 16 * 60, "70"), 0);
    Exportacao::configuracao().IntegracaoTerceirosAtiva = true;
    Exportacao::configuracao().TipoIntegracaoTerceiros = 1;
    Exportacao::configuracao().PastaExportacaoTerceiros = estacao.pasta() + "LG/";
    QDir().mkpath(estacao.pasta() + "LG");
    EXPECT_TRUE(Exportacao::ExporteMovimentoCaixa(7));
    const QDir lg(estacao.pasta() + "LG");
    EXPECT_EQ(lg.entryList(QDir::Files), (QStringList{"LG000101.001", "LG000102.001"}));
    const QByteArray primeiro = estacao.leia("LG/LG000101.001");
    EXPECT_TRUE(primeiro.startsWith("FIN001000101000150524" "1405  " "01" "0000010000")) << primeiro.toStdString();
    EXPECT_EQ(primeiro.mid(53, 1), "S");
    EXPECT_EQ(estacao.leia("LG/LG000102.001").mid(53, 1), "R");
    ASSERT_EQ(movimento(7, TipoSangria::Sangria, 104, 17 * 60, "30"), 0);
    EXPECT_TRUE(Exportacao::ExporteMovimentoCaixa(7));
    EXPECT_EQ(lg.entryList(QDir::Files), (QStringList{"LG000101.001", "LG000102.001", "LG000104.001"}));
    EXPECT_EQ(estacao.leia("LG/LG000101.001"), primeiro);
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// A register closing as the outside system reads it, whole: this terminal and the number after
// the shift's last coupon in the head, the closing's date and its time in four digits; the grand
// totals and numbers of the shift's first and last coupons; another shift's coupon never counts.
// A shift without coupons gives document 1 and zeros.
TEST(ExportacaoTerceiros, FechamentoDoCaixaLinhaInteira) {
    EstacaoTemporaria estacao;
    CrieBancosEstacaoTeste(estacao.pasta());
    frmMain().NumeroPDV = 1;
    const auto turno = [](int32_t chave) {
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(chave);
        t.grave<"DATA_ABERTURA">(QStringLiteral("17/12/2026"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("01:13"));
        t.grave<"DATA_FECHAMENTO">(QStringLiteral("17/12/2026"));
        t.grave<"HORA_FECHAMENTO">(QStringLiteral("01:17"));
        t.grave<"CAIXA">(2);
        return InsiraCaixaTotal(t);
    };
    ASSERT_TRUE(turno(2000002));
    ASSERT_TRUE(turno(2000003));
    const auto cupom = [](int32_t chave, int32_t caixa, int32_t coo, const char* gtInicial, const char* gtFinal) {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"COD_CAIXA">(caixa);
        c.grave<"IDCOPIA">(1);
        c.grave<"NUMERO_COO">(coo);
        ComplementoCupomSQL gt{Vt(gtInicial), Vt(gtFinal), {}};
        return GraveVendaSQL(c, {}, ContextoCupomSQL(), nullptr, gt);
    };
    ASSERT_TRUE(cupom(10000002, 2000002, 4, "26017", "26054"));
    ASSERT_TRUE(cupom(10000003, 2000002, 5, "26054", "26100"));
    ASSERT_TRUE(cupom(10000004, 2000009, 6, "26100", "26200"));
    Exportacao::configuracao().IntegracaoTerceirosAtiva = true;
    Exportacao::configuracao().TipoIntegracaoTerceiros = 1;
    Exportacao::configuracao().PastaExportacaoTerceiros = estacao.pasta() + "LG/";
    QDir().mkpath(estacao.pasta() + "LG");
    EXPECT_TRUE(Exportacao::ExporteFechamentoCaixa(2000002));
    EXPECT_TRUE(Exportacao::ExporteFechamentoCaixa(2000003));
    EXPECT_EQ(QDir(estacao.pasta() + "LG").entryList(QDir::Files), (QStringList{"LG000001.001", "LG000006.001"}));
    EXPECT_EQ(estacao.leia("LG/LG000006.001"), QByteArray("LTO001000006000171226" "0117  "
                                                          "0000000002601700" "0000000002610000" "0000000000" "0000000000"
                                                          "0000000000" "000004" "000005" "000000" "000000" "0000000"
                                                          "\r\n"));
    EXPECT_EQ(estacao.leia("LG/LG000001.001"), QByteArray("LTO001000001000171226" "0117  " + QByteArray(62, '0') +
                                                          "000000" "000000" "000000" "000000" "0000000" "\r\n"));
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// A sale's file made from what its rows were just stored with is the file a read of the stored
// rows makes, whatever the sale: customer and document, card line, cancelled item, ST item,
// discounts, a cancelled coupon. It reads nothing back, but for a value its column keeps
// otherwise (a fourth decimal), which it takes from the rows as they came back.
TEST(ExportacaoTerceiros, ASalesFileFromItsStoredValuesIsTheFileItsStoredRowsGive) {
    EstacaoTemporaria estacao;
    CrieBancosEstacaoTeste(estacao.pasta());
    frmMain().NumeroPDV = 1;
    exporteEmLG(estacao);
    struct Caso {
        const char* nome;
        std::function<void(RegCupom&, QVector<RegCupomProduto>&, ContextoCupomSQL&)> ajuste;
        bool leDeVolta = false;
    };
    const auto item = [](uint16_t numero, const char* codigo, const char* total, const char* quantidade) {
        RegCupomProduto r;
        r.grave<"NUMERO_ITEM">(numero);
        r.grave<"TIPOITEM">(uint16_t(0));
        r.grave<"PRODUTO_COD">(int32_t(numero));
        r.grave<"PRODUTO_CODBARRAS">(TextoInteiroToValor(QString::fromLatin1(codigo)));
        r.grave<"PRODUTO_DESC">(QStringLiteral("PRODUTO %1 ÁGUA").arg(numero));
        r.grave<"ALIQUOTA_ICMS">(Vt("18"));
        r.grave<"QUANTIDADE">(Vt(quantidade));
        r.grave<"PRECO_VENDA">(Vt(total));
        r.grave<"TOTAL">(Vt(total));
        return r;
    };
    const std::vector<Caso> casos{
        {"two items in cash", [](RegCupom&, QVector<RegCupomProduto>&, ContextoCupomSQL&) {}},
        {"customer, document and seller",
         [](RegCupom& c, QVector<RegCupomProduto>&, ContextoCupomSQL&) {
             c.grave<"CLIENTE_COD">(7);
             c.grave<"CPFCNPJ">(QStringLiteral("123.456.789-09"));
             c.grave<"VENDEDOR_COD">(3);
         }},
        {"card line and change",
         [](RegCupom& c, QVector<RegCupomProduto>&, ContextoCupomSQL& ctx) {
             c.grave<"FORMAPG_COD">(2, 0);
             c.grave<"VALOR">(Vt("10"), 0);
             c.grave<"DATA_DEPOSITO">(QStringLiteral("16/05/2024"), 0);
             c.grave<"FORMAPG_COD">(1, 1);
             c.grave<"VALOR">(Vt("20"), 1);
             ctx.dadosCartao = {QStringLiteral("123456") + QChar(0xFE) + QStringLiteral("AUT1") + QChar(0xFE) +
                                    QStringLiteral("411111") + QChar(0xFE) + QStringLiteral("1"),
                                QString()};
         }},
        {"cancelled, ST and discounted items",
         [](RegCupom&, QVector<RegCupomProduto>& itens, ContextoCupomSQL&) {
             itens[0].grave<"CANCELADO">(true);
             itens[1].grave<"ALIQUOTA_ICMS">(Vt("7"));
             itens[1].grave<"DESCACRES_ITEM">(Vt("-0,50"));
             itens[1].grave<"TOTAL">(Vt("7,50"));
             RegCupomProduto st = itens[1];
             st.grave<"NUMERO_ITEM">(uint16_t(3));
             st.grave<"ICMSST">(true);
             st.grave<"ALIQUOTA_ICMS">(Vt("12"));
             st.grave<"DESCACRES_ITEM">(Vt("0,25"));
             itens << st;
         }},
        {"an item whose rate holds the FCP rate in force",
         [](RegCupom&, QVector<RegCupomProduto>& itens, ContextoCupomSQL&) {
             const int32_t hoje = ReturnDiaSerialHoje();
             RodeNoServidorTeste(QStringLiteral("INSERT INTO VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, "
                                                "VIGENCIA_DE, VIGENCIA_ATE, ALIQUOTA) VALUES (1, 0, 10002, %1, %2, 7)")
                                     .arg(hoje - 1)
                                     .arg(hoje + 1));
             itens[1].grave<"PRODUTO_CODPEMU">(10002);
             itens[1].grave<"ALIQUOTA_ICMS">(Vt("25"));
         }},
        {"exempt and non-taxed items",
         [](RegCupom&, QVector<RegCupomProduto>& itens, ContextoCupomSQL&) {
             itens[0].grave<"ALIQUOTA_ICMS">(Vt("999"));
             itens[1].grave<"ALIQUOTA_ICMS">(Vt("998"));
         }},
        {"cancelled coupon", [](RegCupom& c, QVector<RegCupomProduto>& itens, ContextoCupomSQL&) {
             c.grave<"CANCELADO">(true);
             for (RegCupomProduto& r : itens) r.grave<"CANCELADO">(true);
         }},
        {"a fourth decimal", [](RegCupom&, QVector<RegCupomProduto>& itens, ContextoCupomSQL&) {
             itens[0].grave<"QUANTIDADE">(Vt("1,2345"));
         }, true},
    };
    int32_t chave = 10000100, coo = 500;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++chave;
        ++coo;
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"IDCOPIA">(1);
        c.grave<"COD_CAIXA">(2000002);
        c.grave<"NUMERO_COO">(coo);
        c.grave<"DATA">(QStringLiteral("15/05/2024"));
        c.grave<"HORA">(QStringLiteral("14:30"));
        c.grave<"TOTAL">(Vt("18"));
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(Vt("18"), 0);
        QVector<RegCupomProduto> itens{item(1, "7891234567890", "10", "1"), item(2, "7891234567906", "8", "2,5")};
        ContextoCupomSQL ctx;
        caso.ajuste(c, itens, ctx);
        for (RegCupomProduto& r : itens) r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        VendaGravadaSQL gravada;
        ComplementoCupomSQL extra;
        extra.gravada = &gravada;
        ASSERT_TRUE(GraveVendaSQL(c, itens, ctx, nullptr, extra));
        ASSERT_EQ(gravada.cabecalho.chave, chave);
        QString nomeLido, nomeGravado;
        QStringList lidas, gravadas;
        ASSERT_TRUE(Exportacao::MonteArquivoCupom(chave, nomeLido, lidas));
        ASSERT_TRUE(Exportacao::MonteArquivoCupomGravado(gravada, nomeGravado, gravadas));
        EXPECT_EQ(nomeGravado, nomeLido);
        EXPECT_EQ(gravadas.join(u'\n').toStdString(), lidas.join(u'\n').toStdString());
        // Without the rows: only a sale whose values would come back otherwise looks for them.
        RodeNoServidorTeste(QStringLiteral("DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave));
        RodeNoServidorTeste(QStringLiteral("DELETE FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave));
        RodeNoServidorTeste(QStringLiteral("DELETE FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave));
        QStringList semLinhas;
        EXPECT_EQ(Exportacao::MonteArquivoCupomGravado(gravada, nomeGravado, semLinhas), !caso.leDeVolta);
        if (!caso.leDeVolta) {
            EXPECT_EQ(semLinhas, gravadas);
        }
    }
    Exportacao::configuracao() = Exportacao::Configuracao();
}

// The demo station's last Z reduction as the outside system found it: the totals line first,
// then one line per rate with a category in the register's order; CANC and DESC only in the
// totals, ISS and N nowhere.
TEST(ExportacaoTerceiros, ReducaoZArquivoInteiro) {
    EstacaoTemporaria estacao;
    exporteEmLG(estacao);
    Exportacao::ReducaoZ z;
    z.ecf = 1;
    z.cooInicial = 1019;
    z.cooReducao = 1022;
    z.crz = 106;
    z.gtInicial = Vt("25871,8");
    z.gtFinal = Vt("26017,1");
    z.emitidos = 3;
    z.dia = DataToDiaSerial(QStringLiteral("11/12/2026"));
    z.segundos = 86000;
    for (const auto& [codigo, total] : {std::pair{"CANC", "8"}, {"DESC", "5"}, {"ACRE", "0"}, {"ISS", "0"}, {"F", "0"},
                                        {"I", "9,07"}, {"N", "0"}, {"7,00", "12,5"}, {"18,00", "92,4"}, {"25,00", "18,33"}})
        z.totalizadores.append({QString::fromLatin1(codigo), Vt(total)});
    ASSERT_TRUE(Exportacao::ExporteReducaoZ(z));
    const QByteArray cabeca = "001001022000111226235320";
    const QByteArray pontos(71, '.');
    EXPECT_EQ(estacao.leia("LG/LG001022.001"),
              "LTZ" + cabeca + "0000000002587180" "0000000002601710" "0000000800" "0000000500" "0000000000" "001019"
              "001022" "000106" "000003" "0000000" "\r\n"
              "TBZ" + cabeca + "03" "0000000000" "0000000000" + pontos + "\r\n"
              "TBZ" + cabeca + "02" "0000000907" "0000000000" + pontos + "\r\n"
              "TBZ" + cabeca + "04" "0000001250" "0000000088" + pontos + "\r\n"
              "TBZ" + cabeca + "01" "0000009240" "0000001663" + pontos + "\r\n"
              "TBZ" + cabeca + "06" "0000001833" "0000000458" + pontos + "\r\n");
    Exportacao::configuracao() = Exportacao::Configuracao();
}
