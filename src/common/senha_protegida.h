#pragma once
// Employee passwords. Other programs of the station store them in two older forms that anyone who
// reads the files can test quickly (the numeric code and the short digest); this program still
// reads those, but a password it sets, or one it sees typed right, is kept salted and slow to
// test: PBKDF2-HMAC-SHA256 through OpenSSL, with the iteration count stored beside the digest so
// that it can grow without making older entries unreadable.
#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr int IteracoesSenhaProtegidaPadrao = 600000;
// The cost of a password protected from now on. Test programs lower it so that their many log-ins
// stay quick; the count is stored with each digest, so entries made either way stay readable.
int IteracoesSenhaProtegida();
void DefinaIteracoesSenhaProtegida(int iteracoes);
inline constexpr int TamanhoSalSenha = 16;
inline constexpr int TamanhoResumoSenha = 32;

struct SenhaProtegida {
    int32_t iteracoes = 0;
    QByteArray sal;     // TamanhoSalSenha random bytes
    QByteArray resumo;  // TamanhoResumoSenha bytes
    bool vazia() const { return iteracoes <= 0 || resumo.size() != TamanhoResumoSenha; }
};

// A new salt from the system's random source; an empty result when it or the digest failed.
SenhaProtegida ProtejaSenha(const QString& senha, int iteracoes = IteracoesSenhaProtegida());
// Compared in constant time; false for an empty entry or an empty password.
bool SenhaConfere(const SenhaProtegida& protegida, const QString& digitada);

// The older stored forms: the decimal text of ReturnCodigoSenha, or ReturnHashSenha with the
// fixed parameters of employee passwords, against the stored text without trailing blanks.
// An empty stored text or an empty password never matches.
bool SenhaConfereFormaAntiga(const QString& armazenada, const QString& digitada);
