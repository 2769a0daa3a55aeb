#include "exchange/sincronia_exportacao.h"

#include "cash/exportacao/historico_caixas.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "coupon/opn.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/execucao_pendente.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/servicos_atualizacao.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// The data update's import with the automatic flag: discarded lines only, in their dialog.
class AtualizacaoAutomatica : public AtualizacaoDados {
public:
    bool manual() const override { return false; }
};

QString ReciboPacote(const QString& digesto) {
    const EstadoMain& e = frmMain();
    const QStringList linhas{
        digesto,
        QStringLiteral("DATA_HORA=") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        QStringLiteral("MAQUINA=") + UpperCaseAcentuado(ReturnNomeComputador()),
        QStringLiteral("NUMERO_ECF=") + QString::number(e.NumeroPDV),
        (QStringLiteral("ECF=") + e.NumeroSerieECF).left(54),
        QStringLiteral("FIM"),
    };
    return linhas.join(QStringLiteral("\r\n"));
}

}  // namespace

QString CopieArquivosListados(const QString& origem, const ManifestoLido& manifesto) {
    EstadoMain& e = frmMain();
    const QString destino = caminho(e.PastaTemp, QStringLiteral("SINCRONIA")) + QLatin1Char('/');
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    for (const QString& nome : QDir(origem).entryList(QDir::Files, QDir::Name)) {
        const QString maiusculo = nome.toUpper();
        const auto listado = manifesto.digestos.constFind(maiusculo);
        if (listado == manifesto.digestos.cend()) {
            if (maiusculo.endsWith(QLatin1String(".PEMU")) || maiusculo.endsWith(QLatin1String(".FIP")))
                e.SystemLog(QStringLiteral("Sincronização de dados: o arquivo %1 não consta do manifesto %2 e não foi "
                                           "importado")
                                .arg(nome, manifesto.nome));
            continue;
        }
        const QString copia = caminho(destino, nome);
        // A file rewritten since the manifest was checked belongs to the next export.
        if (!CopieArquivo(caminho(origem, nome), copia) || DigestoArquivo(copia) != listado.value()) {
            QFile::remove(copia);
            e.SystemLog(QStringLiteral("Sincronização de dados: o arquivo %1 difere do manifesto %2 e não foi importado")
                            .arg(nome, manifesto.nome));
        }
    }
    return destino;
}

ExecucaoSincronia ExecucaoSincroniaPadrao(const ManifestoLido& manifesto, const std::function<void()>& aoMudar) {
    return [manifesto, aoMudar](const QString& origem) {
        AtualizacaoAutomatica atualizacao;
        atualizacao.aoMudar = aoMudar;
        atualizacao.definaFormatoFIP(UtilizarImportacaoFormato_FIP());
        if (manifesto.nome.isEmpty()) {
            const bool passou = atualizacao.execute(origem);
            if (passou) ConcluaAtualizacaoAutomatica();
            return passou;
        }
        EstadoMain& e = frmMain();
        const QString copias = CopieArquivosListados(origem, manifesto);
        const QStringList copiados = QDir(copias).entryList(QDir::Files);
        const QString share = e.PastaShare;
        e.PastaShare = copias;
        const bool passou = atualizacao.execute(copias);
        e.PastaShare = share;
        // What the run took over (an option file moved to the data folder) leaves the source too,
        // unless the back office has written it again meanwhile.
        for (const QString& nome : copiados) {
            if (QFile::exists(caminho(copias, nome))) continue;
            const QString fonte = caminho(origem, nome);
            if (DigestoArquivo(fonte) == manifesto.digestos.value(nome.toUpper())) ApagueArquivo(fonte);
        }
        if (passou) ConcluaAtualizacaoAutomatica();
        return passou;
    };
}

bool ValidePacoteDropBox(bool somenteVerificar) {
    ConfigExportacaoCaixa& c = configExportacaoCaixa();
    if (!c.SincronizarPastaNuvem) return false;
    if (c.PastaNuvem.isEmpty() || !PastaExiste(c.PastaNuvem)) {
        c.SincronizarPastaNuvem = false;
        return false;
    }
    const QString pasta = PastaShareNuvem();
    const QString manifesto = encontreArquivo(pasta, QStringLiteral("DROPBOX.CAD"));
    if (!QFile::exists(manifesto)) return false;
    const QString recibo = caminho(pasta, QStringLiteral("DROPBOX.OK"));
    const QString digesto = DigestoArquivo(manifesto);
    if (QFile::exists(recibo) && LeiaLinhaArquivo(recibo, 1) == digesto) return false;
    QStringList linhas;
    if (!CarregueArquivoTexto(manifesto, linhas) || linhas.isEmpty() || linhas.last() != QLatin1String("FIM")) return false;
    // A manifest rewritten while it was read is looked at again on the next call.
    if (DigestoArquivo(manifesto) != digesto) return false;
    if (!somenteVerificar) ApagueArquivo(recibo);
    int conferidos = 0;
    for (const QString& linha : std::as_const(linhas)) {
        const qsizetype separador = linha.indexOf(DelimitadorCampos);
        if (separador < 0) continue;
        if (DigestoArquivo(encontreArquivo(pasta, linha.left(separador))) != linha.mid(separador + 1)) return false;
        ++conferidos;
    }
    // A manifest that vouches for no file proves nothing about the package beside it.
    if (conferidos == 0) return false;
    if (!somenteVerificar) GraveArquivoTexto(recibo, ReciboPacote(digesto));
    return true;
}

