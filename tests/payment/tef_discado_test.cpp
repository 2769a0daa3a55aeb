// Card sales and administrative functions through a dial-up manager (the simulated manager's
// program on the station's folders): requests, replies, receipts, CNF and NCN.
#include "payment/tef_teste.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/parada.h"
#include "common/valores.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/tef_discado.h"
#include "printers/configuracao_ecf.h"
#include "printers/dispositivos_nf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/falhas_ecf.h"
#include "support/pseudo_terminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <pthread.h>

namespace {

class TEFDiscada : public TEFTeste {
protected:
    void SetUp() override { inicieGerenciador(); }
    void roteiroGerenciador(const RoteiroGerenciadorSimulado& r) {
        ASSERT_TRUE(GraveRoteiroGerenciadorSimulado(pastaGerenciador(), r));
    }
    void falhasGerenciador(const FalhasGerenciadorSimulado& f) {
        ASSERT_TRUE(GraveFalhasGerenciadorSimulado(pastaGerenciador(), f));
    }
    ResultadoCartaoTEF venda(int cupom, int forma, const QString& valor = QStringLiteral("20,00")) {
        return RealizeTransacaoCartao({cupom, forma, TextoToValor(valor), 2});
    }
    QString resp() const { return GerenciadorFixo(2).resp; }
    QString req() const { return GerenciadorFixo(2).req; }
};

class VendaDiscada : public TEFDiscada, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(VendaDiscada, ApprovedSaleIsPrintedLinkedToTheCouponAndConfirmedAfterIt) {
    const auto [forma, nome] = GetParam();
    const int cupom = abraCupom();
    const ResultadoCartaoTEF r = venda(cupom, forma);
    ASSERT_TRUE(r.aprovado) << r.codigo;
    EXPECT_EQ(r.via, ViaCartaoTEF::Discada);
    EXPECT_EQ(r.nsu, "000001");
    // The receipt lines come without the manager's double quotes.
    EXPECT_EQ(r.comprovante.last(), "VIA CLIENTE");
    const QString imp = TEFDisc_ArquivoComprovante(PastaTEF(), QString::number(cupom), "02", ".IMP");
    EXPECT_EQ(linhas(imp), r.comprovante);
    EXPECT_TRUE(QFile::exists(TEFDisc_ArquivoComprovante(PastaTEF(), QString::number(cupom), "02", ".TEF")));
    EXPECT_EQ(linhas(caminho(PastaTEF(), "CUPOM.NFO")),
              (QStringList{QString::number(cupom), "þ2þþ" + QString::number(forma) + "þþ" + nome + "þþ20,00þþ4þ"}));
    EXPECT_EQ(transacoesGerenciador().value(0).estado, "PENDENTE");
    EXPECT_EQ(transacoesGerenciador().value(0).valorCentavos, "2000");

    fecheCupom({{nome, "20,00"}});
    QList<QPair<int, QString>> nsus;
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom, &nsus));
    EXPECT_EQ(nsus, (QList<QPair<int, QString>>{{2, "000001"}}));
    const QStringList papel = impresso();
    EXPECT_TRUE(papel.contains("COMPROVANTE CREDITO OU DEBITO"));
    EXPECT_TRUE(papel.contains("REDECARD - SIMULADOR"));
    EXPECT_TRUE(papel.contains("VALOR: R$ 20,00"));
    EXPECT_TRUE(espereEstadoGerenciador("000001", "CONFIRMADA"));
    EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.NFO", "*.IMP", "*.TEF"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001")));
}

INSTANTIATE_TEST_SUITE_P(Modalidades, VendaDiscada,
                         ::testing::Values(std::pair<int, const char*>{FormaTef::RedecardDebito, "REDECARD DEBITO"},
                                           std::pair<int, const char*>{FormaTef::RedecardCredito, "REDECARD CREDITO"}),
                         [](const auto& info) { return info.param.first == FormaTef::RedecardDebito ? "Debito" : "Credito"; });

TEST_F(TEFDiscada, ADeniedSaleReturnsFourWithTheOperatorText) {
    RoteiroGerenciadorSimulado r;
    r.resultado = "NEGADA";
    roteiroGerenciador(r);
    operador_.responda(mrOk).responda(mrOk);
    const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
    EXPECT_FALSE(v.aprovado);
    EXPECT_EQ(v.codigo, ResultadoTEFDiscada::NaoAprovada);
    EXPECT_EQ(operador_.pedidos().value(0).texto, QStringLiteral("Transação cancelada/não aprovada!\rOPERADOR: TRANSACAO NEGADA"));
    EXPECT_EQ(operador_.pedidos().value(1).texto, TEFDisc_MensagemErro(4));
    EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001")));
}

