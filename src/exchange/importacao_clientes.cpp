#include "exchange/importacao_clientes.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "data/records/layouts_clientes.h"
#include "exchange/motor_importacao.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <set>

namespace {

QString placaComHifen(const QString& placa) {
    return placa.size() == 7 ? placa.left(3) + QLatin1Char('-') + placa.mid(3) : placa;
}

// Field 19: one price-group code, or several each wrapped in "|".
QList<int32_t> gruposPreco(const QString& campo) {
    QList<int32_t> grupos;
    if (!campo.contains(QLatin1Char('|'))) {
        if (TextoToInteiro(campo) > 0) grupos << TextoToInteiro(campo);
        return grupos;
    }
    QString resto = campo;
    while (resto.contains(QLatin1Char('|'))) {
        const QString g = ExtraiaProximoCampo(QLatin1Char('|'), resto);
        if (TextoToInteiro(g) >= 0 && !g.isEmpty()) grupos << TextoToInteiro(g);
    }
    return grupos;
}

bool graveOuRemova(const QString& arquivo, const QByteArray& bytes) {
    if (bytes.isEmpty()) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    return SubstituaArquivo(arquivo, bytes);
}

}  // namespace

ResultadoTabela ImporteClientes(const QString& pasta, RelatorioImportacao& relatorio) {
    std::set<std::pair<int32_t, int32_t>> grupos;
    TabelaImportacao<LayoutCliente> t;
    t.arquivoExportacao = QStringLiteral("CLIENTES.PEMU");
    t.arquivoRegistros = ArquivoClientes();
    t.nomeRegistros = QStringLiteral("CLIENTES.DAT");
    t.textoAusente = QStringLiteral("Arquivo de clientes não encontrado!");
    t.substantivo = QStringLiteral(" cliente(s)");
    t.campos = 37;
    t.chave = [](const RegCliente& c) {
        return c.leia<"CODIGOPEMU">() > 0 ? QString::number(c.leia<"CODIGOPEMU">()) : QString();
    };
    t.monte = [&](const QStringList& f, RegCliente& c, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(f[0]);
        const Valor identificacao = TextoInteiroToValor(ReturnSoDigitos(f[1]));
        if (codigo <= 0 || identificacao <= Valor()) {
            log = codigo <= 0 ? QStringLiteral("CLIENTES.PEMU - Código PEMU inválido (%1) cliente: %2").arg(f[0], f[2])
                              : QStringLiteral("CLIENTES.PEMU - Código de identificação inválido (%1) cliente: %2")
                                    .arg(f[1], f[2]);
            return DecisaoLinha::Descartar;
        }
        const QString nome = f[2].left(45).trimmed();
        const int situacao = TextoToInteiro(f[15]);
        c.grave<"DELETED">(situacao == 2);
        c.grave<"CODIGOPEMU">(codigo);
        c.grave<"CODIGO">(identificacao);
        c.grave<"NOME">(nome);
        c.grave<"LOGRADOURO">(f[3].left(45));
        c.grave<"BAIRRO">(f[4].left(25));
        c.grave<"CIDADE">(f[5].left(25));
        c.grave<"UF">(f[6].left(2));
        c.grave<"CEP">(f[7].left(10));
        c.grave<"CONTATO">(f[8].left(25));
        c.grave<"TELEFONE">(f[9].left(25));
        c.grave<"FAX">(f[10].left(25));
        c.grave<"PLACA">(placaComHifen(f[11]).left(8));
        c.grave<"CNPJ">(f[12].left(18));
        c.grave<"CPF">(f[13].left(14));
        c.grave<"IE">(f[14].left(18));
        c.grave<"SITUACAO">(int16_t(situacao));
        c.grave<"PRECODIFERENCIADO">(f[16].compare(QLatin1String("X"), Qt::CaseInsensitive) == 0);
        c.grave<"SALDO">(Valor() - TextoToValor(f[17]));
        c.grave<"TIPO">(int16_t(TextoToInteiro(f[19])));
        c.grave<"LIMITE">(TextoToValor(f[20]));
        c.grave<"NUMERO">(TextoToInteiro(f[21]));
        c.grave<"COMPLEMENTO">(f[22].left(15));
        c.grave<"RAZAOSOCIAL">((f[23].isEmpty() ? nome : f[23]).left(60));
        c.grave<"APENASPLACASCADASTRADAS">(f[26] == QLatin1String("X"));
        c.grave<"PLACAOBRIGATORIA">(f[27] == QLatin1String("T"));
        c.grave<"KMOBRIGATORIO">(f[28] == QLatin1String("T"));
        c.grave<"GRUPO">(Valor::deInteiro(TextoToInteiro(f[29])));
        c.grave<"BIOMETRIA">(f[30] == QLatin1String("T"));
        const int d1 = f[33] == QLatin1String("T"), d2 = f[34] != QLatin1String("T"), d3 = f[35] == QLatin1String("T");
        c.grave<"OPCOES">((d1 * 100 + d2 * 10 + d3) * 100000);
        for (int32_t g : gruposPreco(f[18])) grupos.insert({codigo, g});
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    // The balance is the till's once the customer exists.
    t.mantenha = [](const RegCliente& antigo, RegCliente& novo) { novo.grave<"SALDO">(antigo.leia<"SALDO">()); };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    QByteArray bytes;
    for (const auto& [cliente, grupo] : grupos) {
        RegClienteGrupoPreco g;
        g.grave<"CODIGOPEMU">(cliente);
        g.grave<"GRUPO">(grupo);
        bytes += QByteArray(g.dados(), RegClienteGrupoPreco::Tamanho);
    }
    graveOuRemova(ArquivoClientesGrupoPrecos(), bytes);
    QFile mensagens(encontreArquivo(pasta, QStringLiteral("W6169015_PRG.PEMU")));
    if (mensagens.open(QIODevice::ReadOnly))
        SubstituaArquivo(CaminhoDados(QStringLiteral("W6169015_PRG.DAT")), mensagens.readAll());
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Atualizando Indices Internos..."));
    RecrieIndicesClientesComProgresso([&](int p) { relatorio.progresso(p); });
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 cliente(s) atualizado(s) %2 novo(s) cliente(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("CLIENTES"));
    return r;
}

namespace {

ResultadoTabela importePlacas(const QString& pasta, RelatorioImportacao& relatorio, bool fip) {
    ResultadoTabela r;
    QStringList linhas;
    const QString arquivo = fip ? QStringLiteral("PLACAS.FIP") : QStringLiteral("PLACAS.PEMU");
    if (!motor::LeiaExportacao(pasta, arquivo, QStringLiteral("Arquivo de placas não encontrado!"), false, relatorio,
                               linhas))
        return r;
    std::vector<QStringList> campos;
    for (const QString& linha : std::as_const(linhas)) {
        QStringList c = exportacao::CamposLinha(linha, fip ? 4 : 3);
        if (fip) {
            const QString verificacao = c.takeLast();
            // As every table of the older form: one line changed on the way refuses the file.
            if (!exportacao::VerificacaoConfere(c, verificacao)) {
                frmMain().SystemLog(QStringLiteral("Checksum \"%1\" inválido para a linha \"%2\"!")
                                        .arg(verificacao, exportacao::LinhaRefeita(c)));
                RelateArquivoAusente(relatorio, QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle "
                                                               "ENTER para continuar."));
                return r;
            }
        }
        campos.push_back(c);
    }
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1 placa(s)").arg(linhas.size()));
    // The customers' keys by back-office code.
    std::map<int32_t, int32_t> chaves;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        if (!c.leia<"DELETED">() && c.leia<"CODIGOPEMU">() > 0) chaves.emplace(c.leia<"CODIGOPEMU">(), c.leia<"INDEXFIELD">());
        return false;
    });
    std::map<std::pair<int32_t, QString>, RegPlacaCliente> placas;
    std::map<std::tuple<int64_t, QString, int32_t>, RegIndicePlacaCliente> indice;
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList& f = campos[i];
        const auto chave = chaves.find(TextoToInteiro(f[0]));
        // The older form takes only plates of the full size.
        if (fip && placaComHifen(f[1]).size() != 8) continue;
        const QString placa = placaComHifen(f[1]).left(8);
        // A plate of a customer the station does not have is not imported, and says so.
        if (chave == chaves.end() || placa.isEmpty()) {
            frmMain().SystemLog(QStringLiteral("%1 - Cliente inválido (%2) placa: %3").arg(arquivo, f[0], f[1]));
            ++r.descartados;
            continue;
        }
        RegPlacaCliente p;
        p.grave<"INDEXFIELD">(chave->second);
        p.grave<"PLACA">(placa);
        p.grave<"DESCRICAO">(f[2].left(20));
        placas[{chave->second, placa}] = p;
        RegIndicePlacaCliente x;
        const int64_t numero = ReturnSomaPonderada(placa);
        x.grave<"CHAVE">(int32_t(numero));
        x.grave<"PLACA">(placa);
        x.grave<"INDEXFIELD">(chave->second);
        x.grave<"DESCRICAO">(f[2].left(20));
        indice[{numero, placa, chave->second}] = x;
        ++r.novos;
        relatorio.progresso((i + 1) * 100 / linhas.size());
    }
    QByteArray dados, idx;
    for (const auto& [k, p] : placas) dados += QByteArray(p.dados(), RegPlacaCliente::Tamanho);
    for (const auto& [k, x] : indice) idx += QByteArray(x.dados(), RegIndicePlacaCliente::Tamanho);
    if (graveOuRemova(CaminhoDados(QStringLiteral("CLIENTES_PLACAS.DAT")), dados) &&
        graveOuRemova(CaminhoDados(QStringLiteral("CLIENTES_PLACAS.IDX")), idx))
        r.encontrado = true;
    else
        ++r.erros;
    RelateResultado(relatorio, r, QStringLiteral("%1 placa(s) importada(s)!").arg(r.novos), QStringLiteral("PLACAS"));
    return r;
}

}  // namespace

