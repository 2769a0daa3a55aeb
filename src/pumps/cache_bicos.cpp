#include "pumps/cache_bicos.h"

#include "registry/nozzles/bicos.h"

CacheBicos& cacheBicos() {
    static CacheBicos cache;
    return cache;
}

void CacheBicos::BICOS_CarregueListas() {
    for (QStringList* l : {&BicosNumero, &BicosHexa, &BicosCodigo, &BicosIDBomba, &BicosTanqueLMC, &BicosSemAutomacao})
        l->clear();
    QList<RegBico> registros;
    if (!ListeRegistrosBicos(registros)) return;
    for (const RegBico& b : registros) {
        if (b.leia<"DELETED">()) continue;
        const QString numero = QString::number(b.leia<"CodigoVenda">());
        const QString hexa = b.leia<"Hexa">();
        BicosNumero << numero;
        BicosHexa << hexa;
        BicosCodigo << QString::number(b.leia<"INDEXFIELD">());
        BicosIDBomba << b.leia<"IDBomba">();
        BicosTanqueLMC << QString::number(b.leia<"TanqueLMC">());
        if (hexa.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0) BicosSemAutomacao << numero;
    }
}

QString CacheBicos::procure(const QStringList& chaves, const QString& chave, const QStringList& valores,
                            const QString& nenhum) {
    for (qsizetype i = 0; i < chaves.size(); ++i)
        if (chaves[i].compare(chave, Qt::CaseInsensitive) == 0) return valores.value(i, nenhum);
    return nenhum;
}

QString CacheBicos::BICOS_ReturnHexa(int32_t bico) const {
    return procure(BicosNumero, QString::number(bico), BicosHexa, QStringLiteral("ND"));
}

int32_t CacheBicos::BICOS_ReturnCodigoByHexa(const QString& hexa) const {
    return procure(BicosHexa, hexa, BicosCodigo, QStringLiteral("0")).toInt();
}

QString CacheBicos::BICOS_ReturnIDBomba(int32_t bico) const {
    return procure(BicosNumero, QString::number(bico), BicosIDBomba, QStringLiteral("ND"));
}

QString CacheBicos::BICOS_ReturnTanqueLMC(int32_t bico) const {
    return procure(BicosNumero, QString::number(bico), BicosTanqueLMC, QStringLiteral("ND"));
}

int32_t CacheBicos::BICOS_ReturnBicoByHexa(const QString& hexa) const {
    return procure(BicosHexa, hexa, BicosNumero, QStringLiteral("0")).toInt();
}
