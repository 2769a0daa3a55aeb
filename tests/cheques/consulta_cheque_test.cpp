// The cheque consulted through the back office: what the screen refuses before asking, the
// request it sends, and the verdict with the station's own limits.
#include "cheques/consulta_cheque.h"
#include "cheques/frmvendas_consultacheque.h"
#include "cheques/historico_cheques.h"

#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/codigos_barras.h"
#include "common/valores.h"
#include "registry/demo/cadastros_demo.h"
#include "server/links/frm_server.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

// Seller 7 (back-office code 107), password 4321.
class VendedoresConsultaCheque final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice != 7) return false;
        f = DadosFuncionario{};
        f.Index = f.Codigo = 7;
        f.CodigoPemu = 107;
        f.Nome = QStringLiteral("VENDEDOR SETE");
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 7 ? 7 : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override { return digitada == QStringLiteral("4321"); }
    bool flagsAcesso(int32_t, QString&) override { return false; }
    QString descricaoOpcao(int) override { return {}; }
};

// What the back office answers and what the station's tills took after its last shift.
struct RespostaConsulta {
    bool restricao = false;
    QString restricoes;
    Valor saldo = Valor::deInteiro(3000);
    int32_t maximoFolhas = 5, pendentes = 1, ultimoCaixa = 0;
    Valor locais;
    int quantidadeLocais = 0;
    bool gerentePode = false, autorizadoGerente = false;
};

class ConsultaChequeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        instaleCadastroFuncionarios(&vendedores);
    }
    void TearDown() override { instaleCadastroFuncionarios(nullptr); }

    ServicosConsultaCheque servicos() {
        ServicosConsultaCheque s;
        s.consulteHistorico = [this](const QString& corpo, HistoricoCheque& h) {
            corpos << corpo;
            h = HistoricoCheque();
            h.codigoConsulta = 1234;
            h.restricao = resposta.restricao;
            h.restricoes = resposta.restricoes;
            h.saldoCompras = resposta.saldo;
            h.temMaximoFolhas = true;
            h.maximoFolhas = resposta.maximoFolhas;
            h.folhasPendentes = resposta.pendentes;
            h.ultimoCaixaImportado = resposta.ultimoCaixa;
            h.gerentePodeAutorizar = resposta.gerentePode;
            h.autorizadoGerente = resposta.autorizadoGerente;
            return true;
        };
        s.someChequesLocais = [this](int32_t, int& quantidade, Valor) {
            quantidade = resposta.quantidadeLocais;
            return resposta.locais;
        };
        return s;
    }

    // A sale's cheque of 150,00 in the cheque form, consulted anew, filled in whole.
    std::unique_ptr<ConsultaCheque> consulta(bool controleAvancado = true) {
        AberturaConsultaCheque a;
        a.valor = Valor::deInteiro(150);
        a.formaPagamento = 2;
        auto c = std::make_unique<ConsultaCheque>(a, controleAvancado, servicos());
        EXPECT_TRUE(c->painelCodigoConsulta());
        EXPECT_EQ(c->informeCodigoConsulta(0), 0);
        c->cmc7 = QStringLiteral("<23712348<0180004565>200012345674:");
        c->banco = "237", c->agencia = "1234", c->conta = "0001234567", c->cheque = "000456";
        c->emissorCPFCNPJ = QStringLiteral("111.444.777-35");
        c->emissorNome = QStringLiteral("JOSE DA SILVA");
        c->emissorCodPemu = 55;
        c->codVendedor = "7";
        EXPECT_TRUE(c->saiaVendedor());
        c->senha = "4321";
        EXPECT_TRUE(c->confiraSenha());
        return c;
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    VendedoresConsultaCheque vendedores;
    RespostaConsulta resposta;
    QStringList corpos;
};

TEST_F(ConsultaChequeTeste, AnAmountOfZeroIsRefusedWithoutAScreen) {
    op.responda(mrOk);
    QString resultado = "x";
    EXPECT_EQ(ConsulteComValorObrigatorio({}, resultado), 0);
    EXPECT_TRUE(resultado.isEmpty());
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_EQ(op.pedidos()[0].texto.toStdString(), "ATENÇÃO\r\rValor do cheque para relacionamento INVÁLIDO!");
}

