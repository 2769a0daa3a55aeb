#include "exchange/importacao_clientes.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "data/records/layouts_clientes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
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

struct DadosAdicionaisCliente {
    int32_t chave, codigo;
    QString texto, nome, cpfCnpj;
};

// The customers' additional document texts into CLIENTES_MAIN, all in one transaction: a failure
// leaves every row as it was. The rows keep the e-mail and contact they had.
bool GraveDadosAdicionaisClientes(const std::vector<DadosAdicionaisCliente>& dados) {
    if (!BD().FB_ConexaoSERVERAtiva(true)) return false;
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    bool ok = t.inicie();
    if (ok)
        q.definaSQL(QStringLiteral("update or insert into CLIENTES_MAIN (INDEXFIELD, CLIENTE_CODPEMU, DADOS_ADICIONAIS_DFE, "
                                   "NOME, CPF_CNPJ) values (:INDEXFIELD, :CLIENTE_CODPEMU, :DADOS_ADICIONAIS_DFE, :NOME, "
                                   ":CPF_CNPJ) matching (INDEXFIELD)"));
    for (size_t i = 0; ok && i < dados.size(); ++i) {
        q.parametro("INDEXFIELD", dados[i].chave);
        q.parametro("CLIENTE_CODPEMU", dados[i].codigo);
        // The column's width: a longer text would refuse every customer's.
        q.parametro("DADOS_ADICIONAIS_DFE", dados[i].texto.left(200));
        q.parametro("NOME", dados[i].nome);
        q.parametro("CPF_CNPJ", dados[i].cpfCnpj.left(18));
        ok = q.execute();
    }
    if (ok && t.confirme()) return true;
    frmMain().BDLog(QStringLiteral("Erro ao gravar CLIENTES_MAIN: %1").arg(q.erro().texto()), false);
    t.desfaca();
    MostreInformacao(QStringLiteral("Erro ao gravar registro na tabela CLIENTES_MAIN"));
    return false;
}

}  // namespace

// The side files only the newer form carries, written once the customers are.
static void gravePEMULaterais(const QString& pasta, const std::map<int32_t, RegClienteVFInfo>& vfinfo,
                              const QStringList& gruposMP, const std::vector<DadosAdicionaisCliente>& adicionais) {
    QByteArray bytes;
    for (const auto& [k, v] : vfinfo) bytes += QByteArray(v.dados(), RegClienteVFInfo::Tamanho);
    graveOuRemova(CaminhoDados(QStringLiteral("CLIENTES_VFINFO.DAT")), bytes);
    if (gruposMP.isEmpty()) QFile::remove(ArquivoClientesGrupoPrecosMP());
    else SalveListaComControle(gruposMP, ArquivoClientesGrupoPrecosMP(), ParametroGruposPrecoMP1, ParametroGruposPrecoMP2);
    ListeGruposPrecoMP(gruposPrecoMP().codigos, gruposPrecoMP().entradas);
    if (!adicionais.empty()) GraveDadosAdicionaisClientes(adicionais);
    QFile mensagens(encontreArquivo(pasta, QStringLiteral("W6169015_PRG.PEMU")));
    if (mensagens.open(QIODevice::ReadOnly))
        SubstituaArquivo(CaminhoDados(QStringLiteral("W6169015_PRG.DAT")), mensagens.readAll());
}