TEST_F(TEFDiscada, AManagerThatNeverTakesTheRequestTimesOutAsInactive) {
    gerenciador_->pare();
    configuracaoTEF().Redecard.ativo = false;  // no activity check before the request
    operador_.responda(mrOk);
    QStringList comprovante;
    const int r = TEFDisc_Transacao({"CRT", "7", "5,00"}, PastaTEF(), req(), comprovante, false, "01", 1, resp());
    EXPECT_EQ(r, ResultadoTEFDiscada::GerenciadorInativo);
    EXPECT_EQ(operador_.pedidos().value(0).texto, QStringLiteral("ATENÇÃO\rO gerenciador padrão não está ativo."));
    // The request stays for the manager, as it was written.
    const QStringList pedido = linhas(caminho(req(), "INTPOS.001"));
    EXPECT_EQ(pedido, (QStringList{"000-000 = CRT", "001-000 = 1", "002-000 = 7", "003-000 = 500", "999-999 = 0"}));
}

TEST_F(TEFDiscada, TheRequestCarriesTheAmountInCents) {
    struct Caso {
        const char* valor;
        const char* centavos;
    } casos[] = {{"12,50", "1250"}, {"0,05", "005"}, {"1.234,56", "123456"}};
    for (const Caso& c : casos) {
        const int cupom = abraCupom(c.valor);
        ASSERT_TRUE(venda(cupom, FormaTef::RedecardDebito, c.valor).aprovado);
        EXPECT_EQ(transacoesGerenciador().last().valorCentavos, c.centavos) << c.valor;
        fecheCupom({{"REDECARD DEBITO", c.valor}});
        EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    }
}

TEST_F(TEFDiscada, AReplyOfAnotherIdentificationIsDiscardedAndTheRightOneAwaited) {
    FalhasGerenciadorSimulado f;
    f.resposta = "ID_ERRADO";
    falhasGerenciador(f);
    operador_.responda(mrOk);
    const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
    EXPECT_TRUE(v.aprovado);
    EXPECT_EQ(operador_.pedidos().value(0).texto, QStringLiteral("Transação TEF recebida NÃO identificada!"));
}

TEST_F(TEFDiscada, MalformedRepliesAreRefusedWithAMessageAndNothingIsRecorded) {
    for (const char* falha : {"LIXO", "CAMPOS"}) {
        SCOPED_TRACE(falha);
        FalhasGerenciadorSimulado f;
        f.resposta = falha;
        falhasGerenciador(f);
        operador_.responda(mrOk).responda(mrOk);
        const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
        EXPECT_FALSE(v.aprovado);
        EXPECT_EQ(v.codigo, ResultadoTEFDiscada::RespostaInvalida);
        EXPECT_EQ(operador_.pedidos().last().texto, TEFDisc_MensagemErro(3));
        EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
        EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.IMP", "*.TEF"}, QDir::Files).isEmpty());
        QString r;
        ImpFiscal_CancelaCupom(1, false, r);
    }
}

// A reply the reader refuses may still approve a transaction the manager keeps pending: it is
// undone (NCN) before the reply leaves the folder.
TEST_F(TEFDiscada, ARefusedApprovalIsUndoneBeforeItsReplyGoes) {
    for (const char* falha : {"CONTROLE", "TRUNCADA"}) {
        SCOPED_TRACE(falha);
        FalhasGerenciadorSimulado f;
        f.resposta = falha;
        falhasGerenciador(f);
        operador_.responda(mrOk);  // the reply cannot be read
        espereDialogo("ATENÇÃO");  // the transaction cancelled automatically
        operador_.responda(mrOk);  // the payment line's message
        const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
        EXPECT_FALSE(v.aprovado);
        EXPECT_EQ(v.codigo, ResultadoTEFDiscada::RespostaInvalida);
        ASSERT_FALSE(transacoesGerenciador().isEmpty());
        EXPECT_TRUE(espereEstadoGerenciador(transacoesGerenciador().last().nsu, "DESFEITA"));
        EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001")));
        EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
        EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.IMP", "*.TEF"}, QDir::Files).isEmpty());
        QString r;
        ImpFiscal_CancelaCupom(1, false, r);
    }
}

