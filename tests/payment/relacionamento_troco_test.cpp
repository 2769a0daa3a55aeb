// The change allocation of a stored coupon: which coupons need it, the cheque search, the lines,
// the responsible's password, the rows of CUPOM_TROCO with the cheques' use marks under the
// network lock, and a server database that does not answer. The value exchange, which gives the
// same cheques: its lines to the cent, its rows stored once, its receipt.
#include "data/estacao_bd.h"
#include "support/textos_teste.h"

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
#include "common/impressoras_relatorio.h"
#include "payment/troca/exportacao_troca_valores.h"
#include "payment/troca/frmtroca_valores.h"
#include "payment/troca/troca_valores.h"
#include "support/janelas.h"
#include "payment/vales/emissao_vales.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/arquivos_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "support/operador_roteirizado.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using teste::v;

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

// A cheque marked used with no row of a coupon's change (given by the freight-voucher change or by
// a value exchange, or by another coupon whose row is not there), marked after this till's search:
// it is never given again. The registration is refused with nothing recorded, and the search no
// longer offers it. A withdrawn mark does not count.
TEST_F(RelacionamentoTrocoTeste, AChequeMarkedUsedWithoutAChangeRowIsNeverGivenAgain) {
    struct Caso {
        const char* nome;
        bool frete;       // in W6169124A.USO (else W6169124B.USO)
        int16_t origem;   // 0 a coupon's change, 9 a value exchange
        int32_t cupom;    // the coupon of the mark
        bool apagada;
    };
    const Caso casos[] = {
        {"the freight-voucher change", true, 0, 0, false},
        {"another coupon's change", false, 0, 501, false},
        {"a value exchange", false, 9, 0, false},
        {"a value exchange whose key is this coupon's", false, 9, Cupom, false},
        {"a withdrawn mark of another coupon", false, 0, 501, true},
    };
    const QString dados = frmMain().PastaDados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho(dados, "W6169124A.USO"));
        QFile::remove(caminho(dados, "W6169124B.USO"));
        {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL("delete from CUPOM_TROCO");
            ASSERT_TRUE(q->execute());
            ASSERT_TRUE(t->confirme());
        }
        RelacionamentoTroco r(Cupom);
        dividaComCheque(r);
        r.digiteSenha("1234");
        // Another till marks cheque 10 after this till's search.
        if (c.frete) {
            RegUsoChequeTrocoFrete uso;
            uso.grave<"INDEXFIELD_CHEQUE">(10);
            ASSERT_EQ(GraveRegistroOrdenado(caminho(dados, "W6169124A.USO"), uso, true), 0);
        } else {
            RegUsoChequeTroco uso;
            uso.grave<"INDEXFIELD_CHEQUE">(10);
            uso.grave<"DELETED">(c.apagada);
            uso.grave<"ORIGEM">(c.origem);
            uso.grave<"INDEXFIELD_CUPOM">(c.cupom);
            uso.grave<"VALOR">(v("50,00"));
            ASSERT_EQ(GraveUsoChequeTroco(uso), 0);
        }
        if (c.apagada) {
            EXPECT_TRUE(r.Registre());
            EXPECT_TRUE(ChequeTrocoMarcadoParaCupom(10, Cupom));
            continue;
        }
        operador_.responda(mrOk);
        EXPECT_FALSE(r.Registre());
        EXPECT_EQ(textos().value(textos().size() - 1), "Cheque-troco utilizado anteriormente!");
        EXPECT_EQ(linhasServidor("select count(*) from CUPOM_TROCO"), QStringList{"0"});
        EXPECT_FALSE(ChequeTrocoMarcadoParaCupom(10, Cupom));
        EXPECT_FALSE(r.fechado());
        RelacionamentoTroco outra(Cupom);
        outra.CarregueCupom();
        ASSERT_TRUE(outra.Insira());
        ASSERT_TRUE(outra.LocalizeCheque(123));
        ASSERT_EQ(outra.candidatos().size(), 1) << "only the cheque of the other bank";
        EXPECT_EQ(outra.candidatos()[0].indice, 11);
    }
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

// --- The value exchange ----------------------------------------------------------------------

const QChar SepTroca{u'\u00FE'};

