// The change allocation of a stored coupon: which coupons need it, the cheque search, the lines,
// the responsible's password, the rows of CUPOM_TROCO with the cheques' use marks under the
// network lock, and a server database that does not answer.
#include "data/estacao_bd.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/bdversion.h"
#include "payment/config_pagamento.h"
#include "payment/troco/relacionamento_troco.h"
#include "registry/demo/cadastros_demo.h"
#include "common/verificacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "support/operador_roteirizado.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

Valor v(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

constexpr int32_t Cupom = 500;

class RelacionamentoTrocoTeste : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        instaleRelogio(&relogio_);
        frmMain().NumeroPDV = 3;
        configPagamento() = ConfigPagamento();
        configPagamento().RelacionamentoTrocoAtivo = true;
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos()) {
            bool troco = false;
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("CUPOM_TROCO")) troco = true;
            if (troco && p.banco == BancoEsquema::Servidor) {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
            }
        }
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        // The responsible's password in the older stored form: quick to check, as the back office
        // exports it.
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOPEMU">(1001);
        f.grave<"CODIGO">(1);
        f.grave<"NOME">(QStringLiteral("OPERADOR DEMO"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha(QStringLiteral("1234"))));
        ASSERT_EQ(GraveFuncionario(f), 0);
        InstaleCadastroFuncionarios();
        cheque(10, 123, "BANCO A", "50,00");
        cheque(11, 123, "BANCO B", "0,00");
        cheque(12, 456, "BANCO C", "20,00");
        cupom(Cupom, {{FormaTeste::Cheque, "100,00"}});
    }
    void TearDown() override {
        instaleCadastroFuncionarios(nullptr);
        instaleRelogio(nullptr);
        configPagamento() = ConfigPagamento();
        EstacaoBD::TearDown();
    }
    struct FormaTeste {
        static constexpr int Dinheiro = 1, Cheque = 2, CartaoDebito = 3;
    };
    void cheque(int32_t indice, int32_t numero, const char* banco, const char* valor) {
        RegChequeTroco c;
        c.grave<"INDEXFIELD">(indice);
        c.grave<"NUMERO_CHEQUE">(numero);
        c.grave<"BANCO">(indice);
        c.grave<"NOMEBANCO">(QString::fromLatin1(banco));
        c.grave<"VALOR">(v(valor));
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "W6169124.DAT"), c, true), 0);
        RegIndiceChequeTroco i;
        i.grave<"NUMERO_CHEQUE">(numero);
        i.grave<"INDEXFIELD">(indice);
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "W6169124.IDX"), i, true), 0);
    }
    void cupom(int32_t chave, const QList<QPair<int, const char*>>& pagamentos, const char* total = "30,00",
               bool cancelado = false) {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"DATA">(QStringLiteral("15/03/2024"));
        c.grave<"HORA">(QStringLiteral("10:30"));
        c.grave<"COD_CAIXA">(7);
        c.grave<"NUMERO_COO">(42);
        c.grave<"CANCELADO">(cancelado);
        c.grave<"VENDEDOR_COD">(1);
        c.grave<"TOTAL">(v(total));
        c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("15/03/2024"))));
        for (int k = 0; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        for (int k = 0; k < pagamentos.size(); ++k) {
            c.grave<"FORMAPG_COD">(pagamentos[k].first, k);
            c.grave<"VALOR">(v(pagamentos[k].second), k);
        }
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), c, true), 0);
    }
    void marca(const char* arquivo, int32_t indice, bool apagada) {
        QByteArray r(QString::fromLatin1(arquivo).endsWith("A.USO") ? 20 : 32, '\0');
        std::memcpy(r.data(), &indice, 4);
        r[4] = apagada ? 1 : 0;
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, QString::fromLatin1(arquivo)), r.constData(),
                                        int(r.size()), true),
                  0);
    }
    QStringList textos() const {
        QStringList t;
        for (const PedidoOperador& p : operador_.pedidos()) t << p.texto;
        return t;
    }
    // The split with cheque 10 (BANCO A, 50,00) and the rest in cash.
    void dividaComCheque(RelacionamentoTroco& r) {
        r.CarregueCupom();
        ASSERT_TRUE(r.Insira());
        ASSERT_TRUE(r.LocalizeCheque(123));
        ASSERT_EQ(r.candidatos().size(), 2);
        ASSERT_TRUE(r.EscolhaCheque(0));
        ASSERT_TRUE(r.RegistreCheque());
    }

    RelogioFixo relogio_{QDateTime(QDate(2024, 3, 15), QTime(10, 30))};  // a Friday
    OperadorRoteirizado operador_;
};

