// Opening a sale document on the simulated fiscal printer or as an electronic document: the
// header and its numbers, every refusal with its message, a printer that fails, a coupon left
// open in the printer, the fiscal day, the printer's status texts and counters.
#include "abertura_teste.h"

#include "common/calendario.h"
#include "coupon/programacao_ecf.h"
#include "printers/estado_impressora_fiscal.h"
#include "coupon/venda_aberta.h"
#include "support/bancos_servidor_teste.h"
#include "venda/reducao_z_automatica.h"

#include <QDir>

#include <stdexcept>

namespace {

TEST_F(AberturaTeste, CupomAbertoNaImpressoraComNumerosDaImpressoraNoBufferENasLinhas) {
    ASSERT_TRUE(AbrirCupom(&tela, buffer));

    // The printer: one coupon opened with the consumer's document, name and address.
    const EstadoECFSimulado e = estadoECF();
    EXPECT_EQ(e.Documento, DocumentoECF::Cupom);
    EXPECT_EQ(e.COO, 41);
    EXPECT_EQ(e.CCF, 17);
    EXPECT_EQ(comandosECF().filter("AbreCupomMFD"), QStringList{"AbreCupomMFD 52998224725|MARIA DA SILVA|Rua A, 10"});

    // The header, in memory and in the terminal's row, with the numbers the printer gave.
    const RegCupom c = buffer.cabecalho();
    EXPECT_EQ(c.chave(), 0);
    EXPECT_EQ(c.leia<"NUMERO_COO">(), 41);
    EXPECT_EQ(c.leia<"NUMERO_CCF">(), 17);
    EXPECT_EQ(c.leia<"DATA">(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(c.leia<"HORA">(), QStringLiteral("10:30"));
    EXPECT_EQ(c.leia<"COD_CAIXA">(), 7);
    EXPECT_EQ(c.leia<"CLIENTE_NOME">(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(c.leia<"CPFCNPJ">(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(c.leia<"PLACA">(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(c.leia<"ODOMETRO">(), 45120);
    EXPECT_EQ(c.leia<"CLIENTE_COD">(), -1);
    EXPECT_EQ(c.leia<"VENDEDOR_COD">(), -1);
    EXPECT_EQ(c.leia<"FORMAPG_COD">(3), -1);
    EXPECT_EQ(c.leia<"OPERADOR_CODPEMU">(), Valor::deInteiro(12));
    EXPECT_EQ(c.leia<"IE">(), Valor::deInteiro(-1));
    EXPECT_EQ(c.leia<"IDCOPIA">(), 3);
    EXPECT_EQ(c.leia<"NUMERO_SERIE_ECF">(), e.NumeroSerie);
    EXPECT_EQ(c.leia<"DATA_MOVIMENTO">(), QString::number(DataToDiaSerial(QStringLiteral("15/03/2024"))));
    EXPECT_EQ(c.leia<"NUMERO_REDUCAO">(), QStringLiteral("6"));
    RegCupom linha;
    ASSERT_TRUE(linhaAberta(linha));
    EXPECT_EQ(linha.chave(), -3);
    EXPECT_EQ(linha.leia<"NUMERO_COO">(), 41);
    EXPECT_EQ(linha.leia<"NUMERO_CCF">(), 17);
    EXPECT_EQ(linha.leia<"NUMERO_REDUCAO">(), QStringLiteral("6"));

    // The screen: number shown, selling, the indicator off at the end, the address box emptied.
    EXPECT_EQ(tela.numero, QStringLiteral("00000041"));
    EXPECT_EQ(tela.vendendo, 41);
    EXPECT_TRUE(tela.contadoresLidos);
    EXPECT_EQ(tela.indicador.last(), 0);
    EXPECT_TRUE(tela.info.isEmpty());
    EXPECT_EQ(tela.parceiroLimpo, 1);
    EXPECT_TRUE(anotador.vistos.isEmpty()) << anotador.vistos.join('\n').toStdString();
}

TEST_F(AberturaTeste, ClienteIdentificadoLevaNomeECodigoParaAImpressora) {
    tela.identificado = true;
    tela.ie = QStringLiteral("123.456.789/0001");
    configAberturaCupom().UsarNomeClienteIdentificado = true;
    configAberturaCupom().AdicionarCodigoCliente = true;
    ASSERT_TRUE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(comandosECF().filter("AbreCupomMFD"),
              QStringList{"AbreCupomMFD 52998224725|TRANSPORTES SILVA LTDA.4455|Rua A, 10"});
    const RegCupom c = buffer.cabecalho();
    EXPECT_EQ(c.leia<"CLIENTE_COD">(), 77);
    EXPECT_EQ(c.leia<"CLIENTE_CODPEMU">(), 7700);
    EXPECT_EQ(c.leia<"ASSOCIADO_COD">(), 3);
    EXPECT_EQ(c.leia<"IE">(), Valor::deInteiro(1234567890001));
}

// Every check before the printer refuses with its own message and leaves nothing open, on the
// printer or in the buffer.
TEST_F(AberturaTeste, CadaRecusaTemSuaMensagemENadaFicaAberto) {
    struct Caso {
        const char* nome;
        std::function<void(TelaAbertura&)> prepare;
        QString mensagem;  // "" : no message
        int voltasLista;
    };
    const auto fechado = [](TelaAbertura& t) {
        t.situacao.dataFechamento = "14/03/2024";
        t.situacao.horaFechamento = "22:10";
    };
    const QList<Caso> casos = {
        {"caixa inexistente", [](TelaAbertura& t) { t.situacao.encontrado = false; },
         "Informação|O caixa atual foi ENCERRADO! Vendas NÃO serão permitidas!", 0},
        {"caixa que não pôde ser lido",
         [](TelaAbertura& t) {
             t.situacao.encontrado = false;
             t.situacao.leituraFalhou = true;
         },
         "ATENÇÃO|ATENÇÃO\r\rNão foi possível ler o caixa atual no banco de dados. Vendas NÃO serão permitidas até que "
         "ele possa ser lido.\rVerifique a conexão com o banco de dados e tente novamente!",
         0},
        {"caixa encerrado", fechado,
         "Informação|O caixa atual foi ENCERRADO em 14/03/2024 às 22:10! Vendas NÃO serão permitidas!", 0},
        {"caixa em fechamento", [](TelaAbertura& t) { t.situacao.livreDeFechamento = false; }, "", 1},
        {"nome exigido",
         [](TelaAbertura& t) {
             configAberturaCupom().ExigirNomeCliente = true;
             t.cliente = "JO";
         },
         "ATENÇÃO|ATENÇÃO\r\rO sistema está configurado para EXIGIR o preenchiemnto do NOME DO CLIENTE, com pelo menos "
         "3 caracteres.\rTecle F10 para acessar a tela de identificação!",
         0},
        {"veiculo exigido",
         [](TelaAbertura& t) {
             configAberturaCupom().ExigirIdentificacaoVeiculo = true;
             t.placa = " A B ";
         },
         "ATENÇÃO|ATENÇÃO\r\rO sistema está configurado para EXIGIR a identificação do veículo abastecido (placa, "
         "prefixo, etc).\rTecle F10 para acessar a tela de identificação!",
         0},
        {"documento exigido",
         [](TelaAbertura& t) {
             configAberturaCupom().ExigirCPFCNPJ = true;
             t.cnpj = "529.982.247-26";
         },
         "ATENÇÃO|ATENÇÃO\r\rO sistema está configurado para EXIGIR o preenchimento de um CPF/CNPJ válido para o "
         "consumidor.\rTecle F10 para acessar a tela de identificação!",
         0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        tela = TelaAbertura();
        configAberturaCupom() = ConfigAberturaCupom();
        anotador.vistos.clear();
        caso.prepare(tela);
        EXPECT_FALSE(AbrirCupom(&tela, buffer));
        EXPECT_EQ(anotador.vistos, caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
        EXPECT_EQ(tela.voltasLista, caso.voltasLista);
        confiraNadaAberto();
        EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
        EXPECT_TRUE(comandosECF().filter("AbreCupom").isEmpty());
    }
    // The register being closed elsewhere while a document is open in memory: no return to the
    // list (the open sale stays on the screen).
    tela = TelaAbertura();
    tela.situacao.livreDeFechamento = false;
    buffer.BUFFER_GraveCupom(cabecalho());
    EXPECT_FALSE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(tela.voltasLista, 0);
}

// The printer refuses or does not answer at the open: the operator is told, the open button comes
// back, no header is written anywhere.
TEST_F(AberturaTeste, ImpressoraQueFalhaNaAberturaNaoDeixaDocumentoAberto) {
    struct Caso {
        const char* nome;
        ConfiguracaoFalhasECF falhas;
    };
    ConfiguracaoFalhasECF erro, mudo, papel;
    erro.erro = true;
    mudo.semResposta = true;
    papel.fimPapel = true;
    for (const Caso& caso : {Caso{"recusa", erro}, Caso{"sem resposta", mudo}, Caso{"sem papel", papel}}) {
        SCOPED_TRACE(caso.nome);
        tela = TelaAbertura();
        anotador.vistos.clear();
        falhasECF(caso.falhas);
        EXPECT_FALSE(AbrirCupom(&tela, buffer));
        EXPECT_EQ(tela.btnOpen, 1);
        EXPECT_EQ(tela.indicador.last(), 0);
        EXPECT_EQ(tela.vendendo, -1);
        EXPECT_FALSE(anotador.vistos.isEmpty());
        confiraNadaAberto();
        falhasECF(ConfiguracaoFalhasECF());
        EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
        EXPECT_EQ(estadoECF().COO, 40);
    }
}

// The open-document row cannot be written: the "ERRO EM DISCO" dialog, and nothing left in memory
// either (a sale must not go on without its rows); the printer coupon stays for the next check.
TEST_F(AberturaTeste, BufferQueNaoSeGravaNaoDeixaCabecalhoNaMemoria) {
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"CREATE EXCEPTION FALHA_TESTE 'falha injetada'"});
    TBD::libere();
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"CREATE TRIGGER F_ABERTO FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD < 0) THEN "
                     "EXCEPTION FALHA_TESTE; END"});
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_FALSE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(anotador.com("ERRO EM DISCO|").size(), 1);
    EXPECT_EQ(anotador.com("ERRO EM DISCO|Erro em disco ao criar arquivo temporário para abertura do cupom fiscal!")
                  .size(),
              1);
    confiraNadaAberto();
    EXPECT_EQ(tela.vendendo, -1);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
}

// The open header goes to the rows once, already with the printer's numbers, in one transaction:
// a header without its numbers is taken for none by every recovery, so it bought nothing.
TEST_F(AberturaTeste, OCabecalhoAbertoSeGravaUmaVezJaComOsNumerosDaImpressora) {
    TBD::libere();
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"CREATE TABLE TESTE_ABERTO (COO INTEGER)"});
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"CREATE TRIGGER T_TESTE_ABERTO FOR CUPOM_MAIN AFTER INSERT AS BEGIN IF (NEW.INDEXFIELD < 0) THEN "
                     "INSERT INTO TESTE_ABERTO (COO) VALUES (NEW.NUMERO_COO); END"});
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    ASSERT_TRUE(AbrirCupom(&tela, buffer));
    // The counting reading takes one transaction of its own.
    EXPECT_EQ(ProximaTransacaoDoServidorTeste() - antes, 2);
    EXPECT_EQ(LinhasDoServidorTeste("SELECT COO FROM TESTE_ABERTO"), QStringList{"41"});
}

// A coupon the printer opened that no row names: the header's row refused, or the printer's reply
// to the opening lost. The opening's note, synced before the printer was asked, holds its header:
// the next opening stores it as cancelled, once, with the printer's numbers, and cancels it there.
// A note without a header (an older one) leaves the coupon only cancelled on the printer.
TEST_F(AberturaTeste, CupomQueAImpressoraAbriuSemLinhaFicaGravadoComoCanceladoNaProximaAbertura) {
    enum class Como { LinhaRecusada, RespostaPerdida, NotaSemCabecalho };
    struct Caso {
        const char* nome;
        Como como;
        int gravados;
    };
    for (const Caso& caso : {Caso{"linha recusada", Como::LinhaRecusada, 1},
                             Caso{"resposta perdida", Como::RespostaPerdida, 1},
                             Caso{"nota sem cabecalho", Como::NotaSemCabecalho, 0}}) {
        SCOPED_TRACE(caso.nome);
        RodeNoServidorTeste("DELETE FROM CUPOM_MAIN");
        ajusteEstado({{"COO", "40"}, {"CCF", "16"}});
        tela = TelaAbertura();
        anotador.vistos.clear();
        switch (caso.como) {
        case Como::LinhaRecusada:
            TBD::libere();
            EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"CREATE EXCEPTION FALHA_TESTE 'falha injetada'"});
            EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                            {"CREATE TRIGGER F_ABERTO FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD < 0) THEN "
                             "EXCEPTION FALHA_TESTE; END"});
            ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
            EXPECT_FALSE(AbrirCupom(&tela, buffer));
            TBD::libere();
            EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"DROP TRIGGER F_ABERTO"});
            EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"DROP EXCEPTION FALHA_TESTE"});
            ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
            break;
        case Como::RespostaPerdida:
            // The printer opens the coupon; its answer never reaches the till.
            instalePassoComandoECFSimulado([](bool executado, const QString& comando) {
                if (executado && comando == QLatin1String("AbreCupomMFD")) throw std::runtime_error("resposta perdida");
            });
            EXPECT_FALSE(AbrirCupom(&tela, buffer));
            instalePassoComandoECFSimulado(nullptr);
            break;
        case Como::NotaSemCabecalho: {
            ASSERT_GT(InicieVendaAberta(), 0);
            QString r;
            ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
            break;
        }
        }
        ASSERT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
        ASSERT_EQ(estadoECF().COO, 41);
        confiraNadaAberto();
        // Another sale's opening first (as the screen tries it before the check): the printer's
        // coupon keeps its own header in the note.
        TelaAbertura outra;
        outra.cliente = QStringLiteral("JOAO PEREIRA");
        EXPECT_FALSE(AbrirCupom(&outra, buffer));
        ASSERT_EQ(estadoECF().COO, 41);

        EXPECT_EQ(verifiqueTravadoComLancamentos().size(), caso.gravados);
        EXPECT_EQ(LinhasDoServidorTeste("SELECT NUMERO_COO, NUMERO_CCF, COD_CAIXA, NUMERO_REDUCAO, CANCELADO, CLIENTE_NOME "
                                        "FROM CUPOM_MAIN WHERE INDEXFIELD > 0"),
                  caso.gravados ? QStringList{"41|17|7|6|T|MARIA DA SILVA"} : QStringList{});
        // Checked again, and the next opening: nothing more is stored.
        EXPECT_TRUE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
        tela = TelaAbertura();
        ASSERT_TRUE(AbrirCupom(&tela, buffer));
        EXPECT_EQ(buffer.cabecalho().leia<"NUMERO_COO">(), 43);
        EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), caso.gravados);
        ASSERT_TRUE(OPN_DeleteCupom(&buffer));
        QString r;
        ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, r), 0);
    }
}

