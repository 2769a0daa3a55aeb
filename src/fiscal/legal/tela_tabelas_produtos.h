#pragma once
// The rules of the two product-table screens: "Arquivo Eletrônico Inciso XII" (the municipal
// registration kept in AEINCISOXII.DEF, the file in the temporary folder) and the dialog of the
// "Arquivo magnétivo ATO COTEPE ICMS 25/04" (folder and name). Their windows show them.
#include <QChar>
#include <QString>

class TelaIncisoXII {
public:
    QString CNPJ, IE, Nome, IM;
    bool assinar = false;    // the fiscal menu's file carries the EAD record
    QString campoComFoco;

    void Exiba();            // company data, IM from AEINCISOXII.DEF
    QString FileInfo() const;
    bool Feche() const;      // IM written back to AEINCISOXII.DEF
    static bool TeclaAceitaIM(QChar c);
    // F4: the IM checked, then the file; true when it was written.
    bool Processe();
};

class TelaCotepe2504 {
public:
    QString Path, FileName = QStringLiteral("COTEPE");
    bool assinar = false;
    QString campoComFoco;
    QString ultimoArquivo;

    TelaCotepe2504();
    // A key is taken in the name only when its capital without accent is A to Z or a digit.
    static bool TeclaAceitaNome(QChar c);
    bool btnOkClick();
};
