#pragma once
// The database settings of the process-wide state: BDCONFIG.SET in the data folder ("KEY=value"
// lines in Windows-1252) for the local, server and communication databases, and the CONFIG.INI
// sections of the automation and oil-change databases. Absent or empty keys keep the defaults
// (port 3050, user SYSDBA, the default password). Passwords are never logged.
#include "common/estado.h"

#include <QString>

#include <functional>

inline constexpr const char* ArquivoBDConfig = "BDCONFIG.SET";

// Reads the file into estado.BancoLocal, BancoServer and BancoComm (after putting their defaults
// back); the local host is always "LOCALHOST". False when the file cannot be read.
bool CarregueBDConfig(const QString& arquivo, EstadoMain& estado);
// The same for BDCONFIG.SET in the data folder.
bool CarregueBDConfig(EstadoMain& estado);

// Reads a value of CONFIG.INI as the file spells it (a password, folder or user name in capitals
// would be another one): (section, key) -> value, empty when absent.
using LeitorINI = std::function<QString(const QString& secao, const QString& chave)>;
// Fills estado.BancoAut (and AutDiretorio) and estado.BancoOleo from the sections "Modulo
// Leitura das Bombas - Configuracoes" and "Modulo Troca de Oleo - Configuracoes". The automation
// password is kept scrambled in the file: decifre turns it into the plain one.
void CarregueConfigBancosINI(const LeitorINI& leia, const std::function<QString(const QString&)>& decifre,
                             EstadoMain& estado);
