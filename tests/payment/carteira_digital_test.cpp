// The digital wallet on the demo station with the simulated printer and the simulated wallet
// service: a sale paid by wallet, the service's fault switches, a lost reply found paid instead
// of charged again, and a till killed between the approval and the coupon.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/venda_aberta.h"
#include "payment/carteira/carteira_simulada.h"
#include "payment/carteira/frmvendas_pgto_carteiradigital.h"
#include "payment/carteira/pagamento_carteira.h"
#include "printers/bemafi32_simulada.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/formas/formas_pagamento.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using teste::v;

// The demo station's wallet form.
constexpr int FormaCarteira = FormaDemoCarteiraDigital;

int criacoesCarteira() {
    return int(JornalCarteiraSimulada().filter(QStringLiteral("CRIE PEDIDO")).size());
}

bool salveQRCodeTeste(const QString& texto, const QString& arquivo) { return GraveArquivoTexto(arquivo, texto); }

// The words after a failure that leaves the order unsettled at the bank.
QString avisoPedidoIncerto(const PagamentoCarteira& d) {
    return "\r\rO pedido " + QString::number(d.pedido().numero) +
           " pode ter sido pago pelo cliente: confira no aplicativo dele antes de receber por outra forma. A próxima "
           "tentativa desta venda com a carteira digital consulta o pedido antes de criar outro.";
}

class CarteiraDigitalTeste : public PagamentoTeste {
protected:
    CarteiraDigitalTeste() {
        RegFormaPagamento f;
        EXPECT_TRUE(ReturnFormaPagamento_ByIndex(FormaCarteira, f));
        EXPECT_EQ(f.leia<"COMUNICACAO">(), 5);
        ECFSimulado(PastaECFSimulado()).programaFormaPagamento(QStringLiteral("CARTEIRA DIGITAL"));
        QDir(PastaCarteiraSimulada()).removeRecursively();
        QFile::remove(ArquivoPedidosCarteira());
    }
    static void falhas(const QString& resultado, int consultas = 2, bool caixaDesconhecido = false,
                       bool semSituacao = false) {
        FalhasCarteiraSimulada f;
        f.resultado = resultado;
        f.consultas = consultas;
        f.caixaDesconhecido = caixaDesconhecido;
        f.semSituacao = semSituacao;
        ASSERT_TRUE(GraveFalhasCarteiraSimulada(f));
    }
    // The dialog's logic for an order of this sale, as the timer would drive it.
    PagamentoCarteira dialogo(Valor valor) {
        return PagamentoCarteira(PedidoCarteiraDaVenda(701, valor, {}, &buffer_), QStringLiteral("10.0.0.7"),
                                 caminho(estacao_.pasta(), "QR.BMP"), salveQRCodeTeste);
    }
    // The order's reply lost while the service stops answering (the operator told it may be paid),
    // and the customer paying it while the till cannot hear.
    void percaRespostaPaga(PagamentoCarteira& d) {
        d.FormShow();
        d.TimerTick();
        ASSERT_EQ(d.pagina(), PagamentoCarteira::Pagina::QRCode);
        falhas("SEM_RESPOSTA");
        espereDialogo("ATENÇÃO", "Falha ao iniciar venda com carteira digital: Tempo limite de resposta do servidor esgotado." +
                                     avisoPedidoIncerto(d));
        d.TimerTick();
        ASSERT_EQ(d.resultado(), 3);
        falhas("APROVADO", 1);
    }
    static void conduzaAteFim(PagamentoCarteira& d, int limite = 20) {
        if (!d.timerAtivo()) d.FormShow();
        for (int i = 0; i < limite && !d.fechada(); ++i) d.TimerTick();
    }
    // The wallet dialog of the payment screen, ticked until it ends; antes runs before each tick.
    void conduzaCarteira(const std::function<void(PagamentoCarteira&)>& aoFim = {}) {
        operador_.conduza(TfrmVendas_Pgto_CarteiraDigital::NomeForma, [aoFim](QDialog& dlg) {
            PagamentoCarteira& d = static_cast<TfrmVendas_Pgto_CarteiraDigital&>(dlg).logica();
            conduzaAteFim(d);
            if (aoFim) aoFim(d);
            return d.resultado();
        });
    }
    void roteiroCarteira(const QString& valor) {
        roteiro([valor](TelaPagamento& t) {
            linha(t, 1, QString::number(FormaCarteira), valor);
            if (t.fechada()) return;
            t.Enter();
            t.Enter();
            if (!t.fechada()) t.btnCancelClick();
        });
    }
    QStringList pagamentosImpressora() const {
        QStringList r;
        for (const QString& c : comandos())
            if (c.startsWith("EfetuaFormaPagamento")) r << c;
        return r;
    }
};

