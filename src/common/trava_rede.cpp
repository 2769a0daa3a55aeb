#include "common/trava_rede.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/estado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// A control file that keeps being replaced between the open and the lock is given up after
// these many tries.
constexpr int TentativasArquivoSubstituido = 16;

// The holds of this process: per thread and control file, the open that holds the lock and
// how many takes it answers for.
struct Posse {
    int descritor = -1;
    int contagem = 0;
};
using ChavePosse = QPair<quintptr, QString>;

QMutex travaTabela;
QHash<ChavePosse, Posse>& posses() {
    static QHash<ChavePosse, Posse> tabela;
    return tabela;
}

// The opens TravaRedeLivre keeps, holding no lock, per control file: the file they opened.
struct Vigia {
    int descritor = -1;
    dev_t dispositivo = 0;
    ino_t inode = 0;
};
QHash<QString, Vigia>& vigias() {
    static QHash<QString, Vigia> tabela;
    return tabela;
}

// A process made by fork without exec is another till: it must not keep this one's locks alive
// through the opens it inherits, nor find them in its table.
void antesDeBifurcar() { travaTabela.lock(); }
void paiAposBifurcar() { travaTabela.unlock(); }
void filhoAposBifurcar() {
    for (const Posse& posse : std::as_const(posses())) ::close(posse.descritor);
    posses().clear();
    for (const Vigia& vigia : std::as_const(vigias())) ::close(vigia.descritor);
    vigias().clear();
    travaTabela.unlock();
}
[[maybe_unused]] const int bifurcacaoRegistrada =
    ::pthread_atfork(antesDeBifurcar, paiAposBifurcar, filhoAposBifurcar);

ChavePosse chave(const QString& arquivo) {
    return {reinterpret_cast<quintptr>(QThread::currentThreadId()), arquivo};
}

QString textoDoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

std::function<void()>& entreAberturaETrava() {
    static std::function<void()> acao;
    return acao;
}

// The control file, created when missing: with its text and writable by every user, whatever
// the umask of the till that made it. -1 and the reason when it cannot be opened for writing.
int abraControle(const QByteArray& nome, QString& motivo) {
    for (int tentativa = 0; tentativa < TentativasArquivoSubstituido; ++tentativa) {
        int fd = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) return fd;
        if (errno == ENOENT) {
            fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::fchmod(fd, 0666);
                // The text is for whoever opens the file; the lock needs none, so a short write
                // is no failure.
                const QByteArray texto = QByteArray(ConteudoArquivoControle) + "\r\n";
                [[maybe_unused]] const ssize_t escritos = ::write(fd, texto.constData(), size_t(texto.size()));
                return fd;
            }
            if (errno == EEXIST) continue;  // another till made it meanwhile
        }
        const int erro = errno;
        // A control file of ours that lost its write permission gets it back.
        struct stat st {};
        if ((erro == EACCES || erro == EPERM) && ::stat(nome.constData(), &st) == 0 &&
            st.st_uid == ::geteuid() && ::chmod(nome.constData(), 0666) == 0)
            continue;
        motivo = textoDoErro(erro);
        return -1;
    }
    motivo = QStringLiteral("arquivo de controle substituído repetidamente");
    return -1;
}

enum class Tentativa { Obtida, EmUso, Falhou };

// One try: open, lock, and make sure the file locked is still the one at the name (a till may
// have deleted or replaced it between the open and the lock; then the lock means nothing).
Tentativa tente(const QString& arquivo, int& descritor, QString& motivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    for (int vez = 0; vez < TentativasArquivoSubstituido; ++vez) {
        const int fd = abraControle(nome, motivo);
        if (fd < 0) return Tentativa::Falhou;
        if (entreAberturaETrava()) entreAberturaETrava()();
        if (!TomeTravaExclusiva(fd)) {
            const int erro = errno;
            ::close(fd);
            if (erro == EAGAIN || erro == EACCES) {
                motivo = QString::fromUtf8(EmUsoPorOutraEstacao);
                return Tentativa::EmUso;
            }
            motivo = textoDoErro(erro);
            return Tentativa::Falhou;
        }
        struct stat aberto {}, atual {};
        if (::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &atual) == 0 &&
            aberto.st_dev == atual.st_dev && aberto.st_ino == atual.st_ino) {
            descritor = fd;
            return Tentativa::Obtida;
        }
        ::close(fd);
    }
    motivo = QStringLiteral("arquivo de controle substituído repetidamente");
    return Tentativa::Falhou;
}

