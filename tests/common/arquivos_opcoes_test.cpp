// The back office's option files: each file read in the form the back office writes it (golden
// files per file of the table), a copy that fails its check never used, the EMPTY marker, and a
// take-over killed at any step leaving the old working copy or the new one, never none.
#include "common/arquivos_opcoes.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/opcoes_retaguarda.h"
#include "common/verificacao_constantes.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/processo_filho.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <thread>

namespace {

const QStringList LinhasGabarito = {QStringLiteral("OP_TESTE_ATIVO=T"), QStringLiteral("OP_TESTE_NUMERO=42"),
                                    QStringLiteral("OP_TESTE_TEXTO=Ação São Paulo")};

QString pastaGabaritos() { return QStringLiteral(PDV_PASTA_GABARITOS_OPCOES) + QLatin1Char('/'); }

QByteArray bytes(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

bool grave(const QString& arquivo, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
}

// Every file of the table reads its golden file (written once in the back office's form) to the
// same lines; a file written now reads back the same; a copy under another pair or unscrambled
// fails. A pair or a scrambling changed for one file breaks its golden.
TEST(ArquivosOpcoes, EveryFileReadsItsGoldenFileInTheBackOfficesForm) {
    EstacaoTemporaria estacao;
    const bool regrave = qEnvironmentVariableIsSet("PDV_REGRAVE_GABARITOS_OPCOES");
    for (const ArquivoOpcoes& a : ArquivosOpcoes()) {
        SCOPED_TRACE(a.nome);
        const QString gabarito = pastaGabaritos() + QString::fromLatin1(a.nome);
        if (regrave) ASSERT_TRUE(GraveArquivoOpcoes(a, gabarito, LinhasGabarito));
        const LeituraOpcoes lido = LeiaArquivoOpcoes(a, gabarito);
        EXPECT_EQ(lido.estado, EstadoOpcoes::Lido);
        EXPECT_EQ(lido.linhas, LinhasGabarito);

        const QString agora = estacao.pasta() + QString::fromLatin1(a.nome);
        ASSERT_TRUE(GraveArquivoOpcoes(a, agora, LinhasGabarito));
        EXPECT_EQ(LeiaArquivoOpcoes(a, agora).linhas, LinhasGabarito);

        if (a.par != ParOpcoes::Nenhum) {
            // Plain lines, or the right lines under another kind's pair, do not pass.
            const QString plano = estacao.pasta() + QStringLiteral("plano.PEMU");
            ASSERT_TRUE(grave(plano, Codec::paraWin1252(LinhasGabarito.join(QStringLiteral("\r\n")) + "\r\n")));
            EXPECT_EQ(LeiaArquivoOpcoes(a, plano).estado, EstadoOpcoes::Falhou);
            const ParOpcoes outro = a.par == ParOpcoes::Opcoes ? ParOpcoes::Listas : ParOpcoes::Opcoes;
            ArquivoOpcoes outroPar = a;
            outroPar.par = outro;
            ASSERT_TRUE(GraveArquivoOpcoes(outroPar, plano, LinhasGabarito));
            EXPECT_EQ(LeiaArquivoOpcoes(a, plano).estado, EstadoOpcoes::Falhou);
        }
    }
}

// The pairs named for the general, list and fiscal files, as the back office computes them.
TEST(ArquivosOpcoes, EachFileCarriesThePairOfItsKind) {
    namespace K = ConstantesVerificacao;
    const struct {
        const char* nome;
        int p1, p2;
        bool embaralhadas;
    } casos[] = {
        {"WC6169779.PEMU", K::ListaListasP1, K::ListaListasP2, true},
        {"WC6169002.PEMU", K::ListaListasP1, K::ListaListasP2, false},
        {"WC6169053.PEMU", K::ListaListasP1, K::ListaListasP2, false},
        {"WC6169078.PEMU", K::ListaListasP1, K::ListaListasP2, false},
        {"WC6169066.PEMU", K::ListaOpcoesP1, K::ListaOpcoesP2, false},
        {"WC6169046.PEMU", K::ListaOpcoesP1, K::ListaOpcoesP2, true},
        {"WC6169069.PEMU", K::ListaFiscalP1, K::ListaFiscalP2, false},
        {"WC6169095.PEMU", K::ListaFiscalP1, K::ListaFiscalP2, false},
        {"WC6169004GLP.PEMU", K::ListaSegundaP1, K::ListaSegundaP2, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ArquivoOpcoes* a = ArquivoOpcoesPorNome(QString::fromLatin1(c.nome));
        ASSERT_NE(a, nullptr);
        const ParametrosPar p = ParametrosParOpcoes(a->par);
        EXPECT_EQ(p.p1, c.p1);
        EXPECT_EQ(p.p2, c.p2);
        EXPECT_EQ(a->linhasEmbaralhadas, c.embaralhadas);
    }
    // The working copy's own name finds its file too.
    EXPECT_EQ(ArquivoOpcoesPorNome(QStringLiteral("wc6169095.set")), ArquivoOpcoesPorNome(QStringLiteral("WC6169095.PEMU")));
}

struct CasoTomada {
    const char* nome;
    QByteArray share;       // "" no share copy, "<vazio>" an empty one; otherwise written raw
    bool shareValido;       // written in the file's form instead
    bool shareFica;         // still in the share folder afterwards
    EstadoOpcoes estado;
    bool copiaNova;         // the working copy holds the share's lines
};

// Each take-over rule with a good and a bad share copy; the old working copy holds "ANTIGA=T".
TEST(ArquivosOpcoes, TakeOverFollowsTheFilesRule) {
    const CasoTomada casos[] = {
        {"WC6169069.PEMU", "", false, false, EstadoOpcoes::Lido, false},
        {"WC6169069.PEMU", "x", true, false, EstadoOpcoes::Lido, true},
        // move when readable: an empty share copy stays where it is
        {"WC6169069.PEMU", "<vazio>", false, true, EstadoOpcoes::Lido, false},
        // ... and so does one still arriving (its last line without its end) or holding NUL bytes
        {"WC6169058.PEMU", "NOVA=T\r\nCORTA", false, true, EstadoOpcoes::Lido, false},
        {"WC6169058.PEMU", QByteArray("NOVA=T\r\n\0\r\n", 11), false, true, EstadoOpcoes::Lido, false},
        {"WC6169058.PEMU", "x", true, false, EstadoOpcoes::Lido, true},
        // move: a copy that fails its check stays in the share, the old one is read
        {"WC6169066.PEMU", "lixo\r\n", false, true, EstadoOpcoes::Lido, false},
        {"WC6169066.PEMU", "x", true, false, EstadoOpcoes::Lido, true},
        // move without a check pair: only a copy read whole; one cut short, NUL-filled or empty
        // stays in the share, the old one is read
        {"WC616924.PEMU", "NOVA=T\r\n", false, false, EstadoOpcoes::Lido, true},
        {"WC616924.PEMU", "NOVA=T\r\nSENHA_GERENTE=", false, true, EstadoOpcoes::Lido, false},
        {"WC616924.PEMU", QByteArray(16, '\0'), false, true, EstadoOpcoes::Lido, false},
        {"WC616924.PEMU", "<vazio>", false, true, EstadoOpcoes::Lido, false},
        {"WC6169004TC.PEMU", "NOVA=T\r\nCO\rRTA\r\n", false, true, EstadoOpcoes::Lido, false},
        // move when valid: a damaged copy stays in the share, the old one is read
        {"WC6169077.PEMU", "lixo\r\n", false, true, EstadoOpcoes::Lido, false},
        {"WC6169077.PEMU", "x", true, false, EstadoOpcoes::Lido, true},
        // copy: the share copy stays, the working copy has the other name; a cut one is not copied
        {"WC6169101.PEMU", "x", true, true, EstadoOpcoes::Lido, true},
        {"WC6169101.PEMU", "NOVA=T\r\nTOK", false, true, EstadoOpcoes::Lido, false},
    };
    for (const CasoTomada& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " " + c.share.toStdString());
        EstacaoTemporaria estacao;
        const EstadoMain& e = frmMain();
        QDir().mkpath(e.PastaShare);
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QString::fromLatin1(c.nome));
        ASSERT_TRUE(GraveArquivoOpcoes(a, caminho(e.PastaDados, a.nomeCopia()), {QStringLiteral("ANTIGA=T")}));
        const QString share = caminho(e.PastaShare, QString::fromLatin1(c.nome));
        if (c.shareValido) ASSERT_TRUE(GraveArquivoOpcoes(a, share, {QStringLiteral("NOVA=T")}));
        else if (c.share == "<vazio>") ASSERT_TRUE(grave(share, {}));
        else if (!c.share.isEmpty()) ASSERT_TRUE(grave(share, c.share));
        const LeituraOpcoes l = CarregueArquivoOpcoes(a);
        EXPECT_EQ(l.estado, c.estado);
        EXPECT_EQ(QFileInfo::exists(share), c.shareFica);
        if (c.estado == EstadoOpcoes::Lido)
            EXPECT_EQ(l.linhas, QStringList{c.copiaNova ? QStringLiteral("NOVA=T") : QStringLiteral("ANTIGA=T")});
    }
}

// A file that fails its check is not used and not deleted; the EMPTY marker of a file that has
// one deletes the working copy, in a file without one it is a line like any other.
TEST(ArquivosOpcoes, FailedCheckAndEmptyMarker) {
    const struct {
        const char* nome;
        QStringList linhas;
        EstadoOpcoes estado;
        bool copiaFica;
    } casos[] = {
        {"WC6169069.PEMU", {QStringLiteral(" empty ")}, EstadoOpcoes::Vazio, false},
        {"WC6169080.PEMU", {QStringLiteral("EMPTY"), QStringLiteral("OP80_Ambiente=1")}, EstadoOpcoes::Vazio, false},
        {"WC6169073.PEMU", {QStringLiteral("EMPTY")}, EstadoOpcoes::Lido, true},
        {"WC6169069.PEMU", {QStringLiteral("OP69_Ambiente=1")}, EstadoOpcoes::Lido, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EstacaoTemporaria estacao;
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QString::fromLatin1(c.nome));
        const QString copia = caminho(frmMain().PastaDados, a.nomeCopia());
        ASSERT_TRUE(GraveArquivoOpcoes(a, copia, c.linhas));
        EXPECT_EQ(CarregueArquivoOpcoes(a).estado, c.estado);
        EXPECT_EQ(QFileInfo::exists(copia), c.copiaFica);
    }
    // A damaged working copy, scrambled or not: one byte of a line changed.
    for (const char* nome : {"WC6169779.PEMU", "WC6169069.PEMU"}) {
        SCOPED_TRACE(nome);
        EstacaoTemporaria estacao;
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QString::fromLatin1(nome));
        const QString copia = caminho(frmMain().PastaDados, a.nomeCopia());
        ASSERT_TRUE(GraveArquivoOpcoes(a, copia, LinhasGabarito));
        QByteArray b = bytes(copia);
        b[3] = b[3] == 'A' ? 'B' : 'A';
        ASSERT_TRUE(grave(copia, b));
        const LeituraOpcoes l = CarregueArquivoOpcoes(a);
        EXPECT_EQ(l.estado, EstadoOpcoes::Falhou);
        EXPECT_TRUE(l.linhas.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(copia));
    }
}

