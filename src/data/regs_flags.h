#pragma once
// The registry of named values (REGS) and the exclusive flags with expiry (FLAGS) of the server
// database, shared memory of every till of the station. Each operation uses a query and a
// transaction of its own on the server connection of the calling thread, freed before it
// returns (a read may be given the caller's transaction instead); texts travel as parameters, so
// any character (an apostrophe too) is stored as given.
//
// A registry value is filed under a section, a key and a user (empty for the whole station); the
// section, the user and the value are trimmed and upper-cased, the key only trimmed. The three
// texts name one row: two tills that file the same new key at once end with one row holding the
// value written last.
//
// A flag is held by one holder until its expiry, judged by the server's clock so that tills with
// different clocks agree; an expired flag counts as free, for its own holder too. Keys and holders
// are compared exactly and cut to their first 256 characters.
#include "common/valor.h"

#include <QString>

#include <cstdint>
#include <functional>

class Consulta;
class Transacao;

bool REGS_GravarValor(const QString& sessao, const QString& chave, const QString& usuario,
                      const QString& valor);
// Empty when there is no such value.
void REGS_LerValor(const QString& sessao, const QString& chave, const QString& usuario,
                   QString& valor);

// True when the holder has the flag afterwards: taken now, or already its own and unexpired (the
// expiry stays as it was). Its own expired flag is taken anew, with a new expiry, only while
// nobody else took it meanwhile. Two tills that race for a free flag never both get it.
bool FLAGS_Adquirir(const QString& chave, const QString& valor, int minutos);
// The holder's unexpired flag given a new expiry, minutes from now; false when the flag is not
// its own or has expired (another till may have taken it) or the server does not answer.
bool FLAGS_Renovar(const QString& chave, const QString& valor, int minutos);
// The holder and the expiry (program timestamp); empty and 0 when the flag is free.
void FLAGS_Ler(const QString& chave, int64_t& expiracao, QString& valor);
// The holder of the unexpired flag, empty when it is free; false when the server cannot say. A read
// only (an expired flag is left for the next take): in the transaction given, when there is one.
bool FLAGS_LerVigente(const QString& chave, QString& valor, Transacao* transacao = nullptr);
// Whether some unexpired flag's key starts with the prefix ("FECHAMENTO_CAIXA=": a shift being
// closed somewhere), with its key and holder. Desconhecido when the server cannot say.
enum class FlagsPrefixo { Nenhuma, Existe, Desconhecido };
FlagsPrefixo FLAGS_ExisteComPrefixo(const QString& prefixo, QString* chave = nullptr, QString* valor = nullptr);
// Deletes the flag while the holder holds it; true when a row was deleted. Without a holder:
// the flag this computer holds (its machine name, the holder every till takes flags under).
bool FLAGS_Liberar(const QString& chave, const QString& valor);
bool FLAGS_Liberar(const QString& chave);
// Every flag of the holder, or every flag when the holder is empty; true when a row was deleted.
bool FLAGS_LiberarTodos(const QString& valor);

// Seams for tests: the moment the flags compare expiries with (by default the server's clock
// read on the operation's query) and a step run between reading a flag and changing it (nothing by
// default), where a test puts another till's move. nullptr puts the defaults back.
struct GanchosFlags {
    std::function<Valor(Consulta&)> agora;
    std::function<void()> aposLeitura;
};
void instaleGanchosFlags(const GanchosFlags* ganchos);
