// The shift export as the program installs it: a closed shift of the demonstration till with a
// row behind each section the other areas write (pump maintenance, change allocation, settings
// change, pending fueling taken from the automation at the closing, closed tab, document in
// contingency, time clock), exported on the 25th of a month, when a date sent to the database
// as text would be read month first; the sections of features not in this version say so in
// the log; and the time-out queue's window of seven days and today, edges included.
#include "pumps/abastecimentos_teste.h"
#include "pumps/abastecimentos_pendentes_caixa.h"

#include "data/historico_config.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "closing/exportacao/secoes_exportacao.h"
#include "cash/caixas.h"
#include "cash/demo_caixas.h"
#include "closing/exportacao/secoes_areas.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "cash/inicio_caixa.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/pacotes.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "data/schema/bdversion.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/ponto/ponto.h"
#include "support/bancos_servidor_teste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QChar SeparadorSecoes(0xFE);

QString linhaSecao(const QString& tag, const QStringList& campos) {
    QString l = SeparadorSecoes + tag + SeparadorSecoes;
    for (const QString& c : campos) l += SeparadorSecoes + c + SeparadorSecoes;
    return l;
}
QString assinadaSecao(const QString& tag, const QStringList& campos) { return AssineLinhaExportacao(linhaSecao(tag, campos)); }

class ExportacaoSecoesTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        instaleRelogio(&dia25_);
        ASSERT_TRUE(BD().FB_IniciarBancoLocal());
        ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        OperadorDemo operador;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), operador));
        InicieCaixa();
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = true;  // an NFC-e till: tabs and contingencies are exported
        e.TipoDFe = 2;
        configFechamento().MedicaoAtiva = true;
        QDir().mkpath(e.PastaShare);
        QDir().mkpath(e.PastaLog);
    }
    void TearDown() override {
        servicosFechamento() = ServicosFechamento();
        configFechamento() = ConfigFechamento();
        instaleCadastrosCaixa(nullptr);
        EstadoMain& e = frmMain();
        e.CaixasAbertos = {};
        e.TurnoAberto = {};
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.IntegracaoDotzAtiva = false;
        AbastecimentosTeste::TearDown();
    }

    // A shift of register 1 on nozzles 1 and 2, opened and closed on the 25th.
    int32_t turnoFechado() {
        if (!CrieTabelaTurnosServidor()) return 0;
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(NovoCodigoCaixaTotal());
        t.grave<"DATA_ABERTURA">(QStringLiteral("25/12/2026"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"DATA_FECHAMENTO">(QStringLiteral("25/12/2026"));
        t.grave<"HORA_FECHAMENTO">(QStringLiteral("14:00"));
        t.grave<"CAIXA">(1);
        t.grave<"RESPONSAVEL">(1);
        t.grave<"BICOS">(QStringLiteral("[1][2]"), 0);
        return InsiraCaixaTotal(t) ? t.leia<"INDEXFIELD">() : 0;
    }
    // The closing's last steps as the closing runs them: the pending fuelings kept, then the file.
    QStringList fecheEExporte(int32_t turno) {
        GraveAbastecimentosPendentesFechamento(turno);
        ExporteCaixaRetaguarda(turno);
        QFile f(frmMain().PastaShare + QStringLiteral("25122026.001"));
        if (!f.open(QIODevice::ReadOnly)) {
            QString diag;
            for (const QString& a : QDir(frmMain().PastaLog).entryList(QDir::Files)) {
                QFile l(frmMain().PastaLog + a);
                l.open(QIODevice::ReadOnly);
                diag += a + ":\n" + QString::fromLatin1(l.readAll()) + "\n";
            }
            ADD_FAILURE() << f.fileName().toStdString() << "\n" << diag.toStdString()
                          << QDir(frmMain().PastaShare).entryList().join(' ').toStdString();
        }
        return Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static void servidor(const QString& sql) { RodeNoServidorTeste(sql); }
    // A settings save of another station, sent on to the server database.
    static void historicoConfig(int32_t chave, const QStringList& antes, const QStringList& depois) {
        const auto cifrado = [](const QStringList& linhas) {
            QStringList c;
            CriptografeLinhas(linhas, c, LarguraCifraHistoricoConfig);
            return c.join(QStringLiteral("\r\n")).toLatin1();
        };
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("insert into DOCAUX_TRC (INDEXFIELD, FLB, SYN, DTH, VOR, NAC, MAC) values "
                                    "(:I, 77, 0, :DTH, :VOR, :NAC, 'CAIXA-02')"));
        q->parametro(QStringLiteral("I"), chave);
        q->parametro(QStringLiteral("DTH"), DataHoraToSegundos(QStringLiteral("24/12/2026"), QStringLiteral("09:15:00")));
        q->parametro(QStringLiteral("VOR"), cifrado(antes));
        q->parametro(QStringLiteral("NAC"), cifrado(depois));
        ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
    }

    RelogioFixo dia25_{QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0))};
};

