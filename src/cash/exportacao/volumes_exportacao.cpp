#include "cash/exportacao/volumes_exportacao.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int MaximoVolumes = 99;  // two digits in the extension

QString volumeIntermediario(const QString& nome, int volume) {
    const QFileInfo f(nome);
    const QString base = f.completeBaseName().isEmpty() ? nome : f.completeBaseName();
    return base + QStringLiteral(".Z") + QStringLiteral("%1").arg(volume, 2, 10, QLatin1Char('0'));
}

// Volumes of an earlier archive of the same name that this one does not write again: from the
// volume about to be written on, and the last one's name while more volumes follow. The ones
// before it may be this run's, on the same disk.
void removaVolumesAntigos(const QString& pasta, const QString& nome, int volume, int total) {
    for (int v = volume; v <= MaximoVolumes; ++v) QFile::remove(encontreArquivo(pasta, volumeIntermediario(nome, v)));
    if (volume < total) QFile::remove(encontreArquivo(pasta, nome));
}

}  // namespace

QString NomeVolumeExportacao(const QString& nome, int volume, int total) {
    return volume >= total ? nome : volumeIntermediario(nome, volume);
}

int QuantidadeVolumesExportacao(int64_t bytes, int64_t tamanhoVolume) {
    if (tamanhoVolume <= 0 || bytes <= tamanhoVolume) return 1;
    return int((bytes + tamanhoVolume - 1) / tamanhoVolume);
}

ResultadoVolumes GraveVolumesExportacao(const QString& arquivo, const QString& pasta, const QString& nome,
                                        int64_t tamanhoVolume, const PecaDiscoVolume& pecaDisco,
                                        const VolumeGravado& gravado) {
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly)) return ResultadoVolumes::Falhou;
    const int total = QuantidadeVolumesExportacao(origem.size(), tamanhoVolume);
    if (total > MaximoVolumes) return ResultadoVolumes::Falhou;
    for (int volume = 1; volume <= total; ++volume) {
        if (volume > 1 && !(pecaDisco && pecaDisco(volume))) return ResultadoVolumes::Cancelado;
        const QByteArray fatia = origem.read(total == 1 ? origem.size() : tamanhoVolume);
        if (fatia.isEmpty() && origem.size() > 0) return ResultadoVolumes::Falhou;
        removaVolumesAntigos(pasta, nome, volume, total);
        if (!SubstituaArquivo(caminho(pasta, NomeVolumeExportacao(nome, volume, total)), fatia))
            return ResultadoVolumes::Falhou;
        if (gravado) gravado(volume, total);
    }
    return ResultadoVolumes::Gravado;
}

bool JunteVolumesExportacao(const QString& pasta, const QString& nome, QByteArray& conteudo,
                            const PecaDiscoVolume& pecaDisco) {
    conteudo.clear();
    for (int volume = 1; volume <= MaximoVolumes;) {
        // The last volume carries the archive's name; any other its number.
        const QString intermediario = encontreArquivo(pasta, volumeIntermediario(nome, volume));
        const QString ultimo = encontreArquivo(pasta, nome);
        const bool temIntermediario = QFile::exists(intermediario);
        if (!temIntermediario && !QFile::exists(ultimo)) {
            if (!(pecaDisco && pecaDisco(volume))) return false;
            continue;
        }
        QFile f(temIntermediario ? intermediario : ultimo);
        if (!f.open(QIODevice::ReadOnly)) return false;
        conteudo += f.readAll();
        if (!temIntermediario) return true;
        ++volume;
    }
    return false;
}
