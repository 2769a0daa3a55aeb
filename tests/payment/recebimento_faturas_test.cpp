// Customer invoice receipts: penalty and interest of overdue invoices to the cent, the number's
// form, a receipt recorded whole, and a receipt never settling an invoice twice, whether tried
// again or stopped after any of its steps; the receipt screen's rules (the exact amount, the
// release date, the marks) and the printed receipt; receipts paid by cheque store each cheque
// once in the station's cheque file, even when the station stops between its write and its note.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "cash/lancamentos.h"
#include "registry/cheques/arquivo_cheques.h"
#include "common/campos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "customers/demo_clientes.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/registros_ordenados.h"
#include "payment/faturas/frmvendas_pgtofatura.h"
#include "payment/faturas/recebimento_faturas.h"
#include "payment/faturas/tela_pgto_fatura.h"
#include "registry/employees/funcionarios.h"
#include "support/janelas.h"
#include "support/sonda_estilos.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using teste::v;

QString pararEm;
bool passoFaturaTeste(const char* nome) { return pararEm != QLatin1String(nome); }

class RecebimentoFaturasTeste : public PagamentoTeste {
protected:
    RecebimentoFaturasTeste() {
        hoje_ = ReturnDiaSerialHoje();
        instalePassoRecebimentoFatura(passoFaturaTeste);
        pararEm.clear();
    }
    ~RecebimentoFaturasTeste() override { instalePassoRecebimentoFatura(nullptr); }
    static RegFatura fatura(int32_t chave, int32_t vencimento, const char* valor, const char* taxa, const char* multa) {
        RegFatura f;
        f.grave<"CHAVE">(chave);
        f.grave<"NUMERO">(Valor::deInteiro(400 + chave));
        f.grave<"VENCIMENTO">(vencimento);
        f.grave<"EMISSAO">(vencimento - 30);
        f.grave<"CLIENTE_CODPEMU">(44);
        f.grave<"VALOR">(v(valor));
        f.grave<"TAXA_JUROS">(v(taxa));
        f.grave<"MULTA">(v(multa));
        f.grave<"DOCUMENTO">(chave * 10);
        return f;
    }
    static void grave(const RegFatura& f) {
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoDados("W6169069.DAT"), f, true), 0);
        RegFaturaCliente c;
        c.grave<"CLIENTE_CODPEMU">(f.leia<"CLIENTE_CODPEMU">());
        c.grave<"FATURA">(f.chave());
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoDados("W6169069.CLI"), c, true), 0);
    }
    RecebimentoFatura pedido() const {
        RecebimentoFatura r;
        r.caixa = 7;
        r.funcionario = 2;
        r.funcionarioPemu = 12;
        r.cliente = 3;
        r.clientePemu = 44;
        r.faturas = {1, 2};
        r.linhas = {{1, 1, 1, v("20,00"), DiaSerialToData(hoje_), {}}, {1, 1, 1, v("33,00"), DiaSerialToData(hoje_), {}}};
        return r;
    }
    template <class L>
    static int contagem(const char* arquivo, int32_t chave = 0) {
        int n = 0;
        VarraArquivo<L>(ArquivoDados(QString::fromLatin1(arquivo)), [&](const Registro<L>& r, int64_t) {
            n += chave == 0 || r.chave() == chave;
            return false;
        });
        return n;
    }
    static int lancamentos() {
        QList<RegLancamentoCaixa> l;
        LeiaLancamentosTurno(7, l);
        int n = 0;
        for (const RegLancamentoCaixa& e : l) n += e.leia<"TIPO">() == TipoLancamento::PagamentoConta;
        return n;
    }
    // The two invoices of customer 44: 30,00 due yesterday (rate 1, penalty 2,00) and 20,00 due
    // tomorrow; to receive 30,00 + 2,00 + 0,30 + 20,00 = 52,30... paid with 20,00 + 33,00.
    void crieFaturas() {
        grave(fatura(1, hoje_ - 1, "30,00", "1", "2,00"));
        grave(fatura(2, hoje_ + 1, "20,00", "1", "2,00"));
    }
    // The cheque entry's record of cheque number numero for valor.
    static QString registroCheque(const QString& numero, Valor valor) {
        return JunteCamposDelimitados(DelimitadorCampos,
                                      {"11144477735", "237", "1234", "0001234567", numero, ValorToTexto(valor), "JOSE DA SILVA",
                                       "", "", "", "", "", "0", "", ""});
    }
    static QList<RegChequePDV> cheques(int32_t turno) { return ChequesDoCaixa(turno); }
    int32_t hoje_ = 0;
};

