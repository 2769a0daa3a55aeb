// The tank-gauge link against the simulated module of ours, one switch at a time; the framing
// and the reply reading on their own.
#include "common/campos.h"
#include "common/valores.h"
#include "partners/distribuidora/ressuprimento.h"
#include "pumps/tanks/forms/frmmedicaotanques_executando.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medicao_automatica.h"
#include "server/links/medidor/protocolo_medidor.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QChar fe = DelimitadorCampos;

TemposMedidor temposCurtos() {
    TemposMedidor t;
    t.conexaoMs = 2000;
    t.ecoMs = 150;
    t.silencioMs = 300;
    t.medicaoMs = 400;
    t.medicaoModelo2Ms = 400;
    return t;
}

class MedidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = estacao_.pasta() + "MEDIDOR/";
        QDir().mkpath(pasta_);
        escreva("TANQUES.TXT", "1|10000|30000|01,02\n2|8000,5|15000|03\n");
        escreva("DIARIO_AUTOMACAO.TXT", "16/12/2026 10:00:00.000 ABASTECER 01 20,5 -> OK 1\n"
                                        "16/12/2026 10:01:00.000 ABASTECER 02 9,5 7 -> OK 2\n"
                                        "16/12/2026 10:02:00.000 ABASTECER 01 50 -> ERRO volume\n");
        modulo_.start(QString::fromUtf8(PDV_MEDIDOR_SIMULADO),
                      {"--pasta", pasta_, "--porta", "0", "--abastecimentos", pasta_ + "DIARIO_AUTOMACAO.TXT"});
        ASSERT_TRUE(modulo_.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile f(pasta_ + "PORTA.TXT");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        porta_ = f.readAll().toInt();
        ASSERT_GT(porta_, 0);
    }
    void TearDown() override {
        modulo_.kill();
        modulo_.waitForFinished(5000);
    }
    void escreva(const char* nome, const QByteArray& bytes) {
        QFile f(pasta_ + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // One switch of FALHAS.INI set, the others kept.
    void falha(const char* chave, const QVariant& valor) {
        QFile f(pasta_ + "FALHAS.INI");
        QStringList linhas;
        if (f.open(QIODevice::ReadOnly)) linhas = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        f.close();
        linhas.removeIf([chave](const QString& l) { return l.section('=', 0, 0) == QLatin1String(chave); });
        linhas << QLatin1String(chave) + "=" + valor.toString();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join('\n').toLatin1());
    }
    QString diario() {
        QFile f(pasta_ + "DIARIO.TXT");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    ClienteMedidor cliente(TemposMedidor tempos = temposCurtos()) {
        return ClienteMedidor("127.0.0.1", porta_, 0, finalizando_, tempos);
    }
    static QString volume(const QString& linha) {
        QStringList c;
        SepareCampos(fe, linha, c);
        return c.value(4);
    }

    EstacaoTemporaria estacao_;
    QString pasta_;
    QProcess modulo_;
    int porta_ = 0;
    std::atomic<bool> finalizando_{false};
};

}  // namespace

TEST(ProtocoloMedidor, PedacosDeMilCaracteresCadaUmComSeuCabecalho) {
    struct Caso {
        int tamanho;
        QStringList finais;
    };
    for (const Caso& c : {Caso{10, {"S"}}, Caso{1000, {"S"}}, Caso{1001, {"N", "S"}}, Caso{2500, {"N", "N", "S"}}}) {
        SCOPED_TRACE(c.tamanho);
        const QList<medidor::Quadro> q = medidor::MonteQuadros("1234", QString(c.tamanho, u'x'));
        ASSERT_EQ(q.size(), c.finais.size());
        QString carga;
        for (int i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].cabecalho, "1234|C|" + QString::number(i + 1) + "|" + c.finais[i]);
            QByteArray b = q[i].bytes;
            medidor::QuadroLido lido;
            ASSERT_EQ(medidor::ExtraiaQuadro(b, lido), medidor::Extracao::Quadro);
            EXPECT_TRUE(b.isEmpty());
            carga += lido.pedaco;
        }
        EXPECT_EQ(carga.size(), c.tamanho);
    }
    // A frame whose check was changed is no frame.
    QByteArray b = medidor::MonteQuadros("9", "RETURN_ULTIMA_MEDICAO_CADA_TANQUE|")[0].bytes;
    b[10] = 'X';
    medidor::QuadroLido lido;
    EXPECT_EQ(medidor::ExtraiaQuadro(b, lido), medidor::Extracao::Invalido);
}