struct SecaoEsperada {
    const char* secao;
    QString linha;
};

TEST_F(ExportacaoSecoesTest, EachSectionOfAClosedShiftCarriesItsRows) {
    const int32_t turno = turnoFechado();
    ASSERT_GT(turno, 0);
    const QString t = QString::number(turno);
    const int32_t dia = DataToDiaSerial(QStringLiteral("25/12/2026"));

    // Pump maintenance of the shift: its nozzles by fuel-book number, each with its seals; one
    // deleted, one of another shift and one that moved no nozzle stay out.
    servidor("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
             "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, TECNICO_CPF, "
             "INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (900, 'F', " + t + ", 41, " + QString::number(dia) +
             ", 36000, 7, 1, 'L-1', 'JOSE', 11144477735, 'BOMBAS SA', 11222333000181)");
    servidor("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
             "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (901, 'T', " + t + ", 0, 0, 0, 7, 1)");
    servidor("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
             "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (902, 'F', " + QString::number(turno - 1) +
             ", 0, 0, 0, 7, 1)");
    servidor("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
             "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL) values (903, 'F', " + t + ", 0, 0, 0, 7, 1)");
    for (const char* bico : {"(900, 'F', 2, 32, 2, 1, 5, 'DIESEL', 500.25, 500.5, 0.25, 'LACRE', 'ROMPIDO', 'TROCA')",
                             "(900, 'F', 1, 31, 1, 1, 4, 'GASOLINA', 1000.5, 1001, 0.5, 'PLACA', 'QUEIMADA', 'NOVA')"})
        servidor(QStringLiteral("insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, "
                                "BICO_NUMEROLMC, BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, BICO_DESCRICAO, "
                                "ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, DIFERENCA, MOTIVO_INTERVENCAO, "
                                "JUSTIFICATIVA_DESC, MEDIDAS_ADOTADAS_DESC) values ") + QLatin1String(bico));
    servidor("insert into MANUTENCAOBOMBA_LACRES (INDEXFIELD, BICO_CODIGOPEMU, TIPO_LACRE, NUMERO_LACRE) values "
             "(900, 31, 0, 'A123')");
    servidor("insert into MANUTENCAOBOMBA_LACRES (INDEXFIELD, BICO_CODIGOPEMU, TIPO_LACRE, NUMERO_LACRE) values "
             "(900, 31, 1, 'B456')");
    // A change allocation of the shift, whose coupon is not in the coupon file.
    servidor("insert into CUPOM_TROCO (INDEXFIELD, COD_CAIXA, CODPEMU_RESPONSAVEL, COD_TIPO_TROCO, COD_AUX_TIPOTROCO, "
             "DATA_HORA, VALOR, DATA_DEPOSITO) values (5001, " + t + ", 7, 2, 3, 1234, 12.5, 0)");
    // A settings save of the day before: one key changed, one added.
    historicoConfig(61, {"[Sistema - Configuracoes Gerais]", "PossuiPEMUGasStation=N"},
                    {"[Sistema - Configuracoes Gerais]", "PossuiPEMUGasStation=S", "NovaChave=1"});
    // And one that only looked: a value changed after its ";" is no change.
    historicoConfig(62, {"[Sistema - Configuracoes Gerais]", "PossuiPEMUGasStation=S ;antes"},
                    {"[Sistema - Configuracoes Gerais]", "PossuiPEMUGasStation=S ;depois"});
    // A fueling still pending in the automation when the shift closes.
    const int32_t abastecimento = abasteca("01", "10,000");
    // A tab closed in the shift, with its item.
    servidor("insert into DOCAUX_MAIN (INDEXFIELD, CHECKSUM, DAV_DESTINO, CAIXA, STATUS, IDENTIFICACAO, CLIENTE_PEMUGAS, "
             "VENDEDOR, COO, VALOR_TOTAL) values (700, 0, 0, " + t + ", 9, 'MESA 4', 12, 3, 88, 25.5)");
    servidor("insert into DOCAUX_ITENS (INDEXFIELD, NUMERO_ITEM, STATUS_ITEM, CHECKSUM, CODIGO_ABASTECIMENTO, "
             "CODIGO_BARRAS, ENCERRANTE_FINAL, ID_PEDIDO_PRODUTO, PRECO_UNITARIO, QUANTIDADE, VALOR_ITEM, TIPO_ITEM, "
             "CODIGO_ITEM) values (700, 1, 'N', 0, 0, 0, 0, 0, 12.75, 2, 25.5, 2, 55)");
    // A document in contingency since the 24th, and numbers voided from three days before the
    // opening on: the first second of the 22nd counts, the last of the 21st does not.
    servidor("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, CHAVE_ACESSO, SOLICITACAO_DATAHORA, "
             "SOLICITACAO_ESTACAO, SPOOLER_DATAHORA_FIM, XML_PEDIDO) values (31, 65, 1, 77, 1001, 'K51', "
             "'2026-12-24 08:00:00', 'CX1', '2026-12-24 08:05:00', 'x')");
    servidor("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, SOLICITACAO_DATAHORA, "
             "SOLICITACAO_ESTACAO, SPOOLER_DATAHORA_FIM, XML_PEDIDO) values (32, 65, 1, 78, 1010, "
             "'2026-12-21 23:00:00', 'CX1', '2026-12-22 00:00:00', 'x')");
    servidor("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, SOLICITACAO_DATAHORA, "
             "SOLICITACAO_ESTACAO, SPOOLER_DATAHORA_FIM, XML_PEDIDO) values (33, 65, 1, 79, 1010, "
             "'2026-12-21 23:00:00', 'CX1', '2026-12-21 23:59:59', 'x')");
    // Totalizer control rows: one of the 24th, one of 26 days before (too old) stays out.
    const QString controle24 = QString::number(
        DataHoraToSegundos(QStringLiteral("24/12/2026"), QStringLiteral("09:00")).bruto() / 10000);
    servidor("insert into PAF_CTRLENC (INDEXFIELD, DATA_HORA, PDV, SIGLA_COMB, BICO, HEXA, BOMBA, TANQUE, VENDA, VOLUME, "
             "AFERICAO, ENC_INICIAL, ENC_FINAL, CHECKSUM) values (81, " + controle24 + ", ' PDV01 ', 'GC', 1, '01', '1', 2, "
             "57.99, 10, 0, 1000.5, 1010.5, '123456')");
    servidor("insert into PAF_CTRLENC (INDEXFIELD, DATA_HORA, BICO, TANQUE, CHECKSUM) values (82, " +
             QString::number(DataHoraToSegundos(QStringLiteral("24/11/2026"), QStringLiteral("23:59")).bruto() / 10000) +
             ", 1, 2, 'X')");
    // Fuel deliveries: one of the 20th with a live and a deleted totalizer; a deleted delivery and
    // one of 16 days before stay out.
    const QString dia20 = QString::number(DataToDiaSerial(QStringLiteral("20/12/2026")));
    servidor("insert into MONITORAMENTODESCARGA_MAIN (INDEXFIELD, DELETED, TANQUE, DATAINICIAL, HORAINICIAL, DATAFINAL, "
             "HORAFINAL, VOLUMEINICIAL, VOLUMEFINAL, VENDASPERIODO, DESCARGA, COMBUSTIVEL, RESPONSAVEL_CODIGOPEMU, "
             "MOTORISTA_CPF, MOTORISTA_NOME, PLACA, CHAVE_NFE, VOLUME_ESPERADO) values (91, 'F', 2, " + dia20 + ", 600, " +
             dia20 + ", 660, 1000.5, 6000, 20, 5019.5, 'GC', 7, 11144477735, 'JOAO', 'ABC1234', '', 5000)");
    servidor("insert into MONITORAMENTODESCARGA_MAIN (INDEXFIELD, DELETED, DATAINICIAL) values (92, 'T', " + dia20 + ")");
    servidor("insert into MONITORAMENTODESCARGA_MAIN (INDEXFIELD, DELETED, DATAINICIAL) values (93, 'F', " +
             QString::number(DataToDiaSerial(QStringLiteral("09/12/2026"))) + ")");
    servidor("insert into MONITORAMENTODESCARGA_BICOS (MNTDESCARGA_MAIN_ID, DELETED, BICO, BICOLMC, TIPOENCERRANTE, "
             "ENCERRANTE, BICO_CODIGOPEMU) values (91, 'F', 1, 1, 'E', 100500, 31)");
    servidor("insert into MONITORAMENTODESCARGA_BICOS (MNTDESCARGA_MAIN_ID, DELETED, BICO, BICOLMC, TIPOENCERRANTE, "
             "ENCERRANTE, BICO_CODIGOPEMU) values (91, 'T', 2, 2, 'E', 1, 32)");
    // A Dotz transaction of the shift with two groups, on a station where the programme is on and made its tables.
    frmMain().IntegracaoDotzAtiva = true;
    servidor("create table ZTODINT_MAIN (INDEXFIELD integer default 0 not null, DATA_HORA numeric(12,0) default 0 not null, "
             "ID_PART varchar(20), PDV_NAME varchar(20), COD_CAIXA integer default 0 not null, VALOR numeric(12,2) default 0, "
             "QDE numeric(12,2) default 0, VENDEDOR_CODPEMU integer default 0, NSU varchar(40), CHECKSUM varchar(16), "
             "CUPOM_MAIN_ID integer default 0)");
    servidor("create table ZTODINT_ITENS (ZTODINT_MAIN_ID integer default 0 not null, TIPO_ITEM char(1) default '0' not null, "
             "IDENTIFICADOR varchar(20), CODIGO_PROMOCAO varchar(10), QUANTIDADE numeric(12,2) default 0, "
             "TOTAL numeric(12,2) default 0, PONTOS_POR_REAL numeric(12,2) default 0, PONTOS_APURADOS integer default 0)");
    servidor("insert into CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU, NUMERO_COO) values (600, 0, 0, 321)");
    servidor("insert into ZTODINT_MAIN values (5, 1234, 'P1', 'CX1', " + t + ", 10.5, 1, 7, ' N1 ', 'C9', 600)");
    servidor("insert into ZTODINT_MAIN values (6, 1235, 'P1', 'CX1', " + QString::number(turno - 1) + ", 1, 1, 7, 'N2', 'C8', 600)");
    servidor("insert into ZTODINT_ITENS values (5, '1', 'GC ', 'PR1', 10, 57.99, 2, 28)");
    servidor("insert into ZTODINT_ITENS values (5, '2', 'PADRAO', '', 1, 3.5, 2, 1)");
    // Z reductions of the 31 days before the opening day, the 24th of November and the 24th of
    // December included; the 23rd of November, the opening day and a deleted one stay out.
    const auto reducaoZ = [](const char* data, int32_t ecf, int32_t coo, const char* gtFinal) {
        RegReducaoZ r;
        r.grave<"DATA">(DataToDiaSerial(QString::fromLatin1(data)));
        r.grave<"NUMEROECF">(ecf);
        r.grave<"NUMEROSERIEECF">(QStringLiteral("BE0101"));
        r.grave<"COOREDUCAOZ">(coo);
        r.grave<"GTFINAL">(TextoToValor(QString::fromLatin1(gtFinal)));
        return RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), Valor()}}, true);
    };
    ASSERT_GT(reducaoZ("23/11/2026", 1, 300, "10,00"), 0);
    ASSERT_GT(reducaoZ("24/11/2026", 1, 301, "20,00"), 0);
    ASSERT_GT(reducaoZ("24/12/2026", 2, 302, "30,50"), 0);
    ASSERT_GT(reducaoZ("25/12/2026", 1, 303, "40,00"), 0);
    const int32_t excluida = reducaoZ("10/12/2026", 1, 304, "50,00");
    ASSERT_GT(excluida, 0);
    ASSERT_EQ(ExcluaRegistroZ(excluida), 0);
    const auto linhaZ = [](const char* data, int32_t ecf, int32_t coo, const char* gtFinal) {
        return linhaSecao("27", {QString::number(ecf), "BE0101", "0", "0", "0", "0", "0", "0", QString::number(coo), "0", "0",
                                 "0,00", "0,00", "0,00", QString::fromLatin1(gtFinal),
                                 QString::number(DataToDiaSerial(QString::fromLatin1(data)))});
    };
    // An arrival at the time clock during the shift.
    const int32_t ponto = RegistrePonto(55, TipoPonto::Entrada);
    ASSERT_GE(ponto, 0);

    const QStringList linhas = fecheEExporte(turno);
    ASSERT_FALSE(linhas.isEmpty());

    const QString dataHora51 =
        QString::number(DataHoraToSegundos(QStringLiteral("24/12/2026"), QStringLiteral("08:00:00")).bruto() / 10000);
    const SecaoEsperada esperadas[] = {
        {"B1", linhaSecao("B1", {"900", "41", QString::number(dia), "36000", "7", "1", "L-1", "JOSE", "11144477735",
                            "BOMBAS SA", "11222333000181"})},
        {"B2 (fuel-book number 1 first)",
         linhaSecao("B2", {"1", "31", "1", "1", "4", "GASOLINA", "1000,5", "1001", "0,5", "PLACA", "QUEIMADA", "NOVA"})},
        {"B3", linhaSecao("B3", {"31", "0", "A123"})},
        {"B3", linhaSecao("B3", {"31", "1", "B456"})},
        {"B2", linhaSecao("B2", {"2", "32", "2", "1", "5", "DIESEL", "500,25", "500,5", "0,25", "LACRE", "ROMPIDO", "TROCA"})},
        {"27 (31 days before the opening)", linhaZ("24/11/2026", 1, 301, "20,00")},
        {"27 (the day before the opening)", linhaZ("24/12/2026", 2, 302, "30,50")},
        {"35", assinadaSecao("35", {"0", "0", "7", "2", "3", "1234", "12,50", "0"})},
        {"37", linhaSecao("37", {"61", "24/12/2026 09:15:00", QString::fromUtf8("(FUNC BD77 NÃO ENCONTRADO!)"), "0", "CAIXA-02",
                            "SISTEMA - CONFIGURACOES GERAIS > POSSUIPEMUGASSTATION", "N", "S"})},
        {"37", linhaSecao("37", {"61", "24/12/2026 09:15:00", QString::fromUtf8("(FUNC BD77 NÃO ENCONTRADO!)"), "0", "CAIXA-02",
                            "SISTEMA - CONFIGURACOES GERAIS > NOVACHAVE", "", "1"})},
        {"37 (nothing changed)",
         linhaSecao("37", {"62", "24/12/2026 09:15:00", QString::fromUtf8("(FUNC BD77 NÃO ENCONTRADO!)"), "0", "CAIXA-02",
                           QString::fromUtf8("USUARIO APENAS VISUALIZOU AS CONFIGURAÇÕES - NÃO HOUVE ALTERAÇÕES"), "", ""})},
        {"42", linhaSecao("42", {"81", controle24, "PDV01", "1", "1", "2", "GC", "01", "1000,500", "1010,500", "57,99",
                                 "10,000", "0,000", "123456"})},
        {"45", linhaSecao("45", {"00", "5", "1234", "P1", "CX1", t, "10,5", "1", "7", "N1", "600", "321", "C9"})},
        {"45", linhaSecao("45", {"01", "1", "GC", "PR1", "10", "57,99", "2", "28"})},
        {"45", linhaSecao("45", {"01", "2", "PADRAO", "", "1", "3,5", "2", "1"})},
        {"50", linhaSecao("50", {"0", "91", "2", dia20, "600", dia20, "660", "1000,5", "6000", "20", "5019,5", "GC", "7",
                                 "11144477735", "JOAO", "ABC1234", "", "5000"})},
        {"50", linhaSecao("50", {"1", "91", "1", "E", "100500", "31"})},
        {"43 (the 22nd's first second)", linhaSecao("43", {QString::number(DataToDiaSerial("21/12/2026")), "78", "1"})},
        {"47", linhaSecao("47", {QString::number(DataToDiaSerial("24/12/2026")), "77", "65", "1"})},
        // The automation's totalizer after its first fueling: the 10 litres.
        {"48", linhaSecao("48", {t, "0", QString::number(dia), "600", "5,799", "10", "57,99", "0", "10",
                                 QString::number(abastecimento)})},
        {"49", linhaSecao("49", {"0", "700", "0", "0", "MESA 4", "12", "0", "3", "0", "88", "", "25,5", ""})},
        {"49", linhaSecao("49", {"1", "700", "1", "N", "0", "2", "55", "12,75", "2", "0", "25,5"})},
        {"51", linhaSecao("51", {QString::number(dia), "600", "K51", "65", "1", "77", dataHora51, "1001", "",
                            QString::fromUtf8("DOCUMENTO EMITIDO EM CONTINGÊNCIA - ENVIO PENDENTE")})},
        {"88", assinadaSecao("88", {QString::number(dia), "36000", "55", "0", "-1", QString::number(ponto)})},
    };
    for (const SecaoEsperada& s : esperadas)
        EXPECT_TRUE(linhas.contains(s.linha)) << s.secao << ": " << s.linha.toStdString() << "\n"
                                              << linhas.join('\n').toStdString();
    // The maintenance, then its nozzles by fuel-book number, each followed by its seals.
    QStringList manutencao;
    for (int i = 0; i < 5; ++i) manutencao << esperadas[i].linha;
    EXPECT_EQ(linhas.mid(linhas.indexOf(manutencao[0]), 5), manutencao);
    // In the file's order of sections.
    QStringList tags;
    for (const QString& l : linhas) tags << l.section(SeparadorSecoes, 1, 1);
    tags.removeDuplicates();
    QStringList ordem{"00", "B1", "B2", "B3", "27", "35", "37", "42", "43", "47", "45", "48", "49", "50", "51", "88"};
    EXPECT_EQ(tags, ordem);
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^") + SeparadorSecoes + "B1" + SeparadorSecoes)).size(), 1);
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^") + SeparadorSecoes + "43" + SeparadorSecoes)).size(), 1);
    for (const auto& [tag, n] : {std::pair{"27", 2}, std::pair{"42", 1}, std::pair{"45", 3}, std::pair{"50", 2}})
        EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^") + SeparadorSecoes + tag + SeparadorSecoes)).size(), n)
            << tag;
    // The fueling was kept for the shift, so another export later finds it too.
    EXPECT_EQ(LinhasDoServidorTeste("select INDEXFIELD_PEMUAUT from CAIXAS_ABASTECIMENTOS_PENDENTES where INDEXFIELD = " + t),
              QStringList{QString::number(abastecimento)});

    // Every section has its writer: no feature is named missing in the log.
    fecheEExporte(turno);
    EXPECT_FALSE(QFile::exists(frmMain().PastaLog + "FUNCIONALIDADES AUSENTES.LOG"));
}

