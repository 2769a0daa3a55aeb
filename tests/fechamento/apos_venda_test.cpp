// The closing's after-sale records (cheques, card codes, customer balance, consumption indexes,
// the additional-data record), each once, and the cancelling of the last coupon giving every
// effect of the sale back once.
#include "fechamento_teste.h"
#include "../data/arquivos_falhos.h"
#include "support/bancos_servidor_teste.h"
#include "support/etapas_gravacao_teste.h"
#include "support/textos_teste.h"

#include "registry/cheques/arquivo_cheques.h"
#include "coupon/apos_venda.h"
#include "data/conexao.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_laterais.h"
#include "coupon/historico_ucf.h"
#include "coupon/cupom_sql.h"
#include "coupon/efeitos_estoque.h"
#include "coupon/grava_cupom.h"
#include "coupon/estado_cupom.h"
#include "coupon/fechamento_cupom.h"
#include "venda/recuperacao_venda.h"
#include "coupon/manutencao_cupom.h"
#include "common/codec.h"
#include "common/nota_no_disco.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/opcoes_retaguarda.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "common/texto.h"
#include "partners/exports/exportacao_terceiros.h"
#include "payment/comprovante_formas_pagamento.h"
#include "payment/pendentes_pos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "venda/passos_apos_venda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using teste::v;

const QString Fe(QChar(0xFE));

// A cheque entry's 15 fields, each wrapped in 0xFE.
QString textoCheque(const QString& valor) {
    QString t;
    for (const QString& c : {QStringLiteral("11144477735"), QStringLiteral("237"), QStringLiteral("1234"),
                             QStringLiteral("1234567"), QStringLiteral("456"), valor, QStringLiteral("JOSE DA SILVA"),
                             QStringLiteral("1133334444"), QStringLiteral("RUA A"), QStringLiteral("0000000000"),
                             QString(), QStringLiteral("ABC-1234"), QStringLiteral("0"), QString(), QStringLiteral("0")})
        t += Fe + c + Fe;
    return t;
}

// The opens of one file, as the kernel tells them (its closes are watched too, or two opens in a
// row would come as one).
class AberturasVistas {
public:
    explicit AberturasVistas(const QString& arquivo) : avisos_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(avisos_, 0);
        EXPECT_GE(inotify_add_watch(avisos_, QFile::encodeName(arquivo).constData(), IN_OPEN | IN_CLOSE), 0);
    }
    ~AberturasVistas() { close(avisos_); }
    AberturasVistas(const AberturasVistas&) = delete;
    AberturasVistas& operator=(const AberturasVistas&) = delete;
    // The opens since the last call.
    int novas() {
        int n = 0;
        alignas(inotify_event) char b[4096];
        for (ssize_t lidos; (lidos = read(avisos_, b, sizeof b)) > 0;)
            for (char* p = b; p < b + lidos; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++n;
        return n;
    }

private:
    int avisos_;
};

class AposVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        if (HasFatalFailure()) return;
        estadoCupom().ControleSaldoClientes = true;
        // The customers' balances as the customers area would keep them.
        instaleAtualizacaoSaldoCliente([this](int32_t cliente, int sinal, Valor valor) {
            saldos[cliente] += sinal > 0 ? valor : -valor;
            ++movimentosSaldo;
            return true;
        });
        // What the payment screen would hand over besides its lines: a cheque, a card code.
        servicosVendas().FecheCupom = [this] {
            EtapasFechamento e = EtapasFechamentoDaTela(tela());
            const auto dados = e.dadosAposVenda;
            e.dadosAposVenda = [this, dados] {
                DadosAposVenda d = dados();
                d.cheques << extras.cheques;
                for (int k = 0; k < 4; ++k)
                    if (!extras.cartoes[size_t(k)].isEmpty()) d.cartoes[size_t(k)] = extras.cartoes[size_t(k)];
                d.valorDadosAdicionais = extras.valorDadosAdicionais;
                return d;
            };
            return FecheCupom(&tela(), tela().documento(), e);
        };
    }
    void TearDown() override {
        TfrmExportacaoDeDadosSistemaTerceiro::configuracao() = TfrmExportacaoDeDadosSistemaTerceiro::Configuracao();
        instaleAtualizacaoSaldoCliente(nullptr);
        FechamentoTeste::TearDown();
    }
    // The station's file for the outside management system written into a folder of the test's
    // own, the export switched off again at the test's end.
    QDir pastaExportacao() {
        pastaExportacao_.emplace();
        EXPECT_TRUE(pastaExportacao_->isValid());
        exporteEm(pastaExportacao_->path());
        return QDir(pastaExportacao_->path());
    }
    std::optional<QTemporaryDir> pastaExportacao_;
    // The station's file for the outside management system written into the folder.
    static void exporteEm(const QString& pasta) {
        TfrmExportacaoDeDadosSistemaTerceiro::Configuracao& c = TfrmExportacaoDeDadosSistemaTerceiro::configuracao();
        c.IntegracaoTerceirosAtiva = true;
        c.TipoIntegracaoTerceiros = 1;
        c.PastaExportacaoTerceiros = pasta + '/';
    }

    struct Efeitos {
        Valor encerrante, estoque, saldo;
        int cheques = 0;
        bool operator==(const Efeitos&) const = default;
        friend void PrintTo(const Efeitos& e, std::ostream* os) {
            *os << "encerrante " << qPrintable(ValorToTexto(e.encerrante)) << ", estoque "
                << qPrintable(ValorToTexto(e.estoque)) << ", saldo " << qPrintable(ValorToTexto(e.saldo)) << ", cheques "
                << e.cheques;
        }
    };
    Efeitos efeitos(int32_t chave) {
        Efeitos e;
        RegBico bico;
        if (ReturnBico_ByIndex(1, bico)) e.encerrante = bico.leia<"EncerranteAtual">();
        RegProduto produto;
        if (ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto))
            e.estoque = produto.leia<"ESTOQUEATUAL">();
        e.saldo = saldos[ClienteDemo];
        e.cheques = chave > 0 ? int(ChequesDoDocumento(chave).size()) : 0;
        return e;
    }
    // The DADOS_ADICIONAIS of the coupon's payment row.
    QString dadosPagamento(int32_t chave, int seq) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("SELECT DADOS_ADICIONAIS FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K AND SEQ = :S");
        q->parametro("K", chave);
        q->parametro("S", seq);
        if (!q->abra() || q->eof()) return QStringLiteral("(sem linha)");
        return q->campo("DADOS_ADICIONAIS").texto().trimmed();
    }

    static constexpr int32_t ClienteDemo = 7;
    std::map<int32_t, Valor> saldos;
    int movimentosSaldo = 0;
    DadosAposVenda extras;
};

}  // namespace

TEST_F(AposVenda, TheAfterSaleRecordsAreLeftOnceAndTheNoteGoesWithTheSale) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    extras.cheques << ChequeDaVenda{1, 2, turno_, 0, QString(), textoCheque(ValorToTexto(v("5,00")))};
    extras.cartoes[1] = QStringLiteral("AUT123");
    extras.valorDadosAdicionais = 4321;
    F11({{"1", "5"}, {"3", ValorToTexto(subTotal - v("5,00"))}});
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);

    EXPECT_EQ(ChequesDoDocumento(chave).size(), 1);
    EXPECT_EQ(dadosPagamento(chave, 2), "AUT123");
    // Only a card line takes a code.
    EXPECT_EQ(dadosPagamento(chave, 1), "");
    RegCupomDA da;
    ASSERT_TRUE(ReturnCupomDadosAdicionais(chave, da));
    EXPECT_EQ(da.leia<"VALE_RECEBIDO">(), 4321);
    EXPECT_FALSE(ExisteNotaAposVenda());

    // The same steps run again for the coupon (a closing finished by the recovery) add nothing.
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    ASSERT_TRUE(GraveNotaAposVenda(extras));
    RegistreAposVenda(c, {});
    EXPECT_EQ(ChequesDoDocumento(chave).size(), 1);
    ApagueNotaAposVenda();
}

