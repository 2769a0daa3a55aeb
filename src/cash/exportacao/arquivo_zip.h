#pragma once
// Zip archives as every unzip reads them: each file deflated at the highest level, stored under
// its own name. Files added to an archive that exists replace its entries of the same name and
// leave the others as they were; the archive is rewritten whole in one rename.
#include <QList>
#include <QString>

struct EntradaZip {
    QString nome;     // the name inside the archive
    QString arquivo;  // the file whose content it holds
};

// False, with the reason, when a file cannot be read, the archive that exists is not one, or the
// new archive cannot be written; the archive that was there is then left as it was.
bool AdicioneArquivosZip(const QString& zip, const QList<EntradaZip>& entradas, QString* erro = nullptr);

// The names and contents of an archive's entries (those deflated or stored), for checks.
bool LeiaArquivoZip(const QString& zip, QList<QPair<QString, QByteArray>>& entradas);
