#include "common/costuras.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"

#include <QMutex>
#include <QSet>

namespace {
bool usadaAgora(const Costura& c) { return !c.usada || c.usada(); }
}  // namespace

QStringList CosturasVazias(const TabelaCosturas& tabela) {
    QStringList vazias;
    for (const Costura& c : tabela)
        if (c.construida && usadaAgora(c) && !(c.preenchida && c.preenchida()))
            vazias << c.funcionalidade + QStringLiteral(" (") + c.nome + QLatin1Char(')');
    return vazias;
}

QStringList CosturasNaoConstruidas(const TabelaCosturas& tabela) {
    QStringList lista;
    for (const Costura& c : tabela)
        if (!c.construida) lista << c.funcionalidade + QStringLiteral(" (") + c.nome + QLatin1Char(')');
    return lista;
}

bool RegistreFuncionalidadeAusente(const QString& funcionalidade) {
    static QMutex trava;
    static QSet<QString> registradas;
    {
        QMutexLocker l(&trava);
        if (registradas.contains(funcionalidade)) return false;
        registradas.insert(funcionalidade);
    }
    if (!frmMain().PastaLog.isEmpty())
        anexeLinha(caminho(frmMain().PastaLog, QStringLiteral("FUNCIONALIDADES AUSENTES.LOG")),
                   funcionalidade + QStringLiteral(": não está nesta versão do PDV"));
    return true;
}

void AviseFuncionalidadeAusente(const QString& funcionalidade) {
    if (RegistreFuncionalidadeAusente(funcionalidade)) MostreMensagem(MensagemModuloIndisponivel(funcionalidade));
}