TEST_F(RecebimentoFaturasTeste, PenaltyAndInterestOfOverdueInvoicesToTheCent) {
    const struct {
        int dias;  // days overdue; 0 due today, -1 due tomorrow
        const char *valor, *taxa, *multa, *juros, *cobrada;
    } casos[] = {
        {1, "100,00", "1", "2,00", "1,00", "2,00"},   {0, "100,00", "1", "2,00", "0,00", "0,00"},
        {-1, "100,00", "1", "2,00", "0,00", "0,00"},  {5, "100,00", "0", "2,00", "0,00", "2,00"},
        {10, "33,33", "1,5", "0,00", "5,00", "0,00"}, {3, "10,01", "0,1", "0,50", "0,03", "0,50"},
    };
    for (const auto& c : casos) {
        Valor multa, juros;
        CalculeEncargosFatura(fatura(9, hoje_ - c.dias, c.valor, c.taxa, c.multa), hoje_, multa, juros);
        EXPECT_EQ(juros, v(c.juros)) << c.valor << " " << c.dias;
        EXPECT_EQ(multa, v(c.cobrada)) << c.valor << " " << c.dias;
    }
    EXPECT_EQ(FormateNumeroComDV(Valor::deInteiro(403)), "00000000004-03");
}

TEST_F(RecebimentoFaturasTeste, AReceiptIsRecordedWholeAndNeverSettlesAnInvoiceTwice) {
    crieFaturas();
    QList<FaturaListada> lista;
    ASSERT_TRUE(CarregueFaturas(44, lista));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].total(), v("32,30"));
    EXPECT_EQ(lista[1].total(), v("20,00"));
    ASSERT_EQ(RegistreRecebimentoFatura(pedido()), 1);
    EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), 1);
    EXPECT_EQ(contagem<LayoutFaturaRecibo>("W6169069D.DAT", 1), 2);
    EXPECT_EQ(contagem<LayoutPagamentoRecibo>("W6169069P.DAT", 1), 2);
    EXPECT_EQ(contagem<LayoutReciboCaixa>("W6169069REC.CX"), 1);
    EXPECT_EQ(lancamentos(), 1);
    ASSERT_TRUE(CarregueFaturas(44, lista));
    for (const FaturaListada& f : lista) EXPECT_EQ(f.fatura.leia<"PAGAMENTO">(), hoje_);
    VarraArquivo<LayoutReciboFatura>(ArquivoDados("W6169069REC.DAT"), [&](const RegReciboFatura& r, int64_t) {
        EXPECT_EQ(r.leia<"VALOR_DEVIDO">(), v("52,30"));
        EXPECT_EQ(r.leia<"VALOR_RECEBIDO">(), v("53,00"));
        return false;
    });
    // Tried again (a second press, another till): refused, nothing written.
    espereDialogo("Informação", "A fatura 00000000004-01 já foi paga! Recebimento NÃO registrado.");
    EXPECT_EQ(RegistreRecebimentoFatura(pedido()), 0);
    EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), 1);
    EXPECT_EQ(lancamentos(), 1);
}

