// The loaders of the general, handheld, cashback, SemParar, wallet and stock-transposition
// option files and of the list tables: defaults without a file, the value rules, the settings
// kept when a file is missing, and the update that takes every new file over.
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "exchange/carga_opcoes.h"
#include "exchange/opcoes_gerais.h"
#include "food/food_cfg.h"
#include "exchange/opcoes_parceiros.h"
#include "dfe/fila/opcoes_spooler.h"
#include "exchange/opcoes_venda_caixa.h"
#include "exchange/tabelas_listas.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QChar Fe = DelimitadorCampos;

void graveDados(const char* nome, const QStringList& linhas) {
    const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QString::fromLatin1(nome));
    ASSERT_TRUE(GraveArquivoOpcoes(a, caminho(frmMain().PastaDados, a.nomeCopia()), linhas));
}

void graveShare(const char* nome, const QStringList& linhas) {
    QDir().mkpath(frmMain().PastaShare);
    ASSERT_TRUE(GraveArquivoOpcoes(QString::fromLatin1(nome), caminho(frmMain().PastaShare, QString::fromLatin1(nome)), linhas));
}

// A station without option files starts with every default.
TEST(OpcoesRetaguarda, WithoutFilesEveryDefaultHolds) {
    EstacaoTemporaria estacao;
    opcoesGerais() = OpcoesGerais();
    opcoesPOS() = OpcoesPOS();
    EXPECT_FALSE(CarregueOpcoesGerais());
    const OpcoesGerais& g = opcoesGerais();
    EXPECT_EQ(g.VariacaoMaximaPrecoCombustivel, Valor::deInteiro(10));
    EXPECT_TRUE(g.BloquearCombustivelSemRFID);
    EXPECT_TRUE(g.ControleAvancadoItens);
    EXPECT_TRUE(g.SolicitarLocalEntrega);
    EXPECT_TRUE(opcoesGeraisFood().SolicitarLocalEntrega) << "the food accounts follow the load";
    EXPECT_EQ(g.MinutosAtualizarMix, 3);
    EXPECT_EQ(opcoesPOS().AbastecimentosPorVendedor, 1);
    EXPECT_TRUE(opcoesPOS().GerentePagamentoAvulso);
    EXPECT_TRUE(opcoesPOS().PagamentoComPreset);
    EXPECT_FALSE(CarregueOpcoesBeBlue());
    EXPECT_FALSE(opcoesBeBlue().Ativo);
    EXPECT_FALSE(CarregueOpcoesSemParar());
    EXPECT_FALSE(CarregueOpcoesWC6169101());
    EXPECT_FALSE(opcoesCarteira().Ativa);
    EXPECT_FALSE(CarregueOpcoesWC6169014());
}

