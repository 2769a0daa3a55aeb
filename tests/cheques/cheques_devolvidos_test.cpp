#include "cheques/cheques_devolvidos.h"
#include "cheques/pesquisa_cheques.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/operador.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <csignal>
#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray linhaExportacao(const QString& documento, const QString& nome, const QString& valor, const QString& placa) {
    QStringList campos = {documento, nome, "3133334444", "01/12/2026", "11", "0", "237", "1234", "1234567", "000456",
                          valor, "POSTO CENTRAL LTDA", "11222333000181", "AV BRASIL 10", "CENTRO", "BELO HORIZONTE",
                          "MG", "3132221111", "", "", placa};
    return Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, campos)) + "\r\n";
}

class ChequesDevolvidos : public ::testing::Test {
protected:
    void exporte(const QString& pasta, const QByteArray& conteudo) {
        QDir().mkpath(pasta);
        QFile f(pasta + "/CHEQUES.PEMU");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    EstacaoTemporaria estacao;
    QString antiga = estacao.pasta() + "antiga", nova = estacao.pasta() + "nova";
};

TEST_F(ChequesDevolvidos, LookupsByDocumentAndPlate) {
    exporte(antiga, linhaExportacao("11144477735", "JOSÉ", "150,50", "ABC-1234") +
                        linhaExportacao("11222333000181", "EMPRESA", "20,00", "AB 0007") +
                        linhaExportacao("111.444.777-35", "MASCARA", "1,00", "") +
                        linhaExportacao("11144477735", "JOSÉ", "9,50", "A-0001") + "rodapé\r\n");
    const ResumoImportacaoCheques r = ImporteBaseCheques(antiga);
    ASSERT_TRUE(r.importado);
    EXPECT_EQ(r.gravados, 3);  // a document written with its mask is not stored

    const ResultadoDevolvidos cpf = PesquisePorCPF("111.444.777-35");
    ASSERT_EQ(cpf.situacao, ConsultaDevolvidos::Encontrados);
    EXPECT_EQ(cpf.cheques.size(), 2);
    EXPECT_EQ(cpf.total, Valor::deInteiro(160));
    EXPECT_EQ(cpf.cheques[0].leia<"NOME">(), "JOSÉ");
    EXPECT_EQ(PesquisePorCPF("11222333000181").situacao, ConsultaDevolvidos::Encontrados);
    EXPECT_EQ(PesquisePorCPF("52998224725").situacao, ConsultaDevolvidos::NadaConsta);
    EXPECT_EQ(PesquisePorPlaca("ABC-1234").cheques.size(), 1);
    EXPECT_EQ(PesquisePorPlaca("AB -0007").situacao, ConsultaDevolvidos::Encontrados);  // two letters
    EXPECT_EQ(PesquisePorPlaca("A  -0001").situacao, ConsultaDevolvidos::NadaConsta);   // one letter
    EXPECT_EQ(PesquisePorPlaca("XYZ-1234").situacao, ConsultaDevolvidos::NadaConsta);
}

// "Consulta de cheques": a document typed with or without its mask, or a whole plate, is looked
// up; what is not a document keeps the form open with its reason.
TEST_F(ChequesDevolvidos, TheSearchFormLooksUpByDocumentOrPlate) {
    exporte(antiga, linhaExportacao("11144477735", "JOSÉ", "150,50", "ABC-1234") +
                        linhaExportacao("11144477735", "JOSÉ", "9,50", "ABC-1234"));
    ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
    const struct {
        const char *cgc, *placa;
        bool fecha;
        const char* resultado;  // the list's header, or the message shown
    } casos[] = {
        {"111.444.777-35", "", true, "CPF/CNPJ: 11144477735"},
        {"", "ABC-1234", true, "Placa: ABC1234"},
        {"52998224725", "", true, "Consulta por CPF/CNPJ: Nada Consta!"},
        {"", "XYZ-9999", true, "Consulta por placa: Nada Consta!"},
        {"1114447773", "", false, "Entre com o CPF ou CNPJ do cliente!"},
        {"11144477734", "", false, "CPF Inválido! Certifique-se que digitou-o corretamente."},
        {"11222333000182", "", false, "CNPJ Inválido! Certifique-se que digitou-o corretamente."},
        {"", "AB -12  ", false, "Entre com o CPF/CNPJ ou Placa para pesquisar."},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado op;
        PesquisaCheques p;
        p.cgc = QString::fromUtf8(c.cgc), p.placa = QString::fromLatin1(c.placa);
        QString mostrado;
        p.exibaOcorrencias = [&](const ResultadoDevolvidos& r, const QString& cabecalho) {
            mostrado = cabecalho;
            EXPECT_EQ(r.cheques.size(), 2);
        };
        const bool lista = QByteArray(c.resultado).startsWith("CPF/CNPJ:") || QByteArray(c.resultado).startsWith("Placa:");
        if (!lista) op.responda(mrOk);
        EXPECT_EQ(p.Consulte(), c.fecha) << c.cgc << c.placa;
        EXPECT_EQ(lista ? mostrado : op.pedidos().value(0).texto, QString::fromUtf8(c.resultado)) << c.cgc << c.placa;
    }
    // The amount of a TEF consultation: above 0, and up to R$ 30,00 asked again.
    const struct { const char* valor; int resposta; bool aceito; const char* formatado; } valores[] = {
        {"0", -1, false, "0,00"}, {"30", mrNo, false, "30,00"}, {"30,00", mrYes, true, "30,00"},
        {"30,01", -1, true, "30,01"}, {"3000", -1, true, "3.000,00"},
    };
    for (const auto& v : valores) {
        OperadorRoteirizado op;
        if (v.resposta != -1 || !v.aceito) op.responda(v.resposta == -1 ? mrOk : v.resposta);
        QString texto = QString::fromLatin1(v.valor);
        EXPECT_EQ(ConfirmeValorConsultaCheque(texto), v.aceito) << v.valor;
        EXPECT_EQ(texto, QString::fromLatin1(v.formatado)) << v.valor;
    }
}

// A base never imported, or one that cannot be read, is no clearance for the issuer.
TEST_F(ChequesDevolvidos, AMissingBaseIsUnavailableNotClear) {
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::BaseIndisponivel);
    EXPECT_EQ(PesquisePorPlaca("ABC-1234").situacao, ConsultaDevolvidos::BaseIndisponivel);
}

