#include "exchange/execucao_pendente.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "coupon/opn.h"

#include <QFile>

namespace {
const QLatin1String PrefixoTentativas("TENTATIVAS="), PrefixoGravado("GRAVADO="), PrefixoManifesto("MANIFESTO=");
}  // namespace

QString ArquivoNotaExecucao(const QString& marcador) {
    return caminho(frmMain().PastaPDV, marcador.toUpper() + QStringLiteral(".AND"));
}

bool GraveNotaExecucao(const QString& marcador, const NotaExecucao& nota) {
    QStringList linhas{PrefixoTentativas + QString::number(nota.tentativas), PrefixoManifesto + nota.manifesto.nome};
    for (const QString& g : nota.gravados) linhas << PrefixoGravado + g;
    for (auto i = nota.manifesto.digestos.cbegin(); i != nota.manifesto.digestos.cend(); ++i)
        linhas << i.key() + DelimitadorCampos + i.value();
    linhas << QStringLiteral("FIM");
    return GraveArquivoTexto(ArquivoNotaExecucao(marcador), linhas.join(QStringLiteral("\r\n")));
}

std::optional<NotaExecucao> LeiaNotaExecucao(const QString& marcador, bool& legivel) {
    legivel = true;
    const QString arquivo = ArquivoNotaExecucao(marcador);
    if (!QFile::exists(arquivo)) return std::nullopt;
    QStringList linhas;
    NotaExecucao nota;
    legivel = CarregueArquivoTexto(arquivo, linhas) && linhas.size() >= 3 && linhas.last() == QLatin1String("FIM") &&
              linhas[0].startsWith(PrefixoTentativas) && linhas[1].startsWith(PrefixoManifesto);
    if (!legivel) return nota;
    nota.tentativas = linhas[0].mid(PrefixoTentativas.size()).toInt();
    nota.manifesto.nome = linhas[1].mid(PrefixoManifesto.size());
    for (qsizetype i = 2; i + 1 < linhas.size(); ++i) {
        if (linhas[i].startsWith(PrefixoGravado)) {
            nota.gravados << linhas[i].mid(PrefixoGravado.size());
            continue;
        }
        const qsizetype separador = linhas[i].indexOf(DelimitadorCampos);
        if (separador > 0) nota.manifesto.digestos.insert(linhas[i].left(separador), linhas[i].mid(separador + 1));
    }
    return nota;
}

void ApagueNotaExecucao(const QString& marcador) { ApagueArquivo(ArquivoNotaExecucao(marcador)); }

std::optional<NotaExecucao> RetomeExecucao(const QString& marcador, const QString& titulo) {
    bool legivel = true;
    std::optional<NotaExecucao> nota = LeiaNotaExecucao(marcador, legivel);
    if (!nota) return std::nullopt;
    if (legivel && nota->tentativas < 1) {
        ++nota->tentativas;
        if (GraveNotaExecucao(marcador, *nota)) return nota;
    }
    EstadoMain& e = frmMain();
    e.SystemLog(QStringLiteral("A %1 (%2) interrompida não foi concluída na nova tentativa e foi abandonada").arg(titulo, marcador));
    ApagueNotaExecucao(marcador);
    MostreErro(QStringLiteral("ATENÇÃO\r\rA %1 (%2) foi interrompida e não pôde ser concluída em uma nova tentativa: "
                              "ela foi abandonada!\r\rAvise ao gerente responsável e peça uma nova exportação dos dados "
                              "na retaguarda.")
                   .arg(titulo, marcador));
    return std::nullopt;
}

std::optional<bool> RetomeExecucaoPendente(const QString& marcador, const QString& titulo,
                                           const std::function<void(NotaExecucao&)>& rode) {
    if (!QFile::exists(ArquivoNotaExecucao(marcador))) return std::nullopt;
    if (CupomAbertoEmOutroPDV()) return false;
    TravaAtualizacaoDados trava;
    if (!trava) return false;
    std::optional<NotaExecucao> nota = RetomeExecucao(marcador, titulo);
    if (!nota) return false;
    rode(*nota);
    return true;
}

std::optional<NotaExecucao> ConsumaMarcador(const QString& pasta, const QString& marcador, const QString& arquivoMarcador) {
    NotaExecucao nota;
    nota.manifesto = LeiaManifesto(pasta, marcador);
    if (!GraveNotaExecucao(marcador, nota)) return std::nullopt;
    if (!ApagueArquivo(arquivoMarcador)) {
        ApagueNotaExecucao(marcador);
        return std::nullopt;
    }
    return nota;
}
