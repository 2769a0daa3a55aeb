// The non-fiscal document record, the grand-total file, the side files, the fuelings already sold
// and the copy of a stored document back into the record files.
#include "cupom_teste.h"

#include "common/arquivo_texto.h"
#include "coupon/abastecimentos_vendidos.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cupom_laterais.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/grande_total.h"
#include "printers/documentos_nao_fiscais.h"
#include "printers/estado_impressora_fiscal.h"
#include "support/estacao_temporaria.h"

#include <QDir>

#include <sys/stat.h>

namespace {

TEST_F(CupomTeste, DocumentoNaoFiscalSemCOOdaImpressoraTomaOUltimoMaisUm) {
    abraVenda(500);
    RegCupom reg;
    ASSERT_GT(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), 0);
    SaveDocumentosNAOFiscais_ECF(4);
    const RegDocumentoNaoFiscal r = estadoImpressoraFiscal().UltimoDocumentoNaoFiscal;
    EXPECT_EQ(r.leia<"COO">(), 501);
    EXPECT_EQ(r.leia<"TIPO">(), 4);
    EXPECT_TRUE(DocumentoNaoFiscal_VerifiqueIntegridade(RegDocumentoNaoFiscal::deBytes(bytes("W6169153.DAT"))));
    EXPECT_EQ(ReturnUltimoCOO_CupomOuDocumento(3), 501);
    EXPECT_EQ(ReturnUltimoCOO_CupomOuDocumento(9), 0);
}

TEST_F(CupomTeste, ArquivoDeGrandeTotalSoComImpressoraERegrasPAF) {
    EXPECT_TRUE(PAF_GraveGrandeTotal());
    EXPECT_FALSE(QFile::exists(ArquivoGrandeTotal()));
    EXPECT_EQ(QByteArray(LinhaMarcadorGrandeTotal).size(), 137);
    frmMain().PortaECF = 1;
    estadoCupom().RegrasPAF = true;
    ASSERT_TRUE(GraveArquivoTexto(ArquivoGrandeTotal(), QString::fromLatin1(LinhaMarcadorGrandeTotal) + "\r\n"));
    EXPECT_TRUE(PAF_GraveGrandeTotal());
    EXPECT_EQ(LeiaLinhaArquivo(ArquivoGrandeTotal(), 1), QString::fromLatin1(LinhaMarcadorGrandeTotal));
}

