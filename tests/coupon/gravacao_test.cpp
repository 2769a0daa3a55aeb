// Storing a closed coupon: through every file and table, stored again after an interruption,
// and the record files read back and rebuilt.
#include "cupom_teste.h"
#include "support/bancos_servidor_teste.h"

#include "common/calendario.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_laterais.h"
#include "coupon/fechamento_cupom.h"
#include "support/bancos_servidor_teste.h"
#include "venda/fechamento_venda.h"
#include "venda/documento_deixado_dfe.h"
#include "venda/nfe_venda.h"
#include "venda/recuperacao_venda.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "common/campos.h"
#include "server/estado_servidor.h"
#include "dfe/nfe/emissao_nfe.h"
#include "data/bd.h"

#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/venda_dfe.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <memory>

namespace {

TEST_F(CupomTeste, VendaAbertaFicaNasLinhasDoTerminal) {
    abraVenda();
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 5);
    EXPECT_TRUE(CupomAbertoExiste());
    RegCupom c;
    QVector<RegCupomProduto> itens;
    ASSERT_EQ(OPN_LeiaDocumentoAberto(c, itens), LeituraDocumentoAberto::Encontrado);
    EXPECT_EQ(itens.size(), 5);
    EXPECT_EQ(itens[2].leia<"PRODUTO_DESC">(), QStringLiteral("ÓLEO 1L N3"));
    RegCupomProduto removido = item(2);
    EXPECT_TRUE(OPN_DeleteItem(buffer, removido));
    EXPECT_EQ(buffer.itens().size(), 4);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 4);
    EXPECT_TRUE(OPN_DeleteCupom(&buffer));
    EXPECT_TRUE(OPN_DeleteCupomProdutos(&buffer));
    EXPECT_FALSE(CupomAbertoExiste());
    EXPECT_EQ(OPN_LeiaDocumentoAberto(c, itens), LeituraDocumentoAberto::Nenhum);
}

// Another terminal's open document, as its rows or as its older OPN file, is seen from here;
// this terminal's own is not another's.
TEST_F(CupomTeste, CupomAbertoEmOutroPDVPelasLinhasOuPeloArquivo) {
    frmMain().IdentificacaoPDV = QStringLiteral("CAIXA3");
    EXPECT_FALSE(CupomAbertoEmOutroPDV());
    abraVenda();
    EXPECT_FALSE(CupomAbertoEmOutroPDV());
    frmMain().NumeroPDV = 4;
    EXPECT_TRUE(CupomAbertoEmOutroPDV());
    frmMain().NumeroPDV = 3;
    ASSERT_TRUE(OPN_DeleteCupom(&buffer));
    EXPECT_FALSE(CupomAbertoEmOutroPDV());
    QDir().mkpath(PastaOPN());
    QFile proprio(PastaOPN() + "CUPOMCAIXA3.OPN");
    ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
    proprio.write(cabecalho().bytes());
    proprio.close();
    EXPECT_FALSE(CupomAbertoEmOutroPDV());
    ASSERT_TRUE(QFile::copy(PastaOPN() + "CUPOMCAIXA3.OPN", PastaOPN() + "cupomCaixa1.opn"));
    EXPECT_TRUE(CupomAbertoEmOutroPDV());
}

// The open document's rows go together: when one of them cannot be deleted, none is, and the
// header is never left without its items or the items without their header.
TEST_F(CupomTeste, VendaAbertaSaiInteiraOuFica) {
    abraVenda();
    TBD::libere();
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"CREATE EXCEPTION FALHA_TESTE 'falha injetada'",
                     "CREATE TRIGGER F_ITENS FOR CUPOM_ITENS BEFORE DELETE AS BEGIN EXCEPTION FALHA_TESTE; END"});
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_FALSE(OPN_DeleteCupom(&buffer));
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = -3"), 1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 5);
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"DROP TRIGGER F_ITENS"});
    EXPECT_TRUE(OPN_DeleteCupom(&buffer));
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 0);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = -3"), 0);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 0);
}

// The order-call number is taken with the coupon's rows and starts again at 1 past its digits.
TEST_F(CupomTeste, SenhaDoPainelVoltaAUmAlemDosDigitos) {
    configSenhaPainel().digitos = 2;
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"SET GENERATOR GEN_SENHA_PAINEL TO 98"});
    QStringList senhas;
    for (int32_t chave = 40000001; chave <= 40000003; ++chave) {
        RegCupom c = cabecalho(int32_t(2000 + chave % 10));
        c.grave<"INDEXFIELD">(chave);
        ASSERT_TRUE(GraveVendaSQL(c, {}, ContextoCupomSQL()));
        senhas << linhas(QString("SELECT SENHA_PAINEL FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave));
    }
    configSenhaPainel() = ConfigSenhaPainel();
    EXPECT_EQ(senhas, (QStringList{"99", "1", "2"}));
}

// Another till draws the number past the digits (its order is 1) just before this one: this one
// gets 2, never a second 1 from a generator set back under the other's feet.
TEST_F(CupomTeste, SenhaDoPainelNaoSeRepeteEntreCaixasNaVolta) {
    configSenhaPainel().digitos = 2;
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"SET GENERATOR GEN_SENHA_PAINEL TO 99"});
    EXPECT_EQ(linhas("SELECT GEN_ID(GEN_SENHA_PAINEL, 1) FROM RDB$DATABASE"), QStringList{"100"});
    RegCupom c = cabecalho(2001);
    c.grave<"INDEXFIELD">(40000011);
    ASSERT_TRUE(GraveVendaSQL(c, {}, ContextoCupomSQL()));
    configSenhaPainel() = ConfigSenhaPainel();
    EXPECT_EQ(linhas("SELECT SENHA_PAINEL FROM CUPOM_MAIN WHERE INDEXFIELD = 40000011"), QStringList{"2"});
}

// A sale's unit takes its order-call number, the post time and the next sale's key together:
// the number counted round its digits, the key the generator's next; a number typed by the
// operator draws neither.
TEST_F(CupomTeste, VendaTomaSenhaHoraEChaveSeguinteNaMesmaUnidade) {
    configSenhaPainel().digitos = 2;
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"SET GENERATOR GEN_SENHA_PAINEL TO 98", "SET GENERATOR CUPOM_G1 TO 500"});
    struct Caso {
        int32_t chave;
        const char* digitada;
        const char* senha;
        int32_t seguinte;
    };
    const Caso casos[] = {{40000021, "", "99", 501}, {40000022, "", "1", 502}, {40000023, "SP.7", "7", 0}};
    for (const Caso& caso : casos) {
        RegCupom c = cabecalho(int32_t(3000 + caso.chave % 100));
        c.grave<"INDEXFIELD">(caso.chave);
        ContextoCupomSQL contexto;
        contexto.senhaPainelInformada = QString::fromLatin1(caso.digitada);
        ComplementoCupomSQL extra;
        int32_t seguinte = -1;
        extra.chaveSeguinte = &seguinte;
        ASSERT_TRUE(GraveVendaSQL(c, {}, contexto, nullptr, extra)) << caso.chave;
        EXPECT_EQ(linhas(QString("SELECT SENHA_PAINEL FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(caso.chave)),
                  QStringList{caso.senha})
            << caso.chave;
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1 AND CLIENT_POST > 0")
                            .arg(caso.chave)),
                  1)
            << caso.chave;
        EXPECT_EQ(seguinte, caso.seguinte) << caso.chave;
    }
    configSenhaPainel() = ConfigSenhaPainel();
    EXPECT_EQ(linhas("SELECT GEN_ID(GEN_SENHA_PAINEL, 0) FROM RDB$DATABASE"), QStringList{"100"});
    EXPECT_EQ(linhas("SELECT GEN_ID(CUPOM_G1, 0) FROM RDB$DATABASE"), QStringList{"502"});
}

