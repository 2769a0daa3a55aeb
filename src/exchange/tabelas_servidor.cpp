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
#include "exchange/linha_exportacao.h"
#include "food/paginas_touch.h"
#include "registry/exportacao_bd.h"

#include <QFile>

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

// The preparations, then the statement once per row, in one transaction on the server database;
// false (shown, everything undone) at the first failure.
bool grave(const QStringList& preparacoes, const QString& sql, const std::vector<Linha>& linhas, const Falhas& f) {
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
    q.definaSQL(sql);
    for (const Linha& l : linhas) {
        for (const auto& [nome, valor] : l) q.parametro(QLatin1StringView(nome), valor);
        if (!q.execute()) return falhe(f.comando);
        if (q.linhasAfetadas() < 1) return falhe(f.semLinha);
    }
    return t.confirme() || falhe(f.commit);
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
    const Falhas f{QStringLiteral("Erro SQL ao gravar registro na tabela BIO_ASSOCIADOS!"),
                   QStringLiteral("Erro SQL de gravação do registro na tabela BIO_ASSOCIADOS!"),
                   QStringLiteral("Erro SQL/COMMIT na tabela BIO_ASSOCIADOS!")};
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
                 valores,
                 {QStringLiteral("Erro SQL ao gravar registro na tabela KITPRODUTOS_VIGENCIA!"),
                  QStringLiteral("Erro SQL de gravação do registro na tabela KITPRODUTOS_VIGENCIA!"),
                  QStringLiteral("Erro SQL/COMMIT na tabela KITPRODUTOS_VIGENCIA!")});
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
