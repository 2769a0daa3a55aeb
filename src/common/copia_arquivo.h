#pragma once
// Copies of files: the target keeps the source's date and permissions, and true means the
// target holds the whole content of the source. The backup's copy checks itself with a
// CRC-32 and resumes a partial target.
#include <QString>

#include <functional>

// Told the percentage copied so far (0 to 100).
using ProgressoCopia = std::function<void(int percentual)>;

// False when both names are the same file, the source cannot be read, or the target cannot be
// created or written whole (a partial target is removed).
bool CopieArquivo(const QString& origem, const QString& destino);
// As CopieArquivo, only while the target does not exist yet.
bool CopieArquivoSeNovo(const QString& origem, const QString& destino);
// As CopieArquivo in larger blocks, telling the progress and handling events after each block.
bool CopieArquivoComProgresso(const QString& origem, const QString& destino,
                              const ProgressoCopia& progresso);
// Creates or overwrites the target with the whole source; raises ErroArquivo on any failure.
void CopieArquivoStream(const QString& origem, const QString& destino);

// Results of CopieArquivoComCRC.
enum ResultadoCopiaCRC : int {
    CopiaCRCOk = 0,                    // the target is a whole copy, copied now or already there
    CopiaCRCOrigemInexistente = 1,
    CopiaCRCPastaDaOrigem = 2,         // the destination folder is the source's own folder
    CopiaCRCPastaInexistente = 3,
    CopiaCRCOrigemNaoAbre = 4,
    CopiaCRCOrigemEmUso = 5,
    CopiaCRCDestinoNaoCriado = 6,
    CopiaCRCFimDestino = 7,            // the end of a partial target cannot be reached
    CopiaCRCPosicaoOrigem = 8,         // the source cannot be placed where the partial target ends
    CopiaCRCDestinoEmUso = 9,
    CopiaCRCErroLeitura = 10,
    CopiaCRCErroGravacao = 11,
    CopiaCRCDiferente = 12,            // still different after a second whole copy (target removed)
};

// Copies the file into the folder under its own name, resuming after the bytes a partial
// target already holds; the progress, when given, ends at 100.
int CopieArquivoComCRC(const QString& origem, const QString& pastaDestino,
                       const ProgressoCopia& progresso = {});
