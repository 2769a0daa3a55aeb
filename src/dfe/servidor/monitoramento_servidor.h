#pragma once
// The PDV server's monitoring report: which machine and versions run, the station it serves,
// whether it issues in NFC-e contingency, this spooler's documents waiting in contingency or
// time-out (with the first of each) and the last one it issued, as KEY=VALUE lines joined with
// CR LF. Posted to the maker's monitoring service without holding the server's pass: the post
// runs in the background and gives up after a few seconds.
#include <QString>

#include <functional>

// What the server's window shows that the report carries, and the station's identification.
struct DadosMonitoramento {
    QString UpTime;                 // the start-time label
    QString TempoMedioEmissaoDica;  // the hint of the on-line queue's average emission time
    QString VersaoAutomacao, VersaoPemuGas;
    QString CodigoClientePemu, RegiaoClientePemu, CarteiraSuporte;
    bool OperandoEmContingencia = false;
    QString ContingenciaDesde, ContingenciaMotivo;
};

// The report's text; false outside the electronic-document modes or when a read failed.
bool MonteRelatorioMonitoramento(const DadosMonitoramento& dados, QString& texto);
// Builds the report, appends it to SERVER_CLOUD_MONITOR.LOG of the current folder when that
// file exists, and hands it to the post; false when no report was built.
bool EnvieMonitoramentoServidor(const DadosMonitoramento& dados);

// The post of a report (url, text). By default a background HTTP post with a short time-out to
// the monitoring host CONFIG.INI names ("PDV Server", "HostMonitoramento", with its port when
// not 8088); no host, no post. An installed post gets an empty url when no host is named.
using PostMonitoramento = std::function<void(const QString& url, const QString& texto)>;
void instalePostMonitoramento(PostMonitoramento post);
QString UrlMonitoramento(const QString& host);
