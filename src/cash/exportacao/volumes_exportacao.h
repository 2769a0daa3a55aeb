#pragma once
// An archive larger than a removable disk spread over several disks. Each volume is a slice of
// the archive, in order: every volume but the last is named after the archive with the
// extension Z01, Z02, ... and the last keeps the archive's own name, so an archive that fits
// one disk is the plain archive and a reader knows which volume ends it. Each volume is written
// whole through a temporary file renamed when complete, so a disk never holds half a volume.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

enum class ResultadoVolumes { Gravado, Cancelado, Falhou };

// Before volume n (from 2): true once the next disk is in, false when the operator gave up.
using PecaDiscoVolume = std::function<bool(int volume)>;
// After each volume written: its number and how many there are.
using VolumeGravado = std::function<void(int volume, int total)>;

// The name of volume n of total for an archive named nome ("CAIXAS_31-12-2018.ZIP").
QString NomeVolumeExportacao(const QString& nome, int volume, int total);
// The number of volumes of tamanhoVolume bytes that bytes needs (at least one).
int QuantidadeVolumesExportacao(int64_t bytes, int64_t tamanhoVolume);

// Writes the file arquivo in volumes of tamanhoVolume bytes into pasta under nome. Falhou when
// the file cannot be read, would need more than 99 volumes, or a volume cannot be written (the
// volumes already written stay on their disks); Cancelado when a disk was not given.
ResultadoVolumes GraveVolumesExportacao(const QString& arquivo, const QString& pasta, const QString& nome,
                                        int64_t tamanhoVolume, const PecaDiscoVolume& pecaDisco,
                                        const VolumeGravado& gravado = {});

// The archive joined again from its volumes in pasta, asking for the disk of a volume that is
// not there. False when a volume is missing and no disk holds it.
bool JunteVolumesExportacao(const QString& pasta, const QString& nome, QByteArray& conteudo,
                            const PecaDiscoVolume& pecaDisco = {});