// Both forms of the file: the older one (17 fields) has no CPF, price groups, limits, flags or
// side files; the fields both carry are read the same way.
// The initial load reads the line's first 29 fields only, and keeps a customer the back office
// set aside as an ordinary record: only the update marks it deleted.
static ResultadoTabela importeClientes(const QString& pasta, RelatorioImportacao& relatorio, bool fip,
                                       bool implantacao = false) {
    const QString arquivo = fip ? QStringLiteral("CLIENTES.FIP") : QStringLiteral("CLIENTES.PEMU");
    std::set<std::pair<int32_t, int32_t>> grupos;
    std::map<int32_t, RegClienteVFInfo> vfinfo;   // by the customer's key
    QStringList gruposMP;
    std::vector<DadosAdicionaisCliente> adicionais;
    TabelaImportacao<LayoutCliente> t;
    t.arquivoExportacao = arquivo;
    t.arquivoRegistros = ArquivoClientes();
    t.nomeRegistros = QStringLiteral("CLIENTES.DAT");
    t.textoAusente = QStringLiteral("Arquivo de clientes não encontrado!");
    t.substantivo = QStringLiteral(" cliente(s)");
    t.campos = fip ? 16 : 37;
    t.fip = fip;
    // Where the older form puts the fields after the CNPJ.
    const int ie = fip ? 13 : 14, situacaoCampo = fip ? 14 : 15, saldo = fip ? 15 : 17;
    t.chave = [](const RegCliente& c) {
        return c.leia<"CODIGOPEMU">() > 0 ? QString::number(c.leia<"CODIGOPEMU">()) : QString();
    };
    t.monte = [&](const QStringList& f, RegCliente& c, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(f[0]);
        const Valor identificacao = TextoInteiroToValor(ReturnSoDigitos(f[1]));
        if (codigo <= 0 || identificacao <= Valor()) {
            log = codigo <= 0 ? QStringLiteral("%1 - Código %2 inválido (%3) cliente: %4")
                                    .arg(arquivo, fip ? QStringLiteral("do banco de dados") : QStringLiteral("PEMU"),
                                         f[0], f[2])
                              : QStringLiteral("%1 - Código de %2 inválido (%3) cliente: %4")
                                    .arg(arquivo, fip ? QStringLiteral("barras") : QStringLiteral("identificação"),
                                         f[1], f[2]);
            return DecisaoLinha::Descartar;
        }
        const QString nome = f[2].left(45).trimmed();
        const int situacao = TextoToInteiro(f[situacaoCampo]);
        c.grave<"DELETED">(!implantacao && situacao == 2);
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
        c.grave<"IE">(f[ie].left(18));
        c.grave<"SITUACAO">(int16_t(situacao));
        c.grave<"SALDO">(Valor() - TextoToValor(f[saldo]));
        chave = QString::number(codigo);
        if (fip) return DecisaoLinha::Importar;
        c.grave<"CPF">(f[13].left(14));
        c.grave<"PRECODIFERENCIADO">(f[16].compare(QLatin1String("X"), Qt::CaseInsensitive) == 0);
        c.grave<"TIPO">(int16_t(TextoToInteiro(f[19])));
        c.grave<"LIMITE">(TextoToValor(f[20]));
        c.grave<"NUMERO">(TextoToInteiro(f[21]));
        c.grave<"COMPLEMENTO">(f[22].left(15));
        c.grave<"RAZAOSOCIAL">((f[23].isEmpty() && !implantacao ? nome : f[23]).left(60));
        c.grave<"APENASPLACASCADASTRADAS">(f[26] == QLatin1String("X"));
        c.grave<"PLACAOBRIGATORIA">(f[27] == QLatin1String("T"));
        c.grave<"KMOBRIGATORIO">(f[28] == QLatin1String("T"));
        if (implantacao) {
            for (int32_t g : gruposPreco(f[18])) grupos.insert({codigo, g});
            return DecisaoLinha::Importar;
        }
        c.grave<"GRUPO">(Valor::deInteiro(TextoToInteiro(f[29])));
        c.grave<"BIOMETRIA">(f[30] == QLatin1String("T"));
        const int d1 = f[33] == QLatin1String("T"), d2 = f[34] != QLatin1String("T"), d3 = f[35] == QLatin1String("T");
        c.grave<"OPCOES">((d1 * 100 + d2 * 10 + d3) * 100000);
        for (int32_t g : gruposPreco(f[18])) grupos.insert({codigo, g});
        if (!f[32].isEmpty()) gruposMP << exportacao::MonteLinha({QString::number(codigo), f[32]});
        return DecisaoLinha::Importar;
    };
    // The balance is the till's once the customer exists.
    t.mantenha = [](const RegCliente& antigo, RegCliente& novo) { novo.grave<"SALDO">(antigo.leia<"SALDO">()); };
    if (!fip) t.anote = [&](const RegCliente& c, const QStringList& f, bool) {
        const int32_t chave = c.leia<"INDEXFIELD">();
        if (c.leia<"TIPO">() == 1 && chave > 0) {
            RegClienteVFInfo v;
            v.grave<"INDEXFIELD">(chave);
            v.grave<"VALOR1">(TextoToValor(f[24]));
            v.grave<"VALOR2">(TextoToValor(f[25]));
            vfinfo[chave] = v;
        }
        if (!f[36].isEmpty()) {
            QString texto = f[36];
            texto.replace(QLatin1String("||"), QLatin1String("\r\n"));
            const QString cpf = c.leia<"CPF">().trimmed();
            adicionais.push_back({chave, c.leia<"CODIGOPEMU">(), texto, c.leia<"NOME">(),
                                  cpf.isEmpty() ? c.leia<"CNPJ">() : c.leia<"CPF">()});
        }
    };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    // The older form has no price groups: no customer keeps one (grupos stays empty).
    QByteArray bytes;
    for (const auto& [cliente, grupo] : grupos) {
        RegClienteGrupoPreco g;
        g.grave<"CODIGOPEMU">(cliente);
        g.grave<"GRUPO">(grupo);
        bytes += QByteArray(g.dados(), RegClienteGrupoPreco::Tamanho);
    }
    graveOuRemova(ArquivoClientesGrupoPrecos(), bytes);
    if (!fip) gravePEMULaterais(pasta, vfinfo, gruposMP, adicionais);
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Atualizando Indices Internos..."));
    RecrieIndicesClientesComProgresso([&](int p) { relatorio.progresso(p); });
    RelateResultado(relatorio, r,
                    QStringLiteral("%1 cliente(s) atualizado(s) %2 novo(s) cliente(s) adicionado(s)!")
                        .arg(r.atualizados)
                        .arg(r.novos),
                    QStringLiteral("CLIENTES"));
    return r;
}

ResultadoTabela ImporteClientes(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeClientes(pasta, relatorio, false);
}

ResultadoTabela ImporteClientesFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeClientes(pasta, relatorio, true);
}

ResultadoTabela ImporteClientesImplantacao(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeClientes(pasta, relatorio, false, true);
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