// The documents the time-out queue settled are read from seven days before today to the end of
// today, today being the 25th: the first second of the 18th and the last minute of the 25th
// count, the last second of the 17th and the 26th do not.
struct CasoFilaTimeout {
    int32_t chave;
    const char* inicio;  // SPOOLER_DATAHORA_INICIO
    bool lido;
};

// A station without Dotz has none of its tables: its closing asks nothing of them, so no SQL
// error is logged, and the export has no Dotz section.
TEST_F(ExportacaoSecoesTest, AStationWithoutDotzAsksNothingOfItsTables) {
    const int32_t turno = turnoFechado();
    ASSERT_GT(turno, 0);
    // The program's error handlers, which write every engine error to the SQL log.
    QStringList errosSQL;
    struct Registro {
        decltype(TBD::GravarErroSQL) anterior = BD().GravarErroSQL;
        ~Registro() {
            TBD& bd = BD();
            bd.GravarErroSQL = anterior;
            for (Conexao* c : {&bd.IB_Connection, &bd.IB_ConnectionSERVER, &bd.IB_ConnectionCOMM, &bd.IB_ConnectionAUT,
                               &bd.IB_ConnectionOLEO})
                c->definaTratadorErro({});
        }
    } registro;
    BD().GravarErroSQL = [&](const QString& mensagem, bool) { errosSQL << mensagem; };
    BD().InstaleTratadoresErro();
    const QStringList linhas = fecheEExporte(turno);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(errosSQL.isEmpty()) << errosSQL.join('\n').toStdString();
    const QString secaoDotz = SeparadorSecoes + QStringLiteral("45") + SeparadorSecoes;
    for (const QString& l : linhas) EXPECT_FALSE(l.startsWith(secaoDotz)) << l.toStdString();
}