bool SincronizeDadosExportados(const ExecucaoSincronia& execucao, const ManifestoLido& manifestoShare) {
    EstadoMain& e = frmMain();
    if (e.ModoStandAlone) return true;
    ConfigExportacaoCaixa& c = configExportacaoCaixa();
    const bool nuvem = c.SincronizarPastaNuvem;
    QString origem = e.PastaShare;
    ManifestoLido manifesto = manifestoShare;
    std::optional<TravaAtualizacaoDados> trava;
    const QString pacote = QStringLiteral("DROPBOX.CAD");
    if (nuvem) {
        if (c.PastaNuvem.isEmpty() || !PastaExiste(c.PastaNuvem)) {
            c.SincronizarPastaNuvem = false;
            MostreErro(QStringLiteral("ATENÇÃO\r\rSeu sistema está configurado para sincronia dos dados via Dropbox® mas a "
                                      "pasta onde este serviço estava instalado NÃO existe (%1). Verifique por favor as "
                                      "configurações para que esta funcionalidade volte a ser executada corretamente!")
                           .arg(c.PastaNuvem));
            return false;
        }
        origem = PastaShareNuvem();
        if (QFile::exists(ArquivoNotaExecucao(pacote))) {
            // A package this till took and did not finish comes before any new one.
            trava.emplace();
            if (!*trava) return true;
            const std::optional<NotaExecucao> nota =
                RetomeExecucao(pacote, QStringLiteral("sincronização de dados via DropBox"));
            if (!nota) return true;
            manifesto = nota->manifesto;
        } else {
            // The receipt alone is no lock: the package is taken under the data-update lock, and
            // looked at again once it is held, so a till that took it meanwhile is seen. The run
            // is noted before the receipt, so that a run stopped midway is finished here.
            if (!ValidePacoteDropBox(true)) return true;
            trava.emplace();
            if (!*trava || !ValidePacoteDropBox(true)) return true;
            NotaExecucao nota;
            nota.manifesto = LeiaManifesto(origem, pacote);
            if (!GraveNotaExecucao(pacote, nota)) return true;
            if (!ValidePacoteDropBox(false)) {
                ApagueNotaExecucao(pacote);
                return true;
            }
            manifesto = LeiaManifesto(origem, pacote);
            if (manifesto.digestos != nota.manifesto.digestos) {
                nota.manifesto = manifesto;
                GraveNotaExecucao(pacote, nota);
            }
        }
    }
    QDir().mkpath(e.PastaTemp);
    if (!QFile::exists(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")))) {
        if (nuvem) ApagueNotaExecucao(pacote);
        return true;
    }
    if (nuvem) {
        e.ProcessandoAbrirSemBarra(QStringLiteral("Iniciando sincronismo dos dados\rvia DROPBOX®, aguarde..."));
        AguardeMilissegundos(1000);
    }
    e.ProcessandoAbrir(QStringLiteral("Atualizando informações do PDV, aguarde..."));
    const QString share = e.PastaShare;
    e.PastaShare = origem;
    const bool passou = (execucao ? execucao : ExecucaoSincroniaPadrao(manifesto))(origem);
    e.PastaShare = share;
    if (nuvem) ApagueNotaExecucao(pacote);
    e.ProcessandoFechar();
    return passou;
}

bool AtualizeCadastrosPorMarcador(const std::function<void(bool emAndamento)>& atividade,
                                  const ExecucaoSincronia& execucao) {
    EstadoMain& e = frmMain();
    const QString nome = QStringLiteral("ATUALIZA.CAD");
    const auto rode = [&](const ManifestoLido& manifesto) {
        if (atividade) atividade(true);
        AguardeMilissegundos(50);
        e.MostrarStatus(QStringLiteral("Atualizando informações da pista, aguarde..."));
        SincronizeDadosExportados(execucao, manifesto);
        ApagueNotaExecucao(nome);
        if (atividade) atividade(false);
        e.MostrarStatus({});
    };
    // A run this till began and did not finish is finished before any new export is looked at.
    if (const std::optional<bool> retomada = RetomeExecucaoPendente(
            nome, QStringLiteral("atualização automática de dados"), [&](NotaExecucao& nota) { rode(nota.manifesto); }))
        return *retomada;
    const QString marcador = encontreArquivo(e.PastaShare, nome);
    if (!QFile::exists(marcador) || !ValideManifestoExportacao(e.PastaShare, nome)) return false;
    if (CupomAbertoEmOutroPDV()) return false;
    TravaAtualizacaoDados trava;
    if (!trava) return false;
    // Another till may have taken the export between the look and the lock.
    if (!QFile::exists(marcador) || !ValideManifestoExportacao(e.PastaShare, nome)) return false;
    // The run takes what this manifest lists, and nothing the back office adds after it. Gone
    // before the run: each export is taken once, even by a run that stops midway; the note lets
    // this till's next look finish it.
    const std::optional<NotaExecucao> nota = ConsumaMarcador(e.PastaShare, nome, marcador);
    if (!nota) return false;
    rode(nota->manifesto);
    return true;
}

void SincronizeEntreVendas(const std::function<void(bool emAndamento)>& atividade, const ExecucaoSincronia& execucao) {
    if (configExportacaoCaixa().SincronizarPastaNuvem) SincronizeDadosExportados(execucao);
    if (!QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")))) return;
    AtualizeCadastrosPorMarcador(atividade, execucao);
}
