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

namespace {

// A CF-e as the device returns it: the XML in Base64 and its key with the prefix.
QString respostaCFeSimulada(int sessao, const char* codigo, const QString& mensagem, int numero,
                            const QString& chave) {
    const QString xml = QStringLiteral("<CFe><infCFe Id=\"CFe%1\"><ide><nCFe>%2</nCFe></ide></infCFe></CFe>")
                            .arg(chave)
                            .arg(numero, 6, 10, QLatin1Char('0'));
    return QStringLiteral("%1|%2|0000|").arg(sessao, 6, 10, QLatin1Char('0')).arg(QLatin1String(codigo)) + mensagem +
           QStringLiteral("|||") + QString::fromLatin1(xml.toUtf8().toBase64()) + QStringLiteral("|20261215100000|CFe") +
           chave + QStringLiteral("|0.00||QRCODESIMULADO");
}

}  // namespace

QString SATSimulado::ConsultarSATSimples() {
    chamadas << QStringLiteral("ConsultarSATSimples");
    ++sessao_;
    return respostaSATSimulada(sessao_, "08000", QStringLiteral("SAT em operação"));
}

QString SATSimulado::EnviarDadosVenda(const QString&, const QString& dadosVenda) {
    chamadas << QStringLiteral("EnviarDadosVenda");
    ++sessao_;
    if (dadosVenda.trimmed().isEmpty())
        return QStringLiteral("%1|06010|1999|Erro de validação do conteúdo.|||").arg(sessao_, 6, 10, QLatin1Char('0'));
    ++numeroCFe_;
    ultimaChave_ = QStringLiteral("3526120000000000000059000000001%1").arg(numeroCFe_, 13, 10, QLatin1Char('0'));
    return respostaCFeSimulada(sessao_, "06000", QStringLiteral("Emitido com sucesso + conteúdo notas."), numeroCFe_,
                               ultimaChave_);
}

QString SATSimulado::CancelarUltimaVenda(const QString&, const QString& chave, const QString&) {
    chamadas << QStringLiteral("CancelarUltimaVenda");
    ++sessao_;
    if (ultimaChave_.isEmpty() || chave != QStringLiteral("CFe") + ultimaChave_)
        return QStringLiteral("%1|07007|1999|Cupom não é o último emitido.|||").arg(sessao_, 6, 10, QLatin1Char('0'));
    ++numeroCFe_;
    const QString cancelamento = ultimaChave_;
    ultimaChave_.clear();
    return respostaCFeSimulada(sessao_, "07000", QStringLiteral("Cupom cancelado com sucesso + conteúdo CF-e-SAT "
                                                                "cancelado."),
                               numeroCFe_, cancelamento);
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