TEST_F(RelacionamentoTrocoTeste, OnlyCouponsWithChangeAndWithoutCashNeedASplit) {
    cupom(501, {{FormaTeste::Dinheiro, "50,00"}});
    cupom(502, {{FormaTeste::CartaoDebito, "30,00"}});
    cupom(503, {{FormaTeste::CartaoDebito, "20,00"}, {FormaTeste::Cheque, "20,00"}});
    EXPECT_FALSE(CupomDispensaRelacionamento(Cupom)) << "cheque with change";
    EXPECT_TRUE(CupomDispensaRelacionamento(501)) << "a cash line";
    EXPECT_TRUE(CupomDispensaRelacionamento(502)) << "no change";
    EXPECT_FALSE(CupomDispensaRelacionamento(503));
    EXPECT_FALSE(CupomDispensaRelacionamento(999)) << "unreadable: the screen opens and says so";
    QString descricao;
    EXPECT_EQ(LocalizeFormaDinheiro(descricao), FormaTeste::Dinheiro);
    EXPECT_EQ(descricao, "DINHEIRO");
}

TEST_F(RelacionamentoTrocoTeste, TheWholeChangeInCashNeedsTheResponsibleButNoPasswordAndBarsNothing) {
    RelacionamentoTroco r(Cupom);
    r.CarregueCupom();
    ASSERT_EQ(r.linhas().size(), 1);
    EXPECT_EQ(r.linhas()[0].valor, v("70,00"));
    EXPECT_EQ(r.nomeOperador(), "OPERADOR DEMO");
    EXPECT_EQ(r.cupom().numero, "000042");
    ASSERT_TRUE(r.Registre());
    EXPECT_EQ(r.resultado(), "OK");
    EXPECT_EQ(linhasServidor("select COD_CAIXA, CODPEMU_RESPONSAVEL, COD_RESPONSAVEL, COD_TIPO_TROCO, COD_AUX_TIPOTROCO, "
                     "VALOR, DATA_DEPOSITO from CUPOM_TROCO where INDEXFIELD = 500"),
              QStringList{"7|1001|1|999|1|70|0"});
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaDados, "NCANCCF.DAT")));
    EXPECT_TRUE(CupomPossuiRelacionamentoTroco(Cupom));
    EXPECT_FALSE(CupomPossuiRelacionamentoTroco(501));
}

TEST_F(RelacionamentoTrocoTeste, AChequeLineNeedsThePasswordMarksTheChequeAndBarsTheCancellation) {
    RelacionamentoTroco r(Cupom);
    dividaComCheque(r);
    ASSERT_EQ(r.linhas().size(), 2);
    EXPECT_EQ(r.linhas()[0].valor, v("20,00")) << "line 0 is the cash remainder";
    EXPECT_EQ(r.linhas()[1].detalhes, "CHEQUE TROCO Nº 000123 DO BANCO BANCO A. DEPÓSITO EM 18/03/2024.")
        << "tomorrow is a Saturday: the deposit goes to Monday";
    EXPECT_EQ(r.TrocoRestante(), v("20,00"));
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(r.Registre());
    r.digiteSenha("9999");
    EXPECT_FALSE(r.Registre());
    EXPECT_EQ(textos(), (QStringList{"Informe uma senha válida.", "Senha incorreta/inválida!"}));
    EXPECT_FALSE(r.fechado());
    r.digiteSenha("1234");
    ASSERT_TRUE(r.Registre());
    EXPECT_EQ(linhasServidor("select COD_TIPO_TROCO, COD_AUX_TIPOTROCO, VALOR, DATA_DEPOSITO from CUPOM_TROCO where "
                     "INDEXFIELD = 500 order by COD_TIPO_TROCO"),
              (QStringList{"1|10|50|" + QString::number(DataToDiaSerial(QStringLiteral("18/03/2024"))), "999|1|20|0"}));
    EXPECT_TRUE(ChequeTrocoMarcadoParaCupom(10, Cupom));
    EXPECT_FALSE(ChequeTrocoMarcado(11));
    EXPECT_EQ(LeiaLinhaArquivo(caminho(frmMain().PastaDados, "NCANCCF.DAT"), 1), "500");

    // The same split registered again stores its rows and its mark once.
    RelacionamentoTroco outra(Cupom);
    outra.CarregueCupom();
    outra.Insira();
    ASSERT_TRUE(outra.LocalizeCheque(123)) << "the cheque of the other bank is still free";
    EXPECT_EQ(outra.candidatos().size(), 1);
    EXPECT_EQ(QFile(caminho(frmMain().PastaDados, "W6169124B.USO")).size(), 32);
}

