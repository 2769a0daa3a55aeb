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
    // A nozzle's current totalizer; false when it cannot be read.
    std::function<bool(int32_t bico, Valor& encerrante)> encerrante;
    std::function<QDateTime()> agora = [] { return relogio().agora(); };

    MonitoramentoDescarga();
    // One row per tank of the live nozzles, each with its open delivery; false (with its
    // message) when there is no tank.
    bool Carregue();
    bool InicieMonitoramento(int linha);
    bool FinalizeMonitoramento(int linha);
    bool ValideDadosEntrega(bool exigeChave);

    static bool ChaveNFeValida(const QString& chave);
    // Litres sold between two totalizers of a nozzle, a six-digit counter that turned over counted.
    static Valor VendaEntreEncerrantes(Valor inicial, Valor final);
};
