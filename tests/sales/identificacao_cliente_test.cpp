// The customer identification of a sale: a customer found by code, by CPF and by plate reaches
// the sales screen with his special prices; the checks keep a bad identification off it.
#include "sales/venda_teste.h"
#include "support/janelas.h"

#include "common/acesso_funcionarios.h"
#include "common/campos.h"
#include "common/erro.h"
#include "common/texto.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/senha_protegida.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "dfe/fila/dfe_log.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/precos/precos_especiais.h"
#include "sales/cliente/autorizacao_cliente.h"
#include "sales/cliente/frmcadastrarcliente_pemugas.h"
#include "sales/cliente/identificacao_cliente.h"
#include "sales/cliente/novo_cliente_retaguarda.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using C = IdentificacaoCliente::Campo;

RegCliente clienteVenda(int32_t indice, const char* nome, int64_t codigo, const char* cpf, const char* placa,
                        int32_t codigoPemu) {
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(indice);
    c.grave<"NOME">(QString::fromLatin1(nome));
    c.grave<"RAZAOSOCIAL">(QString::fromLatin1(nome));
    c.grave<"CODIGO">(Valor::deInteiro(codigo));
    c.grave<"CPF">(QString::fromLatin1(cpf));
    c.grave<"PLACA">(QString::fromLatin1(placa));
    c.grave<"CODIGOPEMU">(codigoPemu);
    c.grave<"TIPO">(TipoCliente::Correntista);
    return c;
}

class IdentificacaoClienteVenda : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        configClientes() = ConfigClientes();
        // Ana buys the first demo product at 10% off.
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoInteiroToValor(CodigoDemo(0)), p));
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(7);
        g.grave<"NOME">(QStringLiteral("FROTA ANA"));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(7);
        r.grave<"TIPO">(0);
        r.grave<"CODIGO">(p.leia<"CODIGOPEMU">());
        r.grave<"REGRA">(QStringLiteral("DP"));
        r.grave<"VALOR">(Valor::deInteiro(10));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
        RegClienteGrupoPreco link;
        link.grave<"CODIGOPEMU">(501);
        link.grave<"GRUPO">(7);
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "CLIENTES_GRUPO_PRECOS.DAT"), link, true), 0);

        ASSERT_EQ(SalveIndicesCliente(clienteVenda(1, "ANA DE SOUZA", 123, "529.982.247-25", "ABC-1234", 501)), 0);
        ASSERT_EQ(SalveIndicesCliente(clienteVenda(2, "BRUNO LIMA", 456, "", "", 502)), 0);
        RecrieIndiceCPFClientes();
        RegPlacaCliente placa;
        placa.grave<"INDEXFIELD">(1);
        placa.grave<"PLACA">(QStringLiteral("ABC-1234"));
        placa.grave<"DESCRICAO">(QStringLiteral("CAMINHAO"));
        ASSERT_EQ(SalvePlacaCliente(placa), 0);
        abraTela();
    }
    // A click on the customer field from the empty code field.
    void cabecalho() {
        ASSERT_EQ(tela().foco(), CampoVenda::Cod);
        tela().focalize(CampoVenda::Cliente);
        ASSERT_EQ(tela().foco(), CampoVenda::Cliente);
    }
    // A new sale whose customer field takes the text and Enter.
    void cabecalhoDe(const QString& texto) {
        tela().PrepareNovaVenda();
        tela().focalize(CampoVenda::Cod);
        cabecalho();
        digite(texto);
        Enter();
    }
    void TearDown() override {
        configClientes() = ConfigClientes();
        opcoesEmissaoCupom() = OpcoesEmissaoCupom();
        opcoesContaCorrente() = OpcoesContaCorrente();
        leitorBiometrico() = leitorOriginal_;
        VendaTeste::TearDown();
    }

    // The program's own message dialog is answered Ok and its text kept.
    void aceiteDialogo(QString* mensagem) {
        operador_.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [mensagem](QDialog& d) {
            *mensagem = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    }

    // Ana, found by her code, confirmed with F4.
    IdentificacaoCliente& ana() {
        id_ = std::make_unique<IdentificacaoCliente>(tela());
        id_->abra({}, false, {}, 0);
        id_->definaCliente(QStringLiteral("123"));
        id_->ClienteEnter();
        EXPECT_TRUE(id_->identificado());
        return *id_;
    }
    void graveAna(const std::function<void(RegCliente&)>& mude) {
        RegCliente r;
        ASSERT_TRUE(ReturnCliente_ByIndex(r, 1));
        mude(r);
        ASSERT_EQ(GraveRegistroCadastro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), r), 0);
    }
    // The manager-password form, answered with these texts in turn.
    void digiteSenhaGerente(QStringList senhas) {
        operador_.conduza(TfrmAskSenha_AutorizacaoIdentificacaoCliente::NomeForma, [senhas](QDialog& q) {
            auto& d = static_cast<TfrmAskSenha_AutorizacaoIdentificacaoCliente&>(q);
            int r = 0;
            for (const QString& s : senhas)
                if ((r = d.logica().confirme(s)) != 0) break;
            return r;
        });
    }

    std::unique_ptr<IdentificacaoCliente> id_;
    LeitorBiometrico leitorOriginal_ = leitorBiometrico();

    // The product sold right after the identification: its unit price on the screen.
    QString precoDoPrimeiroProduto() {
        digite(CodigoDemo(0));
        Enter();
        return tela().texto(CampoVenda::VendaFinal);
    }
};

