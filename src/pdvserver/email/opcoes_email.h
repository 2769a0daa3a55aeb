#pragma once
// The customer e-mail account the back office sets in its option file WC6169042.PEMU (data
// folder): check-lined, each line scrambled by the line cipher. Lines by position: 0 "T" in use,
// 1 the mail server, 2 its port, 3 "T" to ask STARTTLS (never falling back to plain text), 4 the
// sender, 5 the account user, 6 its password (scrambled with width 3), 8 "T" to log in; anywhere
// "ATIVAR_EMAIL_CONSUMOSPDV=T" and "LIMITE_DIAS_ENVIO_EMAIL=" (days back, 2 when absent).
// A certificate file SMTP_CA.PEM beside it is trusted as well as the system's (a station's own
// mail relay).
#include <QList>
#include <QSslCertificate>
#include <QString>

struct OpcoesEmail {
    bool Ativo = false;
    QString Servidor;
    int Porta = 0;
    bool STARTTLS = false, Autenticar = false;
    QString Remetente, Usuario, Senha;
    int LimiteDiasEnvio = 2;
    QList<QSslCertificate> CertificadosConfiaveis;
};

inline constexpr const char* ArquivoOpcoesEmail = "WC6169042.PEMU";
inline constexpr const char* ArquivoCertificadoSMTP = "SMTP_CA.PEM";

// False (and every field empty) when the file is missing, fails its check or does not enable the
// service (ServicoEmailAtivo); also when its port is not a number from 1 to 65535, and then erro
// receives the message.
bool CarregueOpcoesEmail(const QString& pastaDados, OpcoesEmail& opcoes, QString* erro = nullptr);
// Writes the file as the back office does (the demo station and the tests); false for a port
// outside 1 to 65535.
bool SalveOpcoesEmail(const QString& pastaDados, const OpcoesEmail& opcoes);
bool PortaEmailValida(int porta);
