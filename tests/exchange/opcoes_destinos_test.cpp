// The option values reach where they are used: the cash closing's complementary-coupon volume and
// password, the scheduled price changes' switches, the SemParar programme's payment form and the
// automation module's settings, the wallet client's contract, store and token. Each file is
// dropped in the share folder as the back office writes it and taken over by the loader.
#include "cash/fechamento/opcoes_fechamento.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/layouts_formas_pagamento.h"
#include "exchange/opcoes_parceiros.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/itau_main.h"
#include "pumps/agenda_precos.h"
#include "pumps/comandos_automacao.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString naShare(const char* nome) { return caminho(frmMain().PastaShare, QString::fromLatin1(nome)); }
QString nosDados(const char* nome) { return caminho(frmMain().PastaDados, QString::fromLatin1(nome)); }

void graveDestino(const char* nome, const QStringList& linhas) {
    QDir().mkpath(frmMain().PastaShare);
    ASSERT_TRUE(GraveArquivoOpcoes(QString::fromLatin1(nome), naShare(nome), linhas));
}

// Counts the update-failure dialogs with the area's text.
void espereFalhas(OperadorRoteirizado& operador, const QString& area) {
    operador.conduza(TfrmMyTimerDialog::NomeForma, [area](QDialog& janela) {
        DialogoTemporizado& dialogo = static_cast<TfrmMyTimerDialog&>(janela).logica();
        EXPECT_EQ(dialogo.titulo(), u"FALHA AO ATUALIZAR DADOS");
        EXPECT_TRUE(dialogo.mensagem().startsWith(area));
        return mrOk;
    });
}

TEST(OpcoesDestinos, TheCashClosingOptionsFollowTheirRulesAndKeepTheCnpjPassword) {
    const QString area = QStringLiteral("Falha na atualização das configurações para fechamento de caixa.");
    const struct {
        QStringList linhas;  // empty: no file; {"<lixo>"}: a file that fails its check
        bool lido;
        const char* volume;
        const char* senha;
        bool falha;
    } casos[] = {
        {{}, false, "20,000", "11222333", false},
        {{"VOLUME MAXIMO CUPOM COMPLEMENTAR=35,5", "SENHA ESPECIAL CUPOM COMPLEMENTAR= SEGREDO "}, true, "35,500", "SEGREDO",
         false},
        {{"VOLUME MAXIMO CUPOM COMPLEMENTAR=1500", "SENHA ESPECIAL CUPOM COMPLEMENTAR=ABCDEFGHIJKL"}, true, "1000,000",
         "ABCDEFGHIJ", false},
        {{"VOLUME MAXIMO CUPOM COMPLEMENTAR=-5", "SENHA ESPECIAL CUPOM COMPLEMENTAR=AB"}, true, "20,000", "11222333", false},
        {{"<lixo>"}, false, "20,000", "11222333", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(u'|').toStdString());
        EstacaoTemporaria estacao;
        frmMain().CNPJ = QStringLiteral("11.222.333/0001-81");
        if (c.linhas == QStringList{QStringLiteral("<lixo>")}) estacao.escreva("DATA/SHARE/WC6169046.PEMU", "lixo\r\n");
        else if (!c.linhas.isEmpty()) graveDestino("WC6169046.PEMU", c.linhas);
        OperadorRoteirizado operador;
        if (c.falha) espereFalhas(operador, area);
        opcoesFechamentoCaixa().VolumeMaximoComplementar = Valor::deInteiro(999);
        EXPECT_EQ(CarregueOpcoesFechamentoCaixa(), c.lido);
        EXPECT_EQ(opcoesFechamentoCaixa().VolumeMaximoComplementar, TextoToValor3Dec(QString::fromLatin1(c.volume)));
        EXPECT_EQ(opcoesFechamentoCaixa().SenhaComplementar, QString::fromLatin1(c.senha));
        EXPECT_EQ(operador.formas().size(), c.falha ? 1 : 0);
        // The share copy became the working copy; one that fails its check stays in the share,
        // never replacing a working copy.
        EXPECT_EQ(QFileInfo::exists(naShare("WC6169046.PEMU")), c.falha);
        EXPECT_EQ(QFileInfo::exists(nosDados("WC6169046.PEMU")), !c.linhas.isEmpty() && !c.falha);
    }
}