TEST_F(CarteiraDigitalTeste, SalesPaidByWalletCloseOnThePrinterToTheCent) {
    struct Caso {
        QList<ItemVendaTeste> itens;
        const char* total;
    };
    const Caso casos[] = {
        {{{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}}, "30,00"},
        {{{"ADITIVO", "3", "0,33"}}, "0,99"},
    };
    for (const Caso& c : casos) {
        abraVenda(c.itens);
        falhas("APROVADO");
        roteiroCarteira(QString::fromLatin1(c.total));
        conduzaCarteira([](PagamentoCarteira& d) {
            EXPECT_EQ(d.pedido().status, StatusCarteira::Finalizado) << "paid, then finished before closing";
        });
        const ResultadoPagamento r = exiba();
        ASSERT_EQ(r.resultado, 1) << c.total;
        EXPECT_EQ(r.linhas[0].formaPg, FormaCarteira);
        EXPECT_EQ(r.linhas[0].valor, v(c.total));
        EXPECT_TRUE(DataValida(r.linhas[0].dataDeposito)) << "the export needs every line's date";
        EXPECT_EQ(r.troco, Valor());
        EXPECT_TRUE(pagamentosImpressora().contains("EfetuaFormaPagamento CARTEIRA DIGITAL|" + QString::fromLatin1(c.total)))
            << pagamentosImpressora().join('\n').toStdString();
        EXPECT_EQ(impressora().TotalUltimoCupom, v(c.total));
        const QList<PedidoCarteiraSimulado> pedidos = PedidosCarteiraSimulada();
        ASSERT_FALSE(pedidos.isEmpty());
        EXPECT_EQ(pedidos.last().valor, v(c.total));
        EXPECT_EQ(pedidos.last().status, StatusCarteira::Finalizado);
    }
    EXPECT_EQ(criacoesCarteira(), 2) << "one order per sale";
}

// On an SAT or NFC-e till every open sale is number 0: the order is the open sale's own. Two sales
// of the same amount are charged each once, whether the first was stored (its orders leave the
// note) or dropped unstored; the same sale paid again after a stop finds its order paid.
TEST_F(CarteiraDigitalTeste, EachSaleOfTheSameAmountIsChargedOnItsOwnOrder) {
    struct Caso {
        const char* nome;
        bool novaVenda;     // a coupon was opened since the last payment
        bool armazenada;    // the last sale's coupon was stored
        int criacoes;       // orders created at the service so far
    };
    const Caso casos[] = {
        {"FirstSale", true, false, 1},
        {"SameSaleAgainAfterAStop", false, false, 1},
        {"NextSaleAfterTheStore", true, true, 2},
        {"NextSaleAfterOneDroppedUnstored", true, false, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.armazenada) EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(IdentificadorVendaAberta()));
        if (c.novaVenda) ASSERT_GT(InicieVendaAberta(), 0);
        abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});
        contexto_.numeroCupom = 0;
        falhas("APROVADO");
        roteiroCarteira("30,00");
        conduzaCarteira();
        ASSERT_EQ(exiba().resultado, 1);
        EXPECT_EQ(criacoesCarteira(), c.criacoes) << JornalCarteiraSimulada().join('\n').toStdString();
    }
    // The store leaves no order of the stored sale behind.
    const int32_t venda = IdentificadorVendaAberta();
    PedidoCarteira anotado;
    EXPECT_TRUE(PedidoCarteiraDoDocumento(venda, v("30,00"), anotado));
    EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(venda));
    EXPECT_FALSE(PedidoCarteiraDoDocumento(venda, v("30,00"), anotado));
}

// The open sale's identity cannot be noted (its file cannot be written): the sale does not go to
// the wallet, so no order is made that another sale of the same amount would find paid.
TEST_F(CarteiraDigitalTeste, ASaleWithoutItsOwnIdentityDoesNotGoToTheWallet) {
    QFile::remove(ArquivoVendaAberta());
    ASSERT_TRUE(QDir().mkpath(ArquivoVendaAberta()));
    EXPECT_EQ(InicieVendaAberta(), 0);
    falhas("APROVADO");
    for (int venda = 1; venda <= 2; ++venda) {
        SCOPED_TRACE(venda);
        espereDialogo("ATENÇÃO", "Falha ao iniciar venda com carteira digital: a venda não tem identificação própria "
                                 "(falha ao gravar a identificação da venda no disco). Nenhum pedido foi criado; utilize "
                                 "outra forma de pagamento.");
        PagamentoCarteira d(PedidoCarteiraDaVenda(IdentificadorVendaAberta(), v("30,00"), {}, nullptr),
                            QStringLiteral("10.0.0.7"), caminho(estacao_.pasta(), "QR.BMP"), salveQRCodeTeste);
        conduzaAteFim(d);
        EXPECT_EQ(d.resultado(), 3);
        EXPECT_EQ(criacoesCarteira(), 0) << JornalCarteiraSimulada().join('\n').toStdString();
    }
    EXPECT_TRUE(PedidosCarteiraSimulada().isEmpty());
    QDir().rmdir(ArquivoVendaAberta());
}

