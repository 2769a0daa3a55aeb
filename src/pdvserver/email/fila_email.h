#pragma once
// The mail folder's queue: per e-mail a header file "<base>.h" (recipient; subject with its
// metadata in brackets; attachments joined by ";"; "DEL" or a blank; last sending day DDMMYYYY)
// and a body file "<base>.b" (the HTML). Sent mails go to "SUCCESS\", failed ones to "FAIL\" with
// their reason in "<base>.r".
#include "pdvserver/email/cliente_smtp.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// Metadata fields, each wrapped in the byte 0xFE.
QString CampoMetadado(const QString& chave, const QString& valor);
QString LeiaMetadado(const QString& metadados, const QString& chave);

// Writes "<base>.b" then "<base>.h" (each through a temporary name): a reader never finds a
// header without its body. The base name, or empty when a file could not be written.
QString EnfileireEmail(const QString& pastaEmail, const QString& destinatario, const QString& assuntoComMetadados,
                       const QDate& ultimoDia, bool apagarAnexos, const QStringList& corpo, const QStringList& anexos);

// How one queued mail ended: its metadata, whether it was sent, the server's or failure's text,
// and for a failure whether trying again cannot help.
using FimEnvioEmail =
    std::function<void(const QString& metadados, bool enviado, const QString& mensagem, bool permanente)>;

// Sends every header of the queue, oldest first; true when every one was sent.
bool EnvieEmailsPendentes(const QString& pastaEmail, const ContaSMTP& conta, const QString& remetente,
                          const QDate& hoje, const FimEnvioEmail& aoTerminar);

// Files of the folder, FAIL\ and SUCCESS\ last changed two days or more before today.
void ApagueEmailsAntigos(const QString& pastaEmail, const QDate& hoje);
