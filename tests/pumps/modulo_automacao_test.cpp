// The command files with the simulated automation module answering them: each command's round
// trip, the start-up that needs the module, a module that does not answer, refuses or answers
// garbage, and the keys of a station with several boards.
#include "modulo_servido_teste.h"

#include "pumps/comandos_automacao.h"
#include "pumps/barra_status_automacao.h"
#include "pumps/modulo_simulado.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "common/texto.h"
#include "data/automacao/modulo_arquivos.h"
#include "data/bdaut.h"
#include "registry/nozzles/encerrantes_z.h"
#include "registry/nozzles/listas_bicos.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>
#include <functional>

namespace {

const QString SemRespostaO = QStringLiteral(
    "MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o módulo de leitura de bombas. Peça ao "
    "gerente responsável verificar se o mesmo está on-line.!");
const QString ModuloInativo = QStringLiteral(
    "O módulo responsável pela leitura das bombas não está ativo! Verifique o problema e execute novamente o sistema.");

QString f(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += QChar(0xFE) + c + QChar(0xFE);
    return r;
}

class ModuloAutomacaoTest : public ModuloServidoTeste {
protected:
    void SetUp() override {
        ModuloServidoTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(configComandosAutomacao().PastaRequisicao, estacao.pasta() + "QEVO/AUTOMACAO/REQ/");
    }
    QStringList arquivos(const QString& pasta) const { return QDir(pasta).entryList(QDir::Files); }
    // Nothing of an exchange is left behind in either folder.
    void espereLimpo() {
        EXPECT_EQ(arquivos(configComandosAutomacao().PastaRequisicao), QStringList());
        EXPECT_EQ(arquivos(configComandosAutomacao().PastaResposta), QStringList());
    }
};

TEST_F(ModuloAutomacaoTest, SettingsAndTimetableGoAndComeBackVerified) {
    const QStringList config{f({"TIPOPLACA", "1"}), f({"PORTA", "3"}), f({"ABASTECIMENTOSBLOQUEIO", "5"})};
    ASSERT_TRUE(Qevo_SetConfig(config));
    QStringList lida;
    ASSERT_TRUE(Qevo_GetConfig(lida));
    EXPECT_EQ(lida, config);
    const QStringList bloqueio{f({"01", "06:00", "22:00"}), f({"02", "00:00", "23:59"})};
    ASSERT_TRUE(Qevo_SetProgAutoBloqueioBicos(bloqueio));
    ASSERT_TRUE(Qevo_GetProgAutoBloqueioBicos(lida));
    EXPECT_EQ(lida, bloqueio);
    EXPECT_EQ(estado("CONFIGURACAO.TXT"), config) << "the module keeps what it was told";
    espereMensagem("Programação enviada inválida (linhas insuficientes)!");
    EXPECT_FALSE(Qevo_SetProgAutoBloqueioBicos({f({"01", "06:00", "22:00"})}));
    espereLimpo();
}

TEST_F(ModuloAutomacaoTest, ScheduledPriceChangeByNozzleNumber) {
    const QStringList programacao{"20/03/2024", "06:00", f({"1", "5,999"}), f({"3", "4,199"})};
    ASSERT_TRUE(Qevo_SetProgMudancaPreco(programacao));
    // The module holds the nozzles' addresses, each line with its check text.
    const QStringList guardada = estado("PROGRAMACAO_PRECOS.TXT");
    ASSERT_EQ(guardada.size(), 4);
    EXPECT_TRUE(guardada[2].startsWith(f({"01", "5,999"}))) << guardada[2].toStdString();
    QStringList lida;
    ASSERT_TRUE(Qevo_GetProgMudancaPreco(lida));
    EXPECT_EQ(lida, programacao);
    ASSERT_TRUE(Qevo_DeleteProgMudancaPreco());
    EXPECT_FALSE(Qevo_GetProgMudancaPreco(lida)) << "nothing pending: the refusal, without a message";
    // Lists the module is never sent.
    espereMensagem("Programação enviada inválida (linhas insuficientes)!");
    EXPECT_FALSE(Qevo_SetProgMudancaPreco({"20/03/2024", "06:00"}));
    espereMensagem("Número do bico programado inválido (0)!");
    EXPECT_FALSE(Qevo_SetProgMudancaPreco({"20/03/2024", "06:00", f({"0", "5,999"})}));
    // A line whose check text does not hold is refused whole.
    QStringList adulterada = guardada;
    adulterada[3] = f({"03", "0,999"}) + guardada[3].mid(f({"03", "4,199"}).size());
    ASSERT_TRUE(SaveFileFromStringList(modulo->pastaEstado() + "PROGRAMACAO_PRECOS.TXT", adulterada));
    espereMensagem("Programação retornada inválida (checksum incorreto)!");
    lida.clear();
    EXPECT_FALSE(Qevo_GetProgMudancaPreco(lida));
    EXPECT_TRUE(lida.isEmpty());
    espereLimpo();
}

TEST_F(ModuloAutomacaoTest, PricesTotalizersAndFuelingsOfTheModule) {
    ASSERT_TRUE(Qevo_SetPreco(2, 0, TextoToValor3Dec("5,899")));
    EXPECT_EQ(estado("PRECOS.TXT"), QStringList{"02=5,899"});
    ASSERT_TRUE(simulador.definaEncerrante("02", Valor::deInteiro(1000)));
    abasteca("02", "10,000");
    QString texto;
    ASSERT_TRUE(Qevo_GetEncerranteSemPendencias(2, false, texto));
    EXPECT_EQ(texto, "1010,000");
    ASSERT_TRUE(Qevo_GetEncerrante(2, false, texto));
    EXPECT_EQ(texto, "1000,000") << "less the fueling still pending";
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - Bomba NÃO responde ou sendo utilizada.");
    EXPECT_FALSE(Qevo_GetEncerrante(5, true, texto)) << "a nozzle the module does not know";
    const int32_t id = abasteca("01", "20,000");
    ASSERT_TRUE(Qevo_AbastecimentoAll(false));
    std::vector<AbastecimentoRET> lista;
    ASSERT_TRUE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15)));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1].Codigo, id);
    EXPECT_EQ(lista[1].Hexa, "01");
    EXPECT_EQ(lista[1].Volume, Valor::deInteiro(20));
    EXPECT_EQ(lista[1].Valor_, TextoToValor("115,98"));
    EXPECT_EQ(lista[1].Data, "15/03/2024");
}

