#include "cheques/cheques_devolvidos.h"

#include "common/campos.h"
#include "common/codec.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>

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

// A base never imported, or one that cannot be read, is no clearance for the issuer.
TEST_F(ChequesDevolvidos, AMissingBaseIsUnavailableNotClear) {
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::BaseIndisponivel);
    EXPECT_EQ(PesquisePorPlaca("ABC-1234").situacao, ConsultaDevolvidos::BaseIndisponivel);
}

TEST_F(ChequesDevolvidos, AnExportThatCannotBeReadLeavesTheOldBase) {
    exporte(antiga, linhaExportacao("11144477735", "JOSÉ", "150,50", "ABC-1234"));
    ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
    const ResumoImportacaoCheques r = ImporteBaseCheques(estacao.pasta() + "vazia");
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(r.mensagens.value(0), "Arquivo de Cheques Não Encontrado!");
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::Encontrados);
}

// The import killed at each of its steps: afterwards the lookups see the old base whole or the
// new one whole, never a mix and never nothing.
TEST_F(ChequesDevolvidos, AnImportKilledAtAnyStepLeavesOneWholeBase) {
    const char* passos[] = {"lido", "dados", "cpf", "placas", "marca", "troca", "fim"};
    exporte(antiga, linhaExportacao("11144477735", "ANTIGO", "10,00", "ABC-1234"));
    exporte(nova, linhaExportacao("52998224725", "NOVO", "20,00", "XYZ-9876") +
                      linhaExportacao("52998224725", "NOVO", "30,00", "XYZ-9876"));
    for (const char* passo : passos) {
        for (const char* ext : {"DAT", "CPF", "PLC", "TRC"}) QFile::remove(estacao.pasta() + "DATA/CHEQUES." + ext);
        ASSERT_TRUE(ImporteBaseCheques(antiga).importado);
        for (int vez : {1, 2, 3}) {  // the swap renames once per file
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
