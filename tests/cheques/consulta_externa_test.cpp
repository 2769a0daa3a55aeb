// The outside cheque consultation against our simulated service: each of the service's switches,
// one exchange at a time, the request line's fields, the records and list, the answers' grades
// and the report, and two tills taking codes at once.
#include "cheques/externa/config_consulta.h"
#include "cheques/externa/consulta_externa.h"
#include "cheques/externa/lista_consultas.h"
#include "cheques/externa/registros_consulta.h"
#include "cheques/externa/respostas_consulta.h"
#include "cheques/leitora_cheques.h"
#include "cheques/simulador/servico_consulta_estacao.h"
#include "cheques/simulador/servico_consulta_simulado.h"

#include "common/acesso_funcionarios.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/verificacao.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "data/records/arquivo_registros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "support/estacao_temporaria.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Employee 7 (back-office code 107), password 4321.
class FuncionariosConsulta final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice != 7) return false;
        f = DadosFuncionario{};
        f.Index = f.Codigo = 7;
        f.CodigoPemu = 107;
        f.Nome = QStringLiteral("OPERADORA SETE");
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 7 ? 7 : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override { return digitada == QStringLiteral("4321"); }
    bool flagsAcesso(int32_t, QString&) override { return false; }
    QString descricaoOpcao(int) override { return {}; }
};

// Notes every box and answers OK.
class OperadorAnotador final : public Operador {
public:
    OperadorAnotador() { instaleOperador(this); }
    ~OperadorAnotador() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& p) override {
        textos << p.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        textos << nome;
        return mrOk;
    }
    QStringList textos;
};

bool aguarde(const std::function<bool()>& pronto) {
    for (int i = 0; i < 1000 && !pronto(); ++i) {
        QEventLoop laco;
        QTimer::singleShot(10, &laco, &QEventLoop::quit);
        laco.exec();
    }
    return pronto();
}

class ConsultaExternaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        instaleCadastroFuncionarios(&funcionarios);
        ASSERT_TRUE(servico.escute());
        ConfigConsultaExterna c;
        c.host = QStringLiteral("127.0.0.1");
        c.porta = servico.porta();
        c.usuario = QStringLiteral("POSTO01");
        c.senha = QStringLiteral("SEGREDO");
        ASSERT_TRUE(SalveConfigConsulta(c));
        ASSERT_TRUE(servico.definaCredenciais(c.usuario, c.senha));
    }
    void TearDown() override { instaleCadastroFuncionarios(nullptr); }

    std::unique_ptr<ConsultaChequeExterna> tela(int16_t tipo) {
        ServicosConsultaExterna s;
        s.leitora = [](ChequeLido& c) {
            c.banco = QStringLiteral("237"), c.agencia = QStringLiteral("1234"), c.conta = QStringLiteral("0004565");
            c.numero = QStringLiteral("000123"), c.compensacao = QStringLiteral("018");
            c.cmc7 = QStringLiteral("<23712348<0180004565>200012345674:");
            return true;
        };
        s.exibaRelatorio = [this](const QString& arquivo) { relatorios << arquivo; };
        auto t = std::make_unique<ConsultaChequeExterna>(31, tipo, s);
        t->abra();
        t->codFuncionario = QStringLiteral("7");
        t->saiaFuncionario();
        t->senha = QStringLiteral("4321");
        const auto formas = t->formasCheque();
        if (!formas.isEmpty()) t->escolhaForma(formas.first());
        t->leiaChequeLeitora();
        t->valor = QStringLiteral("150,00");
        t->saiaValor();
        t->cnpj = QStringLiteral("11144477735");
        t->saiaCNPJ();
        t->identidade = QStringLiteral("1234567");
        t->placa = QStringLiteral("ABC-1234");
        t->descricaoVeiculo = QStringLiteral("gol prata");
        t->dddResidencial = QStringLiteral("31");
        t->telResidencial = QStringLiteral("33334444");
        return t;
    }
    // F4 and the exchange to its end.
    bool consulteAteOFim(ConsultaChequeExterna& t) {
        if (!t.consulte()) return false;
        return aguarde([&t] { return !t.ocupada(); });
    }
    int64_t registros() {
        auto a = abraArquivoRegistros(ArquivoConsultas("DAT"), RegConsultaCheque::Tamanho, ModoAbertura::Leitura);
        return a ? a->quantidade() : 0;
    }

    QString ultimoTexto() const { return operadorTeste.textos.value(operadorTeste.textos.size() - 1); }

    EstacaoTemporaria estacao;
    FuncionariosConsulta funcionarios;
    ServicoConsultaSimulado servico{caminho(estacao.pasta(), QStringLiteral("SERVICO_SIMULADO"))};
    OperadorAnotador operadorTeste;
    QStringList relatorios;
};