// The base as a disk or a hand may leave it after an import: whatever was cut or lost answers
// "unavailable", never a clean record for an issuer or plate that is listed.
TEST_F(ChequesDevolvidos, ADamagedBaseIsUnavailableNeverClear) {
    using C = ConsultaDevolvidos;
    const QString dados = estacao.pasta() + "DATA/CHEQUES.";
    const auto corte = [&](const char* ext, qint64 tamanho) {
        return [=] { ASSERT_TRUE(QFile::resize(dados + ext, tamanho)); };
    };
    const auto apague = [&](const char* ext) { return [=] { ASSERT_TRUE(QFile::remove(dados + ext)); }; };
    const int64_t reg = RegChequeDevolvido::Tamanho, ent = RegIndiceCPFDevolvido::Tamanho;
    struct Caso {
        const char* nome;
        std::function<void()> estrague;
        C cpfListado, cpfAusente, placaListada;
    };
    const Caso casos[] = {
        {"Whole", [] {}, C::Encontrados, C::NadaConsta, C::Encontrados},
        {"DataCutInHalf", corte("DAT", reg), C::BaseIndisponivel, C::BaseIndisponivel, C::BaseIndisponivel},
        {"DataCutInsideARecord", corte("DAT", reg + reg / 2), C::BaseIndisponivel, C::BaseIndisponivel,
         C::BaseIndisponivel},
        {"DataEmptied", corte("DAT", 0), C::BaseIndisponivel, C::BaseIndisponivel, C::BaseIndisponivel},
        {"DocumentIndexMissing", apague("CPF"), C::BaseIndisponivel, C::BaseIndisponivel, C::Encontrados},
        {"PlateIndexMissing", apague("PLC"), C::Encontrados, C::NadaConsta, C::BaseIndisponivel},
        {"DocumentIndexCut", corte("CPF", ent), C::BaseIndisponivel, C::BaseIndisponivel, C::Encontrados},
        {"NoStampDataCut",
         [&] {
             apague("EST")();
             corte("DAT", reg)();
         },
         C::BaseIndisponivel, C::NadaConsta, C::BaseIndisponivel},
        {"NoStampIndexMissing",
         [&] {
             apague("EST")();
             apague("CPF")();
         },
         C::BaseIndisponivel, C::BaseIndisponivel, C::Encontrados},
        {"StampUnreadable",
         [&] {
             QFile f(dados + "EST");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("DAT=X\r\n");
             f.close();
             apague("PLC")();
         },
         C::Encontrados, C::NadaConsta, C::BaseIndisponivel},
    };
    exporte(antiga, linhaExportacao("11144477735", "PRIMEIRO", "10,00", "ABC-1234") +
                        linhaExportacao("52998224725", "SEGUNDO", "20,00", "XYZ-9876"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
        c.estrague();
        EXPECT_EQ(PesquisePorCPF("529.982.247-25").situacao, c.cpfListado);
        EXPECT_EQ(PesquisePorCPF("39053344705").situacao, c.cpfAusente);
        EXPECT_EQ(PesquisePorPlaca("XYZ-9876").situacao, c.placaListada);
    }
}

// The stamp lasts beside the base: the counts the import wrote, 0 for an index it did not write,
// so an export with no valid document still answers "nothing on record" by document.
TEST_F(ChequesDevolvidos, TheImportLeavesAStampOfWhatItWrote) {
    exporte(antiga, linhaExportacao("12345678000", "SEM DOCUMENTO VALIDO", "10,00", "ABC-1234"));
    ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
    QFile f(estacao.pasta() + "DATA/CHEQUES.EST");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("DAT=1\r\nCPF=0\r\nPLC=1\r\n"));
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/CHEQUES.CPF"));
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::NadaConsta);
    EXPECT_EQ(PesquisePorPlaca("ABC-1234").situacao, ConsultaDevolvidos::Encontrados);
}