// A fueling told to the module is charged at the price its pump holds when it is hung up: the
// price the till sent, or the one a scheduled change put there at its minute.
TEST_F(ModuloAutomacaoTest, AFuelingIsChargedAtThePumpsPrice) {
    EXPECT_FALSE(simulador.execute("ABASTECER 01 10,000"));
    EXPECT_EQ(simulador.erro(), QString::fromUtf8("bomba sem preço (bico 01)"));
    ASSERT_TRUE(Qevo_SetPreco(1, 0, TextoToValor3Dec("5,899")));
    ASSERT_TRUE(simulador.execute("ABASTECER 01 10,000 12")) << simulador.erro().toStdString();
    const QString id = valor("select max(INDEXFIELD) from ABASTECIMENTOS");
    EXPECT_EQ(valor("select cast(PPL as varchar(20)) || '|' || cast(VALOR as varchar(20)) || '|' || CODIGO_VENDEDOR "
                    "from ABASTECIMENTOS where INDEXFIELD = " + id),
              "5.899|58.99|12");
    ASSERT_TRUE(Qevo_SetProgMudancaPreco({"15/03/2024", "10:31", f({"1", "6,099"})}));
    ASSERT_TRUE(simulador.execute("ABASTECER 01 1,000"));
    EXPECT_EQ(valor("select cast(max(PPL) as varchar(20)) from ABASTECIMENTOS"), "5.899") << "before its minute";
    relogio_.avance(61 * 1000);
    ASSERT_TRUE(simulador.execute("ABASTECER 01 10,000"));
    EXPECT_EQ(valor("select cast(VALOR as varchar(20)) from ABASTECIMENTOS where INDEXFIELD = "
                    "(select max(INDEXFIELD) from ABASTECIMENTOS)"),
              "60.99");
    // The old form named a price no pump charges: refused, nothing recorded.
    const QString antes = valor("select count(*) from ABASTECIMENTOS");
    EXPECT_FALSE(simulador.execute("ABASTECER 01 10,000 5,799"));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), antes);
    // Without a served module, a script gives the pump its price first.
    SimuladorAutomacao avulso;
    ASSERT_TRUE(avulso.abra(banco, "SYSDBA", ""));
    EXPECT_FALSE(avulso.execute("ABASTECER 02 1,000"));
    ASSERT_TRUE(avulso.execute("PRECO 02 4,199"));
    ASSERT_TRUE(avulso.execute("ABASTECER 02 2,000")) << avulso.erro().toStdString();
    EXPECT_EQ(valor("select cast(VALOR as varchar(20)) from ABASTECIMENTOS where INDEXFIELD = "
                    "(select max(INDEXFIELD) from ABASTECIMENTOS)"),
              "8.40");
}

