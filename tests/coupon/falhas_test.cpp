// A store interrupted at each step (a killed till, a failing disk, a failing database) leaves a
// state that storing again completes: the coupon whole, once.
#include "cupom_teste.h"
#include "terminal_reiniciado.h"

#include "venda/recuperacao_venda.h"

#include "../data/arquivos_falhos.h"
#include "support/processo_filho.h"

#include <QProcess>

#include <csignal>

namespace {

class FalhasCupom : public CupomTeste {
protected:
    // No coupon anywhere: record files, rows and buffer gone.
    void recomece() {
        for (const char* f : {"CUPOM.DAT", "CUPOM.IDX", "CUPOM.DTM", "CUPOM_PRODUTOS.DAT"})
            QFile::remove(caminho(frmMain().PastaPDV, f));
        buffer.BUFFER_LimpeCabecalho();
        buffer.BUFFER_LimpeProdutos();
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        for (const char* sql : {"DELETE FROM CUPOM_ITENS", "DELETE FROM CUPOM_PGTO", "DELETE FROM CUPOM_MAIN"}) {
            q->definaSQL(sql);
            ASSERT_TRUE(q->execute());
        }
        ASSERT_TRUE(t->confirme());
    }
    // The state after the coupon is complete: one header with its two index entries, five items,
    // one row and its items.
    void confiraCompleto(int32_t chave) {
        EXPECT_EQ(registros("CUPOM.DAT", 344), 1);
        EXPECT_EQ(registros("CUPOM.IDX", 8), 1);
        EXPECT_EQ(registros("CUPOM.DTM", 16), 1);
        EXPECT_EQ(registros("CUPOM_PRODUTOS.DAT", 308), 5);
        RegCupom c;
        ASSERT_TRUE(ReturnCupom_ByIndexField(c, chave));
        EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
        EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0"), 1);
        EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN > 0"), 5);
    }
};

// A record file is never left with a header whose items or index entries are missing once the
// store is run again; the kill comes at every step of the record-file order.
TEST_F(FalhasCupom, TerminalMortoEmCadaPassoDosArquivosSeCompletaAoGravarDeNovo) {
    const char* passos[] = {"Passo.14", "item", "Passo.9", "Passo.10", "Passo.11", "Passo.12"};
    for (const char* alvo : passos) {
        for (int vez : {1, 3}) {
            if (vez == 3 && QByteArray(alvo) != "item") continue;
            SCOPED_TRACE(std::string(alvo) + " #" + std::to_string(vez));
            recomece();
            abraVenda();
            // The rows are stored first, as the store does; the till dies in the files.
            RegCupom c = cabecalho();
            c.grave<"INDEXFIELD">(ReturnNovoIndexFieldCupom());
            c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
            QVector<RegCupomProduto> itens;
            for (RegCupomProduto r : buffer.itens()) {
                r.grave<"INDEXFIELD_CUPOM_MAIN">(c.chave());
                r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
                itens << r;
            }
            ASSERT_TRUE(GraveVendaSQL(c, itens, ContextoCupomSQL()));
            ProcessoFilho filho([&](ProcessoFilho&) {
                int visto = 0;
                instalePassoGravacaoCupom([&](const char* passo) {
                    if (QByteArray(passo) == alvo && ++visto == vez) raise(SIGKILL);
                });
                OpcoesTravaRede o;
                o.aguardar = true;
                TravaArquivoControle trava(QStringLiteral("CUPOM"), o);
                return int(GraveCupomArquivos(c, itens, false, false)) + 10;
            });
            EXPECT_EQ(filho.espere(), -1);
            // Restarted, the document is still in the buffer; storing it completes it once.
            RegCupom aberto;
            QVector<RegCupomProduto> abertos;
            ASSERT_EQ(OPN_LeiaDocumentoAberto(aberto, abertos), LeituraDocumentoAberto::Encontrado);
            RegCupom reg;
            const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
            EXPECT_EQ(chave, c.chave());
            confiraCompleto(chave);
        }
    }
}

// A till killed at each step of storing its sale's rows (and of what follows them), started
// again: the sale is still in its buffer and storing it completes it, or it was complete; never
// an entry, a row or a record lost or doubled.
TEST_F(FalhasCupom, TerminalMortoEmCadaPassoDasLinhasNadaPerdidoNemDobrado) {
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {TabelaLancamentosTeste()});
    caixa = LancamentosTeste();
    struct Caso {
        const char* passo;
        int vez;
    };
    const Caso casos[] = {{"nenhum", 0},          {"Passo.16", 1},    {"linha.cabecalho", 1}, {"linha.pagamento", 1},
                          {"linha.item", 1},      {"linha.item", 3},  {"linha.item", 5},      {"linha.confirmacao", 1},
                          {"linhas", 1},          {"item", 2},        {"indices", 1},         {"Passo.17", 1},
                          {"apos", 1},            {"Passo.18e", 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.passo) + " #" + std::to_string(caso.vez));
        recomece();
        EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", {"DELETE FROM LANCAMENTOS_TESTE"});
        abraVenda();
        TBD::libere();  // the database is the killed till's alone while it runs
        QProcess filho;
        filho.start(PDV_CUPOM_FILHO, {estacao.pasta(), pastaServidor(), caso.passo, QString::number(caso.vez)});
        ASSERT_TRUE(filho.waitForFinished(60000));
        const bool morto = filho.exitStatus() == QProcess::CrashExit;
        EXPECT_EQ(morto, caso.vez > 0) << filho.exitCode() << filho.readAllStandardError().toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        DocumentoEmMemoria reaberto;
        if (CarregueVendaAberta(reaberto)) {
            ASSERT_EQ(reaberto.itens().size(), 5);
            RegCupom reg;
            ASSERT_GT(SaveCupom(caixa, reaberto, nullptr, false, false, ModoGravacao::Completo, reg), 0);
            EXPECT_FALSE(CupomAbertoExiste());
        } else {
            // Only a till stopped after its last step leaves no sale behind.
            EXPECT_TRUE(caso.vez == 0 || QByteArray(caso.passo) == "Passo.18e");
        }
        const int32_t chave = conte("SELECT MAX(INDEXFIELD) FROM CUPOM_MAIN WHERE NUMERO_COO = 1234");
        ASSERT_GT(chave, 0);
        confiraCompleto(chave);
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 1);
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM LANCAMENTOS_TESTE WHERE CHAVE = %1").arg(chave)), 1);
        EXPECT_EQ(conte("SELECT COUNT(*) FROM LANCAMENTOS_TESTE"), 1);
    }
}

