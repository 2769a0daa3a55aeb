#pragma once
// Lists of files by mask, and the folder search component. Masks follow the system's rules:
// "*" and "?" wildcards, letters of any case, "*.*" for every name; a mask may begin with its
// folder. Entries come in the order of their names, letters of any case alike.
#include <QString>
#include <QStringList>

#include <functional>

// Clears the list and adds the names (without folder) of the entries, folders included, that
// match the mask; names that begin with "." are left out.
void ListeArquivos(const QString& mascara, QStringList& lista);
QStringList ListaArquivosMascara(const QString& mascara);
// Deletes every ordinary file (no folder, no hidden file) that matches the mask; true when all
// of them went.
bool ApagueArquivosMascara(const QString& mascara);

// Attribute options of the search, valued as the system's attribute mask.
enum TAttrOption : unsigned {
    ffReadOnly = 1, ffHidden = 2, ffSystem = 4, ffVolumeID = 8, ffDirectory = 16, ffArchive = 32,
};

// Searches a folder, and with Recurse its subfolders breadth first, for the entries that match
// Filter. Ordinary files are always found; ffDirectory adds folders, ffHidden hidden files.
class TFindFile {
public:
    QString Directory;                   // empty: the search only raises its two events
    QString Filter = QStringLiteral("*.*");
    bool Recurse = false;
    unsigned Attributes = ffReadOnly | ffHidden | ffSystem | ffArchive;

    QStringList Files;                   // the result: folder with its separator plus name
    int DirCount = 0;                    // folders found
    int FileCount = 0;                   // other entries found
    qint64 TotalSize = 0;                // their sizes in bytes

    std::function<void(TFindFile& sender)> BeforeExecute;
    std::function<void(TFindFile& sender)> AfterExecute;
    // Raised before each folder is searched; setting Abort stops the whole search.
    std::function<void(TFindFile& sender, const QString& pasta, bool& Abort)> OnNewPath;

    void Execute();

private:
    bool pesquisePasta(const QString& pasta);
};
