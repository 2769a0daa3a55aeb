// A till killed (SIGKILL) at each step of a sale: on either side of every printer command from
// the first item on (the items, the payment, the closing), after the open header with the payment
// lines is written, at each step of the store and of the after-sale steps, while the buffer is
// deleted, and on either side of the mark of its pre-sale settled. Each till is this test program
// started again; a second one then enters the sales menu,
// whose recovery (and the next sale's check of a coupon left open on the printer) must leave
// exactly one stored coupon per coupon closed on the printer, with one cash entry, no open
// document on the printer nor in the rows, the stored total equal to the printer's, and nothing
// of a coupon the printer did not close still counted as sold there.
//
// The tills run with PDV_TESTE_FECHAMENTO_PASTA (the station), PDV_TESTE_FECHAMENTO_MODO
// ("listar": the steps of a whole sale into PASSOS.TXT; "venda": a sale killed at the
// PDV_TESTE_FECHAMENTO_VEZ-th passage of step PDV_TESTE_FECHAMENTO_PASSO; "recupera": the
// recovery, whose outcome + 10 is the exit code). Within CI's time the sale is killed once in each
// of its stages (PontosCI); PDV_FECHAMENTO_TODOS=1 kills it at every step and also kills the
// recovery itself at each of its steps (a second crash), and PDV_FECHAMENTO_ITENS sells that many
// shop items, for the full run (scripts/queda-fechamento).
#include "fechamento_teste.h"
#include "customers/gravacao_cupom_estacao.h"

#include "common/arquivo_texto.h"
#include "printers/estado_impressora_fiscal.h"
#include "support/bancos_servidor_teste.h"
#include "cash/turnos.h"
#include "common/operador.h"
#include "registry/cheques/arquivo_cheques.h"
#include "cheques/frmvendas_relacionamento_cheques.h"
#include "cheques/relacionamento_cheques.h"
#include "payment/config_pagamento.h"
#include "coupon/abertura_cupom.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_laterais.h"
#include "coupon/estado_cupom.h"
#include "coupon/manutencao_cupom.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "printers/bemafi32_simulada.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

const char* const VarPasta = "PDV_TESTE_FECHAMENTO_PASTA";

// One kill in each stage of a sale, at the step's first passage: before and after the printer
// opened the coupon, an item sold there, the header with the payment lines written, the payment
// under way, either side of the printer's closing, the payment taken, the store's steps, the
// after-sale steps, the store's record files waited for and the deletion of the open document. Each is a road of its own for the
// recovery; every other step is one of these roads again.
const QStringList PontosCI = {
    "ecf antes AbreCupomMFD", "ecf depois AbreCupomMFD", "ecf depois VendeItemDepartamento",
    "cabecalho aberto gravado", "ecf depois EfetuaFormaPagamento", "ecf antes TerminaFechamentoCupom",
    "ecf depois TerminaFechamentoCupom", "pagamento", "linhas", "item", "indices", "saldo", "gravado",
    "indices consumo", "cheques", "comprovante prazo", "cartoes", "pre-vendas baixadas", "pre-vendas", "dados adicionais",
    "arquivos no disco", "buffer cabecalho",
};
// The stages of a sale paid by a cheque typed in the payment screen that its cheque crosses: the
// payment taken (the note written), the coupon stored, the cheques' step and the one after it.
const QStringList PontosCheque = {"pagamento", "gravado", "cheques", "cartoes"};

// What the sale leaves besides the coupon: a credit sale's balance, a cheque, a plate and a
// document for the consumption indexes, the voucher received.
const QString PlacaVenda = QStringLiteral("ABC1234");
constexpr int32_t ClienteVenda = 7;
constexpr int32_t ValeRecebido = 4321;
// The sale's items come from a pre-sale document: a new one for each till killed.
const char* const VarPreVenda = "PDV_TESTE_FECHAMENTO_PREVENDA";

// The sale's cheque: a number of its own for each till (its pre-sale's), so that the cheque of an
// earlier till is not "already received". With PDV_TESTE_FECHAMENTO_CHEQUE=1 the sale is paid in
// cash and by that cheque typed in the payment screen's cheque entry; otherwise by the customer's
// voucher, the cheque put into the closing's data as the payment would hand it over.
constexpr int ChequeValor = 5;
const char* const VarCheque = "PDV_TESTE_FECHAMENTO_CHEQUE";

