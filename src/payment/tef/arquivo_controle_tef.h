#pragma once
// The control files of the dedicated TEF: their base names and the lines read back from them.
#include <QString>
#include <QStringList>

#include <cstdint>

// "<terminal 3>-<document 8>-<form>-<day number 6>-<seconds 5>" of a sale, "<terminal>-00000000-0-..."
// of a cheque consultation, "<terminal>-ADM-<day number>-<seconds>" of an administrative function.
QString BaseControleVenda(int32_t documento, int32_t formaPagamento);
QString BaseControleCheque();
QString BaseControleAdministrativa();
// The file (a name without folder) belongs to this terminal: it begins with its number in three
// digits and "-".
bool ControleDesteTerminal(const QString& nome);

// The value of the first line that starts with prefixo (any case): the line in capitals, the
// trimmed text after its first ":". Empty when there is none.
QString CampoControle(const QStringList& linhas, const QString& prefixo);
bool TemCampoControle(const QStringList& linhas, const QString& prefixo);
// The receipt texts of fields 121 and 122 ("þ" is a line break).
QString TextoComprovanteControle(const QStringList& linhas, const QString& campo);
// The card data of the sale's payment line, kept with the coupon's payment row: fields 135
// (transaction number), 134 (authorisation), 136 (card BIN) and 100 (kind), each wrapped in "þ".
QString DadosCartaoControle(const QStringList& linhas);