// The stored sale's note cannot be rewritten (here no temporary file can be made beside it: its
// name would pass the system's limit on a path, though the note's own does not): the order that
// paid the sale is refunded neither by the settling that follows the store nor by the next
// start's, and the first rewrite that works takes it out of the note.
TEST_F(CarteiraDigitalTeste, APaidOrderOfAStoredSaleIsNotRefundedWhenTheNoteCannotBeRewritten) {
    falhas("APROVADO", 1);
    PagamentoCarteira d = dialogo(v("30,00"));
    conduzaAteFim(d);
    ASSERT_EQ(d.resultado(), 1);
    const QString notaLivre = ArquivoPedidosCarteira();

    const QString nome = QStringLiteral("/CARTEIRA_DIGITAL.PND");
    QString fundo = QDir(estacao_.pasta()).absolutePath();
    while (fundo.size() + 1 + 200 + nome.size() < 4040) fundo += u'/' + QString(200, u'D');
    fundo += u'/' + QString(4088 - nome.size() - fundo.size() - 1, u'E');
    ASSERT_TRUE(QDir().mkpath(fundo));
    struct Volta {
        QString pasta;
        ~Volta() { frmMain().PastaPDV = pasta; }
    } volta{frmMain().PastaPDV};
    frmMain().PastaPDV = fundo;
    const QString notaPresa = ArquivoPedidosCarteira();
    ASSERT_EQ(notaPresa.size(), 4088);
    ASSERT_TRUE(QFile::rename(notaLivre, notaPresa));

    // The store and the settling after it, in a run of their own; then the next start.
    ProcessoFilho venda([](ProcessoFilho&) {
        if (ApaguePedidosCarteiraDaVenda(701)) return 1;
        if (!AcertePedidosCarteiraDeixados(701, true)) return 2;
        return JornalCarteiraSimulada().filter("ESTORNE PEDIDO").isEmpty() ? 0 : 3;
    });
    ASSERT_EQ(venda.espere(30000), 0) << JornalCarteiraSimulada().join('\n').toStdString();
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(701, true));
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(702, true));
    EXPECT_TRUE(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").isEmpty()) << JornalCarteiraSimulada().join('\n').toStdString();
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Finalizado);
    EXPECT_TRUE(PedidosCarteiraAnotados().isEmpty());

    ASSERT_TRUE(QFile::rename(notaPresa, notaLivre));
    frmMain().PastaPDV = volta.pasta;
    EXPECT_TRUE(PedidosCarteiraAnotados().isEmpty());
    PedidoCarteira outro;
    outro.numero = NovoNumeroPedidoCarteira();
    outro.documento = 702;
    outro.status = StatusCarteira::Aberto;
    ASSERT_TRUE(GravePedidoCarteira(outro));
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(notaLivre, linhas));
    EXPECT_EQ(linhas.size(), 2) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.filter("GRAVADA=").isEmpty()) << linhas.join('\n').toStdString();
}