TEST_F(CupomTeste, CupomGravadoSeLeDeVoltaEmCadaArquivoETabela) {
    abraVenda();
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GE(chave, 10000000);
    EXPECT_EQ(reg.chave(), chave);
    EXPECT_EQ(reg.leia<"TOTAL">(), Valor::deInteiro(60));
    EXPECT_EQ(reg.leia<"CLIENTE_NOME">(), QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(reg.leia<"ODOMETRO">(), 123456);

    // CUPOM.DAT, its check number and its two index entries.
    RegCupom dat;
    ASSERT_TRUE(ReturnCupom_ByIndexField(dat, chave));
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(dat));
    EXPECT_EQ(dat.leia<"CHECKSUM">(), Cupom_CalculeCodigoVerificacao(dat));
    EXPECT_EQ(dat.leia<"PLACA">(), QStringLiteral("ABC1D23"));
    RegCupom porNumero;
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    ASSERT_TRUE(ReturnCupom_ByNumero(porNumero, dia, 0, 1234));
    EXPECT_EQ(porNumero, dat);
    EXPECT_TRUE(ReturnCupom_ByNumeroIdCopia(porNumero, dia, 3, 1234));
    EXPECT_FALSE(ReturnCupom_ByNumeroIdCopia(porNumero, dia, 4, 1234));
    EXPECT_EQ(ReturnUltimoCOO_ByIdCopia(3), 1234);
    EXPECT_EQ(registros("CUPOM.IDX", 8), 1);
    EXPECT_EQ(registros("CUPOM.DTM", 16), 1);
    const QVector<RegCupomProduto> itens = ReturnItensCupom(chave);
    ASSERT_EQ(itens.size(), 5);
    for (const RegCupomProduto& r : itens) {
        EXPECT_EQ(r.chave(), chave);
        EXPECT_TRUE(CupomProduto_VerifiqueIntegridade(r));
    }

    // The rows, read back field by field into the same records.
    RegCupom linha;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, linha));
    for (const char* campo : {"INDEXFIELD", "COD_CAIXA", "NUMERO_COO", "NUMERO_CCF", "IDCOPIA", "CHECKSUM"})
        EXPECT_EQ(leiaInteiro(linha.dados(), *RegCupom::campoPorNome(campo)),
                  leiaInteiro(dat.dados(), *RegCupom::campoPorNome(campo)))
            << campo;
    EXPECT_EQ(linha.leia<"DATA">(), dat.leia<"DATA">());
    EXPECT_EQ(linha.leia<"HORA">(), dat.leia<"HORA">());
    EXPECT_EQ(linha.leia<"TOTAL">(), dat.leia<"TOTAL">());
    EXPECT_EQ(linha.leia<"CLIENTE_NOME">(), dat.leia<"CLIENTE_NOME">());
    EXPECT_EQ(linha.leia<"FORMAPG_COD">(0), 1);
    EXPECT_EQ(linha.leia<"FORMAPG_COD">(1), -1);
    EXPECT_EQ(linha.leia<"VALOR">(0), Valor::deInteiro(60));
    EXPECT_EQ(linha.leia<"DATA_DEPOSITO">(0), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(linha));
    QVector<RegCupomProduto> linhasItens;
    ASSERT_TRUE(LerCupomItensPorIndexField(chave, linhasItens));
    ASSERT_EQ(linhasItens.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(linhasItens[i], itens[i]) << i;
        EXPECT_TRUE(CupomProduto_VerifiqueIntegridade(linhasItens[i]));
    }
    EXPECT_EQ(linhas(QString("SELECT SEQ, SITEF_NSU, SITEF_AUTORIZACAO, SITEF_BIN, SITEF_MOD_C100 FROM CUPOM_PGTO "
                             "WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)),
              QStringList{"1|123456|AUT1|411111|01"});
    EXPECT_EQ(conte(QString("SELECT SENHA_PAINEL FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), 42);

    // The indexes rebuilt from CUPOM.DAT come out byte for byte as the store wrote them.
    const QByteArray idx = bytes("CUPOM.IDX"), dtm = bytes("CUPOM.DTM");
    ASSERT_TRUE(QFile::remove(caminho(frmMain().PastaPDV, "CUPOM.IDX")));
    ASSERT_TRUE(QFile::remove(caminho(frmMain().PastaPDV, "CUPOM.DTM")));
    RecrieIndiceCupons();
    RecrieIndiceDataCupons();
    EXPECT_EQ(bytes("CUPOM.IDX"), idx);
    EXPECT_EQ(bytes("CUPOM.DTM"), dtm);

    // The closing deletes the buffer last.
    EXPECT_TRUE(CupomAbertoExiste());
    EXPECT_TRUE(OPN_DeleteCupom(&buffer));
    EXPECT_TRUE(OPN_DeleteCupomProdutos(&buffer));
    EXPECT_FALSE(CupomAbertoExiste());
}

// The look for the coupon already stored, its new key and its rows are one transaction; the
// grand totals' update is the other one a store makes.
TEST_F(CupomTeste, ChaveEOLinhasDoCupomNumaSoTransacao) {
    DriverECFTeste impressora(27);
    impressora.grandeTotal = Valor::deInteiro(1060);
    abraVenda();
    tela.info = QStringLiteral("PEDIDO 4411");
    estadoCupom().GTAberturaCupom = Valor::deInteiro(1000);
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    RegCupom reg;
    ASSERT_GT(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), 0);
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    EXPECT_EQ(depois - antes, 2) << "the rows' (with their grand totals) and the second reading's";
    // The header row took its grand total, text and post time with its insert.
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0 AND GT_INICIAL = 1000 "
                    "AND DADOS_ADICIONAIS = 'PEDIDO 4411' AND CLIENT_POST > 0"),
              1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN > 0"), 5);
}

// The opening's header takes the place of an open document left behind (its header, payments and
// items) in one transaction: one commit at the opening, and never a moment with neither.
TEST_F(CupomTeste, OCabecalhoDaAberturaTomaOLugarDoAbertoNumaSoTransacao) {
    abraVenda(1234);
    ASSERT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 5);
    const int64_t antes = ProximaTransacaoDoServidorTeste();
    ASSERT_TRUE(OPN_RewriteCupom(buffer, cabecalho(1235)));
    const int64_t depois = ProximaTransacaoDoServidorTeste();
    EXPECT_EQ(depois - antes, 2) << "the header's and the second reading's";
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = -3"), 0);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 1);
    EXPECT_EQ(conte("SELECT NUMERO_COO FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 1235);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = -3"),
              conte("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = -3 AND SEQ = 1"));
    // With no open document, the same.
    ASSERT_TRUE(OPN_DeleteCupom(&buffer));
    ASSERT_TRUE(OPN_RewriteCupom(buffer, cabecalho(1236)));
    EXPECT_EQ(conte("SELECT NUMERO_COO FROM CUPOM_MAIN WHERE INDEXFIELD = -3"), 1236);
}

// A grand total the printer cannot tell after the sale: the sale keeps no grand totals (none of 0),
// and the next one has no opening total to check against.
TEST_F(CupomTeste, UmGTQueAImpressoraNaoInformaNaoSeGravaComoZero) {
    DriverECFTeste impressora(27);
    impressora.grandeTotal.reset();
    abraVenda();
    estadoCupom().GTAberturaCupom = Valor::deInteiro(1000);
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0 AND GT_INICIAL = 0 AND GT_FINAL = 0"), 1);
    RegCupomDFA gt;
    EXPECT_FALSE(ReturnCupomDFA(chave, gt)) << "GT_FINAL " << ValorToTexto(gt.leia<"GT_FINAL">()).toStdString();
    EXPECT_EQ(estadoCupom().GTAberturaCupom, Valor());
}

TEST_F(CupomTeste, UmCupomDaImpressoraNuncaSeGravaDuasVezes) {
    abraVenda();
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    const QByteArray dat = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT"), idx = bytes("CUPOM.IDX");
    EXPECT_EQ(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), chave);
    EXPECT_EQ(bytes("CUPOM.DAT"), dat);
    EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT"), itens);
    EXPECT_EQ(bytes("CUPOM.IDX"), idx);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 1);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN > 0"), 5);
}