TEST_F(ExportacaoSecoesTest, TheTimeOutQueueIsReadFromSevenDaysAgoToTheEndOfToday) {
    const CasoFilaTimeout casos[] = {
        {801, "2026-12-18 00:00:00", true},
        {802, "2026-12-25 23:59:30", true},
        {803, "2026-12-17 23:59:59", false},
        {804, "2026-12-26 00:00:00", false},
        {805, "2026-12-20 12:00:00", true},
    };
    for (const CasoFilaTimeout& c : casos) {
        const QString k = QString::number(c.chave);
        servidor("insert into CUPOM_MAIN_TIMEOUT (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU, NUMERO_COO) values (" + k +
                 ", 0, 0, " + k + ")");
        servidor("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, SOLICITACAO_DATAHORA, "
                 "SOLICITACAO_ESTACAO, SPOOLER_DATAHORA_INICIO, INDEXFIELD_CUPOM_MAIN_TIMEOUT, XML_PEDIDO) values (" +
                 k + ", 65, 1, " + k + ", 91009, '2026-12-17 00:00:00', 'CX1', '" + QLatin1String(c.inicio) + "', " +
                 k + ", 'x')");
    }
    QList<DocumentoExportacao> documentos;
    QStringList tipos;
    DocumentosFilaDFe(documentos, tipos);
    QList<int32_t> lidos;
    for (const DocumentoExportacao& d : documentos) lidos << d.cabecalho.leia<"INDEXFIELD">();
    for (const CasoFilaTimeout& c : casos) EXPECT_EQ(lidos.contains(c.chave), c.lido) << c.inicio;
    EXPECT_EQ(tipos, QStringList(3, QStringLiteral("C")));
}

}  // namespace