struct CasoServico {
    int16_t tipo;
    const char* resultado;
    int16_t grau;
};

TEST_F(ConsultaExternaTeste, CadaServicoEGrauDaRespostaFicaGravadoComSeuRelatorio) {
    const CasoServico casos[] = {{1, "OK", 0}, {1, "ATENCAO", 1}, {1, "CONSTA", 0},
                                 {2, "OK", 0}, {2, "ATENCAO", 1}, {2, "CONSTA", 2}};
    int32_t esperado = 0;
    for (const CasoServico& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.tipo).arg(QLatin1String(c.resultado)).toStdString());
        ASSERT_TRUE(servico.definaModo(QStringLiteral("NORMAL"), QLatin1String(c.resultado)));
        auto t = tela(c.tipo);
        ASSERT_TRUE(consulteAteOFim(*t));
        ++esperado;
        EXPECT_EQ(t->ultimoCodigo(), esperado);
        EXPECT_EQ(t->ultimoGrau(), c.grau);
        RegConsultaCheque r;
        ASSERT_TRUE(LeiaConsulta(esperado, r));
        EXPECT_EQ(r.leia<"RESULTADO">(), c.grau);
        EXPECT_EQ(r.leia<"TIPO_SERVICO">(), c.tipo);
        EXPECT_EQ(r.leia<"CAIXA">(), 31);
        EXPECT_EQ(r.leia<"CODPEMU_FUNCIONARIO">(), 107);
        EXPECT_EQ(r.leia<"VALOR">(), Valor::deInteiro(150));
        EXPECT_EQ(r.leia<"VEICULO">(), QStringLiteral("Gol prata"));
        QString kept;
        EXPECT_EQ(LeiaRespostaConsulta(esperado, kept), LeituraResposta::Lida);
        EXPECT_TRUE(kept.startsWith(c.tipo == 2 ? QStringLiteral("WFP529") : QStringLiteral("WFP509")));
        ASSERT_FALSE(relatorios.isEmpty());
        EXPECT_TRUE(QFile::exists(relatorios.last()));
    }
    EXPECT_EQ(servico.jornal().size(), 6);
}

TEST_F(ConsultaExternaTeste, RespostaEmPedacosSoEProcessadaComSeuFimDeLinha) {
    ASSERT_TRUE(servico.definaModo(QStringLiteral("DIVIDIDA"), QStringLiteral("CONSTA")));
    auto t = tela(2);
    ASSERT_TRUE(consulteAteOFim(*t)) << operadorTeste.textos.join(u'|').toStdString();
    EXPECT_EQ(t->ultimoGrau(), GrauConsulta::Consta);
    QString kept;
    ASSERT_EQ(LeiaRespostaConsulta(1, kept), LeituraResposta::Lida);
    EXPECT_TRUE(kept.endsWith(u';'));
    EXPECT_FALSE(kept.contains(u'\r'));
    EXPECT_EQ(registros(), 1);
}

