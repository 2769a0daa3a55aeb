#pragma once
// The registry of named values (REGS) and the exclusive flags with expiry (FLAGS) of the server
// database, shared memory of every till of the station. Each operation uses a query and a
// transaction of its own on the server connection of the calling thread, freed before it
// returns; texts travel as parameters, so any character (an apostrophe too) is stored as given.
//
// A registry value is filed under a section, a key and a user (empty for the whole station); the
// section, the user and the value are trimmed and upper-cased, the key only trimmed.
//
// A flag is held by one holder until its expiry, judged by the server's clock so that tills with
// different clocks agree; an expired flag counts as free. Keys and holders are compared exactly
// and cut to their first 256 characters.
#include "common/valor.h"

#include <QString>

#include <cstdint>

bool REGS_GravarValor(const QString& sessao, const QString& chave, const QString& usuario,
                      const QString& valor);
// Empty when there is no such value, or when it is filed twice.
void REGS_LerValor(const QString& sessao, const QString& chave, const QString& usuario,
                   QString& valor);

// True when the holder has the flag afterwards: taken now, or already its own (the expiry stays
// as it was). Two tills that race for a free flag never both get it.
bool FLAGS_Adquirir(const QString& chave, const QString& valor, int minutos);
// The holder and the expiry (program timestamp); empty and 0 when the flag is free.
void FLAGS_Ler(const QString& chave, int64_t& expiracao, QString& valor);
// True when a row was deleted.
bool FLAGS_Liberar(const QString& chave);
// Every flag of the holder, or every flag when the holder is empty; true when a row was deleted.
bool FLAGS_LiberarTodos(const QString& valor);
