#include "app/programa.h"
#include "partners/fidelidade/envio_crm.h"

#include "app/aberturas_funcionarios.h"
#include "app/costuras_programa.h"
#include "app/frmmain.h"
#include "app/menu_principal.h"
#include "app/instancia_unica.h"
#include "app/parametros.h"
#include "pdvserver/servidor_programa.h"
#include "app/sinais.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/parada.h"
#include "data/servidor_estacao.h"
#include "dfe/formularios/dependencias_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/nfce/gerador_nfce.h"
#include "dfe/spooler/config_spooler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <clocale>
#include <optional>
#include <cstdio>

void ConfigureAplicacao(QApplication& app) {
    app.setApplicationName(QStringLiteral("pdv"));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

int ExecutePDV(const QStringList& argumentos, bool semTela) {
    QString estacao;
    QStringList switches;
    // The start-up test's run: the whole start-up of the mode, then the empty hooks on the
    // standard output and the end.
    bool soCosturas = false;
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--verifique-costuras")) {
            soCosturas = true;
            continue;
        }
        // Switches are written as on the stations' other systems ("/PV", "/ECF:11"); a path that
        // names a folder is the station, even when it starts with "/".
        const bool ehSwitch = a.startsWith('/') && !a.section(':', 0, 0).mid(1).contains('/') && !QDir(a).exists();
        if (ehSwitch) switches << a;
        else if (estacao.isEmpty()) estacao = a;
    }
    if (estacao.isEmpty()) estacao = QDir::currentPath();
    if (!QDir(estacao).exists()) {
        std::fprintf(stderr, "pdv: station folder not found: %s\n", qPrintable(estacao));
        return 1;
    }

    // The station's own engine and database server before anything opens a database
    // (data/servidor_estacao.h).
    UseServidorDaEstacao(estacao);
    const ParametrosInicio parametros = LeiaParametros(switches);
    if (semTela) {
        // The station's parameters file may choose the mode too.
        QString arquivo;
        if (QFile f(encontreArquivo(estacao, QString::fromLatin1(ArquivoParametros))); f.open(QIODevice::ReadOnly))
            arquivo = Codec::deWin1252(f.readAll());
        const ParametrosInicio modo = LeiaParametros(SwitchesDoArquivo(arquivo) + switches);
        std::fprintf(stderr, "No display found: %s runs offscreen (set DISPLAY to see its window).\n",
                     NomeProgramaDoModo(modo.modo));
    }
    const QString papel = PapelInstancia(parametros);
    InstanciaUnica instancia(estacao, papel);
    // A server has no window to bring forward: the second start says which one runs, and where.
    if (!instancia.primeira(!PapelDeServidor(parametros))) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(TextoInstanciaEmExecucao(parametros, instancia.processoDaOutra(), estacao)));
        return 0;
    }

    frmMain().VersaoSistema = QStringLiteral(PDV_VERSAO);
    InstaleDialogosFuncionarios();
    TfrmMain principal;
    QObject::connect(&instancia, &InstanciaUnica::ativacaoPedida, &principal, [&principal] {
        principal.showNormal();
        principal.raise();
        principal.activateWindow();
    });
    // Before the start-up: its boxes, too, answer a stop of the program.
    EncerreComSinaisDoSistema(&principal);
    const ResultadoInicio inicio = principal.Inicie(estacao, switches);
    int saida = inicio.saida;
    if (inicio.continuar && !ParadaSolicitada()) {
        // The back office's document options: certificate, environment, CSC, secure invoice.
        if (frmMain().ModoDFe()) {
            // Without the NF-e/NFC-e components no document could be built: the program ends.
            if (!frmMain().ModoSAT() && !VerifiqueDependenciasDFE()) {
                principal.FinalizeSistema();
                return 1;
            }
            CarregueOpcoesDFe();
            AdoteEscalaJanelasTeste();
            InstaleGeradorNFCe();
            InstaleTextosNFCe();
            if (frmMain().ModoSAT()) InstaleSAT(false);
        }
        // The hooks are checked once every install of the mode is done; a value ends the run
        // there (the check-only run).
        const auto verifique = [soCosturas]() -> std::optional<int> {
            const QStringList vazias = VerifiqueCosturas();
            if (!soCosturas) return std::nullopt;
            for (const QString& v : vazias) std::printf("VAZIA: %s\n", v.toUtf8().constData());
            std::fflush(stdout);
            return vazias.isEmpty() ? 0 : 3;
        };
        // The SQL server installs its own hooks when it builds its window, and checks them then.
        const bool servidorSQL = principal.parametros().modo == ModoOperacao::ServidorSQL;
        if (!servidorSQL) {
            if (const std::optional<int> fim = verifique()) {
                principal.FinalizeSistema();
                return *fim;
            }
        }
        // The SQL server's window is its console: the main form stays out of sight.
        if (!servidorSQL) principal.show();
        // A till sells from its first screen on: the sales screen opens as the menu would open it.
        if (principal.parametros().modo == ModoOperacao::Normal)
            for (const EntradaMenu& entrada : EntradasMenu())
                if (entrada.modulo == QLatin1String("Vendas")) principal.AbraEntrada(entrada);
        if (servidorSQL) saida = ExecuteServidorSQL(principal, verifique);
        else saida = QApplication::exec();
    }
    // A loyalty posting run stops after the transaction it is posting.
    EncerreEnvioCRM();
    principal.FinalizeSistema();
    return ParadaSolicitada() ? 0 : saida;
}
