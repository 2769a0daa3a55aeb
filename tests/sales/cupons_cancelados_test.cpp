// The justification of a cancelled document (the dialog's checks, the special password, the
// pending entries of this machine) and the justified cancellations read back: the cash report's
// section, the shift export's lines (that shift's only) and the reason of one coupon's
// cancellation.
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupons_cancelados.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/funcionarios.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/config_vendas.h"
#include "sales/frmvendas_cancelamentocupom.h"
#include "sales/venda_teste.h"
#include "support/janelas.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"

namespace {

class CuponsCancelados : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    }
    void cancelado(int32_t cupom, int32_t caixa, int32_t responsavel, const char* valor, const char* motivo,
                   const char* obs = "") {
        CupomCancelado c;
        c.responsavelCodigoPemu = responsavel;
        c.terminal = 3;
        c.dataHora = Valor::deInteiro(63800000000);
        c.numeroSerieECF = QStringLiteral("BE0911");
        c.cupom = cupom;
        c.caixa = caixa;
        c.valor = TextoToValor(QString::fromLatin1(valor));
        c.motivo = QString::fromUtf8(motivo);
        c.observacao = QString::fromUtf8(obs);
        c.clienteNome = QString(60, 'A');
        c.cpfCnpj = QStringLiteral("123.456.789-09");
        c.nomeMaquina = QStringLiteral("CAIXA3");
        ASSERT_TRUE(RegistreCupomCancelado(c));
    }
    DocumentoCancelado documento(int32_t cupom = 31) {
        DocumentoCancelado d;
        d.cupom = cupom;
        d.caixa = 300;
        d.numero = 77;
        d.valor = TextoToValor(QStringLiteral("1.012,50"));
        return d;
    }
    void cupomMain(int32_t chave, int32_t coo) {
        sqlServidor({QStringLiteral("INSERT INTO CUPOM_MAIN (INDEXFIELD, NUMERO_COO, TOTAL, COD_CAIXA, CLIENTE_COD, "
                                    "CLIENTE_CODPEMU) VALUES (%1, %2, 8.5, 300, -1, -1)")
                         .arg(chave)
                         .arg(coo)});
    }
    QStringList pendentes() {
        QStringList r;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("SELECT INDEXFIELD_CUPOM_MAIN, NOME_MAQUINA FROM CUPOM_CANCELADO_PEN ORDER BY 1"));
        if (q->abra())
            for (; !q->eof(); q->proximo())
                r << QString::number(q->campo("INDEXFIELD_CUPOM_MAIN").inteiro()) + ' ' +
                         q->campo("NOME_MAQUINA").texto().trimmed();
        return r;
    }
    // The manager justifies the next dialog with the first reason.
    void gerenteJustifica() {
        operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [](QDialog& d) {
            CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
            c.digiteCodVendedor("2");
            c.CodVendedorExit();
            c.digiteSenha("4321");
            c.Ok();
            EXPECT_TRUE(c.confirmado());
            return c.confirmado() ? 1 : 2;
        });
    }
};