// The opening's note cannot be written: the printer is not asked to open a coupon no note covers.
TEST_F(AberturaTeste, SemANotaDaAberturaAImpressoraNaoAbreOCupom) {
    QFile::remove(ArquivoVendaAberta());
    ASSERT_TRUE(QDir().mkpath(ArquivoVendaAberta()));
    EXPECT_FALSE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(anotador.com("Erro ao gravar a identificação da venda em").size(), 1);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_EQ(estadoECF().COO, 40);
    confiraNadaAberto();
    QDir().rmdir(ArquivoVendaAberta());
}

// Documents that are not printer coupons carry their sentinel; an electronic document never
// takes a number from the last stored coupon.
TEST_F(AberturaTeste, DocumentosSemCupomDaImpressoraLevamSuaSentinela) {
    struct Caso {
        const char* nome;
        std::function<void(TelaAbertura&)> modo;
        int32_t coo, ccf;
    };
    const QList<Caso> casos = {
        {"conta-cliente", [](TelaAbertura& t) { t.contaCliente = true; }, -1, -1},
        {"serie D", [](TelaAbertura& t) { t.serieD = true; }, -1, -9},
        {"NF-e do cupom", [](TelaAbertura& t) { t.nfe = true; }, -1, -10},
        {"NFC-e",
         [](TelaAbertura& t) {
             t.dfe = true;
             frmMain().TipoDFe = 2;
         },
         0, -65},  // no number until issued, and still an open header
        {"SAT",
         [](TelaAbertura& t) {
             t.dfe = true;
             frmMain().TipoDFe = 1;
         },
         0, -59},
        {"transposicao de estoque", [](TelaAbertura& t) { t.transposicao = true; }, 41, -900000},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        frmMain().PortaECF = QByteArray(caso.nome) == "transposicao de estoque" ? 1 : 0;
        tela = TelaAbertura();
        caso.modo(tela);
        QFile::remove(caminho(frmMain().PastaLog, "LEITURA NUMERO CUPOM FISCAL.LOG"));
        ASSERT_TRUE(OPN_DeleteCupom(&buffer));
        ASSERT_TRUE(AbrirCupom(&tela, buffer));
        RegCupom linha;
        ASSERT_TRUE(linhaAberta(linha));
        EXPECT_EQ(linha.leia<"NUMERO_COO">(), caso.coo);
        EXPECT_EQ(linha.leia<"NUMERO_CCF">(), caso.ccf);
        if (tela.dfe) {
            EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaLog, "LEITURA NUMERO CUPOM FISCAL.LOG")));
            EXPECT_TRUE(buffer.BUFFER_CupomFiscalAberto());
        }
        frmMain().TipoDFe = 0;
        if (frmMain().PortaECF > 0) {
            QString r;
            ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, r), 0);
        }
    }
}