TEST_F(ChequesDevolvidos, AnExportThatCannotBeReadLeavesTheOldBase) {
    exporte(antiga, linhaExportacao("11144477735", "JOSÉ", "150,50", "ABC-1234"));
    ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
    const ResumoImportacaoCheques r = ImporteBaseCheques(estacao.pasta() + "vazia");
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(r.mensagens.value(0), "Arquivo de Cheques Não Encontrado!");
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::Encontrados);
}

// The export as an editor leaves it: its byte-order mark and end-of-file byte are no part of it,
// while one re-encoded in UTF-8 (no line begins with 0xFE any more), cut or with NUL bytes after its
// end is no list of the returned cheques: the base the station has stays.
TEST_F(ChequesDevolvidos, AnExportAsEditorsLeaveItIsReadWholeOrLeavesTheOldBase) {
    const QByteArray jose = linhaExportacao("11144477735", "JOSÉ", "150,50", "ABC-1234");
    const QByteArray maria = linhaExportacao("52998224725", "MARIA", "20,00", "XYZ-9876");
    exporte(antiga, jose);
    ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
    const struct {
        const char* caso;
        QByteArray conteudo;
        bool importado;
    } casos[] = {
        {"re-encoded in UTF-8", QString::fromLatin1(maria).toUtf8(), false},
        {"cut", maria.chopped(10), false},
        {"NUL bytes after its end", maria + QByteArray(8, '\0'), false},
        {"a byte-order mark and an end-of-file byte", "\xEF\xBB\xBF" + maria + "\x1A", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exporte(nova, c.conteudo);
        const ResumoImportacaoCheques r = ImporteBaseCheques(nova);
        EXPECT_EQ(r.importado, c.importado);
        EXPECT_EQ(PesquisePorCPF("52998224725").situacao,
                  c.importado ? ConsultaDevolvidos::Encontrados : ConsultaDevolvidos::NadaConsta);
        EXPECT_EQ(PesquisePorCPF("11144477735").situacao,
                  c.importado ? ConsultaDevolvidos::NadaConsta : ConsultaDevolvidos::Encontrados);
        if (!c.importado) EXPECT_EQ(r.mensagens.value(0), "Erro de Leitura em Disco no Arquivo Exportado!");
    }
}

// The import killed at each of its steps: afterwards the lookups see the old base whole or the
// new one whole, never a mix and never nothing.
TEST_F(ChequesDevolvidos, AnImportKilledAtAnyStepLeavesOneWholeBase) {
    const char* passos[] = {"lido", "dados", "cpf", "placas", "marca", "troca", "fim"};
    exporte(antiga, linhaExportacao("11144477735", "ANTIGO", "10,00", "ABC-1234"));
    exporte(nova, linhaExportacao("52998224725", "NOVO", "20,00", "XYZ-9876") +
                      linhaExportacao("52998224725", "NOVO", "30,00", "XYZ-9876"));
    for (const char* passo : passos) {
        for (const char* ext : {"DAT", "CPF", "PLC", "EST", "TRC"}) QFile::remove(estacao.pasta() + "DATA/CHEQUES." + ext);
        ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
        for (int vez : {1, 2, 3, 4}) {  // the swap renames once per file
            if (std::strcmp(passo, "troca") != 0 && vez > 1) break;
            ProcessoFilho filho([&](ProcessoFilho&) {
                int contagem = 0;
                instalePassoImportacaoCheques([&](const char* p) {
                    if (std::strcmp(p, passo) == 0 && ++contagem == vez) ::kill(::getpid(), SIGKILL);
                });
                ImporteBaseCheques(nova);
                return 0;
            });
            filho.espere();
            const ResultadoDevolvidos velho = PesquisePorCPF("11144477735");
            const ResultadoDevolvidos novo = PesquisePorCPF("52998224725");
            const bool baseVelha = velho.situacao == ConsultaDevolvidos::Encontrados &&
                                   novo.situacao == ConsultaDevolvidos::NadaConsta &&
                                   PesquisePorPlaca("ABC-1234").cheques.size() == 1;
            const bool baseNova = velho.situacao == ConsultaDevolvidos::NadaConsta && novo.cheques.size() == 2 &&
                                  novo.total == Valor::deInteiro(50) && PesquisePorPlaca("XYZ-9876").cheques.size() == 2 &&
                                  PesquisePorPlaca("ABC-1234").situacao == ConsultaDevolvidos::NadaConsta;
            EXPECT_TRUE(baseVelha || baseNova) << passo << ' ' << vez;
            const bool depoisDaMarca = std::strcmp(passo, "troca") == 0 || std::strcmp(passo, "fim") == 0 ||
                                       std::strcmp(passo, "marca") == 0;
            EXPECT_EQ(baseNova, depoisDaMarca) << passo << ' ' << vez;
            if (baseNova) break;
        }
    }
}

}  // namespace
