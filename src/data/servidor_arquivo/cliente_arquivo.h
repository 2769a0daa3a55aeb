#pragma once
// The till's side of the file-based PDV server: a request dropped into the request folder and its
// answer awaited in short polls that keep the event loop running; the presence check, the
// shutdown request, the server's machine name. Below the cash area, whose entries of older shifts
// go to the server through it.
#include <QString>
#include <QStringList>

#include <functional>

// Sends the request and waits up to limiteSegundos (in real time; each new progress text starts
// the count again). True with the answer's lines; false with none after a time-out, unless a
// presence check was answered in this run: then the till insists (after the warning) until an
// answer comes, or returns false with the time-out lines when "/CONFIG" was given.
bool EnvieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& respostas,
                            bool comProgresso, const QStringList& linhas = {});
bool ServidorAtivo();
// At a till's start: when a file-based server holds its lock on this data folder, the presence
// check tells whether it answers (ServidorArquivoDisponivel). False when none runs or it is silent.
bool ConecteServidorArquivo();
bool SoliciteDesligamento();
QString RetorneMaquinaServidor();

// The sales screen's waiting panel while a request waits (shown with its text, then hidden);
// nothing without it.
void instalePainelEsperaServidor(std::function<void(bool mostrar, const QString& texto)> painel);
bool painelEsperaServidorInstalado();