TEST_F(IdentificacaoClienteVenda, ByCodeByCpfAndByPlateTheCustomerGetsHisSpecialPrice) {
    const struct {
        const char* digitado;
    } casos[] = {{"123"}, {"52998224725"}, {"ABC1234"}, {"ABC-1234"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        tela().PrepareNovaVenda();
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaCliente(QString::fromLatin1(c.digitado));
        id.ClienteEnter();
        ASSERT_TRUE(id.identificado());
        EXPECT_EQ(id.texto(C::Cliente), "ANA DE SOUZA");
        EXPECT_EQ(id.texto(C::CNPJ), "52998224725");
        EXPECT_EQ(id.texto(C::Placa), "ABC-1234");
        EXPECT_EQ(id.descricaoVeiculo(), "CAMINHAO");
        id.btnOKClick();
        ASSERT_TRUE(id.fechado());
        EXPECT_EQ(id.resultado(), 1);
        EXPECT_TRUE(tela().ClienteSelected);
        EXPECT_EQ(tela().clienteCodigo(), 1);
        EXPECT_EQ(tela().clienteCodigoPemu(), 501);
        EXPECT_EQ(tela().Cliente(), "ANA DE SOUZA");
        EXPECT_EQ(tela().ClienteSelecionado, "CLIENTE: ANA DE SOUZA");
        EXPECT_EQ(precoDoPrimeiroProduto(), "3,15");  // 3,50 less 10%
        tela().ClearItemFields();
    }
}

TEST_F(IdentificacaoClienteVenda, ACustomerWithoutTableAndAConsumerPayTheListPrice) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("456"));
    id.ClienteEnter();
    ASSERT_TRUE(id.identificado());
    id.btnOKClick();
    ASSERT_TRUE(tela().ClienteSelected);
    EXPECT_EQ(precoDoPrimeiroProduto(), "3,50");
}

TEST_F(IdentificacaoClienteVenda, ABadNameIsRefusedBeforeItReachesTheSale) {
    const struct {
        const char *nome, *mensagem;
    } casos[] = {{"AB", "pelo menos 3 letras"}, {"AAAA", "Nome INVÁLIDO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaCliente(QString::fromUtf8(c.nome));
        QString visto;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_FALSE(id.fechado());
        EXPECT_TRUE(visto.contains(QString::fromUtf8(c.mensagem))) << visto.toStdString();
        // Nothing of the refused identification is on the sales screen.
        EXPECT_FALSE(tela().ClienteSelected);
        EXPECT_EQ(tela().Cliente(), "");
        EXPECT_EQ(tela().ClienteSelecionado, "");
    }
}

TEST_F(IdentificacaoClienteVenda, ChecksOfDocumentPlateAndOdometer) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("CONSUMIDOR"));
    id.definaTexto(C::CNPJ, QStringLiteral("123456789012"));
    QString visto;
    aceiteDialogo(&visto);
    id.btnOKClick();
    EXPECT_EQ(visto, QString::fromUtf8("CPF/CNPJ digitado inválido!"));
    EXPECT_EQ(id.foco(), C::CNPJ);

    // A customer who buys only for his registered plates.
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    r.grave<"APENASPLACASCADASTRADAS">(true);
    r.grave<"KMOBRIGATORIO">(true);
    ASSERT_EQ(GraveRegistroCadastro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), r), 0);
    IdentificacaoCliente bruno(tela());
    bruno.abra({}, false, {}, 0);
    bruno.definaCliente(QStringLiteral("456"));
    bruno.ClienteEnter();
    bruno.definaTexto(C::Placa, QStringLiteral("XYZ9999"));
    aceiteDialogo(&visto);
    bruno.btnOKClick();
    EXPECT_TRUE(visto.contains("placas previamente cadastradas")) << visto.toStdString();
    EXPECT_FALSE(tela().ClienteSelected);
}

TEST_F(IdentificacaoClienteVenda, AnOdometerNotAboveTheLastCouponsIsAsked) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("456"));
    id.ClienteEnter();
    // The newest coupon of the plate read 50 000 km on 10/03/2024; an older one, cancelled, more.
    RegCupom antigo, novo;
    antigo.grave<"INDEXFIELD">(4);
    antigo.grave<"ODOMETRO">(90000);
    antigo.grave<"CANCELADO">(true);
    novo.grave<"INDEXFIELD">(5);
    novo.grave<"NUMERO_COO">(77);
    novo.grave<"DATA">(QStringLiteral("10/03/2024"));
    novo.grave<"ODOMETRO">(50000);
    QFile cupons(ArquivoCupomDAT());
    ASSERT_TRUE(cupons.open(QIODevice::WriteOnly));
    cupons.write(antigo.bytes() + novo.bytes());
    cupons.close();
    QDir().mkpath(PastaInfoConsumo());
    QFile indice(PastaInfoConsumo() + "P_XYZ-9999.NFO");
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write(QByteArray("\x05\x00\x00\x00\x04\x00\x00\x00", 8));
    indice.close();
    id.definaTexto(C::Placa, QStringLiteral("XYZ9999"));
    id.PlacaEnter();
    EXPECT_EQ(id.dicaOdometro(), "50000|10/03/2024");
    ASSERT_EQ(id.historico().size(), 1);
    id.definaTexto(C::Odometro, QStringLiteral("49000"));
    espereMensagem(QString::fromUtf8("O hodômetro informado (49000 km) é INFERIOR ao do dia 10/03/2024 (50000 km).\r"
                                     "Deseja REALMENTE manter este hodômetro?"),
                   mrNo);
    EXPECT_FALSE(id.OdometroExit());
    EXPECT_EQ(id.foco(), C::Odometro);
    id.definaTexto(C::Odometro, QStringLiteral("50000"));
    espereMensagem(QString::fromUtf8("O hodômetro informado (50000 km) é IGUAL ao do dia 10/03/2024 (50000 km).\r"
                                     "Deseja REALMENTE manter este hodômetro?"),
                   mrYes);
    EXPECT_TRUE(id.OdometroExit());
    // Kept once: leaving the field again asks nothing.
    EXPECT_TRUE(id.OdometroExit());
    id.definaTexto(C::Odometro, QStringLiteral("50001"));
    EXPECT_TRUE(id.OdometroExit());
}