// A grand total the printer cannot tell leaves the control file as it was, never "GT=0,00".
TEST_F(CupomTeste, ArquivoDeGrandeTotalFicaComoEstavaQuandoAImpressoraNaoInforma) {
    DriverECFTeste impressora(27);
    impressora.grandeTotal = TextoToValor("1234,56");
    estadoCupom().RegrasPAF = true;
    const auto arquivo = [] {
        QFile f(ArquivoGrandeTotal());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(PAF_GraveGrandeTotal());
    const QByteArray antes = arquivo();
    ASSERT_FALSE(antes.isEmpty());
    impressora.grandeTotal.reset();
    EXPECT_FALSE(PAF_GraveGrandeTotal());
    EXPECT_EQ(arquivo(), antes);
    estadoCupom().RegrasPAF = false;
}

TEST_F(CupomTeste, ArquivosLateraisSubstituemPelaChave) {
    RegCupomDA da;
    da.grave<"INDEXFIELD">(10);
    da.grave<"CONTRAVALE">(5);
    EXPECT_EQ(SaveCupomDadosAdicionais(da), 0);
    da.grave<"CONTRAVALE">(6);
    EXPECT_EQ(SaveCupomDadosAdicionais(da), 0);
    EXPECT_EQ(registros("CUPOM_DA.DAT", 56), 1);
    RegCupomDA lido;
    ASSERT_TRUE(ReturnCupomDadosAdicionais(10, lido));
    EXPECT_EQ(lido.leia<"CONTRAVALE">(), 6);
    // Every fueling of a coupon keeps its information, stored again or not.
    EXPECT_EQ(GraveInfoAdicionalAbastecimentosCupom(10, {"BOMBA 1|DIESEL|A", "BOMBA 2|DIESEL|B"}), 0);
    EXPECT_EQ(GraveInfoAdicionalAbastecimentosCupom(10, {"BOMBA 1|DIESEL|A", "BOMBA 2|DIESEL|B"}), 0);
    EXPECT_EQ(ReturnInfoAdicionalAbastecimentos(10), (QStringList{"BOMBA 1|DIESEL|A", "BOMBA 2|DIESEL|B"}));
}

TEST_F(CupomTeste, AbastecimentosVendidosGuardamNoMaximo501) {
    AbastecimentosVendidos v;
    for (int k = 1; k <= 600; ++k) v.AdicioneAbastecimentoVendido(Valor::deInteiro(k));
    EXPECT_EQ(v.lista().size(), 501);
    EXPECT_FALSE(v.AbastecimentoJaVendido(Valor::deInteiro(1)));
    EXPECT_TRUE(v.AbastecimentoJaVendido(Valor::deInteiro(600)));
    EXPECT_FALSE(v.AbastecimentoJaVendido(Valor()));
}

TEST_F(CupomTeste, CopiaDoBancoParaOsArquivosNaoDobraAoRepetir) {
    abraVenda();
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
    ASSERT_GT(chave, 0);
    const QByteArray dat = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT");
    for (const char* f : {"CUPOM.DAT", "CUPOM.IDX", "CUPOM.DTM", "CUPOM_PRODUTOS.DAT"})
        QFile::remove(caminho(frmMain().PastaPDV, f));
    EXPECT_TRUE(FlushAppend_Cupom_ToDisk_ByIndexField(chave, false));
    EXPECT_TRUE(FlushAppend_Cupom_ToDisk_ByIndexField(chave, false));
    EXPECT_EQ(bytes("CUPOM.DAT"), dat);
    EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT"), itens);
    EXPECT_EQ(registros("CUPOM.IDX", 8), 1);
}

// The server's copy of the coupons the tills marked, stopped between a coupon's write and its
// stamp as a killed server would be: the next pass finishes it without writing any coupon twice,
// and the lower bound moves only past keys given before an earlier empty pass.
TEST_F(CupomTeste, CopiaMarcadaParaOServidorInterrompidaNaoDobraNenhumCupom) {
    QList<int32_t> chaves;
    for (int32_t coo : {2001, 2002, 2003}) {
        abraVenda(coo);
        RegCupom reg;
        chaves << SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg);
        ASSERT_GT(chaves.last(), 0);
        OPN_DeleteCupom(&buffer);
        OPN_DeleteCupomProdutos(&buffer);
    }
    const QByteArray dat = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT");
    for (const char* f : {"CUPOM.DAT", "CUPOM.IDX", "CUPOM.DTM", "CUPOM_PRODUTOS.DAT"})
        QFile::remove(caminho(frmMain().PastaPDV, f));
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("update CUPOM_MAIN set SERVER_FLUSH = 72"));
        ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
    }
    ASSERT_EQ(conte(QStringLiteral("select count(*) from CUPOM_MAIN where SERVER_FLUSH = 72")), 3);
    ASSERT_EQ(registros("CUPOM_PRODUTOS.DAT", RegCupomProduto::Tamanho), 0);

    struct Parada {};
    instalePassoFlushServidor([&](int32_t chave) {
        if (chave == chaves[1]) throw Parada{};
    });
    EstadoFlushServidor estado;
    EXPECT_THROW(Flush_CuponsMarcadosServidor(estado), Parada);
    instalePassoFlushServidor(nullptr);
    EXPECT_EQ(conte(QStringLiteral("select count(*) from CUPOM_MAIN where SERVER_FLUSH = 72")), 2);

    const ResultadoFlushServidor r = Flush_CuponsMarcadosServidor(estado);
    EXPECT_EQ(r.copiados, 2);
    EXPECT_EQ(r.falhas, 0);
    EXPECT_EQ(conte(QStringLiteral("select count(*) from CUPOM_MAIN where SERVER_FLUSH = 72")), 0);
    EXPECT_EQ(bytes("CUPOM.DAT"), dat);
    EXPECT_EQ(bytes("CUPOM_PRODUTOS.DAT"), itens);
    EXPECT_EQ(registros("CUPOM.IDX", 8), 3);

    // the first empty pass only notes the generator; the second moves the bound to that note
    EXPECT_EQ(Flush_CuponsMarcadosServidor(estado).copiados, 0);
    EXPECT_EQ(estado.limiteInferior, 0);
    EXPECT_GE(estado.geradorVisto, chaves.last());
    const int32_t visto = estado.geradorVisto;
    EXPECT_EQ(Flush_CuponsMarcadosServidor(estado).copiados, 0);
    EXPECT_EQ(estado.limiteInferior, visto);
}

}  // namespace

