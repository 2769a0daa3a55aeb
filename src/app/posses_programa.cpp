#include "app/posses_programa.h"

#include "app/parametros.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "data/posses_estacao.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

bool ehChaveServidor(const QString& chave) { return chave == ChavePosseServidorPDV(); }
bool ehChaveImpressao(const QString& chave) { return chave == ChavePosseServidorImpressao(); }

// A run that lost its claim while it gave no life sign (held up, or its machine cut off) and
// found another run in its place stops: two of one thing would each act as the only one.
void aoPerderPosse(const QString& chave, const OcupantePosse& ocupante) {
    EstadoMain& e = frmMain();
    const QString texto =
        ehChaveServidor(chave) || ehChaveImpressao(chave)
            ? QStringLiteral("ERRO\r\rOutro ") +
                  (ehChaveServidor(chave) ? QStringLiteral("servidor dos PDVs") : QStringLiteral("servidor de impressão")) +
                  QStringLiteral(" tomou o lugar deste enquanto ele não dava sinal de vida: ") +
                  DescrevaOcupantePosse(ocupante) + QStringLiteral(".\r\rEste servidor será encerrado.")
            : QStringLiteral("ERRO\r\rO terminal %1 passou a ser usado por ").arg(e.NumeroPDV) +
                  DescrevaOcupantePosse(ocupante) +
                  QStringLiteral(" enquanto este PDV não dava sinal de vida.\r\rEste PDV será encerrado para não "
                                 "vender com o número de outro.");
    e.SystemLog(texto.simplified());
    std::fprintf(stderr, "pdv: %s\n", qPrintable(texto.simplified()));
    MostreErro(texto);
    SoliciteParada();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace

QString ChavePossePartida(const ParametrosInicio& p, int numeroPDV) {
    switch (p.modo) {
    case ModoOperacao::ServidorPDV:
    case ModoOperacao::ServidorSQL: return ChavePosseServidorPDV();
    case ModoOperacao::Normal:
    case ModoOperacao::DFe:
    case ModoOperacao::Consulta:
    case ModoOperacao::PreVenda: return ChavePosseTerminal(numeroPDV);
    case ModoOperacao::ServidorImpressao: return ChavePosseServidorImpressao();
    // The stand-alone till works on its own copy without the server; the one-shot modes sell
    // nothing under a number; each production screen prints the products of its own machine.
    default: return {};
    }
}

QString MensagemPosseOcupada(const QString& chave, const OcupantePosse& ocupante) {
    if (ehChaveServidor(chave))
        return QStringLiteral("ERRO\r\rO servidor dos PDVs desta estação já está em execução: ") +
               DescrevaOcupantePosse(ocupante) +
               QStringLiteral(".\r\rA estação tem um só servidor dos PDVs. Este não será iniciado.");
    if (ehChaveImpressao(chave))
        return QStringLiteral("ERRO\r\rO servidor de impressão desta estação já está em execução: ") +
               DescrevaOcupantePosse(ocupante) +
               QStringLiteral(".\r\rA estação tem um só servidor de impressão: outro imprimiria de novo cada pedido. "
                              "Este não será iniciado.");
    return QStringLiteral("ERRO\r\rO terminal %1 já está em uso nesta estação por ").arg(chave.section(' ', 1)) +
           DescrevaOcupantePosse(ocupante) +
           QStringLiteral(".\r\rCada caixa precisa de um número de terminal próprio: informe outro com o parâmetro "
                          "/NECF:n ou em \"Numero do ECF\" do CONFIG.INI. O sistema será encerrado.");
}

bool TomePossesDaPartida(const ParametrosInicio& p, const QString& pastaEstacao) {
    EstadoMain& e = frmMain();
    const QString chave = ChavePossePartida(p, e.NumeroPDV);
    PossesEstacao& posses = PossesEstacao::instancia();
    posses.definaIdentidade(QDir(pastaEstacao).absolutePath(), NomeModoTela(p));
    posses.inicieRenovacao(aoPerderPosse);
    if (chave.isEmpty() || !e.BDServerConectado) return true;
    OcupantePosse ocupante;
    switch (posses.tome(chave, &ocupante)) {
    case ResultadoPosse::Tomada: return true;
    case ResultadoPosse::Falha:
        // The server database went away right now: the connection's own screens say so.
        e.SystemLog(QStringLiteral("Nao foi possivel registrar a posse de ") + chave +
                    QStringLiteral(" no banco de dados do servidor"));
        return true;
    case ResultadoPosse::Ocupada: break;
    }
    const QString texto = MensagemPosseOcupada(chave, ocupante);
    e.SystemLog(texto.simplified());
    std::fprintf(stderr, "pdv: %s\n", qPrintable(texto.simplified()));
    MostreErro(texto);
    return false;
}

void LiberePossesDoPrograma() {
    PossesEstacao& posses = PossesEstacao::instancia();
    posses.pare();
    posses.libereTodas();
}