TEST_F(CuponsCancelados, TheDialogsChecksAndTheirMessages) {
    using C = CancelamentoCupom::Campo;
    const QString aferidor = QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor.");
    const QString semCodigo = QStringLiteral("Informe seu código de identificação!");
    struct Caso {
        const char* codigo;
        const char* senha;
        const char* cpf;
        int32_t aferidor;
        QStringList mensagens;
        C foco;
    } casos[] = {
        {"", "", "", 0, {semCodigo}, C::CodVendedor},
        {"99", "4321", "", 0, {"Código inválido!", semCodigo}, C::CodVendedor},
        {"2", "", "", 0, {"Informa a senha!"}, C::Senha},
        {"2", "1111", "", 0, {"Senha do(a) funcionário(a) inválida!"}, C::Senha},
        {"1", "4321", "", 0, {"Senha do(a) funcionário(a) inválida!"}, C::Senha},
        {"2", "4321", "123.456.789-00", 0, {"CPF/CNPJ inválido!", "CPF/CNPJ Inválido!"}, C::CpfCnpj},
        {"3", "x", "", 3, {aferidor, semCodigo}, C::CodVendedor},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo + std::string("/") + caso.senha + "/" + caso.cpf);
        configVendas().CodigoFuncionarioAferidor = caso.aferidor;
        for (const QString& m : caso.mensagens) espereMensagem(m);
        const qsizetype antes = mensagens().size();
        CancelamentoCupom c(documento(), -1, {}, CarregueMotivosCancelamento(), 5);
        c.digiteCodVendedor(QString::fromLatin1(caso.codigo));
        c.CodVendedorExit();
        c.digiteSenha(QString::fromLatin1(caso.senha));
        c.digiteCpfCnpj(QString::fromLatin1(caso.cpf));
        c.CpfCnpjExit();
        c.Ok();
        EXPECT_EQ(mensagens().mid(antes), caso.mensagens);
        EXPECT_FALSE(c.fechado());
        EXPECT_EQ(c.foco(), caso.foco);
    }
    configVendas().CodigoFuncionarioAferidor = 0;
    EXPECT_EQ(ReturnMotivoCancelamento(31), "") << "nothing is recorded while a check fails";

    // All good: the row as typed, the name cut at 50, the CPF by its digits, the receipt.
    CancelamentoCupom c(documento(), -1, {}, CarregueMotivosCancelamento(), 0);
    EXPECT_EQ(c.textoBtnOk(), "Tecle F2 para prosseguir...");
    EXPECT_EQ(c.lblValorCF(), "1.012,50");
    c.digiteCodVendedor("2");
    c.CodVendedorExit();
    EXPECT_EQ(c.CodVendedor(), "002");
    EXPECT_EQ(c.NomeFuncionario(), "GERENTE DEMO");
    c.digiteSenha("4321");
    c.escolhaMotivo(c.motivos().indexOf("VENDA INCORRETA DE PRODUTOS"));
    c.digiteObs("  troca de bico ");
    c.digiteNomeCliente(QString(60, 'b'));
    c.digiteCpfCnpj("52998224725");
    c.CpfCnpjExit();
    EXPECT_EQ(c.lblCpfCnpj(), "CPF do cliente :");
    EXPECT_EQ(c.CpfCnpj(), "529.982.247-25");
    c.Ok();
    EXPECT_TRUE(c.confirmado());
    EXPECT_EQ(ReturnMotivoCancelamento(31), "VENDA INCORRETA DE PRODUTOS (TROCA DE BICO)");
    QStringList linhas;
    ExporteCuponsCancelados(300, linhas);
    ASSERT_EQ(linhas.size(), 1);
    const QStringList campos = linhas[0].mid(4).split(QStringLiteral("þþ"));
    ASSERT_EQ(campos.size(), 18);
    EXPECT_EQ(campos[2], "1002");
    EXPECT_EQ(campos[16], QString(50, 'B'));
    EXPECT_EQ(campos[17], "52998224725");
    ASSERT_FALSE(c.comprovante().isEmpty());
    EXPECT_TRUE(c.comprovante().join('|').contains("CPF/CNPJ CONSUMIDOR(A): 52998224725"));
}