// The general file's value rules, one key at a time.
TEST(OpcoesRetaguarda, GeneralOptionsFollowTheirValueRules) {
    const struct {
        const char* linha;
        std::function<bool()> confere;
    } casos[] = {
        {"VERUZID_QDEABASTECIMENTOS_VENDEDOR=0", [] { return opcoesPOS().AbastecimentosPorVendedor == 1; }},
        {"VERUZID_QDEABASTECIMENTOS_VENDEDOR=9", [] { return opcoesPOS().AbastecimentosPorVendedor == 7; }},
        {"VERUZID_QDEABASTECIMENTOS_VENDEDOR=4", [] { return opcoesPOS().AbastecimentosPorVendedor == 4; }},
        {"VERUZID_SOGERENTE_PAGAMENTOAVULSO=f", [] { return opcoesPOS().GerentePagamentoAvulso; }},
        {"VERUZID_SOGERENTE_PAGAMENTOAVULSO=F", [] { return !opcoesPOS().GerentePagamentoAvulso; }},
        {"OP19_VariacaoMaximaPrecoCombustivelPDV=0", [] { return opcoesGerais().VariacaoMaximaPrecoCombustivel == Valor::deInteiro(10); }},
        {"OP19_VariacaoMaximaPrecoCombustivelPDV=-3", [] { return opcoesGerais().VariacaoMaximaPrecoCombustivel == Valor::deInteiro(10); }},
        {"OP19_VariacaoMaximaPrecoCombustivelPDV=2,5", [] { return opcoesGerais().VariacaoMaximaPrecoCombustivel == Valor::deBruto(25000); }},
        {"OP88_TEMPO_PARA_ATUALIZAR_MIX_PDV=0", [] { return opcoesGerais().MinutosAtualizarMix == 3; }},
        {"OP88_TEMPO_PARA_ATUALIZAR_MIX_PDV=8", [] { return opcoesGerais().MinutosAtualizarMix == 8; }},
        {"VERUZID_VENDAPORBICO_BICOS=-", [] { return opcoesPOS().BicosVendaPorBico.isEmpty(); }},
        {"VERUZID_VENDAPORBICO_BICOS= 01;02 ", [] { return opcoesPOS().BicosVendaPorBico == u"01;02"; }},
        {"VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=-1", [] { return opcoesPOS().MinutosAbastecimentosTerminados == 60; }},
        {"VERUZID_IMPRESSAOCFE_TIPODANFE=2", [] { return opcoesPOS().TipoDANFE == 0; }},
        {"VERUZID_IMPRESSAOCFE_TIPODANFE=1", [] { return opcoesPOS().TipoDANFE == 1; }},
        {"OP19_BLOQUEARVENDACOMBUSTIVEISSEMRFIDASSOCIADO=F", [] { return !opcoesGerais().BloquearCombustivelSemRFID; }},
        {"OP76_ATIVARDEPSAQ=true", [] { return opcoesGerais().DepositoSaqueCartao; }},
        {"OP75_ATIVARCONTROLEAVANCADONORECEBIMENTODECHEQUES=t", [] { return !opcoesGerais().ControleAvancadoCheques; }},
        {"OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV=2", [] { return opcoesGerais().TipoAnalisePrecos == 0; }},
        {"SANGRIA_ULTIMO_NUMERO_REGISTRADO=812", [] { return opcoesGerais().UltimaSangria == 812; }},
        // A file that passes without the key gives the key's empty value: "kept" settings too.
        {"OUTRA=1", [] {
             return !opcoesGerais().SolicitarLocalEntrega && !opcoesGeraisFood().SolicitarLocalEntrega &&
                    opcoesGerais().MinutosAtualizarMix == 3;
         }},
        {"OP41_SolicitarDefinicoesContaNaAberturaMesa=T", [] { return opcoesGeraisFood().DefinicoesContaNaAberturaMesa; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        EstacaoTemporaria estacao;
        opcoesGerais() = OpcoesGerais();
        opcoesPOS() = OpcoesPOS();
        graveDados("WC6169779.PEMU", {QString::fromLatin1(c.linha)});
        EXPECT_TRUE(CarregueOpcoesGerais());
        EXPECT_TRUE(c.confere());
    }
}

// The settings marked kept survive a missing file; the others return to their defaults.
TEST(OpcoesRetaguarda, KeptSettingsSurviveAMissingFile) {
    EstacaoTemporaria estacao;
    graveDados("WC6169779.PEMU", {QStringLiteral("OP76_ATIVARDEPSAQ=T"), QStringLiteral("OP67_BonificacoesEXCLUSIVAMENTEClientesCadastrados=T"),
                                  QStringLiteral("VERUZID_DESABILITAR_DINHEIRO=T"), QStringLiteral("VERUZID_PAGAMENTO_COM_PRESET=F"),
                                  QStringLiteral("OP19_HABILITARIMPRESSAOMODOGRAFICO=T")});
    ASSERT_TRUE(CarregueOpcoesGerais());
    QFile::remove(caminho(frmMain().PastaDados, QStringLiteral("WC6169779.PEMU")));
    EXPECT_FALSE(CarregueOpcoesGerais());
    EXPECT_TRUE(opcoesGerais().DepositoSaqueCartao);
    EXPECT_TRUE(opcoesPOS().SemDinheiro);
    EXPECT_TRUE(opcoesGerais().ImpressaoGrafica);
    EXPECT_FALSE(opcoesGerais().BonificacaoSoClientesCadastrados);
    EXPECT_TRUE(opcoesPOS().PagamentoComPreset);
}

// A plain copy of the general file, as the till once read it, is not the back office's form:
// it fails and the defaults hold.
TEST(OpcoesRetaguarda, GeneralFileInPlainTextIsNotUsed) {
    EstacaoTemporaria estacao;
    estacao.escreva("DATA/WC6169779.PEMU", "OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA=T\r\n");
    opcoesGerais() = OpcoesGerais();
    EXPECT_FALSE(CarregueOpcoesGerais());
    EXPECT_FALSE(opcoesGerais().LimitarSangriaAoRecebido);
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA=T\r\n");
    EXPECT_TRUE(CarregueOpcoesGerais());
    EXPECT_TRUE(opcoesGerais().LimitarSangriaAoRecebido);
}

TEST(OpcoesRetaguarda, PartnerWalletAndTranspositionFiles) {
    EstacaoTemporaria estacao;
    graveShare("WC6169096.PEMU", {QStringLiteral("OP96_BeBlue_Ativo=T"), QStringLiteral("OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=LOJA-9"),
                                  QStringLiteral("OP96_BeBlue_FormaPagamento_Cashback=12")});
    EXPECT_TRUE(CarregueOpcoesBeBlue());
    EXPECT_TRUE(opcoesBeBlue().Ativo);
    EXPECT_EQ(opcoesBeBlue().StoreKey, u"LOJA-9");
    EXPECT_EQ(opcoesBeBlue().FormaCashback, 12);
    // A stand-alone run keeps the programme off.
    frmMain().ModoStandAlone = true;
    EXPECT_FALSE(CarregueOpcoesBeBlue(frmMain().ModoStandAlone));
    frmMain().ModoStandAlone = false;
    EXPECT_FALSE(opcoesBeBlue().Ativo);

    graveShare("WC6169078.PEMU", {QStringLiteral("OP78_SemParar_Ativo=T"), QStringLiteral("OP78_SemParar_CODFormaDePagamento=7"),
                                  QStringLiteral("OP78_SemParar_Bicos=01;03")});
    EXPECT_TRUE(CarregueOpcoesSemParar());
    EXPECT_TRUE(opcoesSemParar().Ativo);
    EXPECT_EQ(opcoesSemParar().CodigoFormaPagamento, 7);
    EXPECT_EQ(opcoesSemParar().Bicos, u"01;03");

    // The wallet: copied, the share copy stays; without a payment form it is off.
    graveShare("WC6169101.PEMU", {QStringLiteral("ACCESS_TOKEN=tok-123"), QStringLiteral("CONTRATO_ID=9"),
                                  QStringLiteral("LOJA_ID=4"),
                                  QStringLiteral("TERMINAL=") + Fe + "T1" + Fe + Fe + Fe + Fe + Fe + Fe + Fe + Fe + "QR" + Fe});
    EXPECT_TRUE(CarregueOpcoesWC6169101());
    EXPECT_FALSE(opcoesCarteira().Ativa);
    EXPECT_EQ(opcoesCarteira().AccessToken, u"tok-123");
    EXPECT_EQ(opcoesCarteira().Contrato, QStringList{QStringLiteral("CONTRATO_ID=9")});
    EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaDados, QStringLiteral("WC6169101.SET"))));
    EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaShare, QStringLiteral("WC6169101.PEMU"))));
    graveShare("WC6169101.PEMU", {QStringLiteral("ACCESS_TOKEN=tok-123"), QStringLiteral("COD_FORMA_PAGAMENTO=15")});
    EXPECT_TRUE(CarregueOpcoesWC6169101());
    EXPECT_TRUE(opcoesCarteira().Ativa);

    // Stock transposition: eight lines or nothing changes.
    opcoesTransposicao() = OpcoesTransposicao();
    graveShare("WC6169014.PEMU", {"0", "0", "0", "0", "T", "T", "5929"});
    graveShare("W61690933TE.PEMU", {"12", "13"});
    EXPECT_FALSE(CarregueOpcoesWC6169014());
    EXPECT_FALSE(opcoesTransposicao().Ativa);
    EXPECT_FALSE(QFileInfo::exists(caminho(frmMain().PastaDados, QStringLiteral("W61690933TE.DEF"))));
    graveShare("WC6169014.PEMU", {"0", "0", "0", "0", "T", "T", "5929", "TRANSFERENCIA"});
    EXPECT_TRUE(CarregueOpcoesWC6169014());
    EXPECT_TRUE(opcoesTransposicao().Ativa && opcoesTransposicao().SomenteAutorizados);
    EXPECT_EQ(opcoesTransposicao().CFOP, 5929);
    EXPECT_EQ(opcoesTransposicao().NaturezaOperacao, u"TRANSFERENCIA");
    EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaDados, QStringLiteral("W61690933TE.DEF"))));
}

