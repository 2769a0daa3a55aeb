// A fuel delivery monitored from its start to its end against the simulated gauge's volumes, its
// rows, its report; the sales through a turned-over counter; the expected volume's rounding.
#include "common/campos.h"
#include "common/documentos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "registry/nozzles/bicos.h"
#include "common/valores.h"
#include "data/schema/bdversion.h"
#include "data/schema/passos.h"
#include "common/estado.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/dialogs/frmsavefile_main.h"
#include "fiscal/assinado_em_dois_passos.h"
#include "fiscal/ead_openssl.h"
#include "printers/impfiscal.h"
#include "pumps/arquivo_manutbombas.h"
#include "pumps/tanks/descargas.h"
#include "pumps/tanks/forms/frmmedicaotanques_descarga.h"
#include "pumps/tanks/forms/frmmedicaotanques_executando.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/monitoramento_descarga.h"
#include "registry/nozzles/listas_bicos.h"
#include "sales/venda_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

class DescargaTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        if (HasFatalFailure()) return;
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasMonitoramentoDescarga") || p.rotina == QLatin1String("AtualizeTabelaRegs"))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        QStringList bicos;
        ListeBicos(bicos, false);
        ASSERT_FALSE(bicos.isEmpty());
        QStringList c;
        SepareCampos(DelimitadorCampos, bicos[0], c);
        tanque_ = TextoToInteiro(c[0]);
        for (const QString& l : std::as_const(bicos)) {
            SepareCampos(DelimitadorCampos, l, c);
            if (TextoToInteiro(c[0]) == tanque_) bicos_ << TextoToInteiro(c[4]);
        }
        pasta_ = estacao.pasta() + "MEDIDOR/";
        QDir().mkpath(pasta_);
        escreva("TANQUES.TXT", QByteArray::number(tanque_) + "|10000|30000|Z1\n");
        modulo_.start(QString::fromUtf8(PDV_MEDIDOR_SIMULADO),
                      {"--pasta", pasta_, "--porta", "0", "--abastecimentos", pasta_ + "AUTOMACAO.TXT"});
        ASSERT_TRUE(modulo_.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile p(pasta_ + "PORTA.TXT");
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        configMedidor().Ativa = true;
        configMedidor().Endereco = "127.0.0.1";
        configMedidor().Porta = p.readAll().toInt();
        ASSERT_TRUE(TfrmTCP_MedicaoTanques::Conecte());
    }
    void TearDown() override {
        TfrmTCP_MedicaoTanques::Finalize();
        configMedidor() = ConfigMedidor();
        modulo_.kill();
        modulo_.waitForFinished(5000);
        VendaTeste::TearDown();
    }
    void escreva(const char* nome, const QByteArray& bytes) {
        QFile f(pasta_ + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void confirmeEncerrantes() {
        espereMensagem(QString::fromUtf8("Serão armazenados os encerrantes de todos os bicos ligados a este tanque. Para que a "
                                        "descarga seja corretamente calculada, é necessário que todas as vendas destes bicos "
                                        "tenham sido lançadas.\rConfirma?"),
                       mrYes);
    }
    // The measuring window, run as its timer runs it.
    void espereMedicao() {
        operador_.conduza(TfrmMedicaoTanques_Executando::NomeForma, [](QDialog& d) {
            auto& form = static_cast<TfrmMedicaoTanques_ExecutandoForm&>(d);
            form.logica().pausa = {};
            form.StartUPTimer();
            return d.result();
        });
    }

    int32_t tanque_ = 0;
    QList<int32_t> bicos_;
    QString pasta_;
    QProcess modulo_;
};

}  // namespace

TEST(Descargas, VolumeEsperadoArredondadoAoMilharPar) {
    struct Caso {
        const char* descarga;
        const char* esperado;
    };
    for (const Caso& c : {Caso{"4499,9", "4000"}, Caso{"4500,1", "5000"}, Caso{"4500", "4000"}, Caso{"5500", "6000"},
                          Caso{"0", "0"}, Caso{"-10", "0"}}) {
        SCOPED_TRACE(c.descarga);
        EXPECT_EQ(VolumeEsperadoDescarga(TextoToValor3Dec(c.descarga)), TextoToValor3Dec(c.esperado));
    }
}

TEST(Descargas, VendaDeUmBicoComContadorQueVirou) {
    struct Caso {
        const char *inicial, *final, *venda;
    };
    for (const Caso& c : {Caso{"1000", "1200,5", "200,5"}, Caso{"999990", "10", "20"}, Caso{"1999990", "2000010", "20"},
                          Caso{"1200", "1000", "0"}, Caso{"0", "500", "0"}}) {
        SCOPED_TRACE(c.inicial);
        EXPECT_EQ(MonitoramentoDescarga::VendaEntreEncerrantes(TextoToValor3Dec(c.inicial), TextoToValor3Dec(c.final)),
                  TextoToValor3Dec(c.venda));
    }
}

