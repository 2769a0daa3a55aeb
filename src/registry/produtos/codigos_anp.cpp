#include "registry/produtos/codigos_anp.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/relogio.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

const QString SessaoImportacao = QStringLiteral("U_FRMATUALIZACAO_DADOS");
const QString ChaveImportacao = QStringLiteral("ImportandoCodigosANP");
const QString FormatoMarca = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Another station marked an import that began less than 15 minutes ago. The mark is the
// database server's moment and is aged on that clock, which every station shares: none of the
// stations' own clocks enters. A mark ahead of that clock (set back since) counts as recent.
bool outraEstacaoImportando() {
    QString marca;
    REGS_LerValor(SessaoImportacao, ChaveImportacao, QString(), marca);
    if (!marca.startsWith(QLatin1String("T|"))) return false;
    if (!QDateTime::fromString(marca.mid(2).trimmed(), FormatoMarca).isValid()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const qint64 idade = BD().FB_SegundosDesdeNoServidor(*q, marca.mid(2));
    t->confirme();
    return idade < 900;
}

// The mark of an import beginning now, on the database server's clock.
QString marcaImportacao() {
    const QDateTime servidor = BD().FB_MomentoServidor();
    return QStringLiteral("T|") + (servidor.isValid() ? servidor : relogio().agora()).toString(FormatoMarca);
}

// The maker's table, read whole: a file cut short or one whose lines do not read gives nothing, and
// stays for a later run.
std::vector<std::pair<QString, QString>> leiaTabelaANP(const QString& arquivo) {
    std::vector<std::pair<QString, QString>> entradas;
    QStringList linhas;
    int ilegivel = 0;
    const LeituraExterna leitura = LeiaArquivoExterno(arquivo, linhas, DelimitadorCampos, &ilegivel);
    if (leitura != LeituraExterna::Ok) {
        if (leitura != LeituraExterna::Ausente)
            frmMain().SystemLog(QStringLiteral("Tabela ANP recusada, não lida por inteiro: ") + arquivo +
                                (ilegivel > 0 ? QStringLiteral(" (linha %1)").arg(ilegivel) : QString()));
        return entradas;
    }
    for (QString linha : linhas) {
        const QString codigo = ExtraiaProximoCampo(DelimitadorCampos, linha);
        const QString descricao = ExtraiaProximoCampo(DelimitadorCampos, linha);
        if (!codigo.isEmpty()) entradas.emplace_back(codigo.left(20), descricao.left(100));
    }
    return entradas;
}

// The share folder's CADANP.PEMU moves to the data folder once it passes its check; the data
// folder's copy is the one read, at every run.
std::vector<std::pair<QString, QString>> listeCodigosANP(const QString& pastaShare) {
    std::vector<std::pair<QString, QString>> entradas;
    const QString nome = QString::fromLatin1(ArquivoCadastroANP);
    const QString dados = caminho(frmMain().PastaDados, nome);
    QStringList linhas, claras;
    if (!pastaShare.isEmpty()) {
        const QString share = encontreArquivo(pastaShare, nome);
        if (QFile::exists(share) && QFileInfo(share) != QFileInfo(dados) &&
            CarregueListaComControle(share, linhas, ConstantesVerificacao::ListaSegundaP1,
                                     ConstantesVerificacao::ListaSegundaP2)) {
            QFile origem(share);
            if (origem.open(QIODevice::ReadOnly) && SubstituaArquivo(dados, origem.readAll())) {
                origem.close();
                QFile::remove(share);
            }
        }
    }
    if (!CarregueListaComControle(encontreArquivo(frmMain().PastaDados, nome), linhas,
                                  ConstantesVerificacao::ListaSegundaP1, ConstantesVerificacao::ListaSegundaP2) ||
        !DescriptografeLinhas(linhas, claras))
        return entradas;
    for (QString linha : std::as_const(claras)) {
        const QString codigo = ExtraiaProximoCampo(DelimitadorCampos, linha).trimmed();
        const QString descricao = ExtraiaProximoCampo(DelimitadorCampos, linha).trimmed();
        if (!codigo.isEmpty()) entradas.emplace_back(codigo.left(20), descricao.left(100));
    }
    return entradas;
}

}  // namespace

bool ImporteCodigosANP() { return ImporteCodigosANP(frmMain().PastaShare); }

bool ImporteCodigosANP(const QString& pastaShare, const AvisosCodigosANP& avisos) {
    const EstadoMain& e = frmMain();
    if (e.ModoFood || !e.BDServerConectado || outraEstacaoImportando()) return false;
    const QString arquivo = encontreArquivo(e.PastaPrograma, QString::fromLatin1(ArquivoTabelaANP));
    const QString cadastro = QString::fromLatin1(ArquivoCadastroANP);
    const bool temCadastro = QFile::exists(encontreArquivo(e.PastaDados, cadastro)) ||
                             (!pastaShare.isEmpty() && QFile::exists(encontreArquivo(pastaShare, cadastro)));
    if (!temCadastro && !QFile::exists(arquivo)) {
        if (avisos.semCadastro) avisos.semCadastro();
        return false;
    }
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(), marcaImportacao());
    std::vector<std::pair<QString, QString>> entradas = listeCodigosANP(pastaShare);
    bool daTabela = false;
    if (entradas.empty()) {
        if (avisos.semCadastro) avisos.semCadastro();
        entradas = leiaTabelaANP(arquivo);
        daTabela = !entradas.empty();
    }
    if (avisos.contagem) avisos.contagem(int(entradas.size()));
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
    // Read once: only once its rows are in, so a failed write reads it again next time.
    if (gravado && daTabela) {
        QFile::remove(arquivo + QStringLiteral(".OK"));
        if (!QFile::rename(arquivo, arquivo + QStringLiteral(".OK")))
            frmMain().SystemLog(QStringLiteral("Tabela ANP importada, mas não renomeada para .OK: ") + arquivo);
    }
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(), QStringLiteral("F"));
    return gravado;
}
