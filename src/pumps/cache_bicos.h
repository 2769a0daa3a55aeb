#pragma once
// The nozzle cache: the number a nozzle has at the till, its automation address ("Hexa"), its
// record code, its pump and its LMC tank, as parallel lists loaded once from BICOS.DAT (at start
// and after each master-data update), with the lookups fuel sales, the pump panel and the
// automation commands use to translate between them.
#include <QString>
#include <QStringList>

#include <cstdint>

class CacheBicos {
public:
    // Clears the lists and loads the live nozzles of BICOS.DAT; an unreadable file leaves them empty.
    void BICOS_CarregueListas();

    QString BICOS_ReturnHexa(int32_t bico) const;             // "ND" when not found
    int32_t BICOS_ReturnCodigoByHexa(const QString& hexa) const;  // 0 when not found
    QString BICOS_ReturnIDBomba(int32_t bico) const;          // "ND" when not found
    QString BICOS_ReturnTanqueLMC(int32_t bico) const;        // "ND" when not found
    int32_t BICOS_ReturnBicoByHexa(const QString& hexa) const;    // 0 when not found
    // The nozzle sells without automation (its address is "ND").
    bool SemAutomacao(int32_t bico) const { return BicosSemAutomacao.contains(QString::number(bico)); }

    QStringList BicosNumero, BicosHexa, BicosCodigo, BicosIDBomba, BicosTanqueLMC;
    QStringList BicosSemAutomacao;  // numbers of the nozzles without automation (not parallel)

private:
    static QString procure(const QStringList& chaves, const QString& chave, const QStringList& valores,
                           const QString& nenhum);
};

CacheBicos& cacheBicos();