// The settings' port held by another program (another station's simulator, anything): the
// station's own simulated service answers on a port of its own, and the other is never asked.
TEST_F(ConsultaExternaTeste, TheSimulatorIsConsultedWhenAnotherProgramHoldsItsPort) {
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::LocalHost, 0));
    int conexoesOutro = 0;
    QObject::connect(&outro, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = outro.nextPendingConnection()) {
            ++conexoesOutro;
            s->close();
            s->deleteLater();
        }
    });
    ConfigConsultaExterna c;
    ASSERT_TRUE(CarregueConfigConsulta(c));
    c.host = QStringLiteral("SIMULADOR");
    c.porta = outro.serverPort();
    ASSERT_TRUE(SalveConfigConsulta(c));
    auto t = tela(2);
    ASSERT_TRUE(consulteAteOFim(*t)) << ultimoTexto().toStdString();
    PareServicoConsultaSimulado();
    EXPECT_EQ(conexoesOutro, 0);
    ASSERT_GT(t->ultimoCodigo(), 0) << ultimoTexto().toStdString();
    QString kept;
    EXPECT_EQ(LeiaRespostaConsulta(t->ultimoCodigo(), kept), LeituraResposta::Lida);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("WFP529"))) << kept.left(80).toStdString();
}

TEST_F(ConsultaExternaTeste, ServicoCaladoEsgotaOTempoSemGravarNada) {
    ASSERT_TRUE(servico.definaModo(QStringLiteral("SILENCIO")));
    auto t = tela(1);
    ASSERT_TRUE(t->consulte());
    ASSERT_TRUE(aguarde([&t] { return t->estado() == ConsultaChequeExterna::Estado::Aguardando; }));
    EXPECT_EQ(t->status(), QStringLiteral("Consultando, aguarde..."));
    // Each consultation is billed: F4 while one waits starts nothing.
    EXPECT_FALSE(t->consulte());
    for (int i = 0; i < 59; ++i) t->tique();
    EXPECT_TRUE(t->ocupada());
    EXPECT_EQ(t->tempoRestante(), QStringLiteral("00:00"));
    t->tique();
    EXPECT_FALSE(t->ocupada());
    EXPECT_EQ(ultimoTexto(), QStringLiteral("TimeOUT!"));
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(servico.jornal().size(), 1);
}

// An answer that grades nothing is stored with grade 0 but never reads as an approval: the
// report and the list show it as not available, not a green OK.
TEST_F(ConsultaExternaTeste, RespostaSemSentidoFicaGravadaComGrauZeroEMostradaSemGrau) {
    ASSERT_TRUE(servico.definaModo(QStringLiteral("LIXO")));
    auto t = tela(2);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_EQ(t->ultimoCodigo(), 1);
    EXPECT_EQ(t->ultimoGrau(), GrauConsulta::NaoDisponivel);
    EXPECT_TRUE(t->ultimoRelatorio().secoes.isEmpty());
    EXPECT_TRUE(t->ultimoRelatorio().texto().contains(QStringLiteral("GRAU: (N/D)"))) << t->ultimoRelatorio().texto().toStdString();
    EXPECT_NE(CoresDoGrau(t->ultimoRelatorio().grau).faixa, CoresDoGrau(GrauConsulta::OK).faixa);
    EXPECT_EQ(registros(), 1);
    RegConsultaCheque r;
    ASSERT_TRUE(LeiaConsulta(1, r));
    EXPECT_EQ(r.leia<"RESULTADO">(), 0);
    LinhaListaConsulta linha;
    ASSERT_TRUE(ListaConsultasExternas::monteLinha(0, linha));
    EXPECT_EQ(linha.celulas.value(9), QStringLiteral("(N/D)"));
}

TEST_F(ConsultaExternaTeste, RespostaAlemDoLimiteERecusadaSemGravar) {
    ASSERT_TRUE(servico.definaModo(QStringLiteral("EXCESSO")));
    auto t = tela(1);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_EQ(registros(), 0);
    EXPECT_TRUE(ultimoTexto().contains(QStringLiteral("inválida")));
}