TEST_F(TEFDiscada, ARefusedApprovalWhoseUndoTheManagerDidNotTakeStaysForTheRecovery) {
    FalhasGerenciadorSimulado f;
    f.resposta = "CONTROLE";
    f.semStatus = "NCN";
    falhasGerenciador(f);
    operador_.responda(mrOk);
    espereDialogo("ATENÇÃO");
    operador_.responda(mrOk);
    EXPECT_EQ(venda(abraCupom(), FormaTef::RedecardCredito).codigo, ResultadoTEFDiscada::RespostaInvalida);
    ASSERT_FALSE(transacoesGerenciador().isEmpty());
    const TransacaoGerenciadorSimulado t = transacoesGerenciador().last();
    EXPECT_EQ(t.estado, "PENDENTE");
    EXPECT_TRUE(QFile::exists(caminho(resp(), "INTPOS.001"))) << "kept until its NCN is taken";
    // Should the manager clear its folder, the till's copy still tells what to undo.
    ASSERT_TRUE(QFile::remove(caminho(resp(), "INTPOS.001")));

    falhasGerenciador({});
    espereDialogo("ATENÇÃO");
    TEFDisc_RecupereTodosPendentes();
    EXPECT_TRUE(espereEstadoGerenciador(t.nsu, "DESFEITA"));
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001")));
    EXPECT_FALSE(QFile::exists(caminho(TEFDisc_PastaCopiaResposta(resp()), "INTPOS.001")));
}

// A reply that is not the approval of this request is no payment: a status of more than three
// zeros approves nothing; an approval of another amount or operation is undone.
TEST_F(TEFDiscada, AReplyThatDoesNotApproveThisRequestIsNoPayment) {
    struct Caso {
        const char* nome;
        const char* status;
        const char* operacao;
        const char* centavos;
        int codigo;
    } casos[] = {{"status 0000", "0000", "", "", ResultadoTEFDiscada::NaoAprovada},
                 {"status 00000000", "00000000", "", "", ResultadoTEFDiscada::NaoAprovada},
                 {"valor menor", "0", "", "1000", ResultadoTEFDiscada::RespostaInvalida},
                 {"valor maior", "00", "", "2001", ResultadoTEFDiscada::RespostaInvalida},
                 {"outra operacao", "0", "CHQ", "", ResultadoTEFDiscada::RespostaInvalida}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RoteiroGerenciadorSimulado r;
        r.statusAprovado = c.status;
        r.operacao = c.operacao;
        r.valorCentavos = c.centavos;
        roteiroGerenciador(r);
        operador_.responda(mrOk);
        if (c.codigo == ResultadoTEFDiscada::RespostaInvalida) espereDialogo("ATENÇÃO");
        operador_.responda(mrOk);
        const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
        EXPECT_FALSE(v.aprovado);
        EXPECT_EQ(v.codigo, c.codigo);
        EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
        EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.IMP", "*.TEF"}, QDir::Files).isEmpty());
        if (c.codigo == ResultadoTEFDiscada::RespostaInvalida) {
            EXPECT_TRUE(espereEstadoGerenciador(transacoesGerenciador().last().nsu, "DESFEITA"));
        }
        QString retorno;
        ImpFiscal_CancelaCupom(1, false, retorno);
    }
}

// An approval that carries the NSU, finalisation and document of the sale paid before, or the
// document of another coupon, is no payment of this sale. The earlier sale's NSU is never named
// in an undo (that transaction is paid); an approval for another coupon is undone.
TEST_F(TEFDiscada, AnApprovalOfAnotherSalesNSUOrDocumentIsNoPayment) {
    struct Caso {
        const char* falha;
        bool desfeita;  // the new approval is undone by the till
    } casos[] = {{"OUTRA_VENDA", false}, {"OUTRO_DOCUMENTO", true}};
    const QString jornal = caminho(pastaGerenciador(), "JORNAL.TXT");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        falhasGerenciador({});
        const int anterior = abraCupom();
        const ResultadoCartaoTEF paga = venda(anterior, FormaTef::RedecardDebito);
        ASSERT_TRUE(paga.aprovado) << paga.codigo;
        fecheCupom({{"REDECARD DEBITO", "20,00"}});
        ASSERT_TRUE(FinalizeTransacoesCartao(anterior));
        ASSERT_TRUE(espereEstadoGerenciador(paga.nsu, "CONFIRMADA"));

        FalhasGerenciadorSimulado f;
        f.resposta = c.falha;
        falhasGerenciador(f);
        const qsizetype ncns = linhas(jornal).filter("REQUISICAO NCN").size();
        const qsizetype perguntas = operador_.pedidos().size();
        operador_.responda(mrOk);  // the reply is refused
        if (c.desfeita) espereDialogo("ATENÇÃO");  // the transaction cancelled automatically
        operador_.responda(mrOk);  // the payment line's message
        const int cupom = abraCupom();
        const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardCredito);
        EXPECT_FALSE(v.aprovado);
        EXPECT_EQ(v.codigo, ResultadoTEFDiscada::RespostaInvalida);
        const TransacaoGerenciadorSimulado nova = transacoesGerenciador().last();
        EXPECT_NE(nova.nsu, paga.nsu);
        if (c.desfeita) {
            EXPECT_EQ(operador_.pedidos().value(perguntas).texto, TEFDisc_MensagemErro(3));
            EXPECT_TRUE(espereEstadoGerenciador(nova.nsu, "DESFEITA"));
        } else {
            EXPECT_EQ(operador_.pedidos().value(perguntas).texto,
                      "ATENÇÃO\rA resposta do gerenciador padrão traz o NSU " + paga.nsu +
                          ", de uma transação já confirmada neste caixa: não é o pagamento desta venda.\rVerifique no "
                          "gerenciador padrão se ficou transação pendente!");
            EXPECT_EQ(linhas(jornal).filter("REQUISICAO NCN").size(), ncns) << "no undo names a paid transaction";
        }
        EXPECT_TRUE(espereEstadoGerenciador(paga.nsu, "CONFIRMADA"));
        EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
        EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.IMP", "*.TEF"}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001")));
        QString retorno;
        ImpFiscal_CancelaCupom(1, false, retorno);
    }
}