TEST_F(CupomTeste, CabecalhoQueNaoSeGravaNaoDevolveChaveEOCupomSeCompletaDepois) {
    abraVenda();
    // CUPOM.DAT existed at start and is gone: the header cannot be written.
    estadoCupom().CupomDATExistia = true;
    RegCupom reg;
    EXPECT_EQ(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), ResultadoGravaCupom::Falhou);
    EXPECT_TRUE(bytes("CUPOM.DAT").isEmpty());
    EXPECT_TRUE(CupomAbertoExiste());
    // Put back, the same store completes the coupon under the key its rows already have.
    ASSERT_TRUE(QFile(caminho(frmMain().PastaPDV, "CUPOM.DAT")).open(QIODevice::WriteOnly));
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(registros("CUPOM.DAT", 344), 1);
    EXPECT_EQ(registros("CUPOM_PRODUTOS.DAT", 308), 5);
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 1);
}

// A stored coupon cancelled on a station that exports to outside systems: marking the row tells
// nothing (the export is the cancelling's); a food till is told its kitchen stamp is not in this
// version.
TEST_F(CupomTeste, CancelamentoNumaEstacaoComSistemasDeTerceirosAvisaQueNaoEstaNestaVersao) {
    abraVenda();
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    operador_.textos.clear();
    ASSERT_EQ(MarqueCupomMainCancelado(chave), 1);
    EXPECT_TRUE(operador_.textos.isEmpty());  // without the outside systems, nothing to tell
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {QString("UPDATE CUPOM_MAIN SET CANCELADO = 'F' WHERE INDEXFIELD = %1").arg(chave)});
    QFile ini(caminho(frmMain().PastaDados, "INTEGRACAO_TERCEIROS.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    ASSERT_EQ(MarqueCupomMainCancelado(chave), 1);
    EXPECT_TRUE(operador_.textos.isEmpty());
    ini.remove();
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {QString("UPDATE CUPOM_MAIN SET CANCELADO = 'F' WHERE INDEXFIELD = %1").arg(chave)});
    frmMain().ModoProducao = true;
    ASSERT_EQ(MarqueCupomMainCancelado(chave), 1);
    frmMain().ModoProducao = false;
    ASSERT_EQ(operador_.textos.size(), 1);
    EXPECT_TRUE(operador_.textos[0].contains(QString::fromUtf8(FuncionalidadeAvisoCancelamento)))
        << operador_.textos[0].toStdString();
}

TEST_F(CupomTeste, CanceladoDuranteAVendaGuardaOTotalMasLancaZero) {
    abraVenda();
    RegCupom lancado;
    caixa.grava = [&](const RegCupom& c) {
        lancado = c;
        return true;
    };
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, true, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(reg.leia<"TOTAL">(), Valor());
    EXPECT_EQ(lancado.leia<"TOTAL">(), Valor());
    RegCupom dat;
    ASSERT_TRUE(ReturnCupom_ByIndexField(dat, chave));
    EXPECT_TRUE(dat.leia<"CANCELADO">());
    EXPECT_EQ(dat.leia<"TOTAL">(), Valor::deInteiro(60));
    for (const RegCupomProduto& r : ReturnItensCupom(chave)) EXPECT_TRUE(r.leia<"CANCELADO">());
}

