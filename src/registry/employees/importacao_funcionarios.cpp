#include "registry/employees/importacao_funcionarios.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/exportacao_bd.h"

#include <QFile>
#include <QHash>

namespace {

struct LinhaFuncionarioImportado {
    int32_t codigoPemu = 0, codigo = 0;
    int16_t tipo = 0;
    QString nome, senha, senhaPemuGas, flags, cpf;
    bool senhaRecusada = false;
};

LinhaFuncionarioImportado leiaLinhaFuncionario(QString linha) {
    LinhaFuncionarioImportado l;
    l.codigoPemu = TextoToInteiro(ExtraiaProximoCampo(DelimitadorCampos, linha));
    l.codigo = TextoToInteiro(ExtraiaProximoCampo(DelimitadorCampos, linha));
    l.tipo = int16_t(TextoToInteiro(ExtraiaProximoCampo(DelimitadorCampos, linha)));
    l.nome = ExtraiaProximoCampo(DelimitadorCampos, linha);
    const QString senha = ExtraiaProximoCampo(DelimitadorCampos, linha).trimmed();
    // Read as a number, a password of letters would become 0, a password anyone could type.
    l.senhaRecusada = senha.isEmpty() || !SoDigitos(senha);
    if (!l.senhaRecusada) l.senha = QString::number(TextoToInteiro(senha));
    l.senhaPemuGas = ExtraiaProximoCampo(DelimitadorCampos, linha);
    l.flags = ExtraiaProximoCampo(DelimitadorCampos, linha);
    l.cpf = ExtraiaProximoCampo(DelimitadorCampos, linha);
    return l;
}

}  // namespace

ResultadoImportacaoFuncionarios ImporteFuncionarios(const QString& pasta, const std::function<void(int)>& progresso,
                                                    bool avisar) {
    ResultadoImportacaoFuncionarios r;
    QStringList linhas;
    const QString arquivo = encontreArquivo(pasta, QStringLiteral("FUNC.PEMU"));
    int linhaIlegivel = 0;
    const LeituraExterna leitura = LeiaArquivoExterno(arquivo, linhas, DelimitadorCampos, &linhaIlegivel);
    if (leitura == LeituraExterna::Ausente) return r;
    r.arquivoEncontrado = true;
    EstadoMain& e = frmMain();
    // A file cut (or still being copied), or with a line that does not read (another encoding),
    // read as it is would delete the employees it failed to give, the manager among them.
    if (leitura != LeituraExterna::Ok) {
        e.SystemLog(leitura == LeituraExterna::LinhaIlegivel
                        ? QStringLiteral("FUNC.PEMU: linha %1 ilegível (outra codificação ou dados danificados), "
                                         "funcionários mantidos.")
                              .arg(linhaIlegivel)
                        : QStringLiteral("FUNC.PEMU: arquivo exportado incompleto ou ilegível, funcionários mantidos."));
        r.recusado = true;
        return r;
    }

    // Every employee of the back office is deleted unless the export brings him back.
    QHash<int32_t, RegFuncionario> doEscritorio;
    int32_t proximo = 1;
    const FimVarredura fim = VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& f, int64_t) {
        proximo = f.leia<"INDEXFIELD">() + 1;
        if (f.leia<"CODIGOPEMU">() > 0 && !doEscritorio.contains(f.leia<"CODIGOPEMU">()))
            doEscritorio.insert(f.leia<"CODIGOPEMU">(), f);
        return false;
    });
    if (fim == FimVarredura::ErroLeitura) {
        e.SystemLog(QStringLiteral("Erro em disco ao ler informações do arquivo FUNCIONARIOS.DAT (atualizando)!"));
        ++r.erros;
    }

    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaFuncionarioImportado l = leiaLinhaFuncionario(linhas[i]);
        if (l.codigoPemu <= 0 || l.codigo <= 0) {
            e.SystemLog(l.codigoPemu <= 0 ? QStringLiteral("FUNCIONARIOS.PEMU - Código PEMU inválido (%1) funcionario: %2")
                                                 .arg(l.codigoPemu)
                                                 .arg(l.nome)
                                           : QStringLiteral("FUNCIONARIOS.PEMU - Código de identificação inválido (%1) "
                                                            "funcionario: %2")
                                                 .arg(l.codigo)
                                                 .arg(l.nome));
            ++r.descartados;
        } else {
            if (l.senhaRecusada)
                e.SystemLog(QStringLiteral("FUNCIONARIOS.PEMU - Senha não numérica recusada funcionario: %1").arg(l.nome));
            RegFuncionario f;
            f.grave<"CODIGOPEMU">(l.codigoPemu);
            f.grave<"CODIGO">(l.codigo);
            f.grave<"TIPO">(l.tipo);
            f.grave<"NOME">(l.nome);
            f.grave<"SENHA">(l.senha);
            f.grave<"SENHAPEMUGAS">(l.senhaPemuGas);
            const auto antigo = doEscritorio.constFind(l.codigoPemu);
            const bool atualizado = antigo != doEscritorio.constEnd();
            f.grave<"INDEXFIELD">(atualizado ? antigo->leia<"INDEXFIELD">() : proximo);
            if (atualizado) doEscritorio.remove(l.codigoPemu);
            const bool gravado = GraveFuncionario(f) == 0;
            if (!gravado) {
                e.SystemLog(atualizado ? QStringLiteral("Erro de gravação em disco ao atualizar informações no arquivo "
                                                        "FUNCIONARIOS.DAT, %1!")
                                             .arg(l.nome)
                                       : QStringLiteral("Erro de gravação em disco ao salvar novo registro no arquivo "
                                                        "FUNCIONARIOS.DAT:%1!")
                                             .arg(l.nome));
                ++r.erros;
            } else if (atualizado) {
                ++r.atualizados;
            } else {
                ++r.novos;
                ++proximo;
            }
            // An employee kept in the file gets his profile even when his rewrite failed.
            if (gravado || atualizado) {
                RegPerfilAcessoFuncionario perfil;
                perfil.grave<"INDEXFIELD">(f.leia<"INDEXFIELD">());
                DefinaFlagsPerfilAcesso(perfil, l.flags);
                perfil.grave<"CPF">(TextoInteiroToValor(ReturnSoDigitos(l.cpf)));
                if (!SavePerfilAcesso(perfil)) ++r.erros;
            }
        }
        if (progresso) progresso(int((i + 1) * 100 / linhas.size()));
    }
    for (RegFuncionario f : std::as_const(doEscritorio)) {
        if (f.leia<"DELETED">()) continue;
        f.grave<"DELETED">(true);
        if (GraveFuncionario(f) != 0) ++r.erros;
    }
    if (avisar && r.descartados > 0)
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Atualização de dados - FUNCIONARIOS"),
                                         QStringLiteral("ATENÇÃO\r\r%1 registros do arquivo de exportação não foram "
                                                        "validados!\rAvise ao gerente responsável e peça para que entre "
                                                        "em contato com a PEMU Sistemas para maiores informações.")
                                             .arg(r.descartados),
                                         bdOk, mrOk, 0, 0, 0);
    // The other programs read the employees from the server database.
    ExporteFuncionariosParaBD(progresso);
    return r;
}

bool ImporteFuncCAD(const std::function<void(int)>& progresso) {
    const QString pasta = frmMain().PastaShare;
    const QString marca = encontreArquivo(pasta, QStringLiteral("FUNC.CAD"));
    if (!QFile::exists(marca)) return true;
    // A refused file keeps the marker: the next pass takes the file once it is whole.
    if (ImporteFuncionarios(pasta, progresso).recusado) return false;
    QFile::remove(marca);
    return false;
}
