#pragma once
// The road to the tax authority's web services: one SOAP 1.2 request over HTTPS with the
// issuer's A1 certificate as the client certificate, bounded in time. Tests install another.
#include "dfe/externo/certificado_dfe.h"

#include <QByteArray>
#include <QString>

struct RespostaSefaz {
    enum Situacao {
        Respondida,   // an HTTP answer came (its body in `corpo`, whatever the HTTP status; empty
                      // with the reason in `erro` when it was too large to be read)
        SemConexao,   // nothing reached the authority: no connection, refused, TLS refused
        SemResposta,  // the request went out and no answer came in time
    };
    Situacao situacao = SemConexao;
    int statusHttp = 0;
    QString corpo;
    QString erro;  // the reason, for the message of the row
};

class CanalSefaz {
public:
    virtual ~CanalSefaz() = default;
    virtual RespostaSefaz envie(const QString& url, const QString& acaoSoap, const QByteArray& envelope,
                                int tempoLimiteMs) = 0;
};

// Over Qt Network: the client certificate and key of `certificado`; the authorities trusted are
// those of `arquivoAC` (PEM) when given, otherwise the system's.
class CanalSefazHttps final : public CanalSefaz {
public:
    CanalSefazHttps(const CertificadoA1& certificado, const QString& arquivoAC);
    RespostaSefaz envie(const QString& url, const QString& acaoSoap, const QByteArray& envelope,
                        int tempoLimiteMs) override;

private:
    CertificadoA1 certificado_;
    QString arquivoAC_;
};