// The control report drops a position row whose nozzle is gone; a code that is not a nozzle's
// removes nothing, whatever it holds.
TEST_F(ModuloAutomacaoTest, APositionRowIsRemovedByItsNozzleCodeOnly) {
    ASSERT_TRUE(simulador.definaEncerrante("01", Valor::deInteiro(10)));
    ASSERT_TRUE(simulador.definaEncerrante("02", Valor::deInteiro(20)));
    EXPECT_FALSE(ExcluaPosicaoBico("01' OR '1'='1")) << "no nozzle has such a code";
    EXPECT_EQ(valor("select count(*) from POSICAO_BICO"), "2");
    EXPECT_TRUE(ExcluaPosicaoBico("01"));
    EXPECT_EQ(valor("select list(BICO) from POSICAO_BICO"), "02");
}

TEST_F(ModuloAutomacaoTest, AttendantCardsWrittenErasedAndInStep) {
    EXPECT_EQ(Qevo_CartaoRFID('G', "A1B2C3"), 1);
    EXPECT_EQ(Qevo_CartaoRFID('G', "A1B2C3"), 1) << "a card the board has keeps its id";
    EXPECT_EQ(Qevo_CartaoRFID('G', "FFEE01"), 2);
    EXPECT_EQ(Qevo_CartaoRFID('E', "A1B2C3"), 1);
    espereMensagem("RESPOSTA DO MÓDULO DE AUTOMAÇÃO DAS BOMBAS\r\rERRO - CARTÃO NÃO CADASTRADO");
    EXPECT_EQ(Qevo_CartaoRFID('E', "A1B2C3"), 0);
    EXPECT_EQ(estado("CARTOES_RFID.TXT"), QStringList{"2=FFEE01"});
    EXPECT_TRUE(Qevo_SincroniaRFID());
    espereLimpo();
}