// The waits of the network locks: the notice shows from the first refusal to the end.
class AvisoEspera {
public:
    ~AvisoEspera() {
        if (mostrado_) frmMain().MostrarStatus(QString());
    }
    void pausa() {
        if (!mostrado_) frmMain().MostrarStatus(QString::fromUtf8(AvisoAguardandoRede));
        mostrado_ = true;
        AguardeEntreTentativas(IntervaloAguardarRedeMs);
    }

private:
    bool mostrado_ = false;
};

// A folder's links are resolved once: every take and release of its control files would walk
// them again.
QString pastaCanonicaTrava(const QString& pasta) {
    static QMutex trava;
    static QHash<QString, QString> canonicas;
    QMutexLocker guarda(&trava);
    auto it = canonicas.constFind(pasta);
    if (it != canonicas.constEnd()) return *it;
    const QString canonica = QDir(pasta).canonicalPath();
    if (!canonica.isEmpty()) canonicas.insert(pasta, canonica);
    return canonica;
}

// An absolute name in a folder already resolved always gives the same answer: the checks of the
// stock-count lock on every item ask it again and again.
QString nomeCanonico(const QString& arquivo) {
    static QMutex trava;
    static QHash<QString, QString> canonicos;
    const bool absoluto = QDir::isAbsolutePath(arquivo);
    if (absoluto) {
        QMutexLocker guarda(&trava);
        const auto it = canonicos.constFind(arquivo);
        if (it != canonicos.constEnd()) return *it;
    }
    const QFileInfo info(arquivo);
    const QString pasta = pastaCanonicaTrava(info.absolutePath());
    if (pasta.isEmpty()) return info.absoluteFilePath();
    const QString canonico = QDir(pasta).filePath(info.fileName());
    if (absoluto) {
        QMutexLocker guarda(&trava);
        if (canonicos.size() >= 256) canonicos.clear();
        canonicos.insert(arquivo, canonico);
    }
    return canonico;
}

}  // namespace

QString ArquivoControle(const QString& nome, const QString& pasta) {
    const QString folder = pasta.isEmpty() ? frmMain().PastaDados : pasta;
    return caminho(folder, nome.trimmed().toUpper() + QStringLiteral(".CTL"));
}

bool EstadoMain::TravarArquivoControle(const QString& nome, const OpcoesTravaRede& opcoes) {
    const QString pasta = opcoes.pasta.isEmpty() ? PastaDados : opcoes.pasta;
    // One call when the folder is there, as it is but for the first take.
    if (::mkdir(QFile::encodeName(pasta).constData(), 0777) != 0 && errno != EEXIST) QDir().mkpath(pasta);
    const QString arquivo = nomeCanonico(ArquivoControle(nome, pasta));
    {
        QMutexLocker trava(&travaTabela);
        const auto posse = posses().find(chave(arquivo));
        if (posse != posses().end()) {
            ++posse->contagem;
            return true;
        }
    }
    QString motivo;
    int descritor = -1;
    Tentativa resultado = Tentativa::Falhou;
    {
        AvisoEspera aviso;
        const int tentativas = opcoes.aguardar ? TentativasAguardarRede : 1;
        for (int vez = 1; vez <= tentativas; ++vez) {
            resultado = tente(arquivo, descritor, motivo);
            if (resultado != Tentativa::EmUso || vez == tentativas) break;
            aviso.pausa();
        }
    }
    if (opcoes.motivo) *opcoes.motivo = resultado == Tentativa::Obtida ? QString() : motivo;
    if (resultado == Tentativa::Falhou)
        SystemLog(QStringLiteral("Trava de rede %1 não obtida (%2): %3").arg(nome, arquivo, motivo));
    if (resultado != Tentativa::Obtida) return false;
    QMutexLocker trava(&travaTabela);
    posses().insert(chave(arquivo), Posse{descritor, 1});
    return true;
}

void EstadoMain::LiberarArquivoControle(const QString& nome, const QString& pasta) {
    const QString arquivo = nomeCanonico(ArquivoControle(nome, pasta.isEmpty() ? PastaDados : pasta));
    QMutexLocker trava(&travaTabela);
    const auto posse = posses().find(chave(arquivo));
    if (posse == posses().end()) return;
    if (--posse->contagem > 0) return;
    ::close(posse->descritor);
    posses().erase(posse);
}