// A sale the recovery cancelled before any document was issued for it names no number and asks
// nobody to retain a document that does not exist; one with its document names it.
TEST_F(CuponsCancelados, ASaleWithoutADocumentIsJustifiedAsOne) {
    const struct {
        int32_t numero;
        const char* titulo;
        const char* aviso;
        const char* linhaDFe;
        const char* linhaECF;
    } casos[] = {
        {77, "  Cancelamento do documento fiscal nº 77     Valor R$ : 1.012,50",
         "O documento fiscal cancelado deve ser retido, ou seja, não pode ser entregue ao cliente.",
         "Nº DOCUMENTO   : 77", "Nº CUPOM FISCAL: 77"},
        {0, "  Cancelamento de venda sem documento fiscal emitido     Valor R$ : 1.012,50",
         "Nenhum documento fiscal foi emitido para esta venda: não há documento a ser retido.",
         "Nº DOCUMENTO   : SEM DOCUMENTO FISCAL", "Nº CUPOM FISCAL: SEM DOCUMENTO FISCAL"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        DocumentoCancelado d = documento();
        d.numero = caso.numero;
        const CancelamentoCupom c(d, -1, {}, CarregueMotivosCancelamento(), 0);
        EXPECT_EQ(c.semDocumento(), caso.numero == 0);
        EXPECT_EQ(c.titulo(), QString::fromUtf8(caso.titulo));
        ASSERT_FALSE(c.avisos().isEmpty());
        EXPECT_EQ(c.avisos().first(), QString::fromUtf8(caso.aviso));
        for (const bool dfe : {true, false}) {
            const QStringList l = MonteComprovanteCancelamento(48, dfe, caso.numero, d.valor, QStringLiteral("DESISTENCIA"),
                                                               {}, {}, {}, QStringLiteral("GERENTE"), QStringLiteral("POSTO"));
            EXPECT_TRUE(l.join('|').contains(QString::fromUtf8(dfe ? caso.linhaDFe : caso.linhaECF))) << l.join('\n').toStdString();
        }
    }
}

TEST_F(CuponsCancelados, TheSpecialPasswordIsAskedOnceAndAnAuthorisedEmployeeNeedsNoPassword) {
    OpcoesCancelamento opcoes;
    opcoes.SenhaEspecial = QStringLiteral("ABC");
    // The employee who authorised the cancellation arrives identified, his password never shown.
    CancelamentoCupom c(documento(), 1002, opcoes, CarregueMotivosCancelamento(), 9);
    EXPECT_EQ(c.textoBtnOk(), "Tecle F11 para prosseguir...");
    EXPECT_EQ(c.CodVendedor(), "002");
    EXPECT_EQ(c.NomeFuncionario(), "GERENTE DEMO");
    EXPECT_EQ(c.Senha(), "");
    c.Ok();
    EXPECT_TRUE(c.painelSenhaVisivel());
    EXPECT_FALSE(c.fechado());
    c.Ok();  // ignored while the panel is up
    EXPECT_FALSE(c.fechado());
    espereMensagem("Senha incorreta!");
    c.digiteSenhaEspecial("xyz");
    c.SenhaEspecialOk();
    EXPECT_TRUE(c.painelSenhaVisivel());
    c.digiteSenhaEspecial("abc");
    c.SenhaEspecialOk();
    EXPECT_FALSE(c.painelSenhaVisivel());
    EXPECT_TRUE(c.confirmado());
    EXPECT_EQ(ReturnMotivoCancelamento(31), "CONSUMIDOR DESISTIU DA COMPRA");

    // Another employee typed over him must give his own password.
    CancelamentoCupom outro(documento(32), 1002, {}, CarregueMotivosCancelamento(), 0);
    outro.digiteCodVendedor("1");
    outro.CodVendedorExit();
    espereMensagem("Informa a senha!");
    outro.Ok();
    EXPECT_FALSE(outro.fechado());
}

// A wallet order refunded at the bank: its justification names the cart, goes to the named log
// and prints its receipt; no coupon row is written and the screen is never left by Esc.
TEST_F(CuponsCancelados, AWalletRefundIsJustifiedLoggedAndPrintedWithItsCart) {
    sqlServidor({QStringLiteral("CREATE TABLE CARTEIRADIGITAL_ITI_PEDIDO (INDEXFIELD VARCHAR(100) NOT NULL PRIMARY KEY, "
                                "DELETED CHAR(1) DEFAULT 'F' NOT NULL, DATAHORA_CRIACAO NUMERIC(14,0) NOT NULL, CARRINHO_ID "
                                "INTEGER NOT NULL, VALOR NUMERIC(14,2), VALOR_DESCONTO NUMERIC(14,2), VALOR_PREMIO "
                                "NUMERIC(14,2), STATUS VARCHAR(50) DEFAULT '', TRANSACAO_ID VARCHAR(100) DEFAULT '')")});
    sqlServidor({QStringLiteral("INSERT INTO CARTEIRADIGITAL_ITI_PEDIDO (INDEXFIELD, DELETED, DATAHORA_CRIACAO, CARRINHO_ID, "
                                "VALOR, STATUS, TRANSACAO_ID) VALUES ('PED1', 'F', 63800000000, 41, 1075.5, 'Cancelado', 'T1')")});
    operador_.conduza(QStringLiteral("TfrmVendas_CancelamentoCarteiraDigital"), [](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        EXPECT_TRUE(c.carteira());
        EXPECT_EQ(c.titulo(), "  Comprovante de estorno carrinho   41     Valor R$ : 1.075,50");
        EXPECT_FALSE(c.sairVisivel());
        c.Esc();
        EXPECT_FALSE(c.fechado());
        c.digiteCodVendedor("2");
        c.CodVendedorExit();
        c.digiteSenha("4321");
        c.escolhaMotivo(c.motivos().indexOf("CONSUMIDOR DESISTIU DA COMPRA"));
        c.digiteNomeCliente("maria");
        c.Ok();
        EXPECT_TRUE(c.confirmado());
        EXPECT_TRUE(c.comprovante().join('|').contains("Nº CARRINHO: 41")) << c.comprovante().join('|').toStdString();
        return c.confirmado() ? 1 : 2;
    });
    EXPECT_TRUE(JustifiqueCancelamentoPedido(-1, 41));
    const QDir log(frmMain().PastaLog);
    const QStringList arquivos = log.entryList({"ESTORNO_CARTEIRA_DIGITAL *.LOG"});
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(log.filePath(arquivos.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("TIPO = 0, COD_PERADOR = 1002, NOME_OPERADOR = GERENTE DEMO, MOTIVO = CONSUMIDOR "
                                     "DESISTIU DA COMPRA, CLINETE = MARIA, CPF/CNPJ = ;"));
    EXPECT_EQ(ReturnMotivoCancelamento(41), "");

    // An unknown cart: the failure told and logged.
    espereMensagem(QStringLiteral("Falha ao processar justificativa de cancelamento do pedido por CARTEIRA DIGITAL.\rTente "
                                  "novamente!\rSe o problema persistir, entre em contato com a administração ou com o "
                                  "responsável pela informática."));
    EXPECT_FALSE(JustifiqueCancelamentoPedido(-1, 42));
}

TEST(ComprovanteEstornoCarteira, CabecalhoPorModoEMotivoLongoEmPedacos) {
    const QString motivo = QStringLiteral("DESLIGAMENTO INDEVIDO DA MÁQUINA/QUEDA DE ENERGIA");
    const QStringList fiscal = MonteComprovanteEstornoCarteira(40, false, 41, TextoToValor("1.075,50"), motivo, "", "", "",
                                                               "GERENTE DEMO", "POSTO DEMO");
    ASSERT_GE(fiscal.size(), 6);
    EXPECT_EQ(fiscal[0].trimmed(), "INFORMAÇÕES SOBRE O ESTORNO");
    EXPECT_EQ(fiscal[2], "Nº CARRINHO: 41");
    EXPECT_EQ(fiscal[3], "VALOR R$       : 1.075,50");
    EXPECT_TRUE(fiscal[4].startsWith("MOTIVO         : DESLIGAMENTO INDEVIDO")) << fiscal[4].toStdString();
    EXPECT_EQ(fiscal[5].trimmed(), motivo.mid(31));
    const QStringList dfe = MonteComprovanteEstornoCarteira(48, true, 41, TextoToValor("10"), "X", "", "", "", "OP", "POSTO");
    EXPECT_EQ(dfe[1], "@BOLD" + CentralizeTexto("INFORMAÇÕES SOBRE O ESTORNO", 48));
    EXPECT_EQ(dfe[3].trimmed(), "Nº CARRINHO    : 41");
}

TEST_F(CuponsCancelados, PendingEntriesAreJustifiedInOrderAndLeavingKeepsThem) {
    const QString maquina = frmMain().NomeMaquina;
    frmMain().NomeMaquina = QStringLiteral("caixa d'água 3");
    for (int32_t k : {41, 42, 43}) cupomMain(k, k + 100);
    sqlServidor({"INSERT INTO CUPOM_CANCELADO_PEN (INDEXFIELD_CUPOM_MAIN, NOME_MAQUINA) VALUES (40, 'OUTRA')"});
    cancelado(41, 300, 1002, "8,50", "JA JUSTIFICADO");
    ASSERT_TRUE(RegistreCancelamentoPendente(41, -1, false));
    ASSERT_TRUE(RegistreCancelamentoPendente(42, -1, false));
    ASSERT_TRUE(RegistreCancelamentoPendente(43, -1, false));
    ASSERT_TRUE(RegistreCancelamentoPendente(44, -1, false));  // its coupon is gone
    EXPECT_EQ(pendentes(), (QStringList{"40 OUTRA", "41 CAIXA D'AGUA 3", "42 CAIXA D'AGUA 3", "43 CAIXA D'AGUA 3", "44 CAIXA D'AGUA 3"}));

    // 41 is already justified: dropped without asking; 42 justified; the operator leaves 43
    // (electronic-document mode): the run ends and 43 and 44 stay pending.
    frmMain().ModoDFeAtivo = true;
    gerenteJustifica();
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        EXPECT_EQ(c.lblNumeroCF(), "143");
        EXPECT_TRUE(c.sairVisivel());
        c.Esc();  // from the code field
        EXPECT_TRUE(c.fechado());
        return 2;
    });
    EXPECT_FALSE(ProcesseCancelamentosPendentes(-1));
    frmMain().ModoDFeAtivo = false;
    EXPECT_EQ(pendentes(), (QStringList{"40 OUTRA", "43 CAIXA D'AGUA 3", "44 CAIXA D'AGUA 3"}));
    EXPECT_EQ(ReturnMotivoCancelamento(42), "CONSUMIDOR DESISTIU DA COMPRA");

    // Next run: 43 justified, 44 (no coupon row) loses its entry and ends the run; another
    // machine's entry is never touched.
    gerenteJustifica();
    EXPECT_FALSE(ProcesseCancelamentosPendentes(-1));
    EXPECT_EQ(pendentes(), (QStringList{"40 OUTRA"}));
    EXPECT_TRUE(ProcesseCancelamentosPendentes(-1));
    frmMain().NomeMaquina = maquina;
}

