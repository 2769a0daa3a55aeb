#include "registry/produtos/codigos_anp.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"

#include <QDateTime>
#include <QFile>

#include <utility>
#include <vector>

namespace {

const QString SessaoImportacao = QStringLiteral("U_FRMATUALIZACAO_DADOS");
const QString ChaveImportacao = QStringLiteral("ImportandoCodigosANP");
const QString FormatoMarca = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Another station marked an import that began less than 15 minutes ago.
bool outraEstacaoImportando() {
    QString marca;
    REGS_LerValor(SessaoImportacao, ChaveImportacao, QString(), marca);
    if (!marca.startsWith(QLatin1String("T|"))) return false;
    const QDateTime inicio = QDateTime::fromString(marca.mid(2).trimmed(), FormatoMarca);
    return inicio.isValid() && inicio.secsTo(relogio().agora()) < 900;
}

std::vector<std::pair<QString, QString>> leiaTabelaANP(const QString& arquivo) {
    std::vector<std::pair<QString, QString>> entradas;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas)) return entradas;
    for (QString linha : linhas) {
        const QString codigo = ExtraiaProximoCampo(DelimitadorCampos, linha);
        const QString descricao = ExtraiaProximoCampo(DelimitadorCampos, linha);
        if (!codigo.isEmpty()) entradas.emplace_back(codigo.left(20), descricao.left(100));
    }
    return entradas;
}

}  // namespace

bool ImporteCodigosANP() {
    const EstadoMain& e = frmMain();
    const QString arquivo = encontreArquivo(e.PastaPrograma, QString::fromLatin1(ArquivoTabelaANP));
    if (!QFile::exists(arquivo) || !e.BDServerConectado || outraEstacaoImportando()) return false;
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(),
                     QStringLiteral("T|") + relogio().agora().toString(FormatoMarca));
    const std::vector<std::pair<QString, QString>> entradas = leiaTabelaANP(arquivo);
    // A file that held entries is not read again, whatever the writing does.
    if (!entradas.empty()) {
        QFile::remove(arquivo + QStringLiteral(".OK"));
        QFile::rename(arquivo, arquivo + QStringLiteral(".OK"));
    }
    bool gravado = false;
    if (!entradas.empty()) {
        ConsultaPtr q;
        TransacaoPtr t;
        TBD& bd = BD();
        bd.FB_CriarQueryServer(q, t);
        gravado = bd.FB_StartTransaction(*t);
        if (gravado) {
            q->definaSQL(QStringLiteral("delete from TABELA_AUXILIAR_MAIN where TIPO = :TIPO"));
            q->parametro(QStringLiteral("TIPO"), QStringLiteral("ANP"));
            gravado = bd.FB_ExecSQL_SQL(*q);
        }
        // Codes and descriptions travel as parameters: the file's text never becomes SQL.
        for (size_t i = 0; gravado && i < entradas.size(); ++i) {
            q->definaSQL(QStringLiteral("insert into TABELA_AUXILIAR_MAIN (TIPO, CODIGO, DESCRICAO) "
                                        "values (:TIPO, :CODIGO, :DESCRICAO)"));
            q->parametro(QStringLiteral("TIPO"), QStringLiteral("ANP"));
            q->parametro(QStringLiteral("CODIGO"), entradas[i].first);
            q->parametro(QStringLiteral("DESCRICAO"), entradas[i].second);
            gravado = bd.FB_ExecSQL_SQL(*q);
        }
        gravado = gravado && bd.FB_COMMIT(*t);
        if (!gravado) {
            bd.FB_ROLLBACK(*t);
            frmMain().SystemLog(QStringLiteral("Erro ao importar os códigos ANP de ") + arquivo);
        }
    }
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(), QStringLiteral("F"));
    return gravado;
}
