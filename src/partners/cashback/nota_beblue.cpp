#include "partners/cashback/nota_beblue.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "coupon/venda_aberta.h"

#include <QDir>
#include <QStringList>

namespace {

QString arquivoNota() {
    return caminho(frmMain().PastaPDV, QStringLiteral("BEBLUE_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

// The lines "sale id|customer CPF|seller CPF|open sale" of a note; those that do not fit are left out.
QStringList linhas(const QString& arquivo) {
    QStringList lidas, r;
    if (!CarregueArquivoTexto(arquivo, lidas)) return r;
    for (const QString& l : lidas)
        if (l.count(u'|') == 3 && !l.section(u'|', 0, 0).trimmed().isEmpty()) r << l.trimmed();
    return r;
}

bool grave(const QStringList& l) {
    QDir().mkpath(frmMain().PastaPDV);
    if (l.isEmpty()) return QFile::remove(arquivoNota()) || !QFile::exists(arquivoNota());
    return SubstituaArquivo(arquivoNota(), Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QStringList semVenda(const QString& saleId) {
    QStringList l = linhas(arquivoNota());
    l.removeIf([&](const QString& x) { return x.section(u'|', 0, 0) == saleId; });
    return l;
}

}  // namespace

bool AnoteCPFsVendaBeBlue(const QString& saleId, const CPFsVendaBeBlue& cpfs) {
    const QString id = saleId.trimmed();
    if (id.isEmpty()) return false;
    QStringList l = semVenda(id);
    l << id + u'|' + cpfs.cliente.trimmed() + u'|' + cpfs.vendedor.trimmed() + u'|' +
             QString::number(IdentificadorVendaAberta());
    return grave(l);
}

bool LeiaCPFsVendaBeBlue(const QString& saleId, CPFsVendaBeBlue& cpfs) {
    const QString id = saleId.trimmed();
    if (id.isEmpty()) return false;
    // This till's note first, then the other tills' of the same folder.
    QStringList arquivos{arquivoNota()};
    for (const QFileInfo& f : QDir(frmMain().PastaPDV).entryInfoList({QStringLiteral("BEBLUE_*.PND")}, QDir::Files))
        if (f.absoluteFilePath() != QFileInfo(arquivoNota()).absoluteFilePath()) arquivos << f.absoluteFilePath();
    for (const QString& a : arquivos)
        for (const QString& l : linhas(a)) {
            if (l.section(u'|', 0, 0) != id) continue;
            cpfs.cliente = l.section(u'|', 1, 1);
            cpfs.vendedor = l.section(u'|', 2, 2);
            cpfs.vendaAberta = l.section(u'|', 3, 3).toInt();
            return true;
        }
    return false;
}

void EsquecaCPFsVendaBeBlue(const QString& saleId) {
    const QString id = saleId.trimmed();
    if (id.isEmpty()) return;
    const QStringList antes = linhas(arquivoNota());
    const QStringList depois = semVenda(id);
    if (depois.size() != antes.size()) grave(depois);
}
