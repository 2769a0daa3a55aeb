#include "exchange/tabelas_servidor.h"

#include "cash/caixas.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/registry/cliente_main.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "exchange/linha_exportacao.h"
#include "food/mesas_bloqueadas.h"
#include "food/paginas_touch.h"
#include "registry/exportacao_bd.h"

#include <QFile>
#include <QFileInfo>

#include <QSet>

#include <functional>

#include <utility>
#include <vector>

namespace {

using Linha = std::vector<std::pair<const char*, ValorSQL>>;

// How many 0xFE-wrapped fields the line holds.
int contagemCampos(const QString& linha) { return int(linha.count(DelimitadorCampos) / 2); }

// The fields of a line, all of them.
QStringList todosCampos(QString linha) {
    QStringList campos;
    while (linha.contains(DelimitadorCampos)) campos << ExtraiaProximoCampo(DelimitadorCampos, linha);
    return campos;
}

struct Falhas {
    QString comando;   // the statement failed
    QString semLinha;  // it changed no row
    QString commit;
};

// The preparations, the statement once per row, then the conclusions, in one transaction on the
// server database; false (shown, everything undone) at the first failure.
bool grave(const QStringList& preparacoes, const QString& sql, const std::vector<Linha>& linhas, const Falhas& f,
           const QStringList& conclusoes = {}) {
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    const auto falhe = [&](const QString& mensagem) {
        frmMain().BDLog(mensagem + QLatin1Char(' ') + q.erro().texto(), false);
        t.desfaca();
        MostreErro(mensagem);
        return false;
    };
    if (!t.inicie()) return falhe(f.comando);
    for (const QString& p : preparacoes) {
        q.definaSQL(p);
        if (!q.execute()) return falhe(f.comando);
    }
    if (!linhas.empty()) q.definaSQL(sql);
    for (const Linha& l : linhas) {
        for (const auto& [nome, valor] : l) q.parametro(QLatin1StringView(nome), valor);
        if (!q.execute()) return falhe(f.comando);
        if (q.linhasAfetadas() < 1) return falhe(f.semLinha);
    }
    for (const QString& c : conclusoes) {
        q.definaSQL(c);
        if (!q.execute()) return falhe(f.comando);
    }
    return t.confirme() || falhe(f.commit);
}

Falhas falhasTabela(const QString& tabela) {
    return {QStringLiteral("Erro SQL ao gravar registro na tabela %1!").arg(tabela),
            QStringLiteral("Erro SQL de gravação do registro na tabela %1!").arg(tabela),
            QStringLiteral("Erro SQL/COMMIT na tabela %1!").arg(tabela)};
}

// A whole number of at most `digitos` digits, and nothing else.
bool numeroInteiro(const QString& texto, int digitos, int64_t& numero) {
    if (texto.isEmpty() || texto.size() > digitos) return false;
    for (const QChar c : texto)
        if (!c.isDigit() || c.unicode() > '9') return false;
    numero = texto.toLongLong();
    return true;
}

// A 32-bit integer, sign allowed, and nothing else.
bool inteiro32(const QString& texto, int32_t& numero) {
    bool ok = false;
    numero = texto.toInt(&ok);
    return ok;
}

enum class Lista { Ausente, Recusada, Lida };
struct LinhaLista {
    qsizetype numero;  // in the file, from 1
    QStringList campos;
};

// A check-lined list of the folder taken whole: every line not blank split into its first
// `quantidade` fields. Recusada, named, when its check fails or a line has fewer fields or fails
// `confira`.
Lista leiaListaProtegida(const QString& pasta, const QString& nome, const QString& tabela, int quantidade,
                         const std::function<bool(const QStringList&)>& confira, RelatorioImportacao& relatorio,
                         std::vector<LinhaLista>& linhas) {
    const QString arquivo = encontreArquivo(pasta, nome);
    if (!QFileInfo::exists(arquivo)) return Lista::Ausente;
    const LeituraOpcoes lido = LeiaArquivoOpcoes(*ArquivoOpcoesPorNome(nome), arquivo);
    if (!lido.lido()) {
        RelateArquivoRecusado(relatorio, nome, QStringLiteral("verificação do arquivo não confere"), tabela);
        return Lista::Recusada;
    }
    for (qsizetype i = 0; i < lido.linhas.size(); ++i) {
        const QString& linha = lido.linhas[i];
        if (linha.trimmed().isEmpty()) continue;
        LinhaLista l{i + 1, exportacao::CamposLinha(linha, quantidade)};
        if (linha.count(DelimitadorCampos) < 2 * quantidade || !confira(l.campos)) {
            RelateArquivoRecusado(relatorio, nome, QStringLiteral("linha %1 ilegível").arg(l.numero), tabela);
            return Lista::Recusada;
        }
        linhas.push_back(std::move(l));
    }
    return Lista::Lida;
}

// The first field of a line, wrapped in 0xFE or ending at the first one.
QString primeiroCampo(const QString& linha) {
    const QString t = linha.trimmed();
    if (t.startsWith(DelimitadorCampos)) return exportacao::CamposLinha(t, 1).value(0);
    return t.section(DelimitadorCampos, 0, 0).trimmed();
}

QString agora() { return DiaSerialToData(ReturnDiaSerialHoje()) + QLatin1Char(' ') + ReturnHoraAtual(); }

}  // namespace