TEST_F(ModuloAutomacaoTest, RegistrationHandsTheModuleTheStationsData) {
    EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaShare);
    ASSERT_TRUE(SaveFileFromStringList(e.PastaShare + "WF6169178.PEMU", {f({"7", "A1B2C3"})}));
    ASSERT_TRUE(SaveFileFromStringList(e.PastaShare + "WF6169178C.PEMU", {f({"123", "CLIENTE", "", "", "", ""})}));
    ConfigComandosAutomacao& c = configComandosAutomacao();
    c.SemPararAtivo = true;
    c.SemPararBicos = f({"01"}) + f({"02"});
    c.SemPararEnderecoWebService = "https://semparar.example/ws";
    c.SemPararCodEstabelecimento = "9876";
    e.ModoDFeAtivo = true;
    QString versao;
    const bool registrado = Qevo_AddDir(versao);
    e.ModoDFeAtivo = false;
    ASSERT_TRUE(registrado);
    EXPECT_EQ(versao, modulo->versao);
    QStringList registro = estado("REGISTRO.TXT");
    registro.removeIf([](const QString& l) { return l.startsWith("IDBICO="); });
    EXPECT_EQ(registro, (QStringList{estacao.pasta() + "AUTOMACAO/", "ID_FUNCIONARIO=" + f({"7", "A1B2C3"}),
                                     "ID_CLIENTE=123", "MODODFE_SEM_PAF=SIM", "SEM_PARAR_BICOS=" + f({"01"}) + f({"02"}),
                                     "SEM_PARAR_ENDERECO_WEBSERVICE=https://semparar.example/ws",
                                     "SEM_PARAR_CODIGO_ESTABELECIMENTO=9876", "SEM_PARAR_TIMEOUT_WEBSERVICE=20"}));
    // Sem Parar off: its nozzles are not handed over.
    c.SemPararAtivo = false;
    ASSERT_TRUE(Qevo_AddDir(versao));
    EXPECT_TRUE(estado("REGISTRO.TXT").contains("SEM_PARAR_BICOS="));
}

// A nozzle with an attendant card code is named by it, and the cards' special prices per nozzle
// reach the module as one block after the station's other data.
TEST_F(ModuloAutomacaoTest, RegistrationSendsTheNozzlesAndTheRFIDCardsSpecialPrices) {
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto));
    ASSERT_TRUE(GraveArquivoTexto(frmMain().PastaDados + "W61693002_1.RFI", "A1\r\n"));
    RegGrupoPrecoProduto regra;
    regra.grave<"GRUPO">(7);
    regra.grave<"TIPO">(1);
    regra.grave<"CODIGO">(produto.leia<"CODIGOPEMU">());
    regra.grave<"REGRA">(QStringLiteral("VF"));
    regra.grave<"VALOR">(TextoToValor("5,5"));
    {
        QFile arquivo(frmMain().PastaDados + ArquivoGruposPrecosProdutos);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(regra.bytes());
    }
    sqlServidor({"create table PRECOESPECIAL_RFID (TABPE_ID integer not null, DELETED char(1) default 'F', "
                 "NUMERO_CARTAO varchar(20) not null, MODALIDADE_PGTO varchar(3))",
                 "insert into PRECOESPECIAL_RFID (TABPE_ID, DELETED, NUMERO_CARTAO, MODALIDADE_PGTO) values (7, 'F', '0099', 'DEB')"});
    QString versao;
    ASSERT_TRUE(Qevo_AddDir(versao));
    const QStringList registro = estado("REGISTRO.TXT");
    QStringList identificacao;
    ListeIdentificacaoBicos(identificacao);
    ASSERT_FALSE(identificacao.isEmpty());
    for (QString& l : identificacao) l.prepend("IDBICO=");
    EXPECT_EQ(registro.filter(QRegularExpression("^IDBICO=")), identificacao);
    EXPECT_TRUE(identificacao.filter(f({bico.leia<"Hexa">(), "A1"})).size() == 1) << "named by its card code";
    const QString precoRFID = "PE_RFID=" + f({"0099", "DEB", "A1", bico.leia<"Hexa">(), "5,500"});
    ASSERT_TRUE(registro.contains(precoRFID));
    EXPECT_GT(registro.indexOf(precoRFID), registro.indexOf("SEM_PARAR_TIMEOUT_WEBSERVICE=20")) << "after the station's data";
}

TEST_F(ModuloAutomacaoTest, StartUpNeedsTheModuleToRegisterAndAnswer) {
    ASSERT_TRUE(InicieModuloAutomacao());
    EXPECT_EQ(identidadeAutomacao().VersaoModulo, modulo->versao);
    espereLimpo();
    // Either command unanswered ends the start with the warning.
    for (const char* falha : {"ADD_DIR=SILENCIO", "MODULOATIVO=ERRO"}) {
        falhe(falha);
        espereMensagem(ModuloInativo);
        EXPECT_FALSE(InicieModuloAutomacao()) << falha;
    }
}

