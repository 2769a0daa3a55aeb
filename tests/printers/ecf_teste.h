#pragma once
// A station with a simulated fiscal printer for the tests of the printer layer: model 1 over the
// serial program on a pseudo-terminal, model 11 in-process behind the BemaFI32 stand-in. The
// layer's pauses are recorded instead of waited; notices are expected one by one through the
// scripted operator.
#include "common/relogio.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The serial program of the simulated printer (or scale), started on the station's folder and stopped at
// the end.
class ProgramaSimulador {
public:
    ProgramaSimulador(const QString& pasta, const QString& porta, bool termica = false);
    // Another device of the program: "--termica", "--balanca".
    ProgramaSimulador(const QString& pasta, const QString& porta, const QString& dispositivo);
    ~ProgramaSimulador();
    bool ativo() const { return ok_; }
    void pare();

private:
    QProcess processo_;
    bool ok_ = false;
};

// Expects the layer's notice (the program's message dialog) with this title and text.
void EspereAviso(OperadorRoteirizado& operador, const QString& titulo, const QString& texto);
// Expects the standard question box and answers it.
void EsperePergunta(OperadorRoteirizado& operador, const QString& texto, int resposta);

class EcfTeste : public ::testing::TestWithParam<uint16_t> {
protected:
    explicit EcfTeste(uint16_t modelo);
    EcfTeste() : EcfTeste(GetParam()) {}
    ~EcfTeste() override;

    uint16_t modelo() const { return modelo_; }
    bool serial() const { return modelo_ == 1; }
    QString pastaECF() const;
    // The printer's state as it is now on disk.
    EstadoECFSimulado estado() const;
    // The lines the printer printed / the commands it received since the start (or since the
    // last call, with desde).
    QStringList impresso() const;
    QStringList comandos() const;
    QStringList jornalNovo();
    void falhas(const ConfiguracaoFalhasECF& f);
    // Programs the rates, forms and totalizers a station has, straight into the printer's state.
    void prepareImpressora();
    QString arquivoRetorno(const QString& nome) const;
    bool existeRetorno(const QString& nome) const;
    // The kinds of the non-fiscal documents recorded, in the file's order.
    static QList<int> documentosNaoFiscais();

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    OperadorRoteirizado operador_;
    QList<int> pausas_;
    std::unique_ptr<ProgramaSimulador> programa_;
    QString retorno_;

private:
    uint16_t modelo_;
    int jornalLido_ = 0;
};

class DriverECF;

// Every maker's library back to its stand-in on the simulated printer.
void InstaleBibliotecasSimuladas();
// The driver of a model served through its maker's library; none for the layer's own models.
DriverECF* DriverDoModelo(uint16_t modelo);

// Lines of a Windows-1252 text file.
QStringList LinhasArquivo(const QString& arquivo);
