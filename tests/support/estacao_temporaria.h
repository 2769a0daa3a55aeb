#pragma once
// A station folder of its own for one test, with the process-wide state pointed at it; the
// folder is removed and the state's folders put back when the test ends.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class EstacaoTemporaria {
public:
    EstacaoTemporaria();
    ~EstacaoTemporaria();
    QString pasta() const { return dir_.path() + '/'; }
    // Writes raw bytes to a file under the station folder, creating its folders.
    void escreva(const QString& relativo, const QByteArray& bytes) const;
    // Writes the lines of the text (CR LF) in the form the back office gives the option file of
    // that name (common/arquivos_opcoes.h); a file outside the option table is written raw.
    void escrevaOpcoes(const QString& relativo, const QByteArray& texto) const;
    // The back office's document files for a till whose documents the machine issues: the NFC-e
    // and NF-e options (NF-e enabled at the till) and series 1 of both assigned to the machine,
    // and the SAT's assignment.
    void escrevaModelosDFe(const QString& maquina) const;
    QByteArray leia(const QString& relativo) const;

private:
    QTemporaryDir dir_;
    QStringList anteriores_;
};