TEST(Descargas, ChaveDeAcessoPeloDigitoVerificador) {
    const QString chave = "35240312345678000190550010000012341000012345";
    QString base = chave.left(43);
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += base[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = soma % 11 < 2 ? 0 : 11 - soma % 11;
    EXPECT_TRUE(MonitoramentoDescarga::ChaveNFeValida(base + QString::number(dv)));
    EXPECT_FALSE(MonitoramentoDescarga::ChaveNFeValida(base + QString::number((dv + 1) % 10)));
    EXPECT_FALSE(MonitoramentoDescarga::ChaveNFeValida(base));
}

TEST_F(DescargaTest, DescargaMonitoradaDoInicioAoFim) {
    MonitoramentoDescarga m;
    m.meca = &MedicaoTanqueDescarga;
    QMap<int32_t, Valor> encerrantes;
    for (int32_t b : std::as_const(bicos_)) encerrantes[b] = Valor::deInteiro(1000);
    m.encerrante = [&encerrantes](int32_t b, Valor& v) {
        v = encerrantes.value(b);
        return true;
    };
    ASSERT_TRUE(m.Carregue());
    int linha = -1;
    for (int i = 0; i < m.Linhas.size(); ++i)
        if (m.Linhas[i].tanque == tanque_) linha = i;
    ASSERT_GE(linha, 0);
    confirmeEncerrantes();
    espereMedicao();
    ASSERT_TRUE(m.InicieMonitoramento(linha));
    const int32_t codigo = m.Linhas[linha].codigo;
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(m.Linhas[linha].volumeInicio, Valor::deInteiro(10000));

    // An open delivery is found again by a window opened later.
    MonitoramentoDescarga outra;
    ASSERT_TRUE(outra.Carregue());
    EXPECT_EQ(outra.Linhas[linha].codigo, codigo);
    EXPECT_EQ(outra.Linhas[linha].iniciais.size(), bicos_.size());

    // The tanker unloads 5000 L while the first nozzle sells 200,5 L (the gauge sees 200 of them).
    escreva("DESCARGAS.TXT", QByteArray::number(tanque_) + "|5000\n");
    escreva("AUTOMACAO.TXT", "15/03/2024 10:40:00.000 ABASTECER Z1 200 -> OK 9\n");
    encerrantes[bicos_[0]] = TextoToValor3Dec("1200,5");
    m.Dados = {QString(), "ABC1234", "JOSE DA SILVA", "52998224725", QString(), 0};
    m.agora = [] { return QDateTime(QDate(2024, 3, 15), QTime(11, 0)); };
    confirmeEncerrantes();
    espereMedicao();
    ASSERT_TRUE(m.FinalizeMonitoramento(linha)) << mensagens().join('|').toStdString();
    const LinhaMonitoramento& l = m.Linhas[linha];
    EXPECT_EQ(l.volumeFim, Valor::deInteiro(14800));
    EXPECT_EQ(l.vendas, TextoToValor3Dec("200,5"));
    EXPECT_EQ(l.descarga, Valor::deInteiro(5000));  // 5000,5 with the decimals cut

    Descarga d;
    ASSERT_TRUE(LeiaDescarga(codigo, d));
    EXPECT_EQ(d.DESCARGA, Valor::deInteiro(5000));
    EXPECT_EQ(d.VOLUME_ESPERADO, Valor::deInteiro(5000));
    EXPECT_EQ(d.PLACA, "ABC1234");
    EXPECT_EQ(d.MOTORISTA_CPF, "52998224725");
    QList<EncerranteDescarga> lidos;
    ASSERT_TRUE(LeiaEncerrantesDescarga(codigo, lidos));
    EXPECT_EQ(lidos.size(), 2 * bicos_.size());
    QString erro;
    const QStringList relatorio = LinhasRelatorioDescarga(codigo, 48, erro);
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_TRUE(relatorio.contains("a) Volume inicial : 10.000L")) << relatorio.join('\n').toStdString();
    EXPECT_TRUE(relatorio.contains("b) Volume final   : 14.800L"));
    EXPECT_TRUE(relatorio.contains("d) Total descarga (b-a+c): 5.000L"));
    EXPECT_TRUE(relatorio.contains(QString::fromUtf8("f) Diferença descarga (e-d): 0L")));
}

TEST_F(DescargaTest, RelatorioDeDescargaAbertaRecusado) {
    Descarga d;
    d.TANQUE = tanque_;
    d.DATAINICIAL = 45000;
    ASSERT_TRUE(GraveDescarga(d, {}));
    QString erro;
    EXPECT_TRUE(LinhasRelatorioDescarga(d.INDEXFIELD, 48, erro).isEmpty());
    EXPECT_EQ(erro, QString::fromUtf8("O monitoramento selecionado ainda não foi finalizado! Impressão indisponível!"));
}

namespace {

QByteArray registroAntigo(int32_t id, int32_t tanque, int64_t volumeInicial, const char* sigla) {
    QByteArray r(72, '\0');
    qToLittleEndian<qint32>(id, r.data());
    qToLittleEndian<qint32>(tanque, r.data() + 8);
    qToLittleEndian<qint32>(45000, r.data() + 12);
    qToLittleEndian<qint32>(600, r.data() + 16);
    qToLittleEndian<qint64>(volumeInicial * 10000, r.data() + 28);
    r[60] = char(qstrlen(sigla));
    memcpy(r.data() + 61, sigla, qstrlen(sigla));
    return r;
}

QByteArray encerranteAntigo(int32_t id, int32_t bico, int16_t tipo, int64_t encerrante) {
    QByteArray r(28, '\0');
    qToLittleEndian<qint32>(id, r.data());
    qToLittleEndian<qint32>(bico, r.data() + 8);
    qToLittleEndian<qint32>(bico, r.data() + 12);
    qToLittleEndian<qint16>(tipo, r.data() + 16);
    qToLittleEndian<qint64>(encerrante * 10000, r.data() + 20);
    return r;
}

}  // namespace

TEST_F(DescargaTest, DescargasDosArquivosAntigosMovidasUmaVez) {
    const QString principal = frmMain().PastaPDV + "P6169165.DAT", bicos = frmMain().PastaPDV + "P6169165B.DAT";
    // Without the old file nothing moves and the move stays owed.
    EXPECT_FALSE(MigreDescargasParaBD());
    QFile f(principal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(registroAntigo(7, 1, 12000, "GC") + registroAntigo(9, 2, 3000, "DS"));
    f.close();
    QFile b(bicos);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(encerranteAntigo(7, 1, 0, 5000) + encerranteAntigo(7, 1, 1, 5300));
    b.close();
    ASSERT_TRUE(MigreDescargasParaBD());
    Descarga d;
    ASSERT_TRUE(LeiaDescarga(9, d));
    EXPECT_EQ(d.TANQUE, 2);
    EXPECT_EQ(d.VOLUMEINICIAL, Valor::deInteiro(3000));
    EXPECT_EQ(d.COMBUSTIVEL, "DS");
    QList<EncerranteDescarga> e;
    ASSERT_TRUE(LeiaEncerrantesDescarga(7, e));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[1].encerrante, Valor::deInteiro(5300));
    // New codes follow the old ones.
    EXPECT_EQ(NovoCodigoDescarga(), 10);
    // Once moved, a later start leaves the tables alone.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(registroAntigo(11, 3, 1, "XX"));
    f.close();
    EXPECT_TRUE(MigreDescargasParaBD());
    ASSERT_TRUE(LeiaDescarga(9, d));
    EXPECT_EQ(d.INDEXFIELD, 9);
    ASSERT_TRUE(LeiaDescarga(11, d));
    EXPECT_EQ(d.INDEXFIELD, 0);
}

// The period's maintenances in ManutBombas.txt: B1, the nozzles' B2 sorted by date, pump and nozzle,
// B9 with their count, and an EAD record that openssl alone verifies.
TEST_F(DescargaTest, ArquivoManutBombasAssinadoEVerificado) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelasManutencaoBomba")) ASSERT_TRUE(TBDVersion::RodePasso(p));
    frmMain().CNPJ = "11.222.333/0001-81";
    frmMain().InscricaoEstadual = "110.042.490.114";
    frmMain().RazaoSocial = "POSTO DEMO LTDA";
    const auto manutencao = [this](int chave, const char* data, int bomba, int bico) {
        sqlServidor({QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
                                    "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, "
                                    "TECNICO_CPF, INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (%1, 'F', 0, 0, %2, 37815, 1, 1, "
                                    "'L-%1', 'CARLOS', 12345678909, 'BOMBAS DO SUL', 11222333000181)")
                         .arg(chave)
                         .arg(DataToDiaSerial(QLatin1String(data))),
                     QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, "
                                    "BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, BICO_DESCRICAO, "
                                    "ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, MOTIVO_INTERVENCAO) values (%1, 'F', "
                                    "%3, 50%3, %3, %2, 1, 'BICO', 1010, 1012.5, 2.5, 'TROCA')")
                         .arg(chave)
                         .arg(bomba)
                         .arg(bico)});
    };
    const int32_t de = DataToDiaSerial("01/03/2026"), ate = DataToDiaSerial("31/03/2026");
    QStringList linhas;
    QString falha;
    EXPECT_FALSE(LinhasArquivoManutBombas(de, ate, linhas, falha));
    EXPECT_EQ(falha, QString::fromUtf8("Nenhuma manutenção de bomba de combustível foi realizada no período."));
    manutencao(1, "05/03/2026", 2, 3);
    manutencao(2, "05/03/2026", 1, 4);
    manutencao(3, "02/03/2026", 9, 9);
    QString arquivo;
    operador_.conduza(TfrmSaveFile_Main::NomeForma, [&arquivo](QDialog& d) {
        arquivo = static_cast<TfrmSaveFile_Main&>(d).logica().copia();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(GereArquivoManutBombas(de, ate));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, l));
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], "B111222333000181110042490114                POSTO DEMO LTDA" + QString(35, ' '));
    EXPECT_EQ(l[0].size(), 94);
    EXPECT_EQ(l[1].mid(16, 6), "9  9  ");
    EXPECT_EQ(l[2].mid(16, 6), "1  4  ");
    EXPECT_EQ(l[3].mid(16, 6), "2  3  ");
    EXPECT_EQ(l[4], "B911222333000181110042490114  000003");
    EXPECT_TRUE(l[5].startsWith("EAD"));
    QString erro;
    EXPECT_TRUE(EADVerificadoPorOpenSSL(arquivo, ChavePublicaAto1704(), &erro)) << erro.toStdString();
    // Written with its record in one write: the bytes of the file saved and then signed.
    ASSERT_TRUE(LinhasArquivoManutBombas(de, ate, linhas, falha));
    EXPECT_EQ(BytesDoArquivo(arquivo), GravadoEDepoisAssinado(linhas));

    // Maintenances of a period whose nozzle rows are all gone: the second message, as a plain box.
    const int32_t abril = DataToDiaSerial("01/04/2026");
    manutencao(4, "02/04/2026", 1, 1);
    sqlServidor({QStringLiteral("update MANUTENCAOBOMBA_BICOS set DELETED = 'T' where INDEXFIELD = 4")});
    espereMensagem(QString::fromUtf8("Nenhuma manutenção de bombas de combustíveis foi realizada no período."));
    EXPECT_FALSE(GereArquivoManutBombas(abril, abril + 29));
    EXPECT_EQ(operador_.pedidos().last().tipo, TipoPedido::Simples);
    espereMensagem(QString::fromUtf8("Nenhuma manutenção de bomba de combustível foi realizada no período."));
    EXPECT_FALSE(GereArquivoManutBombas(abril + 30, abril + 59));
    EXPECT_EQ(operador_.pedidos().last().tipo, TipoPedido::Informacao);
}