// Option files carry passwords and tokens: whatever happens to the file, the log names the file
// and never a value.
TEST(ArquivosOpcoes, ValuesNeverReachTheLog) {
    EstacaoTemporaria estacao;
    const EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaShare);
    const QString segredo = QStringLiteral("segredo-7Hq2");
    const QStringList linhas = {QStringLiteral("OP93_NOTASEGURA_SENHA=") + segredo, QStringLiteral("EMPTY")};
    for (const char* nome : {"WC6169093.PEMU", "WC6169069.PEMU", "WC6169779.PEMU"}) {
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QString::fromLatin1(nome));
        // read, EMPTY, failed check, failed restore
        ASSERT_TRUE(GraveArquivoOpcoes(a, caminho(e.PastaShare, QString::fromLatin1(nome)), linhas));
        CarregueArquivoOpcoes(a);
        ASSERT_TRUE(GraveArquivoOpcoes(a, caminho(e.PastaDados, a.nomeCopia()), {linhas.first()}));
        CarregueArquivoOpcoes(a);
        ASSERT_TRUE(grave(caminho(e.PastaDados, a.nomeCopia()), Codec::paraWin1252(linhas.first() + "\r\n1\r\n2\r\n")));
        CarregueArquivoOpcoes(a);
        ASSERT_TRUE(SalveListaComControle({linhas.first()}, caminho(e.PastaDados, a.nomeCopia()),
                                          ParametrosParOpcoes(a.par).p1, ParametrosParOpcoes(a.par).p2));
        CarregueArquivoOpcoes(a);
    }
    int logs = 0;
    for (QDirIterator it(e.PastaLog, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString arquivo = it.next();
        ++logs;
        EXPECT_FALSE(Codec::deWin1252(bytes(arquivo)).contains(segredo)) << arquivo.toStdString();
    }
    EXPECT_GT(logs, 0) << "the failures are logged by file name";
}