QString textoChequeVenda() {
    const QString fe(QChar(0xFE));
    QString t;
    for (const QString& c : {QStringLiteral("11144477735"), QStringLiteral("237"), QStringLiteral("1234"),
                             QStringLiteral("1234567"), qEnvironmentVariable(VarPreVenda), QStringLiteral("5,00"),
                             QStringLiteral("JOSE DA SILVA"), QString(), QString(), QString(), QString(), QString(),
                             QStringLiteral("0"), QString(), QStringLiteral("0")})
        t += fe + c + fe;
    return t;
}

// Nobody at the till: boxes answered Ok (Yes to the cheque's confirmation), the payment screen
// paid as above.
class OperadorCaixa final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        return {p.texto == QStringLiteral("Informações corretas?") ? mrYes : mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome == QLatin1String(TfrmVendas_Relacionamento_Cheques::NomeForma)) {
            RelacionamentoCheques& c = static_cast<TfrmVendas_Relacionamento_Cheques&>(d).logica();
            c.cnpj = QStringLiteral("11144477735");
            c.nome = QStringLiteral("JOSE DA SILVA");
            c.banco = QStringLiteral("237"), c.agencia = QStringLiteral("1234"), c.conta = QStringLiteral("1234567");
            c.numero = qEnvironmentVariable(VarPreVenda);
            return c.salve() ? 1 : 99;
        }
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) {
            std::fprintf(stderr, "form: %s\n", qPrintable(nome));
            return mrOk;
        }
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        const Valor total = TextoToValor(t.Total());
        const Valor cheque = Valor::deInteiro(ChequeValor);
        if (qEnvironmentVariableIntValue(VarCheque) == 1)
            DigitePagamento(t, {{"1", ValorToTexto(total - cheque)}, {"2", ValorToTexto(cheque)}});
        else
            DigitePagamento(t, {{"5", ValorToTexto(total)}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
};

int rodeCaixa() {
    static OperadorCaixa operador;
    static RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    const QString pasta = qEnvironmentVariable(VarPasta);
    PrepareCaixaFilho(operador, relogio, pasta);
    const QString modo = qEnvironmentVariable("PDV_TESTE_FECHAMENTO_MODO");
    const QByteArray alvo = qgetenv("PDV_TESTE_FECHAMENTO_PASSO");
    const int vez = qEnvironmentVariableIntValue("PDV_TESTE_FECHAMENTO_VEZ");
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    if (!CarregueCachesCadastros()) return 4;
    if (!CarregueOpcoesPreVenda()) return 4;
    InstaleRegistrosAposVenda();
    configPagamento().CadastrarCheques = true;
    // Each move of a customer's balance, signed, one line each.
    estadoCupom().ControleSaldoClientes = true;
    instaleAtualizacaoSaldoCliente([pasta](int32_t cliente, int sinal, Valor valor) {
        return anexeLinha(comBarra(pasta) + "SALDO.TXT", QString::number(cliente) + ';' + ValorToTexto(sinal > 0 ? valor : -valor));
    });

    int visto = 0;
    const QString passos = comBarra(pasta) + "PASSOS.TXT";
    const auto passo = [&](const QByteArray& nome) {
        if (modo == QLatin1String("listar")) anexeLinha(passos, QString::fromLatin1(nome));
        if (!alvo.isEmpty() && alvo == nome && ++visto == vez) raise(SIGKILL);
    };
    // Either side of a printer command.
    const auto passoECF = [&](bool executado, const QString& comando) {
        passo(QByteArray(executado ? "ecf depois " : "ecf antes ") + comando.toLatin1());
    };
    instalePassoGravacaoCupom(passo);
    instalePassoFechamento(passo);

    if (modo == QLatin1String("recupera")) {
        instalePassoComandoECFSimulado(passoECF);
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        // A coupon the till opened on the printer but never wrote down is cancelled by the next
        // sale's opening.
        const bool livre = ECF_VerifiqueCupomTravado(EtapasGravacaoCupomDaEstacao(), nullptr, &documento);
        TBD::libere();
        return livre ? 10 + int(d) : 9;
    }
    TelaVendas tela;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho("PDV_TESTE_FECHAMENTO_TURNO", turno)) return 8;
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;
    // From the first item on, the till may also die on either side of every printer command.
    instalePassoComandoECFSimulado(passoECF);
    tela.digite("1");
    tela.Enter();
    tela.digite("10");
    tela.Enter();
    tela.Enter();
    const int itens = std::max(1, qEnvironmentVariableIntValue("PDV_TESTE_FECHAMENTO_ITENS"));
    for (int i = 0; i < itens; ++i) {
        tela.digite(CodigoDemo(i));
        tela.Enter();
        tela.Enter();
        // What the screen does while it waits for the operator: the next write transaction is
        // started, and the closing's store takes the last one.
        QCoreApplication::processEvents();
    }
    if (!tela.CupomAbertoNaTela()) return 6;
    tela.ClienteSelected = true;
    tela.ClienteVenda.grave<"INDEXFIELD">(ClienteVenda);
    tela.ClienteVenda.grave<"LIMITE">(Valor::deInteiro(10000));
    tela.definaCamposCliente(QStringLiteral("TRANSPORTES DEMO"), QStringLiteral("111.444.777-35"), PlacaVenda, {}, {}, {});
    EtapasFechamento etapas = EtapasFechamentoDaTela(tela);
    const auto dados = etapas.dadosAposVenda;
    etapas.dadosAposVenda = [dados, &turno] {
        DadosAposVenda d = dados();
        if (qEnvironmentVariableIntValue(VarCheque) != 1)
            d.cheques << ChequeDaVenda{1, 2, turno.Chave, 0, QString(), textoChequeVenda()};
        d.valorDadosAdicionais = ValeRecebido;
        d.preVendas = d.preVendasAtivas = {qEnvironmentVariableIntValue(VarPreVenda)};
        return d;
    };
    const bool fechado = FecheCupom(&tela, tela.documento(), etapas);
    TBD::libere();
    return fechado ? 0 : 7;
}