// The note's sync runs while the store writes its rows, and the note is on the disk before they
// commit: a power cut that leaves the sale stored finds the note of the sale.
TEST_F(AposVenda, TheNoteIsOnTheDiskBeforeTheStoreCommits) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    extras.valorDadosAdicionais = 77;
    std::vector<std::pair<std::string, bool>> linhas;  // each row step and whether the sync was pending
    instalePassoLinhasCupom([&](const char* passo) { linhas.emplace_back(passo, SincronizacaoNotaPendente()); });
    F11({{"3", ValorToTexto(subTotal)}});
    instalePassoLinhasCupom(nullptr);
    ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back().first, "linha.confirmacao");
    EXPECT_FALSE(linhas.back().second);
    EXPECT_FALSE(SincronizacaoNotaPendente());
    EXPECT_FALSE(ExisteNotaAposVenda());
}

// The closing's step that makes the screen ready for the next sale before the screen is free leaves
// the open document's rows to the closing, which takes them away itself (in the store's commit, or
// once the coupon's files are on the disk): no deletion of its own, each a transaction and a
// commit the operator waits for. The sales menu's own new sale still deletes them.
TEST_F(AposVenda, TheClosingsNewSaleStepLeavesTheOpenDocumentToTheClosing) {
    const auto linhasAbertas = [] {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("SELECT (SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = :K) + "
                     "(SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K) AS N FROM RDB$DATABASE");
        q->parametro("K", ChaveDocumentoAberto());
        return q->abra() && !q->eof() ? int(q->campo("N").valor().parteInteira()) : -1;
    };
    // A whole closing leaves none.
    vendaItens();
    ASSERT_GT(linhasAbertas(), 1);
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"3", ValorToTexto(subTotal)}});
    ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
    EXPECT_EQ(linhasAbertas(), 0);
    // The step alone.
    vendaItens();
    const int abertas = linhasAbertas();
    ASSERT_GT(abertas, 1);
    EtapasFechamentoDaTela(tela()).prepareNovaVenda();
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0) << "the screen is ready for the next sale";
    EXPECT_EQ(linhasAbertas(), abertas);
    tela().PrepareNovaVenda();
    EXPECT_EQ(linhasAbertas(), 0);
}

// The store of a sale takes the write transaction started ahead for an item; once the screen waits
// for the next sale one is started again, so that sale's first item starts none for its look and
// its row, as a later item does.
TEST_F(AposVenda, AfterAClosingTheNextSalesFirstItemFindsATransactionStartedAhead) {
    vendaItens();
    QCoreApplication::processEvents();
    ASSERT_TRUE(TransacaoItemAdiantada());
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"3", ValorToTexto(subTotal)}});
    ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TransacaoItemAdiantada());
}

// The file for the station's outside management system is nothing the operator waits for: made
// from what the sale's rows were stored with, it is handed to its own thread before the after-sale
// steps and the screen's freeing, and holds what a read of the stored sale gives. A till stopped
// after that and before the note goes writes it again at the next start: the same file, once.
TEST_F(AposVenda, TheOutsideSystemsFileIsMadeFromTheStoredRowsBeforeTheScreenIsFreeAndAStopLeavesItOnce) {
    using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;
    const QDir lg = pastaExportacao();
    const auto arquivo = [](int32_t coo) { return Exportacao::NomeArquivo(coo, frmMain().NumeroPDV); };
    const auto lidas = [&](int32_t coo) {
        QStringList linhas;
        EXPECT_TRUE(CarregueArquivoTexto(lg.filePath(arquivo(coo)), linhas));
        linhas.removeAll(QString());
        return linhas;
    };
    // A whole closing: the file handed over before the screen is free.
    vendaItens();
    Valor subTotal = tela().SubTotal();
    int32_t coo = cooAtual();
    QStringList passos;
    instalePassoFechamento([&](const char* p) { passos << QString::fromLatin1(p); });
    F11({{"3", ValorToTexto(subTotal)}});
    instalePassoFechamento(nullptr);
    int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    ASSERT_TRUE(passos.contains(QStringLiteral("exportacao"))) << passos.join(u',').toStdString();
    EXPECT_LT(passos.indexOf(QStringLiteral("gravado")), passos.indexOf(QStringLiteral("exportacao")));
    EXPECT_LT(passos.indexOf(QStringLiteral("exportacao")), passos.indexOf(QStringLiteral("tela livre")));
    EXPECT_EQ(lg.entryList(QDir::Files), QStringList{arquivo(coo)});
    QString nome;
    QStringList esperadas;
    ASSERT_TRUE(Exportacao::MonteArquivoCupom(chave, nome, esperadas));
    EXPECT_EQ(nome, arquivo(coo));
    EXPECT_EQ(lidas(coo), esperadas);
    // A closing stopped once the screen is free: the next start finds the file as it would write
    // it, and leaves it.
    vendaItens();
    subTotal = tela().SubTotal();
    coo = cooAtual();
    instalePassoFechamento([](const char* p) {
        if (QByteArray(p) == "tela livre") throw std::runtime_error("parada após a tela livre");
    });
    F11({{"3", ValorToTexto(subTotal)}}, [&] {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
    });
    instalePassoFechamento(nullptr);
    chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    ASSERT_EQ(ChaveNotaAposVenda(), chave);
    DocumentoEmMemoria d;
    RecupereCupomAberto(d);
    EXPECT_FALSE(ExisteNotaAposVenda());
    EXPECT_EQ(lg.entryList(QDir::Files), (QStringList{arquivo(coo - 1), arquivo(coo)}));
    ASSERT_TRUE(Exportacao::MonteArquivoCupom(chave, nome, esperadas));
    EXPECT_EQ(lidas(coo), esperadas);
}

// The outside system's file is made from the sale's committed rows without a transaction of its
// own for each of its reads: from the screen being free to the closing's end no transaction of
// the server database starts, and the file holds the sale's items and payment.
TEST_F(AposVenda, TheOutsideSystemsFileReadsTheSaleInTheReadingTransaction) {
    using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;
    const QDir lg = pastaExportacao();
    const auto proximaTransacao = ProximaTransacaoDoServidorTeste;
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    const int itens = int(tela().lista().ReturnLinhaUltimoItem());
    int64_t antes = -1, depois = -1;
    instalePassoFechamento([&](const char* p) {
        if (QByteArray(p) == "tela livre") antes = proximaTransacao();
        if (QByteArray(p) == "buffer itens") depois = proximaTransacao();
    });
    F11({{"3", ValorToTexto(subTotal)}});
    instalePassoFechamento(nullptr);
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    ASSERT_GT(antes, 0);
    EXPECT_EQ(depois - antes, 1) << "transactions besides the reading's";
    QStringList linhas, esperadas;
    ASSERT_TRUE(CarregueArquivoTexto(lg.filePath(Exportacao::NomeArquivo(coo, frmMain().NumeroPDV)), linhas));
    QString nome;
    ASSERT_TRUE(Exportacao::MonteArquivoCupom(chave, nome, esperadas));
    linhas.removeAll(QString());
    EXPECT_EQ(linhas, esperadas);
    EXPECT_EQ(linhas.size(), itens + 1) << "an item line each and the payment's";
}