// The day close's differences since a coupon, summed per nozzle number; the "#CE:" lines of a day.
TEST_F(DescargaTest, DiferencasDeManutencaoELinhasCE) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelasManutencaoBomba")) ASSERT_TRUE(TBDVersion::RodePasso(p));
    const int32_t dia = DataToDiaSerial("05/03/2026");
    const auto manutencao = [&](int chave, int cupom, int bico, const char* antes, const char* depois, const char* dif) {
        sqlServidor({QStringLiteral("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
                                    "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, "
                                    "TECNICO_CPF, INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (%1, 'F', 0, %2, %3, 0, 1, 1, 'L', "
                                    "'T', 12345678909, 'I', 11222333000181)")
                         .arg(chave)
                         .arg(cupom)
                         .arg(dia),
                     QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, "
                                    "BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, BICO_DESCRICAO, "
                                    "ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, MOTIVO_INTERVENCAO) values (%1, 'F', %2, "
                                    "50%2, %2, 1, 1, 'BICO', %3, %4, %5, 'M')")
                         .arg(chave)
                         .arg(bico)
                         .arg(antes, depois, dif)});
    };
    manutencao(1, 10, 5, "2718.281", "2720", "1.719");
    manutencao(2, 20, 3, "100", "90", "-10");
    manutencao(3, 30, 5, "3000", "3002", "2");
    manutencao(4, 5, 7, "1", "2", "1");
    const QChar fe = DelimitadorCampos;
    QStringList linhas;
    ASSERT_TRUE(DiferencasManutencaoDesdeCupom(10, linhas));
    EXPECT_EQ(linhas, (QStringList{fe + QString("5") + fe + fe + "3,719" + fe, fe + QString("3") + fe + fe + "-10,000" + fe}));
    ASSERT_TRUE(RelatorioDescontinuidadeEncerrantes(dia, linhas));
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "#CE:B05 EI0002718,281 EF0002720,000 V0,000");
}