TEST_F(RecebimentoFaturasTeste, AReceiptStoppedAfterAnyStepIsFinishedOnceAndNotRecordedAgain) {
    for (const char* passo : {"recibo", "caixa", "detalhes", "pagamentos", "lancamento", "cheques"}) {
        SCOPED_TRACE(passo);
        QFile::remove(ArquivoDados("W6169069.DAT"));
        QFile::remove(ArquivoDados("W6169069.CLI"));
        crieFaturas();
        const int recibos = contagem<LayoutReciboFatura>("W6169069REC.DAT");
        const int caixa = lancamentos();
        pararEm = QString::fromLatin1(passo);
        const int32_t numero = RegistreRecebimentoFatura(pedido());
        EXPECT_EQ(numero, 0) << "stopped";
        ASSERT_TRUE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        pararEm.clear();
        // The operator tries again: the noted receipt is finished, the new one refused.
        espereDialogo("Informação", "A fatura 00000000004-01 já foi paga! Recebimento NÃO registrado.");
        EXPECT_EQ(RegistreRecebimentoFatura(pedido()), 0);
        EXPECT_FALSE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), recibos + 1);
        const int32_t ultimo = recibos + 1;
        EXPECT_EQ(contagem<LayoutFaturaRecibo>("W6169069D.DAT", ultimo), 2);
        EXPECT_EQ(contagem<LayoutPagamentoRecibo>("W6169069P.DAT", ultimo), 2);
        EXPECT_EQ(lancamentos(), caixa + 1);
        QList<FaturaListada> lista;
        ASSERT_TRUE(CarregueFaturas(44, lista));
        for (const FaturaListada& f : lista) EXPECT_EQ(f.fatura.leia<"PAGAMENTO">(), hoje_);
    }
}

