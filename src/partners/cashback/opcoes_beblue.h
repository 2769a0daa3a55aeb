#pragma once
// The cashback partner's settings: the back office's options (WC6169096.PEMU, data folder,
// check-lined as the other option files) and the installation's endpoints.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesBeBlue {
    bool Ativo = false;       // OP96_BeBlue_Ativo=T
    QString StoreKey;         // the station's store key at the partner, up to 100 characters
    int32_t FormaCashback = 0;  // back-office code of the payment form that stands for cashback
};
OpcoesBeBlue& opcoesBeBlue();
inline constexpr const char* ArquivoOpcoesBeBlue = "WC6169096.PEMU";
// The options from the file's data lines.
OpcoesBeBlue LeiaOpcoesBeBlue(const QStringList& linhas);
// Loads the options (defaults when the file is missing or fails its check, and in a stand-alone
// run); true when the programme is on.
bool CarregueOpcoesBeBlue(bool standAlone = false);
// The data update: the back office's file of that folder taken into the data folder when it passes
// its check (one that does not is left out and the options stay), then loaded; false when left out.
bool AtualizeOpcoesBeBlue(const QString& pastaOrigem);

// The programme works at this till: the till's cashback module (CONFIG.INI) and the back
// office's option both on.
bool CashbackLigado();

// The partner's address and api key. The staging pair is used while BEBLUE.ON lies in the program
// folder with a first line other than "PRODUCAO". Both pairs are the installation's: BEBLUE.INI
// of the program folder, sections [PRODUCAO] and [HOMOLOGACAO] with URL= and APIKEY=, readable by
// its owner only (the key is a secret: never in the program, a log or a request's text).
struct EnderecoBeBlue {
    QString url;  // ends in "/"
    QString apiKey;
    bool homologacao = false;
};
inline constexpr const char* ArquivoEnderecosBeBlue = "BEBLUE.INI";
inline constexpr const char* MarcadorHomologacaoBeBlue = "BEBLUE.ON";
bool AmbienteHomologacaoBeBlue(const QString& pastaPrograma);
EnderecoBeBlue EnderecoServidorBeBlue(const QString& pastaPrograma);