// The history lists the finished deliveries only, by code, with their sales and expected volume.
TEST_F(DescargaTest, HistoricoDasDescargasFinalizadas) {
    const auto grave = [](int32_t inicio, int32_t fim, const char* descarga) {
        Descarga d;
        d.TANQUE = 1;
        d.DATAINICIAL = inicio;
        d.DATAFINAL = fim;
        d.DESCARGA = TextoToValor3Dec(descarga);
        EXPECT_TRUE(GraveDescarga(d, {}));
        return d.INDEXFIELD;
    };
    const int32_t a = grave(45000, 45000, "4500,1");
    grave(45001, 0, "0");  // still open
    const int32_t c = grave(45002, 45002, "6000");
    ASSERT_TRUE(GraveEncerranteDescarga(c, 3, 3, 0, Valor::deInteiro(100), 0));
    ASSERT_TRUE(GraveEncerranteDescarga(c, 3, 3, 1, Valor::deInteiro(130), 0));
    ASSERT_TRUE(GraveEncerranteDescarga(c, 4, 4, 0, Valor::deInteiro(500), 0));  // no final reading: counts 0
    // A counter that turned over during the delivery counts as the finished delivery counted it.
    ASSERT_TRUE(GraveEncerranteDescarga(c, 5, 5, 0, Valor::deInteiro(999990), 0));
    ASSERT_TRUE(GraveEncerranteDescarga(c, 5, 5, 1, Valor::deInteiro(15), 0));
    QList<DescargaHistorico> h;
    ASSERT_TRUE(CarregueHistoricoDescargas(h));
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].descarga.INDEXFIELD, a);
    EXPECT_EQ(h[0].descarga.VOLUME_ESPERADO, Valor::deInteiro(5000));
    EXPECT_EQ(h[1].descarga.INDEXFIELD, c);
    EXPECT_EQ(h[1].vendas, Valor::deInteiro(30) + MonitoramentoDescarga::VendaEntreEncerrantes(Valor::deInteiro(999990),
                                                                                            Valor::deInteiro(15)));
    EXPECT_EQ(h[1].vendas, Valor::deInteiro(55));
}

