#pragma once
// The HTTP post the partners' servers are reached by (the CRM loyalty server, the sales sync):
// a text body or a form posted to a full URL, the answer text handed back. Every failure is a
// false or an empty answer, never an error into the till. It may be called from any thread that
// runs Qt events (the main thread or a QThread): each call makes its own network access.
#include <QString>
#include <QStringList>

// The answer is read as Windows-1252 and at most this many bytes of it (a peer's).
inline constexpr int LimiteRespostaHTTP = 1 << 20;

// The body's KEY=VALUE lines posted as text; the two wait texts are seconds (to connect, to the
// whole answer), the two zeros are kept for the callers. False when nothing answered; on true the
// answer is the server's text.
bool HTMLPost(const QString& endereco, const QString& esperaConexao, const QString& esperaTotal, int, int,
              const QString& corpo, QString& resposta);
// The form's lines (name=value, joined by CR LF) posted as a form; the answer text, empty when
// nothing answered.
bool HTMLPostFormFields(const QString& endereco, const QString& esperaConexao, const QString& esperaTotal,
                        const QString& linhas, QString& resposta);

// The answer's lines (CR LF or LF, no empty tail) and the value of a KEY=VALUE line (the first
// that has the key, trimmed; empty when none).
QStringList LinhasRespostaHTTP(const QString& resposta);
QString ValorRespostaHTTP(const QStringList& linhas, const char* chave);