TEST_F(CupomTeste, DocumentoEletronicoSemNumeroFicaSoNoBancoEDepoisSeFinaliza) {
    RegCupom c = cabecalho(-1);
    c.grave<"NUMERO_CCF">(SentinelaCCF::NFCe);
    ASSERT_TRUE(OPN_RewriteCupom(buffer, c));
    for (uint16_t n = 1; n <= 2; ++n) ASSERT_TRUE(OPN_WriteCupomProdutos(buffer, item(n)));
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, nullptr, false, false, ModoGravacao::SomenteBanco, reg);
    ASSERT_GT(chave, 0);
    EXPECT_TRUE(bytes("CUPOM.DAT").isEmpty());
    EXPECT_EQ(conte(QString("SELECT SERVER_FLUSH FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), -3);
    EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 2);
    // The request answered: the number on the screen, the key back in the buffer header.
    RegCupom h = buffer.cabecalho();
    h.grave<"INDEXFIELD">(chave);
    buffer.BUFFER_GraveCupom(h);
    DocumentoEmMemoria finalizado;
    finalizado.BUFFER_GraveCupom(h);
    RegCupom comChave = finalizado.cabecalho();
    // BUFFER_GraveCupom keeps key 0 in memory; the finishing store reads it from the header given.
    class BufferComChave : public DocumentoEmMemoria {
    public:
        RegCupom c;
        RegCupom cabecalho() const override { return c; }
    } b;
    b.c = h;
    for (const RegCupomProduto& r : buffer.itens()) b.BUFFER_AddProduto(r);
    tela.numero = QStringLiteral("000077");
    EXPECT_EQ(SaveCupom(caixa, b, &tela, false, false, ModoGravacao::FinalizarLinha, reg), chave);
    EXPECT_EQ(conte(QString("SELECT NUMERO_COO FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), 77);
    EXPECT_EQ(conte(QString("SELECT SERVER_FLUSH FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), 0);
    EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 2);
    EXPECT_EQ(registros("CUPOM.DAT", 344), 1);
    EXPECT_EQ(registros("CUPOM_PRODUTOS.DAT", 308), 2);
    (void)comChave;
}

// A sale of an electronic-document till closed against a scripted authority: the document is
// asked for while the sale is only a temporary coupon, and only an issued one makes it sold.
class VendaDocumentoEletronicoTeste : public CupomTeste {
protected:
    using Desfecho = DocumentoEletronicoVenda::Desfecho;
    void SetUp() override {
        CupomTeste::SetUp();
        // The queue table, whose rows let go of a temporary coupon deleted.
        for (const Passo& p : TBDVersion::Passos())
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("DFE_MAIN") &&
                    p.banco == BancoEsquema::Servidor)
                    ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        frmMain().ModoDFeAtivo = true;
        frmMain().TipoDFe = 2;
        RegCupom c = cabecalho(0);
        c.grave<"NUMERO_CCF">(SentinelaCCF::NFCe);
        ASSERT_TRUE(OPN_RewriteCupom(buffer, c));
        for (uint16_t n = 1; n <= 5; ++n) ASSERT_TRUE(OPN_WriteCupomProdutos(buffer, item(n)));
        tela.numero.clear();
        caixa.grava = [this](const RegCupom& c) {
            lancamentos << c.chave();
            return true;
        };
        caixa.existe = [this](const RegCupom& c) { return lancamentos.contains(c.chave()) ? 1 : 0; };
        etapas.gravacao = &caixa;
        etapas.pagamento = [] { return 1; };
        etapas.documentoEletronico = [this](int32_t chave) {
            // Asked for while the sale is still only its temporary rows.
            pedidos << chave;
            EXPECT_EQ(linha(QString("SELECT NUMERO_COO, SERVER_FLUSH FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)),
                      "-1|-3");
            RegCupom dat;
            EXPECT_FALSE(ReturnCupom_ByIndexField(dat, chave));
            EXPECT_TRUE(lancamentos.isEmpty());
            return resposta;
        };
        etapas.confirmeDocumentoEletronico = [this](int32_t chave, const DocumentoEletronicoVenda& d) {
            return RenumerarCOO(chave, d.numero);
        };
        etapas.comprovanteDocumentoEletronico = [this](const DocumentoEletronicoVenda& d) { danfes << d.numero; };
    }
    void TearDown() override {
        instalePassoFechamento(nullptr);
        FinalizarCupomRecuperado() = false;
        frmMain().ModoDFeAtivo = false;
        frmMain().TipoDFe = 0;
        CupomTeste::TearDown();
    }
    static QString linha(const QString& sql) { return linhas(sql).value(0); }
    static DocumentoEletronicoVenda documento(Desfecho desfecho, int32_t id, int status, int32_t numero) {
        DocumentoEletronicoVenda d;
        d.desfecho = desfecho;
        d.id = id;
        d.status = status;
        d.numero = numero;
        return d;
    }
    int vendidos() { return conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0 AND SERVER_FLUSH = 0"); }

    EtapasFechamento etapas;
    DocumentoEletronicoVenda resposta;
    QList<int32_t> pedidos, lancamentos, danfes;
};

TEST_F(VendaDocumentoEletronicoTeste, SoODocumentoEmitidoFazDaVendaUmCupomVendido) {
    struct Caso {
        const char* nome;
        DocumentoEletronicoVenda resposta;
        bool fechada;
        int registrosCupom, vendidos, temporarios;
    };
    // One open sale through each outcome in turn: those that leave it open let the next one close it.
    const Caso casos[] = {
        {"rejeitado", documento(Desfecho::NaoEmitido, 11, 902, 0), false, 0, 0, 1},
        {"sem fila", documento(Desfecho::NaoEmitido, 0, 0, 0), false, 0, 0, 0},
        {"denegado", documento(Desfecho::Denegado, 12, 1004, 41), false, 1, 1, 0},
        {"emitido", documento(Desfecho::Emitido, 13, 1000, 42), true, 2, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        resposta = c.resposta;
        lancamentos.clear();
        EXPECT_EQ(FecheCupom(&tela, buffer, etapas), c.fechada);
        EXPECT_EQ(registros("CUPOM.DAT", 344), c.registrosCupom);
        EXPECT_EQ(vendidos(), c.vendidos);
        EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE NUMERO_COO = -1 AND SERVER_FLUSH = -3"), c.temporarios);
        EXPECT_EQ(buffer.BUFFER_CupomFiscalAberto(), !c.fechada);
        EXPECT_EQ(CupomAbertoExiste(), !c.fechada);
        if (!c.fechada) EXPECT_EQ(buffer.cabecalho().leia<"NUMERO_COO">(), 0);
    }
    ASSERT_EQ(pedidos.size(), 4);
    // The denied document's coupon stands under its number, marked, with no cash entry and no
    // receipt; the issued one is the sale, with its entry and its DANFE.
    RegCupom negado;
    ASSERT_TRUE(ReturnCupom_ByIndexField(negado, pedidos[2]));
    EXPECT_EQ(negado.leia<"NUMERO_COO">(), 41);
    EXPECT_TRUE(Cupom_UsoDenegado(negado));
    EXPECT_EQ(linha(QString("SELECT NUMERO_COO FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(pedidos[3])), "42");
    EXPECT_EQ(lancamentos, QList<int32_t>{pedidos[3]});
    EXPECT_EQ(danfes, QList<int32_t>{42});
    RegCupom dat;
    ASSERT_TRUE(ReturnCupom_ByIndexField(dat, pedidos[3]));
    EXPECT_EQ(dat.leia<"NUMERO_COO">(), 42);
    EXPECT_EQ(dat.leia<"NUMERO_CCF">(), SentinelaCCF::NFCe);
}

// The temporary coupons this terminal left are deleted with their rows and let go by their queue
// rows; another terminal's, and one the unconfirmed-issue recovery marked, stay.
TEST_F(VendaDocumentoEletronicoTeste, CuponsTemporariosDoTerminalApagadosOsDemaisFicam) {
    const auto rodeSQL = [](const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t)) << sql.toStdString();
    };
    RegCupom reg;
    QList<int32_t> chaves;
    for (int terminal : {3, 3, 3, 4}) {
        frmMain().NumeroPDV = terminal;
        chaves << SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::SomenteBanco, reg);
        ASSERT_GT(chaves.last(), 0);
    }
    frmMain().NumeroPDV = 3;
    rodeSQL(QString("UPDATE CUPOM_MAIN SET CANCELADO = '?' WHERE INDEXFIELD = %1").arg(chaves[1]));
    rodeSQL(QString("INSERT INTO DFE_MAIN (INDEXFIELD, MODELO, STATUS, INDEXFIELD_CUPOM_MAIN, SOLICITACAO_ESTACAO, "
                    "SOLICITACAO_DATAHORA, XML_PEDIDO) VALUES (77, 65, 902, %1, 'PDV03', '2024-03-15 10:30:00', '<NFe/>')")
                .arg(chaves[0]));
    EXPECT_TRUE(DFE_SQL_DeleteRegistroCupomTemporarioDoPDV());
    const auto existe = [this](int32_t k) {
        return conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(k)) == 1;
    };
    EXPECT_FALSE(existe(chaves[0]));
    EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chaves[0])), 0);
    EXPECT_TRUE(existe(chaves[1]));
    EXPECT_FALSE(existe(chaves[2]));
    EXPECT_TRUE(existe(chaves[3]));
    EXPECT_EQ(linha("SELECT COALESCE(INDEXFIELD_CUPOM_MAIN, 0) FROM DFE_MAIN WHERE INDEXFIELD = 77"), "0");
    // The open sale itself is not a temporary coupon.
    EXPECT_TRUE(CupomAbertoExiste());
}

// A till stopped once the document was issued and confirmed: its sale is finished at the next
// entry, once.
TEST_F(VendaDocumentoEletronicoTeste, UmaQuedaAposAConfirmacaoTerminaAVendaNaEntrada) {
    struct Queda {};
    resposta = documento(Desfecho::Emitido, 20, 1000, 50);
    instalePassoFechamento([](const char* p) {
        if (QByteArray(p) == "documento confirmado") throw Queda{};
    });
    EXPECT_THROW(FecheCupom(&tela, buffer, etapas), Queda);
    instalePassoFechamento(nullptr);
    EXPECT_TRUE(lancamentos.isEmpty());
    DocumentoEmMemoria reaberto;
    ServicosRecuperacao servicos;
    servicos.gravacao = &caixa;
    bool pendente = true;
    servicos.documentoEletronicoPendente = [&pendente] { return pendente; };
    // Kept while the station's unconfirmed issue is unsettled.
    EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Mantido);
    EXPECT_EQ(registros("CUPOM.DAT", 344), 0);
    pendente = false;
    // The recovery hands back what it stored, for the operator's notice.
    RegCupom guardado;
    EXPECT_EQ(RecupereCupomAberto(reaberto, servicos, &guardado), DesfechoRecuperacao::Armazenado);
    EXPECT_EQ(lancamentos, QList<int32_t>{pedidos.value(0)});
    RegCupom dat;
    ASSERT_TRUE(ReturnCupom_ByIndexField(dat, pedidos.value(0)));
    EXPECT_EQ(dat.leia<"NUMERO_COO">(), 50);
    EXPECT_EQ(guardado.chave(), pedidos.value(0));
    EXPECT_EQ(guardado.leia<"NUMERO_COO">(), 50);
    EXPECT_FALSE(CupomAbertoExiste());
    EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Nenhum);
    EXPECT_EQ(registros("CUPOM.DAT", 344), 1);
    EXPECT_EQ(lancamentos.size(), 1);
}

// Stopped before the confirmation, the document is the unconfirmed-issue recovery's: the sale is
// not sold and does not come back with the document's number.
TEST_F(VendaDocumentoEletronicoTeste, UmaQuedaAntesDaConfirmacaoNaoVendeNada) {
    struct Queda {};
    resposta = documento(Desfecho::Emitido, 20, 1000, 50);
    instalePassoFechamento([](const char* p) {
        if (QByteArray(p) == "cabecalho do documento") throw Queda{};
    });
    EXPECT_THROW(FecheCupom(&tela, buffer, etapas), Queda);
    instalePassoFechamento(nullptr);
    DocumentoEmMemoria reaberto;
    ServicosRecuperacao servicos;
    servicos.gravacao = &caixa;
    servicos.documentoEletronicoPendente = [] { return false; };
    servicos.situacaoCaixa = [](int32_t) { return SituacaoCaixaSemTela(); };
    RegCupom naTela;
    naTela.grave<"NUMERO_COO">(-7);
    servicos.ponhaNaTela = [&naTela](const RegCupom& c, const QVector<RegCupomProduto>&) {
        naTela = c;
        return true;
    };
    FinalizarCupomRecuperado() = true;
    const DesfechoRecuperacao d = RecupereCupomAberto(reaberto, servicos);
    FinalizarCupomRecuperado() = false;
    EXPECT_EQ(d, DesfechoRecuperacao::NaTela);
    EXPECT_EQ(naTela.leia<"NUMERO_COO">(), 0);
    EXPECT_EQ(registros("CUPOM.DAT", 344), 0);
    EXPECT_TRUE(lancamentos.isEmpty());
    EXPECT_EQ(vendidos(), 0);
}

// The till stopped right after the SAT or the authority issued the sale's document, before it took
// it: at the next entry the queue row of the sale's temporary coupon says what became of it. On a
// station that lets a recovered sale be finished, an issued document is the sale's (stored under
// its number, once, the NF-e's files kept); one still unsettled keeps the sale for a later entry;
// one refused leaves the recovery as it was.
TEST_F(VendaDocumentoEletronicoTeste, UmaQuedaLogoAposAEmissaoDoSATOuDaNFeGravaAVendaComODocumento) {
    FinalizarCupomRecuperado() = true;
    struct Caso {
        const char* nome;
        int tipo, status;
        DocumentoDeixadoDFe::Situacao situacao;
        DesfechoRecuperacao desfecho;
    };
    using S = DocumentoDeixadoDFe::Situacao;
    const Caso casos[] = {
        {"CF-e SAT emitido", TipoDFe::SAT, 1000, S::Assumido, DesfechoRecuperacao::Armazenado},
        {"NF-e autorizada", TipoDFe::NFe, 1000, S::Assumido, DesfechoRecuperacao::Armazenado},
        {"SAT ainda sem resposta", TipoDFe::SAT, 11, S::Pendente, DesfechoRecuperacao::Mantido},
        {"NF-e sem resposta da SEFAZ, a consultar", TipoDFe::NFe, 901, S::Pendente, DesfechoRecuperacao::Mantido},
        {"SAT recusado", TipoDFe::SAT, 900, S::Nenhum, DesfechoRecuperacao::Cancelado},
    };
    struct Queda {};
    int32_t id = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++id;
        const int32_t numero = id - 58;
        const QString chave = QStringLiteral("3526121234567800019555002000000002100000000%1").arg(id % 10);
        resposta = documento(Desfecho::Emitido, id, c.status, numero);
        // The spooler's row as the SAT's or the authority's answer left it.
        etapas.documentoEletronico = [&, id, numero, chave](int32_t temporario) {
            pedidos << temporario;
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QString("INSERT INTO DFE_MAIN (INDEXFIELD, MODELO, STATUS, NUMERONF, CHAVE_ACESSO, XML_RETORNO, "
                                 "INDEXFIELD_CUPOM_MAIN, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, XML_PEDIDO) VALUES "
                                 "(%1, %2, %3, %4, '%5', '<nfeProc/>', %6, 'PDV03', '2024-03-15 10:30:00', '<NFe/>')")
                             .arg(id)
                             .arg(DFe_ModeloDoTipo(c.tipo))
                             .arg(c.status)
                             .arg(numero)
                             .arg(chave)
                             .arg(temporario));
            EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
            return resposta;
        };
        instalePassoFechamento([](const char* p) {
            if (QByteArray(p) == "documento eletronico") throw Queda{};
        });
        EXPECT_THROW(FecheCupom(&tela, buffer, etapas), Queda);
        instalePassoFechamento(nullptr);
        const int32_t temporario = pedidos.last();

        const DocumentoDeixadoDFe deixado = AssumaDocumentoDeixadoDFe();
        EXPECT_EQ(deixado.situacao, c.situacao);
        DocumentoEmMemoria reaberto;
        ServicosRecuperacao servicos;
        servicos.gravacao = &caixa;
        servicos.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
        servicos.situacaoCaixa = [](int32_t) { return SituacaoCaixaSemTela(); };
        if (deixado.situacao != S::Pendente) EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), c.desfecho);
        if (c.situacao == S::Assumido) {
            EXPECT_EQ(NomeDocumentoDeixadoDFe(deixado),
                      (c.tipo == TipoDFe::SAT ? QStringLiteral("CF-e SAT %1") : QStringLiteral("NF-e %1")).arg(numero));
            EXPECT_EQ(lancamentos.value(lancamentos.size() - 1), temporario);
            RegCupom dat;
            ASSERT_TRUE(ReturnCupom_ByIndexField(dat, temporario));
            EXPECT_EQ(dat.leia<"NUMERO_COO">(), numero);
            EXPECT_FALSE(dat.leia<"CANCELADO">());
            EXPECT_FALSE(CupomAbertoExiste());
            // Once: the next entry finds nothing left.
            EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Nenhum);
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Nenhum);
            if (c.tipo == TipoDFe::NFe) {
                EXPECT_TRUE(QFile::exists(ReturnArquivoNFe(temporario, numero) + ".XML"));
                EXPECT_EQ(ReturnNumeroUltimaNFe(SerieNFeDaVenda), numero);
            }
        } else if (c.situacao == S::Pendente) {
            // The sale and its temporary coupon wait, untouched.
            EXPECT_TRUE(CupomAbertoExiste());
            EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1 AND NUMERO_COO = -1").arg(temporario)), 1);
            // Settled by the spooler as issued, the next entry takes it.
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QString("UPDATE DFE_MAIN SET STATUS = 1000 WHERE INDEXFIELD = %1").arg(id));
            EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
            EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Assumido);
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Armazenado);
            RegCupom dat;
            ASSERT_TRUE(ReturnCupom_ByIndexField(dat, temporario));
            EXPECT_EQ(dat.leia<"NUMERO_COO">(), numero);
        } else {
            RegCupom dat;
            EXPECT_FALSE(ReturnCupom_ByIndexField(dat, temporario) && dat.leia<"NUMERO_COO">() == numero);
        }
        // The next sale of the table.
        if (!CupomAbertoExiste()) {
            buffer.BUFFER_LimpeCabecalho();
            buffer.BUFFER_LimpeProdutos();
            RegCupom novo = cabecalho(0);
            novo.grave<"NUMERO_CCF">(SentinelaCCF::NFCe);
            ASSERT_TRUE(OPN_RewriteCupom(buffer, novo));
            for (uint16_t n = 1; n <= 5; ++n) ASSERT_TRUE(OPN_WriteCupomProdutos(buffer, item(n)));
        }
    }
}

