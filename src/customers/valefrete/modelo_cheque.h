#pragma once
// The change-cheque template MODELOCHEQUE.GAS of the data folder (where each part of a cheque
// goes: line, column, width, alignment) and the filling of the blank change cheques an exchange
// gave, one page each, on the report printer.
#include <QHash>
#include <QString>
#include <QStringList>

inline constexpr const char* ArquivoModeloCheque = "MODELOCHEQUE.GAS";

// The default template, replacing any file of that name; false (after its message) when it
// could not be written.
bool CrieModeloChequePadrao(const QString& arquivo);

// Sections and keys in the manner of a settings file, blanks and case not counting.
class ModeloCheque {
public:
    // True when the file was read and has a line.
    bool carregue(const QString& arquivo);
    // Empty when absent (which reads as 0).
    QString chave(const QString& secao, const QString& chave) const;
    int numero(const QString& secao, const QString& chave) const;

private:
    QHash<QString, QString> valores_;
};

// The text aligned in that width by the word: "D..." right, "C..." centred, other left.
QString AlinheCampoCheque(const QString& texto, int largura, const QString& alinhamento);

// Prints the cheques to fill (entries of six 0xFE-wrapped fields: code, number, value, bank
// number, bank name, deposit day) by the template of the data folder; false after the message
// when there is none to fill or no template.
bool ImprimaChequesTroco(const QStringList& cheques);