class QuedaFechamento : public VendaTeste {
protected:
    // The till started on the station; its exit code, -1 when it was killed.
    int rode(const QString& modo, const QString& passo = {}, int vez = 0) {
        return RodeCaixaFilho(QStringLiteral("CaixaFechamento.DISABLED_Caixa"),
                              {{VarPasta, estacao.pasta()},
                               {"PDV_TESTE_FECHAMENTO_MODO", modo},
                               {"PDV_TESTE_FECHAMENTO_PASSO", passo},
                               {"PDV_TESTE_FECHAMENTO_VEZ", QString::number(vez)},
                               {"PDV_TESTE_FECHAMENTO_TURNO", QString::number(turno_)},
                               {"PDV_TESTE_FECHAMENTO_ITENS", QString::number(itens_)},
                               {VarPreVenda, QString::number(preVenda_)},
                               {VarCheque, cheque_ ? "1" : "0"}},
                              saida_);
    }

    // The state after the recovery: one coupon for the printer coupon, as the printer has it.
    // comNota: the till died after the payment stage handed over its data (the note was written).
    void confira(int32_t coo, const EstadoECFSimulado& antes, bool comNota) {
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        const EstadoECFSimulado ecf = estadoECF();
        EXPECT_EQ(ecf.Documento, DocumentoECF::Livre);
        const RetratoCupons r = RetrateCupons(turno_, coo);
        EXPECT_EQ(r.abertos, 0);
        // What the printer still counts as sold of this coupon.
        const Valor vendido = (ecf.VendaBruta - antes.VendaBruta) - (ecf.Cancelamentos - antes.Cancelamentos);
        if (ecf.COOUltimoCupom != coo) {
            // Never closed on the printer: cancelled there (or never opened), nothing of it sold,
            // and stored as cancelled unless the till died before writing it down with its number
            // (then the printer had sold no item of it).
            EXPECT_TRUE(vendido.zero()) << vendido.bruto();
            if (ecf.VendaBruta != antes.VendaBruta) EXPECT_EQ(r.gravados, 1) << "items sold on the printer";
            else EXPECT_LE(r.gravados, 1);
            if (r.gravados == 1) {
                EXPECT_TRUE(r.cancelado);
                EXPECT_EQ(r.registrosDAT, 1);
                EXPECT_EQ(r.lancamentos, 1);
                EXPECT_TRUE(r.valorLancamento.zero());
            }
        } else {
            EXPECT_EQ(r.gravados, 1);
            EXPECT_FALSE(r.cancelado);
            EXPECT_EQ(r.registrosDAT, 1);
            EXPECT_EQ(r.lancamentos, 1);
            EXPECT_EQ(r.total, ecf.TotalUltimoCupom);
            EXPECT_EQ(r.valorLancamento, r.total);
            EXPECT_EQ(vendido, r.total);
        }
        confiraAposVenda(r, ecf.COOUltimoCupom == coo, comNota);
        // The pre-sale settled by the stored coupon once, or still open when nothing was sold.
        const bool baixada = ecf.COOUltimoCupom == coo && comNota;
        EXPECT_EQ(linhasServidor(QStringLiteral("select STATUS, INDEXFIELD_CUPOM from DOCAUX_MAIN where INDEXFIELD = %1")
                                     .arg(preVenda_)),
                  QStringList{baixada ? QStringLiteral("9|%1").arg(r.chave) : QStringLiteral("0|0")});
        TBD::libere();
    }