// A till killed at each write of a delivery's start and of its finish: the next start finds the
// half written whole or not begun, never a delivery without its totalizers.
// A station with only its server database, the delivery tables in it, shared with the tills the
// test starts.
class DescargaQuedaTest : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasMonitoramentoDescarga"))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    }
};

TEST_F(DescargaQuedaTest, DescargaMortaEmCadaEscritaFicaInteiraOuNaoComecada) {
    Descarga velha;
    velha.TANQUE = 1;
    velha.DATAINICIAL = 44990;
    ASSERT_TRUE(GraveDescarga(velha, {}));
    ASSERT_TRUE(GraveEncerranteDescarga(velha.INDEXFIELD, 3, 3, 0, Valor::deInteiro(700), 0));
    const QString servidor = pastaServidor();
    // The till's run of one half; true when it ended by itself, with what it printed.
    const auto rode = [&](const char* metade, const char* passo, int vez, int32_t codigo, QString* saida = nullptr) {
        TBD::libere();
        QProcess filho;
        filho.start(PDV_DESCARGA_FILHO, {estacao.pasta(), servidor, metade, passo, QString::number(vez), QString::number(codigo)});
        EXPECT_TRUE(filho.waitForStarted());
        EXPECT_TRUE(filho.waitForFinished(120000));
        const bool normal = filho.exitStatus() == QProcess::NormalExit;
        if (normal) EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
        if (saida) *saida = QString::fromLatin1(filho.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(BD().FB_IniciarBancoSERVER());
        return normal;
    };
    const auto aberta = [](int32_t& codigo, int& iniciais) {
        Descarga d;
        QList<std::pair<int32_t, Valor>> lista;
        ASSERT_TRUE(LeiaDescargaAberta(1, d, lista));
        codigo = d.INDEXFIELD;
        iniciais = int(lista.size());
    };
    struct Escrita {
        const char* nome;
        int vez;
    };
    for (const Escrita& p : {Escrita{"anterior", 1}, Escrita{"descarga", 1}, Escrita{"encerrante", 1}, Escrita{"encerrante", 2},
                           Escrita{"confirmacao", 1}}) {
        SCOPED_TRACE(std::string("inicio ") + p.nome + " " + std::to_string(p.vez));
        EXPECT_FALSE(rode("inicio", p.nome, p.vez, velha.INDEXFIELD));
        // Not begun: the delivery it was to replace is still the tank's open one, whole.
        int32_t codigo = 0;
        int iniciais = 0;
        aberta(codigo, iniciais);
        EXPECT_EQ(codigo, velha.INDEXFIELD);
        EXPECT_EQ(iniciais, 1);
    }
    QString saida;
    ASSERT_TRUE(rode("inicio", "nenhum", 1, velha.INDEXFIELD, &saida));
    const int32_t nova = saida.toInt();
    ASSERT_GT(nova, velha.INDEXFIELD);
    int32_t codigo = 0;
    int iniciais = 0;
    aberta(codigo, iniciais);
    EXPECT_EQ(codigo, nova);
    EXPECT_EQ(iniciais, 2);
    Descarga d;
    ASSERT_TRUE(LeiaDescarga(velha.INDEXFIELD, d));
    EXPECT_EQ(d.DELETED, "T");

    for (const Escrita& p : {Escrita{"descarga", 1}, Escrita{"encerrante", 1}, Escrita{"encerrante", 2}, Escrita{"confirmacao", 1}}) {
        SCOPED_TRACE(std::string("final ") + p.nome + " " + std::to_string(p.vez));
        EXPECT_FALSE(rode("final", p.nome, p.vez, nova));
        // Not finished: still open with its initial totalizers only, and out of the history.
        aberta(codigo, iniciais);
        EXPECT_EQ(codigo, nova);
        QList<EncerranteDescarga> lidos;
        ASSERT_TRUE(LeiaEncerrantesDescarga(nova, lidos));
        EXPECT_EQ(lidos.size(), 2);
        QList<DescargaHistorico> h;
        ASSERT_TRUE(CarregueHistoricoDescargas(h));
        EXPECT_TRUE(h.isEmpty());
    }
    ASSERT_TRUE(rode("final", "nenhum", 1, nova));
    aberta(codigo, iniciais);
    EXPECT_EQ(codigo, 0);
    QList<DescargaHistorico> h;
    ASSERT_TRUE(CarregueHistoricoDescargas(h));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].descarga.INDEXFIELD, nova);
    EXPECT_EQ(h[0].descarga.DESCARGA, Valor::deInteiro(5000));
    // 100 litres through nozzle 3 and 25 through nozzle 4's counter that turned over, as stored.
    EXPECT_EQ(h[0].vendas, Valor::deInteiro(125));
    EXPECT_EQ(h[0].vendas, h[0].descarga.VENDASPERIODO);
}

