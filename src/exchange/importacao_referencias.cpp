#include "exchange/importacao_referencias.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "exchange/linha_exportacao.h"
#include "pumps/agenda_importacao.h"
#include "registry/produtos/codigos_anp.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The deciphered lines of a check-lined, ciphered list; false when it is missing or fails.
bool carregueCifrada(const QString& arquivo, QStringList& linhas) {
    QStringList cifradas;
    linhas.clear();
    return QFile::exists(arquivo) &&
           CarregueListaComControle(arquivo, cifradas, ConstantesVerificacao::ListaSegundaP1,
                                    ConstantesVerificacao::ListaSegundaP2) &&
           DescriptografeLinhas(cifradas, linhas);
}

}  // namespace

ResultadoTabela ImporteAliquotasFCP(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("CADFCP.PEMU");
    const QString dados = caminho(frmMain().PastaDados, nome);
    const QString share = encontreArquivo(pasta, nome);
    QStringList linhas;
    // The share copy moves only when it reads: a damaged one leaves the rates of the last one.
    if (QFileInfo(share) != QFileInfo(dados) && carregueCifrada(share, linhas) && !linhas.isEmpty()) {
        QFile origem(share);
        if (origem.open(QIODevice::ReadOnly) && SubstituaArquivo(dados, origem.readAll())) {
            origem.close();
            QFile::remove(share);
        }
    }
    if (!carregueCifrada(encontreArquivo(frmMain().PastaDados, nome), linhas) || linhas.isEmpty()) return r;
    if (!BD().FB_ConexaoSERVERAtiva(true)) return r;
    r.encontrado = true;
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1 vigência(s)").arg(linhas.size()));
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    bool ok = t.inicie();
    if (ok) {
        q.definaSQL(QStringLiteral("Delete from VIGENCIA_ALIQUOTA_FCP"));
        ok = q.execute();
    }
    if (ok)
        q.definaSQL(QStringLiteral("Insert into VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, VIGENCIA_DE, "
                                   "VIGENCIA_ATE, ALIQUOTA) values (:INDEXFIELD, :TIPO_ORIGEM_ID, :ORIGEM_ID, "
                                   ":VIGENCIA_DE, :VIGENCIA_ATE, :ALIQUOTA)"));
    for (qsizetype i = 0; ok && i < linhas.size(); ++i) {
        const QStringList c = exportacao::CamposLinha(linhas[i], 6);
        q.parametro("INDEXFIELD", TextoToInteiro(c[0]));
        q.parametro("TIPO_ORIGEM_ID", TextoToInteiro(c[1]));
        q.parametro("ORIGEM_ID", TextoToInteiro(c[2]));
        q.parametro("VIGENCIA_DE", TextoToInteiro(c[3]));
        q.parametro("VIGENCIA_ATE", TextoToInteiro(c[4]));
        q.parametro("ALIQUOTA", TextoToValor(c[5]));
        ok = q.execute();
        relatorio.progresso(int((i + 1) * 100 / linhas.size()));
    }
    if (ok) ok = t.confirme();
    if (ok) {
        r.novos = int(linhas.size());
    } else {
        frmMain().BDLog(QStringLiteral("Erro ao gravar VIGENCIA_ALIQUOTA_FCP: %1").arg(q.erro().texto()), false);
        t.desfaca();
        ++r.erros;
    }
    return r;
}