// Without a number from the printer the last stored coupon of the terminal gives it, logged;
// an unreadable counter makes the coupon number the CCF.
TEST_F(AberturaTeste, SemNumeroDaImpressoraAssumeOUltimoCupomMaisUmERegistra) {
    frmMain().PortaECF = 0;
    abraVenda(500);
    RegCupom reg;
    ASSERT_GT(SaveCupom(caixa, buffer, nullptr, false, false, ModoGravacao::Completo, reg), 0);
    TelaAbertura semImpressora;
    ASSERT_TRUE(AbrirCupom(&semImpressora, buffer));
    EXPECT_EQ(buffer.cabecalho().leia<"NUMERO_COO">(), 501);
    EXPECT_EQ(buffer.cabecalho().leia<"NUMERO_CCF">(), 501);
    EXPECT_EQ(estadoImpressoraFiscal().DataMovimentoECF, DataToDiaSerial(QStringLiteral("15/03/2024")));
    const QStringList log = ArquivoToLista(caminho(frmMain().PastaLog, "LEITURA NUMERO CUPOM FISCAL.LOG"));
    EXPECT_EQ(log, (QStringList{"15/03/2024 - 10:30:00",
                                "    NAO FOI POSSIVEL OBTER O NUMERO DO CUPOM FISCAL ATRAVES DO ECF!",
                                "    ASSUMINDO NUMERO 501", " "}));

    // Automatic emission with a printer that does not answer: three silent readings each.
    frmMain().PortaECF = 1;
    ConfiguracaoFalhasECF mudo;
    mudo.semResposta = true;
    falhasECF(mudo);
    anotador.vistos.clear();
    EXPECT_EQ(ReturnNumeroCupomEA(), 501);
    EXPECT_EQ(ReturnNumeroCCF(), 500 - 1000 + 1);
    EXPECT_EQ(ArquivoToLista(caminho(frmMain().PastaLog, "LEITURA NUMERO CCF.LOG")).value(1),
              QStringLiteral("    EMISSAO AUTOMATICA: NAO FOI POSSIVEL OBTER O NUMERO DO CCF ATRAVES DO ECF!"));
    falhasECF(ConfiguracaoFalhasECF());
    EXPECT_EQ(ReturnNumeroCupomEA(), 40);
    EXPECT_EQ(ReturnNumeroCCF(), 16);
}

