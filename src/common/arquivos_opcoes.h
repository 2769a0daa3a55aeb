#pragma once
// The back office's option files (WC6169….PEMU and the like): how each is taken over from the
// share folder, how it is protected and where its working copy lives. One table names every
// file with its rule, so that the station's readers, the demo station, the simulated back office
// and the tests write and read each file the same way.
//
// The working copy in the data folder is the persistent form of a group of settings; the share
// copy is the pending update. A take-over never deletes the working copy first: the new content
// is written beside it and renamed over it, so a till reading at that moment, or one killed in
// the middle, finds the old copy or the new one, never none.
//
// Option files carry passwords, tokens and security codes: the lines read are never logged and
// never shown; only a file's name and what happened to it go to the log.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// How a new share copy becomes the working copy.
enum class TomadaOpcoes {
    Nenhuma,         // read in place from the share folder
    Mover,           // moved whenever it is there
    MoverSeLegivel,  // moved only when it reads as text with at least one line
    MoverSeValido,   // moved only when it passes its check
    Copiar,          // copied to the working copy; the share copy stays
};

// The pair of check parameters of a kind of file (the back office computes the same).
enum class ParOpcoes { Nenhum, Opcoes, Listas, SegundaLista, Fiscal, Kits, RFID };

struct ArquivoOpcoes {
    const char* nome;        // as the back office drops it in the share folder
    const char* copia;       // the working copy in the data folder; nullptr: the same name
    TomadaOpcoes tomada;
    ParOpcoes par;           // Nenhum: plain text
    bool linhasEmbaralhadas; // every line scrambled by the line scrambler (after the check lines)
    bool marcadorVazio;      // a first line "EMPTY" says the area is not configured

    QString nomeCopia() const { return QString::fromLatin1(copia ? copia : nome); }
};

// Every option file the till reads, with its rule.
std::span<const ArquivoOpcoes> ArquivosOpcoes();
// The row of the file (by its share name or its working copy's, ignoring case); nullptr when the
// table has none.
const ArquivoOpcoes* ArquivoOpcoesPorNome(const QString& nome);

enum class EstadoOpcoes {
    Ausente,  // neither a working copy nor (for files read in place) a share copy
    Falhou,   // it does not read, fails its check or its lines cannot be restored
    Vazio,    // the EMPTY marker: the working copy was deleted
    Lido,
};

struct LeituraOpcoes {
    EstadoOpcoes estado = EstadoOpcoes::Ausente;
    QStringList linhas;  // without check lines, restored; empty unless Lido
    bool lido() const { return estado == EstadoOpcoes::Lido; }
};

// The lines of one file on disk under the file's protection (check lines verified and removed,
// lines restored). The EMPTY marker is told but the file is left alone.
LeituraOpcoes LeiaArquivoOpcoes(const ArquivoOpcoes& a, const QString& arquivo);

// Values a run gives itself in memory only (a stand-alone till without its server): every read of
// the file that passes gives them in place of the file's, keyed (the first line of the key
// replaced, or the key added) or positional (the line, when the file has it). Nothing is written.
// An empty list removes them.
struct ValorOpcaoEmMemoria {
    QString arquivo;  // the share name
    QString chave;    // keyed: "KEY="; empty for a positional value
    int linha = -1;   // positional: the line, from 0
    QString valor;
};
void DefinaValoresEmMemoriaOpcoes(const QList<ValorOpcaoEmMemoria>& valores);

// Takes a new share copy over by the file's rule. True when the working copy was replaced.
// What the share holds is left there whenever the working copy could not be written.
bool AssumaArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados);

// A loader's steps before its values: takes the share copy over, reads the working copy under
// its protection and applies the EMPTY marker (the working copy deleted). Files read in place
// are read from the share folder. Only the file's name and state are logged.
LeituraOpcoes CarregueArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados);
// The same with the main form's share and data folders.
LeituraOpcoes CarregueArquivoOpcoes(const ArquivoOpcoes& a);
LeituraOpcoes CarregueArquivoOpcoes(const QString& nome);

// Reading without taking over (the on-demand readers of the areas): the share copy when it
// passes its protection (the update the next take-over brings), else the data folder's copy
// (a file read in place included: the data update leaves its copy there).
LeituraOpcoes ConsulteArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados);

// Writes the lines in the file's form (scrambled, check-lined), replacing the file in one rename.
// The back office's form: the demo station, the simulated back office and the tests write with it.
bool GraveArquivoOpcoes(const ArquivoOpcoes& a, const QString& arquivo, const QStringList& linhas);
bool GraveArquivoOpcoes(const QString& nome, const QString& arquivo, const QStringList& linhas);

// The update-failure text and dialog ("FALHA AO ATUALIZAR DADOS", Ok, five seconds of mandatory
// reading): the area's text, the network advice when the data folder lies outside the program's
// folder (a till reading another machine's folders), and what to do.
QString TextoFalhaAtualizacao(const QString& area);
void MostreFalhaAtualizacao(const QString& area);

// The shared steps of a loader that needs a minimum of lines: the file taken over and read under
// its protection. True when it passed with at least minimoLinhas lines (the list then holds
// them). A missing working copy is silent; a copy that fails or is short shows the failure
// dialog with textoFalha; an empty one shows it only when temCupons says the till has sold.
bool ObtenhaArquivoOpcoes(const QString& nome, const QString& textoFalha, int minimoLinhas, QStringList& lista,
                          const std::function<bool()>& temCupons = {});

// The check parameters of a pair.
struct ParametrosPar {
    int p1 = 0, p2 = 0;
};
ParametrosPar ParametrosParOpcoes(ParOpcoes par);

// Steps of a take-over, told to the observer the tests install to stop a till in the middle:
// "copia gravada" (the new content beside the working copy), "copia trocada" (renamed over it),
// "share apagado".
void instalePassoTomadaOpcoes(std::function<void(const char* passo)> observador);

// Value readers of the keyed files.
// The value of the first line whose trimmed, upper-cased text begins with the upper-cased key:
// the rest of that trimmed line; empty when no line has it.
QString ValorOpcao(const QStringList& linhas, const QString& chave);
// The same, true when a line has the key (a present key with an empty value included).
bool TemOpcao(const QStringList& linhas, const QString& chave);
// Case-sensitive, at the start of the untrimmed line; the value is what follows the line's first
// "=". Every such line, in file order.
QStringList ValoresOpcaoExatos(const QStringList& linhas, const QString& chave);
// T/F: true when the first character is "T" or "t".
bool OpcaoTF(const QString& valor);
// =T: true only for exactly "T".
bool OpcaoIgualT(const QString& valor);
// False only for exactly "F".
bool OpcaoSalvoF(const QString& valor);
// Decimal digits; anything else reads as 0.
int64_t OpcaoInteiro(const QString& valor);
// Money (four hidden decimals) and quantities (three), decimal point or comma; 0 when unreadable.
Valor OpcaoValor(const QString& valor);
Valor OpcaoQuantidade(const QString& valor);

// The scrambled single values, under the code key or the group-password key.
QString DesembaralheValorCodigo(const QString& valor);
QString DesembaralheValorSenhaGrupos(const QString& valor);
QString EmbaralheValorCodigo(const QString& valor);
QString EmbaralheValorSenhaGrupos(const QString& valor);
