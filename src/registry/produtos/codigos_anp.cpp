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
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(),
                     QStringLiteral("T|") + relogio().agora().toString(FormatoMarca));
    std::vector<std::pair<QString, QString>> entradas = listeCodigosANP(pastaShare);
    if (entradas.empty()) {
        if (avisos.semCadastro) avisos.semCadastro();
        entradas = leiaTabelaANP(arquivo);
        // A file that held entries is not read again, whatever the writing does.
        if (!entradas.empty()) {
            QFile::remove(arquivo + QStringLiteral(".OK"));
            QFile::rename(arquivo, arquivo + QStringLiteral(".OK"));
        }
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
    REGS_GravarValor(SessaoImportacao, ChaveImportacao, QString(), QStringLiteral("F"));
    return gravado;
}