// A manager that writes its reply into the file in pieces, pausing before and after the status
// line: the reply is taken once whole, approved with its own NSU, nothing refused or undone.
TEST_F(TEFDiscada, AReplyWrittenInPiecesIsTakenOnceWhole) {
    const QString jornal = caminho(pastaGerenciador(), "JORNAL.TXT");
    for (const char* cortes : {"ANTES", "DEPOIS", "ANTES,DEPOIS"}) {
        SCOPED_TRACE(cortes);
        FalhasGerenciadorSimulado f;
        f.resposta = "EM_PARTES";
        f.cortes = cortes;
        f.pausaPartesMs = 700;
        falhasGerenciador(f);
        const qsizetype partidas = linhas(jornal).filter("RESPOSTA EM PARTES").size();
        const int cupom = abraCupom();
        const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardCredito);
        ASSERT_TRUE(v.aprovado) << v.codigo;
        EXPECT_TRUE(operador_.pedidos().isEmpty()) << operador_.pedidos().value(0).texto.toStdString();
        EXPECT_EQ(linhas(jornal).filter("RESPOSTA EM PARTES").size(), partidas + 1);
        const TransacaoGerenciadorSimulado t = transacoesGerenciador().last();
        EXPECT_EQ(v.nsu, t.nsu);
        EXPECT_EQ(t.estado, "PENDENTE");
        fecheCupom({{"REDECARD CREDITO", "20,00"}});
        EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
        EXPECT_TRUE(espereEstadoGerenciador(t.nsu, "CONFIRMADA"));
    }
}

// A reply that stops for good right after its status line approves a transaction it does not
// name: no undo goes out with an empty network and NSU; the operator is told, and the reply stays
// for the recovery.
TEST_F(TEFDiscada, AnApprovalCutBeforeItsNSUIsNeverUndoneAnonymously) {
    FalhasGerenciadorSimulado f;
    f.resposta = "CORTADA_APOS_STATUS";
    falhasGerenciador(f);
    operador_.responda(mrOk).responda(mrOk).responda(mrOk);
    const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardCredito);
    EXPECT_FALSE(v.aprovado);
    EXPECT_EQ(v.codigo, ResultadoTEFDiscada::RespostaInvalida);
    ASSERT_GE(operador_.pedidos().size(), 3);
    EXPECT_EQ(operador_.pedidos()[0].texto, TEFDisc_MensagemErro(3));
    EXPECT_EQ(operador_.pedidos()[1].texto.toStdString(),
              "ATENÇÃO\rA resposta do gerenciador padrão veio incompleta: aprova uma transação sem dizer a sua rede e o "
              "seu NSU, e o caixa não pode desfazê-la.\rVerifique no gerenciador padrão se ficou transação pendente!");
    const QStringList jornal = linhas(caminho(pastaGerenciador(), "JORNAL.TXT"));
    EXPECT_TRUE(jornal.filter("REQUISICAO NCN").isEmpty()) << jornal.join('\n').toStdString();
    EXPECT_EQ(transacoesGerenciador().last().estado, "PENDENTE");
    EXPECT_TRUE(QFile::exists(caminho(resp(), "INTPOS.001"))) << "kept for the recovery";
    QString retorno;
    ImpFiscal_CancelaCupom(1, false, retorno);
}

