// The owner a partner coupon gives a pending fueling: the owner row and the fueling's link in one
// transaction, the conditional link deciding between two tills, and the loser's row never left
// behind.
#include "common/valores.h"
#include "data/automacao/simulador_automacao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "partners/cupons/proprietario_abastecimento.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

// The coupon's price per litre, as the service sends it.
const QLatin1String PrecoLitroZumpy("5,199");


class ProprietarioAbastecimentoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        banco_ = estacao_.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        ASSERT_TRUE(tillA_.abra(banco_, "SYSDBA", {})) << tillA_.erro().toStdString();
        ASSERT_TRUE(tillB_.abra(banco_, "SYSDBA", {})) << tillB_.erro().toStdString();
        ASSERT_TRUE(tillA_.execute(QStringLiteral("PRECO 01 5,799")));
        abastecimento_ = tillA_.abasteca({QStringLiteral("01"), TextoToValor3Dec(QStringLiteral("20,000")), Valor(), 0});
        ASSERT_GT(abastecimento_, 0) << tillA_.erro().toStdString();
    }
    QString valor(const QString& sql) {
        Transacao t(&tillA_.conexao());
        Consulta q(&tillA_.conexao(), &t);
        q.definaSQL(sql);
        if (!q.abra() || q.eof()) return QStringLiteral("(nada)");
        return q.campo(q.campos().value(0)).texto().trimmed();
    }
    int owners() { return valor(QStringLiteral("select count(*) from ABASTECIMENTO_OWNER")).toInt(); }
    QString ownerDoAbastecimento() {
        return valor(QStringLiteral("select OWNER from ABASTECIMENTOS where INDEXFIELD = %1").arg(abastecimento_));
    }
    static ProprietarioAbastecimento zumpy() {
        ProprietarioAbastecimento p;
        p.tipo = QString::fromLatin1(TipoOwnerZumpy);
        p.clienteCod = 900;
        p.placa = PlacaProprietario(QStringLiteral(" abc1234 "));
        p.email = QStringLiteral("CLIENTE@EXEMPLO.COM");
        p.dadosAdicionais = DadosAdicionaisProprietario(QStringLiteral("ZUMPY: "), QStringLiteral("joão"),
                                                        QStringLiteral("52998224725"));
        p.ppl = TextoToValor3Dec(PrecoLitroZumpy);
        p.formaPgCodPemu = 3;
        return p;
    }

    EstacaoTemporaria estacao_;
    QString banco_;
    SimuladorAutomacao tillA_, tillB_;
    int32_t abastecimento_ = 0;
};

TEST_F(ProprietarioAbastecimentoTeste, OneTillGivesTheFuelingItsOwnerWithEveryColumn) {
    QString erro;
    const int32_t owner = RegistreProprietarioAbastecimento(abastecimento_, zumpy(), erro, &tillA_.conexao());
    ASSERT_GT(owner, 0) << erro.toStdString();
    EXPECT_EQ(ownerDoAbastecimento(), QString::number(owner));
    const QString linha = valor(QStringLiteral(
        "select TIPO || '|' || coalesce(CARTAO_RFID, '') || '|' || BIOMETRIA_ASSOC || '|' || CLIENTE_COD || '|' || "
        "PLACA || '|' || KM || '|' || EMAIL || '|' || DADOS_ADICIONAIS || '|' || VENDEDOR_COD || '|' || PPL || '|' || "
        "FORMAPG_CODPEMU from ABASTECIMENTO_OWNER where INDEXFIELD = %1").arg(owner));
    // The price per litre comes back in the database's decimal point.
    const QString ppl = QString(PrecoLitroZumpy).replace(u',', u'.');
    EXPECT_EQ(linha.toStdString(), QString::fromUtf8("9||0|900|ABC-1234|0|CLIENTE@EXEMPLO.COM|ZUMPY: JOÃO "
                                                     "#CPF:529.982.247-25#|0|%1|3").arg(ppl).toStdString());
}

TEST_F(ProprietarioAbastecimentoTeste, TwoTillsAtOnceOnlyOneWinsAndTheLoserLeavesNoOwnerRow) {
    // Till A has written its row and its link, not yet committed, when till B tries the same fueling.
    Transacao ta(&tillA_.conexao());
    ASSERT_TRUE(ta.inicie());
    QString erroA;
    const int32_t ownerA = VinculeProprietarioNaTransacao(ta, abastecimento_, zumpy(), erroA);
    ASSERT_GT(ownerA, 0) << erroA.toStdString();

    ProprietarioAbastecimento desconto;
    desconto.tipo = QString::fromLatin1(TipoOwnerCupomDesconto);
    desconto.ppl = TextoToValor3Dec(QStringLiteral("5,499"));
    QString erroB;
    EXPECT_EQ(RegistreProprietarioAbastecimento(abastecimento_, desconto, erroB, &tillB_.conexao()), 0);
    EXPECT_FALSE(erroB.isEmpty());
    ASSERT_TRUE(ta.confirme());

    // B again, after A's commit: the conditional link finds the fueling taken.
    EXPECT_EQ(RegistreProprietarioAbastecimento(abastecimento_, desconto, erroB, &tillB_.conexao()), 0);
    EXPECT_EQ(erroB, QString::fromUtf8(ErroAbastecimentoIndisponivel));

    EXPECT_EQ(ownerDoAbastecimento(), QString::number(ownerA));
    EXPECT_EQ(owners(), 1);
    EXPECT_EQ(valor(QStringLiteral("select TIPO from ABASTECIMENTO_OWNER")), QStringLiteral("9"));
}

TEST_F(ProprietarioAbastecimentoTeste, AFuelingThatIsGoneLeavesNoOwnerRow) {
    QString erro;
    EXPECT_EQ(RegistreProprietarioAbastecimento(abastecimento_ + 1000, zumpy(), erro, &tillA_.conexao()), 0);
    EXPECT_EQ(erro, QString::fromUtf8(ErroAbastecimentoIndisponivel));
    EXPECT_EQ(owners(), 0);
}

struct CasoDados {
    const char* prefixo;
    const char* nome;
    const char* cpf;
    const char* esperado;
};

TEST(DadosProprietario, NameAndValidCPFMakeTheAdditionalText) {
    const CasoDados casos[] = {
        {"ZUMPY: ", " maria ", "52998224725", "ZUMPY: MARIA #CPF:529.982.247-25#"},
        {"LOOUPS: ", "", "52998224725", "#CPF:529.982.247-25#"},
        {"LOOUPS: ", "josé", "11111111112", "LOOUPS: JOSÉ "},
        {"ZUMPY: ", "", "", ""},
    };
    for (const CasoDados& c : casos)
        EXPECT_EQ(DadosAdicionaisProprietario(QString::fromUtf8(c.prefixo), QString::fromUtf8(c.nome),
                                              QString::fromUtf8(c.cpf)),
                  QString::fromUtf8(c.esperado))
            << c.nome;
    EXPECT_EQ(PlacaProprietario(QStringLiteral("abc1d23")), PlacaProprietario(QStringLiteral("ABC1D23")));
    EXPECT_EQ(PlacaProprietario(QStringLiteral("12")), QString());
}

}  // namespace
