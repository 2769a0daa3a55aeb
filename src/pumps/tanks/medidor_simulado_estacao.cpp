#include "pumps/tanks/medidor_simulado_estacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/valores.h"
#include "pumps/modulo_simulado.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/listas_bicos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <memory>
#include <utility>

namespace {

std::unique_ptr<QProcess>& processoMedidor() {
    static std::unique_ptr<QProcess> p;
    return p;
}

}  // namespace

QString PastaMedidorSimulado() { return caminho(frmMain().PastaDados, QStringLiteral("MEDIDOR_SIMULADO/")); }

bool GraveTanquesMedidorSimulado(const QString& pasta) {
    QStringList bicos;
    ListeBicos(bicos, false);
    QMap<int32_t, QStringList> codigos;
    for (const QString& linha : std::as_const(bicos)) {
        QStringList c;
        SepareCampos(DelimitadorCampos, linha, c);
        const int32_t t = TextoToInteiro(c.value(0));
        if (t > 0 && t < 100) codigos[t] << c.value(6).trimmed().toUpper();
    }
    QStringList linhas;
    for (auto it = codigos.cbegin(); it != codigos.cend(); ++it) {
        Valor capacidade = ReturnCapacidadeTanque_ByTanqueLMC(it.key());
        if (capacidade <= Valor()) capacidade = Valor::deInteiro(30000);
        // Two thirds full: room for a delivery.
        const Valor volume = Valor::deBruto(capacidade.bruto() / 3 * 2);
        linhas << QString::number(it.key()) + QLatin1Char('|') + ValorToTexto3Dec(volume) + QLatin1Char('|') +
                      ValorToTexto3Dec(capacidade) + QLatin1Char('|') + it.value().join(QLatin1Char(','));
    }
    QDir().mkpath(pasta);
    return !linhas.isEmpty() && SaveFileFromStringList(caminho(pasta, QStringLiteral("TANQUES.TXT")), linhas);
}

bool IniciarMedidorSimulado(const QString& programa) {
    ConfigMedidor& c = configMedidor();
    if (!c.Ativa || !c.Simulador) return true;
    const QString pasta = PastaMedidorSimulado();
    QDir().mkpath(pasta);
    if (!QFile::exists(caminho(pasta, QStringLiteral("TANQUES.TXT"))) && !GraveTanquesMedidorSimulado(pasta)) return false;
    // The till and the station's PDV server each start their own module over the same tanks.
    const QString nomePorta = frmMain().ModoServidor ? QStringLiteral("PORTA_SERVIDOR.TXT") : QStringLiteral("PORTA.TXT");
    const QString porta = caminho(pasta, nomePorta);
    QFile::remove(porta);
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(!programa.isEmpty() ? programa
                                      : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-medidor-simulado")));
    p->setArguments({QStringLiteral("--pasta"), pasta, QStringLiteral("--porta"), QStringLiteral("0"),
                     QStringLiteral("--arquivo-porta"), nomePorta, QStringLiteral("--abastecimentos"),
                     caminho(PastaModuloAutomacaoSimulado(), QStringLiteral("DIARIO.TXT"))});
    p->start();
    if (!p->waitForStarted(5000)) return false;
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(porta) && espera.elapsed() < 10000 && p->state() == QProcess::Running) AguardeMilissegundos(20);
    QStringList linhas;
    if (!CarregueArquivoTexto(porta, linhas) || TextoToInteiro(linhas.value(0)) <= 0) return false;
    // The module of ours listens where the system put it, on this machine.
    c.Endereco = QStringLiteral("127.0.0.1");
    c.Porta = TextoToInteiro(linhas.value(0));
    processoMedidor() = std::move(p);
    return true;
}

void PararMedidorSimulado() {
    std::unique_ptr<QProcess>& p = processoMedidor();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}

bool CrieMedidorDemo(const QString& pastaEstacao) {
    const QString config = caminho(pastaEstacao, QStringLiteral("CONFIG.INI"));
    // The module of ours takes a port the system gives it at each start; the link follows it.
    for (const auto& [chave, valor] : {std::pair{"Conexao ativa", "S"}, std::pair{"Endereco do servidor", "127.0.0.1"},
                                       std::pair{"Porta TCP", "7000"}, std::pair{"Simulador", "S"},
                                       std::pair{"Exibir estoque na tela PDV", "S"},
                                       std::pair{"Ler estoques ao fechar caixa", "S"}})
        if (!GraveChaveINI(config, QString::fromLatin1(SecaoMedidor), QString::fromUtf8(chave), QString::fromLatin1(valor)))
            return false;
    return true;
}