// A stored coupon is on the disk when the store answers its key: each record file is synced once,
// after the last of its writes; a sync that fails is a failed store, which the next one completes.
TEST_F(FalhasCupom, CupomGravadoSincronizadoUmaVezPorArquivoAposSuasEscritas) {
    recomece();
    abraVenda();
    RegCupom reg;
    {
        AcessoArquivosFalhos contador;
        ASSERT_GT(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), 0);
        const QStringList& e = contador.escritasESincronizacoes;
        for (const char* arquivo : {"CUPOM_PRODUTOS.DAT", "CUPOM.DAT", "CUPOM.IDX", "CUPOM.DTM"}) {
            SCOPED_TRACE(arquivo);
            const QString grava = QStringLiteral("grava ") + arquivo, sincroniza = QStringLiteral("sincroniza ") + arquivo;
            EXPECT_EQ(e.count(sincroniza), 1) << e.join(", ").toStdString();
            EXPECT_GT(e.lastIndexOf(grava), -1);
            EXPECT_GT(e.indexOf(sincroniza), e.lastIndexOf(grava)) << e.join(", ").toStdString();
        }
    }
    recomece();
    abraVenda();
    {
        AcessoArquivosFalhos falhos;
        falhos.sincronizacaoFalha = true;
        EXPECT_EQ(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), ResultadoGravaCupom::Falhou);
        EXPECT_TRUE(falhos.escritasESincronizacoes.contains(QStringLiteral("sincroniza CUPOM_PRODUTOS.DAT")));
    }
    EXPECT_TRUE(CupomAbertoExiste());
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    confiraCompleto(chave);
}

