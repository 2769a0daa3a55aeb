#pragma once
// The sessions of the handheld terminals in the server database: one VERUZID_MAIN row per
// terminal key and its named text variables in VERUZID_FIELDS, so that they outlive a restart
// and the bridge can leave card results there. The seller's variables ("VENDEDOR_") survive a new
// operation; the seller's password never enters the session.
//
// Runs on the connection of the thread that serves the terminals; a failed read gives an empty
// text and a failed write is logged and left undone, so the flow goes on with what it has.
#include "common/valor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Conexao;

class SessoesTerminal {
public:
    static constexpr int MinutosExpiracaoLoginPadrao = 60;

    explicit SessoesTerminal(Conexao* conexao) : conexao_(conexao) {}

    QString LeiaCampoSessao(const QString& chave, const QString& campo) const;
    // Every variable of the terminal in one read; absent ones read as empty texts.
    QHash<QString, QString> LeiaSessao(const QString& chave) const;
    // An empty menu leaves the stored menu as it was.
    void GraveSessao(const QString& chave, const QString& menu, const QStringList& campos,
                     const QStringList& valores);
    void GraveCampo(const QString& chave, const QString& campo, const QString& valor) {
        GraveSessao(chave, QString(), {campo}, {valor});
    }
    // A new operation: the menu emptied, every variable but the seller's deleted.
    void ReinicieSessao(const QString& chave);
    // Every variable deleted: the seller is logged out.
    void LimpeSessao(const QString& chave);
    void ExcluaCamposSessao(const QString& chave, const QString& prefixo);
    // The seller's login name, or empty when none is logged in or the login expired; a login
    // still valid is extended.
    QString VendedorLogado(const QString& chave);
    // A fresh login's expiry: the database server's clock now plus the minutes (a moment already
    // past when that clock cannot be read).
    Valor ExpiracaoNova() const;
    // The database server's clock now, in whole program seconds; none when it cannot be read.
    std::optional<Valor> AgoraNoServidor() const;

    int MinutosExpiracaoLogin = MinutosExpiracaoLoginPadrao;

private:
    bool execute(const QStringList& sql, const QList<QPair<QString, QString>>& parametros,
                 const Valor* dataHora = nullptr);
    void reinicie(const QString& chave, bool mantemVendedor);
    Conexao* conexao_;
};
