// The tip kept from the change: proposed as the whole change, refused above it, recorded as a
// receipt of the tips' revenue type with the sale's last payment form and as the shift's entry
// that names the coupon, and shown among the receipts of the cash report.
#include "contas_teste.h"

#include "cash/lancamentos.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/caminhos.h"
#include "common/valores.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/records/registros_ordenados.h"
#include "food/frmfood_repique.h"
#include "food/repique.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QRegularExpression>

#include <tuple>

namespace {

class RepiqueTest : public ContasTeste {
protected:
    void SetUp() override {
        ContasTeste::SetUp();
        for (const char* t : {"CUPOM_PGTO", "CUPOM_MAIN"}) RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (const char* f : {"W6169194.DAT", "CAIXAS_LANCAMENTOS.DAT"}) QFile::remove(caminho(frmMain().PastaPDV, QLatin1String(f)));
        QFile::remove(caminho(frmMain().PastaDados, "W6169193.DAT"));
        for (const auto& [indice, codigo, apagado, nome] : {std::tuple{4, 77, 1, "ANTIGA"}, std::tuple{5, 77, 0, "REPIQUE"}}) {
            RegTipoReceita t;
            t.grave<"INDEXFIELD">(indice);
            t.grave<"DELETED">(uint8_t(apagado));
            t.grave<"CODIGOPEMU">(codigo);
            t.grave<"DESCRICAO">(QString::fromLatin1(nome));
            ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "W6169193.DAT"), t, true), 0);
        }
        ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F", "REPIQUE.ATIVAR=T", "REPIQUE.CODIGO RECEITA=77"}));
        ASSERT_TRUE(CarregueOpcoesPreVenda());
    }
    void TearDown() override {
        opcoesPreVenda() = OpcoesPreVenda();
        ContasTeste::TearDown();
    }
    // A sale of 47,30 on shift 1500, paid with 30,00 in form 1 and 20,00 in form 3.
    static void venda(int chave, const char* segundaForma = "20") {
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, DATA, HORA, COD_CAIXA, NUMERO_COO, "
                                           "CLIENTE_COD, CLIENTE_CODPEMU, VENDEDOR_CODPEMU, TOTAL) values (%1, 'F', %2, 605, 1500, "
                                           "4321, 0, 0, 12, 47.30)")
                                .arg(chave)
                                .arg(DataToDiaSerial(QStringLiteral("16/12/2026"))));
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                           "DATA_DEPOSITO, VALOR, DADOS_ADICIONAIS) values (%1, 1, 1, 101, 0, 30, 'DINHEIRO')")
                                .arg(chave));
        RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                                           "DATA_DEPOSITO, VALOR, DADOS_ADICIONAIS) values (%1, 2, 3, 303, %2, %3, 'CARTAO')")
                                .arg(chave)
                                .arg(DataToDiaSerial(QStringLiteral("18/12/2026")))
                                .arg(QLatin1String(segundaForma)));
    }
    OperadorRoteirizado operador;
};

