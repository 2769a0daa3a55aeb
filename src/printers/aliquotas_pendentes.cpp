#include "printers/aliquotas_pendentes.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/impfiscal.h"

#include <QFile>

int ProgrameAliquotasPendentes(uint16_t porta) {
    const QString arquivo = encontreArquivo(frmMain().PastaPDV, QStringLiteral("ALIQUOTAS.ADD"));
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas)) return 0;
    QStringList restantes;
    int programadas = 0;
    for (const QString& linha : std::as_const(linhas)) {
        const QString l = linha.trimmed();
        const qsizetype ponto = l.lastIndexOf(QLatin1Char('.'));
        if (ponto <= 0) continue;
        const Valor taxa = TextoToValor(l.left(ponto));
        if (taxa <= Valor()) continue;
        const bool iss = l.mid(ponto + 1) == QLatin1String("1");
        const QString texto = ValorToTexto(taxa);
        QString indice;
        ImpFiscal_IndiceAliquota(porta, texto, iss, indice);
        if (TextoToInteiro(indice) > 0) continue;
        QString retorno;
        if (ImpFiscal_ProgramaAliquota(porta, texto, iss, retorno) == 0) ++programadas;
        else restantes << l;
    }
    if (programadas > 0) {
        QString retorno;
        ImpFiscal_LeAliquotas(porta, retorno);
    }
    if (restantes.isEmpty()) QFile::remove(arquivo);
    else if (restantes.size() != linhas.size()) {
        QByteArray bytes;
        for (const QString& l : std::as_const(restantes)) bytes += Codec::paraWin1252(l) + "\r\n";
        SubstituaArquivo(arquivo, bytes);
    }
    return programadas;
}