namespace {

// Closing again keeps only what is still pending: the earlier rows of the shift go first, so a
// fueling sold in between is no longer written; another shift's rows stay.
TEST_F(ExportacaoSecoesTest, ClosingAgainKeepsOnlyTheFuelingsStillPending) {
    const int32_t turno = turnoFechado();
    ASSERT_GT(turno, 0);
    const QString t = QString::number(turno);
    servidor("insert into CAIXAS_ABASTECIMENTOS_PENDENTES (INDEXFIELD, BICO_LMC, DATA, HORA, PPL, VOLUME, VALOR, "
             "CODIGO_VENDEDOR, ENCERRANTE_FINAL, INDEXFIELD_PEMUAUT) values (" + QString::number(turno - 1) +
             ", 1, 1, 1, 1, 1, 1, 0, 1, 999)");
    const int32_t vendido = abasteca("01", "5,000");
    const int32_t pendente = abasteca("02", "7,000");
    GraveAbastecimentosPendentesFechamento(turno);
    const QString sql = "select INDEXFIELD_PEMUAUT from CAIXAS_ABASTECIMENTOS_PENDENTES where INDEXFIELD = " + t +
                        " order by INDEXFIELD_PEMUAUT";
    EXPECT_EQ(LinhasDoServidorTeste(sql), (QStringList{QString::number(vendido), QString::number(pendente)}));
    execute({"update ABASTECIMENTOS set DELETED = 'T' where INDEXFIELD = " + QString::number(vendido)});
    GraveAbastecimentosPendentesFechamento(turno);
    EXPECT_EQ(LinhasDoServidorTeste(sql), QStringList{QString::number(pendente)});
    EXPECT_EQ(LinhasDoServidorTeste("select INDEXFIELD_PEMUAUT from CAIXAS_ABASTECIMENTOS_PENDENTES where INDEXFIELD = " +
                                    QString::number(turno - 1)),
              QStringList{"999"});
}

// The shift's earlier list goes only for a list read whole: an automation that counts its pending
// fuelings but cannot give the list leaves the earlier rows as they were, and says so.
TEST_F(ExportacaoSecoesTest, AListTheAutomationCannotGiveLeavesTheEarlierOneInPlace) {
    const int32_t turno = turnoFechado();
    ASSERT_GT(turno, 0);
    const QString t = QString::number(turno);
    servidor("insert into CAIXAS_ABASTECIMENTOS_PENDENTES (INDEXFIELD, BICO_LMC, DATA, HORA, PPL, VOLUME, VALOR, "
             "CODIGO_VENDEDOR, ENCERRANTE_FINAL, INDEXFIELD_PEMUAUT) values (" + t + ", 1, 1, 1, 1, 1, 1, 0, 1, 999)");
    abasteca("02", "7,000");
    // The count reads the nozzles alone; the list also reads a column that is gone.
    execute({"alter table ABASTECIMENTOS alter column ENCERRANTE to ENCERRANTE_LIDO"});
    GraveAbastecimentosPendentesFechamento(turno);
    EXPECT_EQ(LinhasDoServidorTeste("select INDEXFIELD_PEMUAUT from CAIXAS_ABASTECIMENTOS_PENDENTES where INDEXFIELD = " + t),
              QStringList{"999"});
    QString logBD;
    for (const QString& nome : QDir(frmMain().PastaLog).entryList({QStringLiteral("BD *.LOG")}, QDir::Files)) {
        QFile f(frmMain().PastaLog + nome);
        if (f.open(QIODevice::ReadOnly)) logBD += Codec::deWin1252(f.readAll());
    }
    EXPECT_TRUE(logBD.contains(QStringLiteral("NÃO LIDOS DA AUTOMAÇÃO"))) << logBD.toStdString();
}

}  // namespace