bool EstadoMain::AguardarLiberacaoArquivoRede(const QString& arquivo) {
    AvisoEspera aviso;
    for (int vez = 1;; ++vez) {
        if (ArquivoDisponivel(arquivo)) return true;
        if (vez == TentativasAguardarRede) return false;
        aviso.pausa();
    }
}

void instaleEntreAberturaETravaRede(std::function<void()> acao) {
    entreAberturaETrava() = std::move(acao);
}

TravaArquivoControle::TravaArquivoControle(const QString& nome, const OpcoesTravaRede& opcoes)
    : nome_(nome), pasta_(opcoes.pasta), obtida_(frmMain().TravarArquivoControle(nome, opcoes)) {}

TravaArquivoControle::~TravaArquivoControle() {
    if (obtida_) frmMain().LiberarArquivoControle(nome_, pasta_);
}

QString TipoSistemaArquivos(const QString& pasta) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(pasta).constData(), &info) != 0) return {};
    struct Tipo {
        unsigned long magico;
        const char* nome;
    };
    static constexpr Tipo tipos[] = {
        {0xEF53, "ext4"},       {0x58465342, "xfs"},      {0x9123683E, "btrfs"},
        {0x01021994, "tmpfs"},  {0x6969, "nfs"},          {0xFF534D42, "cifs"},
        {0xFE534D42, "smb2"},   {0x517B, "smb"},          {0x65735546, "fuse"},
        {0x794C7630, "overlay"}, {0x2FC12FC1, "zfs"},     {0x5346544E, "ntfs"},
        {0x4D44, "vfat"},       {0x2011BAB0, "exfat"},    {0x858458F6, "ramfs"},
    };
    const auto magico = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    for (const Tipo& t : tipos) {
        if (t.magico != magico) continue;
        // FUSE names the program behind it ("fuse.sshfs") only in the mount list.
        if (magico == 0x65735546) {
            const QByteArray detalhe = QStorageInfo(pasta).fileSystemType();
            if (!detalhe.isEmpty()) return QString::fromLatin1(detalhe);
        }
        return QString::fromLatin1(t.nome);
    }
    return QStringLiteral("0x%1").arg(magico, 0, 16);
}

void RegistreSistemaArquivosDados() {
    EstadoMain& e = frmMain();
    const QString tipo = TipoSistemaArquivos(e.PastaDados);
    QString linha = QStringLiteral("Pasta de dados %1: sistema de arquivos %2")
                        .arg(e.PastaDados, tipo.isEmpty() ? QStringLiteral("desconhecido") : tipo);
    if (tipo.startsWith(QStringLiteral("fuse")))
        linha += QStringLiteral(" (as travas de rede podem não valer entre as estações)");
    e.SystemLog(linha);
}

bool TravaRedeLivre(const QString& nome, const OpcoesTravaRede& opcoes) {
    EstadoMain& e = frmMain();
    const QString arquivo = nomeCanonico(ArquivoControle(nome, opcoes.pasta.isEmpty() ? e.PastaDados : opcoes.pasta));
    const QByteArray nomeArquivo = QFile::encodeName(arquivo);
    {
        QMutexLocker trava(&travaTabela);
        if (posses().contains(chave(arquivo))) return true;
        const auto vigia = vigias().constFind(arquivo);
        if (vigia != vigias().constEnd()) {
            // Any lock of another open on the file shows here, another station's or another
            // thread's; the name must still lead to the file looked at, or the answer is about
            // a file no till locks any more.
            struct flock t {};
            t.l_type = F_WRLCK;
            t.l_whence = SEEK_SET;
            struct stat atual {};
            if (::fcntl(vigia->descritor, F_OFD_GETLK, &t) == 0 && t.l_type == F_UNLCK &&
                ::stat(nomeArquivo.constData(), &atual) == 0 && atual.st_dev == vigia->dispositivo &&
                atual.st_ino == vigia->inode) {
                if (opcoes.motivo) opcoes.motivo->clear();
                return true;
            }
        }
    }
    // Held, or not looked at yet: the take as always, which waits as the options say.
    if (!TravaArquivoControle(nome, opcoes).obtida()) return false;
    QMutexLocker trava(&travaTabela);
    const int fd = ::open(nomeArquivo.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        ::close(fd);
        return true;
    }
    if (fd < 0) return true;
    auto antiga = vigias().find(arquivo);
    if (antiga != vigias().end()) ::close(antiga->descritor);
    vigias().insert(arquivo, Vigia{fd, st.st_dev, st.st_ino});
    return true;
}
