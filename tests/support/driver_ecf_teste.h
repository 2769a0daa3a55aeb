#pragma once
// A fiscal-printer driver for the tests of the screens that command the printer: installed for a
// model code while it lives (the model and port 1 set on the main state, both put back after),
// it keeps each command it received as a line and answers as the test sets.
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/driver_ecf.h"
#include "printers/impfiscal.h"
#include "support/estacao_temporaria.h"

#include <QFile>
#include <QStringList>

#include <optional>

class DriverECFTeste final : public DriverECF {
public:
    explicit DriverECFTeste(uint16_t modelo) : modelo_(modelo) {
        EstadoMain& e = frmMain();
        modeloAntes_ = e.ModeloECF;
        portaAntes_ = e.PortaECF;
        e.ModeloECF = int16_t(modelo);
        e.PortaECF = 1;
        instaleDriverECF(modelo, this);
    }
    ~DriverECFTeste() override {
        instaleDriverECF(modelo_, nullptr);
        frmMain().ModeloECF = modeloAntes_;
        frmMain().PortaECF = portaAntes_;
    }
    DriverECFTeste(const DriverECFTeste&) = delete;
    DriverECFTeste& operator=(const DriverECFTeste&) = delete;

    QStringList comandos;        // "AberturaDoDia", "SangriaSuprimento SU|12,34", ...
    QList<uint16_t> erros;       // the codes the layer asked the driver to show
    uint16_t aberturaDoDia = 0;  // the answers
    uint16_t sangriaSuprimento = 0;
    int totalizador = 1;         // the non-fiscal totalizer's index; -1 the printer has none
    uint16_t recebimento = 0;
    QString coo = QStringLiteral("000123"), gnf = QStringLiteral("000045");
    QString serie;                          // the serial number it tells
    std::optional<Valor> grandeTotal = Valor();  // none: the printer cannot tell it

    void MostraErro(uint16_t codigo) override { erros << codigo; }
    uint16_t AberturaDoDia(uint16_t, QString& r) override { return responda("AberturaDoDia", r, aberturaDoDia); }
    uint16_t LeituraX(uint16_t, QString& r) override { return responda("LeituraX", r, 0); }
    void AcionaGaveta(uint16_t) override { comandos << QStringLiteral("AcionaGaveta"); }
    uint16_t SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) override {
        return responda("SangriaSuprimento " + tipo + '|' + valor, r, sangriaSuprimento);
    }
    int NomeiaTotalizadorNaoFiscal(uint16_t, const QString& nome, bool) override {
        comandos << "NomeiaTotalizadorNaoFiscal " + nome;
        return totalizador;
    }
    uint16_t RecebimentoNaoFiscal(uint16_t, int indice, const QString& forma, const QString& valor, QString& r) override {
        return responda("RecebimentoNaoFiscal " + QString::number(indice) + '|' + forma + '|' + valor, r, recebimento);
    }
    uint16_t NumeroCupom(uint16_t, QString& r) override {
        comandos << QStringLiteral("NumeroCupom");
        r = coo;
        return 0;
    }
    uint16_t NumeroSerie(uint16_t, QString& r) override {
        r = serie;
        return 0;
    }
    uint16_t GrandeTotal(Valor& total) override {
        total = grandeTotal.value_or(Valor());
        return grandeTotal ? 0 : 11;
    }
    uint16_t ContadorOperacoesNaoFiscais(uint16_t, QString& r) override {
        comandos << QStringLiteral("ContadorOperacoesNaoFiscais");
        r = gnf;
        return 0;
    }

private:
    uint16_t responda(const QString& comando, QString& r, uint16_t resposta) {
        comandos << comando;
        r.clear();
        return resposta;
    }
    uint16_t modelo_;
    int16_t modeloAntes_ = 0;
    int portaAntes_ = 0;
};

// The station's simulated printer as model 11 on port 1 while it lives (the BemaFI32 stand-in over
// the printer of the station's folder); its journal read back by command.
class SimuladorBemaFI32 {
public:
    explicit SimuladorBemaFI32(const EstacaoTemporaria& estacao) {
        EstadoMain& e = frmMain();
        modeloAntes_ = e.ModeloECF;
        portaAntes_ = e.PortaECF;
        e.ModeloECF = 11;
        e.PortaECF = 1;
        e.PortaECFAberta = false;
        estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
        DescarteBemaFI32Simulada();
        QFile::remove(caminho(PastaECFSimulado(), "JORNAL.TXT"));
    }
    ~SimuladorBemaFI32() {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        frmMain().ModeloECF = modeloAntes_;
        frmMain().PortaECF = portaAntes_;
        frmMain().PortaECFAberta = false;
    }
    SimuladorBemaFI32(const SimuladorBemaFI32&) = delete;
    SimuladorBemaFI32& operator=(const SimuladorBemaFI32&) = delete;

    // The commands the printer received whose name is one of those given, with their arguments.
    QStringList comandos(const QStringList& nomes) const {
        QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n")) {
            if (!l.startsWith(QStringLiteral("CMD "))) continue;
            const QString comando = l.mid(4);
            if (nomes.contains(comando.section(' ', 0, 0))) r << comando;
        }
        return r;
    }

private:
    int16_t modeloAntes_ = 0;
    int portaAntes_ = 0;
};