// The outside system's file goes to the disk on a thread of its own, beside the record files, and
// it is there under its name before the note that would write it again goes; the sale's own
// record files are synced on theirs.
TEST_F(AposVenda, TheOutsideSystemsFileGoesToTheDiskBesideTheRecordFilesBeforeTheNoteGoes) {
    using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;
    const QDir lg = pastaExportacao();
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    const QString arquivo = Exportacao::NomeArquivo(coo, frmMain().NumeroPDV);
    const uint64_t gravacoes = Exportacao::GravacaoAdiada::GravacoesAdiante();
    const uint64_t sincronias = SincroniaArquivosEmCurso::SincroniasFeitasAdiante();
    QStringList antesDaNota{QStringLiteral("(passo não visto)")};
    bool notaNoLugar = false;
    uint64_t gravacoesAntesDaNota = 0, sincroniasAntesDaNota = 0;
    instalePassoFechamento([&](const char* p) {
        if (QByteArray(p) != "buffer cabecalho") return;
        antesDaNota = lg.entryList(QDir::Files);
        notaNoLugar = ExisteNotaAposVenda();
        gravacoesAntesDaNota = Exportacao::GravacaoAdiada::GravacoesAdiante() - gravacoes;
        sincroniasAntesDaNota = SincroniaArquivosEmCurso::SincroniasFeitasAdiante() - sincronias;
    });
    F11({{"3", ValorToTexto(subTotal)}});
    instalePassoFechamento(nullptr);
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    EXPECT_TRUE(notaNoLugar);
    EXPECT_FALSE(ExisteNotaAposVenda());
    EXPECT_EQ(antesDaNota, QStringList{arquivo});
    EXPECT_EQ(gravacoesAntesDaNota, 1u) << "the file written on the closing's thread";
    // the items', the header's and its two indexes' files at least
    EXPECT_GE(sincroniasAntesDaNota, 4u);
    QStringList linhas, esperadas;
    ASSERT_TRUE(CarregueArquivoTexto(lg.filePath(arquivo), linhas));
    QString nome;
    ASSERT_TRUE(Exportacao::MonteArquivoCupom(chave, nome, esperadas));
    linhas.removeAll(QString());
    EXPECT_EQ(linhas, esperadas);
}

// A sale that moves no customer's balance leaves the customers' file alone: nothing of it is
// written or synced by the closing; a credit sale's balance still reaches the disk with it.
TEST_F(AposVenda, ASaleThatMovesNoBalanceSyncsNoCustomersFile) {
    // The customers area's own balances, as the program keeps them, in a customers' file.
    instaleAtualizacaoSaldoCliente(nullptr);
    {
        QFile clientes(frmMain().PastaDados + QStringLiteral("CLIENTES.DAT"));
        ASSERT_TRUE(clientes.open(QIODevice::WriteOnly));
    }
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    QStringList feitas;
    {
        AcessoArquivosFalhos contador;
        F11({{"3", ValorToTexto(subTotal)}});
        feitas = contador.escritasESincronizacoes;
    }
    ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
    EXPECT_TRUE(feitas.contains(QStringLiteral("sincroniza CUPOM.DAT"))) << feitas.join(", ").toStdString();
    EXPECT_FALSE(feitas.filter(QStringLiteral("CLIENTES.DAT")).size()) << feitas.join(", ").toStdString();
}

// A sale's cash entry is put in with its rows and commits with them: the store takes no
// transaction of the server database but its rows' own, and the shift has the entry of the
// coupon's total.
TEST_F(AposVenda, TheCashEntryCommitsWithTheCouponsRows) {
    const auto proximaTransacao = ProximaTransacaoDoServidorTeste;
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    int64_t antes = -1, depois = -1;
    instalePassoFechamento([&](const char* p) {
        if (QByteArray(p) == "pagamento") antes = proximaTransacao();
        if (QByteArray(p) == "gravado") depois = proximaTransacao();
    });
    F11({{"3", ValorToTexto(subTotal)}});
    instalePassoFechamento(nullptr);
    ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.valorLancamento, r.total);
    ASSERT_GT(antes, 0);
    // The store's transaction was started ahead, after the last item: none but the reading's.
    EXPECT_EQ(depois - antes, 1) << "transactions besides the store's";
}

// The after-sale receipts read the stored coupon back only when a step asks for it: none on a
// station that prints no payment forms receipt and lists no handheld terminal's coupons, once for
// both when both are on.
TEST_F(AposVenda, TheStoredCouponIsReadBackOnlyForAReceiptStepThatNeedsItAndOnce) {
    int leituras = 0;
    bool noPasso = false;
    instaleObservadorPlanos([&](const QString& sql, const QString&) {
        if (noPasso && sql.contains(QLatin1String("FROM CUPOM_MAIN WHERE INDEXFIELD = :K"))) ++leituras;
    });
    const auto feche = [&] {
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        leituras = 0;
        instalePassoFechamento([&](const char* p) {
            if (QByteArray(p) == "lumbrex") noPasso = true;
            if (QByteArray(p) == "comprovantes") noPasso = false;
        });
        F11({{"1", ValorToTexto(subTotal)}});
        instalePassoFechamento(nullptr);
        noPasso = false;
        EXPECT_GT(confiraVendaGravada(coo, subTotal), 0);
    };
    feche();
    EXPECT_EQ(leituras, 0) << "the stored coupon read for steps that are off";
    // The receipt without its question (cash, back-office code 1, listed) and the handheld
    // terminals' placeholder forms.
    const QString pastaDados = frmMain().PastaDados;
    ASSERT_TRUE(GraveArquivoTexto(pastaDados + "WC6169060.PEMU", QStringLiteral("T\r\n\xFE" "1\xFE")));
    ASSERT_TRUE(GraveArquivoTexto(pastaDados + "WC6169779.PEMU",
                                  QStringLiteral("VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902")));
    feche();
    QFile::remove(pastaDados + "WC6169060.PEMU");
    QFile::remove(pastaDados + "WC6169779.PEMU");
    instaleObservadorPlanos(nullptr);
    EXPECT_EQ(leituras, 1) << "the stored coupon read again for the second step";
}

// The general options are read once in a closing: the payment reads them and the receipts' step
// of the same sale takes them from there; the handheld terminals' list takes the forms, key and
// till of the stored header the closing holds, with no read back of the coupon.
TEST_F(AposVenda, TheClosingReadsTheGeneralOptionsOnceAndListsTheHandheldCouponFromItsStoredHeader) {
    // The terminals' waiting list as the schema makes it.
    for (const Passo& p : TBDVersion::Passos())
        for (const ItemPasso& i : p.itens)
            if (p.banco == BancoEsquema::Servidor && i.tabela && i.tabela->def &&
                i.tabela->def->nome == QLatin1String("VERUZID_PGCF_PEND")) {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
                break;
            }
    // The cash form is the debit placeholder: the sale paid in cash waits for its terminal.
    RegFormaPagamento dinheiro;
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigo(1, dinheiro));
    ASSERT_GT(dinheiro.leia<"CODIGOPEMU">(), 0);
    const QString arquivo = frmMain().PastaDados + "WC6169779.PEMU";
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169779.PEMU"), arquivo,
                                   {QStringLiteral("VERUZID_PGTOCUPOM_DEBITO=") + QString::number(dinheiro.leia<"CODIGOPEMU">())}));
    // The file's opens (every read opens it).
    std::optional<AberturasVistas> vistas;
    vistas.emplace(arquivo);
    ASSERT_FALSE(HasFailure());
    const auto aberturas = [&vistas] { return vistas->novas(); };
    ASSERT_TRUE(LeiaOpcoesPendentesPOS(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"))).ativa());
    const int porLeitura = aberturas();
    ASSERT_GT(porLeitura, 0);
    int leiturasCupom = 0;
    bool noPasso = false;
    instaleObservadorPlanos([&](const QString& sql, const QString&) {
        if (noPasso && sql.contains(QLatin1String("FROM CUPOM_MAIN WHERE INDEXFIELD = :K"))) ++leiturasCupom;
    });
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    instalePassoFechamento([&](const char* p) {
        if (QByteArray(p) == "lumbrex") noPasso = true;
        if (QByteArray(p) == "comprovantes") noPasso = false;
    });
    aberturas();
    F11({{"1", ValorToTexto(subTotal)}});
    const int noFechamento = aberturas();
    instalePassoFechamento(nullptr);
    instaleObservadorPlanos(nullptr);
    vistas.reset();
    QFile::remove(arquivo);
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(noFechamento, porLeitura) << "the general options read more than once in the closing";
    EXPECT_EQ(leiturasCupom, 0) << "the stored coupon read back for the handheld terminals' list";
    RegCupom gravado;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, gravado));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("SELECT INDEXFIELD, COD_CAIXA FROM VERUZID_PGCF_PEND")),
              QStringList{QString::number(chave) + '|' + QString::number(gravado.leia<"COD_CAIXA">())});
}

