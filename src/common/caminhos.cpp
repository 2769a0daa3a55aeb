#include "common/caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

QString comBarra(const QString& pasta) {
    QString p = pasta;
    p.replace('\\', '/');
    if (!p.isEmpty() && !p.endsWith('/')) p += '/';
    return QDir::toNativeSeparators(p);
}

QString caminho(const QString& pasta, const QString& nome) {
    QString n = nome;
    n.replace('\\', '/');
    while (n.startsWith('/')) n.remove(0, 1);
    return QDir::toNativeSeparators(comBarra(pasta).replace('\\', '/') + n);
}

namespace {

// Each entry by its case-folded name, the first in name order where two differ only by case;
// the folded names of more than one entry beside.
struct IndicePasta {
    QHash<QString, QString> nomes;
    QSet<QString> varios;
    QString value(const QString& dobrado) const { return nomes.value(dobrado); }
};

// A folder's entries as last listed, kept while the folder is unchanged: a file looked for in
// another case (or missing) costs a look at the folder's change time, not a listing each time.
struct ListagemPasta {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    timespec mudanca{};
    std::shared_ptr<const IndicePasta> entradas;
};

// Names compared by the lookups in another case: one a look.
std::atomic<int64_t> nomesComparados{0};
// Looks at the disk of the first-of-several lookups (a folder's state, an exact name).
std::atomic<int64_t> olharesDisco{0};

// A change in the same clock tick as the listing leaves the change time as it was: a listing
// taken that soon after the folder's last change is not trusted.
constexpr int64_t MargemListagemNs = 100'000'000;

int64_t emNs(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Every entry of the folder but "." and "..", hidden ones and broken links included, in the
// order of their names' code units (as a folder listing sorted by name gives them): names alone,
// with no look at each entry.
QStringList nomesDaPasta(const QByteArray& pasta) {
    QStringList nomes;
    DIR* d = ::opendir(pasta.constData());
    if (!d) return nomes;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        nomes << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    nomes.sort(Qt::CaseSensitive);
    return nomes;
}

std::shared_ptr<const IndicePasta> indiceDe(const QStringList& nomes) {
    auto indice = std::make_shared<IndicePasta>();
    indice->nomes.reserve(nomes.size());
    // The names come in order; where two fold alike the first stays.
    for (const QString& n : nomes) {
        const QString dobrado = n.toCaseFolded();
        if (!indice->nomes.contains(dobrado)) indice->nomes.insert(dobrado, n);
        else indice->varios.insert(dobrado);
    }
    return indice;
}

std::shared_ptr<const IndicePasta> entradasDaPasta(const QString& pasta) {
    static QMutex trava;
    static QHash<QString, ListagemPasta> listagens;
    struct stat st {};
    const QByteArray nome = QFile::encodeName(pasta);
    const bool conhecida = ::stat(nome.constData(), &st) == 0;
    QMutexLocker t(&trava);
    if (conhecida) {
        const auto l = listagens.constFind(pasta);
        if (l != listagens.cend() && l->dispositivo == st.st_dev && l->inode == st.st_ino &&
            emNs(l->mudanca) == emNs(st.st_mtim))
            return l->entradas;
    }
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    const std::shared_ptr<const IndicePasta> entradas = indiceDe(nomesDaPasta(nome));
    if (conhecida && emNs(agora) - emNs(st.st_mtim) > MargemListagemNs)
        listagens.insert(pasta, {st.st_dev, st.st_ino, st.st_mtim, entradas});
    else
        listagens.remove(pasta);
    return entradas;
}

// The entry of the folder named like parte ignoring case; empty when there is none. Looked up by
// its folded name: a folder of a catalogue's pictures costs one look per name, not one per entry.
QString entradaSemCaixa(const QString& pasta, const QString& parte) {
    const std::shared_ptr<const IndicePasta> entradas = entradasDaPasta(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    ++nomesComparados;
    return entradas->value(parte.toCaseFolded());
}

}  // namespace

int64_t NomesComparadosSemCaixa() { return nomesComparados; }

int64_t OlharesDiscoPrimeiroExistente() { return olharesDisco; }

QString primeiroExistente(const QString& pasta, const QStringList& nomes) {
    QString dir = comBarra(pasta).replace('\\', '/');
    ++olharesDisco;
    const std::shared_ptr<const IndicePasta> entradas = entradasDaPasta(dir.isEmpty() ? QStringLiteral(".") : dir);
    for (const QString& nome : nomes) {
        ++nomesComparados;
        const QString dobrado = nome.toCaseFolded();
        const QString achada = entradas->value(dobrado);
        if (achada.isEmpty()) continue;
        // Entries alike but for their case: the exact one wins, as the lookup of one name gives.
        if (achada != nome && entradas->varios.contains(dobrado)) {
            ++olharesDisco;
            if (QFileInfo::exists(caminho(pasta, nome))) return caminho(pasta, nome);
        }
        return caminho(pasta, achada);
    }
    return {};
}

QString encontreArquivo(const QString& pasta, const QString& nome) {
    const QString exato = caminho(pasta, nome);
    if (QFileInfo::exists(exato)) return exato;
    QString atual = comBarra(pasta).replace('\\', '/');
    QString n = nome;
    n.replace('\\', '/');
    const QStringList partes = n.split('/', Qt::SkipEmptyParts);
    const QString barraFinal =
        n.endsWith('/') && !partes.isEmpty() ? QStringLiteral("/") : QString();
    // The whole name was just looked for: its last part is not looked for again.
    const QString exatoBarras = QDir::fromNativeSeparators(exato);
    for (int i = 0; i < partes.size(); ++i) {
        QString parte = partes[i];
        const bool ausente = i + 1 == partes.size() && barraFinal.isEmpty() && atual + parte == exatoBarras;
        if (parte != "." && parte != ".." && (ausente || !QFileInfo::exists(atual + parte))) {
            const QString achada = entradaSemCaixa(atual, parte);
            if (achada.isEmpty()) {
                // Not there in any case: the rest stays as the caller wrote it.
                return QDir::toNativeSeparators(atual + partes.mid(i).join('/') + barraFinal);
            }
            parte = achada;
        }
        atual += parte;
        if (i + 1 < partes.size()) atual += '/';
    }
    return QDir::toNativeSeparators(atual + barraFinal);
}

QString encontreArquivo(const QString& arquivo) {
    QString a = arquivo;
    a.replace('\\', '/');
    if (a.isEmpty() || QFileInfo::exists(a)) return QDir::toNativeSeparators(a);
    if (a.startsWith('/')) return encontreArquivo(QStringLiteral("/"), a.mid(1));
    return encontreArquivo(QString(), a);
}

bool mesmoArquivo(const QString& a, const QString& b) {
    const QString ca = QFileInfo(encontreArquivo(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(encontreArquivo(b)).canonicalFilePath();
}