// The note of the orders is there but cannot be read (here its name leads to a folder): nothing is
// written over it, no order number is given, no order is made at the service and the settling
// leaves the orders for the next time. Readable again, it holds every order and the numbers go on.
TEST_F(CarteiraDigitalTeste, ANoteThatCannotBeReadIsNeitherOverwrittenNorNumberedAgain) {
    const QString nota = ArquivoPedidosCarteira();
    PedidoCarteira anotados[2];
    for (int i = 0; i < 2; ++i) {
        anotados[i].numero = NovoNumeroPedidoCarteira();
        ASSERT_GT(anotados[i].numero, 0);
        anotados[i].documento = 901 + i;
        anotados[i].valor = v("10,00");
        anotados[i].status = StatusCarteira::Aberto;
        ASSERT_TRUE(GravePedidoCarteira(anotados[i]));
    }
    const QString guardada = nota + ".GUARDADA";
    const QString pasta = caminho(estacao_.pasta(), "NAO_E_NOTA");
    ASSERT_TRUE(QFile::rename(nota, guardada));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::link(pasta, nota));

    PedidoCarteira novo = anotados[0];
    novo.numero += 10;
    novo.documento = 903;
    EXPECT_FALSE(GravePedidoCarteira(novo));
    EXPECT_EQ(NovoNumeroPedidoCarteira(), 0);
    EXPECT_FALSE(ApaguePedidosCarteiraDaVenda(901));
    QList<PedidoCarteira> lidos;
    EXPECT_FALSE(PedidosCarteiraAnotados(lidos));
    espereDialogo("ATENÇÃO", "Não foi possível ler os pedidos da carteira digital anotados em " + nota +
                                 ".\rEles serão consultados e desfeitos na próxima entrada em vendas.");
    EXPECT_FALSE(AcertePedidosCarteiraDeixados(903, true));
    falhas("APROVADO");
    espereDialogo("ATENÇÃO", "Falha ao iniciar venda com carteira digital: Falha ao obter o número do pedido.");
    PagamentoCarteira d(PedidoCarteiraDaVenda(903, v("10,00"), {}, nullptr), QStringLiteral("10.0.0.7"),
                        caminho(estacao_.pasta(), "QR.BMP"), salveQRCodeTeste);
    conduzaAteFim(d);
    EXPECT_EQ(d.resultado(), 3);
    EXPECT_EQ(criacoesCarteira(), 0) << JornalCarteiraSimulada().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(nota).isSymLink()) << "written over";

    ASSERT_TRUE(QFile::remove(nota));
    ASSERT_TRUE(QFile::rename(guardada, nota));
    ASSERT_TRUE(PedidosCarteiraAnotados(lidos));
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].numero, anotados[0].numero);
    EXPECT_EQ(lidos[1].numero, anotados[1].numero);
    EXPECT_EQ(NovoNumeroPedidoCarteira(), anotados[1].numero + 1);
}

TEST_F(CarteiraDigitalTeste, TheServicesSwitchesGiveEachResult) {
    struct Caso {
        const char* resultado;
        bool caixaDesconhecido;
        int esperado;
        const char* status;    // at the service afterwards; "" when there is no order
        const char* mensagem;  // the warning shown; "" none
        bool incerto;          // the order may be at the bank: the operator is told it may be paid
        bool semSituacao = false;  // the queries' answers come cut, without the order's status
    };
    const Caso casos[] = {
        {"APROVADO", false, 1, "Pedido Finalizado", "", false},
        {"RECUSADO", false, 2, "Cancelado", "", false},
        {"SEM_RESPOSTA", false, 3, "",
         "Falha ao iniciar venda com carteira digital: Tempo limite de resposta do servidor esgotado.", false},
        {"RESPOSTA_PERDIDA", false, 1, "Pedido Finalizado", "", false},
        {"APROVADO", true, 3, "",
         "Falha ao iniciar venda com carteira digital: Este terminal \"10.0.0.7\" não foi cadastrado no módulo gerencial",
         false},
        // Cut answers are no answers: the customer may have paid (here the customer did), the
        // order is neither taken for unknown nor cancelled.
        {"APROVADO", false, 3, "Pagamento Realizado", "Falha ao iniciar venda com carteira digital: Retorno do servidor sem a situação do pedido ",
         true, true},
    };
    int documento = 800;
    for (const Caso& c : casos) {
        falhas(QString::fromLatin1(c.resultado), 2, c.caixaDesconhecido, c.semSituacao);
        const int antes = int(PedidosCarteiraSimulada().size());
        PagamentoCarteira d(PedidoCarteiraDaVenda(++documento, v("12,34"), {}, nullptr), QStringLiteral("10.0.0.7"),
                            caminho(estacao_.pasta(), "QR.BMP"), salveQRCodeTeste);
        if (*c.mensagem)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&c, &d](QDialog& q) {
                // The order's number is drawn during the try: the text is read as the box shows.
                const QString esperado = QString::fromUtf8(c.mensagem) +
                                         (c.semSituacao ? QString::number(d.pedido().numero) + '.' : QString()) +
                                         (c.incerto ? avisoPedidoIncerto(d) : QString());
                EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(q).logica().mensagem().toStdString(), esperado.toStdString());
                return int(mrOk);
            });
        conduzaAteFim(d);
        EXPECT_EQ(d.resultado(), c.esperado) << c.resultado;
        const QList<PedidoCarteiraSimulado> pedidos = PedidosCarteiraSimulada();
        if (*c.status) {
            ASSERT_EQ(pedidos.size(), antes + 1) << c.resultado;
            EXPECT_EQ(pedidos.last().status, QString::fromLatin1(c.status)) << c.resultado;
            EXPECT_EQ(pedidos.last().documento, documento);
        } else {
            EXPECT_EQ(pedidos.size(), antes) << c.resultado;
        }
        if (c.semSituacao) {
            PedidoCarteira anotado;
            ASSERT_TRUE(PedidoCarteiraDoDocumento(documento, v("12,34"), anotado)) << "left noted, not cancelled";
            EXPECT_EQ(JornalCarteiraSimulada().filter("CANCELE PEDIDO").size(), 0);
        }
    }
}