TEST_F(ModuloAutomacaoTest, AModuleThatDoesNotAnswerCostsTheReplyTimeAndTells) {
    falhe("*=SILENCIO");
    QStringList lida;
    espereMensagem(SemRespostaO);
    EXPECT_FALSE(Qevo_GetConfig(lida));
    EXPECT_TRUE(arquivos(configComandosAutomacao().PastaRequisicao).filter(".ASK").isEmpty()) << "the request withdrawn";
    EXPECT_FALSE(Qevo_SetPreco(2, 0, TextoToValor3Dec("5,899"))) << "no message: the callers tell";
    espereMensagem("ATENÇÃO\r\rNÃO houve resposta do módulo de automação das bombas para o pedido de gravação de "
                   "cartão RFID!");
    EXPECT_EQ(Qevo_CartaoRFID('G', "A1B2C3"), 0);
    espereMensagem("NÃO houve resposta do módulo de automação das bombas para a consulta de sincronia da tabela de "
                   "cartões RFID!");
    EXPECT_FALSE(Qevo_SincroniaRFID());
    EXPECT_TRUE(arquivos(configComandosAutomacao().PastaRequisicao).filter(QRegularExpression("RFID")).isEmpty());
}

TEST_F(ModuloAutomacaoTest, RefusalsOfTheModule) {
    falhe("*=ERRO");
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    EXPECT_FALSE(Qevo_SetConfig({f({"PORTA", "3"})}));
    QStringList lida{"antes"};
    EXPECT_FALSE(Qevo_GetConfig(lida)) << "no message";
    EXPECT_EQ(lida, QStringList{"antes"});
    EXPECT_FALSE(Qevo_DeleteProgMudancaPreco());
    espereMensagem("RESPOSTA DO MÓDULO DE AUTOMAÇÃO DAS BOMBAS\r\rERRO - FALHA SIMULADA");
    EXPECT_EQ(Qevo_CartaoRFID('G', "A1B2C3"), 0);
    espereLimpo();
}

TEST_F(ModuloAutomacaoTest, GarbageAnswersReachNoCaller) {
    falhe("*=LIXO");
    QStringList lida{"antes"};
    EXPECT_FALSE(Qevo_GetConfig(lida));
    EXPECT_FALSE(Qevo_GetProgAutoBloqueioBicos(lida));
    EXPECT_EQ(lida, QStringList{"antes"});
    espereMensagem("Erro ao ler arquivo de programação pendente (número de linhas inválido)!");
    EXPECT_FALSE(Qevo_GetProgMudancaPreco(lida));
    EXPECT_EQ(lida, QStringList{"antes"});
    EXPECT_EQ(Qevo_CartaoRFID('G', "A1B2C3"), 0);
    espereMensagem(UpperCaseAcentuado(Codec::deWin1252(ModuloArquivosAutomacao::Lixo())));
    EXPECT_FALSE(Qevo_SincroniaRFID());
    // A fuelings list of garbage ends inside its second record: the list is refused, told.
    ASSERT_TRUE(Qevo_AbastecimentoAll(false));
    std::vector<AbastecimentoRET> lista;
    QString falha;
    EXPECT_FALSE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15), &falha));
    EXPECT_TRUE(lista.empty());
    EXPECT_TRUE(falha.contains("veio cortada (97 bytes, registros de 92)")) << falha.toStdString();
    EXPECT_EQ(operador_.pedidos().back().titulo, "RETORNO DO MÓDULO PEMU AUTOMAÇÃO");
}