// The coupon's record files go to the disk while the after-sale steps run, and are there before
// the closing takes away the note that brings a stopped till back to them: each synced after its
// last write, the note still in place. A sync that fails leaves the note and the stored sale: the
// next closing syncs the files first (refused while it cannot), or the recovery completes them.
TEST_F(AposVenda, TheCouponsFilesAreOnTheDiskBeforeTheNoteGoes) {
    const char* const arquivos[] = {"CUPOM_PRODUTOS.DAT", "CUPOM.DAT", "CUPOM.IDX", "CUPOM.DTM"};
    {
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        AcessoArquivosFalhos contador;
        QStringList antesDaNota;
        bool notaNoLugar = false;
        instalePassoFechamento([&](const char* p) {
            if (QByteArray(p) != "buffer cabecalho") return;
            antesDaNota = contador.escritasESincronizacoes;
            notaNoLugar = ExisteNotaAposVenda();
        });
        F11({{"3", ValorToTexto(subTotal)}});
        instalePassoFechamento(nullptr);
        ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
        EXPECT_TRUE(notaNoLugar);
        EXPECT_FALSE(ExisteNotaAposVenda());
        for (const char* arquivo : arquivos) {
            SCOPED_TRACE(arquivo);
            const QString grava = QStringLiteral("grava ") + arquivo, sincroniza = QStringLiteral("sincroniza ") + arquivo;
            ASSERT_GT(antesDaNota.lastIndexOf(grava), -1) << antesDaNota.join(", ").toStdString();
            EXPECT_EQ(antesDaNota.count(sincroniza), 1) << antesDaNota.join(", ").toStdString();
            EXPECT_GT(antesDaNota.lastIndexOf(sincroniza), antesDaNota.lastIndexOf(grava));
        }
    }
    // The closing's road: the next sale is refused while the files still cannot be synced, and
    // closed once they are; the recovery's road: at the next start, as the note says.
    for (const bool recuperacao : {false, true}) {
        SCOPED_TRACE(recuperacao ? "recovery" : "next sale");
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        std::optional<AcessoArquivosFalhos> falhos;
        falhos.emplace();
        falhos->nomesSemSincronia = {QStringLiteral("CUPOM.DAT")};
        F11({{"3", ValorToTexto(subTotal)}}, [&] {
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
        });
        const RetratoCupons antes = retrate(coo);
        ASSERT_EQ(antes.gravados, 1);
        EXPECT_TRUE(ExisteNotaAposVenda());
        EXPECT_EQ(ChaveNotaAposVenda(), antes.chave);
        if (recuperacao) {
            falhos.reset();
            DocumentoEmMemoria d;
            EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Armazenado);
            EXPECT_EQ(confiraVendaGravada(coo, subTotal), antes.chave);
            EXPECT_FALSE(ExisteNotaAposVenda());
            EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Nenhum);
            continue;
        }
        vendaItens();
        const Valor outroTotal = tela().SubTotal();
        const int32_t outro = cooAtual();
        QString aviso;
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
            aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
        tecla(Qt::Key_F11);
        EXPECT_EQ(aviso, QStringLiteral("Erro em disco ao gravar os arquivos do cupom fiscal anterior! Verifique o disco "
                                        "e finalize o cupom fiscal novamente."));
        EXPECT_EQ(ChaveNotaAposVenda(), antes.chave);
        EXPECT_EQ(retrate(outro).gravados, 0);
        falhos.reset();
        F11({{"3", ValorToTexto(outroTotal)}});
        EXPECT_GT(confiraVendaGravada(outro, outroTotal), 0);
        EXPECT_EQ(retrate(coo).registrosDAT, 1);
        EXPECT_FALSE(ExisteNotaAposVenda());
    }

    // A closing that leaves the sale in its buffer (no screen made ready) is tried again on the
    // same sale: its store alone, after its own note, so the customer's balance moves once. (The
    // recovery above left the earlier files for the next closing to sync.)
    ASSERT_TRUE(SincronizeArquivosCupomFalhos());
    const auto fecheNaTela = servicosVendas().FecheCupom;
    servicosVendas().FecheCupom = [this] {
        EtapasFechamento e = EtapasFechamentoDaTela(tela());
        e.prepareNovaVenda = nullptr;
        return FecheCupom(&tela(), tela().documento(), e);
    };
    tela().ClienteSelected = true;
    tela().ClienteVenda.grave<"INDEXFIELD">(ClienteDemo);
    tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
    tela().ClienteVenda.grave<"LIMITE">(v("10000,00"));
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    const Valor saldoAntes = saldos[ClienteDemo];
    {
        AcessoArquivosFalhos falhos;
        falhos.nomesSemSincronia = {QStringLiteral("CUPOM.DAT")};
        F11({{"5", ValorToTexto(subTotal)}}, [&] {
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
        });
    }
    ASSERT_EQ(retrate(coo).gravados, 1);
    EXPECT_EQ(saldos[ClienteDemo], saldoAntes - subTotal);
    tecla(Qt::Key_F11);
    servicosVendas().FecheCupom = fecheNaTela;
    EXPECT_GT(confiraVendaGravada(coo, subTotal), 0);
    EXPECT_EQ(saldos[ClienteDemo], saldoAntes - subTotal);
    EXPECT_FALSE(ExisteNotaAposVenda());
}

// A sale whose record files could not be synced, then the next sale rung up, then a power cut
// that takes the earlier sale's items from CUPOM_PRODUTOS.DAT: the next start completes that sale
// from its rows (as its note says) before it looks at the sale still open.
TEST_F(AposVenda, ASaleWhoseFilesDidNotReachTheDiskIsCompletedAtTheNextStartWhileTheNextSaleIsOpen) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    {
        AcessoArquivosFalhos falhos;
        falhos.nomesSemSincronia = {QStringLiteral("CUPOM_PRODUTOS.DAT")};
        F11({{"3", ValorToTexto(subTotal)}}, [&] {
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
        });
    }
    const RetratoCupons antes = retrate(coo);
    ASSERT_EQ(antes.gravados, 1);
    ASSERT_EQ(ChaveNotaAposVenda(), antes.chave);
    // The next sale, open on the printer and in the rows.
    vendaItens();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    // What the cut took: the earlier sale's items, never synced.
    const auto itensDaVenda = [&] {
        int n = 0;
        auto f = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
        RegCupomProduto i;
        for (int64_t k = 0; f && k < f->quantidade(); ++k)
            if (f->posicione(k) && f->leia(i.dados()) && i.chave() == antes.chave) ++n;
        return n;
    };
    const int itens = itensDaVenda();
    ASSERT_EQ(itens, 2);
    {
        auto f = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Mudanca);
        ASSERT_TRUE(f && f->tomeParaMudanca());
        ASSERT_TRUE(f->trunque(f->quantidade() - itens));
    }
    ASSERT_EQ(itensDaVenda(), 0);
    // The next start.
    DocumentoEmMemoria d;
    RecupereCupomAberto(d);
    EXPECT_EQ(itensDaVenda(), itens) << "the earlier sale's items were never written again";
    EXPECT_EQ(confiraVendaGravada(coo, subTotal), antes.chave);
    EXPECT_NE(ChaveNotaAposVenda(), antes.chave);
}