TEST_F(ConsultaExternaTeste, CodigoDeErroDoServicoEMostradoEAConsultaGravada) {
    ASSERT_TRUE(servico.definaErro(QStringLiteral("07"), QStringLiteral("SERVICO EM MANUTENCAO")));
    auto t = tela(1);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_TRUE(operadorTeste.textos.contains(QStringLiteral("SERVICO EM MANUTENCAO")));
    EXPECT_TRUE(relatorios.isEmpty());
    RegConsultaCheque r;
    ASSERT_TRUE(LeiaConsulta(1, r));
    EXPECT_EQ(r.leia<"RESULTADO">(), 0);
    EXPECT_EQ(t->ultimoGrau(), GrauConsulta::NaoDisponivel);
    LinhaListaConsulta linha;
    ASSERT_TRUE(ListaConsultasExternas::monteLinha(0, linha));
    EXPECT_EQ(linha.celulas.value(9), QStringLiteral("(N/D)"));
}

TEST_F(ConsultaExternaTeste, UsuarioRecusadoPeloServicoEMostrado) {
    ConfigConsultaExterna c;
    ASSERT_TRUE(CarregueConfigConsulta(c));
    c.senha = QStringLiteral("ERRADA");
    ASSERT_TRUE(SalveConfigConsulta(c));
    auto t = tela(2);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_TRUE(operadorTeste.textos.contains(QStringLiteral("USUARIO OU SENHA INVALIDOS")));
    EXPECT_TRUE(relatorios.isEmpty());
}

TEST_F(ConsultaExternaTeste, ServicoForaDoArEAvisadoSemGravar) {
    const quint16 porta = servico.porta();
    servico.~ServicoConsultaSimulado();
    new (&servico) ServicoConsultaSimulado(caminho(estacao.pasta(), QStringLiteral("SERVICO_SIMULADO")));
    ConfigConsultaExterna c;
    ASSERT_TRUE(CarregueConfigConsulta(c));
    EXPECT_EQ(c.porta, porta);
    auto t = tela(1);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_TRUE(ultimoTexto().startsWith(QStringLiteral("ERRO: ")));
    EXPECT_EQ(registros(), 0);
}

TEST_F(ConsultaExternaTeste, RespostaDeOutroDocumentoNaoEDestaConsulta) {
    // A peer that answers every request with the list of another issuer.
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::LocalHost));
    QObject::connect(&outro, &QTcpServer::newConnection, &outro, [&outro] {
        QTcpSocket* s = outro.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write(ServicoConsultaSimulado::resposta(QStringLiteral("A;02;;;52998224725;;018;237;1234;0004565;0001230;"),
                                                       QStringLiteral("OK"), 1)
                         .toLatin1() +
                     "\r\n");
        });
    });
    ConfigConsultaExterna c;
    ASSERT_TRUE(CarregueConfigConsulta(c));
    c.porta = outro.serverPort();
    ASSERT_TRUE(SalveConfigConsulta(c));
    auto t = tela(2);
    ASSERT_TRUE(consulteAteOFim(*t));
    EXPECT_EQ(registros(), 0);
    EXPECT_TRUE(relatorios.isEmpty());
    EXPECT_TRUE(ultimoTexto().contains(QStringLiteral("não corresponde à consulta"))) << ultimoTexto().toStdString();
}

TEST_F(ConsultaExternaTeste, SemConfiguracaoAbreAPaginaDeConfiguracoes) {
    QFile::remove(ArquivoConfigConsulta());
    auto t = tela(1);
    EXPECT_EQ(t->abra(), ConsultaChequeExterna::PaginaConfig);
    EXPECT_FALSE(t->consulte());
    EXPECT_EQ(t->paginaPedida(), ConsultaChequeExterna::PaginaConfig);
    EXPECT_EQ(ultimoTexto(), QStringLiteral("Configurações do servidor de consulta de cheques inválidas!"));
}

TEST_F(ConsultaExternaTeste, CamposDigitadosNaoMudamALinhaDaRequisicao) {
    auto t = tela(2);
    t->recarregueConfig();
    const QString limpa = t->monteRequisicao();
    EXPECT_EQ(limpa.split(u';').size(), 20);
    EXPECT_TRUE(limpa.endsWith(QStringLiteral(";\r")));
    EXPECT_TRUE(limpa.startsWith(QStringLiteral("A;02;;;11144477735;;018;237;1234;0004565;")));
    t->banco = QStringLiteral("23;7");
    t->agencia = QStringLiteral("12\r\n34");
    t->cc = QStringLiteral("0004\t565");
    t->num = QStringLiteral("000;123");
    t->codCompensacao = QStringLiteral("0\x01" "18");
    EXPECT_EQ(t->monteRequisicao(), limpa);
    EXPECT_EQ(CampoRequisicao(QStringLiteral("A;B\rC\nD\x7F" "E")), QStringLiteral("ABCDE"));
}