ResultadoTabela ImporteBioAssociados(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    if (exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("W6169015B.PEMU"), linhas) !=
        exportacao::LeituraExportacao::Ok)
        return r;
    if (!BD().FB_ConexaoSERVERAtiva(true) || linhas.isEmpty()) return r;
    std::vector<Linha> valores;
    for (const QString& l : std::as_const(linhas)) {
        if (contagemCampos(l) < 11) {
            ++r.descartados;
            continue;
        }
        const QStringList c = exportacao::CamposLinha(l, 11);
        valores.push_back({{"INDEXFIELD", int64_t(TextoToInteiro(c[2]))},
                           {"TIPO_ORIGEM", int64_t(TextoToInteiro(c[1]))},
                           {"CODIGO_ORIGEM", TextoInteiroToValor(c[0]).parteInteira()},
                           {"NOME", c[3]},
                           {"DADOS_CF", c[4]},
                           {"PLACA", c[5]},
                           {"DIGITAL", c[6]},
                           {"TELEFONE", c[7]},
                           {"ENDERECO", c[8]},
                           {"REGISTRO_ACADEMICO", c[9]},
                           {"EMAIL", c[10]}});
    }
    // A registration taken at the till lives a week, until the back office has it.
    const int64_t limite =
        DataHoraToSegundos(DiaSerialToData(SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 7)), QStringLiteral("00:00:01"))
            .parteInteira();
    const Falhas f = falhasTabela(QStringLiteral("BIO_ASSOCIADOS"));
    r.encontrado = grave({QStringLiteral("DELETE FROM BIO_ASSOCIADOS WHERE TIPO_ORIGEM<>9"),
                          QStringLiteral("DELETE FROM BIO_ASSOCIADOS WHERE TIPO_ORIGEM=9 AND COLETA_DATAHORA<=%1")
                              .arg(limite)},
                         QStringLiteral("INSERT INTO BIO_ASSOCIADOS (INDEXFIELD, TIPO_ORIGEM, CODIGO_ORIGEM, NOME, "
                                        "DADOS_CF, PLACA, DIGITAL, TELEFONE, ENDERECO, REGISTRO_ACADEMICO, EMAIL) "
                                        "VALUES (:INDEXFIELD, :TIPO_ORIGEM, :CODIGO_ORIGEM, :NOME, :DADOS_CF, :PLACA, "
                                        ":DIGITAL, :TELEFONE, :ENDERECO, :REGISTRO_ACADEMICO, :EMAIL)"),
                         valores, f);
    if (r.encontrado) r.novos = int(valores.size());
    else ++r.erros;
    relatorio.progresso(100);
    return r;
}