TEST_F(IdentificacaoClienteVenda, TheBackOfficesCouponOptionsAreReadFromTheShareFolder) {
    // Documents and the group password come scrambled; a document that is no CPF/CNPJ is skipped.
    QDir().mkpath(frmMain().PastaShare);
    QFile f(caminho(frmMain().PastaShare, "wc616924.pemu"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("EXIGIR_PLACA=T\r\n4=" + EmbaralheDocumentoOpcoes("52998224725") + "\r\n4=" +
             EmbaralheDocumentoOpcoes("11111111112") + "\r\nGRUPO.CLI.AUT=5\r\nGRUPO.CLI.AUT=0\r\n"
             "GRUPO.CLI.AUT.SENHA=" + EmbaralheSenhaGruposOpcoes("CHEFE") + "\r\nID_VENDEDOR.OBRIGATORIA=T\r\n"
             "3=" + EmbaralheDocumentoOpcoes("456") + "\r\n").toLatin1());
    f.close();
    ASSERT_TRUE(CarregueOpcoesEmissaoCupom());
    const OpcoesEmissaoCupom& o = opcoesEmissaoCupom();
    EXPECT_TRUE(o.ExigirPlaca);
    EXPECT_EQ(o.DocumentosBloqueados, QStringList{"52998224725"});
    EXPECT_EQ(o.GruposClienteAutorizados, QStringList{"5"});
    EXPECT_EQ(o.SenhaGruposClienteAutorizados, "CHEFE");
    EXPECT_TRUE(o.VendedorObrigatorio);
    EXPECT_EQ(o.ClientePadrao, 2);  // Bruno's code 456
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaShare, "wc616924.pemu")));
    // Read again from the working copy the take-over left.
    opcoesEmissaoCupom() = OpcoesEmissaoCupom();
    ASSERT_TRUE(CarregueOpcoesEmissaoCupom());
    EXPECT_EQ(opcoesEmissaoCupom().GruposClienteAutorizados, QStringList{"5"});

    // The current-account options are check-lined: a changed file keeps the defaults.
    namespace K = ConstantesVerificacao;
    const QString contas = caminho(frmMain().PastaDados, "WC6169066.PEMU");
    ASSERT_TRUE(SalveListaComControle({"OP66_CFG_NovaContaCorrenteClientes=T", "OP66_PermitirTransacoesOFFLINE=T",
                                       "OP66_PermitirTransacoesOFFLINE_CodUsuario=99"},
                                      contas, K::ListaOpcoesP1, K::ListaOpcoesP2));
    ASSERT_TRUE(CarregueOpcoesContaCorrente());
    EXPECT_TRUE(opcoesContaCorrente().NovaContaCorrente);
    EXPECT_FALSE(opcoesContaCorrente().PermitirOffline);  // no employee 99
    QFile g(contas);
    ASSERT_TRUE(g.open(QIODevice::ReadWrite));
    QByteArray b = g.readAll();
    b.replace("=T", "=F");
    g.resize(0);
    g.write(b);
    g.close();
    EXPECT_FALSE(CarregueOpcoesContaCorrente());
    EXPECT_FALSE(opcoesContaCorrente().NovaContaCorrente);
}

TEST_F(IdentificacaoClienteVenda, ABlockedDocumentIsRefusedExceptOnAHandheldSale) {
    opcoesEmissaoCupom().DocumentosBloqueados = {"52998224725"};
    for (bool pos : {false, true}) {
        SCOPED_TRACE(pos);
        tela().ModoVendaPOS = pos;
        IdentificacaoCliente& id = ana();
        QString visto;
        if (!pos) aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_EQ(id.fechado(), pos);
        if (!pos) {
            EXPECT_EQ(visto, QString::fromUtf8("ATENÇÃO\r\rEste CPF/CNPJ está bloqueado para identificação em cupons "
                                               "fiscais!"));
            EXPECT_FALSE(tela().ClienteSelected);
        }
    }
    tela().ModoVendaPOS = false;
}

TEST_F(IdentificacaoClienteVenda, ARestrictedGroupNeedsTheManagersPassword) {
    graveAna([](RegCliente& r) { r.grave<"GRUPO">(Valor::deInteiro(5)); });
    opcoesEmissaoCupom().GruposClienteAutorizados = {"5"};
    opcoesEmissaoCupom().SenhaGruposClienteAutorizados = QStringLiteral("CHEFE");
    {
        // Three wrong tries close the password form; the identification stays open.
        IdentificacaoCliente& id = ana();
        digiteSenhaGerente({"", "chefia", "X"});
        espereMensagem(QString::fromUtf8("Senha de autorização inválida!"));
        for (int i = 0; i < 2; ++i) espereMensagem(QString::fromUtf8("Senha de autorização incorreta!"));
        QString visto;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_FALSE(id.fechado());
        EXPECT_EQ(visto, QString::fromUtf8("Senha de autorização do GERENTE para identificação deste cliente INVÁLIDA!"));
        EXPECT_FALSE(tela().ClienteSelected);
    }
    {
        // Typed in small letters, the right password passes.
        IdentificacaoCliente& id = ana();
        digiteSenhaGerente({"chefe"});
        id.btnOKClick();
        EXPECT_TRUE(id.fechado());
        EXPECT_TRUE(tela().ClienteSelected);
    }
    // The form's controls fit it.
    TfrmAskSenha_AutorizacaoIdentificacaoCliente janela(QStringLiteral("CHEFE"), QStringLiteral("ANA DE SOUZA"));
    DimensioneJanela(&janela, janela.sizeHint());
    EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty()) << ControlesForaDeLayout(&janela).join(", ").toStdString();
    EXPECT_TRUE(ControlesForaDaJanela(&janela).isEmpty()) << ControlesForaDaJanela(&janela).join(", ").toStdString();
    EXPECT_TRUE(RotulosCortados(&janela).isEmpty()) << RotulosCortados(&janela).join(", ").toStdString();
    // A caller that names the customer by code is not asked.
    tela().PrepareNovaVenda();
    IdentificacaoCliente porCodigo(tela());
    porCodigo.abra({}, false, {}, 123);
    porCodigo.TimerIdentificacaoAutomatica();
    EXPECT_TRUE(porCodigo.fechado());
    EXPECT_EQ(operador_.formas().count(TfrmAskSenha_AutorizacaoIdentificacaoCliente::NomeForma), 2);
}