TEST_F(TEFDiscada, ALeftoverApprovalWithZeroPaddedStatusIsUndoneBeforeTheNextSale) {
    for (const char* status : {"0", "00", "000"}) {
        SCOPED_TRACE(status);
        RoteiroGerenciadorSimulado r;
        r.statusAprovado = status;
        roteiroGerenciador(r);
        const int cupom = abraCupom();
        const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardCredito);
        ASSERT_TRUE(v.aprovado);
        // The sale never reached its coupon; the next one finds the approval in the folder.
        espereDialogo("ATENÇÃO");
        TEFDisc_RecupereTodosPendentes();
        EXPECT_TRUE(espereEstadoGerenciador(v.nsu, "DESFEITA"));
        EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
        QString retorno;
        ImpFiscal_CancelaCupom(1, false, retorno);
    }
}

// A manager that writes the reply of a confirmed sale again once the till cleared its folder: the
// next sale and the next start recognise it by its identification and leave it alone, with no
// undo and no notice of a cancelled transaction.
TEST_F(TEFDiscada, AReplyRepeatedAfterItsConfirmationIsLeftAlone) {
    FalhasGerenciadorSimulado f;
    f.repeteConfirmada = true;
    falhasGerenciador(f);
    const QString jornal = caminho(pastaGerenciador(), "JORNAL.TXT");
    const auto espereRepetida = [&](const QString& nsu) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (!linhas(jornal).filter("RESPOSTA REPETIDA nsu=" + nsu).isEmpty() &&
                QFile::exists(caminho(resp(), "INTPOS.001")))
                return true;
            QThread::msleep(10);
        }
        return false;
    };
    QStringList confirmadas;
    for (const char* depois : {"the next sale", "the next start"}) {
        SCOPED_TRACE(depois);
        const int cupom = abraCupom();
        const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardDebito);
        ASSERT_TRUE(v.aprovado) << v.codigo;
        fecheCupom({{"REDECARD DEBITO", "20,00"}});
        ASSERT_TRUE(FinalizeTransacoesCartao(cupom));
        ASSERT_TRUE(espereEstadoGerenciador(v.nsu, "CONFIRMADA"));
        confirmadas << v.nsu;
        ASSERT_TRUE(espereRepetida(v.nsu));
        if (QString::fromLatin1(depois) == "the next start") {
            TEFDisc_RecupereTodosPendentes();
        } else {
            const int outro = abraCupom();
            const ResultadoCartaoTEF w = venda(outro, FormaTef::RedecardDebito);
            ASSERT_TRUE(w.aprovado) << w.codigo;
            EXPECT_NE(w.nsu, v.nsu);
            fecheCupom({{"REDECARD DEBITO", "20,00"}});
            ASSERT_TRUE(FinalizeTransacoesCartao(outro));
            ASSERT_TRUE(espereEstadoGerenciador(w.nsu, "CONFIRMADA"));
            confirmadas << w.nsu;
            ASSERT_TRUE(espereRepetida(w.nsu));
        }
    }
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001"))) << "the repeated reply is cleared away";
    EXPECT_TRUE(linhas(jornal).filter("REQUISICAO NCN").isEmpty()) << linhas(jornal).join('\n').toStdString();
    for (const QString& nsu : confirmadas) EXPECT_TRUE(espereEstadoGerenciador(nsu, "CONFIRMADA")) << nsu.toStdString();
}

TEST_F(TEFDiscada, ASaleThatFailsAfterItsApprovalIsNotConfirmed) {
    const ResultadoCartaoTEF v = venda(abraCupom(), FormaTef::RedecardDebito);
    ASSERT_TRUE(v.aprovado);
    espereDialogo("ATENÇÃO");
    DesfacaTransacoesCartao(v);
    EXPECT_TRUE(espereEstadoGerenciador(v.nsu, "DESFEITA"));
}

