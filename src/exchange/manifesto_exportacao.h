#pragma once
// The manifests the back office writes beside an export (ATUALIZA.CAD, ATUALIZA.POS, ...): one line
// per file, its name, 0xFE and the upper-case MD5 of its content, then "FIM". An export is taken
// only when the manifest is whole, vouches for at least one known export file, and every known
// file it lists has the digest of the bytes that are there: a copy still arriving, or a file
// changed after the manifest was written, waits for the next look. Files of earlier exports that
// lie in the folder unlisted are not asked for.
#include <QMap>
#include <QString>
#include <QStringList>

// The export files the manifests vouch for, without their extension .PEMU.
const QStringList& ArquivosManifesto();
// Those a given manifest vouches for: ATUALIZA.CHQ the returned-cheque base, the others the list above.
const QStringList& ArquivosManifesto(const QString& manifesto);
// Upper-case hexadecimal MD5 of the file's bytes; that of no bytes when it cannot be read.
QString DigestoArquivo(const QString& arquivo);
bool ValideManifestoExportacao(const QString& pasta, const QString& manifesto);

// What a manifest lists: each file's name as written, upper-cased, with its digest. Empty when the
// manifest cannot be read or is not whole (its last line is not FIM).
struct ManifestoLido {
    QString nome;                      // ATUALIZA.CAD, DROPBOX.CAD; empty: no manifest
    QMap<QString, QString> digestos;   // name upper-cased -> digest
};
ManifestoLido LeiaManifesto(const QString& pasta, const QString& manifesto);

// The manifest of the files given (their names in the folder), as the back office writes it.
bool GraveManifestoExportacao(const QString& pasta, const QString& manifesto, const QStringList& arquivos);
