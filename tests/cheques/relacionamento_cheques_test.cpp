#include "registry/cheques/arquivo_cheques.h"
#include "cheques/cheque_info.h"
#include "cheques/impressao_cheque.h"
#include "cheques/relacionamento_cheques.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "common/operador.h"
#include "common/valores.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Bloqueio {
    int lista = 0;       // what the blocked list answers
    int gerente = -1;    // what the manager's login answers
    int logins = 0;
};

ServicosRelacionamentoCheques servicosDe(Bloqueio& b) {
    ServicosRelacionamentoCheques s;
    s.listaNegra = [&b](Valor) { return b.lista; };
    s.loginGerente = [&b](const QString&) {
        ++b.logins;
        return b.gerente;
    };
    s.limiteCliente = [](Valor, Valor&) { return false; };
    s.exibaChequeJaRecebido = [](int32_t) {};
    return s;
}

void preencha(RelacionamentoCheques& r) {
    r.cnpj = "11144477735";
    r.banco = "237", r.agencia = "1234", r.conta = "0001234567", r.numero = "000456";
    r.nome = "JOSE", r.placa = "ABC-1234";
}

class RelacionamentoChequesTeste : public ::testing::Test {
protected:
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
};

TEST_F(RelacionamentoChequesTeste, AnAcceptedChequeGivesItsFifteenFields) {
    Bloqueio b;
    RelacionamentoCheques r(Valor::deBruto(1234500), {}, servicosDe(b));
    preencha(r);
    op.responda(mrYes);  // "Informações corretas?"
    ASSERT_TRUE(r.salve());
    QStringList campos;
    SepareCampos(DelimitadorCampos, r.resultado(), campos);
    ASSERT_EQ(campos.size(), 15);
    EXPECT_EQ(campos[0], "11144477735");
    EXPECT_EQ(campos[5], "123,45");
    EXPECT_EQ(campos[11], "ABC-1234");
    EXPECT_EQ(campos[12], "0");
    EXPECT_EQ(b.logins, 0);
}

// Checks that could not be made never let the cheque through unseen: a manager authorises it and
// is recorded; without him it is refused.
TEST_F(RelacionamentoChequesTeste, AChecklistThatCannotBeMadeNeedsTheManager) {
    const struct { const char* caso; int lista; int gerente; bool aceito; int autorizador; int logins; } casos[] = {
        {"blocked list clear", 0, -1, true, 0, 0},
        {"blocked list listed", 1, 5, false, 0, 0},
        {"blocked list down, manager authorises", -1, 5, true, 5, 1},
        {"blocked list down, manager refuses", -1, -1, false, 0, 1},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado op2;
        Bloqueio b{c.lista, c.gerente};
        RelacionamentoCheques r(Valor::deInteiro(50), {}, servicosDe(b));
        preencha(r);
        if (c.lista != 0) op2.responda(mrOk);          // listed / list unavailable
        if (c.lista < 0) op2.responda(mrOk);           // ask the manager
        if (c.lista < 0 && c.gerente < 1) op2.responda(mrOk);  // not authorised
        if (c.aceito) op2.responda(mrYes);
        EXPECT_EQ(r.salve(), c.aceito) << c.caso;
        EXPECT_EQ(r.autorizadoPor(), c.autorizador) << c.caso;
        EXPECT_EQ(b.logins, c.logins) << c.caso;
        if (c.aceito) EXPECT_EQ(ReturnCampo(12, DelimitadorCampos, r.resultado()), QString::number(c.autorizador)) << c.caso;
    }
}

TEST_F(RelacionamentoChequesTeste, ReturnedChequesAndAMissingBaseAreNotClearance) {
    Bloqueio b;
    ConfigRelacionamentoCheques config;
    config.verificarChequeAutomatico = true;
    RelacionamentoCheques r(Valor::deInteiro(50), config, servicosDe(b));
    preencha(r);
    op.responda(mrOk);  // the base is unavailable
    ASSERT_TRUE(r.saiaCNPJ());
    EXPECT_TRUE(op.pedidos().last().texto.contains("não está disponível"));
    b.gerente = 3;
    op.responda(mrOk).responda(mrYes);
    EXPECT_TRUE(r.salve());
    EXPECT_EQ(r.autorizadoPor(), 3);
}

// A plate left empty or half typed is not looked up; a whole one is.
TEST_F(RelacionamentoChequesTeste, OnlyAWholePlateIsLookedUp) {
    Bloqueio b;
    ConfigRelacionamentoCheques config;
    config.verificarChequeAutomatico = true;
    RelacionamentoCheques r(Valor::deInteiro(50), config, servicosDe(b));
    for (const char* placa : {"   -    ", "-", "AB -12  "}) {
        r.placa = placa;
        r.saiaPlaca();
    }
    EXPECT_TRUE(op.pedidos().isEmpty());
    r.placa = "ABC-1234";
    op.responda(mrOk);  // no base imported: unavailable
    r.saiaPlaca();
    ASSERT_EQ(op.pedidos().size(), 1);
}

