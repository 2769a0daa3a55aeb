#include "exchange/importacao_formas_caixas.h"

#include "cash/abertura.h"
#include "cash/caixas.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_formas_pagamento.h"
#include "exchange/motor_importacao.h"
#include "common/texto.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/importacao_funcionarios.h"
#include "registry/exportacao_bd.h"

#include <QFile>
#include <QSet>

namespace {

bool formaPagamento1002 = false;

}  // namespace

bool ExisteFormaPagamento1002() { return formaPagamento1002; }

// Both forms of the file: the older one carries only the first five fields, and the station keeps
// the rest of its records as they were.
static ResultadoTabela importeFormasPagamento(const QString& pasta, RelatorioImportacao& relatorio, bool fip) {
    bool com1002 = false;
    const QString arquivo = fip ? QStringLiteral("FORMASPG.FIP") : QStringLiteral("FORMASPG.PEMU");
    TabelaImportacao<LayoutFormaPagamento> t;
    t.arquivoExportacao = fip ? QStringLiteral("FormasPG.FIP") : QStringLiteral("FormasPG.PEMU");
    t.arquivoRegistros = CaminhoDados(QStringLiteral("FORMASPG.DAT"));
    t.nomeRegistros = QStringLiteral("FormasPG.DAT");
    t.textoAusente = QStringLiteral("Arquivo de formas de pagamento não encontrado!");
    t.substantivo = QStringLiteral(" forma(s) de pgto");
    t.campos = fip ? 5 : 16;
    t.fip = fip;
    t.chave = [](const RegFormaPagamento& f) { return motor::ChaveCodigo(f.leia<"CODIGOPEMU">()); };
    t.monte = [&](const QStringList& c, RegFormaPagamento& f, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(c[0]), id = TextoToInteiro(c[1]);
        if (codigo <= 0 || id <= 0) {
            log = codigo <= 0 ? QStringLiteral("%1 - Código %2 inválido (%3) descrição: %4")
                                    .arg(arquivo, fip ? QStringLiteral("BD") : QStringLiteral("PEMU"), c[0], c[2])
                              : QStringLiteral("%1 - Código de identificação inválido (%2) descrição: %3")
                                    .arg(arquivo, c[1], c[2]);
            return DecisaoLinha::Descartar;
        }
        if (codigo == 1002) com1002 = true;
        f.grave<"CODIGOPEMU">(codigo);
        f.grave<"CODIGOID">(id);
        f.grave<"DESCRICAO">(c[2].left(20));
        f.grave<"TIPO">(uint16_t(TextoToInteiro(c[3])));
        f.grave<"PRAZO">(TextoToInteiro(c[4]));
        if (!fip) {
            f.grave<"CODTABELAPRECOESPECIAL">(TextoToInteiro(c[5]));
            f.grave<"TIPOPRAZO">(TextoToInteiro(c[6]));
            f.grave<"OPERACAO">(uint16_t(TextoToInteiro(c[7])));
            f.grave<"COMUNICACAO">(uint16_t(TextoToInteiro(c[8])));
            f.grave<"DESCRICAOFISCAL">((c[9].isEmpty() ? c[2] : c[9]).left(30));
            f.grave<"NAOACEITATROCO">(c[10] == QLatin1String("T"));
            f.grave<"MULTIPLICADORFIDELIDADE">(TextoToValor3Dec(c[11]));
            f.grave<"DESCRICAOIDENTIFICACAOCARTAO">(c[12].left(30));
            f.grave<"CODIGOREDECARTAO">(Valor::deInteiro(TextoToInteiro(c[14])));
            f.grave<"CODIGOBANDEIRACARTAO">(Valor::deInteiro(TextoToInteiro(c[15])));
        }
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    formaPagamento1002 = com1002;
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 forma(s) de pgto atualizada(s) %2 nova(s) forma(s) adicionada(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("FORMASPG"));
    return r;
}

ResultadoTabela ImporteFormasPagamento(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeFormasPagamento(pasta, relatorio, false);
}

ResultadoTabela ImporteFormasPagamentoFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeFormasPagamento(pasta, relatorio, true);
}