// A totalizer answered with what is no reading (the module's noise, an empty file, a line of
// text) is a failed command: "ERRO", never a totalizer of 0 for the nozzle.
TEST_F(ModuloAutomacaoTest, ATotalizerAnsweredWithNoReadingIsAFailedCommand) {
    ASSERT_TRUE(simulador.definaEncerrante("02", Valor::deInteiro(1000)));
    for (const char* modo : {"LIXO", "VAZIO", "TEXTO"}) {
        for (const char* comando : {"GETENCERRANTE_DP", "GETENCERRANTE"}) {
            SCOPED_TRACE(std::string(comando) + "=" + modo);
            falhe(QString::fromLatin1(comando) + "=" + modo);
            QString texto = "antes";
            const bool lido = QString::fromLatin1(comando) == "GETENCERRANTE"
                                  ? Qevo_GetEncerranteSemPendencias(2, false, texto)
                                  : Qevo_GetEncerrante(2, false, texto);
            EXPECT_FALSE(lido);
            EXPECT_EQ(texto, "ERRO");
        }
    }
    falhe("");
    QString texto;
    ASSERT_TRUE(Qevo_GetEncerrante(2, false, texto));
    EXPECT_EQ(texto, "1000,000");
    espereLimpo();
}

// A module that writes its reply in place, open and unlocked, pausing after its first part (one
// fueling of three, the first characters of a totalizer): the reply is taken once the module has
// closed it, whole. A totalizer is whole only with its three decimals.
TEST_F(ModuloAutomacaoTest, AReplyWrittenInPlaceIsTakenOnlyOnceItsWriterClosedIt) {
    configComandosAutomacao().TempoResposta = 5;
    ASSERT_TRUE(Qevo_SetPreco(1, 0, TextoToValor3Dec("5,899")));
    for (const char* litros : {"10,000", "11,000", "12,000"}) abasteca("01", litros);
    ASSERT_TRUE(simulador.definaEncerrante("02", TextoToValor3Dec("123456,789")));
    falhe("ABASTECIMENTO_ALL=EM_PARTES\nGETENCERRANTE_DP=EM_PARTES\nEM_PARTES_MS=400");
    ASSERT_TRUE(Qevo_AbastecimentoAll(false));
    std::vector<AbastecimentoRET> lista;
    ASSERT_TRUE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15)));
    EXPECT_EQ(lista.size(), 3u);
    QString texto;
    ASSERT_TRUE(Qevo_GetEncerrante(2, false, texto));
    EXPECT_EQ(texto, "123456,789");
    falhe("");
    Valor lido;
    for (const char* parte : {"1234", "123456", "123456,7", "123456,78"}) EXPECT_FALSE(LeiaTextoEncerrante(parte, lido)) << parte;
    for (const char* inteiro : {"123456,789", "200123.456", "0,000"}) EXPECT_TRUE(LeiaTextoEncerrante(inteiro, lido)) << inteiro;
}

// The test of a file another program writes: missing or closed by every other process is whole;
// held open by another process, even unlocked, is still being written; this process's own opens
// do not count.
TEST(ArquivoLiberado, AFileHeldOpenByAnotherProcessIsStillBeingWritten) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "RESPOSTA.RET";
    EXPECT_TRUE(ArquivoLiberadoPeloEscritor(arquivo));
    estacao.escreva("RESPOSTA.RET", "123");
    EXPECT_TRUE(ArquivoLiberadoPeloEscritor(arquivo));
    {
        QFile meu(arquivo);
        ASSERT_TRUE(meu.open(QIODevice::ReadWrite));
        EXPECT_TRUE(ArquivoLiberadoPeloEscritor(arquivo)) << "this process's own open";
    }
    QProcess escritor;
    escritor.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec 3>>\"$1\"; echo aberto; read x"),
                                             QStringLiteral("sh"), arquivo});
    ASSERT_TRUE(escritor.waitForStarted());
    ASSERT_TRUE(escritor.waitForReadyRead(30000));
    EXPECT_FALSE(ArquivoLiberadoPeloEscritor(arquivo));
    escritor.write("fim\n");
    escritor.closeWriteChannel();
    ASSERT_TRUE(escritor.waitForFinished(30000));
    EXPECT_TRUE(ArquivoLiberadoPeloEscritor(arquivo));
}