TEST_F(IdentificacaoClienteVenda, AFingerprintOfOneOfTheCustomersAssociatesConfirmsHim) {
    graveAna([](RegCliente& r) { r.grave<"BIOMETRIA">(true); });
    sqlServidor({"CREATE TABLE BIO_ASSOCIADOS (INDEXFIELD INTEGER NOT NULL, TIPO_ORIGEM INTEGER DEFAULT 0, "
                 "CODIGO_ORIGEM NUMERIC(14,0) NOT NULL, NOME VARCHAR(45), DADOS_CF VARCHAR(80), PLACA VARCHAR(8))"});
    int32_t dedo = 0;
    leitorBiometrico() = [&dedo](int, int64_t codigo) {
        EXPECT_EQ(codigo, 123);
        return dedo;
    };
    const auto pergunta = [this] {
        espereMensagem(QString::fromUtf8("Consumos deste cliente devem ser validados através de leitura biométrica "
                                         "(impressão digital).\rDeseja continuar?"),
                       mrYes);
    };
    {
        // No associate registered.
        IdentificacaoCliente& id = ana();
        pergunta();
        QString visto;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_FALSE(id.fechado());
        EXPECT_TRUE(visto.contains("Nenhuma identificação biométrica foi encontrada para o cliente \"ANA DE SOUZA\""))
            << visto.toStdString();
    }
    sqlServidor({"INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, PLACA, DADOS_CF) "
                 "VALUES (31, 0, 123, 'CARLOS MOTORISTA', 'ABC1234', 'ROTA 7')",
                 "INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME) "
                 "VALUES (32, 1, 123, 'OUTRA ORIGEM')"});
    {
        // A finger of another origin's row is not the customer's; the question is asked once.
        IdentificacaoCliente& id = ana();
        pergunta();
        dedo = 32;
        QString visto;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_FALSE(id.fechado());
        EXPECT_TRUE(visto.startsWith(QString::fromUtf8("Identificação biométrica NÃO reconhecida"))) << visto.toStdString();
        dedo = 31;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_TRUE(id.fechado());
        EXPECT_EQ(visto, QString::fromUtf8("Impressão digital validada com sucesso!\rCliente: CARLOS MOTORISTA"));
        EXPECT_EQ(tela().Info(), "ROTA 7");
        EXPECT_TRUE(tela().ClienteSelected);
    }
}

TEST_F(IdentificacaoClienteVenda, OnAccountSalesOnLineOnlyAskBeforeAnOffLineIdentification) {
    opcoesContaCorrente().NovaContaCorrente = true;
    RegFuncionario chefe;
    chefe.grave<"INDEXFIELD">(1);
    chefe.grave<"CODIGOPEMU">(70);
    chefe.grave<"CODIGO">(12);
    chefe.grave<"NOME">(QStringLiteral("CARLA"));
    ASSERT_EQ(GraveFuncionario(chefe), 0);
    ASSERT_TRUE(GraveSenhaProtegidaFuncionario(chefe, ProtejaSenha("1234", 1000)));
    InstaleCadastroFuncionarios();
    const QString pergunta = QString::fromUtf8(
        "ATENÇÃO\r\rO sistema está configurado para permitir consumo À PRAZO somente através de transações ON-LINE. "
        "Para isso, é necessário identificar o cliente através da tecla CTRL+F10 e não via F10.\r\r");
    const QString titulo = QString::fromUtf8("Identificação ON-LINE do cliente");
    const struct {
        bool offline;
        int resposta;
        int senha;  // the employee's password form: 0 not shown
        bool fechado, contingencia;
    } casos[] = {
        {false, mrNo, 0, false, false},
        {false, mrYes, 0, true, false},
        {true, mrNo, 0, false, false},
        {true, mrYes, mrOk, true, true},
        {true, mrYes, mrCancel, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.offline).arg(c.resposta).arg(c.senha).toStdString());
        tela().PrepareNovaVenda();
        tela().APrazoContingenciaAutorizada = !c.contingencia;
        opcoesContaCorrente().PermitirOffline = c.offline;
        opcoesContaCorrente().UsuarioOffline = 70;
        IdentificacaoCliente& id = ana();
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            EXPECT_EQ(dialogo.logica().titulo(), titulo);
            EXPECT_TRUE(dialogo.logica().mensagem().startsWith(pergunta));
            EXPECT_EQ(dialogo.logica().mensagem().contains(QString::fromUtf8("modo CONTINGÊNCIA")), c.offline);
            return c.resposta;
        });
        if (c.senha)
            operador_.conduza(TfrmSenha_Func::NomeForma, [&](QDialog& q) {
                auto& d = static_cast<TfrmSenha_Func&>(q);
                if (c.senha == mrOk) {
                    d.logica().digite(SenhaFuncionario::Caixa::Senha, "1234");
                    d.logica().Enter();
                } else {
                    d.logica().Esc();
                }
                d.sincronize();
                return d.result();
            });
        if (c.senha == mrCancel)
            espereDialogo(titulo, QString::fromUtf8("ATENÇÃO\r\rComo a operação em contingência NÃO foi autorizada por "
                                                    "\"CARLA\", a identificaçao do cliente será mantida, PORÉM o "
                                                    "registro de VENDA À PRAZO (forma de pagamento \"") +
                                  ReturnDescricaoValeCliente() + QString::fromUtf8("\") NÃO será permitido!"));
        id.btnOKClick();
        EXPECT_EQ(id.fechado(), c.fechado);
        EXPECT_EQ(tela().ClienteSelected, c.fechado);
        EXPECT_EQ(tela().APrazoContingenciaAutorizada, c.contingencia);
    }
}

TEST_F(IdentificacaoClienteVenda, AltF10PreselectsAPaymentFormAndItsPriceTable) {
    // CHEQUE (code 2) carries Ana's 10% table; DINHEIRO (code 1) none; VALE CLIENTE is refused.
    RegFormaPagamento cheque;
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigo(2, cheque));
    cheque.grave<"CODTABELAPRECOESPECIAL">(7);
    ASSERT_EQ(GraveRegistroCadastro(ArquivoDados(QStringLiteral("FORMASPG.DAT")), cheque), 0);
    const auto escolha = [this](QStringList codigos, QStringList mensagensDentro, int respostaSemTabela = -1) {
        operador_.conduza("TfrmVendas_FormaPG_PrecoEspecial", [codigos](QDialog& d) {
            auto* campo = d.findChild<QLineEdit*>(QStringLiteral("FormaPG"));
            for (const QString& c : codigos) {
                campo->setText(c);
                emit campo->textEdited(c);
                emit campo->returnPressed();
            }
            QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &f4);
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TabelaPrecosEspeciais"))->text(),
                      codigos.last() == "2" ? "FROTA ANA" : "");
            return d.result();
        });
        for (const QString& m : mensagensDentro) espereMensagem(m);
        if (respostaSemTabela >= 0)
            espereMensagem(QString::fromUtf8("A forma de pagamento selecionada NÃO possui tabela de preços especiais "
                                             "associada!"),
                           respostaSemTabela);
        tecla(Qt::Key_F10, Qt::AltModifier);
    };
    // The customer's voucher first: refused, the field kept.
    escolha({"5", "2"}, {QString::fromUtf8("Esta forma de pagamento NÃO pode ser utilizada!")});
    EXPECT_EQ(tela().FormaPagamentoPreSelecionada, cheque.chave());
    EXPECT_EQ(precoDoPrimeiroProduto(), "3,15");
    tela().ClearItemFields();
    tela().PrepareNovaVenda();
    escolha({"1"}, {}, mrCancel);
    EXPECT_EQ(tela().FormaPagamentoPreSelecionada, 0);
    escolha({"1"}, {}, mrOk);
    EXPECT_EQ(tela().FormaPagamentoPreSelecionada, 1);
}

}  // namespace