// An automatic cancellation's dialog fills and confirms itself once its timer fires: the shift's
// responsible without a password and the first reason, or the seller and reason (any case) the
// sale's cancelled tab recorded; nothing is asked of the operator.
TEST_F(CuponsCancelados, AnAutomaticCancellationJustifiesItselfFromTheShiftOrTheTab) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    TurnoVenda turno;
    turno.Responsavel.Codigo = 2;
    abraTela(turno);
    cupomMain(51, 151);
    cupomMain(52, 152);
    sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL, "
                 "BLOQUEADO_PDV, VENDEDOR, CAIXA, INDEXFIELD_CUPOM, MOTIVO_CANCELAMENTO) values (71, '0', '9', 9, 0, 0, "
                 "5, 0, 1001, 300, 52, 'venda incorreta de produtos')"});
    struct Caso {
        int32_t cupom;
        const char* codigo;
        const char* motivo;
        const char* responsavel;
    } casos[] = {
        {51, "002", "CONSUMIDOR DESISTIU DA COMPRA", "1002"},
        {52, "001", "VENDA INCORRETA DE PRODUTOS", "1001"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cupom);
        operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [&caso](QDialog& d) {
            CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
            EXPECT_TRUE(c.timerCancelamentoAutomatico());
            EXPECT_FALSE(c.fechado()) << "nothing happens before the timer";
            c.Timer_CancelamentoAutomaticoTimer();
            EXPECT_FALSE(c.timerCancelamentoAutomatico());
            EXPECT_TRUE(c.automatico());
            EXPECT_EQ(c.CodVendedor(), caso.codigo);
            EXPECT_EQ(c.Senha(), "") << "no stored password is read into the field";
            EXPECT_TRUE(c.confirmado());
            return c.confirmado() ? 1 : 2;
        });
        EXPECT_TRUE(RegistreCancelamentoPendente(caso.cupom, -1, true, true));
        EXPECT_EQ(ReturnMotivoCancelamento(caso.cupom), caso.motivo);
        EXPECT_EQ(linhasServidor(QStringLiteral("select RESPONSAVEL_CANCELAMENTO_CODPEM from CUPOM_CANCELADO where "
                                                "INDEXFIELD_CUPOM = %1").arg(caso.cupom)),
                  QStringList{caso.responsavel});
    }
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(CuponsCancelados, AShiftWithoutCancellationsSaysSoAndExportsNothing) {
    QStringList lista{"velha"};
    RelacioneCuponsCancelados(100, lista, 48);
    EXPECT_EQ(lista, QStringList{CentralizeTexto(QStringLiteral("NENHUM CUPOM FOI CANCELADO"), 48)});
    ExporteCuponsCancelados(100, lista);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(ReturnMotivoCancelamento(5), "");
}