// The fiscal printer's management reports, as printed.
class ComprovantesTrocaTeste final : public ImpressoraFiscalRelatorios {
public:
    int ImprimaRelatorioGerencial(const QStringList& linhas, int) override {
        impressos << linhas;
        return 0;
    }
    void MostraErro(int) override {}
    bool TrateRetorno() override { return true; }
    QList<QStringList> impressos;
};

// The back office's GERECV: one voucher per instalment; `durante` runs while it answers, as a
// second F4 would while the till waits.
class RetaguardaTrocaTeste final : public CanalVales {
public:
    bool requisite(const QString& funcao, const QString&, QStringList& resposta) override {
        pedidos << funcao;
        if (durante) durante();
        resposta.clear();
        if (recusar) {
            resposta << QStringLiteral("ERRO: limite excedido.");
            return true;
        }
        resposta << QStringLiteral("*OK*") << SepTroca + QStringLiteral("77") + SepTroca + SepTroca + QStringLiteral("5000077") + SepTroca;
        return true;
    }
    QStringList pedidos;
    std::function<void()> durante;
    bool recusar = false;
};

class TrocaValoresTeste : public RelacionamentoTrocoTeste {
protected:
    virtual bool comTabelas() const { return true; }
    void SetUp() override {
        RelacionamentoTrocoTeste::SetUp();
        for (const Passo& p : TBDVersion::Passos())
            if (comTabelas())
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("TROCA_VALORES_MAIN")) {
                    ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
                }
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(12);
        r.grave<"CODIGOID">(12);
        r.grave<"CODIGOPEMU">(CodigoFormaPemu::NuncaOferecida);
        r.grave<"DESCRICAO">(QStringLiteral("CHEQUE-TROCO"));
        r.grave<"TIPO">(uint16_t(7));
        ASSERT_EQ(GraveFormaPagamento(r), 0);
        permitaTroca(true);
        instaleImpressoraFiscalRelatorios(&impressora_);
        instaleCanalVales(&retaguarda_);
        frmMain().NomeFantasia = QStringLiteral("POSTO DEMO");
    }
    void TearDown() override {
        instaleCanalVales(nullptr);
        instaleImpressoraFiscalRelatorios(nullptr);
        RelacionamentoTrocoTeste::TearDown();
    }
    // Flag 45 of the responsible's profile grants the exchange.
    static void permitaTroca(bool permitida) {
        RegPerfilAcessoFuncionario perfil;
        perfil.grave<"INDEXFIELD">(1);
        QString flags(70, u'0');
        if (permitida) flags[44] = u'1';
        DefinaFlagsPerfilAcesso(perfil, flags);
        ASSERT_TRUE(SavePerfilAcesso(perfil));
    }
    static OpcoesTrocaValores opcoes() {
        OpcoesTrocaValores o;
        o.Ativa = true;
        o.FormasRecebimento = {1, 2, 3};
        o.FormasTroco = {1, 11, 12};
        return o;
    }
    std::unique_ptr<TrocaValores> troca() {
        auto t = std::make_unique<TrocaValores>(7, 0, opcoes());
        t->informeCheque = [](int32_t, Valor valor, QString& cheque) {
            QStringList c = {"11144477735", "341", "0001", "12345", "000777", ValorToTexto(valor), "JOAO PEREIRA", "", "", "",
                             "", "", "0", "34100010000777"};
            cheque.clear();
            for (const QString& f : c) cheque += SepTroca + f + SepTroca;
            return true;
        };
        t->descrevaVales = [](int32_t caixa) {
            DadosEmissaoVale d;
            d.caixa = caixa;
            d.funcionarioPemu = 1001;
            d.funcionarioIndice = 1;
            d.documento = QStringLiteral("111.444.777-35");
            d.nome = QStringLiteral("MARIA DA SILVA");
            d.total = v("30,00");
            d.parcelas = 2;
            d.validadeDe = QStringLiteral("15/03/2024");
            d.validadeAte = QStringLiteral("14/04/2024");
            return LinhaValePendente(d);
        };
        t->ResponsavelExit(QStringLiteral("1"));
        t->Senha(QStringLiteral("1234"));
        return t;
    }
    static FormaTrocaValores forma(const TrocaValores& t, bool troco, int codigo) {
        FormaTrocaValores f;
        EXPECT_TRUE(troco ? t.FormaTroco(QString::number(codigo), f) : t.FormaRecebida(QString::number(codigo), f)) << codigo;
        return f;
    }
    // Cheque 10 (BANCO A, 50,00) as change, deposited on Monday.
    static bool chequeTroco(TrocaValores& t) {
        const QList<ChequeTrocoLivre> livres = t.LocalizeChequesTroco(123);
        return !livres.isEmpty() && t.EscolhaChequeTroco(livres[0]) &&
               t.SalveChequeTroco(forma(t, true, 12), QString(), TrocaValores::DepositoProposto());
    }
    ComprovantesTrocaTeste impressora_;
    RetaguardaTrocaTeste retaguarda_;
};

