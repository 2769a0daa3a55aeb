#include "dfe/sat/demo_sat.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

bool CrieSATDemo(const QString& pastaEstacao) {
    const QString dados = caminho(pastaEstacao, "DATA");
    const QString spooler = caminho(dados, "WC6169071.PEMU"), opcoes = caminho(dados, "WC6169072.PEMU");
    if (QFile::exists(spooler) && QFile::exists(opcoes)) return true;
    namespace K = ConstantesVerificacao;
    // A code and a signature of this station's own: none is built into the program.
    QRandomGenerator& sorte = *QRandomGenerator::system();
    QString codigo;
    for (int i = 0; i < 8; ++i) codigo += QChar(u'A' + sorte.bounded(26));
    QByteArray assinatura(258, Qt::Uninitialized);
    for (char& c : assinatura) c = char(sorte.bounded(256));
    const QString pastaSAT = comBarra(caminho(dados, "SAT_SIMULADO"));
    if (!QDir().mkpath(pastaSAT)) return false;
    {
        QSettings estado(pastaSAT + QStringLiteral("ESTADO.INI"), QSettings::IniFormat);
        estado.setValue(QStringLiteral("CodigoAtivacao"), codigo);
        estado.sync();
        if (estado.status() != QSettings::NoError) return false;
    }
    // Field 4 is the maker's code: 98, the emulator.
    const QString registro = JunteCamposDelimitadosLista(
        DelimitadorCampos, {QString::fromLatin1(MaquinaSATDemo), QString(), codigo, QString(), QStringLiteral("98")});
    return SalveListaComControle({QStringLiteral("SPOOLER=") + registro}, spooler, K::ListaFiscalP1, K::ListaFiscalP2) &&
           SalveListaComControle({QStringLiteral("SIGNAC=") +
                                  JunteCamposDelimitadosLista(DelimitadorCampos,
                                                              {QString::fromLatin1(assinatura.toBase64()), QString(),
                                                               QString(), QString(), QString()})},
                                 opcoes, K::ListaFiscalP1, K::ListaFiscalP2);
}