// Each missing piece stops the registration with its message before anything is asked.
TEST_F(ConsultaChequeTeste, WhatIsMissingIsRefusedBeforeTheBackOfficeIsAsked) {
    const struct { const char* caso; std::function<void(ConsultaCheque&)> mude; const char* mensagem; } casos[] = {
        {"no seller", [](ConsultaCheque& c) { c.vendedorCodPemu = 0; }, "Selecione um funcionário para continuar!"},
        {"password changed", [](ConsultaCheque& c) { c.senha = "1111"; }, "Senha de acesso inválida!"},
        {"issuer invalid", [](ConsultaCheque& c) { c.emissorCPFCNPJ = "111.444.777-36"; },
         "CPF/CNPJ do emissor do cheque inválido!"},
        {"name of 9", [](ConsultaCheque& c) { c.emissorNome = "  JOSE SIL  "; }, "Informe o nome completo do emissor do cheque!"},
        {"name of 10", [](ConsultaCheque& c) { c.emissorNome = "JOSE SILVA"; }, nullptr},
        {"no cheque read", [](ConsultaCheque& c) { c.conta.clear(); },
         "Informe um código de CMC-7 válido para consulta do cheque!"},
        {"no form", [](ConsultaCheque& c) { c.formaPgIndice = 0; }, "Forma de pagamento inválida"},
    };
    for (const auto& k : casos) {
        auto c = consulta();
        corpos.clear();
        k.mude(*c);
        if (k.mensagem) op.responda(mrOk);
        const int r = c->registre();
        if (!k.mensagem) {
            EXPECT_EQ(r, 1234) << k.caso;
            EXPECT_EQ(corpos.size(), 1) << k.caso;
            continue;
        }
        EXPECT_EQ(r, 0) << k.caso;
        EXPECT_TRUE(corpos.isEmpty()) << k.caso;
        ASSERT_FALSE(op.pedidos().isEmpty()) << k.caso;
        EXPECT_EQ(op.pedidos().last().texto, QString::fromUtf8(k.mensagem)) << k.caso;
    }
}

// The back office's verdict and the station's own limits (cheques taken after its last shift).
TEST_F(ConsultaChequeTeste, TheVerdictCountsTheStationsOwnCheques) {
    using R = RespostaConsulta;
    const struct {
        const char* caso;
        std::function<void(R&)> r;
        int resultado;
        const char* restricoes;
        bool gerente;
    } casos[] = {
        {"clean", [](R&) {}, 1234, "", false},
        {"no sheets, no shift imported: noted, not refused", [](R& r) { r.maximoFolhas = r.pendentes = 1; }, 1234,
         "QDECH", false},
        {"local cheques use the balance up",
         [](R& r) { r.ultimoCaixa = 9, r.locais = Valor::deInteiro(2900), r.quantidadeLocais = 1; }, 0, "SEMLIM", false},
        {"local cheques use the sheets up", [](R& r) { r.pendentes = 3, r.ultimoCaixa = 9, r.quantidadeLocais = 2; }, 0,
         "QDECH", false},
        {"a returned cheque: no manager", [](R& r) { r.restricao = r.gerentePode = true, r.restricoes = "CHDV"; }, 0,
         "CHDV", false},
        {"another code: the manager may", [](R& r) { r.restricao = r.gerentePode = true, r.restricoes = "XPTO"; }, 0,
         "XPTO", true},
        {"authorised by the manager",
         [](R& r) { r.restricao = r.gerentePode = r.autorizadoGerente = true, r.restricoes = "XPTO"; }, 1234, "XPTO", true},
    };
    for (const auto& k : casos) {
        resposta = {};
        k.r(resposta);
        auto c = consulta();
        EXPECT_EQ(c->registre(), k.resultado) << k.caso;
        EXPECT_EQ(c->restricoes(), QString::fromLatin1(k.restricoes)) << k.caso;
        EXPECT_EQ(c->botaoGerenteVisivel(), k.gerente) << k.caso;
        EXPECT_EQ(c->resultado().isEmpty(), k.resultado <= 0) << k.caso;
    }
    resposta = {};
    auto c = consulta();
    ASSERT_EQ(c->registre(), 1234);
    EXPECT_EQ(c->resultado(), QStringLiteral("þ11144477735þþ237þþ1234þþ0001234567þþ000456þþ150,00þþJOSE DA SILVAþþþþþþ1234þ"
                                             "þþþþþ0þþ<23712348<0180004565>200012345674:þþþ"));
}

