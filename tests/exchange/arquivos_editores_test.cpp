// The back office's export files as other programs and editors leave them. A byte-order mark or a
// DOS end-of-file byte is no part of the file: every record is taken, the first one too. A file
// re-encoded in UTF-8, with NUL bytes after its end or a line that does not read is refused whole:
// the table stays as it was, no record deleted for want of a line that could not be read.
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_produtos.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exchange/linha_exportacao.h"
#include "exportacao_teste.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"

namespace {

// The names of the active records the back office gave (those with its code).
template <class L, class Codigo, class Nome>
QStringList ativos(const QString& arquivo, Codigo codigo, Nome nome) {
    QStringList nomes;
    VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t) {
        if (!r.template leia<"DELETED">() && codigo(r) > 0) nomes << nome(r);
        return false;
    });
    nomes.sort();
    return nomes;
}

struct Tabela {
    const char* arquivo;
    TabelaExportada CadastrosRetaguarda::*linhas;
    int campoNome;
    ResultadoTabela (*importe)(const QString&, RelatorioImportacao&);
    std::function<QString()> registros;
    std::function<QStringList(const QString&)> ativos;
};

std::vector<Tabela> tabelas() {
    return {
        {"CLIENTES.PEMU", &CadastrosRetaguarda::clientes, 2, ImporteClientes, [] { return ArquivoClientes(); },
         [](const QString& a) {
             return ativos<LayoutCliente>(a, [](const RegCliente& r) { return r.leia<"CODIGOPEMU">(); },
                                          [](const RegCliente& r) { return r.leia<"NOME">(); });
         }},
        {"FUNC.PEMU", &CadastrosRetaguarda::funcionarios, 3, ImporteFuncionariosPEMU, [] { return ArquivoFuncionarios(); },
         [](const QString& a) {
             return ativos<LayoutFuncionario>(a, [](const RegFuncionario& r) { return r.leia<"CODIGOPEMU">(); },
                                              [](const RegFuncionario& r) { return r.leia<"NOME">(); });
         }},
        {"PRODUTOS.PEMU", &CadastrosRetaguarda::produtos, 3, ImporteProdutos,
         [] { return CaminhoDados(QStringLiteral("PRODUTOS.DAT")); },
         [](const QString& a) {
             return ativos<LayoutProduto>(a, [](const RegProduto& r) { return r.leia<"CODIGOPEMU">(); },
                                          [](const RegProduto& r) { return r.leia<"DESCRICAO">(); });
         }},
        {"BICOS.PEMU", &CadastrosRetaguarda::bicos, 3, ImporteBicos, [] { return CaminhoDados(QStringLiteral("BICOS.DAT")); },
         [](const QString& a) {
             return ativos<LayoutBico>(a, [](const RegBico& r) { return r.leia<"CodigoPemu">(); },
                                       [](const RegBico& r) { return r.leia<"Identificacao">(); });
         }},
        {"FormasPG.PEMU", &CadastrosRetaguarda::formas, 2, ImporteFormasPagamento,
         [] { return CaminhoDados(QStringLiteral("FORMASPG.DAT")); },
         [](const QString& a) {
             return ativos<LayoutFormaPagamento>(a, [](const RegFormaPagamento& r) { return r.leia<"CODIGOPEMU">(); },
                                                 [](const RegFormaPagamento& r) { return r.leia<"DESCRICAO">(); });
         }},
        {"CAIXAS.PEMU", &CadastrosRetaguarda::caixas, 1, ImporteCaixas, [] { return CaminhoDados(QStringLiteral("CAIXAS.DAT")); },
         [](const QString& a) {
             return ativos<LayoutCaixa>(a, [](const RegCaixa& r) { return r.leia<"CODIGOPEMU">(); },
                                        [](const RegCaixa& r) { return r.leia<"DESCRICAO">(); });
         }},
    };
}

QByteArray bytesArquivo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ArquivosEditores : public EstacaoExportacao {};