// Exchanges to the cent: stored only when both sides close, each line a row of its side.
TEST_F(TrocaValoresTeste, AnExchangeIsStoredOnlyWhenBothSidesCloseToTheCent) {
    struct Linha {
        int forma;
        const char* valor;
    };
    const struct Caso {
        QList<Linha> recebidos, trocos;
        bool chequeTroco;     // the 50,00 change cheque given as well
        const char* mensagem;  // empty: stored
        const char* somaRecebidos;
        const char* somaTrocos;
    } casos[] = {
        {{{1, "100,00"}}, {{1, "50,00"}}, true, "", "100", "100"},
        {{{1, "100,00"}}, {{1, "99,99"}}, false, "O total dado em troco não fecha com o total de recebimentos. Verifique", "", ""},
        {{{3, "1.234,56"}, {1, "0,44"}}, {{1, "1.235,00"}}, false, "", "1235", "1235"},
        {{{2, "80,01"}}, {{1, "80,01"}}, false, "", "80,01", "80,01"},
        {{}, {}, false, "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.somaRecebidos);
        const qsizetype antes = operador_.pedidos().size();
        auto t = troca();
        for (const Linha& l : c.recebidos) ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, l.forma), QString(), QString::fromLatin1(l.valor)));
        for (const Linha& l : c.trocos) ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, l.forma), QString(), QString::fromLatin1(l.valor)));
        if (c.chequeTroco) ASSERT_TRUE(chequeTroco(*t));
        const bool esperado = QString::fromUtf8(c.mensagem).isEmpty();
        if (!esperado) operador_.responda(mrOk);
        EXPECT_EQ(t->Registre(), esperado);
        if (!esperado) {
            EXPECT_EQ(textos().mid(antes), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_FALSE(t->fechada()) << "the lines stay to be corrected";
            continue;
        }
        EXPECT_TRUE(t->fechada());
        const QString id = QString::number(t->id());
        EXPECT_EQ(linhasServidor("select COD_CAIXA, USUARIO_RESPONSAVEL_ID, RESPONSAVEL_CODPEMU, CLIENTES_MAIN_ID, "
                                 "DATA_MOVIMENTO, HORA_MOVIMENTO from TROCA_VALORES_MAIN where INDEXFIELD = " + id),
                  QStringList{"7|1|1001|0|" + QString::number(DataToDiaSerial(QStringLiteral("15/03/2024"))) + "|630"});
        EXPECT_EQ(linhasServidor("select coalesce(sum(VALOR), 0) from TROCA_VALORES_RECEBIMENTOS where TROCA_VALORES_MAIN_ID = " + id),
                  QStringList{QString::fromLatin1(*c.somaRecebidos ? c.somaRecebidos : "0")});
        EXPECT_EQ(linhasServidor("select coalesce(sum(VALOR), 0) from TROCA_VALORES_TROCO where TROCA_VALORES_MAIN_ID = " + id),
                  QStringList{QString::fromLatin1(*c.somaTrocos ? c.somaTrocos : "0")});
        EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_TROCO where TROCA_VALORES_MAIN_ID = " + id +
                                 " and TIPO_ORIGEM = 1 and IDX_ORIGEM = 10"),
                  QStringList{c.chequeTroco ? "1" : "0"});
        if (c.chequeTroco) {
            EXPECT_TRUE(ChequeTrocoMarcado(10));
            QList<RegUsoChequeTroco> marcas;
            VarraArquivo<LayoutUsoChequeTroco>(caminho(frmMain().PastaDados, "W6169124B.USO"), [&](const RegUsoChequeTroco& r, int64_t) {
                marcas << r;
                return false;
            });
            ASSERT_EQ(marcas.size(), 1);
            const RegUsoChequeTroco& uso = marcas[0];
            EXPECT_EQ(uso.leia<"ORIGEM">(), 9);
            EXPECT_EQ(uso.leia<"ID_DOCUMENTO">(), t->id());
            EXPECT_EQ(uso.leia<"VALOR">(), v("50,00"));
        }
    }
}