TEST_F(CuponsCancelados, TheSectionTheExportAndTheReasonOfTheShiftsRows) {
    cancelado(11, 99, 1001, "1,00", "ANTERIOR");
    cancelado(12, 100, 1002, "1.234,50", "CONSUMIDOR DESISTIU DA COMPRA", "TROCOU DE IDEIA");
    cancelado(13, 100, 7777, "10,00", "VENDA INCORRETA DE PRODUTOS");
    cancelado(14, 101, 1001, "2,00", "POSTERIOR");

    QStringList lista;
    RelacioneCuponsCancelados(100, lista, 48);
    // On 48 columns: coupon 6, operator 3, terminal 3, value 9, the reason cut at the line's end.
    const QStringList esperada{
        "CUPOM  OP. ECF  VALOR R$  MOTIVO                ",
        QString(48, '-'),
        "N/D    2   3     1234,50  CONSUMIDOR DESISTIU DA",
        "N/D    N/D 3       10,00  VENDA INCORRETA DE PRO",
        QString(48, '-'),
        "2 CUPONS          1244,50                       ",
    };
    EXPECT_EQ(lista, esperada) << lista.join('|').toStdString();

    ExporteCuponsCancelados(100, lista);
    ASSERT_EQ(lista.size(), 2) << "only the exported shift's rows, never the later shifts'";
    const QStringList campos = lista[0].mid(4).split(QStringLiteral("þþ"));
    ASSERT_EQ(campos.size(), 18) << lista[0].toStdString();
    EXPECT_EQ(campos[1], "12");
    EXPECT_EQ(campos[2], "1002");
    EXPECT_EQ(campos[13], "1234,50");
    EXPECT_EQ(campos[16], QString(50, 'A')) << "the name keeps its first 50 characters";
    EXPECT_EQ(campos[17], "12345678909");

    EXPECT_EQ(ReturnMotivoCancelamento(12), "CONSUMIDOR DESISTIU DA COMPRA (TROCOU DE IDEIA)");
    EXPECT_EQ(ReturnMotivoCancelamento(13), "VENDA INCORRETA DE PRODUTOS");
}

