#include "payment/tef/confirmadas_tef.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/estado.h"

#include <QFile>

QStringList LeiaConfirmadasTEF(const QString& arquivo) {
    QFile f(encontreArquivo(arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.read(1024 * 1024)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

bool RegistreConfirmadaTEF(const QString& arquivo, const QString& linha) {
    if (linha.isEmpty()) return true;
    QStringList lista = LeiaConfirmadasTEF(arquivo);
    lista.removeAll(linha);
    lista << linha;
    while (lista.size() > ConfirmadasGuardadasTEF) lista.removeFirst();
    QString erro;
    if (SubstituaArquivo(arquivo, lista.join(QStringLiteral("\r\n")).toLatin1() + "\r\n", &erro)) return true;
    frmMain().SystemLog(QStringLiteral("Erro ao gravar a lista de transações TEF confirmadas ") + arquivo +
                        QStringLiteral(": ") + erro);
    return false;
}