// What the next sale takes ready, its key and the empty file its step log takes over under that
// key's name, is made by the event loop once the closing has returned, in the log folder of the
// station that closed; a station whose folders changed before the loop ran finds nothing made in
// its own.
TEST_F(AposVenda, TheNextClosingsLogFileIsMadeAfterTheClosingAndOnlyForItsStation) {
    const QString pasta = frmMain().PastaLog;
    const QString outra = pasta + "OUTRA/";
    ASSERT_TRUE(QDir().mkpath(outra));
    for (const bool trocada : {false, true}) {
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        F11({{"3", ValorToTexto(subTotal)}});
        ASSERT_GT(confiraVendaGravada(coo, subTotal), 0) << trocada;
        if (trocada) frmMain().PastaLog = outra;
        QCoreApplication::processEvents();
        if (trocada) {
            EXPECT_TRUE(QDir(outra).entryList(QDir::Files).isEmpty()) << QDir(outra).entryList(QDir::Files).join(' ').toStdString();
            frmMain().PastaLog = pasta;
        } else {
            const int32_t proxima = ChaveVendaReservadaSemTomar();
            ASSERT_GT(proxima, 0);
            QFile log(pasta + "DEBUG_FecheCupom_" + IntToStrZeros(12, proxima) + ".LOG");
            EXPECT_TRUE(log.exists());
            EXPECT_EQ(log.size(), 0);
        }
    }
}

// The note's sync is left to the store's commit only where that commit's own writes flush the disk
// after the note's bytes reached it: a database of this machine written through at each page, on
// the note's filesystem, one that rewrites blocks in place. Anywhere else the note is synced.
TEST(NotaNoCommit, OnlyALocalWrittenThroughDatabaseOnTheNotesFilesystemCarriesIt) {
    // On the disk the tests run from (their temporary folder is in memory).
    QTemporaryDir pasta(QDir::currentPath() + "/nota-commit-XXXXXX");
    ASSERT_TRUE(pasta.isValid());
    struct statfs sistema {};
    ASSERT_EQ(::statfs(QFile::encodeName(pasta.path()).constData(), &sistema), 0);
    // ext4 and XFS rewrite a file's blocks in place; another filesystem keeps the plain sync.
    const bool emLugar = sistema.f_type == 0xEF53 || sistema.f_type == 0x58465342;
    Conexao banco;
    banco.BancoDados = pasta.path() + "/CARONA.FDB";
    ASSERT_TRUE(banco.crieBanco()) << banco.erro().texto().toStdString();
    ASSERT_EQ(banco.escritaSincrona(), 1);
    const auto aberto = [](const QString& nome) {
        const int fd = ::open(QFile::encodeName(nome).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << nome.toStdString();
        return fd;
    };
    const int aqui = aberto(pasta.path() + "/NOTA.PND");
    QTemporaryDir memoria(QStringLiteral("/dev/shm/pdv-nota-XXXXXX"));
    const int naMemoria = memoria.isValid() ? aberto(memoria.path() + "/NOTA.PND") : -1;
    EXPECT_EQ(CommitLevaArquivo(banco, aqui), emLugar);
    if (naMemoria >= 0) EXPECT_FALSE(CommitLevaArquivo(banco, naMemoria)) << "a note on another filesystem";
    // The same database named through a server.
    const QString local = banco.BancoDados;
    banco.BancoDados = "localhost:" + local;
    EXPECT_FALSE(CommitLevaArquivo(banco, aqui)) << "a database reached through a server";
    banco.BancoDados = local;
    // Written through no more: a new attachment of it says so.
    ASSERT_TRUE(banco.conecteDefinindoEscritaSincrona(false));
    EXPECT_FALSE(CommitLevaArquivo(banco, aqui)) << "a database not written through";
    ASSERT_TRUE(banco.conecteDefinindoEscritaSincrona(true));
    EXPECT_EQ(CommitLevaArquivo(banco, aqui), emLugar);
    ASSERT_TRUE(banco.desconecte());
    EXPECT_FALSE(CommitLevaArquivo(banco, aqui)) << "no attachment";
    ::close(aqui);
    if (naMemoria >= 0) ::close(naMemoria);
}

// The note keeps its file and is rewritten in place: what a power cut or a stopped write leaves
// reads as a whole note or as none, and nothing of an earlier note reads as a step done.
TEST_F(AposVenda, ANoteReadsWholeOrNotAtAll) {
    const auto bytesNota = [] {
        QFile f(ArquivoNotaAposVenda());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto regrave = [](const QByteArray& bytes) {
        QFile f(ArquivoNotaAposVenda());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    struct Caso {
        const char* nome;
        std::function<void()> depois;  // what happens to the note written with one step done
        bool existe;
        bool chequesFeito;
    };
    const std::vector<Caso> casos = {
        {"whole", [] {}, true, true},
        {"torn in its data", [&] { regrave(bytesNota().left(40)); }, false, false},
        {"one byte of its data changed",
         [&] {
             QByteArray b = bytesNota();
             b[b.indexOf("VALOR_DA=") + 9] = '8';
             regrave(b);
         },
         false, false},
        {"garbage", [&] { regrave(QByteArray("\x01\xffNOTA lixo\r\nFEITO=cheques\r\n")); }, false, false},
        {"cleared", [] { ApagueNotaAposVenda(); }, false, false},
        {"a mark torn at its end",
         [&] {
             ApagueNotaAposVenda();
             ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda()));
             QByteArray b = bytesNota();
             const qsizetype fim = b.indexOf('\0', b.indexOf("\r\n") + 2);
             b.replace(fim, 11, "FEITO=chequ");
             regrave(b);
         },
         true, false},
        {"written before the file kept its place",
         [&] { regrave("VALOR_DA=77\r\nCARTAO1=NSU 9\r\nFEITO=cheques\r\nFEITO=saldo"); }, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        extras.valorDadosAdicionais = 77;
        extras.cartoes[0] = QStringLiteral("NSU 9");
        ASSERT_TRUE(GraveNotaAposVenda(extras));
        // Its first line holds no digit: a number looked for in the station's files is never
        // there by chance.
        const QByteArray primeira = bytesNota().left(bytesNota().indexOf('\n'));
        EXPECT_FALSE(std::any_of(primeira.begin(), primeira.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << primeira.constData();
        MarquePassoAposVenda(PassoAposVenda::Cheques);
        caso.depois();
        EXPECT_EQ(ExisteNotaAposVenda(), caso.existe);
        EXPECT_EQ(PassoAposVendaFeito(PassoAposVenda::Cheques), caso.chequesFeito);
        DadosAposVenda lidos;
        EXPECT_EQ(LeiaNotaAposVenda(lidos), caso.existe);
        if (caso.existe && caso.chequesFeito) {
            EXPECT_EQ(lidos.valorDadosAdicionais, 77);
            EXPECT_EQ(lidos.cartoes[0], QStringLiteral("NSU 9"));
        }
        // The next step's mark reads whole, whatever was torn before it.
        if (caso.existe) {
            MarquePassoAposVenda(PassoAposVenda::Saldo);
            EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::Saldo));
        }
        ApagueNotaAposVenda();
    }
    // A long note with its marks, then a short one in the same file: none of the old marks count.
    for (int i = 0; i < 40; ++i) extras.cartoes[1] += QStringLiteral("CARTAO COM TEXTO LONGO ");
    ASSERT_TRUE(GraveNotaAposVenda(extras));
    for (const char* p : {PassoAposVenda::Saldo, PassoAposVenda::Cheques, PassoAposVenda::Fidelidade})
        MarquePassoAposVenda(p);
    ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda()));
    EXPECT_TRUE(ExisteNotaAposVenda());
    for (const char* p : {PassoAposVenda::Saldo, PassoAposVenda::Cheques, PassoAposVenda::Fidelidade})
        EXPECT_FALSE(PassoAposVendaFeito(p)) << p;
    MarquePassoAposVenda(PassoAposVenda::Fidelidade);
    EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::Fidelidade));
    EXPECT_FALSE(PassoAposVendaFeito(PassoAposVenda::Saldo));
    ApagueNotaAposVenda();
}