// The history the back office answered: received cheques before those to receive, each list by
// issue day, returned ones settled or not, the linked data without repeats, the verdict and the
// station's own open cheques; F4 goes on and closes on the last page, ESC only closes there.
TEST_F(ConsultaChequeTeste, TheHistoryWindowShowsTheAnswerPageByPage) {
    const auto registro = [](std::initializer_list<std::pair<int, const char*>> campos, int tamanho) {
        QStringList l;
        for (int i = 0; i < tamanho; ++i) l << QString();
        for (const auto& [i, v] : campos) l[i] = QString::fromUtf8(v);
        return l;
    };
    const int32_t dia = DataToDiaSerial("10/12/2026");
    const QString d = QString::number(dia), d2 = QString::number(dia + 2);
    HistoricoCheque h;
    h.codigoConsulta = 12345;
    h.recebidos << registro({{1, "2371234000123456700045"}, {9, "0"}, {11, "0"}, {12, "100,00"}, {17, "JOSE"}, {18, "ABC1234"}}, 21);
    h.recebidos[0][9] = d2, h.recebidos[0][11] = d;
    h.aReceber << registro({{1, "3410001000765432100078"}, {12, "50,00"}, {17, "JOSE"}, {18, "XYZ9999"}}, 21);
    h.aReceber[0][9] = d;
    h.devolvidos << registro({{1, "2371234000123456700099"}, {17, "80,00"}, {26, "JOSE S"}}, 30);
    h.devolvidos[0][3] = d;
    h.devolvidosRecebidos << registro({{1, "2371234000123456700098"}, {17, "20,00"}}, 30);
    h.devolvidosRecebidos[0][18] = d2;
    h.passagens << registro({{1, "777"}, {2, "POSTO"}, {3, "CENTRO"}, {4, "01/12/26"}, {5, "10:00"}, {10, "T"}}, 11);
    h.totalRecebido = Valor::deInteiro(100), h.totalAReceber = Valor::deInteiro(50);
    h.totalDevolvido = Valor::deInteiro(80), h.totalRecuperado = Valor::deInteiro(20);
    HistoricoChequesTela t(h, true, "40,00 (1 docs)");
    EXPECT_EQ(t.codigoConsulta, QString::fromUtf8("Código da consulta: 12.345"));
    ASSERT_EQ(t.recebidos.size(), 2);
    EXPECT_EQ(t.recebidos[0].colunas.mid(0, 9),
              QStringList({"12/12/26", "", "10/12/26", "", "237", "1234", "0001234567", "00045-" +
                           QString::number(ReturnDigitoModulo11Seis(45)), "100,00"}));
    EXPECT_FALSE(t.recebidos[0].destacada);
    EXPECT_EQ(t.recebidos[1].colunas[2], "--");
    EXPECT_TRUE(t.recebidos[1].destacada);
    ASSERT_EQ(t.devolvidos.size(), 2);
    EXPECT_EQ(t.devolvidos[0].colunas[7], "12/12/26");  // the settled one first, with its receipt day
    EXPECT_FALSE(t.devolvidos[0].destacada);
    EXPECT_TRUE(t.devolvidos[1].destacada);
    EXPECT_EQ(t.nomes, QStringList({"JOSE", "JOSE S"}));
    EXPECT_EQ(t.placas, QStringList({"ABC1234", "XYZ9999"}));
    EXPECT_EQ(t.passagens[0].colunas, QStringList({"01/12/26 10:00", "POSTO.CENTRO", "777"}));
    EXPECT_TRUE(t.passagens[0].destacada);
    EXPECT_EQ(t.qdeDevolvidos + "|" + t.totalDevolvidos + "|" + t.qdeRecuperado + "|" + t.totalRecuperado, "1|80,00|1|20,00");
    EXPECT_TRUE(t.consta);
    EXPECT_EQ(t.chequesEmAbertoNoPDV, "40,00 (1 docs)");
    EXPECT_FALSE(t.Esc());
    EXPECT_FALSE(t.F4());
    EXPECT_EQ(t.pagina(), 1);
    EXPECT_FALSE(t.F3());
    EXPECT_EQ(t.pagina(), 0);
    EXPECT_FALSE(t.F4());
    EXPECT_TRUE(t.F4());
    TfrmVendas_HistoricoCheques janela(t);
    EXPECT_EQ(ControlesForaDeLayout(&janela).join('\n'), QString());

    // The consultation shows it judged, with what the station's tills took meanwhile.
    resposta = {};
    resposta.ultimoCaixa = 9, resposta.locais = Valor::deInteiro(40), resposta.quantidadeLocais = 1;
    auto s = servicos();
    QString aberto;
    bool mostrado = false;
    s.exibaHistorico = [&](const HistoricoCheque& hh, bool, const QString& a) {
        mostrado = hh.codigoConsulta == 1234;
        aberto = a;
    };
    AberturaConsultaCheque a;
    a.valor = Valor::deInteiro(150);
    a.formaPagamento = 2;
    ConsultaCheque c(a, true, s);
    c.informeCodigoConsulta(0);
    c.cmc7 = QStringLiteral("<23712348<0180004565>200012345674:");
    c.banco = "237", c.agencia = "1234", c.conta = "0001234567", c.cheque = "000456";
    c.emissorCPFCNPJ = QStringLiteral("111.444.777-35");
    c.emissorNome = QStringLiteral("JOSE DA SILVA");
    c.codVendedor = "7";
    ASSERT_TRUE(c.saiaVendedor());
    c.senha = "4321";
    ASSERT_TRUE(c.confiraSenha());
    EXPECT_EQ(c.registre(), 1234);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(aberto, "40,00 (1 docs)");
}

