#include "app/producao_programa.h"

#include "exchange/listas_retaguarda.h"
#include "food/producao/monitor_producao.h"
#include "food/producao/requisicoes_contas.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

// The back office's routing of products to production screens and printers.
QStringList rotasProducao() { return LocaisImpressaoProdutos(); }

}  // namespace

void MostreMonitorProducao(QWidget& principal) {
    static MonitorProducao monitor;
    monitor.spooler.CarregueProdutosProducao(rotasProducao());
    monitor.spooler.CalculeDiferencaRelogio();
    auto* janela = new TfrmProducao_Spooler(monitor);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(janela, &QObject::destroyed, &principal, [&principal] { principal.close(); });
    auto* ciclo = new QTimer(janela);
    ciclo->setInterval(2000);
    // Off while a cycle runs: a slow printer never stacks cycles.
    QObject::connect(ciclo, &QTimer::timeout, janela, [janela, ciclo] {
        ciclo->stop();
        janela->logica().Ciclo();
        janela->DesenhePagina();
        ciclo->start();
    });
    // After the main window has shown: the kitchen sees the monitor, the main window stays
    // below it, minimised.
    QTimer::singleShot(0, janela, [janela, &principal] {
        principal.showMinimized();
        janela->showMaximized();
        janela->raise();
        janela->activateWindow();
    });
    ciclo->start();
}

void InicieRequisicoesServidorImpressao(QWidget& principal) {
    static SpoolerProducao spooler;
    spooler.CalculeDiferencaRelogio();
    auto* ciclo = new QTimer(&principal);
    ciclo->setInterval(2000);
    // The routes come again every five minutes, so the back office's changes reach the kitchen.
    constexpr int CiclosRecarga = 150;
    QObject::connect(ciclo, &QTimer::timeout, &principal, [ciclo, n = 0]() mutable {
        ciclo->stop();
        if (n++ % CiclosRecarga == 0) spooler.CarregueProdutosProducao(rotasProducao());
        spooler.ImprimaRequisicoesCupons();
        spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        spooler.ImprimaCancelamentosCupons();
        spooler.ImprimaCancelamentosContas();
        ciclo->start();
    });
    ciclo->start();
}