// The receipt screen driven as the operator does: customer 1001, employee 5, the invoices marked
// by row, the lines typed (form code, amount). Only the exact amount is recorded.
TEST_F(RecebimentoFaturasTeste, TheScreenRecordsOnlyTheExactAmountToTheCent) {
    ASSERT_TRUE(CrieClientesDemo(estacao_.pasta()));
    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigo(cliente, Valor::deInteiro(1001)));
    RegFuncionario func;
    func.grave<"INDEXFIELD">(4);
    func.grave<"CODIGOPEMU">(12);
    func.grave<"CODIGO">(5);
    func.grave<"NOME">(QStringLiteral("CAIXA FATURAS"));
    ASSERT_EQ(GraveFuncionario(func), 0);
    const struct {
        QList<int> linhas;  // rows marked (and unmarked when marked twice)
        QList<QPair<const char*, const char*>> pagamentos;
        const char* receber;
        const char* recusa;  // the message, nullptr when recorded
    } casos[] = {
        {{0}, {{"1", "32,30"}}, "32,30", nullptr},
        {{0, 1}, {{"1", "20,00"}, {"4", "32,30"}}, "52,30", nullptr},
        {{1, 0, 1}, {{"1", "32,30"}}, "32,30", nullptr},
        {{0, 1}, {{"1", "52,29"}}, "52,30", "Valor declarado inferior ao valor À RECEBER!"},
        {{0, 1}, {{"1", "50,00"}, {"1", "2,31"}}, "52,30",
         "O recebimento de fatura NÃO permite troco em forma de pagamento diferente de dinheiro! Se o pagamento for em "
         "dinheiro, informe a quantia exata para pagamento!"},
    };
    // The receipt of two invoices paid in cash and by credit card: one copy as printed.
    const QStringList via = {
        "          RECIBO DE PAGAMENTO           ",
        "15/03/2024                      N.000001",
        "TURNO  : TURNO BD 7 NÃO ENCONTRADO      ",
        "RESP.  : CAIXA FATURAS                  ",
        "CLIENTE: TRANSPORTADORA RIO SUL         ",
        "",
        "",
        "             FATURAS PAGAS              ",
        "",
        "00000000004-01  14/03/24           30,00",
        "00000000004-02  16/03/24           20,00",
        "      MULTA POR ATRASO R$           2,00",
        "       JURO POR ATRASO R$           0,30",
        "       VALOR A RECEBER R$          52,30",
        "",
        "DINHEIRO        15/03/24           20,00",
        "CARTAO CREDITO  15/04/24           32,30",
        "        VALOR RECEBIDO R$          52,30",
        "",
        "",
        "",
        "RECEBEMOS DE TRANSPORTADORA RIO SUL O VA",
        "LOR DE R$ 52,30 (cinqüenta e dois Reais ",
        "e trinta centavos) RELATIVO AO PAGAMENTO",
        "DAS 2 FATURAS ACIMA RELACIONADAS.       ",
        "",
        "",
        "     ______________________________     ",
        "             CAIXA FATURAS              ",
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.receber + std::string(" ") + (c.recusa ? c.recusa : ""));
        for (const char* nome : {"W6169069.DAT", "W6169069.CLI", "W6169069REC.DAT", "W6169069REC.CX", "W6169069D.DAT", "W6169069P.DAT"})
            QFile::remove(ArquivoDados(QString::fromLatin1(nome)));
        for (RegFatura f : {fatura(1, hoje_ - 1, "30,00", "1", "2,00"), fatura(2, hoje_ + 1, "20,00", "1", "2,00"),
                            fatura(3, hoje_ - 40, "99,00", "1", "2,00")}) {
            f.grave<"CLIENTE_CODPEMU">(cliente.leia<"CODIGOPEMU">());
            if (f.chave() == 3) f.grave<"PAGAMENTO">(hoje_ - 20);
            grave(f);
        }
        TelaPgtoFatura t(7);
        espereDialogo("Informação", "Selecione um cliente válido!");
        EXPECT_FALSE(t.Processar());
        t.ClienteExit(QStringLiteral("1001"));
        EXPECT_EQ(t.clienteNome(), "TRANSPORTADORA RIO SUL");
        EXPECT_EQ(t.clienteCodigo(), "0000000001001");
        ASSERT_TRUE(t.FuncionarioExit(QStringLiteral("5")));
        EXPECT_EQ(t.funcionarioCodigo(), "005");
        ASSERT_TRUE(t.Processar());
        ASSERT_EQ(t.faturas().size(), 3);
        EXPECT_EQ(t.rotuloPendentes(), "2 faturas pendentes totalizando R$");
        EXPECT_EQ(t.pendente(), v("52,30"));
        EXPECT_EQ(t.rotuloPagas(), "1 fatura paga totalizando R$");
        espereDialogo("Informação", "Esta fatura já foi paga!");
        EXPECT_EQ(t.AlterneMarca(2), 2) << "a paid invoice is never marked";
        for (int linha : c.linhas) t.AlterneMarca(linha);
        EXPECT_EQ(t.selecionado(), v(c.receber));
        ASSERT_TRUE(t.IrParaPagamento());
        for (const auto& [forma, valor] : c.pagamentos) {
            ASSERT_TRUE(t.FormaExit(QString::fromLatin1(forma)));
            if (QLatin1String(forma) == QLatin1String("4")) {
                // 30 days from Friday 15/03/2024 is a Sunday: moved to the Monday.
                EXPECT_EQ(t.dataEditor(), "14/04/2024");
                espereDialogo("Dia não útil", "Deseja transferir a data de liberação para o próximo dia útil?", mrYes);
            }
            ASSERT_TRUE(t.AdicioneLinha(t.dataEditor(), QString::fromLatin1(valor)));
        }
        if (c.recusa) {
            espereDialogo("Informação", QString::fromUtf8(c.recusa));
            t.Receber();
            EXPECT_EQ(t.recibo(), 0);
            EXPECT_FALSE(t.fechada());
            EXPECT_FALSE(QFile::exists(ArquivoDados("W6169069REC.DAT")));
            continue;
        }
        EXPECT_EQ(t.falta(), Valor());
        espereDialogo("ATENÇÃO", "Confirma o pagamento?", mrYes);
        t.Receber();
        ASSERT_EQ(t.recibo(), 1);
        EXPECT_TRUE(t.fechada());
        RegReciboFatura r;
        VarraArquivo<LayoutReciboFatura>(ArquivoDados("W6169069REC.DAT"), [&](const RegReciboFatura& x, int64_t) {
            r = x;
            return true;
        });
        EXPECT_EQ(r.leia<"VALOR_DEVIDO">(), v(c.receber));
        EXPECT_EQ(r.leia<"VALOR_RECEBIDO">(), v(c.receber));
        EXPECT_EQ(r.leia<"FUNCIONARIO_CODPEMU">(), 12);
        EXPECT_EQ(r.leia<"CLIENTE">(), cliente.chave());
        EXPECT_EQ(contagem<LayoutFaturaRecibo>("W6169069D.DAT", 1), c.receber == QLatin1String("52,30") ? 2 : 1);
        EXPECT_EQ(contagem<LayoutPagamentoRecibo>("W6169069P.DAT", 1), c.pagamentos.size());
        QStringList guardado;
        ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("DOC/PGTO FATURA N00000001.TXT")), guardado));
        const QStringList recibo = LinhasReciboFatura(1);
        EXPECT_EQ(guardado, recibo);
        if (c.pagamentos.size() == 2) {
            EXPECT_EQ(recibo.mid(0, via.size()), via);
            EXPECT_EQ(recibo.size(), via.size() * 2 + 7) << "two copies, the blank lines at the end left out";
        }
    }
}

