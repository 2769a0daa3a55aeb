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
// A missing note has none; one that is there and cannot be read is a failure, so that no rewrite
// drops the other sales' lines.
bool linhas(const QString& arquivo, QStringList& r) {
    r.clear();
    QStringList lidas;
    switch (LeiaArquivoTexto(arquivo, lidas)) {
    case LeituraArquivo::Ok: break;
    case LeituraArquivo::Inexistente: return true;
    case LeituraArquivo::NaoAbre:
    case LeituraArquivo::NaoLe:
        frmMain().SystemLog(QStringLiteral("BeBlue: não foi possível ler ") + arquivo);
        return false;
    }
    for (const QString& l : lidas)
        if (l.count(u'|') == 3 && !l.section(u'|', 0, 0).trimmed().isEmpty()) r << l.trimmed();
    return true;
}

bool grave(const QStringList& l) {
    QDir().mkpath(frmMain().PastaPDV);
    if (l.isEmpty()) return QFile::remove(arquivoNota()) || !QFile::exists(arquivoNota());
    return SubstituaArquivo(arquivoNota(), Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

bool semVenda(const QString& saleId, QStringList& l) {
    if (!linhas(arquivoNota(), l)) return false;
    l.removeIf([&](const QString& x) { return x.section(u'|', 0, 0) == saleId; });
    return true;
}

}  // namespace

bool AnoteCPFsVendaBeBlue(const QString& saleId, const CPFsVendaBeBlue& cpfs) {
    const QString id = saleId.trimmed();
    if (id.isEmpty()) return false;
    QStringList l;
    if (!semVenda(id, l)) return false;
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
    for (const QString& a : arquivos) {
        QStringList lidas;
        linhas(a, lidas);
        for (const QString& l : lidas) {
            if (l.section(u'|', 0, 0) != id) continue;
            cpfs.cliente = l.section(u'|', 1, 1);
            cpfs.vendedor = l.section(u'|', 2, 2);
            cpfs.vendaAberta = l.section(u'|', 3, 3).toInt();
            return true;
        }
    }
    return false;
}

void EsquecaCPFsVendaBeBlue(const QString& saleId) {
    const QString id = saleId.trimmed();
    if (id.isEmpty()) return;
    QStringList antes, depois;
    if (!linhas(arquivoNota(), antes) || !semVenda(id, depois)) return;
    if (depois.size() != antes.size()) grave(depois);
}
