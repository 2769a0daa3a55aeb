#pragma once
// Records made of fields. The main form wraps every field in a delimiter, normally "þ":
// þAþþþþBþ holds A, an empty field and B. The other separates fields ("A;B;C"); its writer puts
// the delimiter before the first field and after every field (";A;B;C;"). The readers never
// fail on a malformed record: missing fields read as empty texts.
#include <QList>
#include <QString>
#include <QStringList>

// The usual delimiter of wrapped records (byte 0xFE).
inline constexpr QChar DelimitadorCampos{u'\u00FE'};

// Wrapped records.

// Removes the first field from the record and returns it, without surrounding characters up
// to code 32. A record without the delimiter gives "" and stays as it is; a record that does not
// begin with it loses everything up to its first delimiter and gives "".
QString ExtraiaProximoCampo(QChar delimitador, QString& registro);
// The list cleared and filled with the record's fields; an empty record gives one empty entry.
void SepareCampos(QChar delimitador, const QString& registro, QStringList& lista);
// As SepareCampos, then empty entries up to the minimum.
void SepareCamposMinimo(QChar delimitador, const QString& registro, QStringList& lista,
                        int minimo);
// At most quantidade fields (all when 0), then empty entries up to quantidade.
void SepareCamposQuantidade(QChar delimitador, const QString& registro, QStringList& lista,
                            int quantidade);
// Field numero (from 0); empty when the record has fewer fields.
QString ReturnCampo(int numero, QChar delimitador, const QString& registro);
// One record with each line as a field; empty for no lines.
QString JunteCamposDelimitados(QChar delimitador, const QStringList& linhas);
QString JunteCamposDelimitadosLista(QChar delimitador, const QStringList& lista);

// Options of ProcureRegistroLista, as bits.
enum OpcaoProcuraRegistro : int {
    ProcuraMaiusculas = 1,  // compared in capitals
    ProcuraContem = 2,      // the field contains the value
};
// Index of the first "þ" record whose field indices[k] matches valores[k] for every k below
// quantidade; -1 when none does. Numeric fields are compared by value (007 matches 7, 1,50
// matches 1,5); the others by the options.
int ProcureRegistroLista(const QStringList& lista, const QList<int>& indices,
                         const QStringList& valores, int quantidade, int opcoes);

// Separated texts.

// The parts in capitals and trimmed; a missing final delimiter is supplied.
void SepareTextoMaiusculo(QChar delimitador, const QString& texto, QStringList& lista);
// The parts after a leading delimiter, in capitals and trimmed; what follows the last
// delimiter is kept as it stands ("a;b" gives "A", "b"; "abc" gives "", "abc").
void SepareTextoSemDelimitadorInicial(QChar delimitador, const QString& texto,
                                      QStringList& lista);
QString ReturnCampoMaiusculo(int numero, QChar delimitador, const QString& texto);
QString ReturnCampoSimples(int numero, QChar delimitador, const QString& texto);
// Replaces part numero and rewrites the text as ";p0;p1;...;". False, text unchanged, when the
// text is empty or has no such part.
bool SubstituaCampo(int numero, QChar delimitador, QString& texto, const QString& novo);
// Position (from 1) in texto of the first field of lista that occurs in it; 0 when none does.
int ProcureTextoCampos(const QString& lista, const QString& texto, QChar delimitador);
// The value at the name's index (name found ignoring case), trimmed and in capitals; empty
// when the name is absent or valores is shorter.
QString ReturnValorCorrespondente(const QStringList& nomes, const QStringList& valores,
                                  const QString& nome);

// Searching line lists. An empty text is found nowhere.

// Index of the first line that, in capitals, starts with (prefixo) or contains the text in
// capitals; -1 when none.
int ProcureIndiceItem(const QStringList& linhas, const QString& texto, bool prefixo);
// The first line, in capitals, that in capitals starts with the text in capitals.
bool ProcureItemInicio(const QStringList& linhas, const QString& texto, QString& encontrada);
// For the first line that, trimmed and in capitals, starts with the prefix in capitals: the
// trimmed line after the prefix, in its own case; empty when none.
QString ReturnRestoItemPrefixo(const QStringList& linhas, const QString& prefixo);
// Index of the first line that, trimmed, starts with the text exactly; -1 when none.
int ReturnIndiceItemPrefixo(const QStringList& linhas, const QString& texto);
void AdicioneItensLista(const QStringList& origem, QStringList& alvo);