namespace {

// The secure-invoice send after an issued SAT sale starts nothing here.
class TransmissorParado final : public TransmissorDFe {
public:
    bool Dispare(const QStringList&) override { return true; }
};

QString registroListaSAT(const QStringList& campos) { return JunteCamposDelimitadosLista(DelimitadorCampos, campos); }

// The extract made of the CF-e the SAT returned (its layout is the SAT's own tests').
class ExtratosSATTeste final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool, int, bool) override { return {}; }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString& xml, bool) override {
        extratos << xml;
        return {QStringLiteral("EXTRATO DO CF-E SAT")};
    }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override { return {}; }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
    QStringList extratos;
};

}  // namespace

// The simulated SAT behind this program's spooler: the closing's document is queued as a station
// queues it and the spooler's pass sends it to the SAT; the station's wait runs a pass at each of
// its pauses while the PDV server answers. The device's journal and faults are its files.
class VendaSATSimuladoTeste : public VendaDocumentoEletronicoTeste {
protected:
    void SetUp() override {
        VendaDocumentoEletronicoTeste::SetUp();
        EstadoMain& e = frmMain();
        maquina_ = e.NomeMaquina;
        e.TipoDFe = TipoDFe::SAT;
        e.NomeMaquina = QStringLiteral("SERVIDOR01");
        e.MaquinaEmissoraDFe = QStringLiteral("SERVIDOR01");
        e.PastaPrograma = estacao.pasta();
        e.PastaLog = estacao.pasta() + "LOG/";
        QDir().mkpath(e.PastaLog);
        estadoServidor().FabricanteSAT = 98;
        configSpooler().AssinaturaAC = QStringLiteral("ASSINATURA");
        CodigoAtivacaoSAT() = QStringLiteral("12345678");
        QString erro;
        ASSERT_TRUE(biblioteca_.carregue(QStringLiteral(PDV_SAT_SIMULADO), &erro)) << erro.toStdString();
        pastaSAT_ = estacao.pasta() + "SAT_SIMULADO/";
        biblioteca_.definaPastaSimulador(pastaSAT_);
        dispositivo_ = std::make_unique<DispositivoBibliotecaSAT>(biblioteca_);
        instaleDispositivoSAT(dispositivo_.get());
        instaleTransmissorDFe(&transmissor_);
        frmMain().ImpressaoPDF = true;
        instaleAberturaPDFDFe([this](const QString& a) { pdfs << a; });
        instaleTextosComprovanteDFe(&extratos);
        instaleGeradorCancelamentoSAT([](const QString& xml) { return SAT_GereXMLCancelamento(xml); });
        instaleEsperaVendaDFe([this](int tipo) {
            return EsperaDocumentoDFe(tipo, DFe_LeiaRetornoEstacao, [this](int ms) {
                if (servidorAtende) spooler_.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
                relogio_.avance(ms);
            });
        });
        novaVenda();
        etapas.documentoEletronico = [this](int32_t temporario) {
            pedidos << temporario;
            const int32_t id = envieAoSAT(temporario);
            return documento(Desfecho::Emitido, id, 1000, 1);
        };
    }
    void TearDown() override {
        instaleEsperaVendaDFe(nullptr);
        instaleGeradorCancelamentoSAT(nullptr);
        instaleTextosComprovanteDFe(nullptr);
        instaleAberturaPDFDFe(nullptr);
        frmMain().ImpressaoPDF = false;
        instaleTransmissorDFe(nullptr);
        instaleDispositivoSAT(nullptr);
        CodigoAtivacaoSAT().clear();
        configSpooler() = ConfigSpooler();
        estadoServidor() = EstadoServidor();
        frmMain().NomeMaquina = maquina_;
        frmMain().MaquinaEmissoraDFe.clear();
        VendaDocumentoEletronicoTeste::TearDown();
    }