    // The sale killed at each step (or at the first passage of the points chosen), then recovered
    // and checked.
    void mateEmCadaPasso(const QStringList& passos, const QStringList& pontosEscolhidos, bool todos, int& pontos) {
        QMap<QString, int> vezes;
        for (const QString& passo : passos) {
            const int vez = ++vezes[passo];
            if (!pontosEscolhidos.isEmpty() && (vez != 1 || !pontosEscolhidos.contains(passo))) continue;
            SCOPED_TRACE((passo + " #" + QString::number(vez)).toStdString());
            const EstadoECFSimulado antes = estadoECF();
            const int32_t coo = antes.COO + 1;
            ASSERT_NO_FATAL_FAILURE(novaPreVenda());
            ASSERT_EQ(rode("venda", passo, vez), -1) << "not killed: " << saida_.toStdString();
            ++pontos;
            if (todos) {
                // The recovery killed too, at its own steps (its stores and its cancelling on the
                // printer), until one run ends it.
                const QList<QPair<QString, int>> segundas = {{"linhas", 1},
                                                             {"linhas", 2},
                                                             {"ecf antes CancelaCupom", 1},
                                                             {"ecf depois CancelaCupom", 1},
                                                             {"linhas", 3}};
                for (const auto& [segunda, vezSegunda] : segundas) {
                    if (rode("recupera", segunda, vezSegunda) != -1) break;
                    ++pontos;
                }
            }
            const int desfecho = rode("recupera");
            EXPECT_TRUE(desfecho == 10 + int(DesfechoRecuperacao::Armazenado) ||
                        desfecho == 10 + int(DesfechoRecuperacao::Cancelado) ||
                        desfecho == 10 + int(DesfechoRecuperacao::Nenhum))
                << desfecho << saida_.toStdString();
            confira(coo, antes, passos.indexOf(passo) >= passos.indexOf("pagamento"));
            if (HasFailure()) break;
        }
    }