// The lines refused as they are typed, each with its message (one received cheque per exchange,
// since the table of received cheques keys them by exchange and register); the responsible's
// access and password.
TEST_F(TrocaValoresTeste, LinesAreCheckedAsTheyAreTyped) {
    auto t = troca();
    FormaTrocaValores f;
    operador_.responda(mrOk).responda(mrOk).responda(mrOk).responda(mrOk).responda(mrOk).responda(mrOk);
    EXPECT_FALSE(t->FormaRecebida(QStringLiteral("4"), f)) << "not among the received forms";
    EXPECT_FALSE(t->FormaTroco(QStringLiteral("99"), f));
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 2), QString(), QStringLiteral("50")));
    EXPECT_EQ(t->recebidos()[0].detalhes, QString::fromUtf8("CHEQUE Nº 000777,  JOAO PEREIRA  111.444.777-35."));
    EXPECT_FALSE(t->ConfirmeRecebido(forma(*t, false, 2), QString(), QStringLiteral("10")));
    FormaTrocaValores outroCheque = forma(*t, false, 2);
    outroCheque.codigo = 33;  // another cheque form
    EXPECT_FALSE(t->ConfirmeRecebido(outroCheque, QString(), QStringLiteral("10")));
    EXPECT_TRUE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("10"))) << "the same form on both sides";
    EXPECT_FALSE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("40")));
    EXPECT_FALSE(t->PodeFechar());
    EXPECT_EQ(textos(), (QStringList{QString::fromUtf8("Forma de pagamento selecionada não permitida."),
                                     QString::fromUtf8("Forma de pagamento selecionada não é válida."),
                                     QString::fromUtf8("Forma de pagamento já relacionada como recebimento. Verifique"),
                                     QString::fromUtf8("Apenas um cheque pode ser recebido em cada troca de valores."),
                                     QString::fromUtf8("Forma de pagamento já relacionada como troco. Verifique"),
                                     QString::fromUtf8("Já existem lançamentos realizados, exclua-os antes de fechar a tela!")}));
    // The deposit date of a change cheque: today and 90 days ahead pass, 91 do not.
    const qsizetype antes = operador_.pedidos().size();
    operador_.responda(mrOk).responda(mrOk);
    const FormaTrocaValores cheque = forma(*t, true, 12);
    for (const auto& [dias, aceito] : {std::pair{91, false}, std::pair{-1, false}, std::pair{90, true}}) {
        const QList<ChequeTrocoLivre> livres = t->LocalizeChequesTroco(123);
        ASSERT_FALSE(livres.isEmpty());
        ASSERT_TRUE(t->EscolhaChequeTroco(livres[0]));
        EXPECT_EQ(t->SalveChequeTroco(cheque, QString(), dias < 0 ? SubtraiaDiasData(QStringLiteral("15/03/2024"), -dias) : SomeDiasData(QStringLiteral("15/03/2024"), dias)), aceito) << dias;
    }
    EXPECT_EQ(textos().mid(antes), (QStringList{QString::fromUtf8("O prazo máximo para troco pré-datado é de 90 dias à partir da data atual."),
                                     QString::fromUtf8("A data de depósito não pode ser inferior à data atual.")}));
    EXPECT_EQ(t->LocalizeChequesTroco(123).size(), 1) << "the cheque already given is left out";
    {
        // The screen over these lines fits the small screens.
        TfrmTroca_Valores tela(*t);
        tela.show();
        tela.sincronize();
        EXPECT_EQ(ControlesForaDeLayout(&tela), QStringList());
        const QSize tamanho = tela.sizeHint().expandedTo(tela.minimumSizeHint());
        EXPECT_LE(tamanho.width(), 800);
        EXPECT_LE(tamanho.height(), 540);
        DimensioneJanela(&tela, tamanho.boundedTo(QSize(800, 600)));
        EXPECT_EQ(ControlesForaDaJanela(&tela), QStringList());
        EXPECT_EQ(RotulosCortados(&tela), QStringList());
    }
    // Without flag 45 of his profile the responsible may not register an exchange.
    const qsizetype antesSenha = operador_.pedidos().size();
    t = troca();
    permitaTroca(false);
    operador_.responda(mrOk);
    EXPECT_FALSE(t->Registre());
    permitaTroca(true);
    t->Senha(QStringLiteral("9999"));
    operador_.responda(mrOk);
    EXPECT_FALSE(t->Registre());
    EXPECT_EQ(textos().mid(antesSenha), (QStringList{QString::fromUtf8("ATENÇÃO\r\rAcesso NÃO autorizado a esta opção!"),
                                     QString::fromUtf8("Senha incorreta/inválida!")}));
    EXPECT_FALSE(t->fechada());
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_MAIN"), QStringList{"0"});
}