    // A sale of 8,00 queued for the coupon (0: none) as the station queues it, and the spooler's
    // pass that sends it to the SAT; the queue row.
    int32_t envieAoSAT(int32_t cupom) {
        const QStringList lista{registroListaSAT({"00", "", "", "1", "N", "CLIENTE DA CASA"}),
                                registroListaSAT({"01", "7", "0", "7891000315507", "REFRIGERANTE 2L", "22021000", "5102", "Un",
                                                  "1,0000", "8,00", "T", "0,00", "0,00", "0", "0,00", "102", "0", "18,00", "49",
                                                  "0,00", "0,0000", "49", "0,00", "0,0000", "0", "0", "0", "", "", "0", "2",
                                                  "", "0"}),
                                registroListaSAT({"02", "01", "8,00", ""})};
        const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_MAIN_G1"));
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, INDEXFIELD_CUPOM_MAIN) values (:ID, 59, 1, 0, 0, "
            "'SERVIDOR01', 'PDV03', dateadd(-2 second to current_timestamp), 2, 1, :XML, :K)"));
        // Stamped on the database server's clock, as a station's request is.
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("XML"), SAT_GereXMLCFe(lista, QStringLiteral("0.07")));
        q->parametro(QStringLiteral("K"), cupom > 0 ? ValorSQL(cupom) : ValorSQL());
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        spooler_.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        return id;
    }
    // The closing stopped (the till dies) right after the SAT issued the sale's CF-e; its row.
    DadosDFe vendaMorta() {
        struct Queda {};
        instalePassoFechamento([](const char* p) {
            if (QByteArray(p) == "documento eletronico") throw Queda{};
        });
        EXPECT_THROW(FecheCupom(&tela, buffer, etapas), Queda);
        instalePassoFechamento(nullptr);
        DadosDFe d;
        EXPECT_TRUE(DFe_RetorneDados(celulaServidor(QStringLiteral("select max(INDEXFIELD) from DFE_MAIN where "
                                                                   "INDEXFIELD_CUPOM_MAIN = %1").arg(pedidos.last()))
                                         .toInt(),
                                     d));
        EXPECT_EQ(d.STATUS, 1000) << d.MENSAGEM_ERRO.toStdString();
        return d;
    }
    // The next sale of the screen: the open document's rows again.
    void novaVenda() {
        buffer.BUFFER_LimpeCabecalho();
        buffer.BUFFER_LimpeProdutos();
        RegCupom novo = cabecalho(0);
        novo.grave<"NUMERO_CCF">(SentinelaCCF::SAT);
        ASSERT_TRUE(OPN_RewriteCupom(buffer, novo));
        for (uint16_t n = 1; n <= 5; ++n) ASSERT_TRUE(OPN_WriteCupomProdutos(buffer, item(n)));
    }
    static QString celulaServidor(const QString& sql) { return linhasServidor(sql).value(0).section(u'|', 0, 0); }
    QByteArray jornal() const {
        QFile f(pastaSAT_ + "JORNAL.TXT");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void falhas(const QByteArray& texto) const {
        QFile f(pastaSAT_ + "FALHAS.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[General]\n" + texto + '\n');
    }
    // The key of the last sale the SAT holds and can still cancel.
    QString ultimaNoSAT() const {
        return QSettings(pastaSAT_ + "ESTADO.INI", QSettings::IniFormat).value(QStringLiteral("UltimaChave")).toString();
    }
    // The recovery's services of a till without its sales screen.
    ServicosRecuperacao servicosSemTela() {
        ServicosRecuperacao servicos;
        servicos.gravacao = &caixa;
        servicos.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
        servicos.situacaoCaixa = [](int32_t) { return SituacaoCaixaSemTela(); };
        return servicos;
    }
    static QString registroListaSAT(const QStringList& campos) { return JunteCamposDelimitadosLista(DelimitadorCampos, campos); }

    BibliotecaSAT biblioteca_;
    std::unique_ptr<DispositivoBibliotecaSAT> dispositivo_;
    TransmissorParado transmissor_;
    SpoolerFilaDFe spooler_;
    ExtratosSATTeste extratos;
    QStringList pdfs;
    QString pastaSAT_, maquina_;
    bool servidorAtende = true;
};

// On the simulated SAT: the spooler's pass sends the sale and the SAT issues its CF-e; the till dies
// before it takes it. The next entry stores the sale under the SAT's CF-e, prints its extract,
// and the SAT is asked nothing more (no second sale, no cancellation).
TEST_F(VendaSATSimuladoTeste, UmaVendaSATMortaLogoAposOSATResponderGravaComOCFeDoSAT) {
    FinalizarCupomRecuperado() = true;
    const DadosDFe linha70 = vendaMorta();
    ASSERT_EQ(pedidos.size(), 1);
    const int32_t temporario = pedidos.last();
    ASSERT_GT(linha70.NUMERONF, 0);

    const DocumentoDeixadoDFe deixado = AssumaDocumentoDeixadoDFe();
    EXPECT_EQ(deixado.situacao, DocumentoDeixadoDFe::Situacao::Assumido);
    EXPECT_EQ(NomeDocumentoDeixadoDFe(deixado), QStringLiteral("CF-e SAT %1").arg(linha70.NUMERONF));
    DocumentoEmMemoria reaberto;
    ServicosRecuperacao servicos;
    servicos.gravacao = &caixa;
    servicos.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
    EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Armazenado);
    ImprimaDocumentoDeixadoDFe(deixado);
    RegCupom dat;
    ASSERT_TRUE(ReturnCupom_ByIndexField(dat, temporario));
    EXPECT_EQ(dat.leia<"NUMERO_COO">(), linha70.NUMERONF);
    EXPECT_FALSE(dat.leia<"CANCELADO">());
    EXPECT_EQ(lancamentos, QList<int32_t>{temporario});
    EXPECT_EQ(pdfs.size(), 1) << "the CF-e's extract";
    ASSERT_EQ(extratos.extratos.size(), 1);
    EXPECT_TRUE(extratos.extratos[0].contains(linha70.CHAVE_ACESSO.right(40))) << extratos.extratos[0].toStdString();
    const QByteArray j = jornal();
    EXPECT_EQ(j.count("EnviarDadosVenda "), 1) << j.toStdString();
    EXPECT_FALSE(j.contains("CancelarUltimaVenda")) << j.toStdString();
}

