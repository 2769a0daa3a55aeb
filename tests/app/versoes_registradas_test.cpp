// The owners of the record files take part in the start-up's check: their record sizes agree
// with the check's table, and the check values they compute reach the files at start.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/versoes_caixa.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/versoes_cupom.h"
#include "data/records/conversores.h"
#include "data/records/versoes_arquivos.h"
#include "fiscal/versoes_fiscal.h"
#include "registry/produtos/produtos.h"
#include "registry/versoes_cadastros.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VersoesRegistradasTest, OwnersRecordSizesAreTheCheckTablesOnes) {
    RegistreVersoesCadastros();
    RegistreVersoesCupom();
    RegistreVersoesCaixa();
    RegistreVersoesFiscal();
    for (const ArquivoVerificado& a : ArquivosVerificados())
        EXPECT_EQ(TamanhoAtualEstampa(a.estampa), a.tamanhoAtual) << a.estampa.toStdString();
    for (const ArquivoConvertivel& a : ArquivosConvertiveis())
        EXPECT_EQ(TamanhoAtualEstampa(a.estampa), a.tamanhoAtual) << a.estampa.toStdString();
}

TEST(VersoesRegistradasTest, TheStartFillsTheOwnersCheckValues) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    for (const char* marcador : {"DATA/PRODUTOS.CHK", "DATA/BICOS.CHK", "DATA/PDV/CUPOM.CHK"})
        QFile::remove(estacao.pasta() + marcador);
    // A product written before products kept a check value.
    QByteArray produtos = estacao.leia("DATA/PRODUTOS.DAT");
    ASSERT_GE(produtos.size(), RegProduto::Tamanho);
    const int deslocamento = 228;
    std::memset(produtos.data() + deslocamento, 0x5a, 4);
    estacao.escreva("DATA/PRODUTOS.DAT", produtos);

    TfrmMain principal;
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);

    RegProduto p;
    std::memcpy(p.dados(), estacao.leia("DATA/PRODUTOS.DAT").constData(), RegProduto::Tamanho);
    EXPECT_TRUE(CheckSumProdutoValido(p));
    EXPECT_TRUE(QFile::exists(estacao.pasta() + "DATA/PRODUTOS.CHK"));
    EXPECT_TRUE(QFile::exists(estacao.pasta() + "DATA/BICOS.CHK"));
}

}  // namespace