// A second F4 while the back office issues the vouchers, and F4 after the exchange was stored,
// store nothing more: one exchange, one voucher request, one receipt. A refused voucher stores
// nothing of its exchange.
TEST_F(TrocaValoresTeste, AnExchangeIsStoredOnceWhateverIsPressedMeanwhile) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("50,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("20,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 11), QString(), QString()));
    EXPECT_EQ(t->trocos()[1].detalhes, QString::fromUtf8("2 VALES COMPRA TOTAL: 30,00, VÁLIDOS DE: 15/03/24 ATÉ 14/04/24"));
    // Edited again, the voucher line keeps its vouchers.
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 11), QString(), QString(), 1));
    ASSERT_EQ(t->trocos().size(), 2);
    EXPECT_FALSE(t->trocos()[1].dados.isEmpty());
    operador_.conduza(QStringLiteral("TfrmShowMemo_ECF"), [](QDialog&) { return int(mrOk); });
    bool segunda = true, pressionada = false;
    retaguarda_.durante = [&] {
        if (pressionada) return;
        pressionada = true;
        segunda = t->Registre();
    };
    ASSERT_TRUE(t->Registre());
    EXPECT_FALSE(segunda);
    EXPECT_FALSE(t->Registre());
    EXPECT_EQ(retaguarda_.pedidos, QStringList{"GERECV"});
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_MAIN"), QStringList{"1"});
    EXPECT_EQ(linhasServidor("select SEQ, VALOR, TIPO_ORIGEM, IDX_ORIGEM from TROCA_VALORES_TROCO order by SEQ"),
              (QStringList{"1|20|0|0", "2|30|2|77"}));
    ASSERT_GE(impressora_.impressos.size(), 1);
    const QStringList recibo = impressora_.impressos.last();
    const QStringList esperado = {
        "               POSTO DEMO", "                    -", "                    -", "CNPJ: ", "IE: ", "IM: ",
        "            TROCA DE VALORES", "", "FORMA DE PGTO                   VALOR R$", "DADOS ADICIONAIS",
        QString(40, u'-'), "DINHEIRO                           50,00", "", "",
        "TROCO R$                        VALOR R$", QString(40, u'-'), "DINHEIRO                           20,00",
        "VALE-COMPRA                        30,00", QString(40, u'-')};
    EXPECT_EQ(recibo.mid(recibo.size() - esperado.size() + 3), esperado.mid(3));
    // A voucher the back office refuses rolls the whole exchange back; the change cheque stays free.
    const qsizetype impressos = impressora_.impressos.size();
    t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("80,00")));
    ASSERT_TRUE(chequeTroco(*t));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 11), QString(), QString()));
    retaguarda_.recusar = true;
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(t->Registre());
    EXPECT_FALSE(t->fechada()) << "nothing was stored: the lines stay for another try";
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_MAIN"), QStringList{"1"});
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_TROCO"), QStringList{"2"});
    EXPECT_FALSE(ChequeTrocoMarcado(10));
    EXPECT_EQ(impressora_.impressos.size(), impressos) << "no receipt";
}