// Over the limit: refused, or taken on a manager's login when the station allows it.
TEST_F(RelacionamentoChequesTeste, TheLimitCountsThePendingCheques) {
    const OrigemCheque origem{1, 10, 1, 0, "31/12/2099"};
    const QString resultado = "þ11144477735þþ237þþ1234þþ0001234567þþ000111þþ800,00þþþþþþþþþþþþþþþþþþþ";
    ASSERT_EQ(GraveChequePagamento(resultado, origem), 0);
    Bloqueio b{0, 9};
    ConfigRelacionamentoCheques config;
    config.limiteCreditoRotativo = Valor::deInteiro(1000);
    config.pedirAutorizacaoAlemDoLimite = true;
    RelacionamentoCheques r(Valor::deInteiro(250), config, servicosDe(b));
    preencha(r);
    r.nome.clear();
    ASSERT_TRUE(r.saiaCNPJ());
    EXPECT_EQ(r.pendentes(), 1);
    EXPECT_EQ(r.valorPendente(), Valor::deInteiro(800));
    EXPECT_TRUE(r.recebimentoNaoAutorizado());
    op.responda(mrOk).responda(mrYes);
    EXPECT_TRUE(r.salve());
    EXPECT_EQ(r.autorizadoPor(), 9);
}

TEST_F(RelacionamentoChequesTeste, AChequeTakenBeforeIsRefused) {
    const QString resultado = "þ11144477735þþ237þþ1234þþ0001234567þþ000456þþ10,00þþþþþþþþþþþþþþþþþþþ";
    ASSERT_EQ(GraveChequePagamento(resultado, {1, 10, 1, 0, {}}), 0);
    Bloqueio b;
    int mostrados = 0;
    ServicosRelacionamentoCheques s = servicosDe(b);
    s.exibaChequeJaRecebido = [&mostrados](int32_t codigo) { mostrados += codigo; };
    RelacionamentoCheques r(Valor::deInteiro(10), {}, s);
    preencha(r);
    r.saiaCamposCheque();
    r.saiaCamposCheque();  // the same key is told once
    EXPECT_EQ(mostrados, 1);
    EXPECT_FALSE(r.salve());  // saving looks again
    EXPECT_EQ(mostrados, 2);
}

}  // namespace

namespace {

// The already-taken cheque as its dialog shows it: the stored data, the deposit date empty when
// none, an employee line only for an employee on record; the button usable after five seconds.
TEST(ChequeInfo, ShowsTheStoredChequeAndLetsGoOnlyAfterFiveSeconds) {
    RegChequePDV c;
    c.grave<"CPFCNPJ">(TextoInteiroToValor("11144477735"));
    c.grave<"DATA_REGISTRO">(DataToDiaSerial("15/03/2024"));
    c.grave<"VALOR">(Valor::deInteiro(1098) + Valor::deBruto(7000));
    c.grave<"NOME">(QStringLiteral("JOSE DA SILVA"));
    c.grave<"CHAVE_CHEQUE">(MonteChaveCheque(237, 1234, 1234567, 456));
    c.grave<"RECEBIDO_POR">(3);
    c.grave<"AUTORIZADO_POR">(9);
    const ChequeInfo info(c, [](int32_t i) { return i == 3 ? QStringLiteral("MARIA") : QString(); });
    const struct { const char* rotulo; const char* legenda; const char* valor; bool visivel; } casos[] = {
        {"CPF", "CPF", "111.444.777-35", true},
        {"Emissao", "Data emissão", "15/03/2024", true},
        {"Deposito", "Data depósito", "", true},
        {"Valor", "Valor R$", "1.098,70", true},
        {"Banco", "Banco", "237", true},
        {"Agencia", "Agência", "1234", true},
        {"Conta", "Conta corrente", "0001234567", true},
        {"Cheque", "Cheque", "000456", true},
        {"RecebidoPor", "Recebido por", "MARIA", true},
        {"RecebimentoAutorizadoPor", "Recebimento autorizado por", "", false},
    };
    for (const auto& k : casos) {
        const ChequeInfo::Rotulo* r = info.rotulo(k.rotulo);
        ASSERT_NE(r, nullptr) << k.rotulo;
        EXPECT_EQ(r->legenda, QString::fromUtf8(k.legenda)) << k.rotulo;
        EXPECT_EQ(r->valor, QString::fromUtf8(k.valor)) << k.rotulo;
        EXPECT_EQ(r->visivel, k.visivel) << k.rotulo;
    }
    ChequeInfo espera(c, [](int32_t) { return QString(); });
    EXPECT_EQ(espera.textoBotao(), "Aguarde... 5");
    for (int s = 1; s < ChequeInfo::SegundosEspera; ++s) {
        espera.tique();
        EXPECT_FALSE(espera.confirme()) << s;
    }
    EXPECT_EQ(espera.textoBotao(), "Aguarde... 1");
    espera.tique();
    EXPECT_TRUE(espera.confirme());
    EXPECT_EQ(espera.textoBotao(), "Ok (Enter)");
}

}  // namespace