TEST_F(AberturaTeste, NumeroDoDocumentoSemImpressoraLimpoDeCaracteresNulos) {
    frmMain().PortaECF = 0;
    tela.numDoc = QString(" 00") + QChar(0) + "123" + QChar(0) + ' ';
    EXPECT_EQ(ReturnNumeroCupom(&tela), 123);
    tela.numero = "00000077";
    EXPECT_EQ(ReturnNumeroCupom(&tela), 77);
}

// A coupon left open in the printer: asked, cancelled, the buffer cleared; refused: kept.
TEST_F(AberturaTeste, CupomTravadoNaImpressoraCanceladoComConsentimento) {
    EXPECT_TRUE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
    EXPECT_TRUE(anotador.vistos.isEmpty());

    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    abraVenda(41);
    anotador.respostas = {mrCancel};
    EXPECT_FALSE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
    EXPECT_EQ(anotador.com("A impressora fiscal está bloqueada com um cupom que não foi corretamente finalizado").size(), 1);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    EXPECT_TRUE(CupomAbertoExiste());

    anotador.vistos.clear();
    EXPECT_TRUE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_FALSE(comandosECF().filter("CancelaCupom").isEmpty());
    confiraNadaAberto();
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 0);
    const QStringList mensal = ArquivoToLista(caminho(frmMain().PastaLog, "03-2024.LOG"));
    EXPECT_EQ(mensal.filter("VENDAS_MAIN: Impressora TRAVADA no momento da abertura de um novo cupom fiscal.").size(), 1);

    // The next opening goes through.
    tela = TelaAbertura();
    EXPECT_TRUE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(buffer.cabecalho().leia<"NUMERO_COO">(), 43);
}

