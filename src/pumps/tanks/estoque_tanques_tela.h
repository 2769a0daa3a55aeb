#pragma once
// The tanks' stock strip of the sales screen: up to 15 small panels (tank, level bar, litres, time
// of the reading), from the tank gauge's last reading of every tank or, without the gauge, from
// the stock the till keeps for each LMC tank in W6169002.DAT. The gauge is asked off the screen's
// thread: the strip never holds a sale.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct PainelTanque {
    enum class Cor { Vermelho, Amarelo, Verde };
    int32_t tanque = 0, dia = 0, minutos = 0;
    Valor volume, complemento;
    int64_t maximo = 0, posicao = 0;
    Cor cor = Cor::Verde;
    bool medidor = false;  // the number shows yellow for a gauge reading
};

class EstoqueTanquesTela {
public:
    enum class Fonte { Nenhuma, Medidor, Arquivo };
    static constexpr int MaximoPaineis = 15;
    static Fonte fonteConfigurada();

    QList<PainelTanque> Paineis;
    bool SemConexao = false;
    QString MensagemSemConexao;
    int Intervalo = 600000;

    // The tank's capacity and fuel name, from the registry unless a test says otherwise.
    std::function<Valor(int32_t tanque)> capacidade;
    std::function<QString(int32_t tanque)> combustivel;
    EstoqueTanquesTela();

    PainelTanque MonteTanque(int32_t dia, int32_t minutos, Valor volume, int32_t tanque, bool medidor) const;
    // The gauge's answer: its records by tank, the first 15; the panels stay on a failure.
    void RecebaUltimaMedicao(bool conectou, int resultado, const QStringList& linhas);
    // Without the gauge: the live tanks valid today, their stock at this moment.
    void CarregueEstoqueTanquesLMC();
    // The "ESTOQUE DISPONÍVEL" listing (48 columns); empty without panels.
    QStringList LinhasEstoqueDisponivel() const;
    // How far the strip rises above the bottom of the nozzle area for the panels it shows.
    static int Elevacao(int largura, int visiveis);
};