// The receipt of an approved sale that the printer could not print after the coupon: the operator
// is asked whether to try again. Declined, the transaction is not confirmed (the manager undoes
// it) and the lines are not all settled; a reprint that goes through confirms it.
TEST_F(TEFDiscada, AReceiptNotPrintedWhoseReprintTheOperatorDeclinedIsNotConfirmed) {
    struct Caso {
        const char* nome;
        QList<int> respostas;  // to "try again?", in order
        bool conserta;         // the printer works again before the last answer
        const char* estado;    // at the manager
    };
    const Caso casos[] = {
        {"reprint declined", {mrNo}, false, "DESFEITA"},
        {"reprint failed, then declined", {mrYes, mrNo}, false, "DESFEITA"},
        {"reprint that goes through", {mrYes}, true, "CONFIRMADA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int cupom = abraCupom();
        const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardCredito);
        ASSERT_TRUE(v.aprovado) << v.codigo;
        fecheCupom({{"REDECARD CREDITO", "20,00"}});
        ConfiguracaoFalhasECF semPapel;
        semPapel.fimPapel = true;
        ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), semPapel));
        // The printer layer's notices: one for the receipt, three for a reprint on a printer
        // without paper (the voucher's closing and the report), one for the voucher's closing of
        // a reprint that goes through. The printer is mended before the last answer.
        const auto avisos = [&](int quantos, bool conserta) {
            for (int aviso = 1; aviso <= quantos; ++aviso)
                operador_.conduza(TfrmMyTimerDialogNome(), [conserta, ultimo = aviso == quantos](QDialog& d) {
                    EXPECT_TRUE(TextoDialogo(d).contains("COMANDO NÃO EXECUTADO!")) << TextoDialogo(d).toStdString();
                    if (conserta && ultimo) EXPECT_TRUE(GraveFalhasECF(PastaECFSimulado(), ConfiguracaoFalhasECF()));
                    return int(mrOk);
                });
        };
        for (qsizetype i = 0; i < c.respostas.size(); ++i) {
            avisos(i == 0 ? 1 : 3, c.conserta && i + 1 == c.respostas.size());
            operador_.responda(c.respostas[i]);
        }
        if (c.conserta) avisos(1, false);
        const bool confirmada = QString::fromLatin1(c.estado) == "CONFIRMADA";
        if (!confirmada)
            operador_.conduza(TfrmMyTimerDialogNome(), [&v](QDialog& d) {
                EXPECT_TRUE(TextoDialogo(d).startsWith("ÚLTIMA TRANSAÇÃO TEF CANCELADA AUTOMATICAMENTE"))
                    << TextoDialogo(d).toStdString();
                EXPECT_TRUE(TextoDialogo(d).contains("NSU: " + v.nsu));
                return int(mrOk);
            });
        const auto perguntas = [this] {
            return operador_.pedidos().size() == 0
                       ? 0
                       : int(std::count_if(operador_.pedidos().begin(), operador_.pedidos().end(), [](const auto& p) {
                             return p.texto.endsWith("Deseja tentar imprimir novamente?");
                         }));
        };
        const int perguntadas = perguntas();
        QList<QPair<int, QString>> nsus;
        EXPECT_EQ(FinalizeTransacoesCartao(cupom, &nsus), confirmada);
        EXPECT_EQ(perguntas() - perguntadas, c.respostas.size());
        EXPECT_EQ(nsus.isEmpty(), !confirmada);
        EXPECT_TRUE(espereEstadoGerenciador(v.nsu, c.estado));
        EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.NFO", "*.IMP", "*.TEF"}, QDir::Files).isEmpty());
        ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), ConfiguracaoFalhasECF()));
    }
}

// On an electronic-document till the card receipt goes to the receipt printer: one that takes no
// more bytes prints nothing, and its reprint fails the same way, each told to the operator, who
// declines at last: the card transaction is undone, never confirmed on a receipt not printed.
TEST_F(TEFDiscada, OnTheReceiptPrinterAReceiptNotTakenIsNotConfirmed) {
    const int cupom = abraCupom();
    const ResultadoCartaoTEF v = venda(cupom, FormaTef::RedecardCredito);
    ASSERT_TRUE(v.aprovado) << v.codigo;
    fecheCupom({{"REDECARD CREDITO", "20,00"}});
    PseudoTerminal impressora;
    ASSERT_TRUE(impressora.valido());
    impressora.encha();
    estacao_.escreva("IMPRESSORAS.INI", "CAIXA=" + impressora.dispositivo() + "\r\n");
    EstadoMain& e = frmMain();
    e.ModoDFeAtivo = true;
    e.ModeloImpressoraNF = 99;
    const int limite = TempoLimiteImpressoraNFMs();
    TempoLimiteImpressoraNFMs() = 300;
    const auto naoRecebeu = [](const QString& texto) {
        return texto.startsWith("ATENÇÃO\r\rA impressora não recebeu o comprovante");
    };
    operador_.responda(mrOk).responda(mrYes).responda(mrOk).responda(mrNo);
    operador_.conduza(TfrmMyTimerDialogNome(), [&v](QDialog& d) {
        EXPECT_TRUE(TextoDialogo(d).startsWith("ÚLTIMA TRANSAÇÃO TEF CANCELADA AUTOMATICAMENTE")) << TextoDialogo(d).toStdString();
        EXPECT_TRUE(TextoDialogo(d).contains("NSU: " + v.nsu));
        return int(mrOk);
    });
    const qsizetype antes = operador_.pedidos().size();
    EXPECT_FALSE(FinalizeTransacoesCartao(cupom));
    e.ModoDFeAtivo = false;
    e.ModeloImpressoraNF = 0;
    TempoLimiteImpressoraNFMs() = limite;
    const QList<PedidoOperador> pedidos = operador_.pedidos().mid(antes);
    EXPECT_EQ(std::count_if(pedidos.begin(), pedidos.end(), [&](const PedidoOperador& p) { return naoRecebeu(p.texto); }), 2);
    EXPECT_TRUE(espereEstadoGerenciador(v.nsu, "DESFEITA"));
}