TEST_F(CarteiraDigitalTeste, EscWhileTheQRCodeIsShownCancelsTheOrderAtTheNextTick) {
    falhas("APROVADO", 100);
    PagamentoCarteira d = dialogo(v("20,00"));
    d.FormShow();
    EXPECT_EQ(d.status(), "Preparando, aguarde...");
    d.btnCancelarClick();  // before the order exists: acted on once it does
    EXPECT_FALSE(d.btnCancelarHabilitado());
    d.TimerTick();
    EXPECT_EQ(d.pagina(), PagamentoCarteira::Pagina::QRCode);
    EXPECT_TRUE(QFile::exists(caminho(estacao_.pasta(), "QR.BMP")));
    EXPECT_FALSE(d.fechada());
    espereDialogo("Informação", "Pedido: " + QString::number(d.pedido().numero) + " cancelado com sucesso!");
    d.TimerTick();
    EXPECT_EQ(d.resultado(), 2);
    EXPECT_EQ(PedidosCarteiraSimulada().last().status, StatusCarteira::Cancelado);
}

// The QR code shows with the order's cart: the number the operator types later to refund it.
TEST_F(CarteiraDigitalTeste, TheQRCodeShowsTheOrdersCart) {
    falhas("APROVADO", 100);
    PagamentoCarteira d = dialogo(v("20,00"));
    d.FormShow();
    EXPECT_TRUE(d.carrinho().isEmpty());
    d.TimerTick();
    ASSERT_EQ(d.pagina(), PagamentoCarteira::Pagina::QRCode);
    ASSERT_GT(d.pedido().numero, 0);
    EXPECT_EQ(d.carrinho(), "Carrinho: " + QString::number(d.pedido().numero));
}

// A reply lost while the service stops answering: the try fails, the order stays noted, and the
// next try for the same document asks about it before any new order; paid meanwhile, it is the
// payment.
TEST_F(CarteiraDigitalTeste, AnOrderWhoseReplyWasLostIsAskedAboutBeforeASecondCharge) {
    falhas("APROVADO", 100);
    PagamentoCarteira primeira = dialogo(v("45,00"));
    // The order may be paid: the operator is told so; the customer pays while the till cannot hear.
    percaRespostaPaga(primeira);
    if (HasFatalFailure()) return;

    PagamentoCarteira segunda = dialogo(v("45,00"));
    conduzaAteFim(segunda);
    EXPECT_EQ(segunda.resultado(), 1);
    EXPECT_EQ(segunda.pedido().numero, primeira.pedido().numero);
    EXPECT_EQ(criacoesCarteira(), 1) << JornalCarteiraSimulada().join('\n').toStdString();
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Finalizado);
}

TEST_F(CarteiraDigitalTeste, AQueryReplyLostAfterThePaymentIsFoundPaidInTheSameTry) {
    falhas("RESPOSTA_PERDIDA", 1);
    PagamentoCarteira d = dialogo(v("10,00"));
    conduzaAteFim(d);
    EXPECT_EQ(d.resultado(), 1) << "no failure shown: the order was paid";
    EXPECT_EQ(criacoesCarteira(), 1);
    EXPECT_FALSE(JornalCarteiraSimulada().filter("RESPOSTA PERDIDA").isEmpty());
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Finalizado);
}

// A till killed after the wallet approved the payment and before the coupon was stored: at the
// next start the same document paid by wallet finds its order finished and charges nothing more.
TEST_F(CarteiraDigitalTeste, ATillKilledAfterTheApprovalFindsThePaymentAtRestart) {
    abraVenda({{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}});
    falhas("APROVADO");
    ProcessoFilho till([&](ProcessoFilho& f) {
        roteiroCarteira("30,00");
        operador_.conduza(TfrmVendas_Pgto_CarteiraDigital::NomeForma, [&f](QDialog& dlg) {
            PagamentoCarteira& d = static_cast<TfrmVendas_Pgto_CarteiraDigital&>(dlg).logica();
            conduzaAteFim(d);
            if (d.resultado() != 1) return d.resultado();
            f.avisePai();
            f.aguardePai(60000);
            return d.resultado();
        });
        exiba();
        return 0;
    });
    ASSERT_TRUE(till.aguardeFilho(30000)) << "the wallet did not approve";
    till.mate();
    DescarteBemaFI32Simulada();
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Finalizado);
    EXPECT_EQ(impressora().Documento, DocumentoECF::Cupom) << "the coupon is still open";

    roteiroCarteira("30,00");
    conduzaCarteira();
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(criacoesCarteira(), 1) << JornalCarteiraSimulada().join('\n').toStdString();
    EXPECT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(pagamentosImpressora(), QStringList{"EfetuaFormaPagamento CARTEIRA DIGITAL|30,00"});
    EXPECT_EQ(impressora().Documento, DocumentoECF::Livre);
}