// In one pass of the steps the note is read once, yet each step marked is in the file before the
// next runs (a till killed there finds it done), and the note's data read in the pass are its own.
TEST_F(AposVenda, EachStepMarkedInAPassIsInTheNoteAtOnce) {
    extras.valorDadosAdicionais = 77;
    extras.cartoes[0] = QStringLiteral("NSU 9");
    ASSERT_TRUE(GraveNotaAposVenda(extras));
    {
        const SessaoNotaAposVenda sessao;
        EXPECT_FALSE(PassoAposVendaFeito(PassoAposVenda::Cheques));
        MarquePassoAposVenda(PassoAposVenda::Cheques);
        QStringList linhas;
        ASSERT_EQ(LeiaArquivoTexto(ArquivoNotaAposVenda(), linhas), LeituraArquivo::Ok);
        EXPECT_TRUE(linhas.contains(QStringLiteral("FEITO=") + QString::fromLatin1(PassoAposVenda::Cheques)));
        EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::Cheques));
        EXPECT_FALSE(PassoAposVendaFeito(PassoAposVenda::CodigosCartao));
        DadosAposVenda lidos;
        ASSERT_TRUE(LeiaNotaAposVenda(lidos));
        EXPECT_EQ(lidos.valorDadosAdicionais, 77);
        EXPECT_EQ(lidos.cartoes[0], QStringLiteral("NSU 9"));
    }
    EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::Cheques));
    ApagueNotaAposVenda();
    // Without a note nothing is marked and every step counts as not done.
    const SessaoNotaAposVenda sessao;
    MarquePassoAposVenda(PassoAposVenda::Cheques);
    EXPECT_FALSE(ExisteNotaAposVenda());
    EXPECT_FALSE(PassoAposVendaFeito(PassoAposVenda::Cheques));
}

// A coupon's key in its plate's and customer document's indexes: only for a plate that can name a
// file and a valid CPF or CNPJ, each key once and in order.
TEST_F(AposVenda, TheConsumptionIndexesHoldEachCouponOnceInOrder) {
    const struct {
        const char *placa, *documento;
        const char *arquivoPlaca, *arquivoDocumento;
    } casos[] = {
        {"ABC1234", "111.444.777-35", "P_ABC1234.NFO", "C_00011144477735.NFO"},
        {"-", "11.222.333/0001-81", nullptr, "C_11222333000181.NFO"},
        {"../X", "111.444.777-00", nullptr, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.placa);
        QDir(PastaInfoConsumo()).removeRecursively();
        RegCupom c;
        c.grave<"PLACA">(QString::fromLatin1(caso.placa));
        c.grave<"CPFCNPJ">(QString::fromLatin1(caso.documento));
        for (const int32_t chave : {30, 10, 20, 10}) {
            c.grave<"INDEXFIELD">(chave);
            GraveIndicesConsumo(c);
        }
        const QStringList arquivos = QDir(PastaInfoConsumo()).entryList(QDir::Files, QDir::Name);
        QStringList esperados;
        for (const char* a : {caso.arquivoPlaca, caso.arquivoDocumento})
            if (a) esperados << QString::fromLatin1(a);
        esperados.sort();
        EXPECT_EQ(arquivos, esperados);
        for (const QString& a : esperados) {
            QFile f(PastaInfoConsumo() + a);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("\x0a\0\0\0\x14\0\0\0\x1e\0\0\0", 12)) << a.toStdString();
        }
    }
}

// Sales of every kind closed, then the last one cancelled: stock, totalizer, customer balance and
// cheques as before the sale; a second cancellation is refused and gives nothing back again.
TEST_F(AposVenda, TheCancellationGivesBackEveryEffectOfTheSaleOnce) {
    const struct {
        const char* nome;
        bool cliente;
        bool cheque;
        const char* forma;
    } vendas[] = {
        {"cash", false, false, "1"},
        {"customer's credit sale", true, false, "5"},
        {"cash and a cheque", false, true, "1"},
    };
    // The tabs a coupon settled are opened again by the customers area: asked once per coupon.
    QList<int32_t> fichasReabertas;
    EtapasGravacaoTeste gravacao;
    gravacao.cancela = &CanceleLancamentoVenda;
    gravacao.reabra = [&fichasReabertas](int32_t chave) { fichasReabertas << chave; };
    for (const auto& venda : vendas) {
        SCOPED_TRACE(venda.nome);
        fichasReabertas.clear();
        const Efeitos antes = efeitos(0);
        if (venda.cliente) {
            tela().ClienteSelected = true;
            tela().ClienteVenda.grave<"INDEXFIELD">(ClienteDemo);
            tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
            tela().ClienteVenda.grave<"LIMITE">(v("10000,00"));
        }
        extras = DadosAposVenda();
        if (venda.cheque) extras.cheques << ChequeDaVenda{1, 2, turno_, 0, QString(), textoCheque("3,00")};
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        F11({{QString::fromLatin1(venda.forma), ValorToTexto(subTotal)}});
        const int32_t chave = confiraVendaGravada(coo, subTotal);
        ASSERT_GT(chave, 0);
        const Efeitos vendido = efeitos(chave);
        EXPECT_NE(vendido.encerrante, antes.encerrante);
        EXPECT_NE(vendido.estoque, antes.estoque);
        EXPECT_EQ(vendido.saldo, antes.saldo - (venda.cliente ? subTotal : Valor()));
        EXPECT_EQ(vendido.cheques, venda.cheque ? 1 : 0);

        ASSERT_TRUE(CanceleUltimoCupom(true, 0, {}, &gravacao));
        Efeitos esperado = antes;
        esperado.cheques = 0;
        EXPECT_EQ(efeitos(chave), esperado);
        EXPECT_TRUE(retrate(coo).valorLancamento.zero());

        espereMensagem(QStringLiteral("O último cupom fiscal (nº ") + QString::number(coo) +
                       QStringLiteral(") já foi cancelado anteriormente!"));
        EXPECT_FALSE(CanceleUltimoCupom(true, 0, {}, &gravacao));
        EXPECT_EQ(efeitos(chave), esperado);
        EXPECT_EQ(fichasReabertas, QList<int32_t>{chave});
        tela().ClienteSelected = false;
    }
}

// A coupon tied to a transaction elsewhere is refused with the reason's own message and stays
// sold; with the reason cleared it can be cancelled.
TEST_F(AposVenda, ACouponWithAReasonNeverToBeCancelledIsRefused) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal)}});
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    const Efeitos vendido = efeitos(chave);
    const struct {
        int motivo;
        const char* mensagem;
    } casos[] = {
        {1, "Este cupom fiscal NÃO poderá ser cancelado devido a existência de transação DOTz. Por favor, informe-se "
            "com o gerente como proceder."},
        {2, "Este cupom fiscal NÃO poderá ser cancelado devido a existência de transação VARNEL. Por favor, "
            "informe-se com o gerente como proceder."},
        {3, "Cancelamento do cupom NÃO permitido devido à restrição de código \"3\".\rPor favor, informe-se com o "
            "gerente como proceder."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.motivo);
        ASSERT_TRUE(GraveMotivoNaoCancelamento(chave, caso.motivo));
        espereDialogo(QStringLiteral("CANCELAMENTO NÃO PERMITIDO"), QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(CanceleUltimoCupom(true, 0));
        EXPECT_FALSE(retrate(coo).cancelado);
        EXPECT_EQ(efeitos(chave), vendido);
    }
    EXPECT_FALSE(GraveMotivoNaoCancelamento(chave + 1000, 1));
    ASSERT_TRUE(GraveMotivoNaoCancelamento(chave, 0));
    EXPECT_TRUE(CanceleUltimoCupom(true, 0));
    EXPECT_TRUE(retrate(coo).cancelado);
}

