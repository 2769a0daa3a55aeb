// Cash-register entries on their two roads (the older shifts' record file, here or at the PDV
// server, and the table of the newer ones), read back; failures reported as failures; and the
// shift totals computed from them.
#include "caixa_fixture.h"

#include "../data/arquivos_falhos.h"
#include "cash/canal_servidor.h"
#include "cash/copia_lancamentos.h"
#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/valores.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <tuple>

namespace {

Valor v(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

RegLancamentoCaixa lancamento(int32_t turno, int32_t tipo, Valor valor, uint16_t dc) {
    RegLancamentoCaixa r;
    r.grave<"CODIGO_CAIXA">(turno);
    r.grave<"TIPO">(tipo);
    r.grave<"CODIGO_TIPO">(-1);
    r.grave<"VALOR">(valor);
    r.grave<"DC">(dc);
    for (int i = 0; i < 5; ++i) r.grave<"FORMAPG">(-1, i);
    return r;
}

RegLancamentoCaixa venda(int32_t turno) {
    RegLancamentoCaixa r = lancamento(turno, TipoLancamento::Venda, Valor::deInteiro(70), 0);
    r.grave<"CODIGO_TIPO">(123);
    r.grave<"FORMAPG">(1, 0);
    r.grave<"FORMAPG">(5, 1);
    r.grave<"FORMAPG">(0, 4);
    r.grave<"VALOR_FORMAPG">(Valor::deInteiro(50), 0);
    r.grave<"VALOR_FORMAPG">(Valor::deInteiro(20), 1);
    r.grave<"DEPOSITO">(QStringLiteral("20/12/2026"), 0);
    r.grave<"DEPOSITO">(QStringLiteral("31/02/2027"), 1);  // no such day: stored as none
    r.grave<"OPERADOR">(Valor::deInteiro(12));
    return r;
}

// The PDV server at the other end of the file-request channel: it runs the server's handler on
// its own PDV folder, or keeps silent.
class CanalTeste final : public CanalServidorPDV {
public:
    explicit CanalTeste(const QString& pasta) : pasta_(pasta) {
        for (const char* sub : {"REQ", "RESP", "PDV"}) QDir().mkpath(pasta_ + sub);
    }
    bool conectado() const override { return true; }
    bool servidorLocal() const override { return false; }
    QString sufixo() const override { return QStringLiteral("-3"); }
    QString pastaRequisicoes() const override { return pasta_ + "REQ/"; }
    QString pastaRespostas() const override { return pasta_ + "RESP/"; }
    bool envieRequisicaoArquivo(const QString& requisicao, int limite, QStringList& linhas) override {
        limites << limite;
        const QString nome = requisicao + '_' + sufixo() + ".ASK";
        anexeLinha(pastaRequisicoes() + nome, requisicao);
        if (calado) {
            linhas = {QStringLiteral("Tempo esgotado aguardando resposta do servidor!")};
            return false;
        }
        EstadoMain& e = frmMain();
        const QString pdv = e.PastaPDV;
        e.PastaPDV = pasta_ + "PDV/";
        codigos << ProcesseAskSaveCaixasLancamentos(nome);
        e.PastaPDV = pdv;
        const QString resposta = pastaRespostas() + requisicao + '_' + sufixo() + ".RET";
        CarregueArquivoTexto(resposta, linhas);
        respostas << linhas.join('\r');
        return QFile::remove(resposta);
    }

    bool calado = false;
    QList<int> limites, codigos;
    QStringList respostas;

private:
    QString pasta_;
};

class LancamentosTest : public CaixaTest {
protected:
    void TearDown() override {
        instaleCanalServidorPDV(nullptr);
        CaixaTest::TearDown();
    }
};

TEST_F(LancamentosTest, TurnoNovoVaiParaATabelaELeDeVoltaIgual) {
    insiraTurno(turno(2000000, 1, 1));
    ASSERT_EQ(GraveLancamentoCaixa(venda(2000000)), 0);
    EXPECT_EQ(valores("SELECT CODIGO_CAIXA, TIPO, CODIGO_TIPO, VALOR, DC, FORMAPG_1, VALOR_1, DEPOSITO_1, FORMAPG_2, "
                      "VALOR_2, DEPOSITO_2, FORMAPG_3, FORMAPG_4, CODIGOPEMU_OPERADOR FROM CAIXAS_LANCAMENTOS"),
              QStringList({"2000000|0|123|70|0|1|50|754064|5|20|0|-1|-1|12"}));
    EXPECT_FALSE(QFile::exists(ArquivoLancamentos()));

    QList<RegLancamentoCaixa> lidos;
    ASSERT_TRUE(LeiaLancamentosTurno(2000000, lidos));
    ASSERT_EQ(lidos.size(), 1);
    RegLancamentoCaixa esperado = venda(2000000);
    esperado.grave<"DEPOSITO">(QString(), 1);   // the impossible date came back as none
    esperado.grave<"FORMAPG">(0, 4);             // the fifth slot is never stored
    EXPECT_EQ(lidos[0], esperado);
}

TEST_F(LancamentosTest, TurnoAntigoFicaNoArquivoDoTerminalNaOrdemEmQueFoiGravado) {
    RegLancamentoCaixa a = lancamento(1999999, TipoLancamento::Suprimento, Valor::deInteiro(10), 0);
    RegLancamentoCaixa b = lancamento(1999999, TipoLancamento::Saida, Valor::deInteiro(3), 1);
    RegLancamentoCaixa outro = lancamento(17, TipoLancamento::Suprimento, Valor::deInteiro(1), 0);
    ASSERT_EQ(GraveLancamentoCaixa(a), 0);
    ASSERT_EQ(GraveLancamentoCaixa(outro), 0);
    ASSERT_EQ(GraveLancamentoCaixa(b), 0);
    EXPECT_EQ(QFile(ArquivoLancamentos()).size(), 3 * 140);
    EXPECT_EQ(PosicaoLancamentosCaixa(1999999), 1);
    EXPECT_EQ(PosicaoLancamentosCaixa(18), -1);
    QList<RegLancamentoCaixa> lidos;
    ASSERT_TRUE(LeiaLancamentosTurno(1999999, lidos));
    EXPECT_EQ(lidos, QList<RegLancamentoCaixa>({a, b}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_LANCAMENTOS"), "0");
}

TEST_F(LancamentosTest, TerminalLigadoAoServidorPedeQueEleGraveOsDeTurnoAntigo) {
    CanalTeste canal(estacao.pasta() + "SERVIDORPDV/");
    instaleCanalServidorPDV(&canal);
    ASSERT_EQ(GraveLancamentoCaixa(venda(1999999)), 0);
    EXPECT_EQ(canal.limites, QList<int>({20}));
    EXPECT_EQ(canal.respostas, QStringList({"1999999"}));
    EXPECT_FALSE(QFile::exists(ArquivoLancamentos()));
    EXPECT_EQ(estacao.leia("SERVIDORPDV/PDV/CAIXAS_LANCAMENTOS.DAT"), venda(1999999).bytes());
    EXPECT_TRUE(QDir(canal.pastaRequisicoes()).isEmpty());
    EXPECT_TRUE(QDir(canal.pastaRespostas()).isEmpty());

    // From 2 000 000 on the entry goes straight into the table.
    insiraTurno(turno(2000000, 1, 1));
    ASSERT_EQ(GraveLancamentoCaixa(venda(2000000)), 0);
    EXPECT_EQ(canal.limites.size(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_LANCAMENTOS"), "1");
}

TEST_F(LancamentosTest, ServidorQueNaoGravouNaoEDadoComoGravado) {
    CanalTeste canal(estacao.pasta() + "SERVIDORPDV/");
    instaleCanalServidorPDV(&canal);
    // The server's entries file cannot be written: a folder holds its name.
    QDir().mkpath(estacao.pasta() + "SERVIDORPDV/PDV/CAIXAS_LANCAMENTOS.DAT");
    operador.responda(mrOk);
    EXPECT_EQ(GraveLancamentoCaixa(venda(1999999)), ResultadoLancamento::RecusadoServidor);
    ASSERT_EQ(canal.codigos.size(), 1);
    EXPECT_NE(canal.codigos[0], 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith("ERRO (SERVER)\rErro "));
    EXPECT_TRUE(QDir(canal.pastaRequisicoes()).isEmpty());
}

TEST_F(LancamentosTest, ServidorCaladoApagaOPedidoEDevolveNove) {
    CanalTeste canal(estacao.pasta() + "SERVIDORPDV/");
    canal.calado = true;
    instaleCanalServidorPDV(&canal);
    operador.responda(mrOk);
    EXPECT_EQ(GraveLancamentoCaixa(venda(1999999)), ResultadoLancamento::SemResposta);
    EXPECT_EQ(operador.pedidos()[0].texto, "Tempo esgotado aguardando resposta do servidor!");
    EXPECT_FALSE(QFile::exists(canal.pastaRequisicoes() + "CAIXAS_LANCAMENTOS-3.REG"));
}

TEST_F(LancamentosTest, ServidorRecusaPedidoDeOutroTamanho) {
    CanalTeste canal(estacao.pasta() + "SERVIDORPDV/");
    instaleCanalServidorPDV(&canal);
    estacao.escreva("SERVIDORPDV/REQ/CAIXAS_LANCAMENTOS-3.REG", venda(1999999).bytes() + venda(1999998).bytes());
    estacao.escreva("SERVIDORPDV/REQ/ASK_SAVE_CAIXAS_LANCAMENTOS_-3.ASK", "x");
    frmMain().PastaPDV = estacao.pasta() + "SERVIDORPDV/PDV/";
    EXPECT_EQ(ProcesseAskSaveCaixasLancamentos("ASK_SAVE_CAIXAS_LANCAMENTOS_-3.ASK"), 4);
    EXPECT_TRUE(QDir(canal.pastaRequisicoes()).isEmpty());
    EXPECT_EQ(estacao.leia("SERVIDORPDV/RESP/ASK_SAVE_CAIXAS_LANCAMENTOS_-3.RET"),
              QString::fromUtf8("ERRO (SERVER)\rVersão do banco de dados do PDV originário da informação diferente do "
                                "PDV servidor!\r\n")
                  .toLatin1());
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "SERVIDORPDV/PDV/CAIXAS_LANCAMENTOS.DAT"));
}

TEST_F(LancamentosTest, LancamentoQueATabelaRecusaEDadoComoFalho) {
    insiraTurno(turno(2000000, 1, 1));
    rode({"CREATE EXCEPTION E_LANC 'recusado'",
          "CREATE TRIGGER T_LANC FOR CAIXAS_LANCAMENTOS BEFORE INSERT AS BEGIN EXCEPTION E_LANC; END"});
    operador.responda(mrOk);
    EXPECT_EQ(GraveLancamentoCaixa(venda(2000000)), ResultadoLancamento::ErroTabela);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QString::fromUtf8(
        "Erro SQL ao incluir novo registro de lançamentos do caixa! Anote o número do documento emitido")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_LANCAMENTOS"), "0");
}

// The entries of a shift copied from the table into a record file, each row read as the cash area
// reads its rows; a copy that fails at any step leaves either the whole file or none.
TEST_F(LancamentosTest, LancamentosDoTurnoCopiadosDaTabelaParaArquivo) {
    rode({"INSERT INTO CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, VALOR) VALUES (5, 1, 10.5)",
          "INSERT INTO CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, VALOR) VALUES (5, 2, 3)",
          "INSERT INTO CAIXAS_LANCAMENTOS (CODIGO_CAIXA, TIPO, VALOR) VALUES (6, 1, 7)"});
    const QString arquivo = caminho(estacao.pasta(), "LANC.TMP");
    EXPECT_EQ(Flush_Caixas_Lancamentos_ToDisk(5, arquivo, true), 2);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    ASSERT_EQ(bytes.size(), 2 * RegLancamentoCaixa::Tamanho);
    const RegLancamentoCaixa primeiro = RegLancamentoCaixa::deBytes(bytes.left(RegLancamentoCaixa::Tamanho));
    const RegLancamentoCaixa segundo = RegLancamentoCaixa::deBytes(bytes.mid(RegLancamentoCaixa::Tamanho));
    EXPECT_EQ(primeiro.leia<"CODIGO_CAIXA">() + segundo.leia<"CODIGO_CAIXA">(), 10);
    EXPECT_EQ(primeiro.leia<"TIPO">() + segundo.leia<"TIPO">(), 3);
    EXPECT_EQ(primeiro.leia<"VALOR">() + segundo.leia<"VALOR">(), Valor::deBruto(135000));
    // A shift without entries makes no file, and the earlier copy is gone.
    EXPECT_EQ(Flush_Caixas_Lancamentos_ToDisk(9, arquivo, false), 0);
    EXPECT_FALSE(QFile::exists(arquivo));
    int passos = 0;
    {
        AcessoArquivosFalhos contador;
        ASSERT_EQ(Flush_Caixas_Lancamentos_ToDisk(5, arquivo, false), 2);
        passos = contador.passos();
    }
    // A failed copy tells the operator once; a whole one says nothing.
    struct Avisos final : Operador {
        QStringList textos;
        RespostaOperador responda(const PedidoOperador& pedido) override {
            textos << pedido.texto;
            return RespostaOperador{mrOk, {}};
        }
        int exibaModal(QDialog&, const QString& nome) override {
            textos << nome;
            return mrOk;
        }
    } avisos;
    instaleOperador(&avisos);
    for (int n = 1; n <= passos; ++n) {
        SCOPED_TRACE(n);
        avisos.textos.clear();
        AcessoArquivosFalhos falhos;
        falhos.falharNoPasso = n;
        const int copiados = Flush_Caixas_Lancamentos_ToDisk(5, arquivo, false);
        EXPECT_TRUE(copiados == 0 || copiados == 2);
        EXPECT_EQ(avisos.textos.size(), copiados == 2 ? 0 : 1);
        // (the first thing a copy does is remove the earlier one, which then stays)
        if (n > 1) {
            EXPECT_EQ(QFile::exists(arquivo), copiados == 2);
        }
    }
    instaleOperador(&operador);
}

TEST_F(LancamentosTest, SaldoEAvisoDeSangria) {
    insiraTurno(turno(2000002, 1, 1, "15/12/2026", {}, Valor::deInteiro(50)));
    insiraTurno(turno(1500, 1, 1, "15/12/2026", {}, Valor::deInteiro(50)));
    Valor saldo;
    int quantidade = -1;
    // A new shift without entries has its opening change in hand.
    EXPECT_EQ(SaldoTurno(2000002, saldo, quantidade), 0);
    EXPECT_EQ(saldo, Valor::deInteiro(50));
    EXPECT_EQ(quantidade, 0);
    EXPECT_EQ(SaldoTurno(2000009, saldo, quantidade), 1);
    EXPECT_EQ(SaldoTurno(1500, saldo, quantidade), 2);  // the older shifts' file is missing

    for (int32_t t : {2000002, 1500}) {
        ASSERT_EQ(GraveLancamentoCaixa(lancamento(t, TipoLancamento::Saida, Valor::deInteiro(20), 1)), 0);
        EXPECT_EQ(SaldoTurno(t, saldo, quantidade), 0) << t;
        EXPECT_EQ(saldo, Valor::deInteiro(30)) << t;
        EXPECT_EQ(quantidade, 1) << t;
    }

    configCaixa().SangriaValor = Valor::deInteiro(40);
    EXPECT_FALSE(CaixaNecessitaSangria(2000002));
    ASSERT_EQ(GraveLancamentoCaixa(lancamento(2000002, TipoLancamento::Venda, Valor::deInteiro(15), 0)), 0);
    EXPECT_TRUE(CaixaNecessitaSangria(2000002));  // 50 - 20 + 15
    // Money taken out counts out even when its mark says in; cancelled sales do not count.
    ASSERT_EQ(GraveLancamentoCaixa(lancamento(2000002, TipoLancamento::Saida, Valor::deInteiro(5), 0)), 0);
    ASSERT_EQ(GraveLancamentoCaixa(lancamento(2000002, TipoLancamento::VendaCancelada, Valor::deInteiro(99), 0)), 0);
    EXPECT_TRUE(CaixaNecessitaSangria(2000002));  // 45 - 5 = 40, the limit
    configCaixa().SangriaValor = Valor::deInteiro(41);
    EXPECT_FALSE(CaixaNecessitaSangria(2000002));
    EXPECT_EQ(SaldoTurno(2000002, saldo, quantidade), 0);
    EXPECT_EQ(saldo, Valor::deInteiro(50 - 20 + 15 + 5 + 99));
}

// The drawer holds the money: what a sale took by card (or in another form that is not money)
// is in the shift's balance but apart from the money, a sale's change comes out of its money, and
// the withdrawal warning looks at the money alone.
TEST_F(LancamentosTest, TheDrawerHoldsTheMoneyTheCardsAreShownApart) {
    for (const auto& [indice, nome, tipo] : {std::tuple{1, "DINHEIRO", 1}, {4, "TEF", 7}, {5, "CHEQUE", 2}}) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOID">(indice);
        f.grave<"CODIGOPEMU">(indice);
        f.grave<"DESCRICAO">(QString::fromLatin1(nome));
        f.grave<"TIPO">(uint16_t(tipo));
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    insiraTurno(turno(2000003, 1, 1, "15/12/2026", {}, Valor::deInteiro(50)));
    const auto pago = [](Valor total, std::initializer_list<std::pair<int32_t, Valor>> formas) {
        RegLancamentoCaixa r = lancamento(2000003, TipoLancamento::Venda, total, 0);
        int i = 0;
        for (const auto& [forma, valor] : formas) {
            r.grave<"FORMAPG">(forma, i);
            r.grave<"VALOR_FORMAPG">(valor, i++);
        }
        return r;
    };
    // 222,91 of money (one sale with 7,09 of change), 6,50 by card, 10,00 by cheque.
    ASSERT_EQ(GraveLancamentoCaixa(pago(v("172,91"), {{1, v("180,00")}})), 0);
    ASSERT_EQ(GraveLancamentoCaixa(pago(v("6,50"), {{4, v("6,50")}})), 0);
    ASSERT_EQ(GraveLancamentoCaixa(pago(v("20,00"), {{4, v("0,00")}, {5, v("10,00")}, {1, v("10,00")}})), 0);
    ASSERT_EQ(GraveLancamentoCaixa(lancamento(2000003, TipoLancamento::Saida, v("10,00"), 1)), 0);
    Valor saldo, dinheiro, outras;
    int quantidade = 0;
    ASSERT_EQ(SaldoTurno(2000003, saldo, quantidade), 0);
    EXPECT_EQ(saldo, v("239,41"));
    ASSERT_EQ(DinheiroTurno(2000003, dinheiro, outras), 0);
    EXPECT_EQ(dinheiro, v("222,91"));
    EXPECT_EQ(outras, v("16,50"));
    EXPECT_EQ(dinheiro + outras, saldo);
    configCaixa().SangriaValor = v("230,00");
    EXPECT_FALSE(CaixaNecessitaSangria(2000003)) << "the card's and the cheque's part is no money to withdraw";
    configCaixa().SangriaValor = v("222,91");
    EXPECT_TRUE(CaixaNecessitaSangria(2000003));
    EXPECT_EQ(DinheiroTurno(2000009, dinheiro, outras), 1);
}

TEST_F(LancamentosTest, PrimeiroDiaSoDeTurnosDaTabela) {
    EXPECT_EQ(DataInicioCaixasBD(), 0);
    QStringList comandos;
    int i = 1;
    // Day 100 still has a coupon of an older shift; day 101 has none.
    for (const auto& [dia, caixa] : {std::pair{100, 1500}, {100, 2000002}, {101, 2000002}, {102, 1500}})
        comandos << QStringLiteral("INSERT INTO CUPOM_MAIN (INDEXFIELD, DATA, COD_CAIXA, CLIENTE_COD, CLIENTE_CODPEMU) "
                                   "VALUES (%1, %2, %3, 0, 0)")
                        .arg(i++)
                        .arg(dia)
                        .arg(caixa);
    rode(comandos);
    EXPECT_EQ(DataInicioCaixasBD(), 101);
}

}  // namespace

namespace {

TEST_F(LancamentosTest, VendaDoCupomViraLancamentoDoTurno) {
    insiraTurno(turno(2000002, 1, 1));
    RegCupom cupom;
    cupom.grave<"INDEXFIELD">(345);
    cupom.grave<"COD_CAIXA">(2000002);
    cupom.grave<"TOTAL">(Valor::deInteiro(90));
    cupom.grave<"FORMAPG_COD">(1, 0);
    cupom.grave<"FORMAPG_COD">(3, 1);
    cupom.grave<"FORMAPG_COD">(-1, 2);
    cupom.grave<"FORMAPG_COD">(-1, 3);
    cupom.grave<"VALOR">(Valor::deInteiro(60), 0);
    cupom.grave<"VALOR">(Valor::deInteiro(30), 1);
    cupom.grave<"DATA_DEPOSITO">(QStringLiteral("20/12/2026"), 1);
    cupom.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(44));
    ASSERT_TRUE(GraveLancamentoVenda(cupom));
    EXPECT_EQ(valores("SELECT CODIGO_CAIXA, TIPO, CODIGO_TIPO, VALOR, DC, FORMAPG_1, VALOR_1, FORMAPG_2, VALOR_2, "
                      "DEPOSITO_2, FORMAPG_3, CODIGOPEMU_OPERADOR FROM CAIXAS_LANCAMENTOS"),
              QStringList({"2000002|0|345|90|0|1|60|3|30|754064|-1|44"}));

    // An older shift's sale goes to the entries file; a failure is not reported stored.
    cupom.grave<"COD_CAIXA">(1500);
    ASSERT_TRUE(GraveLancamentoVenda(cupom));
    QList<RegLancamentoCaixa> lidos;
    ASSERT_TRUE(LeiaLancamentosTurno(1500, lidos));
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_EQ(lidos[0].leia<"CODIGO_TIPO">(), 345);
    rode({"CREATE EXCEPTION E_VENDA 'recusado'",
          "CREATE TRIGGER T_VENDA FOR CAIXAS_LANCAMENTOS BEFORE INSERT AS BEGIN EXCEPTION E_VENDA; END"});
    cupom.grave<"COD_CAIXA">(2000002);
    operador.responda(mrOk);
    EXPECT_FALSE(GraveLancamentoVenda(cupom));
}

// A coupon cancelled in a shift of several sales, on both roads: only that coupon's sale entry
// becomes a cancelled sale with no value and no forms. Entries of other kinds that carry the same
// number (a payment on an invoice, a freight voucher), the other sales and the entries of the
// shifts on either side stay as they were; a second cancellation changes nothing.
// An entry's fields as text, to show what differs.
QStringList textos(const QList<RegLancamentoCaixa>& lancamentos) {
    QStringList t;
    for (const RegLancamentoCaixa& r : lancamentos) {
        QStringList campos{QString::number(r.leia<"TIPO">()), QString::number(r.leia<"CODIGO_TIPO">()),
                           QString::number(r.leia<"VALOR">().bruto()), QString::number(r.leia<"DC">())};
        for (int i = 0; i < 5; ++i) campos << QString::number(r.leia<"FORMAPG">(i));
        for (int i = 0; i < 4; ++i) campos << QString::number(r.leia<"VALOR_FORMAPG">(i).bruto());
        campos << QString::number(r.leia<"OPERADOR">().bruto());
        for (int i = 0; i < 4; ++i) campos << r.leia<"DEPOSITO">(i);
        t << campos.join('|');
    }
    return t;
}

TEST_F(LancamentosTest, CancelarCupomMudaSoOLancamentoDeVendaDele) {
    const auto comChave = [](RegLancamentoCaixa r, int32_t chave) {
        r.grave<"CODIGO_TIPO">(chave);
        return r;
    };
    const auto vendaDoCupom = [&](int32_t turno, int32_t chave) { return comChave(venda(turno), chave); };
    for (const int32_t turno : {1500, 2000003}) {
        const bool tabela = turno >= 2000000;
        SCOPED_TRACE(tabela ? "table" : "record file");
        for (const int32_t t : {turno - 1, turno, turno + 1})
            if (tabela) insiraTurno(this->turno(t, 1, 1));
        // Entries written as the shifts went on: the neighbours' interleaved with this one's.
        const QList<RegLancamentoCaixa> escritos = {
            vendaDoCupom(turno + 1, 101),
            lancamento(turno, TipoLancamento::Suprimento, Valor::deInteiro(100), 0),
            comChave(lancamento(turno, TipoLancamento::PagamentoConta, Valor::deInteiro(40), 0), 101),
            vendaDoCupom(turno, 100),
            vendaDoCupom(turno - 1, 101),
            comChave(lancamento(turno, TipoLancamento::ValeFrete, Valor::deInteiro(15), 0), 101),
            vendaDoCupom(turno, 101),
            vendaDoCupom(turno, 102),
            lancamento(turno, TipoLancamento::Saida, Valor::deInteiro(30), 1),
        };
        for (const RegLancamentoCaixa& r : escritos) ASSERT_EQ(GraveLancamentoCaixa(r), 0);
        QMap<int32_t, QList<RegLancamentoCaixa>> antes;
        for (const int32_t t : {turno - 1, turno, turno + 1}) ASSERT_TRUE(LeiaLancamentosTurno(t, antes[t]));
        ASSERT_EQ(antes[turno].size(), 7);

        RegCupom cupom;
        cupom.grave<"COD_CAIXA">(turno);
        cupom.grave<"INDEXFIELD">(103);
        EXPECT_FALSE(CanceleLancamentoVenda(cupom)) << "a coupon without an entry on the shift";
        cupom.grave<"INDEXFIELD">(101);
        EXPECT_TRUE(CanceleLancamentoVenda(cupom));

        // The sale of coupon 101 is the fifth entry of the shift.
        QMap<int32_t, QList<RegLancamentoCaixa>> esperados = antes;
        RegLancamentoCaixa& cancelado = esperados[turno][4];
        ASSERT_EQ(cancelado.leia<"CODIGO_TIPO">(), 101);
        ASSERT_EQ(cancelado.leia<"TIPO">(), TipoLancamento::Venda);
        cancelado.grave<"TIPO">(TipoLancamento::VendaCancelada);
        cancelado.grave<"VALOR">(Valor());
        for (int i = 0; i < (tabela ? 4 : 5); ++i) cancelado.grave<"FORMAPG">(-1, i);  // the table keeps four
        for (int i = 0; i < 4; ++i) cancelado.grave<"VALOR_FORMAPG">(Valor(), i);
        cancelado.grave<"OPERADOR">(Valor());
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez == 1 ? "cancelled once" : "cancelled again");
            if (vez == 2) CanceleLancamentoVenda(cupom);
            for (const int32_t t : {turno - 1, turno, turno + 1}) {
                QList<RegLancamentoCaixa> depois;
                ASSERT_TRUE(LeiaLancamentosTurno(t, depois));
                EXPECT_EQ(textos(depois), textos(esperados[t])) << "shift " << t;
                EXPECT_EQ(depois, esperados[t]) << "shift " << t;
            }
        }
    }
}

}  // namespace