struct CasoCampos {
    const char* campo;
    const char* valor;
    const char* mensagem;
    const char* foco;
};

TEST_F(ConsultaExternaTeste, ChecagensAntesDeConsultarNaOrdemDaTela) {
    const CasoCampos casos[] = {
        {"senha", "9999", "Senha de acesso inválida!", "Senha"},
        {"valor", "0,00", "Valor inválido!", "Valor"},
        {"cnpj", "11144477700", "CPF / CNPJ inválido!", "CNPJ"},
        {"identidade", "0", "Identidade inválida!", "Identidade"},
        {"placa", "ABC-12", "Placa inválida!", "Placa"},
        {"descricaoVeiculo", "GO", "Informe a descrição do veículo!", "DescricaoVeiculo"},
        {"telResidencial", "333", "Informe pelo menos um telefone!", "DDDResidencial"},
        {"telComercial", "", "Telefone comercial inválido!", "DDDComercial"},
    };
    for (const CasoCampos& c : casos) {
        SCOPED_TRACE(c.campo);
        auto t = tela(1);
        const QString v = QString::fromUtf8(c.valor);
        const QString campo = QLatin1String(c.campo);
        if (campo == u"senha") t->senha = v;
        if (campo == u"valor") t->valor = v;
        if (campo == u"cnpj") t->cnpj = v;
        if (campo == u"identidade") t->identidade = v;
        if (campo == u"placa") t->placa = v;
        if (campo == u"descricaoVeiculo") t->descricaoVeiculo = v;
        if (campo == u"telResidencial") t->telResidencial = v;
        if (campo == u"telComercial") t->dddComercial = QStringLiteral("31"), t->telComercial = v;
        EXPECT_EQ(t->valideCampos(), QLatin1String(c.foco));
        EXPECT_EQ(ultimoTexto(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(servico.jornal().size(), 0);
}

TEST_F(ConsultaExternaTeste, ListaReabreConsultasPassadasEAcusaArquivoViolado) {
    ASSERT_TRUE(servico.definaModo(QStringLiteral("NORMAL"), QStringLiteral("CONSTA")));
    for (int i = 0; i < 17; ++i) {
        auto t = tela(2);
        ASSERT_TRUE(consulteAteOFim(*t));
    }
    ListaConsultasExternas lista;
    lista.carregueUltimaPagina();
    ASSERT_EQ(lista.linhas().size(), 15);
    EXPECT_EQ(lista.linhas().first().codigo, 3);
    EXPECT_EQ(lista.linhas().last().codigo, 17);
    EXPECT_EQ(lista.selecionada(), 14);
    EXPECT_EQ(lista.linhas().last().celulas[9], QStringLiteral("CONSTA"));
    EXPECT_EQ(lista.linhas().last().celulas[13], QString());
    EXPECT_TRUE(lista.linhas().last().celulas[0].startsWith(QStringLiteral("000017-")));
    lista.pagineAbaixo();
    EXPECT_EQ(lista.linhas().last().codigo, 17);
    lista.selecione(0);
    lista.suba();
    EXPECT_EQ(lista.linhas().first().codigo, 2);
    lista.carreguePrimeiraPagina();
    EXPECT_EQ(lista.linhas().first().codigo, 1);

    relatorios.clear();
    EXPECT_TRUE(lista.reabra(4, [this](const QString& a) { relatorios << a; }));
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().endsWith(QStringLiteral("00000005.PDF")));

    QFile f(ArquivoRespostaConsulta(5));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[3] = bytes[3] == 'X' ? 'Y' : 'X';
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_FALSE(lista.reabra(4, [this](const QString& a) { relatorios << a; }));
    EXPECT_EQ(ultimoTexto(), QStringLiteral("Arquivo de consulta violado e não será exibido!"));
}

TEST_F(ConsultaExternaTeste, IndiceDeDocumentoGuardaAsConsultasDoMesmoDocumentoEmOrdem) {
    for (int64_t documento : {52998224725LL, 11144477735LL, 52998224725LL}) {
        RegConsultaCheque r;
        r.grave<"CPFCNPJ">(Valor::deInteiro(documento));
        int32_t codigo = 0;
        ASSERT_EQ(RegistreConsulta(r, nullptr, nullptr, codigo), ResultadoGravacaoConsulta::Ok);
    }
    auto a = abraArquivoRegistros(ArquivoConsultas("CPF"), RegIndiceConsultaCPF::Tamanho, ModoAbertura::Leitura);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->quantidade(), 3);
    QList<int32_t> codigos;
    RegIndiceConsultaCPF e;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a->posicione(i) && a->leia(e.dados()));
        codigos << e.leia<"CODIGO">();
    }
    EXPECT_EQ(codigos, (QList<int32_t>{2, 1, 3}));
}