namespace {

// A station that takes only consulted cheques: the consultation's code fills the entry, within
// two hours and for at least the sale's amount; anything else keeps the operator in the code.
TEST(ChequeConsultado, TheCodeOfAFreshSufficientPositiveConsultationFillsTheEntry) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    instaleRelogio(&relogio);
    const QString pasta = caminho(caminho(frmMain().PastaPrograma, "CONSULTAS"), "DATA");
    QDir().mkpath(pasta);
    const auto consulta = [&](int32_t numero, int hora, int16_t resultado, int valor) {
        RegConsultaCheckCheck c;
        c.grave<"NUMERO">(numero);
        c.grave<"DATA">(DataToDiaSerial("15/03/2024"));
        c.grave<"HORA">(hora);
        c.grave<"RESULTADO">(resultado);
        c.grave<"CPFCNPJ">(TextoInteiroToValor("11144477735"));
        c.grave<"NOME">(QStringLiteral("JOSE DA SILVA"));
        c.grave<"VALOR">(Valor::deInteiro(valor));
        c.grave<"BANCO">(237);
        c.grave<"AGENCIA">(1234);
        c.grave<"CONTA">(QStringLiteral("1234567"));
        c.grave<"CHEQUE">(QStringLiteral("456-X"));
        c.grave<"PLACA">(QStringLiteral("ABC1234"));
        c.grave<"CMC7">(QStringLiteral("<23712348<0180004565>200012345674:"));
        ASSERT_EQ(GraveRegistroOrdenado(caminho(pasta, "CONSULTAS.DAT"), c, true), 0);
    };
    consulta(11, 600, 0, 50);   // 10:00, two hours ago
    consulta(12, 599, 0, 50);   // 09:59
    consulta(13, 600, 1, 50);   // negative
    consulta(14, 600, 0, 49);   // below the sale's 50,00
    const auto codigo = [](int32_t n) { return QString::number(n) + ReturnCodigoVerificador(QString::number(n), 1); };
    ConfigRelacionamentoCheques config;
    config.receberApenasConsultados = config.integracaoCheckCheck = true;
    Bloqueio b;
    const struct { const char* caso; QString codigo; int resultado; QString mensagem; } casos[] = {
        {"dash first", "-5", 0, "Código da consulta inválido!"},
        {"absent", codigo(99), 0, "Consulta código 99-" + codigo(99).right(1) + " não encontrada!"},
        {"negative", codigo(13), 0, "O resultado desta consulta foi NEGATIVO!\rRECEBIMENTO NÃO AUTORIZADO!"},
        {"121 minutes", codigo(12), 0,
         "Consulta realizada em 15/03/2024 às 09:59.\rPRAZO DE UTILIZAÇÃO EXPIRADO!\rValidade máxima = 2 horas."},
        {"below the sale", codigo(14), -1, ""},
        {"120 minutes", codigo(11), 1, ""},
    };
    for (const auto& k : casos) {
        RelacionamentoCheques r(Valor::deInteiro(50), config, servicosDe(b));
        EXPECT_TRUE(r.painelConsulta()) << k.caso;
        if (k.resultado < 0) op.responda(mrOk);
        EXPECT_EQ(r.saiaCodigoConsulta(k.codigo), k.resultado) << k.caso;
        EXPECT_EQ(r.mensagemConsulta().toStdString(), k.mensagem.toStdString()) << k.caso;
        if (k.resultado != 1) continue;
        EXPECT_TRUE(r.camposBloqueados());
        EXPECT_FALSE(r.painelConsulta());
        EXPECT_EQ(r.cnpj, "11144477735");
        EXPECT_EQ(r.placa, "ABC-1234");
        EXPECT_EQ(r.conta, "0001234567");
        EXPECT_EQ(r.numero, "456");
        EXPECT_EQ(r.codigoTransacao, codigo(11).insert(2, u'-'));
        op.responda(mrYes);  // "Informações corretas?"
        EXPECT_TRUE(r.salve());
        EXPECT_TRUE(r.resultado().contains("þ<23712348<0180004565>200012345674:þ"));
    }
    instaleRelogio(nullptr);
}

}  // namespace