namespace {

// The closing's step log: every line carries the clock's second, goes to its key's file and to
// the log folder in force, within one closing and across closings.
TEST(LogPassosFechamento, CadaLinhaComSeuSegundoNoArquivoDaSuaChave) {
    EstacaoTemporaria estacao;
    RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    instaleRelogio(&relogio);
    const auto leiaLog = [](const QString& pasta, int32_t chave) {
        QFile f(pasta + "DEBUG_FecheCupom_" + IntToStrZeros(12, chave) + ".LOG");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const QString primeira = frmMain().PastaLog;
    {
        const SessaoLogPassosFechamento sessao;
        GraveLogPassoFecheCupom(5, "1");
        relogio.avance(999);
        GraveLogPassoFecheCupom(5, "2");
        relogio.avance(1);
        GraveLogPassoFecheCupom(5, "3");
        GraveLogPassoFecheCupom(6, "4");
    }
    const QString outra = estacao.pasta() + "OUTRO_LOG/";
    QDir().mkpath(outra);
    frmMain().PastaLog = outra;
    GraveLogPassoFecheCupom(6, "5");
    frmMain().PastaLog = primeira;
    instaleRelogio(nullptr);
    const QString v = " " + frmMain().VersaoSistema + " : ";
    EXPECT_EQ(leiaLog(primeira, 5), "15/03/2024 10:30:00" + v + "1\r\n" + "15/03/2024 10:30:00" + v + "2\r\n" +
                                        "15/03/2024 10:30:01" + v + "3\r\n");
    EXPECT_EQ(leiaLog(primeira, 6), "15/03/2024 10:30:01" + v + "4\r\n");
    EXPECT_EQ(leiaLog(outra, 6), "15/03/2024 10:30:01" + v + "5\r\n");
}

QString nomeLogPassos(const QString& pasta, int32_t chave) {
    return pasta + "DEBUG_FecheCupom_" + IntToStrZeros(12, chave) + ".LOG";
}
ino_t inode(const QString& nome) {
    struct stat st {};
    return ::stat(QFile::encodeName(nome).constData(), &st) == 0 ? st.st_ino : ino_t(0);
}
qsizetype linhas(const QString& nome) {
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count("\r\n") : -1;
}

// The empty file made after a closing becomes the next closing's log under its key, lines
// written through the open kept since; a file put in its place meanwhile takes the lines in the
// same way, by the log's name.
TEST(LogPassosFechamento, OArquivoReservadoViraOLogDaProximaChave) {
    EstacaoTemporaria estacao;
    const QString pasta = frmMain().PastaLog;
    const QString reserva = pasta + "DEBUG_FecheCupom.RESERVA";
    const auto nomeLog = [&](int32_t chave) { return nomeLogPassos(pasta, chave); };
    struct Caso {
        const char* nome;
        bool trocada;  // the reserved file replaced by another before the closing
    };
    int32_t chave = 70;
    for (const Caso& c : {Caso{"kept", false}, Caso{"replaced", true}}) {
        ++chave;
        ReserveLogPassosFechamento();
        ASSERT_TRUE(QFile::exists(reserva)) << c.nome;
        if (c.trocada) {
            ASSERT_TRUE(QFile::remove(reserva));
            QFile f(reserva);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const ino_t reservado = inode(reserva);
        {
            const SessaoLogPassosFechamento sessao;
            GraveLogPassoFecheCupom(chave, "4");
            GraveLogPassoFecheCupom(chave, "9");
        }
        EXPECT_FALSE(QFile::exists(reserva)) << c.nome;
        EXPECT_EQ(inode(nomeLog(chave)), reservado) << c.nome;
        EXPECT_EQ(linhas(nomeLog(chave)), 2) << c.nome;
    }
    // A log already there is never replaced by the reserve: its lines go on at its end.
    ReserveLogPassosFechamento();
    {
        const SessaoLogPassosFechamento sessao;
        GraveLogPassoFecheCupom(chave, "109");
    }
    EXPECT_TRUE(QFile::exists(reserva));
    EXPECT_EQ(linhas(nomeLog(chave)), 3);
}

// Given the next sale's key, the empty file is made under that key's log name and the closing of
// that key writes through it; one made for a key another closing did not take is removed, and a
// log already there for the key given leaves the reserve beside the logs.
TEST(LogPassosFechamento, AFileMadeUnderTheNextKeysNameIsThatLogAndGoesWhenAnotherKeyCloses) {
    EstacaoTemporaria estacao;
    const QString pasta = frmMain().PastaLog;
    const QString reserva = pasta + "DEBUG_FecheCupom.RESERVA";
    const auto nomeLog = [&](int32_t chave) { return nomeLogPassos(pasta, chave); };
    const auto feche = [](int32_t chave, const char* texto) {
        const SessaoLogPassosFechamento sessao;
        GraveLogPassoFecheCupom(chave, texto);
    };
    ReserveLogPassosFechamento(81);
    ASSERT_TRUE(QFile::exists(nomeLog(81)));
    EXPECT_FALSE(QFile::exists(reserva));
    EXPECT_EQ(linhas(nomeLog(81)), 0);
    const ino_t feito = inode(nomeLog(81));
    feche(81, "4");
    EXPECT_EQ(inode(nomeLog(81)), feito);
    EXPECT_EQ(linhas(nomeLog(81)), 1);

    ReserveLogPassosFechamento(82);
    ASSERT_TRUE(QFile::exists(nomeLog(82)));
    feche(83, "4");
    EXPECT_FALSE(QFile::exists(nomeLog(82))) << "made for a key no closing took";
    EXPECT_EQ(linhas(nomeLog(83)), 1);

    ReserveLogPassosFechamento(83);
    EXPECT_EQ(linhas(nomeLog(83)), 1) << "a log already there stays as it is";
    EXPECT_TRUE(QFile::exists(reserva));
    feche(84, "4");
    EXPECT_FALSE(QFile::exists(reserva));
    EXPECT_EQ(linhas(nomeLog(84)), 1);
}

}  // namespace