TEST_F(ArquivosEditores, AMarkOrAnEndOfFileByteIsReadAndEveryOtherDamageRefusesTheWholeFile) {
    const struct {
        const char* caso;
        DanoExportacao dano;
        bool importado;
        QString motivo;  // of a refusal; %1 the middle line
    } danos[] = {
        {"a UTF-8 byte-order mark", DanoExportacao::MarcaUtf8, true, {}},
        {"a DOS end-of-file byte after the last line", DanoExportacao::FimArquivoDOS, true, {}},
        {"re-encoded in UTF-8", DanoExportacao::CodificacaoUtf8, false,
         QStringLiteral("linha 1 ilegível: outra codificação ou dados danificados")},
        {"NUL bytes after the last line", DanoExportacao::NulosNoFim, false, QStringLiteral("arquivo incompleto ou ilegível")},
        {"a line in the middle that does not read", DanoExportacao::LinhaUtf8, false,
         QStringLiteral("linha %1 ilegível: outra codificação ou dados danificados")},
    };
    // The demo's employees are the till's own: three of the back office, the manager first; and a
    // third register.
    {
        CadastrosRetaguarda inicio = LeiaCadastrosEstacao();
        inicio.funcionarios.linhas << LinhaFuncionarioNovo(71, 71, "GERENTE RETAGUARDA", "7171")
                                   << LinhaFuncionarioNovo(72, 72, "CAIXA RETAGUARDA", "7272")
                                   << LinhaFuncionarioNovo(73, 73, "FRENTISTA RETAGUARDA", "7373");
        ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(inicio.funcionarios));
        RelatorioImportacao r;
        ASSERT_EQ(ImporteFuncionariosPEMU(exportacao, r).novos, 3);
        inicio.caixas.linhas << QStringList{"93", "CAIXA RETAGUARDA", "", "", ""};
        ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(inicio.caixas));
        ASSERT_EQ(ImporteCaixas(exportacao, r).novos, 1);
    }
    const CadastrosRetaguarda c = LeiaCadastrosEstacao();
    int vez = 0;
    for (const Tabela& t : tabelas()) {
        for (const auto& d : danos) {
            SCOPED_TRACE(std::string(t.arquivo) + ", " + d.caso);
            TabelaExportada tabela = c.*t.linhas;
            ASSERT_GE(tabela.linhas.size(), 3);
            // The first line renamed, so that a file taken changes the station.
            const QString nome = QStringLiteral("EDITOR %1").arg(++vez);
            const QString antigo = tabela.linhas[0][t.campoNome];
            tabela.linhas[0][t.campoNome] = nome;
            const QString registros = t.registros();
            const QByteArray antes = bytesArquivo(registros);
            QStringList esperados = t.ativos(registros);
            ASSERT_EQ(esperados.size(), tabela.linhas.size());
            ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(tabela, d.dano));
            RelatorioImportacao r;
            const ResultadoTabela res = t.importe(exportacao, r);
            if (d.importado) {
                EXPECT_TRUE(res.encontrado);
                esperados.removeOne(antigo);
                esperados << nome;
                esperados.sort();
                EXPECT_EQ(t.ativos(registros), esperados) << "the first record is taken, none is deleted";
            } else {
                EXPECT_FALSE(res.encontrado);
                EXPECT_EQ(bytesArquivo(registros), antes) << "the table stays as it was";
                EXPECT_TRUE(r.resumo().contains(
                    QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle ENTER para continuar.")))
                    << r.resumo().join('\n').toStdString();
                // Named, with the line that did not read.
                const QString motivo = d.motivo.contains("%1") ? d.motivo.arg(tabela.linhas.size() / 2 + 1) : d.motivo;
                EXPECT_TRUE(r.resumo().contains(QStringLiteral("Arquivo %1 recusado (%2)! Nenhum dado foi alterado.")
                                                    .arg(QString::fromLatin1(t.arquivo), motivo)))
                    << r.resumo().join('\n').toStdString();
            }
            // The station's own table again for the next case.
            ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.*t.linhas));
            ASSERT_TRUE(t.importe(exportacao, r).encontrado);
        }
    }
}

// Only one end-of-file byte, right after a line end, is the end of the file; what else follows the
// last line is a file that did not arrive whole.
TEST_F(ArquivosEditores, OnlyOneEndOfFileByteAfterTheLastLineEndEndsTheFile) {
    const struct {
        const char* bytes;
        qsizetype tamanho;
        ::exportacao::LeituraExportacao leitura;
        int linhas;
    } casos[] = {
        {"\xFE" "1\xFE\r\n\x1A", 6, ::exportacao::LeituraExportacao::Ok, 1},
        {"\xEF\xBB\xBF\xFE" "1\xFE\r\n", 8, ::exportacao::LeituraExportacao::Ok, 1},
        {"\x1A", 1, ::exportacao::LeituraExportacao::Ok, 0},
        {"\xFE" "1\xFE\r\n\x1A\x1A", 7, ::exportacao::LeituraExportacao::Cortado, 0},
        {"\xFE" "1\xFE\x1A", 4, ::exportacao::LeituraExportacao::Cortado, 0},
        {"\xFE" "1\xFE\r\n\x1A\r\n", 8, ::exportacao::LeituraExportacao::LinhaIlegivel, 0},
        {"\xFE" "1\0\xFE\r\n", 6, ::exportacao::LeituraExportacao::LinhaIlegivel, 0},
        {"\xFE" "1\xFE\r\n\r\n", 7, ::exportacao::LeituraExportacao::Ok, 2},
    };
    for (const auto& c : casos) {
        const QByteArray bytes(c.bytes, c.tamanho);
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        QFile f(caminho(exportacao, "TESTE.PEMU"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QStringList linhas;
        EXPECT_EQ(::exportacao::LeiaArquivoExportacao(exportacao, "TESTE.PEMU", linhas), c.leitura);
        EXPECT_EQ(linhas.size(), c.linhas);
        if (c.linhas > 0) EXPECT_EQ(linhas[0], QStringLiteral("\u00FE" "1\u00FE"));
    }
}

}  // namespace