// The stuck coupon is this till's own open document: it is stored as the cancelled coupon it is,
// not only dropped with its rows.
TEST_F(AberturaTeste, CupomTravadoQueEraODocumentoAbertoFicaGravadoComoCancelado) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    QString coo;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
    abraVenda(TextoToInteiro(coo.trimmed()));
    // Its entry goes to the register through the steps the caller handed in, without value.
    const QList<RegCupom> lancados = verifiqueTravadoComLancamentos();
    ASSERT_EQ(lancados.size(), 1);
    EXPECT_EQ(lancados[0].leia<"NUMERO_COO">(), TextoToInteiro(coo.trimmed()));
    EXPECT_TRUE(lancados[0].leia<"TOTAL">().zero());
    EXPECT_EQ(conte(QStringLiteral("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0 AND CANCELADO = 'T' AND "
                                   "NUMERO_COO = %1").arg(coo.trimmed())),
              1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 1);
}

// A printer that refuses the cancellation of the stuck coupon: the error is shown, the answer is
// false and the buffer is kept (the status text alone says nothing of the coupon).
TEST_F(AberturaTeste, CupomTravadoQueNaoSeCancelaMantemOBuffer) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    abraVenda(41);
    ConfiguracaoFalhasECF erro;
    erro.falharNoComando = 5;  // the state, the coupon's number, the voucher close, the state again, then the cancel
    falhasECF(erro);
    EXPECT_FALSE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
    falhasECF(ConfiguracaoFalhasECF());
    EXPECT_TRUE(comandosECF().contains("CancelaCupom"));
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    EXPECT_EQ(anotador.com("Não foi possível cancelar o cupom fiscal bloqueado na ECF! ").size(), 1);
    EXPECT_TRUE(CupomAbertoExiste());
    EXPECT_EQ(buffer.itens().size(), 5);
}