TEST_F(RelacionamentoTrocoTeste, TheSearchOffersOnlyFreeChequesAndSaysWhyNoneIs) {
    marca("W6169124A.USO", 11, false);  // the freight-voucher change took it
    marca("W6169124B.USO", 10, true);   // a withdrawn mark does not count
    RelacionamentoTroco r(Cupom);
    r.CarregueCupom();
    ASSERT_TRUE(r.Insira());
    ASSERT_TRUE(r.LocalizeCheque(123));
    ASSERT_EQ(r.candidatos().size(), 1);
    EXPECT_EQ(r.candidatos()[0].indice, 10);
    marca("W6169124B.USO", 10, false);
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(r.LocalizeCheque(123));
    EXPECT_FALSE(r.LocalizeCheque(999));
    EXPECT_EQ(textos(), (QStringList{"Cheque-troco utilizado anteriormente!", "Cheque Nº 000999 não encontrado!"}));
}

TEST_F(RelacionamentoTrocoTeste, BrokenChequeFilesOfferNoChequeThatIsNotThere) {
    // An index entry whose cheque is not in the cheque file, and a torn record at the end of
    // every file, as a copy cut short leaves them.
    RegIndiceChequeTroco perdido;
    perdido.grave<"NUMERO_CHEQUE">(789);
    perdido.grave<"INDEXFIELD">(11000);
    ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "W6169124.IDX"), perdido, true), 0);
    for (const char* nome : {"W6169124.IDX", "W6169124.DAT", "W6169124B.USO"}) {
        QFile f(caminho(frmMain().PastaDados, QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\x7f\x7f\x7f\x7f\x01");
    }
    QList<ChequeTrocoLivre> livres;
    EXPECT_EQ(LocalizeChequeTroco(789, {}, livres), BuscaChequeTroco::NaoEncontrado);
    EXPECT_TRUE(livres.isEmpty());
    ASSERT_EQ(LocalizeChequeTroco(123, {}, livres), BuscaChequeTroco::Encontrados);
    ASSERT_EQ(livres.size(), 2);
    EXPECT_EQ(livres[0].indice, 10);
    EXPECT_EQ(livres[1].indice, 11);
}

TEST_F(RelacionamentoTrocoTeste, AChequeLineIsCheckedBeforeItJoinsTheSplit) {
    struct Caso {
        const char* valor;  // typed for the blank cheque
        const char* deposito;
        const char* recusa;  // empty: accepted
    };
    const Caso casos[] = {
        {"70,01", "18/03/2024", "O valor do cheque (R$70,01) não pode ser superior ao valor restante do troco (R$70,00)."},
        {"", "18/03/2024", "Informe um valor para o cheque informado."},
        {"10,00", "", "Informe a data de depósito do cheque informado."},
        {"10,00", "14/03/2024", "A data de depósito não pode ser inferior à data atual."},
        {"10,00", "14/06/2024", "O prazo máximo para troco pré-datado é de 90 dias à partir da data atual."},
        {"70,00", "13/06/2024", ""},
    };
    for (const Caso& c : casos)
        if (*c.recusa) operador_.responda(mrOk);
    RelacionamentoTroco r(Cupom);
    r.CarregueCupom();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        ASSERT_TRUE(r.Insira() || r.editando());
        ASSERT_TRUE(r.LocalizeCheque(123));
        ASSERT_TRUE(r.EscolhaCheque(1));  // BANCO B, blank
        EXPECT_TRUE(r.valorEditavel());
        r.digiteValorCheque(QString::fromLatin1(c.valor));
        r.digiteDeposito(QString::fromLatin1(c.deposito));
        EXPECT_EQ(r.RegistreCheque(), !*c.recusa);
    }
    QStringList esperadas;
    for (const Caso& c : casos)
        if (*c.recusa) esperadas << QString::fromUtf8(c.recusa);
    EXPECT_EQ(textos(), esperadas);
    ASSERT_EQ(r.linhas().size(), 2);
    EXPECT_EQ(r.linhas()[0].valor, Valor());
    operador_.responda(mrOk);
    EXPECT_FALSE(r.Insira()) << "the change is all given";
    EXPECT_TRUE(r.Apague(1));
    EXPECT_EQ(r.linhas()[0].valor, v("70,00"));
    EXPECT_EQ(r.TrocoRestante(), v("70,00"));
    EXPECT_FALSE(r.Apague(0)) << "the cash line stays";
}