// The failing file layer fails each file step once; the store answers no key, the buffer
// stays, and the next store completes the coupon without doubling anything. A till without a
// fiscal printer (no serial) numbers its own coupons: its stored sale is found all the same, by
// the next store and by the recovery.
TEST_F(FalhasCupom, FalhaDeEscritaEmCadaPassoDeArquivoNaoPerdeNemDobra) {
    for (const char* serie : {"BE091010100011223344", ""}) {
        SCOPED_TRACE(std::string("serie ") + serie);
        frmMain().NumeroSerieECF = QString::fromLatin1(serie);
        const bool semImpressora = frmMain().NumeroSerieECF.isEmpty();
        recomece();
        int passosTotais = 0;
        {
            abraVenda();
            AcessoArquivosFalhos contador;
            RegCupom reg;
            ASSERT_GT(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), 0);
            passosTotais = contador.passos();
        }
        ASSERT_GT(passosTotais, 10);
        int recuperados = 0;
        for (int n = 1; n <= passosTotais; ++n) {
            SCOPED_TRACE(n);
            recomece();
            abraVenda();
            RegCupom reg;
            int32_t primeira;
            {
                AcessoArquivosFalhos falhos;
                falhos.falharNoPasso = n;
                falhos.escritaRasgada = true;
                primeira = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
            }
            if (primeira < 0) EXPECT_TRUE(CupomAbertoExiste());
            int32_t chave;
            if (semImpressora && primeira < 0 && conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD > 0") == 1) {
                // Stopped there, the till finds its stored sale at the sales-menu entry.
                DocumentoEmMemoria recuperado;
                ServicosRecuperacao servicos;
                servicos.gravacao = &caixa;
                ASSERT_EQ(RecupereCupomAberto(recuperado, servicos), DesfechoRecuperacao::Armazenado);
                chave = conte("SELECT MAX(INDEXFIELD) FROM CUPOM_MAIN");
                ++recuperados;
            } else {
                chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
            }
            ASSERT_GT(chave, 0);
            if (primeira > 0) EXPECT_EQ(chave, primeira);
            confiraCompleto(chave);
            EXPECT_EQ(conte("SELECT COUNT(*) FROM CUPOM_MAIN WHERE CANCELADO = 'T'"), 0);
        }
        if (semImpressora) {
            EXPECT_GT(recuperados, 0);
        }
    }
}

