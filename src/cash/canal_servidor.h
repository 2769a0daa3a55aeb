#pragma once
// The file-request channel to the station's PDV server, as the cash entries of older shifts use
// it: a terminal connected to the server (and not the server itself) has the server store them.
// The channel is the file-based server's client of the data area; a test puts its own in its place.
#include <QString>
#include <QStringList>

class CanalServidorPDV {
public:
    virtual ~CanalServidorPDV() = default;
    virtual bool conectado() const = 0;       // connected to the PDV server, or being it
    virtual bool servidorLocal() const = 0;   // this terminal runs the PDV server
    virtual QString sufixo() const = 0;       // this terminal's suffix in request file names
    virtual QString pastaRequisicoes() const = 0;
    virtual QString pastaRespostas() const = 0;
    // Sends the request (its file named after it, "_" and the suffix) and waits up to the
    // limit; true when an answer arrived, with its lines, else the channel's time-out lines.
    virtual bool envieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& linhas) = 0;
};

// The file-based server's channel, unless a test put its own.
CanalServidorPDV& canalServidorPDV();
// Tests: nullptr puts the file-based server's channel back; the caller keeps ownership.
void instaleCanalServidorPDV(CanalServidorPDV* canal);