// Only the printer of model 3 opens its fiscal day; the layer has no branch of its own for that
// model, so its answers are empty and the day counts as opened.
TEST_F(AberturaTeste, DiaFiscalSoNoModeloQueOExige) {
    EXPECT_TRUE(ECF_AbraDiaFiscal(&tela));
    EXPECT_TRUE(comandosECF().isEmpty());
    frmMain().ModeloECF = 3;
    EXPECT_TRUE(ECF_AbraDiaFiscal(&tela));
    EXPECT_EQ(tela.btnOpen, 0);
    frmMain().ModeloECF = ModeloECFCupom::BemaFI32;
}

// Each status fragment shows its message; the answer is false unless only the cancellation
// notice was found; the electronic-document mode reads nothing.
TEST_F(AberturaTeste, TextosDeStatusDaImpressora) {
    struct Caso {
        const char* status;
        QStringList mensagens;
        bool ok;
    };
    const Caso casos[] = {
        {"", {}, true},
        {"tudo certo", {}, true},
        {"cancelamento nao permitido", {"|ATENÇÃO: Cancelamento não permitido!"}, true},
        {"COMANDO NAO EXECUTADO", {"|ATENÇÃO: Comando não executado!"}, false},
        {"Erro: impressora off-line", {"|ERRO: IMPRESSORA OFF-LINE!"}, false},
        {"TIME-OUT DE 10s", {"|TIME-OUT DE 10S"}, false},
        {"POUCO PAPEL/FIM DE PAPEL", {"|ERRO: Impressora sem papel ou papel no fim. Faça a substituição da bobina!"}, false},
        {"MF: 10% RELOGIO: 10:00", {"Informação|MF: 10% RELOGIO: 10:00", "Informação|MF: 10% RELOGIO: 10:00"}, false},
        {"X-NAO FEZ REDUCAO", {"|ERRO: Emita Redução Z!"}, false},
        {"erro-22", {"ATENÇÃO|ERRO-22"}, false},
        {"^ DIA ENCERRADO", {"|ERRO: Dia encerrado!", "ATENÇÃO|^ DIA ENCERRADO"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status);
        anotador.vistos.clear();
        tela.comandoNaoExecutado = 0;
        EXPECT_EQ(ECF_TrateRetorno(c.status, &tela), c.ok);
        QStringList vistos;
        for (const QString& v : anotador.vistos) vistos << (v.startsWith("Informação|") || v.startsWith("ATENÇÃO|")
                                                                ? v
                                                                : v.mid(v.indexOf('|')));
        EXPECT_EQ(vistos, c.mensagens);
        EXPECT_EQ(tela.comandoNaoExecutado, QByteArray(c.status) == "COMANDO NAO EXECUTADO" ? 2 : 0);
    }
    tela.dfe = true;
    anotador.vistos.clear();
    EXPECT_TRUE(ECF_TrateRetorno("COMANDO NAO EXECUTADO", &tela));
    EXPECT_TRUE(anotador.vistos.isEmpty());
}

TEST_F(AberturaTeste, SubtotalDaImpressoraOuSomadoDosItens) {
    QString r;
    ASSERT_EQ(ImpFiscal_AbreCupom(1, "", "", "", r), 0);
    ASSERT_EQ(ImpFiscal_VendeItemValores(1, "1", "OLEO", "01", Valor::deInteiro(2), Valor::deInteiro(6),
                                         Valor::deInteiro(12), Valor(), Valor(), "UN", 0, r),
              0);
    abraVenda(41);
    RegCupomProduto cancelado = item(6);
    cancelado.grave<"CANCELADO">(true);
    buffer.BUFFER_AddProduto(cancelado);
    EXPECT_EQ(ReturnSubTotalCupom(&tela, &buffer), Valor::deInteiro(12));
    EXPECT_EQ(tela.subTotalMostrado, Valor::deInteiro(-1));
    configAberturaCupom().SubTotalLocal = true;
    EXPECT_EQ(ReturnSubTotalCupom(&tela, &buffer), Valor::deInteiro(60));
    EXPECT_EQ(tela.subTotalMostrado, Valor::deInteiro(60));
}

TEST_F(AberturaTeste, ContadoresDaImpressoraOuDoDia) {
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    ECF_AtualizeContadores();
    // The printer's day is not open yet: today, not valid; five reductions done: the sixth next.
    EXPECT_FALSE(estadoImpressoraFiscal().DataMovimentoECFValida);
    EXPECT_EQ(estadoImpressoraFiscal().DataMovimentoECF, ReturnDiaSerialHoje());
    EXPECT_TRUE(estadoCupom().NumeroReducaoECFValida);
    EXPECT_EQ(estadoCupom().NumeroReducaoECF, 6);
    ajusteEstado({{"CRZ", "0"}, {"DataMovimento", "14/03/2024"}});
    ECF_AtualizeContadores();
    EXPECT_TRUE(estadoImpressoraFiscal().DataMovimentoECFValida);
    EXPECT_EQ(estadoImpressoraFiscal().DataMovimentoECF, DataToDiaSerial(QStringLiteral("14/03/2024")));
    EXPECT_FALSE(estadoCupom().NumeroReducaoECFValida);
    EXPECT_EQ(estadoCupom().NumeroReducaoECF, 0);
    frmMain().PortaECF = 0;
    estadoCupom().NumeroReducaoECF = 9;
    ECF_AtualizeContadores();
    EXPECT_TRUE(estadoImpressoraFiscal().DataMovimentoECFValida);
    EXPECT_EQ(estadoImpressoraFiscal().DataMovimentoECF, ReturnDiaSerialHoje());
    EXPECT_EQ(estadoCupom().NumeroReducaoECF, 9);
}

// Without a fiscal printer the movement day is the sale's own: a sale begun while the clock read
// the next day and closed after the clock was put back is dated, movement day and all, at its
// closing; the next sale, opened on the same screen, takes the day the clock reads then.
TEST_F(AberturaTeste, SemImpressoraODiaDoMovimentoEODaPropriaVenda) {
    EstadoMain& m = frmMain();
    m.PortaECF = 0;
    m.TipoDFe = 2;
    tela.dfe = true;
    const QString dia31 = QString::number(DataToDiaSerial(QStringLiteral("31/12/2026")));
    relogio_.ajuste(QDateTime(QDate(2027, 1, 1), QTime(0, 2)));
    ASSERT_TRUE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(buffer.cabecalho().leia<"DATA_MOVIMENTO">(), QString::number(DataToDiaSerial(QStringLiteral("01/01/2027"))));
    relogio_.ajuste(QDateTime(QDate(2026, 12, 31), QTime(23, 58)));
    RegCupom fechado = buffer.cabecalho();
    DateCupomAgora(fechado);
    EXPECT_EQ(fechado.leia<"DATA">(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(fechado.leia<"HORA">(), QStringLiteral("23:58"));
    EXPECT_EQ(fechado.leia<"DATA_MOVIMENTO">(), dia31);
    ASSERT_TRUE(OPN_DeleteCupom(&buffer));
    ASSERT_TRUE(AbrirCupom(&tela, buffer));
    EXPECT_EQ(buffer.cabecalho().leia<"DATA">(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(buffer.cabecalho().leia<"DATA_MOVIMENTO">(), dia31) << "the screen kept no day of its own";
    RegCupom linha;
    ASSERT_TRUE(linhaAberta(linha));
    EXPECT_EQ(linha.leia<"DATA_MOVIMENTO">(), dia31);
    m.TipoDFe = 0;
}

TEST_F(AberturaTeste, CaixaSoVendeNoDiaDaAbertura) {
    const QString mensagem = "ATENÇÃO - VENDA NÃO AUTORIZADA|O caixa em utilização deve registrar APENAS as "
                             "vendas\rrealizadas no dia \"14/03/2024\".\r\rInforme-se com o(a) gerente como proceder.";
    struct Caso {
        const char* nome;
        bool opcao;
        const char* abertura;
        int32_t limite;
        bool encontrado, marcador, automatica, esperado;
    };
    const int32_t ontem = DataToDiaSerial(QStringLiteral("14/03/2024"));
    const Caso casos[] = {
        {"opcao desligada", false, "14/03/2024", 0, true, false, false, true},
        {"aberto hoje", true, "15/03/2024", 0, true, false, false, true},
        {"aberto ontem", true, "14/03/2024", 0, true, false, false, false},
        {"dentro do limite", true, "14/03/2024", ontem, true, false, false, true},
        {"fora do limite", true, "14/03/2024", ontem + 1, true, false, false, false},
        {"caixa sem registro", true, "14/03/2024", 0, false, false, false, true},
        {"marcador", true, "14/03/2024", 0, true, true, false, true},
        {"emissao automatica", true, "14/03/2024", 0, true, false, true, true},
    };
    class TelaDia : public TelaAbertura {
    public:
        bool emissaoAutomaticaFechamento() const override { return automatica; }
        bool automatica = false;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        configAberturaCupom().VendasNoDiaDoCaixa = c.opcao;
        TelaDia t;
        t.automatica = c.automatica;
        t.situacao.encontrado = c.encontrado;
        t.situacao.dataAbertura = c.abertura;
        const QString marcador = caminho(frmMain().PastaDados, "W61692231C.DAT");
        if (c.marcador) GraveArquivoTexto(marcador, "1");
        else QFile::remove(marcador);
        anotador.vistos.clear();
        EXPECT_EQ(VerifiqueDiaDoCaixa(&t, 7, c.limite), c.esperado);
        EXPECT_EQ(anotador.vistos, c.esperado ? QStringList() : QStringList{mensagem});
    }
}

// A Z reduction the printer made by itself on the last sales day: the pending fuelings are sold,
// the day's records written.
TEST_F(AberturaTeste, ReducaoZFeitaPelaImpressoraProcessaODia) {
    frmMain().PortaECF = 0;
    abraVenda(500);
    RegCupom reg;
    ASSERT_GT(SaveCupom(caixa, buffer, nullptr, false, false, ModoGravacao::Completo, reg), 0);
    const int32_t diaVendas = DataToDiaSerial(QStringLiteral("15/03/2024"));
    GraveArquivoTexto(caminho(frmMain().PastaDados, "BICOS.DAT"), QString());
    estadoImpressoraFiscal().DataMovimentoECF = diaVendas + 1;
    estadoCupom().NumeroReducaoECF = 8;
    QStringList feito;
    int32_t diaZ = diaVendas - 1;
    ServicosReducaoZAutomatica s;
    s.automacaoAtiva = [] { return true; };
    s.abastecimentosPendentes = [] { return 2; };
    s.ultimaReducaoZ = [&](int32_t& dia) {
        dia = diaZ;
        return true;
    };
    s.apagueCaixaEmFechamento = [&] { feito << "caixa"; };
    s.emitaCuponsPendentes = [&] {
        feito << "cupons";
        return true;
    };
    s.graveEncerrantes = [&](int32_t dia, int32_t z) { feito << QString("encerrantes %1 %2").arg(dia - diaVendas).arg(z); };
    s.graveEstoqueFinal = [&](int32_t dia) { feito << QString("estoque %1").arg(dia - diaVendas); };
    s.registreReducaoZ = [&](int32_t dia, int motivo) {
        feito << QString("reducao %1 %2").arg(dia - diaVendas).arg(motivo);
        diaZ = dia;
    };
    s.gereArquivoMovimento = [&](int32_t dia) { feito << QString("movimento %1").arg(dia - diaVendas); };
    EXPECT_TRUE(ProcesseReducaoZAutomatica(s));
    EXPECT_EQ(feito, (QStringList{"caixa", "cupons", "encerrantes 0 7", "estoque 0", "reducao 0 30", "movimento 0"}));
    EXPECT_EQ(anotador.com("A redução Z do dia 15/03/2024 foi emitida automaticamente pelo ECF").size(), 1);

    // The day already has its Z record, or the movement day moved two days: nothing to do.
    feito.clear();
    EXPECT_FALSE(ProcesseReducaoZAutomatica(s));
    diaZ = diaVendas - 1;
    estadoImpressoraFiscal().DataMovimentoECF = diaVendas + 2;
    EXPECT_FALSE(ProcesseReducaoZAutomatica(s));
    // The pending fuelings cannot be sold: the warning and false.
    estadoImpressoraFiscal().DataMovimentoECF = diaVendas + 1;
    s.emitaCuponsPendentes = [] { return false; };
    anotador.vistos.clear();
    EXPECT_FALSE(ProcesseReducaoZAutomatica(s));
    EXPECT_EQ(anotador.com("NÃO foi possível realizar a venda dos abastecimentos pendentes").size(), 1);
    EXPECT_EQ(feito, QStringList{"caixa"});
    // Without steps: nothing to do.
    EXPECT_FALSE(ProcesseReducaoZAutomatica({}));
}

TEST_F(AberturaTeste, ComprovanteNetPointsComoRelatorioGerencial) {
    ImprimaComprovanteNetPoints(QString());
    EXPECT_TRUE(comandosECF().isEmpty());
    ImprimaComprovanteNetPoints("NETPOINTS\r\nPONTOS: 120\r\n");
    const QStringList impresso = [] {
        QStringList r;
        QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        if (f.open(QIODevice::ReadOnly))
            for (const QString& l : QString::fromLatin1(f.readAll()).split("\r\n"))
                if (l.startsWith("IMP ")) r << l.mid(4).trimmed();
        return r;
    }();
    EXPECT_TRUE(impresso.contains("NETPOINTS"));
    EXPECT_TRUE(impresso.contains("PONTOS: 120"));
}

// After the day's Z the model-11 printer is set back to truncation, once; a refusal is answered
// false, the Z standing.
TEST_F(AberturaTeste, AposAReducaoZAImpressoraVoltaATruncarUmaVez) {
    ajusteEstado({{"Truncamento", "N"}});
    EXPECT_TRUE(ProgrameImpressoraFiscalAposReducaoZ());
    EXPECT_TRUE(estadoECF().Truncamento);
    EXPECT_EQ(comandosECF().filter("ProgramaTruncamento").size(), 1);
    ajusteEstado({{"Truncamento", "N"}});
    ConfiguracaoFalhasECF erro;
    erro.erro = true;
    falhasECF(erro);
    EXPECT_FALSE(ProgrameImpressoraFiscalAposReducaoZ());
    EXPECT_FALSE(estadoECF().Truncamento);
    falhasECF(ConfiguracaoFalhasECF());
}

}  // namespace
