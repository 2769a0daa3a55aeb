#pragma once
// What the viewer of a generated legal file does, without a screen: the copy into the program
// folder (binary files under their own name, the others as the caller's name with ".txt"), the
// temporary file deleted in every case, and what the viewer then shows: the copy's name, size in kb and,
// for the authenticated files, the MD5. TfrmSaveFile_Main shows it.
#include <QString>

class ArquivoGerado {
public:
    static inline const QString TituloPadrao = QStringLiteral("   Menu Fiscal - Arquivo Magnético");

    // A name counts as binary when, in capitals without accents, it contains "BINARIO".
    static bool Binario(const QString& nome);

    // Copies and deletes; true when the copy was made (a failure was told to the operator).
    bool processe(const QString& arquivo, const QString& nomeExibido);

    const QString& titulo() const { return titulo_; }
    const QString& nomeExibido() const { return nome_; }
    const QString& tamanho() const { return tamanho_; }
    bool mostraMD5() const { return mostraMD5_; }
    const QString& md5() const { return md5_; }
    const QString& pasta() const { return pasta_; }
    // Where the lines "Arquivo gerado com sucesso em:" and the folder stand.
    int topoSucesso() const { return mostraMD5_ ? 78 : 65; }
    int topoPasta() const { return mostraMD5_ ? 100 : 87; }
    const QString& copia() const { return copia_; }

private:
    QString titulo_ = TituloPadrao;
    QString nome_, tamanho_, md5_, pasta_, copia_;
    bool mostraMD5_ = false;
};