// A statement refused by the database at each place of the unit (header, payment, each item):
// the retry redoes the whole unit, so exactly one header and no orphan item are stored.
TEST_F(FalhasCupom, LinhasGravadasDeNovoAposFalhaEmCadaComando) {
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB",
                    {"CREATE EXCEPTION FALHA_TESTE 'falha injetada'", "CREATE GENERATOR FALHAS_G",
                     "CREATE TABLE ALVO_FALHA (TABELA VARCHAR(20), ITEM INTEGER)"});
    const QStringList gatilhos = {
        "CREATE TRIGGER F_MAIN FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (EXISTS(SELECT 1 FROM ALVO_FALHA "
        "WHERE TABELA = 'MAIN') AND GEN_ID(FALHAS_G, 1) < 2) THEN EXCEPTION FALHA_TESTE; END",
        "CREATE TRIGGER F_PGTO FOR CUPOM_PGTO BEFORE INSERT AS BEGIN IF (EXISTS(SELECT 1 FROM ALVO_FALHA "
        "WHERE TABELA = 'PGTO') AND GEN_ID(FALHAS_G, 1) < 2) THEN EXCEPTION FALHA_TESTE; END",
        "CREATE TRIGGER F_ITENS FOR CUPOM_ITENS BEFORE INSERT AS BEGIN IF (EXISTS(SELECT 1 FROM ALVO_FALHA "
        "WHERE TABELA = 'ITENS' AND ITEM = NEW.NUMERO_ITEM) AND GEN_ID(FALHAS_G, 1) < 2) THEN EXCEPTION FALHA_TESTE; END"};
    TBD::libere();
    EstacaoBD::rode(pastaServidor() + "PEMUPDV_SERVER.FDB", gatilhos);
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    struct Caso {
        const char* tabela;
        int item;
    };
    const Caso casos[] = {{"MAIN", 0}, {"PGTO", 0}, {"ITENS", 1}, {"ITENS", 3}, {"ITENS", 5}};
    int32_t chave = 30000000;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabela) + std::to_string(caso.item));
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("DELETE FROM ALVO_FALHA");
        ASSERT_TRUE(q->execute());
        q->definaSQL(QString("INSERT INTO ALVO_FALHA VALUES ('%1', %2)").arg(caso.tabela).arg(caso.item));
        ASSERT_TRUE(q->execute());
        q->definaSQL("SET GENERATOR FALHAS_G TO 0");
        ASSERT_TRUE(q->execute());
        ASSERT_TRUE(t->confirme());
        RegCupom c = cabecalho();
        c.grave<"INDEXFIELD">(++chave);
        QVector<RegCupomProduto> itens;
        for (uint16_t n = 1; n <= 5; ++n) {
            RegCupomProduto r = item(n);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            itens << r;
        }
        pausas = 0;
        EXPECT_TRUE(GraveVendaSQL(c, itens, ContextoCupomSQL()));
        EXPECT_EQ(pausas, 1);
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), 1);
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 1);
        EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 5);
    }
    // Refused every time: false after six attempts, nothing of the document stored.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("DELETE FROM ALVO_FALHA");
    ASSERT_TRUE(q->execute());
    q->definaSQL("INSERT INTO ALVO_FALHA VALUES ('ITENS', 1)");
    ASSERT_TRUE(q->execute());
    q->definaSQL("SET GENERATOR FALHAS_G TO -100");
    ASSERT_TRUE(q->execute());
    ASSERT_TRUE(t->confirme());
    RegCupom c = cabecalho();
    c.grave<"INDEXFIELD">(++chave);
    QVector<RegCupomProduto> itens{item(1)};
    itens[0].grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    pausas = 0;
    EXPECT_FALSE(GraveVendaSQL(c, itens, ContextoCupomSQL()));
    EXPECT_EQ(pausas, 6);
    EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_MAIN WHERE INDEXFIELD = %1").arg(chave)), 0);
    EXPECT_EQ(conte(QString("SELECT COUNT(*) FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), 0);
}

// Two tills store into one shared PDV folder at once under CUPOM.CTL: every record of both is
// there, in key order, none lost or torn.
TEST_F(FalhasCupom, DoisTerminaisGravandoNaMesmaPastaAoMesmoTempo) {
    constexpr int PorTerminal = 40;
    const auto terminal = [&](int pdv) {
        return [pdv](ProcessoFilho& f) {
            f.avisePai();
            f.aguardePai();
            for (int i = 0; i < PorTerminal; ++i) {
                RegCupom c = cabecalho(100 + i);
                const int32_t chave = 10000000 + i * 2 + pdv;
                c.grave<"INDEXFIELD">(chave);
                c.grave<"IDCOPIA">(pdv);
                c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
                QVector<RegCupomProduto> itens;
                for (uint16_t n = 1; n <= 3; ++n) {
                    RegCupomProduto r = item(n);
                    r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
                    r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
                    itens << r;
                }
                OpcoesTravaRede o;
                o.aguardar = true;
                TravaArquivoControle trava(QStringLiteral("CUPOM"), o);
                if (!trava) return 2;
                if (GraveCupomArquivos(c, itens, false, false)) return 3;
            }
            return 0;
        };
    };
    ProcessoFilho a(terminal(1)), b(terminal(2));
    ASSERT_TRUE(a.aguardeFilho());
    ASSERT_TRUE(b.aguardeFilho());
    a.aviseFilho();
    b.aviseFilho();
    EXPECT_EQ(a.espere(60000), 0);
    EXPECT_EQ(b.espere(60000), 0);
    const QByteArray dat = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT");
    ASSERT_EQ(dat.size(), 2 * PorTerminal * 344);
    ASSERT_EQ(itens.size(), 2 * PorTerminal * 3 * 308);
    EXPECT_EQ(registros("CUPOM.IDX", 8), 2 * PorTerminal);
    EXPECT_EQ(registros("CUPOM.DTM", 16), 2 * PorTerminal);
    int32_t anterior = 0;
    for (int i = 0; i < 2 * PorTerminal; ++i) {
        const RegCupom c = RegCupom::deBytes(dat.mid(i * 344, 344));
        EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
        EXPECT_GT(c.chave(), anterior);
        anterior = c.chave();
        EXPECT_EQ(ReturnItensCupom(c.chave()).size(), 3);
    }
}

}  // namespace