TEST(OpcoesRetaguarda, ListTablesKeepTheirLineRules) {
    EstacaoTemporaria estacao;
    graveShare("WC6169004TC.PEMU", {Fe + QStringLiteral("1") + Fe + Fe + QStringLiteral("123") + Fe + Fe + QStringLiteral("45") + Fe,
                                    Fe + QStringLiteral("1") + Fe + Fe + QStringLiteral("9") + Fe + Fe + QStringLiteral("8") + Fe +
                                        Fe + QStringLiteral("x") + Fe,
                                    Fe + QStringLiteral("0") + Fe + Fe + QStringLiteral("0") + Fe + Fe + QStringLiteral("8") + Fe});
    CarregueTabelaWC6169004TC();
    EXPECT_EQ(tabelasListas().CodigosTicketCarChave, QStringList{QStringLiteral("100000123")});
    EXPECT_EQ(tabelasListas().CodigosTicketCar, QStringList{QStringLiteral("00045")});
    EXPECT_EQ(CodigoTicketCar(0, 123), 45);
    EXPECT_EQ(CodigoTicketCar(1, 123), 0);
    EXPECT_FALSE(QFileInfo::exists(caminho(frmMain().PastaShare, QStringLiteral("WC6169004TC.PEMU"))));

    graveShare("W61694TTP.PEMU", {Fe + QStringLiteral("0") + Fe + Fe + QStringLiteral("22021000") + Fe + Fe + QStringLiteral("13,45") + Fe,
                                  Fe + QStringLiteral("0") + Fe + Fe + Fe + Fe + QStringLiteral("1") + Fe});
    CarregueTabelaW61694TTP();
    EXPECT_EQ(tabelasListas().TributosChave, QStringList{QStringLiteral("0") + Fe + QStringLiteral("22021000")});
    EXPECT_EQ(tabelasListas().TributosPercentual1, QStringList{QStringLiteral("13,45")});
    EXPECT_EQ(tabelasListas().TributosFonte, QStringList{QString()});

    QStringList parametros{QStringLiteral("velho")};
    graveShare("WC6169015BV.PEMU", {QStringLiteral("CABECALHO")});
    CarregueTabelaWC6169015BV(parametros);
    EXPECT_TRUE(parametros.isEmpty());
    graveShare("WC6169015BV.PEMU", {QStringLiteral("CABECALHO"), QStringLiteral("12=5")});
    CarregueTabelaWC6169015BV(parametros);
    EXPECT_EQ(parametros, QStringList{QStringLiteral("12=5")});
}