// The wallet service as the till talks to it, the till killed on one side of one of its calls.
class CarteiraQueMorre final : public ServicoCarteira {
public:
    explicit CarteiraQueMorre(QString morte) : morte_(std::move(morte)) {}
    bool LocalizeCaixa(const QString& endereco, CaixaCarteira& caixa, QString& erro) override {
        return real_.LocalizeCaixa(endereco, caixa, erro);
    }
    bool CriePedido(const CaixaCarteira& caixa, PedidoCarteira& pedido, QString& erro) override {
        passo("antes CriePedido");
        const bool r = real_.CriePedido(caixa, pedido, erro);
        passo("depois CriePedido");
        return r;
    }
    bool ConsultePedido(PedidoCarteira& pedido, QString& erro) override {
        const bool r = real_.ConsultePedido(pedido, erro);
        if (pedido.status == StatusCarteira::Pago) passo("depois ConsultePedido");
        return r;
    }
    bool AltereStatusPedido(PedidoCarteira& pedido, QString& erro) override {
        const bool r = real_.AltereStatusPedido(pedido, erro);
        passo("depois AltereStatusPedido");
        return r;
    }
    bool CancelePedido(PedidoCarteira& pedido, QString& erro) override { return real_.CancelePedido(pedido, erro); }
    bool EstornePedido(PedidoCarteira& pedido, QString& erro) override { return real_.EstornePedido(pedido, erro); }

private:
    void passo(const char* nome) const {
        if (morte_ == QLatin1String(nome)) raise(SIGKILL);
    }
    QString morte_;
    CarteiraSimulada real_;
};

QString avisoEstorno(const PedidoCarteira& p) {
    return "O pedido " + QString::number(p.numero) + " da carteira digital (R$ " + ValorToTextoMilhar(2, p.valor) +
           "), pago pelo cliente para uma venda que não foi gravada, foi ESTORNADO: o valor volta para a conta do cliente.";
}
QString avisoEstornoVendaGravada(const PedidoCarteira& p) {
    return "O pedido " + QString::number(p.numero) + " da carteira digital (R$ " + ValorToTextoMilhar(2, p.valor) +
           "), pago pelo cliente para uma venda que foi gravada com outra forma de pagamento, foi ESTORNADO: o valor "
           "volta para a conta do cliente.";
}

