#include "dfe/sat/status_sat.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/sat/chamadas_sat.h"
#include "server/pdvserver/estado_servidor.h"
#include "server/pdvserver/sat_servidor.h"
#include "server/pdvserver/spooler_dfe.h"

#include <QDateTime>

#include <cstdlib>

QStringList SAT_CamposStatus(const QStringList& lista, int codigo) {
    QStringList campos(28, QString());
    for (int i : {0, 1, 3, 5}) campos[i] = QStringLiteral("(N/D)");
    campos[2] = QStringLiteral("ERRO AO LER STATUS (SAT_CHECKSTATUSEQUIPAMENTO)");
    for (int i = 7; i <= 13; ++i) campos[i] = QStringLiteral("SEM CONEXÃO C/ SAT");
    // In operation the list is the whole status; otherwise only ConsultarSAT's five fields.
    const int recebidos = codigo == 10000 ? 28 : 5;
    for (int i = 0; i < recebidos && i < lista.size(); ++i) campos[i] = lista[i];
    return campos;
}

QString SAT_TextoEstadoOperacao(const QString& campo, const QString& anterior) {
    if (campo.trimmed().isEmpty()) return QStringLiteral("(N/D)");
    switch (campo.trimmed().toInt()) {
    case 0: return QStringLiteral("DESBLOQUEADO");
    case 1: return QStringLiteral("BLOQUEIO SEFAZ");
    case 2: return QStringLiteral("BLOQUEIO CONTRIBUINTE");
    case 3: return QStringLiteral("BLOQUEIO AUTÔNOMO");
    case 4: return QStringLiteral("BLOQUEIO PARA DESATIVAÇÃO");
    default: return anterior;
    }
}

int SAT_QuantidadePendente(const QString& primeira, const QString& ultima) {
    const int p = primeira.mid(31, 6).toInt(), u = ultima.mid(31, 6).toInt();
    int quantidade = std::abs(u - p);
    if (p != 0 && u != 0) ++quantidade;
    return quantidade;
}

void SAT_NivelBateria(const QString& nivel, int& percentual, QString& cor) {
    const QString n = nivel.trimmed().toUpper();
    if (n.startsWith(QLatin1String("ALT"))) {
        percentual = 100;
        cor = QStringLiteral("lime");
    } else if (n.startsWith(QLatin1String("BAI"))) {
        percentual = 30;
        cor = QStringLiteral("red");
    } else {
        percentual = 60;
        cor = QStringLiteral("yellow");
    }
}

namespace {

// The device's clock against the computer's: marked beyond a minute; beyond five minutes the
// computer's clock is the one the operator must correct.
void confiraRelogioSAT(EstadoSAT& sat, const QString& campo) {
    sat.Relogio = SAT_FormateDataHora(campo);
    const QDateTime dispositivo = QDateTime::fromString(sat.Relogio, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDateTime agora = relogio().agora();
    const qint64 diferenca = dispositivo.isValid() ? std::llabs(dispositivo.secsTo(agora)) : 0;
    sat.RelogioDivergente = diferenca > 60;
    if (diferenca > 300)
        MostreErroTitulo(QStringLiteral("CORRIJA A DATA E HORA DO COMPUTADOR"),
                         QStringLiteral("A data e hora do computador (") +
                             agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                             QStringLiteral(") diferem das do equipamento SAT (") + sat.Relogio + QStringLiteral(")."));
}

}  // namespace

void SAT_AtualizeStatusServidor(EstadoSAT& sat) {
    QStringList lista;
    const int codigo = SAT_ConsultarSAT(lista);
    const QStringList c = SAT_CamposStatus(lista, codigo);
    sat.DataHoraUltimoStatus = relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    SAT_NivelBateria(c[14], sat.Bateria, sat.CorBateria);
    sat.Relogio.clear();
    sat.RelogioDivergente = false;
    if (!c[17].trimmed().isEmpty()) confiraRelogioSAT(sat, c[17]);
    if (codigo == 10000 && !c[5].trimmed().isEmpty()) sat.Serie = c[5].left(50);
    sat.IP = codigo == 10000 ? c[7] : QString();
    sat.VersaoLayout = c[19];
    sat.EstadoOperacaoMsg = SAT_TextoEstadoOperacao(c[27], sat.EstadoOperacaoMsg);
    sat.EstadoOperacao = c[27].trimmed().toInt();
    sat.QdeCFePendente = SAT_QuantidadePendente(c[21], c[22]);
}

QStringList SAT_DiagnosticoEquipamento() {
    QStringList lista;
    const int codigo = SAT_ConsultarSAT(lista);
    MostreMensagem(QString::number(codigo));
    QStringList linhas{QStringLiteral("CFG_DFe_NomeSpooler=") + estadoServidor().MaquinaSpoolerSAT};
    switch (DFe_FabricanteSATDoCodigo(estadoServidor().FabricanteSAT)) {
    case 0: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=DIMEP"); break;
    case 1: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=TANCA"); break;
    case 9: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=EMULADOR"); break;
    default: break;
    }
    linhas << QStringLiteral("CFG_DFe_SAT_CodigoDeAtivacao=") + SAT_CodigoMascarado(CodigoAtivacaoSAT()) << QStringLiteral(" ")
           << QStringLiteral("SAT_CheckStatusEquipamento:");
    while (!lista.isEmpty() && lista.last().isEmpty()) lista.removeLast();
    linhas << lista;
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, QStringLiteral("SAT_CHECKSTATUS_EQUIPAMENTO.TXT")), linhas);
    return linhas;
}