TEST(ProtocoloMedidor, RespostaEmVariasLeiturasEEcoForaDaResposta) {
    const QByteArray r = medidor::MonteResposta("77|R", QString(fe) + "1" + fe + fe + "2" + fe);
    for (int passo : {1, 2, 5, int(r.size())}) {
        SCOPED_TRACE(passo);
        medidor::LeitorResposta l;
        l.receba("123|C|1|NOK");
        EXPECT_EQ(l.TextoRecebido, "123|C|1|NOK");
        for (int i = 0; i < r.size(); i += passo) {
            EXPECT_FALSE(l.RespostaCompleta);
            l.receba(r.mid(i, passo));
        }
        EXPECT_TRUE(l.RespostaCompleta);
        EXPECT_EQ(l.Resposta, QString(fe) + "1" + fe + fe + "2" + fe);
        EXPECT_EQ(l.CabecalhoResposta, "77|R");
    }
    // A header mark at position 40 or later: no reply.
    medidor::LeitorResposta l;
    l.receba(medidor::InicioResposta + QByteArray(40, 'h') + medidor::FimCabecalho + "corpo" + medidor::FimCorpo);
    EXPECT_FALSE(l.RespostaCompleta);
    EXPECT_TRUE(l.Resposta.isEmpty());
}

TEST_F(MedidorTest, UltimaMedicaoDeCadaTanqueAcompanhaOsAbastecimentos) {
    ClienteMedidor c = cliente();
    QStringList linhas;
    ASSERT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    ASSERT_EQ(linhas.size(), 2);
    medidor::LeituraTanque l1, l2;
    ASSERT_TRUE(medidor::LeiaRegistro(linhas[0], l1));
    ASSERT_TRUE(medidor::LeiaRegistro(linhas[1], l2));
    EXPECT_EQ(l1.tanque, 1);
    EXPECT_EQ(l1.textoVolume, "9970,000");  // 10000 - 20,5 - 9,5; the refused fueling took nothing
    EXPECT_EQ(l2.tanque, 2);
    EXPECT_EQ(l2.textoVolume, "8000,500");
    // A delivery into tank 2.
    escreva("DESCARGAS.TXT", "2|5000\n");
    ASSERT_EQ(c.ExecuteMedicaoTanque(2, linhas), 0);
    EXPECT_EQ(volume(linhas.value(0)), "13000,500");
}

TEST_F(MedidorTest, ModuloOcupadoTentaQuatroVezes) {
    struct Caso {
        int ocupado, resultado;
    };
    for (const Caso& caso : {Caso{3, 0}, Caso{4, 1}}) {
        SCOPED_TRACE(caso.ocupado);
        falha("Ocupado", caso.ocupado);
        ClienteMedidor c = cliente();
        QStringList linhas;
        EXPECT_EQ(c.ExecuteMedicaoTanque(1, linhas), caso.resultado);
        EXPECT_EQ(linhas.isEmpty(), caso.resultado != 0);
        falha("Ocupado", 0);
    }
}

TEST_F(MedidorTest, PedacoSemEcoOuComEcoErradoEsgotaAsTentativas) {
    struct Caso {
        const char* chave;
        int resultado;
    };
    const QString longo = "RETURN_ULTIMA_MEDICAO_CADA_TANQUE|" + QString(1200, u'x');
    for (const Caso& caso : {Caso{"SemEco", -2}, Caso{"EcoErrado", -3}}) {
        SCOPED_TRACE(caso.chave);
        falha(caso.chave, "S");
        ClienteMedidor c = cliente();
        EXPECT_EQ(c.EnvieComando(longo), caso.resultado);
        falha(caso.chave, "N");
    }
    // Echoed as it should be, both chunks go.
    ClienteMedidor c = cliente();
    EXPECT_EQ(c.EnvieComando(longo), 0);
}

TEST_F(MedidorTest, RespostaDivididaEmPedacosEJuntada) {
    falha("Dividir", "S");
    ClienteMedidor c = cliente();
    QStringList linhas;
    ASSERT_EQ(c.ExecuteMedicaoTanque(1, linhas), 0);
    EXPECT_EQ(volume(linhas.value(0)), "9970,000");
}

TEST_F(MedidorTest, SilencioDoModuloEhTempoEsgotado) {
    falha("Silencio", "S");
    ClienteMedidor c = cliente();
    QStringList linhas;
    EXPECT_EQ(c.UltimaMedicaoCadaTanque(linhas), 1);
    EXPECT_EQ(c.ExecuteMedicaoTanque(1, linhas), 1);
    EXPECT_TRUE(c.Log.contains("ERRO DE TIMEOUT AO MEDIR TANQUE 01"));
}