ResultadoTabela ImporteFornecedores(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString arquivo = encontreArquivo(pasta, QStringLiteral("FORNECEDORES.PEMU"));
    if (!QFile::exists(arquivo)) return r;
    QStringList linhas;
    if (!CarregueListaComControle(arquivo, linhas, ConstantesVerificacao::ListaOpcoesP1,
                                  ConstantesVerificacao::ListaOpcoesP2)) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Arquivo com IMPORTANTES informações NÃO validado "
                                                        "(FORNECEDORES.PEMU)! Avise ao gerente com URGÊNCIA!"),
                                         bdOk, mrOk, 0, 0, mrOk);
        return r;
    }
    relatorio.progresso(50);
    if (linhas.isEmpty() || !BD().FB_ConexaoSERVERAtiva(true)) return r;
    r.encontrado = true;
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    bool ok = t.inicie();
    if (ok) {
        q.definaSQL(QStringLiteral("UPDATE FORNECEDORES_MAIN SET DELETED = 'T' "));
        ok = q.execute();
    }
    if (ok)
        q.definaSQL(QStringLiteral(
            "update or insert into FORNECEDORES_MAIN (INDEXFIELD, EMP, DELETED, CODIGOID, RAZAO_SOCIAL, CNPJ, GRUPO, TEL, "
            "CEL, ENDERECO_TIPO, ENDERECO_LOGRADOURO, ENDERECO_NUMERO, ENDERECO_COMPLEMENTO, ENDERECO_BAIRRO, "
            "ENDERECO_CIDADE, ENDERECO_UF, ENDERECO_CEP) values (:INDEXFIELD, :EMP, :DELETED, :CODIGOID, :RAZAO_SOCIAL, "
            ":CNPJ, :GRUPO, :TEL, :CEL, :ENDERECO_TIPO, :ENDERECO_LOGRADOURO, :ENDERECO_NUMERO, :ENDERECO_COMPLEMENTO, "
            ":ENDERECO_BAIRRO, :ENDERECO_CIDADE, :ENDERECO_UF, :ENDERECO_CEP) matching (INDEXFIELD, EMP)"));
    for (const QString& linha : std::as_const(linhas)) {
        if (!ok) break;
        const QStringList c = exportacao::CamposLinha(linha, 20);
        // Texts cut to their columns: one long name must not refuse the whole table.
        q.parametro("INDEXFIELD", TextoToInteiro(c[0]));
        q.parametro("EMP", TextoToInteiro(c[1]));
        q.parametro("DELETED", c[19] == QLatin1String("1") ? QStringLiteral("T") : QStringLiteral("F"));
        q.parametro("CODIGOID", TextoInteiroToValor(ReturnSoDigitos(c[3])).parteInteira());
        q.parametro("RAZAO_SOCIAL", c[2].left(50));
        q.parametro("CNPJ", TextoInteiroToValor(ReturnSoDigitos(c[9])).parteInteira());
        q.parametro("GRUPO", TextoToInteiro(c[4]));
        q.parametro("TEL", TextoToInteiro(c[6]));
        q.parametro("CEL", TextoToInteiro(c[7]));
        q.parametro("ENDERECO_TIPO", c[11].left(10));
        q.parametro("ENDERECO_LOGRADOURO", c[12].left(50));
        q.parametro("ENDERECO_NUMERO", TextoToInteiro(c[13]));
        q.parametro("ENDERECO_COMPLEMENTO", c[14].left(50));
        q.parametro("ENDERECO_BAIRRO", c[15].left(50));
        q.parametro("ENDERECO_CIDADE", c[16].left(50));
        q.parametro("ENDERECO_UF", c[17].left(2));
        q.parametro("ENDERECO_CEP", c[18].left(10));
        if (!(ok = q.execute())) MostreErro(QStringLiteral("Erro SQL ao gravar registro na tabela FORNECEDORES_MAIN!"));
    }
    if (ok && !(ok = t.confirme())) MostreErro(QStringLiteral("Erro SQL/COMMIT na tabela FORNECEDORES_MAIN!"));
    if (!ok) {
        frmMain().BDLog(QStringLiteral("Erro ao gravar FORNECEDORES_MAIN: %1").arg(q.erro().texto()), false);
        t.desfaca();
        ++r.erros;
        return r;
    }
    r.novos = int(linhas.size());
    relatorio.progresso(100);
    return r;
}

void ImporteTabelasReferencia(const QString& pasta, RelatorioImportacao& relatorio) {
    AvisosCodigosANP avisos;
    if (relatorio.manual()) {
        avisos.semCadastro = [&] {
            RelateArquivoAusente(relatorio, QStringLiteral("Arquivo de cadastro de ANPs não encontrado!"));
        };
        avisos.contagem = [&](int n) { relatorio.acrescenteAtual(QStringLiteral(" - %1 produto(s)").arg(n)); };
    }
    ImporteCodigosANP(pasta, avisos);
    ListeTabelaANP();
    ImporteAgenda(pasta);
    ImporteAliquotasFCP(pasta, relatorio);
    ImporteFornecedores(pasta, relatorio);
}