// Receipts of customer 44's two invoices (52,30) in cash, by cheque and mixed, through the screen:
// a cheque line takes its deposit date and cheque from the cheque entry, the receipt, its payment
// records and its cash entry hold every line to the cent, each cheque is stored once under the
// shift and the receipt, and the printed receipt lists the cheques and makes the settlement wait
// for them.
TEST_F(RecebimentoFaturasTeste, ReceiptsInCashByChequeAndMixedAreRecordedToTheCentWithTheirCheques) {
    ASSERT_TRUE(CrieClientesDemo(estacao_.pasta()));
    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigo(cliente, Valor::deInteiro(1001)));
    RegFuncionario func;
    func.grave<"INDEXFIELD">(4);
    func.grave<"CODIGOPEMU">(12);
    func.grave<"CODIGO">(5);
    func.grave<"NOME">(QStringLiteral("CAIXA FATURAS"));
    ASSERT_EQ(GraveFuncionario(func), 0);
    const struct {
        const char* nome;
        QList<QPair<const char*, const char*>> pagamentos;  // form code, amount
        QStringList paragrafo;  // the cheques' lines of the printed receipt
    } casos[] = {
        {"dinheiro", {{"1", "52,30"}}, {}},
        {"cheque", {{"2", "52,30"}},
         {"CHEQUES RECEBIDOS: CPF 111.444.777-35 BC", "O 237 AG 1234 C/C 0001234567 CHEQUE 0004",
          "01 VALOR R$ 52,30 BOM PARA 18/03/2024"}},
        {"misto", {{"1", "10,05"}, {"2", "42,25"}},
         {"CHEQUES RECEBIDOS: CPF 111.444.777-35 BC", "O 237 AG 1234 C/C 0001234567 CHEQUE 0004",
          "01 VALOR R$ 42,25 BOM PARA 18/03/2024"}},
        {"dois cheques", {{"2", "30,00"}, {"1", "0,01"}, {"2", "22,29"}},
         {"CHEQUES RECEBIDOS: CPF 111.444.777-35 BC", "O 237 AG 1234 C/C 0001234567 CHEQUE 0004",
          "01 VALOR R$ 30,00 BOM PARA 18/03/2024. C", "PF 111.444.777-35 BCO 237 AG 1234 C/C 00",
          "01234567 CHEQUE 000402 VALOR R$ 22,29 BO", "M PARA 18/03/2024"}},
    };
    int32_t turno = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ++turno;
        for (const char* nome : {"W6169069.DAT", "W6169069.CLI", "W6169069REC.DAT", "W6169069REC.CX", "W6169069D.DAT", "W6169069P.DAT"})
            QFile::remove(ArquivoDados(QString::fromLatin1(nome)));
        for (RegFatura f : {fatura(1, hoje_ - 1, "30,00", "1", "2,00"), fatura(2, hoje_ + 1, "20,00", "1", "2,00")}) {
            f.grave<"CLIENTE_CODPEMU">(cliente.leia<"CODIGOPEMU">());
            grave(f);
        }
        TelaPgtoFatura t(turno);
        int entradas = 0;
        // The cheque entry: each cheque numbered in turn, good for Monday.
        t.DetermineDataDeposito = [&](int32_t forma, Valor valor, const QString& base, QString& data, QString& registro) {
            EXPECT_EQ(forma, 2);
            EXPECT_EQ(base, "15/03/2024") << "counted from the line's release date";
            data = QStringLiteral("18/03/2024");
            registro = registroCheque(IntToStrZeros(6, 401 + entradas++), valor);
            return true;
        };
        t.ClienteExit(QStringLiteral("1001"));
        ASSERT_TRUE(t.FuncionarioExit(QStringLiteral("5")));
        ASSERT_TRUE(t.Processar());
        t.AlterneMarca(0);
        t.AlterneMarca(1);
        ASSERT_TRUE(t.IrParaPagamento());
        for (const auto& [forma, valor] : c.pagamentos) {
            ASSERT_TRUE(t.FormaExit(QString::fromLatin1(forma)));
            ASSERT_TRUE(t.AdicioneLinha(t.dataEditor(), QString::fromLatin1(valor)));
            const TelaPgtoFatura::LinhaPagamento& l = t.linhas().last();
            const bool cheque = QLatin1String(forma) == QLatin1String("2");
            EXPECT_EQ(l.registro.liberacao, cheque ? "18/03/2024" : "15/03/2024");
            EXPECT_EQ(l.registro.cheque.isEmpty(), !cheque);
            EXPECT_EQ(l.dica, cheque ? QString::fromUtf8("Informações sobre o cheque") : QString());
        }
        EXPECT_EQ(t.falta(), Valor());
        espereDialogo("ATENÇÃO", "Confirma o pagamento?", mrYes);
        t.Receber();
        ASSERT_EQ(t.recibo(), 1);

        Valor linhas;
        int pagamentos = 0;
        VarraArquivo<LayoutPagamentoRecibo>(ArquivoDados("W6169069P.DAT"), [&](const RegPagamentoRecibo& p, int64_t) {
            const auto& [forma, valor] = c.pagamentos[pagamentos++];
            EXPECT_EQ(p.leia<"VALOR">(), v(valor));
            EXPECT_EQ(p.leia<"FORMAPG">(), QByteArray(forma).toInt());
            linhas += p.leia<"VALOR">();
            return false;
        });
        EXPECT_EQ(pagamentos, c.pagamentos.size());
        EXPECT_EQ(linhas, v("52,30"));
        QList<RegLancamentoCaixa> lancamentos;
        ASSERT_TRUE(LeiaLancamentosTurno(turno, lancamentos));
        ASSERT_EQ(lancamentos.size(), 1);
        EXPECT_EQ(lancamentos[0].leia<"VALOR">(), v("52,30"));
        for (int k = 0; k < c.pagamentos.size(); ++k)
            EXPECT_EQ(lancamentos[0].leia<"VALOR_FORMAPG">(k), v(c.pagamentos[k].second));

        const QList<RegChequePDV> guardados = cheques(turno);
        ASSERT_EQ(guardados.size(), entradas);
        Valor emCheques, esperado;
        for (const auto& [forma, valor] : c.pagamentos)
            if (QLatin1String(forma) == QLatin1String("2")) esperado += v(valor);
        for (int k = 0; k < guardados.size(); ++k) {
            const RegChequePDV& g = guardados[k];
            EXPECT_EQ(g.leia<"CHAVE_DOCUMENTO">(), ChaveDocumentoReciboFatura(1)) << "the receipt";
            EXPECT_EQ(g.leia<"FORMA_PAGAMENTO">(), 2);
            EXPECT_EQ(g.leia<"DATA_DEPOSITO">(), DataToDiaSerial("18/03/2024"));
            EXPECT_EQ(g.leia<"DATA_REGISTRO">(), hoje_);
            EXPECT_EQ(g.leia<"CHAVE_CHEQUE">(), "2371234000123456700040" + QString::number(k + 1));
            emCheques += g.leia<"VALOR">();
        }
        EXPECT_EQ(emCheques, esperado);

        QStringList recibo;
        ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("DOC/PGTO FATURA N00000001.TXT")), recibo));
        const qsizetype inicio = recibo.indexOf(QRegularExpression("^CHEQUES RECEBIDOS.*"));
        const qsizetype quitacao = recibo.indexOf(QRegularExpression("^A QUITACAO DESTA DIVIDA.*"));
        if (c.paragrafo.isEmpty()) {
            EXPECT_EQ(inicio, -1);
            EXPECT_EQ(quitacao, -1);
            continue;
        }
        ASSERT_GE(inicio, 0);
        QStringList paragrafo;
        for (const QString& l : c.paragrafo) paragrafo << l.leftJustified(40);
        EXPECT_EQ(recibo.mid(inicio, paragrafo.size()), paragrafo);
        ASSERT_GE(quitacao, 0);
        EXPECT_EQ(recibo[quitacao].trimmed(), "A QUITACAO DESTA DIVIDA SERA EFETIVADA");
        EXPECT_EQ(recibo[quitacao + 2].trimmed(), entradas == 1 ? "MA RELACIONADO." : "CIMA RELACIONADOS.");
    }
}