// A till killed (SIGKILL, a real process) at each step of a take-over: the working copy is the
// old one or the new one, whole, never missing; the next run finishes the take-over.
TEST(ArquivosOpcoes, TakeOverKilledAtEachStepLeavesOldOrNewCopy) {
    const struct {
        const char* passo;
        bool nova;       // the working copy holds the new file after the kill
        bool shareFica;  // the share copy is still there
    } casos[] = {
        {"copia gravada", false, true},
        {"copia trocada", true, true},
        {"share apagado", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        EstacaoTemporaria estacao;
        const EstadoMain& e = frmMain();
        QDir().mkpath(e.PastaShare);
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QStringLiteral("WC6169069.PEMU"));
        const QString copia = caminho(e.PastaDados, a.nomeCopia());
        const QString share = caminho(e.PastaShare, QString::fromLatin1(a.nome));
        ASSERT_TRUE(GraveArquivoOpcoes(a, copia, {QStringLiteral("OP69_Ambiente=2")}));
        ASSERT_TRUE(GraveArquivoOpcoes(a, share, {QStringLiteral("OP69_Ambiente=1")}));
        const QByteArray antiga = bytes(copia), nova = bytes(share);
        const QByteArray passo = c.passo;
        ProcessoFilho filho([&](ProcessoFilho& f) {
            instalePassoTomadaOpcoes([&](const char* p) {
                if (passo == p) {
                    f.avisePai();
                    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
                }
            });
            CarregueArquivoOpcoes(a);
            return 0;
        });
        ASSERT_TRUE(filho.aguardeFilho());
        filho.mate();
        EXPECT_EQ(bytes(copia), c.nova ? nova : antiga);
        EXPECT_EQ(QFileInfo::exists(share), c.shareFica);
        // No half-written file is ever read as the working copy, and the next run takes it over.
        const LeituraOpcoes l = CarregueArquivoOpcoes(a);
        EXPECT_EQ(l.linhas, QStringList{QStringLiteral("OP69_Ambiente=1")});
        EXPECT_FALSE(QFileInfo::exists(share));
        EXPECT_EQ(bytes(copia), nova);
    }
}