bool GraveVigenciaKits(const QStringList& linhas) {
    if (!BD().FB_ConexaoSERVERAtiva(true)) return false;
    std::vector<Linha> valores;
    for (const QString& l : linhas)
        for (const QString& campo : todosCampos(l)) {
            // An empty field is no window: read as one it would open the kit at every hour.
            if (campo.trimmed().isEmpty()) continue;
            const QStringList p = campo.split(QLatin1Char('|'));
            const auto parte = [&](int i) { return p.value(i).trimmed(); };
            valores.push_back({{"EMP", int64_t(TextoToInteiro(parte(7)))},
                               {"KIT", int64_t(TextoToInteiro(parte(0)))},
                               {"DIA", int64_t(TextoToInteiro(parte(1)))},
                               {"HORA_INICIO", int64_t(TextoToInteiro(parte(2)))},
                               {"HORA_FIM", int64_t(TextoToInteiro(parte(3)))},
                               {"DATA_INICIO", int64_t(TextoToInteiro(parte(4)))},
                               {"DATA_FIM", int64_t(TextoToInteiro(parte(5)))},
                               {"APL", parte(6)}});
        }
    if (linhas.isEmpty()) return true;
    return grave({QStringLiteral("DELETE FROM KITPRODUTOS_VIGENCIA")},
                 QStringLiteral("INSERT INTO KITPRODUTOS_VIGENCIA (EMP, KITPRODUTOS_MAIN_ID, DIA_SEMANA, HORA_INICIO, "
                                "HORA_FIM, DATA_INICIO, DATA_FIM, APL_NO_HORARIO_ABERTURA_CONSUMO) VALUES (:EMP, :KIT, "
                                ":DIA, :HORA_INICIO, :HORA_FIM, :DATA_INICIO, :DATA_FIM, :APL)"),
                 valores, falhasTabela(QStringLiteral("KITPRODUTOS_VIGENCIA")));
}

ResultadoTabela ImporteListaNegra(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("W6169015LN.PEMU"), tabela = QStringLiteral("LISTA_NEGRA");
    QStringList linhas;
    if (!LeiaArquivoInteiro(pasta, nome, tabela, relatorio, linhas)) return r;
    if (!BD().FB_ConexaoSERVERAtiva(true)) return r;
    // A number dropped from the list would let that customer's cheques through: the file is taken
    // whole or not at all.
    std::vector<Linha> valores;
    QSet<int64_t> vistos;
    QString unico;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty()) continue;
        const QString campo = primeiroCampo(linhas[i]);
        int64_t numero = 0;
        if (!numeroInteiro(campo, 14, numero)) {
            RelateArquivoRecusado(relatorio, nome, QStringLiteral("linha %1 não é um CPF/CNPJ").arg(i + 1), tabela);
            return r;
        }
        unico = campo;
        if (vistos.contains(numero)) {
            frmMain().SystemLog(QStringLiteral("%1 - CPF/CNPJ repetido (%2) na linha %3").arg(nome, campo).arg(i + 1));
            ++r.descartados;
            continue;
        }
        vistos.insert(numero);
        valores.push_back({{"CPFCNPJ", numero}});
    }
    if (valores.empty()) {
        RelateArquivoRecusado(relatorio, nome, QStringLiteral("arquivo vazio"), tabela);
        return r;
    }
    // The back office's way of saying that nobody is blocked: one line that is no document.
    const bool esvazia = valores.size() == 1 && r.descartados == 0 && !CPFCNPJValido(unico);
    if (esvazia) valores.clear();
    r.encontrado = grave({QStringLiteral("DELETE FROM LISTA_NEGRA")},
                         QStringLiteral("INSERT INTO LISTA_NEGRA (CPFCNPJ) VALUES(:CPFCNPJ)"), valores,
                         falhasTabela(tabela));
    if (!r.encontrado) {
        ++r.erros;
        return r;
    }
    r.novos = int(valores.size());
    if (!esvazia) ApagueArquivo(encontreArquivo(pasta, nome));
    RelateResultado(relatorio, r, QStringLiteral("%1 CPF/CNPJ bloqueado(s) atualizado(s)!").arg(r.novos), tabela);
    relatorio.progresso(100);
    return r;
}