TEST_F(ModuloAutomacaoTest, SeveralBoardsNameTheBoardInEveryKey) {
    ConfigComandosAutomacao& c = configComandosAutomacao();
    c.MultiplasAutomacoes = true;
    EXPECT_FALSE(Qevo_ModuloAtivo()) << "no board given: nothing is asked";
    EXPECT_TRUE(arquivos(c.PastaRequisicao).isEmpty());
    c.NumeroAutomacao = 3;
    QString versao;
    ASSERT_TRUE(Qevo_AddDir(versao));
    QStringList diario;
    ASSERT_TRUE(CarregueArquivoTexto(simulador.diario, diario));
    ASSERT_FALSE(diario.isEmpty());
    EXPECT_TRUE(diario.last().contains(" 3_ADD_DIR-")) << diario.last().toStdString();
    EXPECT_TRUE(arquivos(c.PastaRequisicao).filter(".DIR").isEmpty()) << "the relay brings the answers";
    // A nozzle whose board the station's map does not give: nothing is sent.
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS (Múltiplas automações):\r\rFalha ao enviar preço de venda para o "
                   "bico.\rPeça ao gerente responsável para verificar o problema.\rVerifique no módulo gerencial se o "
                   "cadastro do bico está com a informação de múltipla automação preenchida corretamente.");
    EXPECT_FALSE(Qevo_SetPreco(2, 0, TextoToValor3Dec("5,899")));
    EXPECT_TRUE(arquivos(c.PastaRequisicao).isEmpty());
}

// The module's file of fuelings not yet sold follows what the tills do to them, without a
// till asking for the list: the status bar under the open registers reads only that file.
TEST_F(ModuloAutomacaoTest, ThePendingFuelingsFileFollowsSalesReturnsAndNewFuelings) {
    const QString pasta = estacao.pasta() + "QEVO/AUTOMACAO/DATA/";
    BarraStatusAutomacao barra;
    barra.pasta = pasta;
    ASSERT_TRUE(barra.Monte());
    // Pending records of the file: available (byte 4 zero) and of a value above zero.
    const auto pendentesNoArquivo = [&] {
        QFile f(pasta + "ABASTECIMENTOS.NET");
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray b = f.readAll();
        int n = 0;
        for (qsizetype i = 0; i + 92 <= b.size(); i += 92) {
            qint64 valor = 0;
            std::memcpy(&valor, b.constData() + i + 28, 8);
            if (b[i + 4] == 0 && valor > 0) ++n;
        }
        return n;
    };
    const int32_t primeiro = abasteca("01", "10,000");
    const int32_t segundo = abasteca("02", "5,000");
    const auto lista = [](int32_t id) { return f({QString::number(id)}); };
    const struct {
        const char* passo;
        std::function<bool()> faca;
        int pendentes;
    } casos[] = {
        {"two fuelings hung up", [] { return true; }, 2},
        {"the first sold", [&] { return TBDAut::instancia().RealizeBaixaAbastecimentos(true, lista(primeiro), 0); }, 1},
        {"the second sold", [&] { return TBDAut::instancia().RealizeBaixaAbastecimentos(true, lista(segundo), 0); }, 0},
        {"the first one's coupon cancelled",
         [&] { return TBDAut::instancia().DesfazerBaixaAbastecimento(QString::number(primeiro) + QChar(0xFE)); }, 1},
        {"a new fueling", [&] { return abasteca("01", "3,000") > 0; }, 2},
        {"nothing changed", [] { return true; }, 2},
    };
    int instante = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        ASSERT_TRUE(c.faca());
        if (modulo->AcompanheAbastecimentos()) {
            // The bar looks once a second: each rewrite at a second of its own.
            QFile arquivo(pasta + "ABASTECIMENTOS.NET");
            ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
            ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0, ++instante)),
                                            QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(pendentesNoArquivo(), c.pendentes);
        barra.AtualizeStatus();
        EXPECT_EQ(barra.lBicos, QStringLiteral("Bicos - abastecimentos pendentes (%1)").arg(c.pendentes));
    }
    EXPECT_FALSE(modulo->AcompanheAbastecimentos()) << "the same fuelings leave the file alone";
}