// The on-demand readers see the file as the back office wrote it, from the share folder when a
// copy there passes, else from the data folder.
TEST(ArquivosOpcoes, OnDemandReadersSeeTheFilesLines) {
    EstacaoTemporaria estacao;
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902\r\n");
    const QStringList esperadas = {QStringLiteral("VERUZID_PGTOCUPOM_DEBITO=901"), QStringLiteral("VERUZID_PGTOCUPOM_CREDITO=902")};
    EXPECT_EQ(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")), esperadas);
    estacao.escrevaOpcoes("DATA/SHARE/WC6169779.PEMU", "OUTRA=1\r\n");
    EXPECT_EQ(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")), QStringList{QStringLiteral("OUTRA=1")});
    estacao.escreva("DATA/SHARE/WC6169779.PEMU", "OUTRA=1\r\n");
    EXPECT_EQ(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")), esperadas) << "a share copy that fails is skipped";
}

// A loader that needs a minimum of lines: silent without a file, the failure dialog for a short,
// failing or (once the till has sold) empty one.
TEST(ArquivosOpcoes, ShortOrFailingFileShowsTheUpdateFailure) {
    const QString area = QStringLiteral("Falha na atualização das configurações de programação de alteração de preços.");
    const struct {
        const char* conteudo;  // "" no file, "<vazio>" an empty one, "<n>" n lines in the file's form
        bool vendeu;
        bool passa, falha;
    } casos[] = {
        {"", true, false, false},       {"<vazio>", false, false, false}, {"<vazio>", true, false, true},
        {"<2>", false, false, true},    {"lixo", false, false, true},     {"<3>", false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.conteudo) + (c.vendeu ? " vendeu" : ""));
        EstacaoTemporaria estacao;
        const QString copia = caminho(frmMain().PastaDados, QStringLiteral("WC6169098.PEMU"));
        const QByteArray conteudo = c.conteudo;
        if (conteudo == "<vazio>") ASSERT_TRUE(grave(copia, {}));
        else if (conteudo.startsWith('<')) {
            QStringList linhas;
            for (int i = 0; i < conteudo.mid(1, 1).toInt(); ++i) linhas << QStringLiteral("T");
            ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169098.PEMU"), copia, linhas));
        } else if (!conteudo.isEmpty()) ASSERT_TRUE(grave(copia, conteudo + "\r\n"));
        OperadorRoteirizado operador;
        if (c.falha)
            operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& janela) {
                DialogoTemporizado& dialogo = static_cast<TfrmMyTimerDialog&>(janela).logica();
                EXPECT_EQ(dialogo.titulo(), u"FALHA AO ATUALIZAR DADOS");
                EXPECT_EQ(dialogo.segundosEspera(), 5);
                EXPECT_EQ(dialogo.mensagem(),
                          area + QStringLiteral("\r\rRefaça a exportação de dados do PEMUGAS e tente novamente\r\r"
                                                "Em caso de duvida, entre em contato com a PEMU Sistemas para maiores informações!"));
                return mrOk;
            });
        QStringList lista;
        EXPECT_EQ(ObtenhaArquivoOpcoes(QStringLiteral("WC6169098.PEMU"), area, 3, lista, [&] { return c.vendeu; }), c.passa);
        EXPECT_EQ(lista.size(), c.passa ? 3 : 0);
        EXPECT_EQ(operador.formas().size(), c.falha ? 1 : 0);
    }
}