TEST_F(TEFDiscada, ALineMovedToTheFormOfTheCardHasItsReceiptUnderThatForm) {
    const int cupom = abraCupom();
    const ResultadoCartaoTEF r = venda(cupom, FormaTef::RedecardDebito);
    ASSERT_TRUE(r.aprovado) << r.codigo;
    ASSERT_TRUE(TroqueFormaCartaoDiscado(2, FormaTef::RedecardCredito));
    EXPECT_EQ(linhas(caminho(PastaTEF(), "CUPOM.NFO")),
              (QStringList{QString::number(cupom), "þ2þþ" + QString::number(FormaTef::RedecardCredito) +
                                                       "þþREDECARD CREDITOþþ20,00þþ4þ"}));
    EXPECT_FALSE(TroqueFormaCartaoDiscado(3, FormaTef::RedecardCredito));
    fecheCupom({{"REDECARD CREDITO", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    EXPECT_TRUE(impresso().contains("COMPROVANTE CREDITO OU DEBITO"));
    EXPECT_TRUE(espereEstadoGerenciador(r.nsu, "CONFIRMADA"));
}

TEST_F(TEFDiscada, AConfirmationStartsWithoutTheCardListOfAnEarlierSale) {
    ASSERT_TRUE(QDir().mkpath(PastaTEF()));
    ASSERT_TRUE(GraveCupomNFO(QStringLiteral("41"), {LinhaCupomNFO{2, FormaTef::RedecardDebito, "REDECARD DEBITO",
                                                                   "20,00", 4}}));
    InicieTransacoesCartao();
    EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
    const int cupom = abraCupom();
    fecheCupom({{"DINHEIRO", "20,00"}});
    EXPECT_TRUE(FinalizeTransacoesCartao(cupom));
    EXPECT_FALSE(impresso().contains("COMPROVANTE CREDITO OU DEBITO"));
}

TEST_F(TEFDiscada, AnAdministrativeFunctionPrintsItsReceiptAndConfirms) {
    EXPECT_EQ(TEFDisc_FuncaoAdministrativa(PastaTEF(), req(), resp(), 2), ResultadoTEFDiscada::Ok);
    EXPECT_TRUE(impresso().contains("TESTE DE COMUNICACAO OK"));
    EXPECT_TRUE(espereEstadoGerenciador("000001", "CONFIRMADA"));
    EXPECT_FALSE(QFile::exists(caminho(resp(), "PENDENTE.IMP")));
}

TEST_F(TEFDiscada, ChequeConsultationCodes) {
    struct Caso {
        const char* codigo;
        const char* aviso;
        bool resultado;
    } casos[] = {{"P1", "Cheque OK!", true},
                 {"P2", "Cheque Sustado!", false},
                 {"R1", "Cheque OK Consta CCF/TecBan!", false},
                 {"R6", "CGC/CPF Inválido!", false}};
    for (const Caso& c : casos) {
        RoteiroGerenciadorSimulado r;
        r.codigoCheque = c.codigo;
        roteiroGerenciador(r);
        operador_.responda(mrOk).responda(mrOk);
        EXPECT_EQ(TEFDisc_ConsultaCheque(2, resp(), req(), PastaTEF(), {}, Valor()), c.resultado) << c.codigo;
        EXPECT_EQ(operador_.pedidos().value(operador_.pedidos().size() - 2).texto, QString::fromUtf8(c.aviso));
        EXPECT_EQ(operador_.pedidos().last().texto, "OK!");
    }
}

// A consultation takes only its own answer: a reply of another identification is discarded and
// the right one read, so no reply is left behind for the next exchange to take.
TEST_F(TEFDiscada, AChequeConsultationTakesOnlyTheReplyToItsRequest) {
    FalhasGerenciadorSimulado f;
    f.resposta = "ID_ERRADO";
    falhasGerenciador(f);
    RoteiroGerenciadorSimulado r;
    r.codigoCheque = "P2";
    roteiroGerenciador(r);
    operador_.responda(mrOk).responda(mrOk).responda(mrOk);
    EXPECT_FALSE(TEFDisc_ConsultaCheque(2, resp(), req(), PastaTEF(), {}, Valor()));
    ASSERT_EQ(operador_.pedidos().size(), 3);
    EXPECT_EQ(operador_.pedidos()[0].texto, QStringLiteral("Transação TEF recebida NÃO identificada!"));
    EXPECT_EQ(operador_.pedidos()[1].texto, QStringLiteral("Cheque Sustado!"));
    const QString jornal = caminho(pastaGerenciador(), "JORNAL.TXT");
    EXPECT_EQ(linhas(jornal).filter(QRegularExpression("RESPOSTA CHQ id=")).size(), 1) << "the right reply came";
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.001"))) << "and was read, not left behind";
}

TEST_F(TEFDiscada, MissingFoldersEndTheTransactionBeforeAnythingIsWritten) {
    QStringList comprovante;
    EXPECT_EQ(TEFDisc_Transacao({"CRT", "1", "1,00"}, PastaTEF(), caminho(estacao_.pasta(), "NADA/REQ"), comprovante, false,
                                "01", 1, resp()),
              ResultadoTEFDiscada::PastaInexistente);
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaPrograma, "TEF_ID.NUM")));
}

}  // namespace