TEST_F(RelacionamentoTrocoTeste, AChequeAnotherTillGaveMeanwhileIsRefusedAndNothingIsRecorded) {
    RelacionamentoTroco r(Cupom);
    dividaComCheque(r);
    r.digiteSenha("1234");
    // The other till recorded the same cheque for its coupon, and its mark is not there yet.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("insert into CUPOM_TROCO (INDEXFIELD, COD_CAIXA, COD_TIPO_TROCO, COD_AUX_TIPOTROCO, DATA_HORA, VALOR) "
                 "values (501, 8, 1, 10, 0, 50)");
    ASSERT_TRUE(q->execute());
    ASSERT_TRUE(t->confirme());
    operador_.responda(mrOk);
    EXPECT_FALSE(r.Registre());
    EXPECT_EQ(textos(), QStringList{"Cheque-troco utilizado anteriormente!"});
    EXPECT_EQ(linhasServidor("select count(*) from CUPOM_TROCO where INDEXFIELD = 500"), QStringList{"0"});
    EXPECT_FALSE(ChequeTrocoMarcadoParaCupom(10, Cupom));
    EXPECT_FALSE(r.fechado());
    EXPECT_TRUE(r.Apague(1));
    EXPECT_TRUE(r.Registre()) << "the split without the cheque";
}

TEST_F(RelacionamentoTrocoTeste, AServerThatDoesNotAnswerKeepsTheSplitOnScreenAndSaysSo) {
    RelacionamentoTroco r(Cupom);
    dividaComCheque(r);
    r.digiteSenha("1234");
    derrube(BD().IB_ConnectionSERVER);
    operador_.responda(mrOk);
    EXPECT_FALSE(r.Registre());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos()[0].contains("SEM conexão com o banco de dados SERVIDOR!")) << textos()[0].toStdString();
    EXPECT_FALSE(r.fechado());
    EXPECT_EQ(r.linhas().size(), 2) << "kept for a retry";
    EXPECT_FALSE(ChequeTrocoMarcado(10));
    EXPECT_TRUE(r.Saia()) << "after a failure the operator may leave";
    EXPECT_EQ(r.resultado(), "abort");
}

TEST_F(RelacionamentoTrocoTeste, ACancelledOrMissingCouponIsSaidAndHasNoCashLine) {
    cupom(501, {{FormaTeste::Cheque, "100,00"}}, "30,00", true);
    operador_.responda(mrOk).responda(mrOk);
    RelacionamentoTroco cancelado(501);
    cancelado.CarregueCupom();
    EXPECT_TRUE(cancelado.linhas().isEmpty());
    RelacionamentoTroco ausente(777);
    ausente.CarregueCupom();
    EXPECT_TRUE(ausente.linhas().isEmpty());
    EXPECT_EQ(textos(),
              (QStringList{"Cupom fiscal número 42 encontra-se cancelado, não sendo possível prosseguir com o "
                           "relacionamento de troco.",
                           "Não foi possível localizar informações sobre o cupom fiscal CÓD. BD 777. Entre em contato "
                           "com a Pemu Sistemas."}));
}

TEST_F(RelacionamentoTrocoTeste, TheExportLinesCarryTheRowsOfTheRegisterWithTheirCheck) {
    RelacionamentoTroco r(Cupom);
    r.CarregueCupom();
    ASSERT_TRUE(r.Registre());
    QStringList exportadas;
    ASSERT_TRUE(ExporteTrocos(7, exportadas, [](const QString& l) { return QString::number(l.size()); }));
    ASSERT_EQ(exportadas.size(), 1);
    const QString d = QStringLiteral("\u00FE");
    const QString corpo = d + "35" + d + d + "42" + d + d + "0" + d + d + "1001" + d + d + "999" + d + d + "1" + d + d +
                          ValorToTextoLivre(ReturnSegundosAgora()) + d + d + "70,00" + d + d + "0" + d;
    EXPECT_EQ(exportadas[0], corpo + d + QString::number(corpo.size()) + d);
    ASSERT_TRUE(ExporteTrocos(8, exportadas, {}));
    EXPECT_TRUE(exportadas.isEmpty());
}

}  // namespace