// The data update takes every new option file over; the start-up reads the working copies.
TEST(OpcoesRetaguarda, UpdateTakesTheNewFilesOver) {
    EstacaoTemporaria estacao;
    opcoesGerais() = OpcoesGerais();
    graveShare("WC6169779.PEMU", {QStringLiteral("OP13_DetalharValoresPorFormaPG=T")});
    graveShare("WC616962.PEMU", {QStringLiteral("01")});
    graveShare("WC6169042.PEMU", {QStringLiteral("ATIVAR_EMAIL_CONSUMOSPDV=T")});
    CarregueOpcoesAtualizacao();
    EXPECT_TRUE(opcoesGerais().DetalharValoresPorForma);
    for (const char* nome : {"WC6169779.PEMU", "WC616962.PEMU", "WC6169042.PEMU"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(QFileInfo::exists(caminho(frmMain().PastaShare, QString::fromLatin1(nome))));
        EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaDados, QString::fromLatin1(nome))));
    }
    opcoesGerais() = OpcoesGerais();
    CarregueOpcoesExchange();
    EXPECT_TRUE(opcoesGerais().DetalharValoresPorForma);
}

// The sale and cash files' rules, from the cases the back office's files bring.
TEST(OpcoesRetaguarda, SaleAndCashFilesFollowTheirRules) {
    EstacaoTemporaria estacao;
    // Resupply: four lines set the four switches and leave the token and the interval.
    graveShare("WC6169053.PEMU", {"T", "T", "T", "T"});
    CarregueTabelaWC6169053();
    const OpcoesRessuprimento& r = opcoesRessuprimento();
    EXPECT_TRUE(r.MedicaoNoFechamento && r.ChaveNFeObrigatoria && r.PedidoObrigatorio && r.EnvioAtivo);
    EXPECT_TRUE(r.Token.isEmpty());
    EXPECT_EQ(r.IntervaloMinutos, 0);

    // The manual invoice: ten lines read lines 0 to 8, eleven read the contingency lines too; a
    // file that passes is saved in the PDV folder and read from there at the next start.
    const QStringList dez = {"T", "SENHA12345678", "5", "250,00", "T", "T", "F", "T", "ALTERA", "T"};
    graveShare("WC6169045.PEMU", dez);
    graveShare("WC6169045_4.PEMU", {"101", "102"});
    CarregueTabelaWC6169045(true);
    EXPECT_TRUE(opcoesNotaManual().SenhaAcesso);
    EXPECT_EQ(opcoesNotaManual().SenhaEspecialAcesso, u"SENHA12345");
    EXPECT_EQ(opcoesNotaManual().MaximoItens, 5);
    EXPECT_EQ(opcoesNotaManual().ValorMaximoItem, Valor::deInteiro(250));
    EXPECT_FALSE(opcoesNotaManual().AbrirCaixaEmContingencia);
    EXPECT_EQ(opcoesNotaManual().FuncionariosAutorizados, (QStringList{"101", "102"}));
    graveShare("WC6169045.PEMU", dez + QStringList{"T"});
    CarregueTabelaWC6169045(true);
    EXPECT_TRUE(opcoesNotaManual().AbrirCaixaEmContingencia && opcoesNotaManual().FecharCaixaEmContingencia);
    QFile::remove(caminho(frmMain().PastaShare, "WC6169045.PEMU"));
    estacao.escreva("DATA/SHARE/WC6169045_4.PEMU", "lixo\r\n");
    opcoesNotaManual() = OpcoesNotaManual();
    CarregueTabelaWC6169045(false);
    EXPECT_TRUE(opcoesNotaManual().FecharCaixaEmContingencia);
    CarregueTabelaWC6169045(true);
    EXPECT_EQ(opcoesNotaManual().FuncionariosAutorizados, (QStringList{"101", "102"})) << "a failing file keeps the saved copy";

    // Customer vouchers: the blocking needs its password; a time not above 0 keeps 20.
    graveShare("WC616964.PEMU", {"TEMPO_BLOQUEIO_EMISSAO_VALECLIENTE=0"});
    CarregueOpcoesValeCliente();
    EXPECT_EQ(opcoesValeCliente().TempoBloqueio, 20);
    EXPECT_FALSE(opcoesValeCliente().BloqueioAtivo);
    graveShare("WC616964.PEMU", {"TEMPO_BLOQUEIO_EMISSAO_VALECLIENTE=45",
                                 "SENHA_DESBLOQUEIO_EMISSAO_VALECLIENTE=" + EmbaralheValorCodigo("LIBERA"),
                                 "QUANTIDADE_MAXIMA_ABASTECIMENTOS_VALECLIENTE=0"});
    CarregueOpcoesValeCliente();
    EXPECT_EQ(opcoesValeCliente().TempoBloqueio, 45);
    EXPECT_EQ(opcoesValeCliente().SenhaDesbloqueio, u"LIBERA");
    EXPECT_TRUE(opcoesValeCliente().BloqueioAtivo);
    EXPECT_EQ(opcoesValeCliente().MaximoAbastecimentos, 1);

    // Card identification: a field outside 0 to 2 is ignored.
    graveShare("WC6169058.PEMU", {"CAMPO_IDENTIFICACAO_PDV=5", "DESABILITAR_IDENTIFICAO_DA_TRANSACAO_CARTAO=t"});
    CarregueOpcoesIdentificacaoCartao();
    EXPECT_EQ(opcoesIdentificacaoCartao().CampoIdentificacao, 2);
    EXPECT_TRUE(opcoesIdentificacaoCartao().Desabilitar);

    // Change coupons and fingerprints: the caller's list gets the lines.
    graveShare("WC6169056.PEMU", {"ATIVO=T", "OUTRA=1"});
    QStringList lista;
    CarregueOpcoesCupomTroco(lista);
    EXPECT_EQ(lista.size(), 2);
    EXPECT_TRUE(opcoesCupomTroco().Ativo);

    // The mix: the litres marker wins over the general file.
    graveShare("WC616988_GERAL.PEMU", {"OP88_APRESENTAR_VALORES_EM_REAIS_NA_TELA_MIX=T"});
    graveShare("WC616988_BASE.PEMU", {QStringLiteral("OP88_INDICES_COMBUSTIVEIS_BASE=") + Fe + "11" + Fe, "OP88_DESCRICAO_COMBUSTIVEL_BASE=GASOLINAS"});
    CarregueOpcoesMix();
    EXPECT_TRUE(opcoesMix().ValoresEmReais);
    EXPECT_EQ(opcoesMix().DescricaoBase, u"GASOLINAS");
    estacao.escreva("DATA/WC616988_VALORES_LITROS.PEMU", "");
    CarregueOpcoesMix();
    EXPECT_FALSE(opcoesMix().ValoresEmReais);
    EXPECT_EQ(opcoesMix().IndicesBase, Fe + QStringLiteral("11") + Fe) << "kept without a new file";

    // Groups without stock: read in place, kept when the file goes.
    graveShare("WC616988_GRUPOS_EXCECAO.PEMU", {"OP88_NAO_PROCESSAR_ESTOQUE_GRUPOS_PRODUTOS_VENDAPDV=T",
                                                QStringLiteral("OP88_LISTA_GRUPOS_PRODUTOS_NAO_PROCESSAR_ESTOQUE_VENDAPDV=") + Fe + "3" + Fe + Fe + "7" + Fe});
    CarregueGruposSemEstoque();
    EXPECT_TRUE(gruposSemEstoque().Ativo);
    EXPECT_EQ(gruposSemEstoque().Grupos, (QStringList{"3", "7"}));
    EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaShare, "WC616988_GRUPOS_EXCECAO.PEMU")));
    QFile::remove(caminho(frmMain().PastaShare, "WC616988_GRUPOS_EXCECAO.PEMU"));
    CarregueGruposSemEstoque();
    EXPECT_TRUE(gruposSemEstoque().Ativo);
}

