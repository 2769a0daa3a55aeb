// The payment-form check of the terminal service, the reservation marks and the nozzle list.
#include "common/codec.h"
#include "handheld/configuracao_pos.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfiguracaoPOS, MarcaDeReservaDoTerminal) {
    const std::pair<const char*, const char*> casos[] = {
        {"192.168.0.7", "9007"}, {"192.168.0.45", "9045"}, {"10.0.0.254", "9254"}, {"semponto", "9000"}};
    for (const auto& [chave, marca] : casos) EXPECT_EQ(CodigoReservaPOS(chave), marca) << chave;
}

TEST(ConfiguracaoPOS, PrimeiraRegraQueFalhaParaOServico) {
    EstacaoTemporaria estacao;
    for (int codigo : {501, 502, 601}) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(codigo);
        f.grave<"CODIGOPEMU">(codigo);
        f.grave<"CODIGOID">(codigo);
        f.grave<"DESCRICAO">(QStringLiteral("FORMA %1").arg(codigo));
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    struct Caso { FormasPOS formas; const char* trecho; };
    const Caso casos[] = {
        {{0, 502, 601, 601}, "POS PEMU<br>ERRO DE CONFIGURACAO<br>SERVICO INATIVO!!!<p>Configuracao de forma de pagamento PADRAO"},
        {{999, 502, 601, 601}, "PADRAO para DEBITO definida no software gerencial NAO"},
        {{501, 999, 601, 601}, "PADRAO para CREDITO definida no software gerencial NAO"},
        {{501, 502, 0, 601}, "funcionalidade PAGAMENTO CUPOM nao foi realizada"},
        {{501, 502, 999, 601}, "DEBITO na funcionalidade de PAGAMENTO CUPOM"},
        {{501, 502, 601, 999}, "CREDITO na funcionalidade de PAGAMENTO CUPOM"},
        {{501, 502, 601, 601}, ""},
    };
    for (const Caso& c : casos) {
        const QString msg = VerifiqueConfiguracaoPOS(c.formas);
        if (*c.trecho == 0)
            EXPECT_EQ(msg, "");
        else
            EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
    }
}

QByteArray LinhaBico(const char* codigo, const char* flag) {
    QStringList campos(20);
    campos[8] = QString::fromLatin1(codigo);
    campos[19] = QString::fromLatin1(flag);
    QByteArray linha;
    for (const QString& c : campos) linha += '\xFE' + Codec::paraWin1252(c) + '\xFE';
    return linha + "\r\n";
}

TEST(ConfiguracaoPOS, ListaDeBicosSoDebitoOuDinheiro) {
    EstacaoTemporaria estacao;
    const QString arquivo = estacao.pasta() + "BICOS.PEMU";
    estacao.escreva("BICOS.PEMU", LinhaBico("01", "F") + LinhaBico("02", "T") + LinhaBico("3", "F") + LinhaBico("04", "F"));
    BicosPOS b;
    b.AtualizeBicosPOS(arquivo);
    EXPECT_EQ(b.bicos(), (QStringList{"01", "04"}));
    EXPECT_TRUE(b.BicoLiberadoPOS("04"));
    EXPECT_FALSE(b.BicoLiberadoPOS("02"));
    estacao.escreva("BICOS.PEMU", LinhaBico("05", "F"));
    b.AtualizeBicosPOS(arquivo);
    EXPECT_EQ(b.bicos(), (QStringList{"05"}));
    QFile::remove(arquivo);
    b.AtualizeBicosPOS(arquivo);  // a missing file keeps the last list
    EXPECT_EQ(b.bicos(), (QStringList{"05"}));
}

}  // namespace