TEST_F(RepiqueTest, OTrocoGuardadoViraReceitaDoTurnoNoRelatorioDeCaixa) {
    struct Caso {
        const char* digitado;  // nullptr: the proposed change confirmed
        QStringList avisos;    // the boxes shown, in order
        const char* gravado;   // the receipt's value, nullptr none
    } casos[] = {
        {nullptr, {"Deseja registrar o repique no valor de R$2,70?", "Repique registrado com sucesso."}, "2,70"},
        {"1", {"Deseja registrar o repique no valor de R$1,00?", "Repique registrado com sucesso."}, "1,00"},
        {"3,00", {"O valor informado para o registro do repique não pode ser superior ao valor do troco."}, nullptr},
        {"0", {"Informe um valor válido para o registro do repique."}, nullptr},
    };
    int chave = 900;
    Valor total;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado ? c.digitado : "proposto");
        venda(++chave);
        const int antes = operador.pedidos().size();
        operador.conduza(TfrmFOOD_Repique::Nome, [&c](QDialog& d) {
            Repique& r = static_cast<TfrmFOOD_Repique&>(d).logica();
            EXPECT_EQ(r.cf(), "00004321");
            EXPECT_EQ(r.valorVenda(), "47,30");
            EXPECT_EQ(r.valorRecebido(), "50,00");
            EXPECT_EQ(r.troco(), "2,70");
            EXPECT_EQ(r.valor(), "2,70");
            if (c.digitado) r.digiteValor(QString::fromUtf8(c.digitado));
            r.Registre();
            if (!r.fechado()) r.Cancele();
            return 1;
        });
        for (int i = 0; i < c.avisos.size(); ++i) operador.responda(i == 0 && c.gravado ? mrYes : mrOk);
        RegistreRepique(chave);
        QStringList avisos;
        for (int i = antes; i < operador.pedidos().size(); ++i) avisos << operador.pedidos()[i].texto;
        EXPECT_EQ(avisos, c.avisos);
        if (c.gravado) total += TextoToValor(QString::fromLatin1(c.gravado));
    }

    // The receipts carry the tips' type, the coupon and its last payment form; the entries name the coupon.
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(1500, lancamentos));
    QStringList entradas;
    for (const RegLancamentoCaixa& l : lancamentos)
        entradas << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(l.leia<"TIPO">()).arg(l.leia<"CODIGO_TIPO">())
                        .arg(ValorToTexto(l.leia<"VALOR">())).arg(l.leia<"DC">()).arg(l.leia<"FORMAPG">(0))
                        .arg(l.leia<"DEPOSITO">(0));
    EXPECT_EQ(entradas, (QStringList{"8|901|2,70|0|3|18/12/2026", "8|902|1,00|0|3|18/12/2026"}));

    // The shift's report lists the sales of a shift that had some.
    RegLancamentoCaixa venda;
    venda.grave<"CODIGO_CAIXA">(1500);
    venda.grave<"TIPO">(TipoLancamento::Venda);
    venda.grave<"CODIGO_TIPO">(901);
    venda.grave<"VALOR">(TextoToValor("47,30"));
    for (int i = 0; i < 5; ++i) venda.grave<"FORMAPG">(-1, i);
    ASSERT_EQ(GraveLancamentoCaixa(venda), ResultadoLancamento::Gravado);
    RelatorioCaixa relatorio(1500, 48);
    QStringList linhas;
    ASSERT_TRUE(relatorio.Gere(linhas, QString()));
    EXPECT_EQ(relatorio.totais().OutrasReceitas, total);
    const int receitas = linhas.indexOf(QRegularExpression(QStringLiteral("^=+\\( RECEITAS \\)=+$")));
    ASSERT_GE(receitas, 0) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.mid(receitas + 3, 4),
              (QStringList{"REPIQUE                                     1,00", "OBS: CARTAO                             ",
                           "REPIQUE                                     2,70", "OBS: CARTAO                             "}));
}

// No change, tips off, or the revenue type missing: no dialog.
TEST_F(RepiqueTest, SemTrocoOuSemReceitaNaoHaDialogo) {
    venda(950, "17.30");
    RegistreRepique(950);
    venda(951);
    ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F", "REPIQUE.ATIVAR=T", "REPIQUE.CODIGO RECEITA=78"}));
    ASSERT_TRUE(CarregueOpcoesPreVenda());
    RegistreRepique(951);
    ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F", "REPIQUE.ATIVAR=F", "REPIQUE.CODIGO RECEITA=77"}));
    ASSERT_TRUE(CarregueOpcoesPreVenda());
    RegistreRepique(951);
    EXPECT_TRUE(operador.formas().isEmpty());
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaPDV, "W6169194.DAT")));
}

// The options' load keeps the tips on only while their revenue type is on file and not deleted,
// and reads them only in food mode.
TEST_F(RepiqueTest, ACargaDasOpcoesDesligaORepiqueSemSuaReceita) {
    RegTipoReceita apagada;
    apagada.grave<"INDEXFIELD">(6);
    apagada.grave<"DELETED">(uint8_t(1));
    apagada.grave<"CODIGOPEMU">(79);
    apagada.grave<"DESCRICAO">(QStringLiteral("EXTINTA"));
    ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "W6169193.DAT"), apagada, true), 0);
    struct Caso {
        const char* ativar;
        const char* codigo;
        bool food;
        bool ativo;
        int32_t receita;
    } casos[] = {
        {"T", "77", true, true, 77},  {"F", "77", true, false, 77}, {"T", "78", true, false, 0},
        {"T", "79", true, false, 0},  {"T", "77", false, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ativar) + " " + c.codigo + (c.food ? " food" : ""));
        frmMain().ModoFood = c.food;
        ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F", QStringLiteral("REPIQUE.ATIVAR=") + QLatin1String(c.ativar),
                                         QStringLiteral("REPIQUE.CODIGO RECEITA=") + QLatin1String(c.codigo)}));
        ASSERT_TRUE(CarregueOpcoesPreVenda());
        EXPECT_EQ(ConfiguracaoRepiqueAtual().ativo, c.ativo);
        EXPECT_EQ(ConfiguracaoRepiqueAtual().codigoReceita, c.receita);
    }
}

}  // namespace