    // A new open pre-sale document for the next sale.
    void novaPreVenda() {
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        ++preVenda_;
        execute(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, STATUS, "
                               "DAV_DESTINO, INDEXFIELD_CUPOM, CHECKSUM, VALOR_TOTAL) values (%1, '0', 1, '%1', 0, 0, 0, 0, 10)")
                    .arg(preVenda_));
        TBD::libere();
    }
    static void execute(const QString& sql) { RodeNoServidorTeste(sql); }
    static QStringList linhasServidor(const QString& sql) { return LinhasDoServidorTeste(sql); }
    int64_t preVenda_ = 0;

    // The after-sale records of the sale, once each when it was sold, none left when it was not;
    // the closing's note gone either way. What only the payment screen held (cheque, card code,
    // voucher) is lost when the till died inside the payment stage.
    void confiraAposVenda(const RetratoCupons& r, bool vendida, bool comNota) {
        EXPECT_FALSE(ExisteNotaAposVenda());
        QStringList saldo;
        CarregueArquivoTexto(estacao.pasta() + "SALDO.TXT", saldo);
        saldo.removeAll(QString());
        saldo = saldo.mid(linhasSaldo_);
        linhasSaldo_ += int(saldo.size());
        Valor liquido;
        for (const QString& l : saldo) liquido += TextoToValor(l.section(';', 1));
        // Only a sale on the customer's voucher moves his balance.
        EXPECT_EQ(liquido, vendida && !cheque_ ? -r.total : Valor()) << saldo.join('|').toStdString();
        EXPECT_LE(saldo.size(), vendida ? 1 : 2);
        if (r.chave <= 0) return;
        // The sale's cheque, stored once with the coupon's shift and value.
        const QList<RegChequePDV> cheques = ChequesDoDocumento(r.chave);
        EXPECT_EQ(int(cheques.size()), vendida && comNota ? 1 : 0);
        for (const RegChequePDV& c : cheques) {
            EXPECT_EQ(c.leia<"VALOR">(), Valor::deInteiro(ChequeValor));
            EXPECT_EQ(c.leia<"CAIXA">(), turno_);
            EXPECT_EQ(c.leia<"CHAVE_CHEQUE">(), MonteChaveCheque(237, 1234, 1234567, preVenda_));
        }
        int noIndice = 0;
        QFile indice(PastaInfoConsumo() + "P_" + PlacaVenda + ".NFO");
        if (indice.open(QIODevice::ReadOnly)) {
            const QByteArray b = indice.readAll();
            for (int i = 0; i + 4 <= b.size(); i += 4)
                if (bytesRegistro::leia<int32_t>(b.constData() + i) == r.chave) ++noIndice;
        }
        EXPECT_EQ(noIndice, vendida ? 1 : 0);
        if (!vendida || !comNota) return;
        RegCupomDA da;
        EXPECT_TRUE(ReturnCupomDadosAdicionais(r.chave, da));
        EXPECT_EQ(da.leia<"VALE_RECEBIDO">(), ValeRecebido);
    }
    int linhasSaldo_ = 0;
    bool cheque_ = false;

    QByteArray saida_;
    int32_t turno_ = 0;
    int itens_ = 1;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CaixaFechamento, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixa());
}

TEST_F(QuedaFechamento, ATillKilledAtEachStepOfASaleLosesNothingAndStoresNothingTwice) {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    // Pre-sales on: their tables and options.
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && p.numero >= 11 && p.numero <= 14)
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    ASSERT_TRUE(GraveOpcoesPreVenda({"T", "F", "F"}));
    // The cheque entry asks the back office's blocked list.
    execute(QStringLiteral("create table LISTA_NEGRA (CPFCNPJ numeric(14,0) not null primary key)"));
    TBD::libere();
    // A longer coupon (PDV_FECHAMENTO_ITENS): every item's storage steps are points of their own.
    itens_ = std::max(1, qEnvironmentVariableIntValue("PDV_FECHAMENTO_ITENS"));
    ASSERT_NO_FATAL_FAILURE(novaPreVenda());
    ASSERT_EQ(rode("listar"), 0) << saida_.toStdString();
    const QStringList passos = ArquivoToLista(estacao.pasta() + "PASSOS.TXT");
    ASSERT_GT(passos.size(), 20);
    std::printf("%d steps: %s\n", int(passos.size()), qPrintable(passos.join(", ")));
    QFile::remove(estacao.pasta() + "PASSOS.TXT");
    QFile::remove(estacao.pasta() + "SALDO.TXT");
    const bool todos = qEnvironmentVariableIntValue("PDV_FECHAMENTO_TODOS") == 1;
    // A step renamed or gone must not silently leave its stage untested.
    if (!todos) {
        for (const QString& ponto : PontosCI) EXPECT_TRUE(passos.contains(ponto)) << ponto.toStdString();
    }
    int pontos = 0;
    mateEmCadaPasso(passos, todos ? QStringList() : PontosCI, todos, pontos);
    // The cheque typed in the payment screen: it reaches the closing's note before the coupon is
    // stored, so a till killed after the store finds it stored once by the recovery.
    cheque_ = true;
    if (!HasFailure()) mateEmCadaPasso(passos, PontosCheque, false, pontos);
    std::printf("closing killed at %d points\n", pontos);
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
}
