#include "dfe/sat/status_sat.h"

#include "dfe/sat/chamadas_sat.h"
#include "server/pdvserver/spooler_dfe.h"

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

void SAT_AtualizeStatusServidor(EstadoSAT& sat) {
    QStringList lista;
    const int codigo = SAT_ConsultarSAT(lista);
    const QStringList c = SAT_CamposStatus(lista, codigo);
    if (codigo == 10000 && !c[5].trimmed().isEmpty()) sat.Serie = c[5].left(50);
    sat.IP = codigo == 10000 ? c[7] : QString();
    sat.VersaoLayout = c[19];
    sat.EstadoOperacaoMsg = SAT_TextoEstadoOperacao(c[27], sat.EstadoOperacaoMsg);
    sat.EstadoOperacao = c[27].trimmed().toInt();
    sat.QdeCFePendente = SAT_QuantidadePendente(c[21], c[22]);
}