TEST_F(MedidorTest, TanqueQueNaoCabeNoCampoEhRecusado) {
    ClienteMedidor c = cliente();
    QStringList linhas;
    EXPECT_EQ(c.ExecuteMedicaoTanque(123, linhas), ResultadoMedidor::TanqueInvalido);
    EXPECT_FALSE(diario().contains("EXECUTE_MEDICAO|12|"));
    EXPECT_EQ(c.ExecuteMedicaoTanque(7, linhas), 1);  // asked as 07: a tank the module does not have
    EXPECT_TRUE(diario().contains("EXECUTE_MEDICAO|07|"));
}

// The link waits on a thread of its own: the main thread's timers go on while the module is silent.
TEST_F(MedidorTest, LigacaoNaoPrendeALinhaPrincipal) {
    configMedidor() = ConfigMedidor();
    configMedidor().Ativa = true;
    configMedidor().Endereco = "127.0.0.1";
    configMedidor().Porta = porta_;
    TfrmTCP_MedicaoTanques::definaTempos(temposCurtos());
    ASSERT_TRUE(TfrmTCP_MedicaoTanques::Conecte());
    falha("Silencio", "S");
    int passos = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++passos; });
    relogio.start(20);
    QStringList linhas;
    EXPECT_EQ(TfrmTCP_MedicaoTanques::ExecuteMedicaoTanque(1, linhas), 1);
    EXPECT_GT(passos, 3);
    falha("Silencio", "N");
    EXPECT_EQ(TfrmTCP_MedicaoTanques::ExecuteMedicaoTanque(1, linhas), 0);
    TfrmTCP_MedicaoTanques::Finalize();
    configMedidor() = ConfigMedidor();
}

// A run that read no tank answers false; one good tank among failures answers true, lines in order.
TEST_F(MedidorTest, ExecucaoSemNenhumTanqueLidoRespondeFalso) {
    struct Caso {
        QStringList tanques;
        bool resposta;
        QStringList linhas;
    };
    const Caso casos[] = {
        {{"1", "5", "2"}, true, {fe + QString("1") + fe + fe + "9970,000" + fe, fe + QString("5") + fe + fe + "ERRO:1" + fe,
                                 fe + QString("2") + fe + fe + "8000,500" + fe}},
        {{"5", "6"}, false, {fe + QString("5") + fe + fe + "ERRO:1" + fe, fe + QString("6") + fe + fe + "ERRO:1" + fe}},
    };
    for (const Caso& caso : casos) {
        ClienteMedidor c = cliente();
        OperadorRoteirizado operador;
        operador.conduza(TfrmMedicaoTanques_Executando::NomeForma, [&c](QDialog& d) {
            auto& form = static_cast<TfrmMedicaoTanques_ExecutandoForm&>(d);
            form.logica().meca = [&c](int32_t t, QStringList& l) { return c.ExecuteMedicaoTanque(t, l); };
            form.logica().pausa = {};
            form.StartUPTimer();
            return d.result();
        });
        QStringList resultado;
        EXPECT_EQ(TfrmMedicaoTanques_Executando::Execute(caso.tanques, resultado, false), caso.resposta);
        EXPECT_EQ(resultado, caso.linhas);
    }
}

// With the correction on, the pending fuelings of the tank's nozzles are added to the measure.
TEST(MedicaoAutomatica, PendentesSomadosAoVolumeMedido) {
    MedicaoTanquesExecutando m;
    m.ListaTanques = {"1"};
    m.DescontarPendentes = true;
    m.pausa = {};
    m.meca = [](int32_t, QStringList& l) {
        l = {QString(fe) + "46000" + fe + fe + "600" + fe + fe + "1" + fe + fe + "0" + fe + fe + "1000,000" + fe + fe + "0" + fe};
        return 0;
    };
    m.pendentes = [](int32_t t) { return t == 1 ? TextoToValor3Dec("25") : Valor(); };
    m.ExecuteMedicoes();
    EXPECT_EQ(m.ListaTanques, QStringList{fe + QString("1") + fe + fe + "1025,000" + fe});
    // A record of only 5 fields is an error 900.
    m.ListaTanques = {"1"};
    m.meca = [](int32_t, QStringList& l) {
        l = {QString(fe) + "1" + fe + fe + "2" + fe + fe + "3" + fe + fe + "4" + fe + fe + "5" + fe};
        return 0;
    };
    m.ExecuteMedicoes();
    EXPECT_EQ(m.ListaTanques, QStringList{fe + QString("1") + fe + fe + "ERRO:900" + fe});
}

