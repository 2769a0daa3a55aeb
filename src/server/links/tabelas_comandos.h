#pragma once
// What the tills and the PDV server agree on in the command and alive tables: the server's
// address, the column sizes the texts are cut or refused to, and the timestamps they write.
#include "common/valor.h"

#include <QString>

class Consulta;

namespace tabelas_comandos {

inline const QString DestinoServidor = QStringLiteral("#SERVER#");

// Column sizes of CLIENT_SERVER_CMD and CLIENT_SERVER_ACT, in characters (one byte each in the
// connection's Windows-1252).
inline constexpr int TamanhoMaquina = 35;
inline constexpr int TamanhoComando = 1024;
inline constexpr int TamanhoResultado = 1024;
inline constexpr int TamanhoUsuario = 35;
inline constexpr int TamanhoSerie = 35;
inline constexpr int TamanhoAtividade = 128;
inline constexpr int TamanhoVersao = 512;

// The text cut to the column's size, so that a long answer or name never fails the statement.
inline QString CorteColuna(const QString& texto, int tamanho) { return texto.left(tamanho); }

// The database server's date and time, read on the query's connection: false when they cannot
// be read; valida false when they came back but are no date or time.
struct DataHoraBD {
    QString data, hora;
    bool valida = false;
    Valor segundos() const;
};
bool LeiaDataHoraBD(Consulta& consulta, DataHoraBD& dataHora);

// "ATENÇÃO - ERRO CONEXÃO SQL!\r\rRetorno de DATA e HORA do servidor inválido!..." with the
// date and time read.
QString MensagemDataHoraInvalida(const DataHoraBD& dataHora);

}  // namespace tabelas_comandos
