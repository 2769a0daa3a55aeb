/* The journal the power-cut recorder writes (corte_energia_registro.c) and the tests read
   (corte_energia.h): one note per call that changed the disk, in the order the calls took effect. */
#ifndef CORTE_ENERGIA_DIARIO_H
#define CORTE_ENERGIA_DIARIO_H
#include <stdint.h>

enum { MagicaNotaCorte = 0x54524f43 /* "CORT" */ };

enum TipoNotaCorte {
    NotaCorteInicio = 1,   /* a process began recording */
    NotaCorteAbre,         /* a name opened: inode; a = flags; b = 1 it made the file, 2 an unnamed file; n1 path */
    NotaCorteEscreve,      /* bytes written into the inode at a (MarcaCorteSincrona: on the disk at once) */
    NotaCorteTrunca,       /* the inode's size set to a */
    NotaCorteEstende,      /* the inode's size grown from a to b (zeros) */
    NotaCorteSincDados,    /* the inode's data (and size) on the disk */
    NotaCorteSincPasta,    /* the folder's names on the disk; n1 its path */
    NotaCorteFaixa,        /* the inode's bytes from a (b of them, 0 to the end) waited for: on the disk once it flushes */
    NotaCorteSincTudo,     /* everything on the disk */
    NotaCorteRenomeia,     /* n1 moved to n2 (inode moved; a = rename flags) */
    NotaCorteRemove,       /* the name n1 gone */
    NotaCorteCriaPasta,    /* the folder n1 made */
    NotaCorteRemovePasta,  /* the folder n1 gone */
    NotaCorteLiga,         /* the inode given the name n1 */
    NotaCorteMapa          /* the file mapped for shared writes: the journal cannot follow them */
};

enum { MarcaCortePasta = 1, MarcaCorteSincrona = 2, MarcaCorteCompleta = 4 };

struct CabecalhoNotaCorte {
    uint32_t magica;
    uint32_t tamanho; /* the whole note, this header included */
    uint32_t pid;
    uint16_t tipo;
    uint16_t marcas;
    uint64_t dev;
    uint64_t ino;
    int64_t a;
    int64_t b;
    uint32_t n1;
    uint32_t n2;
};

#endif
