#pragma once
// The swecf library of this platform over the simulated fiscal printer of a folder, in-process: the
// printer speaks the Sweda command language of its generation (V1.0 or V0.3); a command the
// printer does not answer makes the write fail and leaves no reply to read.
#include "printers/simulador/sersweda_simulada.h"
#include "printers/swecf.h"

class SwecfSimulada final : public BibliotecaSwecf {
public:
    SwecfSimulada(const QString& pasta, GeracaoSweda geracao) : impressora_(pasta, geracao) {}

    int ECFOpen(int porta, int tempo, int a, int b) override;
    int ECFWrite(const QByteArray& comando) override;
    int ECFRead(QByteArray& buffer, int tamanho) override;
    int ECFClose() override { return 0; }

private:
    SerSwedaSimulada impressora_;
    QByteArray resposta_;
};