ResultadoTabela ImporteRestricoesMesaComanda(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const EstadoMain& e = frmMain();
    if (const ArquivoOpcoes* food = ArquivoOpcoesPorNome(QStringLiteral("WC61693663.PEMU")))
        AssumaArquivoOpcoes(*food, pasta, e.PastaDados);
    const QString nome = QStringLiteral("CADMCR.PEMU"), tabela = QStringLiteral("MESA_COMANDA_RESTRICAO");
    std::vector<LinhaLista> linhas;
    const Lista lista = leiaListaProtegida(pasta, nome, tabela, 3,
                                           [](const QStringList& c) {
                                               int32_t n = 0;
                                               return inteiro32(c[0], n) && inteiro32(c[1], n) && !c[2].isEmpty() &&
                                                      c[2].size() <= 8;
                                           },
                                           relatorio, linhas);
    std::vector<Linha> valores;
    QSet<QString> vistas;
    for (const LinhaLista& l : linhas) {
        const QStringList& c = l.campos;
        const int32_t empresa = c[0].toInt(), secao = c[1].toInt();
        const QString chave = QStringLiteral("%1|%2|%3").arg(empresa).arg(secao).arg(c[2].toUpper());
        if (vistas.contains(chave)) {
            frmMain().SystemLog(QStringLiteral("%1 - mesa/comanda repetida (%2) na linha %3").arg(nome, c[2]).arg(l.numero));
            ++r.descartados;
            continue;
        }
        vistas.insert(chave);
        valores.push_back({{"EMP", int64_t(empresa)}, {"SECAO", int64_t(secao)}, {"MESA_COMANDA", c[2]}});
    }
    if (lista == Lista::Lida && !valores.empty() && BD().FB_ConexaoSERVERAtiva(true)) {
        const QString conexao = QStringLiteral("A Conexão com o banco comum não foi bem sucedida, verifique com seu "
                                               "gerente a configuração da conexão \rou entre em contato com o suporte da "
                                               "PEMU!");
        r.encontrado = grave({QStringLiteral("delete from MESA_COMANDA_RESTRICAO")},
                             QStringLiteral("insert into MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) values (:EMP, "
                                            ":SECAO, :MESA_COMANDA)"),
                             valores,
                             {conexao, conexao,
                              QStringLiteral("Erro SQL na função \"COMMIT\". Verifique as configurações e conexões de "
                                             "rede e tente novamente!")});
        if (r.encontrado) {
            r.novos = int(valores.size());
            ApagueArquivo(encontreArquivo(pasta, nome));
            ApagueArquivo(caminho(e.PastaDados, nome));
            RelateResultado(relatorio, r,
                            QStringLiteral("%1 mesa(s)/comanda(s) bloqueada(s) atualizada(s)!").arg(r.novos), tabela);
        } else {
            ++r.erros;
        }
        relatorio.progresso(100);
    }
    // Whatever this import did, the till's list is the table's again.
    CarregueRestricoesMesaComanda();
    return r;
}