// The wallet's sale killed at each step of its payment, before its coupon was stored: the next
// start asks the service about the noted order and undoes it (an open one cancelled, a paid one
// refunded and the operator told), once: no later start asks again and nothing stays paid.
TEST_F(CarteiraDigitalTeste, AnOrderOfASaleKilledAtEachStepIsUndoneAtTheServiceAtRestart) {
    const struct {
        const char* morte;      // "" the dialog ended paid
        int consultas;          // queries before the customer pays
        const char* noServico;  // the order at the service after the stop ("" none)
        bool estorno;           // the customer had paid: refunded
    } casos[] = {
        {"antes CriePedido", 100, "", false},
        {"depois CriePedido", 100, "Aguardando Pagamento", false},
        {"depois ConsultePedido", 1, "Pagamento Realizado", true},
        {"depois AltereStatusPedido", 1, "Pedido Finalizado", true},
        {"", 1, "Pedido Finalizado", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.morte);
        QDir(PastaCarteiraSimulada()).removeRecursively();
        QFile::remove(ArquivoPedidosCarteira());
        falhas("APROVADO", c.consultas);
        ProcessoFilho till([&](ProcessoFilho& f) {
            CarteiraQueMorre servico{QString::fromLatin1(c.morte)};
            instaleServicoCarteira(&servico);
            PagamentoCarteira d = dialogo(v("30,00"));
            conduzaAteFim(d);
            if (d.resultado() != 1) return d.resultado();
            f.avisePai();
            f.aguardePai(60000);
            return 0;
        });
        if (*c.morte) {
            EXPECT_EQ(till.espere(30000), -1) << "not killed";
        } else {
            ASSERT_TRUE(till.aguardeFilho(30000)) << "the wallet did not approve";
            till.mate();
        }
        const QList<PedidoCarteiraSimulado> antes = PedidosCarteiraSimulada();
        if (*c.noServico) {
            ASSERT_EQ(antes.size(), 1);
            EXPECT_EQ(antes[0].status, QString::fromLatin1(c.noServico));
        } else {
            EXPECT_TRUE(antes.isEmpty());
        }
        ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
        const PedidoCarteira anotado = PedidosCarteiraAnotados()[0];

        // The start: the stopped sale ended unstored.
        if (c.estorno) espereDialogo("ATENÇÃO", avisoEstorno(anotado));
        EXPECT_TRUE(AcertePedidosCarteiraDeixados(701, true));
        const QList<PedidoCarteiraSimulado> depois = PedidosCarteiraSimulada();
        if (*c.noServico) {
            ASSERT_EQ(depois.size(), 1);
            EXPECT_EQ(depois[0].status, StatusCarteira::Cancelado) << "nothing left at the service";
        }
        EXPECT_EQ(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").size(), c.estorno ? 1 : 0)
            << JornalCarteiraSimulada().join('\n').toStdString();
        for (const PedidoCarteira& p : PedidosCarteiraAnotados()) EXPECT_EQ(p.status, StatusCarteira::Cancelado);
        // Settled once: the next start asks nothing.
        const qsizetype chamadas = JornalCarteiraSimulada().size();
        EXPECT_TRUE(AcertePedidosCarteiraDeixados(701, true));
        EXPECT_TRUE(AcertePedidosCarteiraDeixados(702, false));
        EXPECT_EQ(JornalCarteiraSimulada().size(), chamadas);
        if (HasFailure()) break;
    }
}

// A dropped sale's order paid at the service while the service's answers come cut, without the
// order's status: the settling does not take it for an order the service never had, refunds
// nothing and keeps it noted; once the answers come whole, it is refunded, once.
TEST_F(CarteiraDigitalTeste, AnOrderIsNotTakenForUnknownOnAnAnswerWithoutItsStatus) {
    falhas("APROVADO", 100);
    PagamentoCarteira d = dialogo(v("45,00"));
    d.FormShow();
    d.TimerTick();
    ASSERT_EQ(d.pagina(), PagamentoCarteira::Pagina::QRCode);
    falhas("APROVADO", 1, false, true);  // the customer pays; the till reads cut answers

    espereDialogo("ATENÇÃO", "Há pedido da carteira digital de venda encerrada que não pôde ser consultado no servidor "
                             "(o servidor respondeu sem a situação do pedido.).\rEle pode ter sido pago pelo cliente: será "
                             "consultado e desfeito na próxima entrada em vendas.");
    EXPECT_FALSE(AcertePedidosCarteiraDeixados(701, true));
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Pago);
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    EXPECT_NE(PedidosCarteiraAnotados()[0].status, StatusCarteira::Cancelado) << "taken for never made";

    falhas("APROVADO", 1);
    espereDialogo("ATENÇÃO", avisoEstorno(PedidosCarteiraAnotados()[0]));
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(701, true));
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Cancelado);
    EXPECT_EQ(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").size(), 1);
}

// The service stops answering after it made the order: the operator, told the customer may have
// paid, takes another form and the coupon is stored. The store keeps the unsettled order noted, as
// of a stored sale, and the settling that follows asks about it: paid meanwhile, it is refunded and
// the operator told that its sale was stored with another form.
TEST_F(CarteiraDigitalTeste, AnOrderLeftUnsettledByAStoredSaleIsRefundedOnceThen) {
    falhas("APROVADO", 100);
    PagamentoCarteira d = dialogo(v("45,00"));
    percaRespostaPaga(d);  // the customer pays while the till cannot hear
    if (HasFatalFailure()) return;

    // The sale stored with another form.
    EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(701));
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1) << "the unsettled order stays noted";
    EXPECT_TRUE(PedidosCarteiraAnotados()[0].vendaGravada);
    espereDialogo("ATENÇÃO", avisoEstornoVendaGravada(PedidosCarteiraAnotados()[0]));
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(701, true));
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Cancelado);
    EXPECT_EQ(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").size(), 1);
    const qsizetype chamadas = JornalCarteiraSimulada().size();
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(702, false));
    EXPECT_EQ(JornalCarteiraSimulada().size(), chamadas);
}