namespace {

// A time-clock entry with a photo: its 88 line, then the photo's bytes 1024 to a line, each byte
// as three digits; an entry of a day past the shift's and a deleted one stay out.
TEST_F(ExportacaoSecoesTest, ATimeClockPhotoFollowsItsEntryAsLinesOfCodes) {
    const EstadoMain& e = frmMain();
    QByteArray bytes;
    for (int i = 0; i < 2500; ++i) bytes += char(i % 256);
    const QString foto = e.PastaTemp + "FOTO.JPG";
    QDir().mkpath(e.PastaTemp);
    QFile f(foto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const int32_t posicao = AnexeArquivoPacote("FOTO.JPG", foto, e.PastaPDV + "W6169164F.DAT");
    ASSERT_GE(posicao, 0);
    const int32_t dia = DataToDiaSerial(QStringLiteral("25/12/2026"));
    const auto entrada = [&](int32_t chave, int32_t diaEntrada, int32_t fotoEntrada, bool excluida) {
        RegPonto p;
        p.grave<"INDEXFIELD">(chave);
        p.grave<"DELETED">(excluida);
        p.grave<"DATA">(diaEntrada);
        p.grave<"HORA">(30000);
        p.grave<"FUNCIONARIO">(3);
        p.grave<"TIPO">(TipoPonto::Saida);
        p.grave<"FOTO">(fotoEntrada);
        ASSERT_EQ(GraveRegistroOrdenado(e.PastaPDV + ArquivoPonto, p, true), ResultadoGravacao::Ok);
        RegIndicePonto i;
        i.grave<"DATA">(diaEntrada);
        i.grave<"INDEXFIELD">(chave);
        ASSERT_EQ(GraveRegistroOrdenado(e.PastaPDV + ArquivoIndicePonto, i, true), ResultadoGravacao::Ok);
    };
    entrada(10, dia, posicao, false);
    entrada(11, dia, -1, true);
    entrada(12, dia + 2, -1, false);

    QStringList linhas;
    ExporteRegistrosPonto(linhas, dia, dia + 1);
    ASSERT_EQ(linhas.size(), 4) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0], assinadaSecao("88", {QString::number(dia), "30000", "3", "1", QString::number(posicao), "10"}));
    const QString prefixo = SeparadorSecoes + QStringLiteral("89") + SeparadorSecoes;
    const int tamanhos[] = {3072, 3072, 1356};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(linhas[i + 1].startsWith(prefixo));
        EXPECT_EQ(linhas[i + 1].size() - prefixo.size(), tamanhos[i]) << i;
    }
    EXPECT_EQ(linhas[1].mid(prefixo.size(), 12), "000001002003");
    EXPECT_EQ(linhas[3].right(6), "194195");  // byte 2499 is 2499 % 256 = 195
}

}  // namespace