ResultadoTabela ImportePrecosEspeciaisRFID(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("W6169013RF.PEMU"), tabela = QStringLiteral("PRECOESPECIAL_RFID");
    // The cards the file no longer lists go in the same transaction as the new ones: a file that
    // fails leaves every card with its table.
    std::vector<LinhaLista> linhas;
    if (leiaListaProtegida(pasta, nome, tabela, 3,
                           [](const QStringList& c) {
                               int32_t n = 0;
                               return !c[0].isEmpty() && c[0].size() <= 20 && inteiro32(c[1], n) && c[2].size() <= 3;
                           },
                           relatorio, linhas) != Lista::Lida)
        return r;
    std::vector<Linha> valores;
    QSet<QString> vistos;
    for (const LinhaLista& l : linhas) {
        const QStringList& c = l.campos;
        const int32_t tabelaPreco = c[1].toInt();
        // A card without a table: nothing to price.
        if (tabelaPreco <= 0) continue;
        const QString chave = QString::number(tabelaPreco) + QLatin1Char('|') + c[0];
        if (vistos.contains(chave)) {
            frmMain().SystemLog(QStringLiteral("%1 - cartão repetido (%2) na linha %3").arg(nome, c[0]).arg(l.numero));
            ++r.descartados;
            continue;
        }
        vistos.insert(chave);
        valores.push_back({{"TABPE_ID", int64_t(tabelaPreco)}, {"NUMERO_CARTAO", c[0]}, {"MODALIDADE_PGTO", c[2]}});
    }
    if (!BD().FB_ConexaoSERVERAtiva(true)) return r;
    r.encontrado = grave({QStringLiteral("update PRECOESPECIAL_RFID set DELETED = 'T'")},
                         QStringLiteral("update or insert into PRECOESPECIAL_RFID (TABPE_ID, DELETED, NUMERO_CARTAO, "
                                        "MODALIDADE_PGTO) values (:TABPE_ID, 'F', :NUMERO_CARTAO, :MODALIDADE_PGTO) "
                                        "matching (TABPE_ID, NUMERO_CARTAO)"),
                         valores, falhasTabela(tabela), {QStringLiteral("delete from PRECOESPECIAL_RFID where DELETED = 'T'")});
    if (!r.encontrado) {
        ++r.erros;
        return r;
    }
    r.novos = int(valores.size());
    RelateResultado(relatorio, r, QStringLiteral("%1 cartão(ões) RFID com preço especial atualizado(s)!").arg(r.novos),
                    tabela);
    relatorio.progresso(100);
    return r;
}

namespace {

// A copy the integration asks for that this version does not make: said in the system log, so
// the partner's missing table is not taken for a copy that ran.
void copiaIndisponivel(const QString& copia) {
    frmMain().SystemLog(MensagemModuloIndisponivel(copia).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified());
}

}  // namespace

void SincronizeDadosPoynt(RelatorioImportacao& relatorio) {
    if (!frmMain().IntegracaoPoynt) return;
    const auto progresso = [&](int p) { relatorio.progresso(p); };
    ExporteProdutosParaBD(progresso);
    copiaIndisponivel(QStringLiteral("Grupos, subgrupos e famílias de produtos no banco de dados"));
    copiaIndisponivel(QStringLiteral("Características dos produtos no banco de dados"));
    ExporteFormasPagamentoParaBD(progresso);
    ExporteCaixasParaBD(progresso);
    ExporteFuncionariosParaBD(progresso);
    // Once per server database; a failure is logged by the migration and tried again next time.
    PaginasTouch::MigreLayoutsTouchIni();
    REGS_GravarValor(QStringLiteral("ATUALIZACAO DADOS"), QStringLiteral("POYNT"), frmMain().NomeMaquina, agora());
}

void SincronizeDadosHabilis(RelatorioImportacao& relatorio) {
    if (!frmMain().IntegracaoHabilis) return;
    const auto progresso = [&](int p) { relatorio.progresso(p); };
    ExporteProdutosParaBD(progresso);
    ExporteClientesParaBD(progresso);
    copiaIndisponivel(QStringLiteral("Bicos, tanques e bombas para Habilis"));
    copiaIndisponivel(QStringLiteral("Produtos (colunas básicas) para Habilis"));
    REGS_GravarValor(QStringLiteral("ATUALIZACAO DADOS"), QStringLiteral("HABILIS"), frmMain().NomeMaquina, agora());
}