namespace {

// A 44-digit access key of the issuer's CNPJ, series and number, with its check digit.
QString chaveNFe(const QString& cnpj, const QString& serie, const QString& numero) {
    const QString base = QStringLiteral("352403") + cnpj + QStringLiteral("55") + serie + numero +
                         QStringLiteral("1") + QStringLiteral("12345678");
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += base[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return base + QString::number(resto < 2 ? 0 : 11 - resto);
}

}  // namespace

TEST_F(DescargaTest, ComLeituraDasBombasOsEncerrantesVemDoModuloSemPergunta) {
    MonitoramentoDescarga m;
    m.meca = &MedicaoTanqueDescarga;
    m.LeituraBombas = true;
    m.encerrante = [](int32_t, Valor&) {
        ADD_FAILURE() << "the nozzle records are not read with the module on";
        return false;
    };
    QMap<int32_t, Valor> porNumero;  // by nozzle number, as the module knows them
    QList<int32_t> pedidos;
    for (int32_t b : std::as_const(bicos_)) {
        RegBico r;
        ASSERT_TRUE(ReturnBico_ByIndex(b, r));
        porNumero[r.leia<"CodigoVenda">()] = Valor::deInteiro(2000);
    }
    m.encerranteAutomacao = [&](int32_t numero, Valor& v) {
        pedidos << numero;
        v = porNumero.value(numero);
        return porNumero.contains(numero);
    };
    ASSERT_TRUE(m.Carregue());
    int linha = -1;
    for (int i = 0; i < m.Linhas.size(); ++i)
        if (m.Linhas[i].tanque == tanque_) linha = i;
    ASSERT_GE(linha, 0);
    espereMedicao();
    ASSERT_TRUE(m.InicieMonitoramento(linha)) << mensagens().join('|').toStdString();
    std::sort(pedidos.begin(), pedidos.end());
    EXPECT_EQ(pedidos, porNumero.keys());
    ASSERT_EQ(m.Linhas[linha].iniciais.size(), bicos_.size());
    for (const auto& [b, v] : std::as_const(m.Linhas[linha].iniciais)) EXPECT_EQ(v, Valor::deInteiro(2000)) << b;

    // A nozzle in use answers 0: the finish stops with the module's word and nothing measured.
    const int32_t ocupado = porNumero.firstKey();
    porNumero[ocupado] = Valor();
    m.Dados = {QString(), "ABC1234", "JOSE DA SILVA", "52998224725", QString(), 0};
    m.agora = [] { return QDateTime(QDate(2030, 1, 1), QTime(11, 0)); };
    espereMensagem(QString::fromUtf8("Não foi possível ler encerrante do bico %1!\rCertifique-se que o bico NÃO está sendo "
                                     "utilizado e tente novamente.")
                       .arg(ocupado));
    EXPECT_FALSE(m.FinalizeMonitoramento(linha));
    EXPECT_FALSE(m.Linhas[linha].finalizada());
}

// While a half runs the processing panel names each nozzle read from the module, with a pause
// between two of them, then the tank measured; it hides at the end.
TEST_F(DescargaTest, OPainelMostraCadaBicoLidoComPausaEntreEles) {
    MonitoramentoDescarga m;
    m.LeituraBombas = true;
    m.meca = [](int32_t, Valor& volume, QString&) {
        volume = Valor::deInteiro(10000);
        return true;
    };
    m.encerranteAutomacao = [](int32_t, Valor& v) {
        v = Valor::deInteiro(2000);
        return true;
    };
    QStringList passos;
    m.mudou = [&] { passos << m.Processando; };
    m.pausa = [&](int ms) { passos << QStringLiteral("PAUSA %1").arg(ms); };
    ASSERT_TRUE(m.Carregue());
    int linha = -1;
    for (int i = 0; i < m.Linhas.size(); ++i)
        if (m.Linhas[i].tanque == tanque_) linha = i;
    ASSERT_GE(linha, 0);
    // Two nozzles on the tank at least, so that a pause stands between them.
    QList<int32_t> bicos = m.Linhas[linha].bicos;
    if (bicos.size() < 2) m.Linhas[linha].bicos << bicos.first();
    bicos = m.Linhas[linha].bicos;
    ASSERT_TRUE(m.InicieMonitoramento(linha)) << mensagens().join('|').toStdString();
    QStringList esperados{QString::fromUtf8("Obtendo encerrante atual dos bicos vinculados ao tanque, aguarde...")};
    for (int i = 0; i < bicos.size(); ++i) {
        if (i > 0) esperados << QStringLiteral("PAUSA 300");
        RegBico r;
        ASSERT_TRUE(ReturnBico_ByIndex(bicos[i], r));
        esperados << QString::fromUtf8("Obtendo encerrante do bico %1, aguarde...").arg(r.leia<"CodigoVenda">());
    }
    esperados << QString::fromUtf8("Realizando medição no tanque %1, aguarde...").arg(tanque_) << QString();
    EXPECT_EQ(passos, esperados);
    EXPECT_TRUE(m.Processando.isEmpty());
}

// Enter's caption follows the selected row after each half: a started delivery is finished next.
TEST_F(DescargaTest, OEnterSegueOEstadoDaLinhaDepoisDeCadaMetade) {
    TfrmMedicaoTanques_DescargaForm form;
    LinhaMonitoramento l;
    l.tanque = tanque_;
    form.logica().Linhas = {l};
    form.mostreLinhas();
    const QLabel* enter = form.findChild<QLabel*>(QStringLiteral("btnOk"));
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->text(), "ENTER - Iniciar monitoramento neste tanque");
    form.logica().Linhas[0].diaInicio = DataToDiaSerial("05/03/2026");
    form.mostreLinhas();
    EXPECT_EQ(enter->text(), "ENTER - Finalizar monitoramento neste tanque");
}