// A spooler file whose records name other machines only leaves "FALTA CFG"; the machine's own
// record gives its series.
TEST(OpcoesRetaguarda, SpoolerAssignmentsNameTheMachineExactly) {
    EstacaoTemporaria estacao;
    const QString registro = QStringLiteral("SPOOLER=") + Fe + "CAIXA02" + Fe + Fe + "7" + Fe;
    graveShare("WC6169070.PEMU", {registro});
    EXPECT_FALSE(CarregueSpoolerWC6169070(QStringLiteral("caixa02")));
    EXPECT_EQ(spoolerNFCe().Maquina, u"FALTA CFG");
    EXPECT_EQ(spoolerNFCe().Serie, 0);
    EXPECT_TRUE(CarregueSpoolerWC6169070(QStringLiteral("CAIXA02")));
    EXPECT_EQ(spoolerNFCe().Maquina, u"CAIXA02");
    EXPECT_EQ(spoolerNFCe().Serie, 7);
    graveShare("WC6169081.PEMU", {QStringLiteral("SPOOLER=") + Fe + "OUTRA" + Fe + Fe + "3" + Fe, registro});
    EXPECT_TRUE(CarregueSpoolerWC6169081(QStringLiteral("CAIXA02")));
    EXPECT_EQ(spoolerNFe().Serie, 7);
}

