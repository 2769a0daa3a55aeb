// The simulated own-card transaction program, installed as VOVEV.EXE beside the till, for the
// tests and the demonstration station. Called as the till calls it, with the request file's path:
// it reads the check-lined, line-ciphered request, and writes the answer beside it (the request's
// name with .RET). Its files, in the request's folder:
//   VOVEV_SIMULADO.INI  Resposta= "recusa" (the server's refusal), "silencio" (no answer file),
//                       "lixo" (an answer that is no answer); Saldo= the card's limit (1000,00)
//   VOVEV_JORNAL.TXT    every request, its lines and the answer's first line
#include "common/arquivo_texto.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "partners/cartaoproprio/cartao_proprio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace {

QString valorDe(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave)) return l.mid(chave.size());
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) return 2;
    const QFileInfo pedido(a[1]);
    const QString pasta = pedido.absolutePath() + u'/';
    const QString resposta = pasta + pedido.completeBaseName() + QStringLiteral(".RET");
    QSettings ini(pasta + QStringLiteral("VOVEV_SIMULADO.INI"), QSettings::IniFormat);
    const QString modo = ini.value(QStringLiteral("Resposta")).toString().trimmed().toLower();
    QStringList cifrado, linhas;
    const bool lido = CarregueListaComControle(pedido.absoluteFilePath(), cifrado, ControleCartaoProprio1, ControleCartaoProprio2) &&
                      DescriptografeLinhas(cifrado, linhas);
    QStringList r;
    if (!lido) r << QStringLiteral("ERRO") << QStringLiteral("REQUISICAO ILEGIVEL");
    else if (modo == QLatin1String("silencio")) r.clear();
    else if (modo == QLatin1String("lixo")) r << QStringLiteral("\x01\x02LIXO");
    else if (modo == QLatin1String("recusa") ||
             TextoToValor(valorDe(linhas, QStringLiteral("VALOR="))) >
                 TextoToValor(ini.value(QStringLiteral("Saldo"), QStringLiteral("1000,00")).toString()))
        r << QStringLiteral("NEGADO") << QStringLiteral("SALDO INSUFICIENTE PARA A TRANSACAO");
    else {
        const int colunas = qMax(20, valorDe(linhas, QStringLiteral("ECF_COLUNAS=")).toInt());
        const QString autorizacao = QString::number(QDateTime::currentSecsSinceEpoch() % 1000000).rightJustified(6, u'0');
        QStringList via{valorDe(linhas, QStringLiteral("NOME_FANTASIA=")),
                        QStringLiteral("CARTAO PROPRIO - COMPROVANTE"),
                        QStringLiteral("CUPOM: ") + valorDe(linhas, QStringLiteral("NUMERO_CF=")) + QStringLiteral("  PDV: ") +
                            valorDe(linhas, QStringLiteral("NUMERO_ECF=")),
                        QStringLiteral("VALOR: R$ ") + valorDe(linhas, QStringLiteral("VALOR=")),
                        QStringLiteral("VENCIMENTO: ") + valorDe(linhas, QStringLiteral("VENCIMENTO=")),
                        QStringLiteral("AUTORIZACAO: ") + autorizacao,
                        QStringLiteral("ASSINATURA: ______________________")};
        r << QStringLiteral("OK") << via << QString(colunas, u'-').left(qMax(14, colunas)) << via;
    }
    if (!r.isEmpty()) SaveFileFromStringList(resposta, r);
    anexeLinha(pasta + QStringLiteral("VOVEV_JORNAL.TXT"),
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + pedido.fileName() + u' ' +
                   linhas.join(u';') + QStringLiteral(" = ") + (r.isEmpty() ? QStringLiteral("<silencio>") : r.first()));
    return 0;
}