// The value readers: keys by prefix on the trimmed, upper-cased line; the value types.
TEST(ArquivosOpcoes, ValueReadersFollowTheValueTypes) {
    const QStringList linhas = {QStringLiteral("  op69_ambiente=1 "), QStringLiteral("OP9_ArtigoICMSST=Art. 5º"),
                                QStringLiteral("ÇHAVE=ok"), QStringLiteral("OP69_Ambiente=2")};
    EXPECT_EQ(ValorOpcao(linhas, QStringLiteral("OP69_Ambiente=")), u"1");
    EXPECT_EQ(ValorOpcao(linhas, QStringLiteral("op9_artigoicmsst=")), QStringLiteral("Art. 5º"));
    EXPECT_EQ(ValorOpcao(linhas, QStringLiteral("çhave=")), u"ok");
    EXPECT_EQ(ValorOpcao(linhas, QStringLiteral("AUSENTE=")), u"");
    EXPECT_TRUE(TemOpcao(linhas, QStringLiteral("OP69_AMBIENTE=")));
    EXPECT_FALSE(TemOpcao(linhas, QStringLiteral("AUSENTE=")));
    const struct {
        const char* valor;
        bool tf, igualT, salvoF;
        int64_t inteiro;
    } casos[] = {
        {"T", true, true, true, 0}, {"t", true, false, true, 0}, {"true", true, false, true, 0},
        {"F", false, false, false, 0}, {"f", false, false, true, 0}, {"", false, false, true, 0},
        {"42", false, false, true, 42}, {"-5", false, false, true, -5}, {"4x", false, false, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(OpcaoTF(v), c.tf);
        EXPECT_EQ(OpcaoIgualT(v), c.igualT);
        EXPECT_EQ(OpcaoSalvoF(v), c.salvoF);
        EXPECT_EQ(OpcaoInteiro(v), c.inteiro);
    }
    EXPECT_EQ(OpcaoValor(QStringLiteral("0,50")), Valor::deBruto(5000));
    EXPECT_EQ(OpcaoQuantidade(QStringLiteral("1500")), Valor::deInteiro(1500));
    EXPECT_EQ(OpcaoValor(QStringLiteral("abc")), Valor());
    EXPECT_EQ(DesembaralheValorCodigo(EmbaralheValorCodigo(QStringLiteral("12345678909"))), u"12345678909");
    EXPECT_EQ(ValoresOpcaoExatos({QStringLiteral("4=a=b"), QStringLiteral(" 4=c"), QStringLiteral("4=d")},
                                 QStringLiteral("4=")),
              (QStringList{QStringLiteral("a=b"), QStringLiteral("d")}));
}

}  // namespace
