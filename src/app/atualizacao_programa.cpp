#include "app/atualizacao_programa.h"

#include "cash/fechamento/servicos_fechamento.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/costuras.h"
#include "common/estado.h"
#include "common/processos.h"
#include "exchange/servicos_atualizacao.h"

#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

const QString SecaoProgramas = QStringLiteral("Atualizacao de Dados - Programas");

QString descrevaResultado(int resultado) {
    switch (resultado) {
    case ProcessoNaoIniciado: return QStringLiteral("não foi iniciado");
    case ProcessoTempoEsgotado: return QStringLiteral("excedeu o tempo limite e foi encerrado");
    case ProcessoInterrompido: return QStringLiteral("foi interrompido");
    default: return QStringLiteral("terminou com o código %1").arg(resultado);
    }
}

void logue(const QString& programa, int resultado) {
    frmMain().SystemLog(QStringLiteral("Programa da atualização de dados %1 %2").arg(programa, descrevaResultado(resultado)));
}

}  // namespace

QList<ResultadoProgramaAtualizacao> ExecutarProgramasAtualizacaoDados() {
    QList<ResultadoProgramaAtualizacao> resultados;
    QStringList config;
    if (!CarregueConfigINI(config)) return resultados;
    for (int n = 1; n <= 9; ++n) {
        const auto chave = [n](const char* nome) { return QString::fromLatin1(nome) + QString::number(n); };
        const QString programa = LeiaINIOriginal(SecaoProgramas, chave("Programa"), config).trimmed();
        if (programa.isEmpty()) continue;
        const QStringList argumentos = QProcess::splitCommand(LeiaINIOriginal(SecaoProgramas, chave("Argumentos"), config));
        bool ok = false;
        int segundos = LeiaINI(SecaoProgramas, chave("TempoLimite"), config).trimmed().toInt(&ok);
        if (!ok || segundos < 1) segundos = 60;
        segundos = std::min(segundos, 3600);
        ResultadoProgramaAtualizacao r;
        r.programa = programa;
        r.aguardado = LeiaINI(SecaoProgramas, chave("Aguardar"), config).trimmed() == QLatin1String("S");
        if (r.aguardado) {
            r.resultado = ExecuteEAguarde(programa, argumentos, segundos * 1000);
            logue(programa, r.resultado);
        } else if (!ExecuteComLimite(programa, argumentos, segundos * 1000,
                                     [programa](int resultado) { logue(programa, resultado); })) {
            r.resultado = ProcessoNaoIniciado;
            logue(programa, r.resultado);
        }
        resultados << r;
    }
    return resultados;
}

void AplicarPadroesVarnel() {
    const EstadoMain& e = frmMain();
    if (!configFechamento().CartaoDistribuidor) return;
    if (QFileInfo::exists(encontreArquivo(e.PastaPrograma, QStringLiteral("DEFAULT_VARNEL.OFF")))) return;
    // No setting of the distributor's fixed set is known to this version: the station is told in
    // the log rather than given settings nobody asked for.
    RegistreFuncionalidadeAusente(QString::fromUtf8("Atualização de dados: padrões da distribuidora Varnel"));
}

void InstaleCosturasAtualizacaoDados() {
    ServicosAtualizacao& s = servicosAtualizacao();
    s.ExecutarProgramasAtualizacaoDados = [] { ExecutarProgramasAtualizacaoDados(); };
    s.AplicarPadroesVarnel = [] { AplicarPadroesVarnel(); };
}