// After a stored sale both steps run on the note: with none, it is looked for once (a name not
// there is looked for in every case, a listing of the folder); with one, its sale's unsettled
// order is refunded as the two steps do it.
TEST_F(CarteiraDigitalTeste, AStoredSaleLooksForAMissingNoteOnceAndSettlesANotedOne) {
    ASSERT_FALSE(QFileInfo::exists(ArquivoPedidosCarteira()));
    const int avisos = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(avisos, 0);
    const QString pasta = QFileInfo(ArquivoPedidosCarteira()).absolutePath();
    ASSERT_GE(inotify_add_watch(avisos, QFile::encodeName(pasta).constData(), IN_OPEN | IN_CLOSE), 0);
    // The folder's own opens (its closes watched too, or two opens in a row would come as one).
    const auto listagens = [avisos] {
        int n = 0;
        alignas(inotify_event) char b[4096];
        for (ssize_t lidos; (lidos = read(avisos, b, sizeof b)) > 0;)
            for (char* p = b; p < b + lidos; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
                const auto* e = reinterpret_cast<inotify_event*>(p);
                if ((e->mask & IN_OPEN) && e->len == 0) ++n;
            }
        return n;
    };
    listagens();
    QStringList linhas;
    ASSERT_EQ(LeiaArquivoTexto(ArquivoPedidosCarteira(), linhas), LeituraArquivo::Inexistente);
    const int porBusca = listagens();
    ASSERT_GT(porBusca, 0);
    EXPECT_TRUE(AcertePedidosCarteiraAposVenda(701));
    EXPECT_EQ(listagens(), porBusca) << "the missing note looked for more than once";
    close(avisos);
    EXPECT_FALSE(QFileInfo::exists(ArquivoPedidosCarteira()));

    falhas("APROVADO", 100);
    PagamentoCarteira d = dialogo(v("45,00"));
    percaRespostaPaga(d);
    if (HasFatalFailure()) return;
    // The sale stored with another form: its order, paid meanwhile, is refunded once.
    ASSERT_EQ(PedidosCarteiraAnotados().size(), 1);
    PedidoCarteira anotado = PedidosCarteiraAnotados()[0];
    anotado.vendaGravada = true;
    espereDialogo("ATENÇÃO", avisoEstornoVendaGravada(anotado));
    EXPECT_TRUE(AcertePedidosCarteiraAposVenda(701));
    ASSERT_EQ(PedidosCarteiraSimulada().size(), 1);
    EXPECT_EQ(PedidosCarteiraSimulada()[0].status, StatusCarteira::Cancelado);
    EXPECT_EQ(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").size(), 1);
}

// The same, the settling left for the next start (the service silent at the store's): the note
// read again tells the order's sale was stored, and so does the refund; a dropped sale's order, in
// the same note, is told as one of a sale never stored.
TEST_F(CarteiraDigitalTeste, TheNextStartTellsARefundOfAStoredSalesOrderAsSuch) {
    falhas("APROVADO", 100);
    PagamentoCarteira gravada = dialogo(v("45,00"));
    gravada.FormShow();
    gravada.TimerTick();
    ASSERT_EQ(gravada.pagina(), PagamentoCarteira::Pagina::QRCode);
    PagamentoCarteira deixada(PedidoCarteiraDaVenda(703, v("12,00"), {}, &buffer_), QStringLiteral("10.0.0.7"),
                              caminho(estacao_.pasta(), "QR2.BMP"), salveQRCodeTeste);
    deixada.FormShow();
    deixada.TimerTick();
    ASSERT_EQ(deixada.pagina(), PagamentoCarteira::Pagina::QRCode);
    EXPECT_TRUE(ApaguePedidosCarteiraDaVenda(701));
    falhas("SEM_RESPOSTA");
    espereDialogo("ATENÇÃO", "Há pedido da carteira digital de venda encerrada que não pôde ser consultado no servidor "
                             "(Tempo limite de resposta do servidor esgotado.).\rEle pode ter sido pago pelo cliente: será "
                             "consultado e desfeito na próxima entrada em vendas.");
    EXPECT_FALSE(AcertePedidosCarteiraDeixados(701, true));

    // The next start: both paid meanwhile.
    falhas("APROVADO", 1);
    QList<PedidoCarteira> anotados = PedidosCarteiraAnotados();
    ASSERT_EQ(anotados.size(), 2);
    std::sort(anotados.begin(), anotados.end(), [](const auto& a, const auto& b) { return a.numero < b.numero; });
    EXPECT_TRUE(anotados[0].vendaGravada);
    EXPECT_FALSE(anotados[1].vendaGravada);
    espereDialogo("ATENÇÃO", avisoEstornoVendaGravada(anotados[0]));
    espereDialogo("ATENÇÃO", avisoEstorno(anotados[1]));
    EXPECT_TRUE(AcertePedidosCarteiraDeixados(704, false));
    EXPECT_EQ(JornalCarteiraSimulada().filter("ESTORNE PEDIDO").size(), 2);
}

}  // namespace
