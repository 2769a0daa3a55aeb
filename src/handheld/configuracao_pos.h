#pragma once
// The checks and lists the terminal service keeps beside its pages: the payment-form settings
// checked at start, a terminal's reservation mark in the automation database, and the nozzles
// whose fuelings the terminals may take only by debit card or cash (the back office's nozzle
// export, re-read only when its digest changes). The list is read by the serving thread and
// reloaded by the server's cycle, hence its lock.
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdint>

struct FormasPOS {
    int32_t padraoDebito = 0, padraoCredito = 0;  // VERUZID_FORMAPGPADRAO_DEBITO=, _CREDITO=
    int32_t cupomDebito = 0, cupomCredito = 0;    // VERUZID_PGTOCUPOM_DEBITO=, _CREDITO=
};
FormasPOS LeiaFormasPOS(const QStringList& opcoes);

// The configuration message that stops the pages; empty when every form is set and exists.
QString VerifiqueConfiguracaoPOS(const FormasPOS& formas);

// 9 followed by the three digits of the last number of the terminal's address.
QString CodigoReservaPOS(const QString& chave);

class BicosPOS {
public:
    // Reloads from the file when its digest changed; a missing or empty file keeps the list.
    void AtualizeBicosPOS(const QString& arquivo);
    bool BicoLiberadoPOS(const QString& codigoAutomacao) const;
    QStringList bicos() const;

private:
    mutable QMutex trava_;
    QStringList bicos_;
    QByteArray resumo_;
};