// The same death on a station that does not let a recovered sale be finished, or whose sale is
// gone: the CF-e is cancelled at the SAT (asked first what its last sale is) before the sale ends
// cancelled under its number. A SAT that refuses, loses the cancellation's reply, a PDV server
// that does not answer, or a SAT whose last sale is another leave it pending: the sale and its
// temporary coupon wait, nothing is booked cancelled, and the next entry settles it, cancelling
// at the SAT once.
TEST_F(VendaSATSimuladoTeste, UmCFeEmitidoParaUmaVendaQueNaoSeConcluiECanceladoNoSAT) {
    using S = DocumentoDeixadoDFe::Situacao;
    struct Caso {
        const char* nome;
        QByteArray falha;    // FALHAS.INI of the device during the first entry
        bool servidorMudo;   // the PDV server does not answer during the first entry
        bool semVenda;       // the open sale's rows are gone
        bool outraVenda;     // another sale reached the SAT after it: it can never be cancelled there
        bool cancelaNaPrimeira;
        int pedidosAoSAT;    // CancelarUltimaVenda calls in all
    };
    const Caso casos[] = {
        {"o SAT cancela", "", false, false, false, true, 1},
        {"o SAT recusa", "CancelamentoRecusado=S", false, false, false, false, 2},
        // Asked first at the next entry, the SAT shows the cancellation it made: not asked again.
        {"o SAT cancela e a resposta se perde", "CancelamentoRespostaPerdida=S", false, false, false, false, 1},
        {"o servidor nao responde", "", true, false, false, false, 1},
        {"a venda sumiu", "", false, true, false, true, 1},
        {"a ultima venda do SAT e outra", "", false, false, true, false, 0},
    };
    ServicosRecuperacao servicos = servicosSemTela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DadosDFe d = vendaMorta();
        const int32_t temporario = pedidos.last();
        ASSERT_EQ(ultimaNoSAT(), d.CHAVE_ACESSO.trimmed());
        if (c.outraVenda) envieAoSAT(0);
        if (c.semVenda) {
            ASSERT_TRUE(OPN_DeleteCupom(&buffer));
            ASSERT_TRUE(OPN_DeleteCupomProdutos(&buffer));
        }
        const qsizetype inicio = jornal().size();
        const int armazenados = registros("CUPOM.DAT", 344);
        const auto cancelamentosNoSAT = [&] { return jornal().mid(inicio).count("CancelarUltimaVenda "); };
        // The cancellations the SAT made (a refusal makes none; a reply lost does not unmake one).
        const auto cancelamentosFeitos = [&] {
            const QByteArray j = jornal().mid(inicio);
            return j.count(QByteArray("CancelarUltimaVenda ")) - j.count(" 07007");
        };
        const auto canceladoNosLivros = [&] {
            return celulaServidor(QStringLiteral("select count(*) from DFE_MAIN C join DFE_MAIN D on C.INDEXFIELD = "
                                                 "D.INDEXFIELD_DFE_CANCELAMENTO where D.INDEXFIELD = %1 and C.STATUS = 1009")
                                      .arg(d.INDEXFIELD))
                       .toInt() > 0 ||
                   registros("CUPOM.DAT", 344) > armazenados;
        };
        falhas(c.falha);
        servidorAtende = !c.servidorMudo;
        DocumentoDeixadoDFe deixado = AssumaDocumentoDeixadoDFe();
        falhas({});
        servidorAtende = true;
        if (!c.cancelaNaPrimeira) {
            // Pending: nothing booked, the sale and its coupon wait.
            EXPECT_EQ(deixado.situacao, S::Pendente);
            EXPECT_TRUE(deixado.aviso.contains(QStringLiteral("CF-e SAT %1").arg(d.NUMERONF))) << deixado.aviso.toStdString();
            EXPECT_FALSE(canceladoNosLivros());
            EXPECT_TRUE(CupomAbertoExiste());
            EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1 AND NUMERO_COO = -1").arg(temporario)), 1);
            if (c.outraVenda) {
                // Asked first, the SAT names another sale: it is never asked to cancel.
                EXPECT_EQ(cancelamentosNoSAT(), 0) << jornal().mid(inicio).toStdString();
                EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Pendente);
                EXPECT_EQ(cancelamentosNoSAT(), 0) << jornal().mid(inicio).toStdString();
                EXPECT_FALSE(canceladoNosLivros());
                EXPECT_TRUE(CupomAbertoExiste());
                continue;
            }
            // The next entry, the device and the server answering again.
            spooler_.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
            deixado = AssumaDocumentoDeixadoDFe();
        }
        ASSERT_EQ(deixado.situacao, S::Cancelado) << jornal().mid(inicio).toStdString();
        EXPECT_EQ(deixado.semVenda, c.semVenda);
        EXPECT_EQ(cancelamentosFeitos(), 1) << jornal().mid(inicio).toStdString();
        EXPECT_TRUE(ultimaNoSAT().isEmpty()) << "the SAT holds the CF-e cancelled";
        EXPECT_TRUE(AvisoDocumentoDeixadoCancelado(deixado).contains(QStringLiteral("O CF-e SAT %1").arg(d.NUMERONF)))
            << AvisoDocumentoDeixadoCancelado(deixado).toStdString();
        EXPECT_TRUE(AvisoDocumentoDeixadoCancelado(deixado).contains(QStringLiteral("CANCELADO no SAT")));
        EXPECT_EQ(celulaServidor(QStringLiteral("select C.STATUS from DFE_MAIN C join DFE_MAIN D on C.INDEXFIELD = "
                                                "D.INDEXFIELD_DFE_CANCELAMENTO where D.INDEXFIELD = %1")
                                     .arg(d.INDEXFIELD)),
                  "1009");
        DocumentoEmMemoria reaberto;
        if (c.semVenda) {
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Nenhum);
        } else {
            // The sale ends cancelled under the CF-e's number, stored once.
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Cancelado);
            EXPECT_EQ(registros("CUPOM.DAT", 344), armazenados + 1);
            RegCupom ultimo;
            ASSERT_TRUE(LerUltimoCupomDaCopia(ultimo, 3));
            EXPECT_TRUE(ultimo.leia<"CANCELADO">());
            EXPECT_EQ(ultimo.leia<"NUMERO_COO">(), d.NUMERONF);
            EXPECT_FALSE(CupomAbertoExiste());
        }
        // Once: the next entry finds nothing, asks the SAT nothing.
        EXPECT_TRUE(DFE_SQL_DeleteRegistroCupomTemporarioDoPDV());
        EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Nenhum);
        EXPECT_EQ(cancelamentosNoSAT(), c.pedidosAoSAT) << jornal().mid(inicio).toStdString();
        EXPECT_EQ(jornal().mid(inicio).count("EnviarDadosVenda "), 0);
        novaVenda();
    }
}