namespace {

// Employee 7 may reach the customer registry (every access option open).
class FuncionariosCadastroClientes final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice != 7) return false;
        f = DadosFuncionario{};
        f.Index = f.Codigo = indice;
        f.Nome = QStringLiteral("GERENTE SETE");
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 7 ? 7 : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override { return digitada == u"4321"; }
    bool flagsAcesso(int32_t, QString& flags) override {
        flags = QString(QuantidadeOpcoesAcesso, QChar('0'));
        return true;
    }
    QString descricaoOpcao(int) override { return QStringLiteral("CADASTRO DE CLIENTES"); }
};

// A credit limit above zero that the debt reaches, to the cent, warns at the header by code and
// at the plate lookup and blocks the sale's copy of the customer, which refuses the sale on
// credit; one cent short, or no limit at all, lets it through.
TEST_F(IdentificacaoClienteVenda, ADebtReachingTheCreditLimitRefusesTheSaleOnCredit) {
    const QString aviso = QString::fromUtf8("ATENÇÃO\r\rLIMITE DE CRÉDITO INSUFICIENTE!\rVenda à prazo NÃO permitida!");
    const struct {
        const char* nome;
        int64_t limite, saldo;  // ten-thousandths
        bool recusada;
    } casos[] = {
        {"debt at the limit", 1000000, -1000000, true},
        {"a credit balance counts by its size", 1000000, 1000000, true},
        {"debt above the limit", 1000000, -1500000, true},
        {"one cent below the limit", 1000000, -999900, false},
        {"no limit", 0, -5000000, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        graveAna([&c](RegCliente& r) {
            r.grave<"LIMITE">(Valor::deBruto(c.limite));
            r.grave<"SALDO">(Valor::deBruto(c.saldo));
        });
        // The header, by code.
        QString visto;
        if (c.recusada) aceiteDialogo(&visto);
        cabecalhoDe(QStringLiteral("123"));
        ASSERT_TRUE(tela().ClienteSelected);
        EXPECT_EQ(visto, c.recusada ? aviso : QString());
        EXPECT_EQ(tela().ClienteVenda.leia<"SITUACAO">() != 0, c.recusada);
        // The identification dialog, by plate.
        tela().PrepareNovaVenda();
        ASSERT_FALSE(tela().ClienteSelected);
        visto.clear();
        if (c.recusada) aceiteDialogo(&visto);
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaCliente(QStringLiteral("ABC1234"));
        id.ClienteEnter();
        ASSERT_TRUE(id.identificado());
        EXPECT_EQ(visto, c.recusada ? aviso : QString());
        EXPECT_EQ(id.cliente().leia<"SITUACAO">() != 0, c.recusada);
        visto.clear();
        if (c.recusada) aceiteDialogo(&visto);
        id.btnOKClick();
        ASSERT_TRUE(id.fechado());
        EXPECT_EQ(tela().ClienteVenda.leia<"SITUACAO">() != 0, c.recusada);
        EXPECT_EQ(visto.isEmpty(), !c.recusada);
        // The stored customer keeps his situation: only the sale's copy is blocked.
        RegCliente guardado;
        ASSERT_TRUE(ReturnCliente_ByIndex(guardado, 1));
        EXPECT_EQ(guardado.leia<"SITUACAO">(), 0);
        tela().PrepareNovaVenda();
    }
}

// The header of the sales screen: the customer typed by code (leading zeros go) or by plate,
// with or without its hyphen, fills the fields and lists his plates; the odometer takes eight
// digits; the seller's code names him.
TEST_F(IdentificacaoClienteVenda, TheHeaderTakesTheCustomerTheOdometerAndTheSellerOfTheSale) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    struct Caso {
        const char* digitado;
        bool porCodigo;
    } casos[] = {{"00123", true}, {"ABC1234", false}, {"ABC-1234", false}};
    for (const Caso& c : casos) {
        cabecalhoDe(QString::fromLatin1(c.digitado));
        ASSERT_TRUE(tela().ClienteSelected) << c.digitado;
        EXPECT_EQ(tela().texto(CampoVenda::Cliente), "ANA DE SOUZA") << c.digitado;
        EXPECT_EQ(tela().ClienteSelecionado, c.porCodigo ? "ANA DE SOUZA" : "") << c.digitado;
        EXPECT_EQ(tela().CNPJCPF(), "CPF");
        EXPECT_EQ(tela().texto(CampoVenda::CNPJ), "529.982.247-25");
        EXPECT_FALSE(tela().campo(CampoVenda::CNPJ).habilitado);
        EXPECT_EQ(tela().texto(CampoVenda::Placa), "ABC-1234") << c.digitado;
        EXPECT_EQ(tela().DescricaoVeiculo, "CAMINHAO");
        ASSERT_EQ(tela().ListaPlacas_Cliente().size(), 1);
        EXPECT_TRUE(tela().listaPlacasVisivel());
        EXPECT_EQ(tela().foco(), CampoVenda::Odometro) << "the plate is filled";
    }
    // The plate list: Down reaches it, Esc leaves it for the plate, Enter takes its row.
    tela().focalize(CampoVenda::Placa);
    tecla(Qt::Key_Down);
    ASSERT_EQ(tela().foco(), CampoVenda::ListaPlacas);
    tela().pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(tela().foco(), CampoVenda::Placa);
    EXPECT_FALSE(tela().listaPlacasVisivel());
    cabecalhoDe("123");
    tela().focalize(CampoVenda::Placa);
    tecla(Qt::Key_Down);
    ASSERT_EQ(tela().foco(), CampoVenda::ListaPlacas);
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Odometro);
    EXPECT_FALSE(tela().listaPlacasVisivel());
    digite("15a00");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Odometro), "00001500");
    ASSERT_EQ(tela().foco(), CampoVenda::CodVendedor);
    digite("2");
    Enter();
    EXPECT_TRUE(tela().VendedorIdentificado);
    EXPECT_EQ(tela().NomeVendedorCupom(), "GERENTE DEMO");
    EXPECT_EQ(tela().texto(CampoVenda::CodVendedor), "2");
}