TEST_F(DescargaTest, ChaveDaNotaDaSerieNumeroEFornecedor) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelaFornecedores")) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    sqlServidor({QStringLiteral("insert into FORNECEDORES_MAIN (INDEXFIELD, DELETED, RAZAO_SOCIAL, CNPJ) "
                                "values (7, 'F', 'DISTRIBUIDORA BOA VIAGEM LTDA', 11222333000181)")});
    struct Caso {
        const char* nome;
        QString chave;
        bool exige, iniciada, aceita;
        const char* mensagem;  // empty: none
        QString serie, numero, fornecedor;
        int32_t codigo;
    };
    const QString conhecida = chaveNFe("11222333000181", "001", "000012345");
    const QString desconhecida = chaveNFe("04843380000199", "002", "000000077");
    QString errada = conhecida;
    errada[43] = QChar('0' + (errada[43].digitValue() + 1) % 10);
    const Caso casos[] = {
        {"registered issuer", conhecida, false, false, true, "", "001", "000012345", "DISTRIBUIDORA BOA VIAGEM LTDA", 7},
        {"issuer not registered", desconhecida, false, false, true, "", "002", "000000077",
         QStringLiteral("CNPJ 4843380000199 não encontrado"), 0},
        {"required, empty on a started row", QString(), true, true, false,
         "Informe o número da chave de acesso da nota fiscal eletrônica!", "", "", "", 0},
        {"required, short", conhecida.left(43), true, true, false,
         "Chave de acesso inválida! Certifique-se que digitou-a por completo!", "", "", "", 0},
        {"required, wrong check digit", errada, true, true, false,
         "Chave de acesso incorreta! Certifique-se que digitou-a corretamente!", "", "", "", 0},
        {"required but the row not started", QString(), true, false, true, "", "", "", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MonitoramentoDescarga m;
        m.ExigeChaveNFe = c.exige;
        m.Dados.ChaveNFe = c.chave;
        if (*c.mensagem)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&c](QDialog& janela) {
                EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(janela).logica().mensagem(), QString::fromUtf8(c.mensagem));
                return mrOk;
            });
        EXPECT_EQ(m.ChaveNFeExit(c.iniciada), c.aceita);
        EXPECT_EQ(m.SerieNF, c.serie);
        EXPECT_EQ(m.NumeroNF, c.numero);
        EXPECT_EQ(m.NomeFornecedor, c.fornecedor);
        EXPECT_EQ(m.Dados.Fornecedor, c.codigo);
        if (c.chave.size() == 44) EXPECT_EQ(m.Dados.ChaveNFe, FormateChaveAcesso(c.chave)) << "shown grouped";
    }
    EXPECT_EQ(FormateChaveAcesso(conhecida).count(' '), 10);
}

