// What the card roads read from the databases: the sequence number of a sale without a document
// and the card data of a cash register's payments.
#include "data/estacao_bd.h"

#include "common/caminhos.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmvendas_pgto_codigoautorizacaocartao.h"
#include "payment/tef/sitef_simulado.h"
#include "payment/tef/tef_dedicada.h"
#include "registry/formas/formas_pagamento.h"
#include "support/operador_roteirizado.h"

#include <QFileInfo>

namespace {

class TEFBanco : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        QDir().mkpath(frmMain().PastaDados);
        forma(3, "CREDITO TEF", 4, 1, 0);
        forma(5, "DINHEIRO", 1, 0, 0);
        forma(6, "VALE CLIENTE", 7, 1000, 0);
    }
    void TearDown() override {
        instaleCliSiTef(nullptr);
        frmMain().TEFDedicadaAtiva = false;
        configuracaoTEF() = ConfiguracaoTEF();
        EstacaoBD::TearDown();
    }
    static void forma(int indice, const char* descricao, int tipo, int codigoPemu, int comunicacao) {
        RegFormaPagamento r;
        LimpeRegistroFormaPagamento(r);
        r.grave<"INDEXFIELD">(indice);
        r.grave<"CODIGOPEMU">(codigoPemu ? codigoPemu : indice);
        r.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        r.grave<"TIPO">(tipo);
        r.grave<"COMUNICACAO">(comunicacao);
        ASSERT_EQ(GraveFormaPagamento(r), ResultadoGravacao::Ok);
    }
};

TEST_F(TEFBanco, ASaleWithoutDocumentTakesTheServersSequenceNumber) {
    rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"CREATE SEQUENCE SITEF_TRANSSEQ_G1", "ALTER SEQUENCE SITEF_TRANSSEQ_G1 RESTART WITH 41"});
    OperadorRoteirizado operador;
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    CliSiTefSimulada sitef;
    instaleCliSiTef(&sitef);
    frmMain().TEFDedicadaAtiva = true;
    ConfiguracaoTEF& c = configuracaoTEF();
    c.SITEF_EnderecoIP = "127.0.0.1";
    c.SITEF_CodigoLoja = "00000000";
    c.SITEF_NumeroTerminal = "PV000001";
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    ASSERT_TRUE(GraveRoteiroSiTefSimulado(r));
    QString controle, dados;
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(0, 3, controle, dados, TextoToValor("3,00")), ResultadoTEFDedicada::Aprovada);
    EXPECT_TRUE(QFileInfo(controle).fileName().startsWith("001-00000042-3-")) << controle.toStdString();
    EXPECT_EQ(TransacoesSiTefSimulado().value(0).documento, "42");
}

TEST_F(TEFBanco, CardDataOfARegistersPaymentsForTheShiftExport) {
    rode(caminhoLocal(), {
        "CREATE TABLE CUPOM_MAIN (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, COD_CAIXA INTEGER)",
        "CREATE TABLE CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN INTEGER, SEQ INTEGER, FORMAPG_COD INTEGER, "
        "DADOS_ADICIONAIS VARCHAR(300), SITEF_NSU VARCHAR(6), SITEF_AUTORIZACAO VARCHAR(15), VERUZID_CODPEMUVEND INTEGER)",
        "INSERT INTO CUPOM_MAIN VALUES (10, 7)",
        "INSERT INTO CUPOM_MAIN VALUES (11, 7)",
        "INSERT INTO CUPOM_MAIN VALUES (12, 8)",
        // A card payment with an NSU and additional data: the NSU form.
        "INSERT INTO CUPOM_PGTO VALUES (11, 2, 3, 'EXTRA', '000123', 'A1B2C3', 55)",
        "INSERT INTO CUPOM_PGTO VALUES (10, 1, 3, 'AUT=999', '', '', 0)",
        // Cash, a missing form and another register are left out; the customer voucher is in.
        "INSERT INTO CUPOM_PGTO VALUES (10, 2, 5, 'NADA', '', '', 0)",
        "INSERT INTO CUPOM_PGTO VALUES (10, 3, 77, 'SEM FORMA', '', '', 0)",
        "INSERT INTO CUPOM_PGTO VALUES (11, 1, 6, 'VALE 1', NULL, NULL, 0)",
        "INSERT INTO CUPOM_PGTO VALUES (12, 1, 3, 'OUTRO CAIXA', '', '', 0)",
        "INSERT INTO CUPOM_PGTO VALUES (11, 3, 3, '', '', '', 0)",
    });
    OperadorRoteirizado operador;
    ASSERT_TRUE(BD().FB_IniciarBancoLocal());
    QStringList chaves, dados;
    ASSERT_TRUE(TfrmVendas_Pgto_CodigoAutorizacaoCartao::ExporteDadosCartao(7, chaves, dados));
    EXPECT_EQ(chaves, (QStringList{"þ10þþ1þ", "þ11þþ1þ", "þ11þþ2þ"}));
    EXPECT_EQ(dados, (QStringList{"AUT=999", "VALE 1", "|CV=000123||AUT=A1B2C3||CODPEMUVEND=55|"}));
    ASSERT_TRUE(TfrmVendas_Pgto_CodigoAutorizacaoCartao::ExporteDadosCartao(99, chaves, dados));
    EXPECT_TRUE(chaves.isEmpty());
}

}  // namespace
