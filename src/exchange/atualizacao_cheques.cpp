#include "exchange/atualizacao_cheques.h"

#include "cheques/cheques_devolvidos.h"
#include "common/arquivos.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "coupon/opn.h"
#include "exchange/execucao_pendente.h"
#include "exchange/manifesto_exportacao.h"

#include <QDir>
#include <QFile>

namespace {

const QString Marcador = QStringLiteral("ATUALIZA.CHQ");
const QString Exportacao = QStringLiteral("CHEQUES.PEMU");

// The export as its manifest vouched for it, copied where nobody writes: the folder of the copy,
// empty when the share's file is no longer the one vouched for.
QString CopieExportacaoConferida(const NotaExecucao& nota) {
    EstadoMain& e = frmMain();
    const QString destino = caminho(e.PastaTemp, QStringLiteral("CHEQUES")) + QLatin1Char('/');
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    const QString digesto = nota.manifesto.digestos.value(Exportacao);
    const QString copia = caminho(destino, Exportacao);
    if (!digesto.isEmpty() && CopieArquivo(encontreArquivo(e.PastaShare, Exportacao), copia) &&
        DigestoArquivo(copia) == digesto)
        return destino;
    e.SystemLog(QStringLiteral("Atualização de cheques devolvidos: o arquivo %1 difere do manifesto %2 e não foi "
                               "importado")
                    .arg(Exportacao, Marcador));
    return {};
}

}  // namespace

bool AtualizeChequesPorMarcador(const std::function<void(bool emAndamento)>& atividade,
                                const ExecucaoCheques& execucao) {
    EstadoMain& e = frmMain();
    const auto rode = [&](const NotaExecucao& nota) {
        if (atividade) atividade(true);
        AguardeMilissegundos(50);
        e.MostrarStatus(QStringLiteral("Atualizando informações da pista, aguarde..."));
        const QString origem = CopieExportacaoConferida(nota);
        if (!origem.isEmpty()) {
            if (execucao) {
                execucao(origem);
            } else {
                e.ProcessandoAbrir(QStringLiteral("Atualizando base de cheques devolvidos da pista, aguarde..."));
                const ResumoImportacaoCheques r = ImporteBaseCheques(origem, [&e](int p) { e.ProcessandoProgresso(p); });
                e.ProcessandoFechar();
                if (!r.importado)
                    e.SystemLog(QStringLiteral("Atualização de cheques devolvidos: a base não foi substituída: ") +
                                r.mensagens.join(QStringLiteral(" / ")));
            }
        }
        QDir(caminho(e.PastaTemp, QStringLiteral("CHEQUES"))).removeRecursively();
        ApagueNotaExecucao(Marcador);
        if (atividade) atividade(false);
        e.MostrarStatus({});
    };
    // A run this till began and did not finish is finished before any new export is looked at.
    if (const std::optional<bool> retomada = RetomeExecucaoPendente(
            Marcador, QStringLiteral("atualização automática de cheques devolvidos"),
            [&](NotaExecucao& nota) { rode(nota); }))
        return *retomada;
    const QString marcador = encontreArquivo(e.PastaShare, Marcador);
    const auto pronta = [&] { return QFile::exists(marcador) && ValideManifestoExportacao(e.PastaShare, Marcador); };
    if (!pronta() || CupomAbertoEmOutroPDV()) return false;
    TravaAtualizacaoDados trava;
    if (!trava) return false;
    // Another till may have taken the export between the look and the lock.
    if (!pronta()) return false;
    const std::optional<NotaExecucao> nota = ConsumaMarcador(e.PastaShare, Marcador, marcador);
    if (!nota) return false;
    rode(*nota);
    return true;
}
