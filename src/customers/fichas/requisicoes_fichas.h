#pragma once
// Requests of handhelds and other stations about a tab, served by the PDV server: its balance,
// an item added, the last item read or cancelled. Each answers a reply text; they share the tab
// rows with the tills and take no tab lock.
#include <QString>
#include <QStringList>

class Conexao;

// "þ<balance>þ" or an error text.
QString ServerResponda_SaldoFichaConsumo(const QStringList& campos);
// seller's identification code, -, tab identification, product barcode, quantity: "OK" or an
// error text; true only on "OK". requisicao: the identity of the request; the same request again
// adds nothing and is answered "OK".
bool ServerResponda_RegistreVendaItemFicha(const QStringList& campos, QString& resposta, const QString& requisicao = {});
QString ServerResponda_CanceleUltimoItemFicha(const QStringList& campos);
QString ServerResponda_UltimoItemFicha(const QStringList& campos);

// The last item of the identification's open tab as the reply "|code||type||price||...|".
bool ReturnUltimoItemFichaServidor(const QString& identificacao, QString& resposta);
// That item cancelled and the tab's total lowered by its value, in one transaction.
bool CanceleUltimoItemFichaServidor(const QString& identificacao, QString& resposta);
// The same on a worker thread's own connection.
bool ReturnUltimoItemFicha(Conexao* conexao, const QString& identificacao, QString& resposta);
bool CanceleUltimoItemFicha(Conexao* conexao, const QString& identificacao, QString& resposta);

// A tab command of the PDV TCP server: true when it is one of them, with its reply.
bool AtendaComandoFicha(const QString& comando, const QStringList& parametros, QString& resposta,
                        const QString& requisicao = {});