// The vouchers given as change are issued only once the exchange's rows are committed (another
// transaction sees them while the back office issues); one refused takes the exchange out again
// and the lines stay, so the next F4 stores it once with its vouchers.
TEST_F(TrocaValoresTeste, VouchersAreIssuedOnlyForACommittedExchange) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("30,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 11), QString(), QString()));
    QStringList vistas;
    retaguarda_.durante = [&] {
        vistas << linhasServidor("select count(*) from TROCA_VALORES_MAIN").join(',') + '/' +
                      linhasServidor("select count(*) from TROCA_VALORES_TROCO where TIPO_ORIGEM = 2").join(',');
    };
    retaguarda_.recusar = true;
    operador_.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(t->Registre());
    EXPECT_FALSE(t->fechada());
    EXPECT_EQ(t->recebidos().size(), 1);
    EXPECT_EQ(t->trocos().size(), 1);
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_MAIN"), QStringList{"0"});
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_TROCO"), QStringList{"0"});
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_RECEBIMENTOS"), QStringList{"0"});
    EXPECT_TRUE(impressora_.impressos.isEmpty());

    retaguarda_.recusar = false;
    operador_.conduza(QStringLiteral("TfrmShowMemo_ECF"), [](QDialog&) { return int(mrOk); });
    ASSERT_TRUE(t->Registre());
    EXPECT_TRUE(t->fechada());
    EXPECT_EQ(vistas, (QStringList{"1/1", "1/1"})) << "committed before each issue";
    EXPECT_EQ(linhasServidor("select count(*) from TROCA_VALORES_MAIN"), QStringList{"1"});
    EXPECT_EQ(linhasServidor("select SEQ, VALOR, TIPO_ORIGEM, IDX_ORIGEM from TROCA_VALORES_TROCO"), QStringList{"1|30|2|77"});
    EXPECT_EQ(linhasServidor("select sum(VALOR) from TROCA_VALORES_RECEBIMENTOS"), QStringList{"30"});
}

// The server's database down: said, nothing stored, the typed exchange kept on the screen.
TEST_F(TrocaValoresTeste, AServerDatabaseDownIsSaidAndTheExchangeStaysTyped) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("100,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("50,00")));
    ASSERT_TRUE(chequeTroco(*t));
    const qsizetype antes = operador_.pedidos().size();
    derrube(BD().IB_ConnectionSERVER);
    operador_.responda(mrOk);
    EXPECT_FALSE(t->Registre());
    ASSERT_EQ(textos().mid(antes).size(), 1);
    EXPECT_TRUE(textos().mid(antes)[0].contains("SEM conexão com o banco de dados SERVIDOR")) << textos().mid(antes)[0].toStdString();
    EXPECT_TRUE(textos().mid(antes)[0].contains("os lançamentos continuam na tela"));
    EXPECT_FALSE(t->fechada());
    EXPECT_EQ(t->recebidos().size(), 1);
    EXPECT_EQ(t->trocos().size(), 2);
    EXPECT_FALSE(ChequeTrocoMarcado(10));
    EXPECT_TRUE(impressora_.impressos.isEmpty());
}

class TrocaSemTabelasTeste : public TrocaValoresTeste {
protected:
    bool comTabelas() const override { return false; }
};

// A server database without the exchange's table: the same, never a silent close.
TEST_F(TrocaSemTabelasTeste, AMissingTableIsSaidAndTheExchangeStaysTyped) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("10,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("10,00")));
    const qsizetype antes = operador_.pedidos().size();
    operador_.responda(mrOk);
    EXPECT_FALSE(t->Registre());
    ASSERT_EQ(textos().mid(antes).size(), 1);
    EXPECT_TRUE(textos().mid(antes)[0].contains("sem a tabela da troca de valores")) << textos().mid(antes)[0].toStdString();
    EXPECT_FALSE(t->fechada());
    EXPECT_EQ(t->recebidos().size(), 1);
    EXPECT_EQ(t->trocos().size(), 1);
}