// Both forms of the file: the older one carries neither the registers without nozzles nor their
// configurations.
static ResultadoTabela importeCaixas(const QString& pasta, RelatorioImportacao& relatorio, bool fip) {
    QStringList semBicos, configuracoes;
    const QString arquivo = fip ? QStringLiteral("CAIXAS.FIP") : QStringLiteral("CAIXAS.PEMU");
    TabelaImportacao<LayoutCaixa> t;
    t.arquivoExportacao = arquivo;
    t.arquivoRegistros = CaminhoDados(QStringLiteral("CAIXAS.DAT"));
    t.nomeRegistros = QStringLiteral("CAIXAS.DAT");
    t.textoAusente = QStringLiteral("Arquivo de caixas não encontrado!");
    t.substantivo = QStringLiteral(" caixa(s)");
    t.campos = fip ? 3 : 5;
    t.fip = fip;
    t.chave = [](const RegCaixa& c) { return motor::ChaveCodigo(c.leia<"CODIGOPEMU">()); };
    t.monte = [&](const QStringList& f, RegCaixa& c, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(f[0]);
        if (codigo <= 0) {
            log = QStringLiteral("%1 - Código %2 inválido (%3) caixa: %4")
                      .arg(arquivo, fip ? QStringLiteral("BD") : QStringLiteral("PEMU"), f[0], f[1]);
            return DecisaoLinha::Descartar;
        }
        c.grave<"CODIGOPEMU">(codigo);
        c.grave<"DESCRICAO">(f[1].left(40));
        c.grave<"ACERTO">(uint8_t(f[2].compare(QLatin1String("X"), Qt::CaseInsensitive) == 0));
        if (!fip && f[3] == QLatin1String("X")) semBicos << QString::number(codigo);
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    if (!fip)
        t.anote = [&](const RegCaixa& c, const QStringList& f, bool) {
            QString config = f[4];
            config.replace(QLatin1Char('|'), DelimitadorCampos);
            configuracoes << DelimitadorCampos + QString::number(c.leia<"INDEXFIELD">()) + DelimitadorCampos + config;
        };
    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    if (!fip) {
        // Both side lists are built whole and put in place once the registers are.
        const QString arquivoSemBicos = CaminhoDados(QStringLiteral("CAIXASSB.DAT"));
        if (semBicos.isEmpty()) QFile::remove(arquivoSemBicos);
        else SubstituaArquivo(arquivoSemBicos, exportacao::BytesLinhas(semBicos));
        if (!configuracoes.isEmpty() &&
            SubstituaArquivo(CaminhoDados(QStringLiteral("CFGBPC.DAT")), exportacao::BytesLinhas(configuracoes)))
            CarregueCFGBPC();
    }
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 caixa(s) atualizado(s) %2 novo(s) caixa(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("CAIXAS"));
    return r;
}

ResultadoTabela ImporteCaixas(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeCaixas(pasta, relatorio, false);
}

ResultadoTabela ImporteCaixasFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeCaixas(pasta, relatorio, true);
}

ResultadoTabela ImporteFuncionariosPEMU(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    // Read first: a missing or cut file leaves the employees as they were.
    if (!motor::LeiaExportacao(pasta, QStringLiteral("FUNC.PEMU"), QStringLiteral("Arquivo de funcionários não encontrado!"),
                               false, relatorio, linhas))
        return r;
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1").arg(linhas.size()));
    const ResultadoImportacaoFuncionarios f =
        ImporteFuncionarios(pasta, [&](int p) { relatorio.progresso(p); }, false);
    r.encontrado = f.arquivoEncontrado;
    r.atualizados = f.atualizados;
    r.novos = f.novos;
    r.descartados = f.descartados;
    r.erros = f.erros;
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 funcionario(s) atualizado(s) %2 novo(s) funcionario(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("FUNCIONARIOS"));
    return r;
}

ResultadoTabela ImporteFuncionariosFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    TabelaImportacao<LayoutFuncionario> t;
    t.arquivoExportacao = QStringLiteral("FUNC.FIP");
    t.arquivoRegistros = ArquivoFuncionarios();
    t.nomeRegistros = QStringLiteral("FUNCIONARIOS.DAT");
    t.textoAusente = QStringLiteral("Arquivo de funcionários não encontrado!");
    t.campos = 4;
    t.fip = true;
    t.chave = [](const RegFuncionario& f) { return motor::ChaveCodigo(f.leia<"CODIGOPEMU">()); };
    QSet<QString> semSenha;
    t.monte = [&](const QStringList& c, RegFuncionario& f, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(c[0]), id = TextoToInteiro(c[1]);
        if (codigo <= 0 || id <= 0) {
            log = codigo <= 0 ? QStringLiteral("FUNCIONARIOS.FIP - Código BD inválido (%1) funcionario: %2").arg(c[0], c[2])
                              : QStringLiteral("FUNCIONARIOS.FIP - Código de identificação inválido (%1) funcionario: %2")
                                    .arg(c[1], c[2]);
            return DecisaoLinha::Descartar;
        }
        chave = QString::number(codigo);
        f.grave<"CODIGOPEMU">(codigo);
        f.grave<"CODIGO">(id);
        f.grave<"TIPO">(int16_t(2));
        f.grave<"NOME">(c[2]);
        // A password of letters would be typed as 0 at the till: the employee keeps the one he had.
        if (c[3].isEmpty() || !SoDigitos(c[3])) {
            frmMain().SystemLog(QStringLiteral("FUNCIONARIOS.FIP - Senha não numérica recusada funcionario: %1").arg(c[2]));
            semSenha.insert(chave);
        } else {
            f.grave<"SENHA">(c[3]);
        }
        return DecisaoLinha::Importar;
    };
    t.mantenha = [&](const RegFuncionario& antigo, RegFuncionario& novo) {
        if (semSenha.contains(QString::number(novo.leia<"CODIGOPEMU">()))) novo.grave<"SENHA">(antigo.leia<"SENHA">());
    };
    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    // The other programs read the employees from the server database.
    ExporteFuncionariosParaBD([&](int p) { relatorio.progresso(p); });
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 funcionario(s) atualizado(s) %2 novo(s) funcionario(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("FUNCIONARIOS"));
    return r;
}