TEST_F(CuponsCancelados, OneCancellationIsCountedAsOneCoupon) {
    cancelado(21, 200, 1001, "5,00", "CONSUMIDOR DESISTIU DA COMPRA");
    QStringList lista;
    RelacioneCuponsCancelados(200, lista, 40);
    // On 40 columns the header's reason takes 20 (the header is not cut), the total line 16 and 24.
    const QStringList esperada{
        "CUPOM OP EC VALOR R$  MOTIVO              ",
        QString(40, '-'),
        "N/D   1  3      5,00  CONSUMIDOR DESISTI",
        QString(40, '-'),
        "1 CUPOM         5,00                    ",
    };
    EXPECT_EQ(lista, esperada) << lista.join('|').toStdString();
}

// Del of the tab screen: the dialog in its comanda form cancels the open tab with the manager,
// the reason and the shift, once; a tab another till holds is refused with its holder's name;
// the dialog reads whole on the smallest screen.
TEST_F(CuponsCancelados, TheComandaIsCancelledOnceUnderItsLock) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    opcoesPreVenda().Habilitada = true;
    sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL, "
                 "BLOQUEADO_PDV, VENDEDOR, CAIXA) values (70, '0', '8', 0, 0, 0, 5, 7, 0, 0)"});
    const QString estado = "select STATUS, VENDEDOR, CAIXA, BLOQUEADO_PDV, coalesce(MOTIVO_CANCELAMENTO, '') from DOCAUX_MAIN";

    espereDialogo("ATENÇÃO", "A CONTA-CLIENTE 8 está sendo utilizada neste momento no PDV nº 7 e NÃO poderá ser acessada!");
    EXPECT_FALSE(CanceleComanda("8", "5,00", 300));
    EXPECT_EQ(linhasServidor(estado), QStringList{"0|0|0|7|"});

    sqlServidor({"update DOCAUX_MAIN set BLOQUEADO_PDV = 0"});
    int32_t gerente = 0;
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [this, &gerente](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        EXPECT_TRUE(c.comanda());
        EXPECT_EQ(c.titulo(), "    Cancelamento da comanda nº 8     Valor R$ : 5,00");
        EXPECT_TRUE(c.sairVisivel());
        // Held by this till while the dialog is up.
        EXPECT_EQ(linhasServidor("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{QString::number(frmMain().NumeroPDV)});
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            EXPECT_LE(d.minimumSizeHint().height(), tamanho.height());
            DimensioneJanela(&d, tamanho);
            EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
            EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
            EXPECT_EQ(BotoesCortados(&d).join("; "), QString());
        }
        c.digiteCodVendedor("2");
        c.CodVendedorExit();
        c.digiteSenha("4321");
        c.digiteObs("mesa trocada");
        c.Ok();
        EXPECT_TRUE(c.confirmado());
        RegFuncionario f;
        if (ReturnFuncionario_ByIndex(f, ReturnIndexFuncionario_ByCodigo(2))) gerente = f.leia<"CODIGOPEMU">();
        return c.confirmado() ? 1 : 2;
    });
    EXPECT_TRUE(CanceleComanda("8", "5,00", 300));
    EXPECT_EQ(linhasServidor(estado),
              QStringList{QStringLiteral("9|%1|300|0|%2").arg(gerente).arg(CarregueMotivosCancelamento().value(0))});
    EXPECT_EQ(linhasServidor("select OBSERVACAO from DOCAUX_MAIN"), QStringList{"MESA TROCADA"});
    // No coupon justification is written for a comanda.
    EXPECT_EQ(linhasServidor("select count(*) from CUPOM_CANCELADO"), QStringList{"0"});

    // Cancelled already: not found again, nothing asked.
    espereMensagem("CONTA-CLIENTE passada como parâmetro NÃO foi encontrada ou não encontra-se mais PENDENTE.");
    EXPECT_FALSE(CanceleComanda("8", "5,00", 300));
    opcoesPreVenda() = OpcoesPreVenda();
}

}  // namespace