// A receipt with two cheques stopped before them, between the first's write and its note, or
// after both: finished once, each cheque is on file exactly once.
TEST_F(RecebimentoFaturasTeste, AReceiptStoppedAroundItsChequesStoresEachChequeExactlyOnce) {
    int32_t turno = 50;
    for (const char* passo : {"lancamento", "cheque", "cheques"}) {
        SCOPED_TRACE(passo);
        ++turno;
        QFile::remove(ArquivoDados("W6169069.DAT"));
        QFile::remove(ArquivoDados("W6169069.CLI"));
        crieFaturas();
        RecebimentoFatura r = pedido();
        r.caixa = turno;
        r.linhas = {{1, 1, 1, v("10,00"), DiaSerialToData(hoje_), {}},
                    {2, 2, 2, v("20,00"), "18/03/2024", registroCheque("000401", v("20,00"))},
                    {2, 2, 2, v("22,30"), "19/03/2024", registroCheque("000402", v("22,30"))}};
        pararEm = QString::fromLatin1(passo);
        EXPECT_EQ(RegistreRecebimentoFatura(r), 0) << "stopped";
        ASSERT_TRUE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        pararEm.clear();
        const int32_t numero = RecupereRecebimentoFaturaPendente();
        ASSERT_GT(numero, 0);
        EXPECT_FALSE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        const QList<RegChequePDV> guardados = cheques(turno);
        ASSERT_EQ(guardados.size(), 2);
        EXPECT_EQ(guardados[0].leia<"CHAVE_CHEQUE">(), "23712340001234567000401");
        EXPECT_EQ(guardados[0].leia<"VALOR">(), v("20,00"));
        EXPECT_EQ(guardados[0].leia<"DATA_DEPOSITO">(), DataToDiaSerial("18/03/2024"));
        EXPECT_EQ(guardados[1].leia<"CHAVE_CHEQUE">(), "23712340001234567000402");
        EXPECT_EQ(guardados[1].leia<"VALOR">(), v("22,30"));
        EXPECT_EQ(guardados[1].leia<"NOME">().trimmed(), "JOSE DA SILVA");
        for (const RegChequePDV& g : guardados) EXPECT_EQ(g.leia<"CHAVE_DOCUMENTO">(), ChaveDocumentoReciboFatura(numero));
        QList<RegLancamentoCaixa> lancamentos;
        ASSERT_TRUE(LeiaLancamentosTurno(turno, lancamentos));
        EXPECT_EQ(lancamentos.size(), 1);
    }
}

// The window: every control in a layout and inside the window at the small screens.
TEST_F(RecebimentoFaturasTeste, TheReceiptWindowFitsTheScreen) {
    TelaPgtoFatura t(7);
    TfrmVendas_PgtoFatura janela(t);
    janela.show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&janela, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty()) << ControlesForaDeLayout(&janela).join(", ").toStdString();
        EXPECT_TRUE(ControlesForaDaJanela(&janela).isEmpty()) << ControlesForaDaJanela(&janela).join(", ").toStdString();
    }
    // Every key updates the window: an unchanged amount left repolishes nothing.
    SondaEstilos sonda(&janela);
    janela.sincronize();
    janela.sincronize();
    EXPECT_EQ(sonda.repetidas, QStringList());
}

}  // namespace
