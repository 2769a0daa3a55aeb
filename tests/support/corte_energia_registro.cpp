// Loaded before the C library into a program the power-cut tests run (LD_PRELOAD): every write,
// truncation, sync, rename, link, unlink and folder change the program makes under the folder
// PDV_CORTE_RAIZ is done and then noted, in the order done, in the journal PDV_CORTE_DIARIO
// (support/corte_energia.h reads it and rebuilds the disk as a cut at any point would leave it).
// The call and its note are made under one lock, so the journal's order is the order the calls
// took effect in. Without the two variables every call goes straight through.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "corte_energia_diario.h"

extern "C" {

static pthread_mutex_t g_trava = PTHREAD_MUTEX_INITIALIZER;
static int g_diario = -1;
static char g_raiz[PATH_MAX];
static size_t g_tamanhoRaiz;
static int g_ativo;

enum { MaxDescritores = 65536 };
struct Descritor {
    int seguido;  // under the root
    int sincrono; // O_SYNC / O_DSYNC: every write reaches the disk before it returns
    int pasta;
    uint64_t dev, ino;
    char* caminho;
};
static struct Descritor g_fds[MaxDescritores];

#define REAL(tipo, nome, ...)                                                                                          \
    static tipo (*real_##nome)(__VA_ARGS__);                                                                           \
    if (!real_##nome) real_##nome = (tipo(*)(__VA_ARGS__))dlsym(RTLD_NEXT, #nome)

static ssize_t (*p_write)(int, const void*, size_t);
static int (*p_open)(const char*, int, ...);

static ssize_t escritaReal(int fd, const void* b, size_t n) {
    if (!p_write) p_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return p_write(fd, b, n);
}

static void escrevaDiario(const void* bytes, size_t n) {
    const char* p = (const char*)bytes;
    while (n > 0) {
        const ssize_t w = escritaReal(g_diario, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= (size_t)w;
    }
}

// One note, in one write of the journal (opened to append).
static void anote(uint16_t tipo, uint16_t marcas, uint64_t dev, uint64_t ino, int64_t a, int64_t b, const void* um,
                  uint32_t n1, const void* dois, uint32_t n2) {
    struct CabecalhoNotaCorte c;
    memset(&c, 0, sizeof c);
    c.magica = MagicaNotaCorte;
    c.tamanho = (uint32_t)(sizeof c + n1 + n2);
    c.pid = (uint32_t)getpid();
    c.tipo = tipo;
    c.marcas = marcas;
    c.dev = dev;
    c.ino = ino;
    c.a = a;
    c.b = b;
    c.n1 = n1;
    c.n2 = n2;
    char* buffer = static_cast<char*>(malloc(c.tamanho));
    if (!buffer) return;
    memcpy(buffer, &c, sizeof c);
    if (n1) memcpy(buffer + sizeof c, um, n1);
    if (n2) memcpy(buffer + sizeof c + n1, dois, n2);
    escrevaDiario(buffer, c.tamanho);
    free(buffer);
}

__attribute__((constructor)) static void inicie(void) {
    p_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    const char* raiz = getenv("PDV_CORTE_RAIZ");
    const char* diario = getenv("PDV_CORTE_DIARIO");
    if (!raiz || !diario || !*raiz || !*diario) return;
    snprintf(g_raiz, sizeof g_raiz, "%s", raiz);
    g_tamanhoRaiz = strlen(g_raiz);
    while (g_tamanhoRaiz > 1 && g_raiz[g_tamanhoRaiz - 1] == '/') g_raiz[--g_tamanhoRaiz] = 0;
    g_diario = p_open(diario, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (g_diario >= 0) {
        g_ativo = 1;
        anote(NotaCorteInicio, 0, 0, 0, 0, 0, NULL, 0, NULL, 0);
    }
}

// The path made absolute (against the folder of dirfd or the current one) and plain (no ".",
// "..", doubled or trailing separators); links are not followed.
static int absoluto(int dirfd, const char* caminho, char* saida) {
    char base[PATH_MAX * 2];
    if (!caminho) return 0;
    if (caminho[0] == '/') {
        snprintf(base, sizeof base, "%s", caminho);
    } else {
        char pasta[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(pasta, sizeof pasta)) return 0;
        } else if (dirfd >= 0 && dirfd < MaxDescritores && g_fds[dirfd].caminho) {
            snprintf(pasta, sizeof pasta, "%s", g_fds[dirfd].caminho);
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, pasta, sizeof pasta - 1);
            if (n <= 0) return 0;
            pasta[n] = 0;
        }
        snprintf(base, sizeof base, "%s/%s", pasta, caminho);
    }
    // Plain form.
    char* partes[PATH_MAX / 2];
    int n = 0;
    char* salvo = nullptr;
    for (char* p = strtok_r(base, "/", &salvo); p; p = strtok_r(NULL, "/", &salvo)) {
        if (strcmp(p, ".") == 0) continue;
        if (strcmp(p, "..") == 0) {
            if (n > 0) --n;
            continue;
        }
        if (n < (int)(sizeof partes / sizeof partes[0])) partes[n++] = p;
    }
    size_t k = 0;
    saida[0] = 0;
    for (int i = 0; i < n; ++i) {
        const size_t t = strlen(partes[i]);
        if (k + t + 2 >= PATH_MAX) return 0;
        saida[k++] = '/';
        memcpy(saida + k, partes[i], t);
        k += t;
    }
    if (k == 0) saida[k++] = '/';
    saida[k] = 0;
    return 1;
}

static int naRaiz(const char* abs) {
    return g_ativo && strncmp(abs, g_raiz, g_tamanhoRaiz) == 0 && (abs[g_tamanhoRaiz] == '/' || abs[g_tamanhoRaiz] == 0);
}

static int seguido(int fd) { return g_ativo && fd >= 0 && fd < MaxDescritores && g_fds[fd].seguido; }

static void solteDescritor(int fd) {
    if (fd < 0 || fd >= MaxDescritores) return;
    free(g_fds[fd].caminho);
    memset(&g_fds[fd], 0, sizeof g_fds[fd]);
}

static void sigaDescritor(int fd, const char* abs, int flags) {
    if (fd < 0 || fd >= MaxDescritores) return;
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    solteDescritor(fd);
    g_fds[fd].seguido = 1;
    g_fds[fd].sincrono = (flags & (O_SYNC | O_DSYNC)) != 0;
    g_fds[fd].pasta = S_ISDIR(st.st_mode);
    g_fds[fd].dev = st.st_dev;
    g_fds[fd].ino = st.st_ino;
    g_fds[fd].caminho = strdup(abs);
}

static void copieDescritor(int de, int para) {
    if (para < 0 || para >= MaxDescritores) return;
    solteDescritor(para);
    if (!seguido(de)) return;
    g_fds[para] = g_fds[de];
    g_fds[para].caminho = g_fds[de].caminho ? strdup(g_fds[de].caminho) : NULL;
}

// An open of a name under the root: noted with the inode it gave, whether it made the file and
// whether it cut it.
static int abertura(int dirfd, const char* caminho, int flags, mode_t modo, int (*abra)(int, const char*, int, mode_t)) {
    char abs[PATH_MAX];
    if (!g_ativo || !absoluto(dirfd, caminho, abs) || !naRaiz(abs)) return abra(dirfd, caminho, flags, modo);
    pthread_mutex_lock(&g_trava);
    struct stat antes;
    const int existia = fstatat(AT_FDCWD, abs, &antes, 0) == 0;
    const int fd = abra(dirfd, caminho, flags, modo);
    const int erro = errno;
    if (fd >= 0) {
        sigaDescritor(fd, abs, flags);
        if (fd < MaxDescritores && g_fds[fd].seguido) {
            const int temporario = (flags & O_TMPFILE) == O_TMPFILE;
            const int criado = temporario ? 2 : (!existia && (flags & O_CREAT)) ? 1 : 0;
            anote(NotaCorteAbre, (uint16_t)(g_fds[fd].pasta ? MarcaCortePasta : 0), g_fds[fd].dev, g_fds[fd].ino,
                  flags, criado, abs, (uint32_t)strlen(abs), NULL, 0);
            if ((flags & O_TRUNC) && !g_fds[fd].pasta && !temporario)
                anote(NotaCorteTrunca, 0, g_fds[fd].dev, g_fds[fd].ino, 0, 0, NULL, 0, NULL, 0);
        }
    }
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return fd;
}

static int abraAt(int dirfd, const char* c, int f, mode_t m) {
    REAL(int, openat, int, const char*, int, ...);
    return real_openat(dirfd, c, f, m);
}

static mode_t modoDe(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* c, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = modoDe(flags, ap);
    va_end(ap);
    return abertura(AT_FDCWD, c, flags, m, abraAt);
}
int open64(const char* c, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = modoDe(flags, ap);
    va_end(ap);
    return abertura(AT_FDCWD, c, flags, m, abraAt);
}
int openat(int d, const char* c, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = modoDe(flags, ap);
    va_end(ap);
    return abertura(d, c, flags, m, abraAt);
}
int openat64(int d, const char* c, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t m = modoDe(flags, ap);
    va_end(ap);
    return abertura(d, c, flags, m, abraAt);
}
int __open_2(const char* c, int flags) { return abertura(AT_FDCWD, c, flags, 0, abraAt); }
int __open64_2(const char* c, int flags) { return abertura(AT_FDCWD, c, flags, 0, abraAt); }
int __openat_2(int d, const char* c, int flags) { return abertura(d, c, flags, 0, abraAt); }
int __openat64_2(int d, const char* c, int flags) { return abertura(d, c, flags, 0, abraAt); }
int creat(const char* c, mode_t m) { return abertura(AT_FDCWD, c, O_CREAT | O_WRONLY | O_TRUNC, m, abraAt); }
int creat64(const char* c, mode_t m) { return abertura(AT_FDCWD, c, O_CREAT | O_WRONLY | O_TRUNC, m, abraAt); }

int close(int fd) {
    REAL(int, close, int);
    if (!seguido(fd)) return real_close(fd);
    pthread_mutex_lock(&g_trava);
    const int r = real_close(fd);
    const int erro = errno;
    solteDescritor(fd);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

static void anoteEscrita(int fd, int64_t onde, const void* bytes, size_t n) {
    if (n == 0) return;
    anote(NotaCorteEscreve, (uint16_t)(g_fds[fd].sincrono ? MarcaCorteSincrona : 0), g_fds[fd].dev, g_fds[fd].ino,
          onde, 0, bytes, (uint32_t)n, NULL, 0);
}

ssize_t write(int fd, const void* b, size_t n) {
    if (!seguido(fd)) return escritaReal(fd, b, n);
    pthread_mutex_lock(&g_trava);
    const ssize_t r = escritaReal(fd, b, n);
    const int erro = errno;
    if (r > 0) anoteEscrita(fd, (int64_t)lseek(fd, 0, SEEK_CUR) - r, b, (size_t)r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

static ssize_t escrevaEm(int fd, const void* b, size_t n, off_t onde) {
    REAL(ssize_t, pwrite64, int, const void*, size_t, off_t);
    if (!seguido(fd)) return real_pwrite64(fd, b, n, onde);
    pthread_mutex_lock(&g_trava);
    const ssize_t r = real_pwrite64(fd, b, n, onde);
    const int erro = errno;
    if (r > 0) anoteEscrita(fd, onde, b, (size_t)r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t onde) { return escrevaEm(fd, b, n, onde); }
ssize_t pwrite64(int fd, const void* b, size_t n, off_t onde) { return escrevaEm(fd, b, n, onde); }

// The vector's bytes that were written, from its start, noted as one write.
static void anoteVetor(int fd, int64_t onde, const struct iovec* v, int n, ssize_t escritos) {
    char* junto = static_cast<char*>(malloc((size_t)escritos));
    if (!junto) return;
    size_t k = 0;
    for (int i = 0; i < n && k < (size_t)escritos; ++i) {
        size_t t = v[i].iov_len;
        if (t > (size_t)escritos - k) t = (size_t)escritos - k;
        memcpy(junto + k, v[i].iov_base, t);
        k += t;
    }
    anoteEscrita(fd, onde, junto, k);
    free(junto);
}

ssize_t writev(int fd, const struct iovec* v, int n) {
    REAL(ssize_t, writev, int, const struct iovec*, int);
    if (!seguido(fd)) return real_writev(fd, v, n);
    pthread_mutex_lock(&g_trava);
    const ssize_t r = real_writev(fd, v, n);
    const int erro = errno;
    if (r > 0) anoteVetor(fd, (int64_t)lseek(fd, 0, SEEK_CUR) - r, v, n, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

static ssize_t vetorEm(int fd, const struct iovec* v, int n, off_t onde) {
    REAL(ssize_t, pwritev64, int, const struct iovec*, int, off_t);
    if (!seguido(fd)) return real_pwritev64(fd, v, n, onde);
    pthread_mutex_lock(&g_trava);
    const ssize_t r = real_pwritev64(fd, v, n, onde);
    const int erro = errno;
    if (r > 0) anoteVetor(fd, onde, v, n, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
ssize_t pwritev(int fd, const struct iovec* v, int n, off_t onde) { return vetorEm(fd, v, n, onde); }
ssize_t pwritev64(int fd, const struct iovec* v, int n, off_t onde) { return vetorEm(fd, v, n, onde); }
static ssize_t vetorEm2(int fd, const struct iovec* v, int n, off_t onde, int flags) {
    REAL(ssize_t, pwritev64v2, int, const struct iovec*, int, off_t, int);
    if (!seguido(fd)) return real_pwritev64v2(fd, v, n, onde, flags);
    pthread_mutex_lock(&g_trava);
    const int64_t inicio = onde == -1 ? (int64_t)lseek(fd, 0, SEEK_CUR) : onde;
    const ssize_t r = real_pwritev64v2(fd, v, n, onde, flags);
    const int erro = errno;
    if (r > 0) anoteVetor(fd, onde == -1 ? (int64_t)lseek(fd, 0, SEEK_CUR) - r : inicio, v, n, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
ssize_t pwritev2(int fd, const struct iovec* v, int n, off_t onde, int flags) { return vetorEm2(fd, v, n, onde, flags); }
ssize_t pwritev64v2(int fd, const struct iovec* v, int n, off_t onde, int flags) {
    return vetorEm2(fd, v, n, onde, flags);
}

static int corte(int fd, off_t tamanho) {
    REAL(int, ftruncate64, int, off_t);
    if (!seguido(fd)) return real_ftruncate64(fd, tamanho);
    pthread_mutex_lock(&g_trava);
    const int r = real_ftruncate64(fd, tamanho);
    const int erro = errno;
    if (r == 0) anote(NotaCorteTrunca, 0, g_fds[fd].dev, g_fds[fd].ino, tamanho, 0, NULL, 0, NULL, 0);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int ftruncate(int fd, off_t t) { return corte(fd, t); }
int ftruncate64(int fd, off_t t) { return corte(fd, t); }

static int corteNome(const char* c, off_t t) {
    REAL(int, truncate64, const char*, off_t);
    char abs[PATH_MAX];
    if (!g_ativo || !absoluto(AT_FDCWD, c, abs) || !naRaiz(abs)) return real_truncate64(c, t);
    pthread_mutex_lock(&g_trava);
    const int r = real_truncate64(c, t);
    const int erro = errno;
    struct stat st;
    if (r == 0 && stat(abs, &st) == 0) anote(NotaCorteTrunca, 0, st.st_dev, st.st_ino, t, 0, NULL, 0, NULL, 0);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int truncate(const char* c, off_t t) { return corteNome(c, t); }
int truncate64(const char* c, off_t t) { return corteNome(c, t); }

// A size grown by a reservation counts as a cut to the larger size: zeros either way.
static void anoteReserva(int fd, int modo, off_t onde, off_t n) {
    if (modo & 1 /* FALLOC_FL_KEEP_SIZE */) return;
    struct stat st;
    if (fstat(fd, &st) == 0) anote(NotaCorteEstende, 0, g_fds[fd].dev, g_fds[fd].ino, st.st_size, onde + n, NULL, 0, NULL, 0);
}
static int reserve(int fd, int modo, off_t onde, off_t n) {
    REAL(int, fallocate64, int, int, off_t, off_t);
    if (!seguido(fd)) return real_fallocate64(fd, modo, onde, n);
    pthread_mutex_lock(&g_trava);
    const int r = real_fallocate64(fd, modo, onde, n);
    const int erro = errno;
    if (r == 0) anoteReserva(fd, modo, onde, n);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int fallocate(int fd, int modo, off_t onde, off_t n) { return reserve(fd, modo, onde, n); }
int fallocate64(int fd, int modo, off_t onde, off_t n) { return reserve(fd, modo, onde, n); }
static int reservePosix(int fd, off_t onde, off_t n) {
    REAL(int, posix_fallocate64, int, off_t, off_t);
    if (!seguido(fd)) return real_posix_fallocate64(fd, onde, n);
    pthread_mutex_lock(&g_trava);
    const int r = real_posix_fallocate64(fd, onde, n);
    if (r == 0) anoteReserva(fd, 0, onde, n);
    pthread_mutex_unlock(&g_trava);
    return r;
}
int posix_fallocate(int fd, off_t onde, off_t n) { return reservePosix(fd, onde, n); }
int posix_fallocate64(int fd, off_t onde, off_t n) { return reservePosix(fd, onde, n); }

static int sincronia(int fd, int dados, int (*sincronize)(int)) {
    if (!seguido(fd)) return sincronize(fd);
    pthread_mutex_lock(&g_trava);
    const int r = sincronize(fd);
    const int erro = errno;
    if (r == 0) {
        if (g_fds[fd].pasta)
            anote(NotaCorteSincPasta, 0, g_fds[fd].dev, g_fds[fd].ino, 0, 0, g_fds[fd].caminho,
                  (uint32_t)strlen(g_fds[fd].caminho), NULL, 0);
        else
            anote(NotaCorteSincDados, (uint16_t)(dados ? 0 : MarcaCorteCompleta), g_fds[fd].dev, g_fds[fd].ino, 0, 0,
                  NULL, 0, NULL, 0);
    }
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
static int fsyncReal(int fd) {
    REAL(int, fsync, int);
    return real_fsync(fd);
}
static int fdatasyncReal(int fd) {
    REAL(int, fdatasync, int);
    return real_fdatasync(fd);
}
int fsync(int fd) { return sincronia(fd, 0, fsyncReal); }
int fdatasync(int fd) { return sincronia(fd, 1, fdatasyncReal); }

int sync_file_range(int fd, off64_t onde, off64_t n, unsigned int flags) {
    REAL(int, sync_file_range, int, off64_t, off64_t, unsigned int);
    if (!seguido(fd)) return real_sync_file_range(fd, onde, n, flags);
    pthread_mutex_lock(&g_trava);
    const int r = real_sync_file_range(fd, onde, n, flags);
    const int erro = errno;
    // Only a write waited for (WAIT_AFTER) is in the disk's hands: on it until the disk is flushed.
    if (r == 0 && (flags & SYNC_FILE_RANGE_WAIT_AFTER) && (flags & SYNC_FILE_RANGE_WRITE))
        anote(NotaCorteFaixa, 0, g_fds[fd].dev, g_fds[fd].ino, onde, n, NULL, 0, NULL, 0);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

void sync(void) {
    REAL(void, sync, void);
    if (!g_ativo) {
        real_sync();
        return;
    }
    pthread_mutex_lock(&g_trava);
    real_sync();
    anote(NotaCorteSincTudo, 0, 0, 0, 0, 0, NULL, 0, NULL, 0);
    pthread_mutex_unlock(&g_trava);
}
int syncfs(int fd) {
    REAL(int, syncfs, int);
    if (!g_ativo) return real_syncfs(fd);
    pthread_mutex_lock(&g_trava);
    const int r = real_syncfs(fd);
    const int erro = errno;
    if (r == 0) anote(NotaCorteSincTudo, 0, 0, 0, 0, 0, NULL, 0, NULL, 0);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

// A name's inode before a change, for the journal (0 when it cannot be told).
static void inodeDe(const char* abs, uint64_t* dev, uint64_t* ino, int* pasta) {
    struct stat st;
    *dev = *ino = 0;
    if (pasta) *pasta = 0;
    if (lstat(abs, &st) == 0) {
        *dev = st.st_dev;
        *ino = st.st_ino;
        if (pasta) *pasta = S_ISDIR(st.st_mode);
    }
}

// The whole content of a file that came in from outside the root, as writes of its inode.
static void anoteConteudo(const char* abs) {
    REAL(int, openat, int, const char*, int, ...);
    REAL(int, close, int);
    const int fd = real_openat(AT_FDCWD, abs, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        anote(NotaCorteTrunca, 0, st.st_dev, st.st_ino, 0, 0, NULL, 0, NULL, 0);
        char bloco[65536];
        int64_t onde = 0;
        for (;;) {
            const ssize_t n = pread(fd, bloco, sizeof bloco, onde);
            if (n <= 0) break;
            anote(NotaCorteEscreve, MarcaCorteSincrona, st.st_dev, st.st_ino, onde, 0, bloco, (uint32_t)n, NULL, 0);
            onde += n;
        }
    }
    real_close(fd);
}

static int renomeie(int d1, const char* de, int d2, const char* para, unsigned flags, int usaFlags) {
    REAL(int, renameat2, int, const char*, int, const char*, unsigned int);
    REAL(int, renameat, int, const char*, int, const char*);
    char a1[PATH_MAX], a2[PATH_MAX];
    const int ok1 = g_ativo && absoluto(d1, de, a1), ok2 = g_ativo && absoluto(d2, para, a2);
    const int dentro1 = ok1 && naRaiz(a1), dentro2 = ok2 && naRaiz(a2);
    if (!dentro1 && !dentro2) return usaFlags ? real_renameat2(d1, de, d2, para, flags) : real_renameat(d1, de, d2, para);
    pthread_mutex_lock(&g_trava);
    uint64_t dev, ino;
    int pasta;
    inodeDe(a1, &dev, &ino, &pasta);
    const int r = usaFlags ? real_renameat2(d1, de, d2, para, flags) : real_renameat(d1, de, d2, para);
    const int erro = errno;
    if (r == 0) {
        if (dentro1 && dentro2) {
            anote(NotaCorteRenomeia, (uint16_t)(pasta ? MarcaCortePasta : 0), dev, ino, (int64_t)flags, 0, a1,
                  (uint32_t)strlen(a1), a2, (uint32_t)strlen(a2));
        } else if (dentro1) {
            anote(NotaCorteRemove, (uint16_t)(pasta ? MarcaCortePasta : 0), dev, ino, 0, 0, a1, (uint32_t)strlen(a1),
                  NULL, 0);
        } else {
            anote(NotaCorteAbre, 0, dev, ino, 0, 1, a2, (uint32_t)strlen(a2), NULL, 0);
            anoteConteudo(a2);
        }
    }
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int rename(const char* de, const char* para) { return renomeie(AT_FDCWD, de, AT_FDCWD, para, 0, 0); }
int renameat(int d1, const char* de, int d2, const char* para) { return renomeie(d1, de, d2, para, 0, 0); }
int renameat2(int d1, const char* de, int d2, const char* para, unsigned int flags) {
    return renomeie(d1, de, d2, para, flags, 1);
}

static int remova(int d, const char* c, int flags) {
    REAL(int, unlinkat, int, const char*, int);
    char abs[PATH_MAX];
    if (!g_ativo || !absoluto(d, c, abs) || !naRaiz(abs)) return real_unlinkat(d, c, flags);
    pthread_mutex_lock(&g_trava);
    uint64_t dev, ino;
    inodeDe(abs, &dev, &ino, NULL);
    const int r = real_unlinkat(d, c, flags);
    const int erro = errno;
    if (r == 0)
        anote((flags & AT_REMOVEDIR) ? NotaCorteRemovePasta : NotaCorteRemove,
              (uint16_t)((flags & AT_REMOVEDIR) ? MarcaCortePasta : 0), dev, ino, 0, 0, abs, (uint32_t)strlen(abs), NULL, 0);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int unlink(const char* c) { return remova(AT_FDCWD, c, 0); }
int unlinkat(int d, const char* c, int flags) { return remova(d, c, flags); }
int rmdir(const char* c) { return remova(AT_FDCWD, c, AT_REMOVEDIR); }

static int criePasta(int d, const char* c, mode_t m) {
    REAL(int, mkdirat, int, const char*, mode_t);
    char abs[PATH_MAX];
    if (!g_ativo || !absoluto(d, c, abs) || !naRaiz(abs)) return real_mkdirat(d, c, m);
    pthread_mutex_lock(&g_trava);
    const int r = real_mkdirat(d, c, m);
    const int erro = errno;
    if (r == 0) {
        uint64_t dev, ino;
        inodeDe(abs, &dev, &ino, NULL);
        anote(NotaCorteCriaPasta, MarcaCortePasta, dev, ino, 0, 0, abs, (uint32_t)strlen(abs), NULL, 0);
    }
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int mkdir(const char* c, mode_t m) { return criePasta(AT_FDCWD, c, m); }
int mkdirat(int d, const char* c, mode_t m) { return criePasta(d, c, m); }

static int ligue(int d1, const char* de, int d2, const char* para, int flags) {
    REAL(int, linkat, int, const char*, int, const char*, int);
    char a2[PATH_MAX];
    if (!g_ativo || !absoluto(d2, para, a2) || !naRaiz(a2)) return real_linkat(d1, de, d2, para, flags);
    pthread_mutex_lock(&g_trava);
    const int r = real_linkat(d1, de, d2, para, flags);
    const int erro = errno;
    if (r == 0) {
        uint64_t dev, ino;
        inodeDe(a2, &dev, &ino, NULL);
        char a1[PATH_MAX];
        const int dentro = (flags & AT_EMPTY_PATH) ? seguido(d1) : (absoluto(d1, de, a1) && naRaiz(a1));
        anote(NotaCorteLiga, 0, dev, ino, 0, 0, a2, (uint32_t)strlen(a2), NULL, 0);
        if (!dentro) anoteConteudo(a2);
    }
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int link(const char* de, const char* para) { return ligue(AT_FDCWD, de, AT_FDCWD, para, 0); }
int linkat(int d1, const char* de, int d2, const char* para, int flags) { return ligue(d1, de, d2, para, flags); }

int dup(int fd) {
    REAL(int, dup, int);
    if (!seguido(fd)) return real_dup(fd);
    pthread_mutex_lock(&g_trava);
    const int r = real_dup(fd);
    const int erro = errno;
    if (r >= 0) copieDescritor(fd, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int dup2(int fd, int para) {
    REAL(int, dup2, int, int);
    if (!g_ativo) return real_dup2(fd, para);
    pthread_mutex_lock(&g_trava);
    const int r = real_dup2(fd, para);
    const int erro = errno;
    if (r >= 0 && r != fd) copieDescritor(fd, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int dup3(int fd, int para, int flags) {
    REAL(int, dup3, int, int, int);
    if (!g_ativo) return real_dup3(fd, para, flags);
    pthread_mutex_lock(&g_trava);
    const int r = real_dup3(fd, para, flags);
    const int erro = errno;
    if (r >= 0) copieDescritor(fd, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

int fcntl(int fd, int cmd, ...) {
    REAL(int, fcntl, int, int, ...);
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (!seguido(fd) || (cmd != F_DUPFD && cmd != F_DUPFD_CLOEXEC)) return real_fcntl(fd, cmd, arg);
    pthread_mutex_lock(&g_trava);
    const int r = real_fcntl(fd, cmd, arg);
    const int erro = errno;
    if (r >= 0) copieDescritor(fd, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
int fcntl64(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return fcntl(fd, cmd, arg);
}

// Bytes copied into a followed file by the kernel: read back from it and noted as a write.
static void anoteCopia(int fd, int64_t onde, ssize_t n) {
    if (n <= 0) return;
    char* b = static_cast<char*>(malloc((size_t)n));
    if (!b) return;
    if (pread(fd, b, (size_t)n, onde) == n) anoteEscrita(fd, onde, b, (size_t)n);
    free(b);
}

ssize_t copy_file_range(int de, off64_t* ode, int para, off64_t* opara, size_t n, unsigned int flags) {
    REAL(ssize_t, copy_file_range, int, off64_t*, int, off64_t*, size_t, unsigned int);
    if (!seguido(para)) return real_copy_file_range(de, ode, para, opara, n, flags);
    pthread_mutex_lock(&g_trava);
    const int64_t inicio = opara ? *opara : (int64_t)lseek(para, 0, SEEK_CUR);
    const ssize_t r = real_copy_file_range(de, ode, para, opara, n, flags);
    const int erro = errno;
    anoteCopia(para, inicio, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}

static ssize_t envie(int para, int de, off_t* onde, size_t n) {
    REAL(ssize_t, sendfile64, int, int, off_t*, size_t);
    if (!seguido(para)) return real_sendfile64(para, de, onde, n);
    pthread_mutex_lock(&g_trava);
    const int64_t inicio = (int64_t)lseek(para, 0, SEEK_CUR);
    const ssize_t r = real_sendfile64(para, de, onde, n);
    const int erro = errno;
    anoteCopia(para, inicio, r);
    pthread_mutex_unlock(&g_trava);
    errno = erro;
    return r;
}
ssize_t sendfile(int para, int de, off_t* onde, size_t n) { return envie(para, de, onde, n); }
ssize_t sendfile64(int para, int de, off_t* onde, size_t n) { return envie(para, de, onde, n); }

// A file written through a shared map escapes the journal: the tests are told, never misled.
static void* mapeie(void* a, size_t n, int prot, int flags, int fd, off_t onde) {
    REAL(void*, mmap64, void*, size_t, int, int, int, off_t);
    void* r = real_mmap64(a, n, prot, flags, fd, onde);
    if (r != MAP_FAILED && seguido(fd) && (prot & PROT_WRITE) && (flags & MAP_SHARED)) {
        pthread_mutex_lock(&g_trava);
        anote(NotaCorteMapa, 0, g_fds[fd].dev, g_fds[fd].ino, onde, (int64_t)n, g_fds[fd].caminho,
              (uint32_t)strlen(g_fds[fd].caminho), NULL, 0);
        pthread_mutex_unlock(&g_trava);
    }
    return r;
}
void* mmap(void* a, size_t n, int prot, int flags, int fd, off_t onde) { return mapeie(a, n, prot, flags, fd, onde); }
void* mmap64(void* a, size_t n, int prot, int flags, int fd, off_t onde) { return mapeie(a, n, prot, flags, fd, onde); }

}  // extern "C"