TEST_F(ConsultaExternaTeste, DuasCaixasAoMesmoTempoTomamCodigosDistintos) {
    constexpr int PorCaixa = 40;
    QProcess caixas[2];
    for (QProcess& p : caixas) {
        p.start(QStringLiteral(PDV_CONSULTA_FILHO), {estacao.pasta(), QString::number(PorCaixa)});
        ASSERT_TRUE(p.waitForStarted());
    }
    for (QProcess& p : caixas) p.write("vai\n");
    for (QProcess& p : caixas) ASSERT_TRUE(p.waitForBytesWritten());
    QList<int> codigos;
    for (QProcess& p : caixas) {
        ASSERT_TRUE(p.waitForFinished(120000));
        const QList<QByteArray> linhas = p.readAllStandardOutput().split('\n');
        ASSERT_TRUE(linhas.contains("fim"));
        for (const QByteArray& l : linhas)
            if (!l.isEmpty() && l != "fim") codigos << l.toInt();
    }
    ASSERT_EQ(codigos.size(), 2 * PorCaixa);
    const QSet<int> distintos(codigos.begin(), codigos.end());
    EXPECT_EQ(distintos.size(), 2 * PorCaixa);
    EXPECT_EQ(registros(), 2 * PorCaixa);
    for (int c : distintos) {
        RegConsultaCheque r;
        EXPECT_TRUE(LeiaConsulta(c, r));
    }
}

