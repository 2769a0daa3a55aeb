#include "server/pdvserver/sat_servidor.h"

namespace {

DispositivoSAT* g_dispositivoSAT = nullptr;

QString respostaSATSimulada(int sessao, const char* codigo, const QString& mensagem) {
    return QStringLiteral("%1|%2|").arg(sessao, 6, 10, QLatin1Char('0')).arg(QLatin1String(codigo)) + mensagem +
           QStringLiteral("||");
}

}  // namespace

RespostaSAT SATSimulado::TrocarCodigoAtivacao(const QString&, int opcao, const QString& codigoNovo,
                                              const QString& confirmacao) {
    chamadas << QStringLiteral("TrocarCodigoAtivacao");
    ++sessao_;
    if (codigoNovo.isEmpty() || codigoNovo != confirmacao || (opcao != 1 && opcao != 2))
        return {18002, respostaSATSimulada(sessao_, "18002", QStringLiteral("Código de ativação inválido."))};
    return {18000, respostaSATSimulada(sessao_, "18000", QStringLiteral("Código de ativação alterado com sucesso."))};
}

RespostaSAT SATSimulado::ExecuteTesteFimAFim(const QString&, const QString& documento) {
    chamadas << QStringLiteral("ExecuteTesteFimAFim");
    ++sessao_;
    if (documento.trimmed().isEmpty())
        return {9002, respostaSATSimulada(sessao_, "09002", QStringLiteral("Erro na validação do conteúdo."))};
    return {9000, respostaSATSimulada(sessao_, "09000", QStringLiteral("Emitido com sucesso em modo de teste."))};
}

DispositivoSAT& dispositivoSAT() {
    static SATSimulado simulado;
    return g_dispositivoSAT ? *g_dispositivoSAT : simulado;
}

void instaleDispositivoSAT(DispositivoSAT* dispositivo) { g_dispositivoSAT = dispositivo; }

QString& CodigoAtivacaoSAT() {
    static QString codigo;
    return codigo;
}
