#include "partners/exports/destino_exportacao.h"

#include "common/arquivos.h"
#include "common/copia_arquivo.h"
#include "common/mensagens.h"

#include <QFileInfo>

namespace {

QChar unidadeDisquete(const QString& destino) {
    const QChar letra = destino.isEmpty() ? QChar() : destino.at(0).toUpper();
    return letra == u'A' || letra == u'B' ? letra : QChar();
}

}  // namespace

bool AguardeDestinoExportacao(QString& destino, bool avisoAbortado) {
    destino = IncluaBarraFinal(destino.trimmed());
    const QChar letra = unidadeDisquete(destino);
    if (!letra.isNull()) {
        destino = QString(letra) + QStringLiteral(":\\");
        while (!UnidadeDisponivel(letra) || !PastaExiste(destino)) {
            if (MostreDialogoMensagem(QStringLiteral("Disco no drive"),
                                      QStringLiteral("Insira um disco vazio no drive ") + letra +
                                          QStringLiteral(": e clique em OK quando pronto"),
                                      mtCustom, 0, mrOk, mbOK | mbCancel) != mrOk) {
                if (avisoAbortado) MostreMensagem(QStringLiteral("Exportação abortada"));
                return false;
            }
        }
        return true;
    }
    while (!PastaExiste(destino)) {
        if (MostreDialogoMensagem(QStringLiteral("Destino não encontrado"),
                                  QStringLiteral("Pasta de destino não encontrada!\rVerifique as conexões e clique em OK quando pronto."),
                                  mtCustom, 0, mrOk, mbOK | mbCancel) != mrOk)
            return false;
    }
    return true;
}

bool CopieParaDestinoExportacao(const QString& arquivo, const QString& destino) {
    const QString nome = QFileInfo(arquivo).fileName();
    if (CopieArquivoSeNovo(arquivo, destino + nome)) return true;
    MostreMensagem(QStringLiteral("Erro ao salvar arquivo ") + nome +
                   QStringLiteral(" na pasta destino!\rTecle ENTER para prosseguir."));
    return false;
}
