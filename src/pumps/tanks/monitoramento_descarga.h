#pragma once
// Fuel-delivery monitoring: at the start the tank's volume (measured by the gauge) and the
// totalizer of every nozzle drawing from it; at the end both again. The delivery is the final
// volume minus the initial plus what the nozzles sold meanwhile (a counter that turned over past
// six digits counted). The logic of the window TfrmMedicaoTanques_Descarga.
#include "common/relogio.h"
#include "pumps/tanks/descargas.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

struct LinhaMonitoramento {
    int32_t tanque = 0;
    QString sigla;
    QList<int32_t> bicos;  // record indexes of the tank's nozzles
    int32_t codigo = 0;    // the delivery (INDEXFIELD), 0 while none
    int32_t diaInicio = 0, minutosInicio = 0, diaFim = 0, minutosFim = 0;
    Valor volumeInicio, volumeFim, vendas, descarga;
    QList<std::pair<int32_t, Valor>> iniciais, finais;
    bool iniciada() const { return diaInicio > 0; }
    bool finalizada() const { return diaFim > 0; }
};

class MonitoramentoDescarga {
public:
    QList<LinhaMonitoramento> Linhas;
    DadosEntrega Dados;
    bool ExigeChaveNFe = false, ExigePedido = false;
    int32_t Responsavel = 0, ResponsavelPemu = 0;

    // The tank measured alone, without the pending-fuelings correction: its volume, or false with
    // the text that explains why.
    std::function<bool(int32_t tanque, Valor& volume, QString& erro)> meca;
    // A nozzle's current totalizer from its record; false when it cannot be read.
    std::function<bool(int32_t bico, Valor& encerrante)> encerrante;
    // With the pump-reading module on (QEVO_Ativa) the totalizers come from it, by nozzle number,
    // without the pending fuelings' discount; no question is asked first.
    bool LeituraBombas = false;
    std::function<bool(int32_t numero, Valor& encerrante)> encerranteAutomacao;
    std::function<QDateTime()> agora = [] { return relogio().agora(); };
    // What the processing panel says while a half runs, empty when it hides; mudou tells the
    // window. The pause between two nozzles' totalizers lets the module breathe.
    QString Processando;
    std::function<void()> mudou;
    std::function<void(int ms)> pausa;
    static constexpr int PausaEntreBicos = 300;

    MonitoramentoDescarga();
    // One row per tank of the live nozzles, each with its open delivery; false (with its
    // message) when there is no tank.
    bool Carregue();
    bool InicieMonitoramento(int linha);
    bool FinalizeMonitoramento(int linha);
    bool ValideDadosEntrega(bool exigeChave);

    // Leaving the key box: the key grouped; a valid key gives the invoice's series and number and
    // the issuer looked up by its CNPJ. False (with its message) for a key the row refuses.
    bool ChaveNFeExit(bool linhaIniciada);
    QString SerieNF, NumeroNF, NomeFornecedor;
    // The issuer's supplier (INDEXFIELD, RAZAO_SOCIAL); false when none has that CNPJ.
    std::function<bool(const QString& cnpj, int32_t& codigo, QString& nome)> fornecedor;
    // Leaving a CPF box: masked when valid; otherwise its message and the box emptied.
    static QString CPFExit(const QString& texto);
    // The delivery data the window remembers between openings (REGS "MONITOR DESCARGA").
    void CarregueDadosLembrados();
    void GuardeDadosLembrados() const;
    // F3 on the history: a delivery's stored data, the key grouped and the CPF masked.
    bool MostreDadosEntrega(int32_t codigo, DadosEntrega& dados);

    static bool ChaveNFeValida(const QString& chave);
    // Litres sold between two totalizers of a nozzle, a six-digit counter that turned over counted.
    static Valor VendaEntreEncerrantes(Valor inicial, Valor final);

private:
    // The totalizers of the tank's nozzles for one half; false after the message.
    bool leiaEncerrantes(const LinhaMonitoramento& l, bool inicio, QList<std::pair<int32_t, Valor>>& lidos);
    // The nozzles' rows of one half, each with its sale code and back-office code; false after the
    // message when a nozzle's record cannot be read.
    bool encerrantesParaGravar(const QList<std::pair<int32_t, Valor>>& lidos, bool inicio, QList<EncerranteNovo>& lista);
    // The tank measured alone; false after the message.
    bool mecaTanque(const LinhaMonitoramento& l, Valor& volume);
    void processando(const QString& texto);
};