namespace {

// Resident memory of this process, KiB.
qint64 memoriaResidente(const char* chave) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave)) return l.mid(qstrlen(chave)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

// A lying module: a reply of another tank, a volume that is no number in the module's form, a
// short record; each is a failed reading, logged, and the closing's run stores an error for it.
TEST_F(MedidorTest, LeituraDeOutroTanqueOuVolumeInvalidoEhFalha) {
    struct Caso {
        const char *chave, *valor, *log;
    };
    const Caso casos[] = {
        {"Tanque", "5", "LEITURA DE OUTRO TANQUE (5) AO MEDIR TANQUE 02"},
        {"Volume", "ABC", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        {"Volume", "-5000,000", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        {"Volume", "1.234,5", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        {"Volume", "12,3456", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        {"Volume", "8000,", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        {"Campos", "5", "LEITURA INVÁLIDA AO MEDIR TANQUE 02"},
        // the tank asked, read twice, the second reading differing
        {"Segunda", "7000,000", "LEITURAS DIFERENTES DO MESMO TANQUE AO MEDIR TANQUE 02"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.chave) + "=" + caso.valor);
        falha(caso.chave, caso.valor);
        ClienteMedidor c = cliente();
        QStringList linhas;
        EXPECT_EQ(c.ExecuteMedicaoTanque(2, linhas), ResultadoMedidor::LeituraInvalida);
        EXPECT_TRUE(linhas.isEmpty());
        const QString log = QString::fromUtf8(caso.log);
        EXPECT_TRUE(std::any_of(c.Log.begin(), c.Log.end(), [&](const QString& l) { return l.startsWith(log); }))
            << c.Log.join('|').toStdString();
        MedicaoTanquesExecutando m;
        m.ListaTanques = {"2"};
        m.pausa = {};
        m.meca = [&c](int32_t t, QStringList& l) { return c.ExecuteMedicaoTanque(t, l); };
        m.ExecuteMedicoes();
        EXPECT_EQ(m.ListaTanques, QStringList{fe + QString("2") + fe + fe + "ERRO:3" + fe});
        EXPECT_EQ(m.TanquesLidos, 0);
        EXPECT_EQ(m.LastResp, QString::fromUtf8("ERRO: Leitura inválida do tanque 2."));
        falha(caso.chave, "");
    }
    ClienteMedidor c = cliente();
    QStringList linhas;
    ASSERT_EQ(c.ExecuteMedicaoTanque(2, linhas), 0);
    EXPECT_EQ(volume(linhas.value(0)), "8000,500");
}

// The run's own check, whatever link measured: another tank's record or a bad volume is no reading.
TEST(MedicaoAutomatica, RegistroDeOutroTanqueOuVolumeInvalidoNaoEhGuardado) {
    const auto registro = [](const char* tanque, const char* volume) {
        return QString(fe) + "46000" + fe + fe + "600" + fe + fe + tanque + fe + fe + "0" + fe + fe + volume + fe + fe + "0" + fe;
    };
    const QList<QStringList> respostas{{registro("5", "1000,000")}, {registro("1", "ABC")}, {registro("1", "-5000,000")},
                                       // two readings of the tank asked that differ
                                       {registro("1", "1000,000"), registro("1", "1200,000")}};
    for (const QStringList& r : respostas) {
        SCOPED_TRACE(r.join('/').toStdString());
        MedicaoTanquesExecutando m;
        m.ListaTanques = {"1"};
        m.pausa = {};
        m.meca = [&r](int32_t, QStringList& l) {
            l = r;
            return 0;
        };
        m.ExecuteMedicoes();
        EXPECT_EQ(m.ListaTanques, QStringList{fe + QString("1") + fe + fe + "ERRO:3" + fe});
    }
    // The same reading twice is one reading.
    MedicaoTanquesExecutando m;
    m.ListaTanques = {"1"};
    m.pausa = {};
    m.meca = [&](int32_t, QStringList& l) {
        l = {registro("1", "1000,000"), registro("1", "1000,000")};
        return 0;
    };
    m.ExecuteMedicoes();
    EXPECT_EQ(m.ListaTanques, QStringList{fe + QString("1") + fe + fe + "1000,000" + fe});
}

// A module whose last readings of every tank hold two readings of one tank that differ: that tank
// is left out, told, and the others are kept.
TEST_F(MedidorTest, UltimasLeiturasComDuasDiferentesDeUmTanqueODeixamDeFora) {
    ClienteMedidor c = cliente();
    QStringList linhas;
    falha("Segunda.2", "7000,000");
    ASSERT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    ASSERT_EQ(linhas.size(), 1) << linhas.join('|').toStdString();
    medidor::LeituraTanque leitura;
    ASSERT_TRUE(medidor::LeiaRegistro(linhas[0], leitura));
    EXPECT_EQ(leitura.tanque, 1);
    EXPECT_TRUE(std::any_of(c.Log.begin(), c.Log.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("LEITURAS DIFERENTES DO TANQUE 02 NA ULTIMA MEDICAO"));
    })) << c.Log.join('|').toStdString();
    falha("Segunda.2", "");
    ASSERT_EQ(c.ExecuteMedicaoTanque(2, linhas), 0);
    EXPECT_EQ(volume(linhas.value(0)), "8000,500");
}

// A module that begins a reply and then trickles a byte now and then: the last-reading command
// ends at its own limit, so the link is free again for the next.
TEST_F(MedidorTest, ModuloQueGotejaNaoPrendeOComando) {
    falha("Gotejar", "S");
    TemposMedidor t = temposCurtos();
    t.silencioMs = 2000;
    t.ultimaMedicaoMs = 3000;
    ClienteMedidor c = cliente(t);
    QStringList linhas;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(c.UltimaMedicaoCadaTanque(linhas), 1);
    EXPECT_LT(relogio.elapsed(), 20000);
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_EQ(c.ExecuteMedicaoTanque(1, linhas), 1);
    falha("Gotejar", "N");
    EXPECT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    EXPECT_EQ(linhas.size(), 2);
}

// A module that floods junk outside any reply: what is kept of it stays small, and the reply that
// follows is still read.
TEST_F(MedidorTest, ModuloQueInundaNaoFazAMemoriaCrescer) {
    falha("Inundar", 256);
    TemposMedidor t = temposCurtos();
    t.silencioMs = 10000;
    t.ultimaMedicaoMs = 120000;
    ClienteMedidor c = cliente(t);
    const qint64 antes = memoriaResidente("VmRSS:");
    ASSERT_GT(antes, 0);
    QStringList linhas;
    EXPECT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    EXPECT_EQ(linhas.size(), 2);
    EXPECT_LT(memoriaResidente("VmRSS:") - antes, 96 * 1024) << "KiB";
}

// The resupply posting built from a lying module's last readings: only real readings go, with "."
// as the decimal separator; with none left nothing is posted.
TEST_F(MedidorTest, RessuprimentoSoComAsLeiturasValidas) {
    escreva("TANQUES.TXT", "1|10000|30000|01,02\n2|8000,5|15000|03\n3|500|15000|04\n4|700|15000|05\n5|900|15000|06\n");
    falha("Volume.2", "ABC");
    falha("Volume.3", "-5000,000");
    falha("Campos.4", "5");
    falha("Volume.5", "1.234,5");
    ClienteMedidor c = cliente();
    QStringList linhas;
    ASSERT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    ASSERT_EQ(linhas.size(), 5);
    QStringList recusadas;
    std::vector<MedicaoTanque> m = MedicoesLinhasMedidor(linhas, &recusadas);
    EXPECT_EQ(recusadas.size(), 4);
    EXPECT_EQ(RessuprimentoPetrobras_MonteJSON("11222333000181", m).toStdString(),
              "{\"medicoes\":[{\"cnpj\":\"11222333000181\",\"codigoTanque\":\"1\",\"volume\":\"9970.000\","
              "\"idadeMedicao\":\"0\",\"modoMedicao\":\"A\",\"tanqueAtivo\":\"1\"}]}");
    falha("Volume.1", "1.234,5");
    ASSERT_EQ(c.UltimaMedicaoCadaTanque(linhas), 0);
    m = MedicoesLinhasMedidor(linhas);
    EXPECT_TRUE(m.empty());
    QStringList lista;
    RessuprimentoPetrobras_EnvieMedicoes(lista, "11222333000181", m, "TK");
    EXPECT_EQ(lista, QStringList{QString::fromUtf8(SemDadosRessuprimento)});
}

// The module of a station folder that goes away (a test's, removed) ends with it.
TEST_F(MedidorTest, ModuloTerminaQuandoAPastaSome) {
    ASSERT_TRUE(QDir(pasta_).removeRecursively());
    EXPECT_TRUE(modulo_.waitForFinished(10000));
    EXPECT_EQ(modulo_.exitStatus(), QProcess::NormalExit);
}
