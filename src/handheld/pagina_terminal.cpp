#include "handheld/pagina_terminal.h"

#include "common/codec.h"
#include "common/texto.h"

namespace pagina {

namespace {
const QString Titulo = QStringLiteral("POS PEMU");
}

QString Esc(const QString& valor) {
    QString s = valor.toHtmlEscaped();
    s.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return s;
}

void CabecalhoHTML(PaginaTerminal& p) {
    p.prepend(QStringLiteral("<html><head><title>") + Titulo + QStringLiteral("</title></head><body>"));
}

void RodapeHTML(PaginaTerminal& p) { p.append(QStringLiteral("</body></html>")); }

QString Banner(const QString& texto, bool gerente) {
    const QString marca = gerente ? QStringLiteral("=") : QStringLiteral("-");
    return marca + QLatin1Char(' ') + AlinheTextoEsquerda(texto, LarguraBanner) + marca + QStringLiteral("<br>");
}

QString Link(const QString& base, const QString& acao, const QString& legenda) {
    return QStringLiteral("<a href=\"") + Esc(base) + QStringLiteral("veruzid.php/req?action=") + Esc(acao) +
           QStringLiteral("\">") + legenda + QStringLiteral("</a>");
}

QByteArray ParaEnvio(const PaginaTerminal& p) {
    return Codec::paraWin1252(p.join(QString())) + "\n\r";
}

bool PaginaMensagem(const QString& base, const QString& acao, const QString& mensagem,
                    PaginaTerminal& p) {
    p.clear();
    CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base) + QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"") + Esc(acao) + QStringLiteral("\">")
      << Banner(QStringLiteral("POS PEMU SISTEMAS")) << Banner(QStringLiteral("ATENCAO!!!"))
      << QStringLiteral("<p>") << mensagem + QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" value=\"Ok\">") << QStringLiteral("</form>");
    RodapeHTML(p);
    return true;
}

bool PaginaEscolha(const QString& mensagem, const QString& legenda1, const QString& endereco1,
                   const QString& legenda2, const QString& endereco2, bool primeiroPrimeiro,
                   PaginaTerminal& p) {
    p.clear();
    CabecalhoHTML(p);
    p << Banner(QStringLiteral("POS PEMU SISTEMAS")) << QStringLiteral("<p>") << mensagem + QStringLiteral("<br>");
    const auto link = [](const QString& legenda, const QString& endereco) {
        return QStringLiteral("<a href=\"") + Esc(endereco) + QStringLiteral("\">") +
               AlinheTextoEsquerda(legenda, 19) + QStringLiteral("</a>");
    };
    if (primeiroPrimeiro)
        p << link(legenda1, endereco1) << link(legenda2, endereco2);
    else
        p << link(legenda2, endereco2) << link(legenda1, endereco1);
    RodapeHTML(p);
    return true;
}

void PaginaRedirecionamento(PaginaTerminal& p, const QString& mensagem, const QString& endereco,
                            int segundos) {
    p << QStringLiteral("<html><head>")
      << QStringLiteral("<meta http-equiv=\"refresh\" content=\"") + QString::number(segundos) +
             QStringLiteral("; url=") + Esc(endereco) + QStringLiteral("\">")
      << QStringLiteral("</head><body>") << Banner(QStringLiteral("POS PEMU SISTEMAS")) << mensagem;
    RodapeHTML(p);
}

void RemovaLinhasComTexto(PaginaTerminal& p, const QString& texto) {
    const QString alvo = UpperCaseAcentuado(texto);
    for (qsizetype i = p.size() - 1; i >= 0; --i)
        if (UpperCaseAcentuado(p[i]).contains(alvo)) p.removeAt(i);
}

}  // namespace pagina