namespace {

TEST_F(TEFDiscada, AStopOfTheProgramEndsTheWaitForAReplyThatNeverComes) {
    FalhasGerenciadorSimulado f;
    f.semResposta = true;
    falhasGerenciador(f);
    QTimer::singleShot(300, [] { SoliciteParada(); });
    QStringList comprovante;
    const int r = TEFDisc_Transacao({"CRT", "3", "1,00"}, PastaTEF(), req(), comprovante, false, "01", 2, resp());
    CanceleParada();
    EXPECT_EQ(r, ResultadoTEFDiscada::NaoRealizada);
    EXPECT_FALSE(QFile::exists(caminho(resp(), "INTPOS.STS")));
}

// The status the activity check left in the reply folder is no status of the sale's request: a
// manager that never takes the sale is told inactive, never waited on for a reply.
TEST_F(TEFDiscada, TheStatusOfAnEarlierRequestIsNotTheSalesStatus) {
    FalhasGerenciadorSimulado f;
    f.semStatus = "CRT";
    falhasGerenciador(f);
    ASSERT_TRUE(configuracaoTEF().Redecard.ativo);  // the activity check runs before the request
    // A bound for the fault only: should the wait take the old status, it never ends by itself.
    QTimer::singleShot(20000, [] { SoliciteParada(); });
    operador_.responda(mrOk);
    QStringList comprovante;
    const int r = TEFDisc_Transacao({"CRT", "3", "1,00"}, PastaTEF(), req(), comprovante, false, "01", 2, resp());
    CanceleParada();
    EXPECT_EQ(r, ResultadoTEFDiscada::GerenciadorInativo);
    EXPECT_EQ(operador_.pedidos().value(0).texto, QStringLiteral("ATENÇÃO\rO gerenciador padrão não está ativo."));
}

TEST_F(TEFDiscada, TheManagerProgramEndsInOrderOnSIGTERM) {
    // The till blocks the stop signals for itself; the program it starts inherits the mask.
    gerenciador_->pare();
    sigset_t conjunto, anterior;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &conjunto, &anterior);
    gerenciador_ = std::make_unique<ProgramaGerenciador>(pastaGerenciador(), req(), resp());
    pthread_sigmask(SIG_SETMASK, &anterior, nullptr);
    ASSERT_TRUE(gerenciador_->ativo());
    ASSERT_TRUE(QFile::exists(caminho(pastaGerenciador(), "GERENCIADOR.PID")));
    gerenciador_->pare();
    EXPECT_FALSE(gerenciador_->ativo());
    EXPECT_FALSE(QFile::exists(caminho(pastaGerenciador(), "GERENCIADOR.PID")));
    EXPECT_TRUE(linhas(caminho(pastaGerenciador(), "JORNAL.TXT")).last().endsWith(" FIM"));
}

}  // namespace