// The module as the demo station runs it: a program of its own, started with the till when the
// settings name it, holding the database only while a command needs it.
TEST_F(ModuloAutomacaoTest, TheModuleProgramServesTheTillFromStartToShutdown) {
    vez.stop();
    modulo.reset();
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Modulo Leitura das Bombas - Configuracoes", "QEVO_Modulo", "SIMULADOR"));
    ASSERT_TRUE(IniciarModuloAutomacaoSimulado(QStringLiteral(PDV_PROGRAMA_AUTOMACAO)));
    ASSERT_TRUE(IniciarModuloAutomacaoSimulado(QStringLiteral(PDV_PROGRAMA_AUTOMACAO))) << "one module a folder";
    configComandosAutomacao().EsperaInicial = 2000;
    QElapsedTimer inicio;
    inicio.start();
    EXPECT_TRUE(InicieModuloAutomacao());
    EXPECT_LT(inicio.elapsed(), 1500) << "a simulated module seen serving needs no time to settle";
    const QStringList config{f({"PORTA", "3"})};
    EXPECT_TRUE(Qevo_SetConfig(config));
    QStringList lida;
    EXPECT_TRUE(Qevo_GetConfig(lida));
    EXPECT_EQ(lida, config);
    QString texto;
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - Bomba NÃO responde ou sendo utilizada.");
    EXPECT_FALSE(Qevo_GetEncerrante(2, true, texto)) << "the database is this process's while it holds it";
    Qevo_Shutdown();
    QStringList diario;
    for (int i = 0; i < 200 && !(CarregueArquivoTexto(PastaModuloAutomacaoSimulado() + "DIARIO.TXT", diario) &&
                                 diario.last().endsWith("FIM"));
         ++i)
        AguardeMilissegundos(20);
    ASSERT_FALSE(diario.isEmpty());
    EXPECT_TRUE(diario.last().endsWith("FIM")) << "SHUTDOWN ends the module";
    PararModuloAutomacaoSimulado();
}

// A station with the terminals' prices per payment form on gets a module that answers them; one
// without keeps a module that holds the database only for a command.
TEST_F(ModuloAutomacaoTest, TheModuleAnswersPricesPerPaymentFormWhenTheStationHasThemOn) {
    vez.stop();
    modulo.reset();
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Modulo Leitura das Bombas - Configuracoes", "QEVO_Modulo", "SIMULADOR"));
    // The price changes when the station has them on; the presets where the terminals' payment
    // pages are on (both coupon forms set) and presets are not switched off.
    struct Caso {
        const char* opcoes;
        bool precos, presets;
    };
    const char* const formas = "VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902\r\n";
    for (const Caso& c : {Caso{"VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO=F\r\n", false, false},
                          Caso{"VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO=T\r\n", true, false},
                          Caso{formas, false, true},
                          Caso{"VERUZID_PGTOCUPOM_DEBITO=901\r\n", false, false},
                          Caso{"VERUZID_PAGAMENTO_COM_PRESET=F\r\n", false, false}}) {
        const QByteArray opcoes =
            QByteArray(c.opcoes) + (QByteArray(c.opcoes).contains("PRESET") ? QByteArray(formas) : QByteArray());
        SCOPED_TRACE(opcoes.toStdString());
        estacao.escrevaOpcoes("DATA/WC6169779.PEMU", opcoes);
        ASSERT_TRUE(IniciarModuloAutomacaoSimulado(QStringLiteral(PDV_PROGRAMA_AUTOMACAO)));
        QFile pid(PastaModuloAutomacaoSimulado() + "MODULO.PID");
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.readAll().simplified().split(' ').value(0))));
        ASSERT_TRUE(linha.open(QIODevice::ReadOnly));
        const QList<QByteArray> argumentos = linha.readAll().split('\0');
        EXPECT_EQ(argumentos.contains("--precos-diferenciados"), c.precos);
        EXPECT_EQ(argumentos.contains("--presets"), c.presets);
        PararModuloAutomacaoSimulado();
    }
}

}  // namespace