TEST_F(DescargaTest, CPFDoMotoristaMascaradoOuRecusado) {
    EXPECT_EQ(MonitoramentoDescarga::CPFExit("52998224725"), "529.982.247-25");
    EXPECT_EQ(MonitoramentoDescarga::CPFExit("529.982.247-25"), "529.982.247-25");
    EXPECT_EQ(MonitoramentoDescarga::CPFExit(""), "");
    espereMensagem(QString::fromUtf8("O CPF informado para o motorista é inválido! Redigite-o, por favor!"));
    EXPECT_EQ(MonitoramentoDescarga::CPFExit("52998224726"), "");
}

TEST_F(DescargaTest, DadosDaEntregaLembradosEDetalhados) {
    MonitoramentoDescarga m;
    m.Dados = {QStringLiteral("1234"), "ABC1D23", "MARIA DOS SANTOS", "529.982.247-25", "881", 0};
    m.GuardeDadosLembrados();
    MonitoramentoDescarga outra;
    outra.CarregueDadosLembrados();
    EXPECT_EQ(outra.Dados.ChaveNFe, "1234");
    EXPECT_EQ(outra.Dados.Placa, "ABC1D23");
    EXPECT_EQ(outra.Dados.NomeMotorista, "MARIA DOS SANTOS");
    EXPECT_EQ(outra.Dados.CPFMotorista, "529.982.247-25");
    EXPECT_EQ(outra.Dados.NumeroPedido, "881");

    // F3 on a history row: the stored key grouped, the CPF masked.
    const QString chave = chaveNFe("11222333000181", "001", "000012345");
    Descarga d;
    d.TANQUE = tanque_;
    d.DATAINICIAL = d.DATAFINAL = 45000;
    ASSERT_TRUE(GraveDescarga(d, {chave, "ABC1D23", "MARIA DOS SANTOS", "52998224725", "881", 7}));
    DadosEntrega lidos;
    ASSERT_TRUE(outra.MostreDadosEntrega(d.INDEXFIELD, lidos));
    EXPECT_EQ(lidos.ChaveNFe, FormateChaveAcesso(chave));
    EXPECT_EQ(lidos.CPFMotorista, "529.982.247-25");
    EXPECT_EQ(lidos.Placa, "ABC1D23");
    EXPECT_EQ(lidos.NomeMotorista, "MARIA DOS SANTOS");
    EXPECT_FALSE(outra.MostreDadosEntrega(d.INDEXFIELD + 1000, lidos)) << "no such delivery";
}