ResultadoTabela ImportePlacas(const QString& pasta, RelatorioImportacao& relatorio) {
    return importePlacas(pasta, relatorio, false);
}

ResultadoTabela ImportePlacasFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    return importePlacas(pasta, relatorio, true);
}

ResultadoTabela ImporteClientesFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    TabelaImportacao<LayoutCliente> t;
    t.arquivoExportacao = QStringLiteral("CLIENTES.FIP");
    t.arquivoRegistros = ArquivoClientes();
    t.nomeRegistros = QStringLiteral("CLIENTES.DAT");
    t.textoAusente = QStringLiteral("Arquivo de clientes não encontrado!");
    t.substantivo = QStringLiteral(" cliente(s)");
    t.campos = 16;
    t.fip = true;
    t.chave = [](const RegCliente& c) {
        return c.leia<"CODIGOPEMU">() > 0 ? QString::number(c.leia<"CODIGOPEMU">()) : QString();
    };
    t.monte = [&](const QStringList& f, RegCliente& c, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(f[0]);
        const Valor identificacao = TextoInteiroToValor(ReturnSoDigitos(f[1]));
        if (codigo <= 0 || identificacao <= Valor()) {
            log = codigo <= 0
                      ? QStringLiteral("CLIENTES.FIP - Código do banco de dados inválido (%1) cliente: %2").arg(f[0], f[2])
                      : QStringLiteral("CLIENTES.FIP - Código de barras inválido (%1) cliente: %2").arg(f[1], f[2]);
            return DecisaoLinha::Descartar;
        }
        const int situacao = TextoToInteiro(f[14]);
        c.grave<"DELETED">(situacao == 2);
        c.grave<"CODIGOPEMU">(codigo);
        c.grave<"CODIGO">(identificacao);
        c.grave<"NOME">(f[2].left(45).trimmed());
        c.grave<"LOGRADOURO">(f[3].left(45));
        c.grave<"BAIRRO">(f[4].left(25));
        c.grave<"CIDADE">(f[5].left(25));
        c.grave<"UF">(f[6].left(2));
        c.grave<"CEP">(f[7].left(10));
        c.grave<"CONTATO">(f[8].left(25));
        c.grave<"TELEFONE">(f[9].left(25));
        c.grave<"FAX">(f[10].left(25));
        c.grave<"PLACA">(placaComHifen(f[11]).left(8));
        c.grave<"CNPJ">(f[12].left(18));
        c.grave<"IE">(f[13].left(18));
        c.grave<"SITUACAO">(int16_t(situacao));
        c.grave<"SALDO">(Valor() - TextoToValor(f[15]));
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    t.mantenha = [](const RegCliente& antigo, RegCliente& novo) { novo.grave<"SALDO">(antigo.leia<"SALDO">()); };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    // The older form has no price groups: no customer keeps one.
    graveOuRemova(ArquivoClientesGrupoPrecos(), {});
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Atualizando Indices Internos..."));
    RecrieIndicesClientesComProgresso([&](int p) { relatorio.progresso(p); });
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 cliente(s) atualizado(s) %2 novo(s) cliente(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("CLIENTES"));
    return r;
}