TEST_F(ConsultaExternaTeste, SenhaDasConfiguracoesEAMasterDaEstacaoComPausaAposTresErros) {
    using R = AcessoConfigConsulta::Resultado;
    RelogioFixo relogioTeste(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    instaleRelogio(&relogioTeste);
    AcessoConfigConsulta acesso;
    // Without a master password the settings stay closed, whatever is typed.
    EXPECT_EQ(acesso.confira(QStringLiteral("70392")), R::Recusada);
    estacao.escreva(QStringLiteral("CONFIG.INI"), "[Sistema - Configuracoes Gerais]\r\nSenhaMaster=" +
                                                      EmbaralheTextoComControleLargo(QStringLiteral("MESTRE9"), 0).toLatin1() + "\r\n");
    acesso = AcessoConfigConsulta();
    EXPECT_EQ(acesso.confira(QStringLiteral("X")), R::Recusada);
    EXPECT_EQ(acesso.confira(QStringLiteral("Y")), R::Recusada);
    EXPECT_EQ(acesso.confira(QStringLiteral("MESTRE9")), R::Aceita);
    // A right password starts the count again.
    EXPECT_EQ(acesso.confira(QStringLiteral("Z")), R::Recusada);
    EXPECT_EQ(acesso.confira(QStringLiteral("Z")), R::Recusada);
    EXPECT_EQ(acesso.confira(QStringLiteral("Z")), R::Esgotada);
    EXPECT_EQ(ultimoTexto(), QStringLiteral("Número máximo de tentativas atingido!"));
    // Then even the right one waits for the pause.
    EXPECT_EQ(acesso.confira(QStringLiteral("MESTRE9")), R::Recusada);
    relogioTeste.avance(AcessoConfigConsulta::PausaMs);
    EXPECT_EQ(acesso.confira(QStringLiteral("MESTRE9")), R::Aceita);
    instaleRelogio(nullptr);
}

TEST_F(ConsultaExternaTeste, ConfiguracoesGuardamASenhaEmbaralhadaSoParaOUsuarioDaCaixa) {
    QString mensagem;
    EXPECT_EQ(ValideConfigConsulta(QStringLiteral("H"), QStringLiteral("1289"), QStringLiteral("U"), QStringLiteral("SS"), mensagem),
              QStringLiteral("Config_Usuario"));
    EXPECT_EQ(mensagem, QStringLiteral("Nome de usuário inválido."));
    EXPECT_EQ(ValideConfigConsulta(QStringLiteral("H"), QStringLiteral("1289"), QStringLiteral("UU"), QStringLiteral("S"), mensagem),
              QStringLiteral("Config_Senha"));
    EXPECT_EQ(mensagem, QStringLiteral("Senha inválido."));
    EXPECT_EQ(ValideConfigConsulta(QStringLiteral(" "), QStringLiteral("1289"), QStringLiteral("UU"), QStringLiteral("SS"), mensagem),
              QStringLiteral("Config_Host"));
    EXPECT_EQ(ValideConfigConsulta(QStringLiteral("H"), QStringLiteral("0"), QStringLiteral("UU"), QStringLiteral("SS"), mensagem),
              QStringLiteral("Config_Port"));
    const QByteArray arquivo = estacao.leia(QStringLiteral("DATA/W6169256/CONSCQCONFIG.INI"));
    EXPECT_FALSE(arquivo.contains("SEGREDO"));
    EXPECT_EQ(QFile::permissions(ArquivoConfigConsulta()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    ConfigConsultaExterna c;
    ASSERT_TRUE(CarregueConfigConsulta(c));
    EXPECT_EQ(c.senha, QStringLiteral("SEGREDO"));
}

}  // namespace

namespace consulta_externa_escolha {

// Code 0 opens the employees' pick list; the one chosen (row 7 of a list read from the station)
// fills the code, and cancelling clears it.
class OperadorEscolhas final : public Operador {
public:
    OperadorEscolhas() { instaleOperador(this); }
    ~OperadorEscolhas() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& p) override {
        listas << p.botoes;
        if (p.tipo != TipoPedido::Escolha) return {mrOk, {}};
        for (int i = 0; i < p.botoes.size(); ++i)
            if (p.botoes[i].startsWith(escolher)) return {i, {}};
        return {-1, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
    QString escolher;
    QList<QStringList> listas;
};

TEST(ConsultaExternaEscolha, CodigoVazioAbreAListaDeFuncionarios) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    InstaleCadastroFuncionarios();
    OperadorEscolhas operadorTeste;
    ConsultaChequeExterna t(1, 1);
    operadorTeste.escolher = QStringLiteral("002 - ");
    t.codFuncionario.clear();
    EXPECT_TRUE(t.saiaFuncionario());
    EXPECT_EQ(t.codFuncionario, QStringLiteral("002"));
    EXPECT_EQ(t.funcionarioNome, QStringLiteral("GERENTE DEMO"));
    ASSERT_EQ(operadorTeste.listas.size(), 1);
    // A code of nobody: the list again; cancelled, the code is cleared.
    operadorTeste.escolher = QStringLiteral("nenhum");
    t.codFuncionario = QStringLiteral("99");
    EXPECT_FALSE(t.saiaFuncionario());
    EXPECT_TRUE(t.codFuncionario.isEmpty());
    EXPECT_EQ(operadorTeste.listas.size(), 2);
    instaleCadastroFuncionarios(nullptr);
}

}  // namespace consulta_externa_escolha