// The payment forms' receipt: each line with its value, a cheque line with the cheque's details
// from the station file (broken at 48 columns), the change at the end.
TEST_F(AposVenda, ThePaymentFormsReceiptListsEachLineTheChequeAndTheChange) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    extras.cheques << ChequeDaVenda{1, 2, turno_, 0, QString(), textoCheque("5,00")};
    F11({{"1", "5,00"}, {"3", ValorToTexto(subTotal - v("5,00"))}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    // The first line a cheque (the cheque entry is a dialog of its own), the second paid in cash
    // with change.
    sqlServidor({QStringLiteral("UPDATE CUPOM_PGTO SET FORMAPG_COD = 2, FORMAPG_CODPEMU = 2 WHERE "
                                "INDEXFIELD_CUPOM_MAIN = %1 AND SEQ = 1").arg(chave),
                 QStringLiteral("UPDATE CUPOM_PGTO SET FORMAPG_COD = 1, FORMAPG_CODPEMU = 1, VALOR = %2 WHERE "
                                "INDEXFIELD_CUPOM_MAIN = %1 AND SEQ = 2")
                     .arg(chave)
                     .arg(ValorToTextoLivre(subTotal - v("2,30")).replace(',', '.'))});
    const auto linha = [](const char* nome, const QString& valor) {
        return QString::fromLatin1(nome).leftJustified(34) + valor.rightJustified(14);
    };
    const QString detalhes = QStringLiteral("CPF: ") + FormateCPFCNPJInt64(v("11144477735")) +
                             QStringLiteral(", BANCO: 237, AGÊNCIA: 1234, C/C: 0001234567, CHEQUE: 000456, NOME: JOSE DA "
                                            "SILVA");
    QStringList esperado{linha("FORMA DE PGTO", "VALOR R$"), QString("DADOS ADICIONAIS").leftJustified(48),
                         QString(48, '-'), linha("CHEQUE", "5,00")};
    for (int i = 0; i < detalhes.size(); i += 48) esperado << detalhes.mid(i, 48);
    esperado << QString() << linha("DINHEIRO", ValorToTextoMilhar(2, subTotal - v("2,30"))) << QString()
             << linha("TROCO R$", "2,70");
    EXPECT_EQ(LinhasComprovanteFormasPagamento(chave, subTotal), esperado);
}

// The credit-sale receipt the customer signs: after the closing of a sale on the customer
// voucher, once, in the copies the station asks for; never for a cash sale.
TEST_F(AposVenda, ACreditSalePrintsTheReceiptToSignOnce) {
    configComprovantePrazo() = ConfigComprovantePrazo{true, 2};
    const auto recibos = [] {
        int n = 0;
        QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        if (f.open(QIODevice::ReadOnly))
            for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n"))
                if (l.startsWith("IMP ") && l.contains("RECONHECO E PAGAREI A DIVIDA AQUI")) ++n;
        return n;
    };
    const struct { const char* nome; bool cliente; const char* forma; int recibos; } vendas[] = {
        {"cash", false, "1", 0},
        {"customer's credit sale", true, "5", 2},
    };
    for (const auto& venda : vendas) {
        SCOPED_TRACE(venda.nome);
        if (venda.cliente) {
            tela().ClienteSelected = true;
            tela().ClienteVenda.grave<"INDEXFIELD">(ClienteDemo);
            tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
            tela().ClienteVenda.grave<"LIMITE">(v("10000,00"));
        }
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        const int antes = recibos();
        F11({{QString::fromLatin1(venda.forma), ValorToTexto(subTotal)}});
        const int32_t chave = confiraVendaGravada(coo, subTotal);
        ASSERT_GT(chave, 0);
        EXPECT_EQ(recibos() - antes, venda.recibos);
        RegCupom c;
        ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
        EXPECT_EQ(Cupom_IsVendaAPrazo(c), venda.cliente);
        // A closing finished again (the recovery, a second pass) prints no second debt to sign.
        ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda()));
        ImprimaComprovantePrazoAposVenda(c);
        ImprimaComprovantePrazoAposVenda(c);
        EXPECT_EQ(recibos() - antes, venda.recibos * 2);
        ApagueNotaAposVenda();
        tela().ClienteSelected = false;
    }
    configComprovantePrazo() = ConfigComprovantePrazo();
}

TEST_F(AposVenda, TheCreditSaleReceiptLaysOutItsCopies) {
    tela().ClienteSelected = true;
    tela().ClienteVenda.grave<"INDEXFIELD">(ClienteDemo);
    tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
    tela().ClienteVenda.grave<"LIMITE">(v("10000,00"));
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"5", ValorToTexto(subTotal)}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    const QVector<RegCupomProduto> itens = ReturnItensCupom(chave);
    const QString numero = CentralizeTexto("NO DOCUMENTO FISCAL NUMERO " + QString::number(coo), 40);
    const QString total = CentralizeTexto("TOTAL GERAL R$ " + ValorToTextoMascara(subTotal), 40);
    const struct { const char* caso; int colunas; int vias; bool guilhotina; bool convenio; int corpos; int cortes;
                   bool duasLinhas; } casos[] = {
        {"one copy", 40, 1, false, false, 1, 0, true},
        {"two copies", 40, 2, false, false, 2, 0, true},
        {"two copies, paper cutter", 40, 2, true, false, 2, 1, true},
        {"48 columns", 48, 1, false, false, 1, 0, false},
        {"agreement card", 40, 1, false, true, 0, 0, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        frmMain().ColunasECF = uint16_t(k.colunas);
        frmMain().ImpressoraComGuilhotina = k.guilhotina;
        ExtrasComprovantePrazo x;  // the registry's name of the customer
        x.nomeCliente = QStringLiteral("TRANSPORTES DEMO");
        x.cartaoConvenio = k.convenio;
        const QStringList l = MonteComprovanteConsumoAPrazo(c, itens, k.vias, x);
        EXPECT_EQ(l.count("CLIENTE: TRANSPORTES DEMO"), k.corpos);
        if (k.colunas == 40) {
            EXPECT_EQ(l.count(numero), k.corpos);
            EXPECT_EQ(l.count(total), k.corpos);
        }
        EXPECT_EQ(l.count("@CORTE"), k.cortes);
        // The station's header only above the copies after the first.
        EXPECT_EQ(l.count(QString(k.colunas, '=')), std::max(0, k.corpos - 1));
        EXPECT_EQ(l.count(AlinheTextoEsquerda("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA", k.colunas)),
                  k.duasLinhas ? 0 : k.corpos);
    }
    frmMain().ImpressoraComGuilhotina = false;
    // A cash sale is not a credit sale.
    RegCupom dinheiro = c;
    dinheiro.grave<"FORMAPG_COD">(1, 0);
    EXPECT_TRUE(MonteComprovanteConsumoAPrazo(dinheiro, itens, 1, ExtrasComprovantePrazo()).isEmpty());
    tela().ClienteSelected = false;
}

