#pragma once
// A power cut, not a kill: one operation of the program recorded call by call (every write,
// truncation, sync, rename, link, unlink and folder change under a folder, by the recorder
// library loaded into the program, support/corte_energia_registro.c), and the disk rebuilt as a
// cut at any point of that record would leave it: only the bytes a sync put on the disk, under
// the names a sync of their folder put there (Corte); also a prefix of what was not synced, its
// last write torn at a sector (Rasgado); and, for comparison, everything written, as a kill leaves
// the page cache (Morte). A test then runs the next start's recovery on each disk and checks what
// must hold whatever the point.
//
// The folder's state before the operation is copied first (the recording's photo); folders named
// as another machine's (a device's memory, a peer's disk) are rebuilt as at a kill in every
// variant, since the till's power does not reach them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <vector>

namespace CorteEnergia {

// A mark in the record, made by the recorded program itself (a name made and taken away under the
// root, which the rebuilt disks never show); the points of a test are taken between marks.
void Marque(const QString& raiz, const QString& nome);

struct Nota {
    int tipo = 0;
    int marcas = 0;
    uint32_t pid = 0;
    uint64_t dev = 0, ino = 0;
    int64_t a = 0, b = 0;
    QByteArray dados;
    QString caminho, destino;  // relative to the root
};

enum class Variante { Corte, Rasgado, Morte };
const char* NomeVariante(Variante v);

class Gravacao {
public:
    // The photo of raiz (synced, then copied with every name's inode), for a recording to come.
    explicit Gravacao(const QString& raiz);
    bool valida() const { return erro_.isEmpty(); }
    QString erro() const { return erro_; }
    QString raiz() const { return raiz_; }

    // The environment that makes a program record under the root into this recording's journal.
    QList<QPair<QString, QString>> ambiente() const;
    // Folders (relative to the root) of another machine: rebuilt as at a kill.
    void definaPares(const QStringList& relativos) { pares_ = relativos; }
    // Names (relative, or folder prefixes ending in '/') left out of the rebuilt disks and of the
    // final check: what the test harness itself writes there.
    void definaIgnorados(const QStringList& relativos) { ignorados_ = relativos; }

    // The journal the program wrote; false (erro()) when it is missing, cut or tells of writes the
    // record cannot follow (a shared map).
    bool leia();
    const std::vector<Nota>& notas() const { return notas_; }
    // Per file: its writes (those written through to the disk apart), syncs and name changes, for
    // a test's output.
    QString resumo() const;
    // The place of the mark's note; -1 when the program never made it.
    int marca(const QString& nome) const;

    // The points after which a cut leaves a disk different from the one before: each note that put
    // something on the disk (a sync, a write through to it, a folder's sync), from the mark desde
    // (the start when empty) to the mark ate (the end when empty).
    std::vector<int> pontos(const QString& desde = {}, const QString& ate = {}) const;
    // An even sample of n of them, always with the first, and the last n.
    static std::vector<int> Amostra(const std::vector<int>& pontos, int n);

    // The disk a cut right after the note at ponto leaves, written anew into destino (a folder the
    // root's contents go into); semente picks the torn variant's prefix. False with erro().
    bool reconstrua(int ponto, Variante v, const QString& destino, uint32_t semente = 1) const;
    // The kill variant after the last note must be the folder as the program left it: the check
    // that the recorder saw every change. Empty when it is, else what differs.
    QString confiraFinal() const;

private:
    struct Estado;
    Estado estado(int ponto, Variante v, uint32_t semente) const;
    bool ignorado(const QString& relativo) const;
    bool dePar(const QString& relativo) const;

    QString raiz_;
    QTemporaryDir dir_;
    QString foto_, diario_;
    QString erro_;
    mutable QString erroReconstrucao_;
    std::vector<Nota> notas_;
    // Each note's inode, numbered by the recording (a name made anew is a new one); 0 for none.
    std::vector<int> inodes_;
    int totalInodes_ = 0;
    // The photo's file of each inode that was there before.
    std::map<int, QString> fotoDoInode_;
    // The photo: relative names of folders, and of files with the inode each had.
    QStringList pastasFoto_;
    std::map<QString, std::pair<uint64_t, uint64_t>> arquivosFoto_;
    std::map<QString, QString> ligacoesFoto_;  // symbolic links, by their targets
    QStringList pares_, ignorados_;

public:
    QString erroReconstrucao() const { return erroReconstrucao_; }
};

// The points a test checks, in each variant: all of them when PDV_CORTE_TODOS is 1 (the full run,
// scripts/corte-energia), otherwise an even sample of amostra and the last amostra (CI).
struct PontoCorte {
    int ponto = 0;
    Variante variante = Variante::Corte;
    uint32_t semente = 0;
    QString nome() const;
};
std::vector<PontoCorte> PontosAVerificar(const Gravacao& g, const QString& desde, const QString& ate, int amostra);

// The facts a program prints for the test that runs it ("FATO nome=valor" lines of its error
// output), by name.
std::map<QString, QString> Fatos(const QByteArray& saida);
void DigaFato(const QString& nome, const QString& valor);
inline void DigaFato(const QString& nome, int64_t valor) { DigaFato(nome, QString::number(valor)); }

// The folder's tree copied whole into destino (made anew); false when a file could not be.
bool CopiePasta(const QString& origem, const QString& destino);

// The recorder library (built beside the tests).
QString BibliotecaGravacao();

// Runs this test program again with only the test filtro (a DISABLED_ one, which only such a run
// runs), with the extra environment and, when gravacao is given, under its recorder; the exit
// code, -1 when it was killed, -2 when it did not end in limiteMs. Its output goes to saida.
int RodeTeste(const QString& filtro, const QList<QPair<QString, QString>>& ambiente, const Gravacao* gravacao,
              QByteArray* saida = nullptr, int limiteMs = 120000);

// A program of its own run the same way; its standard output goes to saida, its errors after it.
int RodePrograma(const QString& programa, const QStringList& argumentos, const QList<QPair<QString, QString>>& ambiente,
                 const Gravacao* gravacao, QByteArray* saida = nullptr, int limiteMs = 120000);

// The DISABLED_ test filtro run under the recorder over raiz (its folder in the variable PDV_CORTE_PASTA
// of the run, besides the environment given), and the disk a cut right after its mark leaves,
// rebuilt into destino: what the program had told done by then must be there. Empty when all went
// well, else what did not (the run's output included).
QString DiscoAposMarca(const QString& raiz, const QString& filtro, const QList<QPair<QString, QString>>& ambiente,
                       const QString& marca, const QString& destino, Variante v = Variante::Corte);

}  // namespace CorteEnergia