// The bearer equal to the issuer is not sent, his customer code is.
TEST_F(ConsultaChequeTeste, ABearerEqualToTheIssuerIsNotSent) {
    auto c = consulta();
    c->portadorCPFCNPJ = QStringLiteral("111.444.777-35");
    c->portadorCodPemu = 77;
    ASSERT_EQ(c->registre(), 1234);
    ASSERT_EQ(corpos.size(), 1);
    const QString fd(QChar(0xFD));
    EXPECT_TRUE(corpos[0].contains(fd + "PORTADOR_CPFCNPJ=" + fd)) << corpos[0].toStdString();
    EXPECT_TRUE(corpos[0].contains(fd + "PORTADOR_CODPEMU=77" + fd));
    EXPECT_TRUE(corpos[0].contains(fd + "CODPEMU_VENDEDOR=107" + fd));
    EXPECT_TRUE(corpos[0].contains(fd + "VALOR=150,00" + fd));
}

// Three wrong passwords close the screen; a right one in between does not reset the count.
TEST_F(ConsultaChequeTeste, TheThirdWrongPasswordClosesTheScreen) {
    auto c = consulta();
    for (int i = 0; i < 3; ++i) {
        op.responda(mrOk);
        c->senha = i == 1 ? "4321" : "1111";
        if (i == 1) {
            EXPECT_TRUE(c->confiraSenha());
            c->senha = "9999";
        }
        EXPECT_FALSE(c->confiraSenha()) << i;
    }
    EXPECT_TRUE(c->fecharComMenosUm());
    EXPECT_EQ(op.pedidos().last().texto, "ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!");
}

// The form's date that falls on a weekend goes to Monday; a date the caller gives stays.
TEST_F(ConsultaChequeTeste, AComputedDepositDateOnASundayIsMovedToMonday) {
    RelogioFixo domingo(QDateTime(QDate(2024, 3, 17), QTime(10, 0)));
    instaleRelogio(&domingo);
    AberturaConsultaCheque a;
    a.valor = Valor::deInteiro(150);
    a.formaPagamento = 2;
    EXPECT_EQ(DiaSerialToData(ConsultaCheque(a, true, servicos()).dataDeposito), "18/03/2024");
    a.dataDeposito = DataToDiaSerial("17/03/2024");
    EXPECT_EQ(DiaSerialToData(ConsultaCheque(a, true, servicos()).dataDeposito), "17/03/2024");
    instaleRelogio(nullptr);
}

TEST_F(ConsultaChequeTeste, TheScreenFits) {
    AberturaConsultaCheque a;
    a.valor = Valor::deInteiro(150);
    a.formaPagamento = 2;
    TfrmVendas_ConsultaCheque tela(a, true, servicos());
    EXPECT_EQ(ControlesForaDeLayout(&tela).join('\n'), QString());
    for (const QSize t : {QSize(800, 600), QSize(1024, 768)}) {
        EXPECT_LE(tela.minimumSizeHint().height(), t.height());
        tela.show();
        DimensioneJanela(&tela, tela.sizeHint().boundedTo(t));
        EXPECT_EQ(ControlesForaDaJanela(&tela).join('\n'), QString());
        EXPECT_EQ(RotulosCortados(&tela).join('\n'), QString());
    }
}

}  // namespace