// A CF-e whose cancellation the SAT refuses (its time limit, or another sale after it) is asked
// again at the next entries, three times in all, and then no more: the document stays valid. The
// open sale is stored under it, even one being cancelled, with its extract; without an open sale
// the operator is told and the entry goes on. Never booked cancelled, never asked for ever.
TEST_F(VendaSATSimuladoTeste, UmCFeCujoCancelamentoOSATRecusaTresVezesFicaValido) {
    using S = DocumentoDeixadoDFe::Situacao;
    struct Caso {
        const char* nome;
        bool semVenda;    // the open sale's rows are gone
        bool cancelando;  // the sale was being cancelled when the till died
    } casos[] = {
        {"a estacao nao finaliza venda recuperada", false, false},
        {"a venda estava sendo cancelada", false, true},
        {"a venda sumiu", true, false},
    };
    ServicosRecuperacao servicos = servicosSemTela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FinalizarCupomRecuperado() = c.cancelando;
        const DadosDFe d = vendaMorta();
        const int32_t temporario = pedidos.last();
        if (c.semVenda) {
            ASSERT_TRUE(OPN_DeleteCupom(&buffer));
            ASSERT_TRUE(OPN_DeleteCupomProdutos(&buffer));
        }
        if (c.cancelando) {
            RegCupom aberto;
            QVector<RegCupomProduto> itens;
            ASSERT_EQ(OPN_LeiaDocumentoAberto(aberto, itens), LeituraDocumentoAberto::Encontrado);
            aberto.grave<"CANCELADO">(true);
            ASSERT_TRUE(GraveCabecalhoAberto(aberto, ContextoCupomSQL()));
        }
        const qsizetype inicio = jornal().size();
        const qsizetype impressos = pdfs.size();
        const auto cancelamentosNoSAT = [&] { return jornal().mid(inicio).count("CancelarUltimaVenda "); };
        const auto canceladoNaFila = [&] {
            return celulaServidor(QStringLiteral("select count(*) from DFE_MAIN C join DFE_MAIN D on C.INDEXFIELD = "
                                                 "D.INDEXFIELD_DFE_CANCELAMENTO where D.INDEXFIELD = %1")
                                      .arg(d.INDEXFIELD))
                       .toInt() > 0;
        };
        falhas("CancelamentoRecusado=S");
        DocumentoDeixadoDFe deixado;
        for (int entrada = 1; entrada <= 2; ++entrada) {
            deixado = AssumaDocumentoDeixadoDFe();
            EXPECT_EQ(deixado.situacao, S::Pendente) << entrada;
            EXPECT_EQ(cancelamentosNoSAT(), entrada);
            EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1 AND NUMERO_COO = -1").arg(temporario)), 1);
        }
        deixado = AssumaDocumentoDeixadoDFe();
        EXPECT_EQ(cancelamentosNoSAT(), 3) << jornal().mid(inicio).toStdString();
        EXPECT_EQ(deixado.recusas, 3);
        EXPECT_FALSE(canceladoNaFila());
        EXPECT_EQ(ultimaNoSAT(), d.CHAVE_ACESSO.trimmed()) << "the CF-e is still valid on the SAT";
        const QString aviso = AvisoDocumentoDeixadoRecusado(deixado);
        EXPECT_TRUE(aviso.contains(QStringLiteral("CF-e SAT %1").arg(d.NUMERONF))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("RECUSADO pelo SAT 3 vezes"))) << aviso.toStdString();
        DocumentoEmMemoria reaberto;
        if (c.semVenda) {
            EXPECT_EQ(deixado.situacao, S::Recusado);
            EXPECT_TRUE(aviso.contains(QString::fromUtf8("continua VÁLIDO"))) << aviso.toStdString();
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Nenhum);
        } else {
            ASSERT_EQ(deixado.situacao, S::Assumido);
            EXPECT_TRUE(deixado.cancelamentoRecusado);
            EXPECT_TRUE(aviso.contains(QStringLiteral("A venda foi GRAVADA"))) << aviso.toStdString();
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos), DesfechoRecuperacao::Armazenado);
            ImprimaDocumentoDeixadoDFe(deixado);
            RegCupom dat;
            ASSERT_TRUE(ReturnCupom_ByIndexField(dat, temporario));
            EXPECT_EQ(dat.leia<"NUMERO_COO">(), d.NUMERONF);
            EXPECT_FALSE(dat.leia<"CANCELADO">());
            EXPECT_EQ(pdfs.size(), impressos + 1) << "the CF-e's extract";
            EXPECT_FALSE(CupomAbertoExiste());
        }
        // The rest of the entry: the temporary coupons go, and the SAT is asked nothing more.
        falhas({});
        EXPECT_TRUE(DFE_SQL_DeleteRegistroCupomTemporarioDoPDV());
        EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Nenhum);
        EXPECT_EQ(cancelamentosNoSAT(), 3);
        EXPECT_FALSE(canceladoNaFila());
        novaVenda();
    }
}

TEST_F(CupomTeste, CabecalhoNumeradoCujaLinhaSumiuSeGravaEmVezDeSeDarPorGravado) {
    RegCupom c = cabecalho(55);
    c.grave<"INDEXFIELD">(20000001);
    c.grave<"NUMERO_CCF">(SentinelaCCF::NFCe);
    EXPECT_TRUE(frmVendas_Main_SaveCupom(c, ContextoCupomSQL()));
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = 20000001"), 1);
    EXPECT_TRUE(frmVendas_Main_SaveCupom(c, ContextoCupomSQL()));
    EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = 20000001"), 1);
}

TEST_F(CupomTeste, VerificacaoDoCabecalhoAntesDeGravar) {
    RegCupom c = cabecalho();
    c.grave<"INDEXFIELD">(0);
    c.grave<"DATA">(QStringLiteral("31/02/2024"));
    c.grave<"HORA">(QStringLiteral("25:00"));
    c.grave<"COD_CAIXA">(0);
    EXPECT_FALSE(OPN_VerifiqueCupom(c, 0));
    frmMain().PortaECF = 1;
    RegCupom semNumero = cabecalho(0);
    semNumero.grave<"INDEXFIELD">(10);
    EXPECT_TRUE(OPN_VerifiqueCupom(semNumero, 88));
    EXPECT_EQ(semNumero.leia<"NUMERO_COO">(), 88);
    semNumero.grave<"NUMERO_COO">(0);
    EXPECT_FALSE(OPN_VerifiqueCupom(semNumero, 0));
}

// Account mode: F11 keeps the sale as its customer account; no payment, no coupon. Saved, the
// open document goes and the screen is free; not saved, the sale stays open after the message
// (a zero sale leaves nothing behind either way).
TEST_F(CupomTeste, ContaClienteFechaSemDocumentoFiscal) {
    class TelaConta final : public TelaTeste {
    public:
        bool modoContaCliente() const override { return true; }
    } conta;
    struct Caso {
        const char* nome;
        int64_t salva;
        int subTotal;
        bool fechada;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"not saved", 0, 60, false, {"Erro ao registrar informações da CONTA-CLIENTE!"}},
        {"saved", 2001, 60, true, {}},
        {"zero sale not saved", 0, 0, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Opened as an account is: the header has no document number.
        abraVenda(-1);
        conta.subTotal = Valor::deInteiro(c.subTotal);
        operador_.textos.clear();
        int pagamentos = 0, novas = 0;
        EtapasFechamento etapas;
        etapas.gravacao = &caixa;
        etapas.pagamento = [&] { return ++pagamentos, 1; };
        etapas.prepareNovaVenda = [&] { ++novas; };
        etapas.salveContaCliente = [&] { return c.salva; };
        EXPECT_EQ(FecheCupom(&conta, buffer, etapas), c.fechada);
        EXPECT_EQ(operador_.textos, c.mensagens);
        EXPECT_EQ(pagamentos, 0);
        EXPECT_EQ(novas, c.fechada ? 1 : 0);
        EXPECT_EQ(buffer.itens().isEmpty(), c.fechada);
        EXPECT_EQ(CupomAbertoExiste(), !c.fechada);
        EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 0);
        if (!c.fechada) {
            OPN_DeleteCupom(&buffer);
            buffer.BUFFER_LimpeProdutos();
        }
    }
}

}  // namespace