// The last-coupon history: each closed sale adds its coupon (header, items, its nozzle once),
// voucher sales go to the voucher file too, and a cancelled coupon is written again, cancelled.
TEST_F(AposVenda, TheHistoryKeepsEachCouponAndWritesACancelledOneAgain) {
    const QString fe(QChar(0xFE));
    const auto linhas = [](const char* nome) {
        QStringList l;
        LeiaArquivoTexto(caminho(PastaHistoricoUCF(), QString::fromLatin1(nome)), l);
        return l;
    };
    const auto campos = [&fe](const QString& linha) { return linha.mid(1, linha.size() - 2).split(fe + fe); };
    HistoricoUCFAtivo() = true;
    frmMain().CNPJ = QStringLiteral("00.000.000/0001-91");
    vendaItens();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    tela().ClienteSelected = true;
    tela().ClienteVenda.grave<"INDEXFIELD">(ClienteDemo);
    tela().ClienteVenda.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
    tela().ClienteVenda.grave<"LIMITE">(v("10000,00"));
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"5", ValorToTexto(tela().SubTotal())}});
    tela().ClienteSelected = false;
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);

    QStringList tipos;
    for (const QString& l : linhas("HIST.UCF")) {
        const QStringList c = campos(l);
        tipos << c.first();
        // Each line's last field checks the text before it.
        const QString antes = l.left(l.size() - c.last().size() - 2);
        EXPECT_EQ(c.last(), ReturnHashSenha(antes, QChar(0xFE), ConstantesVerificacao::HistoricoUCFDivisor));
    }
    EXPECT_EQ(tipos, QStringList({"C", "I", "I", "E", "C", "I", "I", "E"}));
    ASSERT_EQ(linhas("HISTV.UCF").size(), 3);  // the voucher sale's header and items
    const QStringList cabecalho = campos(linhas("HISTV.UCF").first());
    ASSERT_EQ(cabecalho.size(), 39);
    EXPECT_EQ(cabecalho[4], QString::number(chave));
    EXPECT_EQ(cabecalho[9], "F");
    EXPECT_EQ(cabecalho[22], "1000");
    EXPECT_EQ(LeiaLinhaArquivo(caminho(PastaHistoricoUCF(), "HISTUCF.IDX"), 1), QString::number(chave + 1));

    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    EXPECT_EQ(LeiaLinhaArquivo(caminho(PastaHistoricoUCF(), "HISTUCF.IDX"), 1), QString::number(chave));
    EXPECT_TRUE(GraveHistoricoUCF());
    const QStringList ultima = campos(linhas("HISTV.UCF").value(3));
    ASSERT_EQ(ultima.size(), 39);
    EXPECT_EQ(ultima[4], QString::number(chave));
    EXPECT_EQ(ultima[9], "T");

    // A station whose CNPJ is not valid keeps no history.
    frmMain().CNPJ = QStringLiteral("123");
    const int antes = int(linhas("HIST.UCF").size());
    EXPECT_TRUE(GraveHistoricoUCF());
    EXPECT_EQ(linhas("HIST.UCF").size(), antes);
    HistoricoUCFAtivo() = false;
}

// The store reads the products' stock through one open of their file and writes it through
// another: a sale of three products opens the file as often as a sale of one, and moves each
// product's stock once.
TEST_F(AposVenda, TheStoreOpensTheProductsFileOnceToReadAndOnceToWriteWhateverTheItems) {
    const QString produtos = ArquivoProdutosDados();
    const auto estoque = [](int n) {
        RegProduto p;
        EXPECT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(n).toLongLong()), p)) << n;
        return p.leia<"ESTOQUEATUAL">();
    };
    std::vector<int> aberturas;
    for (const int itens : {1, 3}) {
        SCOPED_TRACE(itens);
        std::vector<Valor> antes;
        for (int n = 0; n < itens; ++n) antes.push_back(estoque(n));
        vendaItens();
        for (int n = 1; n < itens; ++n) {
            tela().digite(CodigoDemo(n));
            tela().Enter();
            tela().Enter();
        }
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        AberturasVistas vistas(produtos);
        ASSERT_FALSE(HasFailure());
        int naGravacao = -1;
        instalePassoGravacaoCupom([&](const char* p) {
            const QByteArray passo(p);
            if (passo == "Passo.16") {
                vistas.novas();
                naGravacao = 0;
            } else if (passo == "indices" && naGravacao == 0) {
                naGravacao = vistas.novas();
            }
        });
        F11({{"1", ValorToTexto(subTotal)}});
        instalePassoGravacaoCupom(nullptr);
        ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);
        for (int n = 0; n < itens; ++n) EXPECT_EQ(estoque(n), antes[size_t(n)] - v("1")) << n;
        aberturas.push_back(naGravacao);
    }
    // The watch sees the store's opens: one to read, one to write.
    EXPECT_GT(aberturas[0], 0);
    EXPECT_LE(aberturas[0], 2);
    EXPECT_EQ(aberturas[1], aberturas[0]) << "the products' file opened again for each item";
}

// Another till removes the record before the product's (moving it) or changes its stock between
// the store's read of it and its write: the moved record is found and its stock moved once; the
// changed one keeps the other till's value, and the operator is told.
TEST_F(AposVenda, AProductRecordMovedOrChangedByAnotherTillBetweenTheStoresReadsIsFoundOrTold) {
    struct Caso {
        const char* nome;
        bool move, altera;
    };
    for (const Caso caso : {Caso{"moved", true, false}, Caso{"changed", false, true}, Caso{"moved and changed", true, true}}) {
        SCOPED_TRACE(caso.nome);
        const QString produtos = ArquivoProdutosDados();
        RegProduto produto;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(5).toLongLong()), produto));
        const int32_t chave = produto.chave();
        const Valor antes = produto.leia<"ESTOQUEATUAL">();
        const int32_t lugar = LeiaPorChave(produtos, chave, produto);
        ASSERT_GE(lugar, 1);
        // The record after it, which nothing of the sale moves.
        RegProduto seguinte;
        {
            auto a = abraArquivoRegistros(produtos, RegProduto::Tamanho, ModoAbertura::Leitura);
            ASSERT_TRUE(a && a->posicione(lugar + 1) && a->leia(seguinte.dados()));
        }
        const int32_t chaveSeguinte = seguinte.chave();
        ASSERT_NE(chaveSeguinte, chave);
        const QByteArray bytesSeguinte = seguinte.bytes();

        tela().digite(CodigoDemo(5));
        tela().Enter();
        tela().Enter();
        const Valor subTotal = tela().SubTotal();
        const int32_t coo = cooAtual();
        bool feito = false;
        instalePassoGravacaoCupom([&](const char* p) {
            if (feito || QByteArray(p) != "item") return;
            feito = true;
            if (caso.move) EXPECT_EQ(ExcluaRegistroPorPosicao(lugar - 1, produtos, RegProduto::Tamanho), 1);
            if (!caso.altera) return;
            EXPECT_GE((RegraveRegistro<LayoutProduto>(produtos, chave, [](RegProduto& r) {
                          r.grave<"ESTOQUEATUAL">(r.leia<"ESTOQUEATUAL">() + v("5"));
                          r.grave<"CHECKSUM">(CalculeCheckSumProduto(r));
                          return true;
                      })),
                      0);
            QByteArray nota;
            ASSERT_TRUE(NotaNoDisco::Leia(ArquivoNotaEfeitosEstoque(), nota));
            const QString documento = QString::fromLatin1(nota).section(QStringLiteral("\r\n"), 0, 0).mid(4);
            espereMensagem(QStringLiteral("ATENÇÃO\r\rO estoque do produto ") + QString::number(chave) +
                           QStringLiteral(" foi alterado por outro PDV antes de receber o movimento do documento ") +
                           documento + QStringLiteral(" (antes ") + ValorToTexto(antes) + QStringLiteral(", depois ") +
                           ValorToTexto(antes - v("1")) + QStringLiteral(", atual ") + ValorToTexto(antes + v("5")) +
                           QStringLiteral("). Confira-o!"));
        });
        F11({{"1", ValorToTexto(subTotal)}});
        instalePassoGravacaoCupom(nullptr);
        EXPECT_TRUE(feito);
        ASSERT_GT(confiraVendaGravada(coo, subTotal), 0);

        const int32_t agora = LeiaPorChave(produtos, chave, produto);
        ASSERT_GE(agora, 0);
        EXPECT_EQ(agora, caso.move ? lugar - 1 : lugar);
        EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), caso.altera ? antes + v("5") : antes - v("1"));
        // Nothing written over the record that came to the product's old place.
        ASSERT_EQ(LeiaPorChave(produtos, chaveSeguinte, seguinte), agora + 1);
        EXPECT_EQ(seguinte.bytes(), bytesSeguinte);
    }
}
