#pragma once
// The DllG2 library of this platform over the simulated fiscal printer of a folder, in-process:
// its named commands and values, its handles (each DLLG2_IniciaDriver a new one, 0 the first still
// open), its answers (1 done; a refusal -1 with the printer's error code, name and circumstance;
// a printer that does not answer 0), and the text a command sends "to the serial output"
// (Destino "S") handed out by "LeImpressao" in pieces. The noise switch "CORTE" or "LIXO" spoils
// the values read back. A printer is attached to one till: while another process holds it, the
// port does not open and every command answers 0.
#include "printers/dllg2.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

class DLLG2Simulada final : public BibliotecaDLLG2, public LigacaoECFSimulado {
public:
    explicit DLLG2Simulada(const QString& pasta);
    ~DLLG2Simulada() override = default;
    // The time-out each open handle was last given, in seconds.
    QMap<int, int> timeouts() const;

    int DLLG2_IniciaDriver(const QString& porta) override;
    int DLLG2_EncerraDriver(int handle) override;
    int DLLG2_ConfiguraDriver(int handle, int velocidade) override;
    int DLLG2_DefineTimeout(int handle, int segundos) override;
    int DLLG2_LimpaParams(int handle) override;
    int DLLG2_AdicionaParam(int handle, const QString& nome, const QString& valor, int tipo) override;
    int DLLG2_ExecutaComando(int handle, const QString& comando) override;
    int DLLG2_Retorno(int handle, int indice, const QString& nome, int tamanho, QByteArray& buffer) override;
    int DLLG2_ObtemCodErro(int handle) override;
    QString DLLG2_ObtemNomeErro(int handle) override;
    QString DLLG2_ObtemCircunstancia(int handle) override;
    QString DLLG2_ObtemRetornos(int handle, int tamanho) override;

private:
    struct Instancia {
        QList<std::pair<QString, QString>> parametros;
        QMap<QString, QString> valores;
        QString retornos;
        int erro = 0;
        QString nomeErro, circunstancia;
        int timeout = 0;
        QString impressao;   // the text sent to the serial output, not yet read
    };
    // A non-fiscal document being built: it reaches the printer whole at EncerraDocumento.
    struct NaoFiscalPendente {
        bool aberto = false;
        QString nome;
        int indice = -1;
        Valor valor;
        QString forma;
    };
    Instancia* instancia(int handle);
    StatusECF execute(Instancia& i, const QString& comando);
    QString parametro(const Instancia& i, const QString& nome) const;
    bool temParametro(const Instancia& i, const QString& nome) const;

    QMap<int, Instancia> instancias_;
    int proximo_ = 1;
    NaoFiscalPendente naoFiscal_;
};
