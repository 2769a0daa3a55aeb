#include "payment/tef/arquivo_controle_tef.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"

namespace {

QString terminal() { return IntToStrZeros(3, frmMain().NumeroPDV); }

QString diaESegundos() {
    const QTime agora = relogio().agora().time();
    return IntToStrZeros(6, ReturnDiaSerialHoje()) + '-' + IntToStrZeros(5, agora.msecsSinceStartOfDay() / 1000);
}

}  // namespace

QString BaseControleVenda(int32_t documento, int32_t formaPagamento) {
    return terminal() + '-' + IntToStrZeros(8, documento) + '-' + QString::number(formaPagamento) + '-' + diaESegundos();
}

QString BaseControleCheque() { return terminal() + QStringLiteral("-00000000-0-") + diaESegundos(); }

QString BaseControleAdministrativa() { return terminal() + QStringLiteral("-ADM-") + diaESegundos(); }

bool ControleDesteTerminal(const QString& nome) { return nome.startsWith(terminal() + '-'); }

QString CampoControle(const QStringList& linhas, const QString& prefixo) {
    for (const QString& l : linhas) {
        if (!l.startsWith(prefixo, Qt::CaseInsensitive)) continue;
        const QString linha = UpperCaseAcentuado(l);
        const int doisPontos = int(linha.indexOf(':'));
        return doisPontos < 0 ? QString() : linha.mid(doisPontos + 1).trimmed();
    }
    return {};
}

bool TemCampoControle(const QStringList& linhas, const QString& prefixo) {
    for (const QString& l : linhas)
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) return true;
    return false;
}

QString DadosCartaoControle(const QStringList& linhas) {
    QStringList campos;
    for (const char* campo : {"135:", "134:", "136:", "100:"}) campos << CampoControle(linhas, QString::fromLatin1(campo));
    return JunteCamposDelimitados(DelimitadorCampos, campos);
}

QString TextoComprovanteControle(const QStringList& linhas, const QString& campo) {
    for (const QString& l : linhas)
        if (l.startsWith(campo + ':', Qt::CaseInsensitive)) return UpperCaseAcentuado(l.mid(4));
    return {};
}
