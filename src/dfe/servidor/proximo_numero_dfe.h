#pragma once
// The PDV server's change of the next NF-e/NFC-e number of a series, for a station whose fresh
// server database must go on from the last number issued elsewhere: the series' number generator
// is created when missing and set to the last number issued. Allowed only while DFE_MAIN is empty,
// and never to a number the generator has already handed out.
//
// Unlike the panel it replaces, the change is not guarded by one password shared by every
// station: an employee with the access option below confirms it, and the log names him.
#include <QString>

#include <cstdint>

// Access-profile option that lets an employee change the document numbering and repair the
// stored XML of rejected documents on the PDV server.
inline constexpr int OpcaoAcessoFerramentasDFe = 47;

// Checks the employee's code, password and access option; false with the reason in `erro`.
// `nome` gets the employee's name (also on a refusal of the option, for the log).
bool AutorizeFerramentaDFe(const QString& codigo, const QString& senha, QString& nome, QString& erro);

class AlteracaoProximoNumero {
public:
    // The panel opens only on an NFC-e server. False: not opened.
    bool MostreAlteracaoProximoNumero();
    // The change; true when the generator was set.
    bool btnRegistrarClick();
    void btnCancelarClick();
    void btnOkResultadoClick();
    // Leaving the edits rewrites them as their number (the series in three digits).
    void edtNumSerieExit();
    void edtNumUltExit();

    enum class Campo { TipoDocumento, Serie, UltimoNumero, Funcionario, Senha };

    // The change panel: document type (0 none, 1 "NFE", 2 "NFCE").
    bool PainelVisivel = false;
    int TipoDocumento = 0;
    QString Serie = QStringLiteral("0"), UltimoNumero = QStringLiteral("0"), CodFuncionario, Senha;
    Campo Foco = Campo::TipoDocumento;
    // The result panel.
    bool ResultadoVisivel = false;
    QString MensagemResultado;
    // The generator of the last attempt and its value before the change ("" when unknown).
    QString Gerador, NumeroAnterior;
    // The series label of the window, for the log lines.
    QString SerieRotulo;

private:
    void mostreResultado(const QString& mensagem);
    bool recuse(Campo campo, const QString& mensagem);
};

// The named log of the changes and refused attempts.
inline constexpr const char* LogReinicioNumeracao = "NFCe_REINICIO";