// The shift's exchanges in the shift export file: per exchange its 00 line, the amounts received
// (01), the change (02, and 03 with its check field for a change cheque), then the cheque
// received (04), in that order whatever the order read; a shift without exchanges has none.
TEST_F(TrocaValoresTeste, TheExportLinesOfAnExchangeInTheirOrder) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("30,00")));
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 2), QString(), QStringLiteral("50,00")));
    ASSERT_TRUE(t->ConfirmeTroco(forma(*t, true, 1), QString(), QStringLiteral("30,00")));
    ASSERT_TRUE(chequeTroco(*t));
    ASSERT_TRUE(t->Registre());
    const QString id = QString::number(t->id());
    // A second exchange after it: the first one's cheque, read last, still goes with the first.
    auto outra = troca();
    ASSERT_TRUE(outra->ConfirmeRecebido(forma(*outra, false, 3), QString(), QStringLiteral("20,00")));
    ASSERT_TRUE(outra->ConfirmeTroco(forma(*outra, true, 1), QString(), QStringLiteral("20,00")));
    ASSERT_TRUE(outra->Registre());
    const QString id2 = QString::number(outra->id());
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    const auto linha = [](const QStringList& campos, bool verificada = false) {
        QString l = SepTroca + QStringLiteral("55") + SepTroca;
        for (const QString& c : campos) l += SepTroca + c + SepTroca;
        return verificada ? l + SepTroca + ReturnHashSenha(l, SepTroca, ConstantesVerificacao::ExportacaoDivisor) + SepTroca : l;
    };
    // Register 7, responsible 1001 at 10:30; cash is form 1 (back office 1), the cheque form 2
    // (2), the change cheque cheque 10 on form 12, whose back-office code in the station's forms
    // is 1001.
    const QStringList esperadas = {
        linha({"00", "7", id, QString::number(dia), "630", "1001", "0"}),
        linha({"01", "7", id, "1", "1", "1", "30,00", "0", "0"}),
        linha({"01", "7", id, "2", "2", "2", "50,00", "0", "0"}),
        linha({"02", "7", id, "1", "1", "1", "30,00", "0", "0"}),
        linha({"02", "7", id, "2", "12", "1001", "50,00", "1", "10"}),
        linha({"03", "7", id, "0", "0", "1001", "1", "10", ValorToTextoLivre(DiaSerialMinutosToSegundos(dia, 630)), "50,00",
               QString::number(dia)},
              true),
        linha({"04", "7", id, "341", "0001", "12345", "000777", "50,00", "JOAO PEREIRA", "", "", "", "", "", "11144477735",
               "0", "34100010000777"}),
        linha({"00", "7", id2, QString::number(dia), "630", "1001", "0"}),
        linha({"01", "7", id2, "1", "3", "3", "20,00", "0", "0"}),
        linha({"02", "7", id2, "1", "1", "1", "20,00", "0", "0"}),
    };
    const struct {
        int32_t turno;
        bool resultado;
        QStringList linhas;
    } casos[] = {{7, true, esperadas}, {8, false, {}}, {0, false, {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.turno);
        QStringList linhas{QStringLiteral("antes")};
        EXPECT_EQ(ListeTrocasValores(c.turno, linhas), c.resultado);
        EXPECT_EQ(linhas, c.linhas);
    }
}

// A till stopped after the exchange was committed but before its cheque's mark was written: the
// coupon's change split still refuses that cheque.
TEST_F(TrocaValoresTeste, AChequeGivenInAnExchangeIsNeverGivenAgainEvenWithoutItsMark) {
    auto t = troca();
    ASSERT_TRUE(t->ConfirmeRecebido(forma(*t, false, 1), QString(), QStringLiteral("50,00")));
    ASSERT_TRUE(chequeTroco(*t));
    ASSERT_TRUE(t->Registre());
    ASSERT_TRUE(QFile::remove(caminho(frmMain().PastaDados, "W6169124B.USO")));
    RelacionamentoTroco r(Cupom);
    r.CarregueCupom();
    ASSERT_TRUE(r.Insira());
    ASSERT_TRUE(r.LocalizeCheque(123));
    ASSERT_TRUE(r.EscolhaCheque(0)) << "the search reads only the marks";
    ASSERT_TRUE(r.RegistreCheque());
    r.digiteSenha("1234");
    operador_.responda(mrOk);
    EXPECT_FALSE(r.Registre());
    EXPECT_EQ(textos().last(), "Cheque-troco utilizado anteriormente!");
    EXPECT_EQ(linhasServidor("select count(*) from CUPOM_TROCO where INDEXFIELD = 500"), QStringList{"0"});
}

}  // namespace