// Dotz as the back office gives it: a file that passes without the audit key turns the audit off;
// a missing file keeps it on.
TEST(OpcoesRetaguarda, DotzAuditFollowsTheFile) {
    EstacaoTemporaria estacao;
    opcoesDotzRetaguarda() = OpcoesDotzRetaguarda();
    EXPECT_FALSE(CarregueOpcoesDotzRetaguarda());
    EXPECT_TRUE(opcoesDotzRetaguarda().SemPontosCorrentistas);
    EXPECT_EQ(opcoesDotzRetaguarda().PontosPorReal, Valor::deBruto(5000));
    graveShare("WC6169077.PEMU", {"OP77_DOTz_Ativo=T", "OP77_DOTz_CodigoDaPromocao=PROMO123456"});
    EXPECT_TRUE(CarregueOpcoesDotzRetaguarda());
    EXPECT_TRUE(opcoesDotzRetaguarda().Ativo);
    EXPECT_FALSE(opcoesDotzRetaguarda().SemPontosCorrentistas);
    EXPECT_EQ(opcoesDotzRetaguarda().CodigoPromocao, u"PROMO12345");
    graveShare("WC6169095.PEMU", {"OP95_Integracao_ClubPetro_Ativada=T", "OP95_Integracao_ClubPetro_Codigo=9000000001"});
    EXPECT_TRUE(CarregueOpcoesClubPetroRetaguarda());
    EXPECT_EQ(opcoesClubPetroRetaguarda().Codigo, 9000000001LL);
    EXPECT_TRUE(QFileInfo::exists(caminho(frmMain().PastaDados, "WC6169095.SET")));
}

}  // namespace