// Codes and sellers nobody has: the customer's pick list with the text, the employee's list
// after the field is emptied; a zero odometer is no odometer.
TEST_F(IdentificacaoClienteVenda, UnknownCodesFallBackToThePickLists) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    cabecalho();
    digite("999");
    // The customer's list: nobody chosen, an occasional consumer.
    operador_.conduza(QStringLiteral("TfrmClientes_DropList"), [](QDialog&) { return 2; });
    Enter();
    EXPECT_FALSE(tela().ClienteSelected);
    EXPECT_EQ(tela().foco(), CampoVenda::CNPJ);
    EXPECT_TRUE(tela().campo(CampoVenda::Placa).habilitado);
    tela().focalize(CampoVenda::Odometro);
    digite("0");
    tela().focalize(CampoVenda::CodVendedor);
    EXPECT_EQ(tela().texto(CampoVenda::Odometro), "");
    digite("77");
    operador_.responda(-1);  // the employees' list: nobody chosen
    tela().focalize(CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::CodVendedor), "");
    EXPECT_FALSE(tela().VendedorIdentificado);
}

// A customer identified by a fueling's consumer data buys that fueling alone on the document;
// the customer pick list opened from the header drops that mark and the credit restriction.
TEST_F(IdentificacaoClienteVenda, AFuelingsCustomerKeepsTheDocumentToItAndThePickListDropsTheMarks) {
    tela().ClienteDoAbastecimento = true;
    tela().PrecosEspeciais.VendaPrazoRestrita = true;
    cabecalho();
    digite("999");
    operador_.conduza(QStringLiteral("TfrmClientes_DropList"), [](QDialog&) { return 2; });
    Enter();
    EXPECT_FALSE(tela().ClienteDoAbastecimento);
    EXPECT_FALSE(tela().PrecosEspeciais.VendaPrazoRestrita);

    tela().focalize(CampoVenda::Cod);
    digite(CodigoDemo(0));
    Enter();
    Enter();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    tela().ClienteDoAbastecimento = true;
    espereDialogo("Informação", "ATENÇÃO\r\rEste documento fiscal deve possuir APENAS o abastecimento responsável pela "
                                "identificação do cliente!\rPara registrar a venda de outros itens, finalize esta venda e "
                                "abra um novo documento fiscal!");
    digite(CodigoDemo(4));
    Enter();
    Enter();
    EXPECT_EQ(estadoECF().Itens.size(), 1);
}

// Ctrl+U: the station's own customer takes the header, the logged employee sells, the cash form
// is chosen and the printer is left out; each refusal keeps the screen as it was.
TEST_F(IdentificacaoClienteVenda, AStockTranspositionSellsToTheStationAtCost) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    const int32_t gerente = ReturnIndexFuncionario_ByCodigo(2);
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(f, gerente));
    int32_t login = gerente;
    servicosVendas().PecaLogin = [&login](const QString& titulo) {
        EXPECT_EQ(titulo, "Transposição de estoque");
        return login;
    };
    frmMain().CNPJ = QStringLiteral("11.222.333/0001-81");
    const auto opcoes = [this](bool ativa, bool autorizados) {
        estacao.escreva("DATA/WC6169014.SET", QByteArray("1\r\n2\r\n3\r\n") + (ativa ? "T" : "F") + "\r\n" +
                                                  (autorizados ? "T" : "F") + "\r\n5102\r\n\r\n8\r\n");
    };
    const QString titulo = QStringLiteral("ATENÇÃO");
    opcoes(false, false);
    espereDialogo(titulo, "Função não habilitada no sistema.");
    tecla(Qt::Key_U, Qt::ControlModifier);
    opcoes(true, true);
    espereDialogo(titulo, "ATENÇÃO\r\rFalha na leitura das definições de permissões para registro de transposição de "
                          "estoque.");
    tecla(Qt::Key_U, Qt::ControlModifier);
    estacao.escreva("DATA/W61690933TE.DEF", "1001\r\n");
    espereDialogo(titulo, "ATENÇÃO\r\rO usuário informado não possui permissão para registro de transposição de estoque.");
    tecla(Qt::Key_U, Qt::ControlModifier);
    estacao.escreva("DATA/W61690933TE.DEF", "1001\r\n" + QByteArray::number(f.leia<"CODIGOPEMU">()) + "\r\n");
    espereDialogo(titulo, "ATENÇÃO\r\rNão foi possível encontrar o cliente relacionado ao posto ativo.");
    tecla(Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(tela().ClienteSelected);
    EXPECT_FALSE(tela().transposicaoEstoqueVisivel());

    RegCliente posto = clienteVenda(3, "POSTO DEMONSTRACAO", 789, "", "", 503);
    posto.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    ASSERT_EQ(SalveIndicesCliente(posto), 0);
    RecrieIndiceCPFClientes();
    tecla(Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(tela().transposicaoEstoqueVisivel());
    EXPECT_EQ(tela().ClienteSelecionado, "CLIENTE: POSTO DEMONSTRACAO");
    EXPECT_EQ(tela().texto(CampoVenda::CNPJ), "11.222.333/0001-81");
    EXPECT_EQ(tela().NomeVendedorCupom(), "GERENTE DEMO");
    QString dinheiro;
    EXPECT_EQ(tela().FormaPagamentoPreSelecionada, ReturnFormaDinheiro(dinheiro));
    EXPECT_EQ(frmMain().PortaECF, 0);
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoInteiroToValor(CodigoDemo(1)), p));
    tela().focalize(CampoVenda::Cod);
    digite(CodigoDemo(1));
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), ValorToTextoMilhar(2, p.leia<"PRECOCUSTO">()));
    tela().pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    tela().PrepareNovaVenda();
    EXPECT_FALSE(tela().transposicaoEstoqueVisivel());
    EXPECT_EQ(frmMain().PortaECF, 1) << "the printer is back for the next sale";
    servicosVendas().PecaLogin = nullptr;
}