TEST(OpcoesDestinos, ThePriceSchedulingSwitchesComeFromTheBackOfficesForm) {
    EstacaoTemporaria estacao;
    graveDestino("WC6169098.PEMU", {"T", "F", "T", "REG=12", "CAN=7"});
    CarregueProgramacaoPrecos();
    EXPECT_TRUE(opcoesAgendaPrecos().Ativa);
    EXPECT_FALSE(opcoesAgendaPrecos().LoginRegistrar);
    EXPECT_TRUE(opcoesAgendaPrecos().LoginCancelar);
    EXPECT_TRUE(opcoesAgendaPrecos().permite("CAN=", 7));
    EXPECT_FALSE(opcoesAgendaPrecos().permite("CAN=", 12));
    EXPECT_FALSE(QFileInfo::exists(naShare("WC6169098.PEMU")));
    // The next export switches the feature off; a file short of lines leaves it off and says so.
    graveDestino("WC6169098.PEMU", {"F", "F", "F"});
    CarregueProgramacaoPrecos();
    EXPECT_FALSE(opcoesAgendaPrecos().Ativa);
    graveDestino("WC6169098.PEMU", {"T", "T"});
    OperadorRoteirizado operador;
    espereFalhas(operador, QStringLiteral("Falha na atualização das configurações de programação de alteração de preços."));
    CarregueProgramacaoPrecos();
    EXPECT_FALSE(opcoesAgendaPrecos().Ativa);
    EXPECT_EQ(operador.formas().size(), 1);
}

TEST(OpcoesDestinos, SemPararReachesThePaymentFormAndTheAutomationModule) {
    EstacaoTemporaria estacao;
    RegFormaPagamento forma;
    forma.grave<"INDEXFIELD">(44);
    forma.grave<"CODIGOID">(44);
    forma.grave<"CODIGOPEMU">(7);
    forma.grave<"DESCRICAO">(QStringLiteral("SEM PARAR"));
    ASSERT_EQ(GraveFormaPagamento(forma), 0);
    const struct {
        const char* ativo;
        int32_t indice;
        const char* bicos;  // what the module's registration sends
    } casos[] = {{"T", 44, "01;03"}, {"t", 0, ""}, {"F", 0, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ativo);
        graveDestino("WC6169078.PEMU", {QStringLiteral("OP78_SemParar_Ativo=") + QLatin1String(c.ativo),
                                      QStringLiteral("OP78_SemParar_CODFormaDePagamento=7"),
                                      QStringLiteral("OP78_SemParar_CodEstabelecimento=9876"),
                                      QStringLiteral("OP78_SemParar_Bicos=01;03")});
        EXPECT_TRUE(CarregueOpcoesSemParar());
        EXPECT_EQ(opcoesSemParar().IndiceFormaPagamento, c.indice);
        const ConfigComandosAutomacao& a = configComandosAutomacao();
        EXPECT_EQ(a.SemPararAtivo ? a.SemPararBicos : QString(), QString::fromLatin1(c.bicos));
        EXPECT_EQ(a.SemPararCodEstabelecimento, u"9876");
    }
    // A file that fails its check leaves the programme off in both places.
    estacao.escreva("DATA/WC6169078.PEMU", "OP78_SemParar_Ativo=T\r\n");
    EXPECT_FALSE(CarregueOpcoesSemParar());
    EXPECT_FALSE(configComandosAutomacao().SemPararAtivo);
    EXPECT_EQ(opcoesSemParar().IndiceFormaPagamento, 0);
}

TEST(OpcoesDestinos, TheWalletClientWorksWithTheNewSettings) {
    EstacaoTemporaria estacao;
    const auto wallet = [](const char* token, const char* forma) {
        graveDestino("WC6169101.PEMU", {QStringLiteral("ACCESS_TOKEN=") + QLatin1String(token),
                                      QStringLiteral("CONTRATO_INDEXFIELD=CT01"), QStringLiteral("LOJA_INDEXFIELD=LJ01"),
                                      QStringLiteral("LOJA_STATUS=Ativo"), QStringLiteral("CONTRATO_STATUS=Ativo"),
                                      QStringLiteral("COD_FORMA_PAGAMENTO=") + QLatin1String(forma)});
    };
    wallet("tok-1", "15");
    EXPECT_TRUE(CarregueOpcoesWC6169101());
    ASSERT_TRUE(carteiraDigital().cliente);
    EXPECT_TRUE(carteiraDigital().moduloAtivo);
    EXPECT_EQ(carteiraDigital().cliente->accessToken, u"tok-1");
    ASSERT_TRUE(carteiraDigital().cliente->loja);
    EXPECT_EQ(carteiraDigital().cliente->loja->identificador, u"LJ01");
    // A new export: a new token, and no payment form switches the wallet off.
    wallet("tok-2", "0");
    EXPECT_TRUE(CarregueOpcoesWC6169101());
    EXPECT_EQ(carteiraDigital().cliente->accessToken, u"tok-2");
    EXPECT_FALSE(carteiraDigital().moduloAtivo);
    // A settings file the wallet reader refuses is an error of the loader.
    graveDestino("WC6169101.PEMU", {QStringLiteral("TERMINAL=T1"), QStringLiteral("COD_FORMA_PAGAMENTO=15")});
    EXPECT_FALSE(CarregueOpcoesWC6169101());
    EXPECT_FALSE(carteiraDigital().moduloAtivo);
}

}  // namespace
