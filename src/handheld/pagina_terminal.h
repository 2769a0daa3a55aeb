#pragma once
// The frame every terminal page is built on: head and foot lines, banners, links, the message,
// choice and waiting pages. A page is a list of HTML lines; on the wire the lines are joined with
// no separator and followed by "\n" and "\r".
//
// Texts the program writes (messages broken with "<br>") go in as they are; every value that came
// from a request, a session, a record or a peer goes through Esc() first.
#include <QString>
#include <QStringList>

using PaginaTerminal = QStringList;

namespace pagina {
inline constexpr int LarguraBanner = 18;
inline constexpr int LarguraLegenda = 21;

QString Esc(const QString& valor);
void CabecalhoHTML(PaginaTerminal& p);
void RodapeHTML(PaginaTerminal& p);
// "- " text "-<br>", or "= " text "=<br>" for a manager.
QString Banner(const QString& texto, bool gerente = false);
// A link to an action of the bridge script; the caption is the program's own text.
QString Link(const QString& base, const QString& acao, const QString& legenda);
QByteArray ParaEnvio(const PaginaTerminal& p);

bool PaginaMensagem(const QString& base, const QString& acao, const QString& mensagem,
                    PaginaTerminal& p);
bool PaginaEscolha(const QString& mensagem, const QString& legenda1, const QString& endereco1,
                   const QString& legenda2, const QString& endereco2, bool primeiroPrimeiro,
                   PaginaTerminal& p);
void PaginaRedirecionamento(PaginaTerminal& p, const QString& mensagem, const QString& endereco,
                            int segundos);
void RemovaLinhasComTexto(PaginaTerminal& p, const QString& texto);
}  // namespace pagina