class NovoClienteRetaguarda : public IdentificacaoClienteVenda {
protected:
    void SetUp() override {
        IdentificacaoClienteVenda::SetUp();
        instaleCadastroFuncionarios(&funcionarios_);
        envioOriginal_ = envioRetaguardaClientes();
        envioRetaguardaClientes() = [this](const QString& acao, const QString& texto) {
            pedidos_ << acao + ' ' + texto;
            if (respostas_.isEmpty()) throw ErroSistema(QStringLiteral("Servidor não está conectado!"));
            return respostas_.takeFirst();
        };
        cidadesIBGE() = CidadesIBGE{{QStringLiteral("CAMPINAS")}, {QStringLiteral("35")}, {QStringLiteral("3509502")}};
    }
    void TearDown() override {
        envioRetaguardaClientes() = envioOriginal_;
        instaleCadastroFuncionarios(nullptr);
        cidadesIBGE() = CidadesIBGE{};
        IdentificacaoClienteVenda::TearDown();
    }
    void acesse() {
        operador_.conduza(TfrmSenha_Func::NomeForma, [](QDialog& q) {
            // asked from the identification dialog, which stays on top: never behind it
            EXPECT_TRUE(q.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            auto& d = static_cast<TfrmSenha_Func&>(q);
            d.logica().digite(SenhaFuncionario::Caixa::Login, QStringLiteral("7"));
            d.logica().Enter();
            d.logica().digite(SenhaFuncionario::Caixa::Senha, QStringLiteral("4321"));
            d.logica().Acessar();
            d.sincronize();
            return d.result();
        });
    }
    static QString joao(const char* prefixo, int32_t id) {
        return QString::fromLatin1(prefixo) +
               QStringLiteral("{\"id\":%1,\"codigoBarras\":%1,\"razaoSocial\":\"JOAO DA SILVA\",\"nome\":\"JOAO DA SILVA\",\r\n"
                              "\"cpf_cnpj\":\"111.444.777-35\"}")
                   .arg(id);
    }
    static bool existeLocal(const char* cpf) {
        RegCliente r;
        return ReturnCliente_ByCPFCNPJ(r, TextoInteiroToValor(ReturnSoDigitos(QString::fromLatin1(cpf))));
    }

    FuncionariosCadastroClientes funcionarios_;
    EnvioRetaguarda envioOriginal_;
    QStringList pedidos_, respostas_;
};

TEST_F(NovoClienteRetaguarda, DocumentsTheStationKnowsOrCannotUseNeverReachTheBackOffice) {
    const struct {
        const char* documento;
        const char* mensagem;
    } casos[] = {
        {"", "É obrigatório informar CPF/CNPJ."},
        {"111.444.777-00", "CPF/CNPJ inválido!"},
        {"529.982.247-25", "Foi encontrado o cliente ANA DE SOUZA com o CNPJ/CPF informado (52998224725)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaTexto(C::CNPJ, QString::fromLatin1(c.documento));
        acesse();
        QString visto;
        aceiteDialogo(&visto);
        id.btnCadastrarClienteClick();
        EXPECT_EQ(visto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(id.foco(), C::CNPJ);
    }
    EXPECT_TRUE(pedidos_.isEmpty());
}

TEST_F(NovoClienteRetaguarda, ACustomerTheBackOfficeKnowsIsStoredAtOnce) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaTexto(C::CNPJ, QStringLiteral("111.444.777-35"));
    respostas_ << joao("[OK]", 900);
    acesse();
    QString visto;
    aceiteDialogo(&visto);
    id.btnCadastrarClienteClick();
    ASSERT_EQ(pedidos_.size(), 1);
    EXPECT_TRUE(pedidos_[0].startsWith(QStringLiteral("ConsultarClienteExistente {")));
    EXPECT_TRUE(pedidos_[0].contains(QStringLiteral("\"cpf_cnpj\":\"111.444.777-35\""))) << pedidos_[0].toStdString();
    EXPECT_EQ(visto, QString::fromUtf8("O cliente JOAO DA SILVA foi encontrado no módulo PEMUGás e foi atualizado neste PDV"));
    EXPECT_TRUE(existeLocal("111.444.777-35"));
}

TEST_F(NovoClienteRetaguarda, AnUnknownCustomerIsRegisteredThroughTheDialog) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaTexto(C::CNPJ, QStringLiteral("111.444.777-35"));
    respostas_ << QStringLiteral("[NAO_ENCONTRADO]") << joao("[NOVO_OK]", 901);
    acesse();
    QString visto;
    operador_.conduza(TfrmCadastrarCliente_PemuGas::NomeForma, [&](QDialog& q) {
        auto& d = static_cast<TfrmCadastrarCliente_PemuGas&>(q);
        using K = CadastroClientePemuGas::Campo;
        CadastroClientePemuGas& l = d.logica();
        EXPECT_EQ(l.texto(K::CNPJ), u"111.444.777-35");
        const std::pair<K, const char*> campos[] = {
            {K::Cliente, "joao da silva"}, {K::Placa, "abc1d23"},  {K::Hodometro, "1200"},
            {K::Logradouro, "das flores"},  {K::Numero, "10"},       {K::Bairro, "centro"},
            {K::Cidade, "campinas"},        {K::UF, "sp"},           {K::CEP, "13010-000"},
            {K::Email, "Joao@Exemplo.com"}, {K::ConsumoNFe, "SIM"}};
        for (const auto& [campo, texto] : campos) l.definaTexto(campo, QString::fromLatin1(texto));
        EXPECT_EQ(l.texto(K::Email), u"joao@exemplo.com");
        aceiteDialogo(&visto);
        l.F4(true);  // with a modifier: discarded
        EXPECT_FALSE(l.fechado());
        l.F4(false);
        d.sincronize();
        return l.resultado();
    });
    id.btnCadastrarClienteClick();
    ASSERT_EQ(pedidos_.size(), 2);
    const QString enviado = pedidos_[1];
    EXPECT_TRUE(enviado.startsWith(QStringLiteral("CadastrarCliente {")));
    for (const char* trecho : {"\"razaoSocial\":\"JOAO DA SILVA\"", "\"cpf_cnpj\":\"111.444.777-35\"", "\"consumo_NFe\":true",
                               "\"uf\":\"SP\"", "\"cep\":\"13010-000\"", "\"email\":\"joao@exemplo.com\"",
                               "Cadastro efetuado pelo "})
        EXPECT_TRUE(enviado.contains(QString::fromUtf8(trecho))) << trecho << " in " << enviado.toStdString();
    EXPECT_EQ(visto, QString::fromUtf8("O cliente JOAO DA SILVA foi cadastrado com sucesso neste PDV."));
    EXPECT_TRUE(existeLocal("111.444.777-35"));
    EXPECT_EQ(id.texto(C::Cliente), u"JOAO DA SILVA");
    EXPECT_EQ(id.foco(), C::Cliente);
}

TEST_F(NovoClienteRetaguarda, TheRegistrationChecksItsFieldsBeforeSending) {
    using K = CadastroClientePemuGas::Campo;
    const struct {
        K campo;
        const char* texto;
        const char* mensagem;  // nullptr: accepted and sent
    } casos[] = {
        {K::Cliente, "JOAO", "Entre com o nome do cliente"},
        {K::CNPJ, "111.444.777-00", "CPF/CNPJ inválido!"},
        {K::Email, "joao@", "Endereço de e-mail inválido!"},
        {K::Logradouro, " ", "Informe o logradouro (nome da rua/av/rod,etc) do consumidor!"},
        {K::Bairro, "C", "Informe o bairro!"},
        {K::UF, "S", "Informe o estado (UF)!"},
        {K::UF, "XX", "UF inválida! Certifique-se que digitou-a corretamente."},
        {K::CEP, "00009-999", "Informe um CEP válido!"},
        {K::Cidade, "SUMARE", "ATENÇÃO\r\rCidade informada \"SUMARE\" NÃO existe na lista de cidades do IBGE. "
                              "Certifique-se que digitou-a corretamente!"},
        {K::Cliente, "JOAOS", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        CadastroClientePemuGas l(QStringLiteral("GERENTE"), QStringLiteral("111.444.777-35"));
        const std::pair<K, const char*> validos[] = {{K::Cliente, "JOAO DA SILVA"}, {K::Logradouro, "DAS FLORES"},
                                                     {K::Bairro, "CENTRO"},         {K::Cidade, "CAMPINAS"},
                                                     {K::UF, "SP"},                 {K::CEP, "13010-000"}};
        for (const auto& [campo, texto] : validos) l.definaTexto(campo, QString::fromLatin1(texto));
        l.definaTexto(c.campo, QString::fromUtf8(c.texto));
        QString visto;
        aceiteDialogo(&visto);
        if (!c.mensagem) respostas_ << QStringLiteral("ERRO INTERNO");
        l.btnSalvarClick();
        if (c.mensagem) {
            EXPECT_EQ(visto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(l.foco(), c.campo);
        } else {
            EXPECT_EQ(visto, QString::fromUtf8("Falha ao cadastrar novo cliente: Falha ao cadastrar cliente no PEMUGás: ERRO INTERNO"));
        }
        EXPECT_FALSE(l.fechado());
        EXPECT_TRUE(l.salvarHabilitado());
    }
    EXPECT_EQ(pedidos_.size(), 1);
}

}  // namespace

// The distributor's card names the customer at the payment: on an electronic-document till the
// document's model goes back to the terminal's own, or to NF-e when his record asks for it, the
// operator told and the step written to the document log. The tickets' identification and a
// printer till leave the model alone.
TEST_F(IdentificacaoClienteVenda, TheCardsCustomerDecidesTheElectronicDocumentsModel) {
    EstadoMain& e = frmMain();
    const bool modoAntes = e.ModoDFeAtivo;
    const int tipoAntes = e.TipoDFe, padraoAntes = e.TipoDFePadrao;
    e.ModoDFeAtivo = true;
    e.TipoDFePadrao = 2;
    const struct {
        bool exigeNFe, modeloDFe, dfe;
        int antes, depois;
        const char* painel;
    } casos[] = {
        {false, true, true, 0, 2, "NFCe"},
        {true, true, true, 2, 0, "NFe"},
        {true, false, true, 2, 2, ""},
        {true, true, false, 2, 2, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.painel);
        tela().PrepareNovaVenda();
        graveAna([&c](RegCliente& r) { r.grave<"OPCOES">(DefinaDigitoOpcaoCliente(0, 3, c.exigeNFe)); });
        e.ModoDFeAtivo = c.dfe;
        e.TipoDFe = c.antes;
        const QString painelAntes = tela().pnTreinamento();
        if (c.exigeNFe && c.modeloDFe && c.dfe)
            espereDialogo(QStringLiteral("ATENÇÃO - INFORMAÇÃO IMPORTANTE"),
                          QStringLiteral("O cadastro deste cliente está definido para que seus consumos no PDV sejam "
                                         "registrados em nota fiscal eletrônica (NFe - modelo 55).\r\rSistema "
                                         "automaticamente definido para emissão de NFe."));
        ASSERT_TRUE(tela().IdentifiqueClienteCartaoDistribuidora(1, QStringLiteral("ABC-1234"), QStringLiteral("1200"),
                                                                 c.modeloDFe));
        EXPECT_TRUE(tela().ClienteSelected);
        EXPECT_EQ(e.TipoDFe, c.depois);
        EXPECT_EQ(tela().pnTreinamento(), *c.painel ? QString::fromLatin1(c.painel) : painelAntes);
    }
    QDir log(DFe_PastaLog());
    const QStringList arquivos = log.entryList({QStringLiteral("*DFe.log")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(log.filePath(arquivos[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).trimmed().split(QRegularExpression(QStringLiteral("[\r\n]+")));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(": PASSO : 3 - Cliente selecionado: ANA DE SOUZA(1) "
                                                  "frmVendas_Main.ClienteSelected: T frmMain.CFG_DFe_Modelo: NFCe")))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("CFG_DFe_Modelo: NFe"))) << linhas[1].toStdString();
    e.ModoDFeAtivo = modoAntes;
    e.TipoDFe = tipoAntes;
    e.TipoDFePadrao = padraoAntes;
}
