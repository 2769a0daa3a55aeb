#pragma once
// The pump-reading module's own settings ("Configurações do módulo de leitura das bombas"), its
// nozzles' automatic blocking timetable and the channels the panel shows: read from the module,
// edited on screen and sent back through the module's file commands. The logic here; the
// windows in pumps/forms.
//
// Settings that could not be read are never sent: a save would overwrite the module's real
// settings with the screen's defaults.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct ConfigModuloBombas {
    // Indexes of the screen's lists; -1 none chosen.
    int porta = 1;          // "COM1".."COM8": COM2
    int tipoPlaca = 2;      // "Company CBC-01", "CBC-03", "CBC-04/05", "PEMU Pump Control"
    QString abastecimentosBloqueio = QStringLiteral("1");
    int mudancaProgramada = 1;  // 0 SIM, 1 NÃO
    int bloqueioProgramado = 1;
    int debug = 1;
    int logAbastecimentos = 1;
    int logComandos = 1;
    int casasDecimais = 2;  // "0", "1", "2*", "3"
    int gap = 1;
    int nivel = 2;
    int leituraRapida = -1;

    // The lines of SETCONFIG.
    QStringList linhas() const;
    // Takes the known keys of a GETCONFIG answer.
    void leia(const QStringList& linhas);
    // Whether the fast totalizer reading is shown for the chosen board type (CBC-01 hides it).
    bool leituraRapidaVisivel(bool atual) const;
};

class TelaConfigModulo {
public:
    // Reads the module's settings; false leaves the defaults and forbids saving.
    bool carregue();
    ConfigModuloBombas config;
    bool lida = false;
    // "Salvar (F4)": the question, the command and, when accepted, the module and the till
    // switched off. True when the till must end.
    bool salve();
};

// A blocking interval of one day: "HH:MM" twice; both empty for none.
struct HorarioBloqueio {
    QString inicio, fim;
    bool vazio() const { return inicio.isEmpty() && fim.isEmpty(); }
    bool atravessaMeiaNoite() const { return !vazio() && fim < inicio; }
    QString texto() const { return vazio() ? QString() : inicio + QStringLiteral(" às ") + fim; }
    static HorarioBloqueio deTexto(const QString& texto);
};
struct BicoBloqueio {
    int32_t codigoVenda = 0;
    std::array<HorarioBloqueio, 7> dias;  // Sunday first
};
class TelaBloqueioBicos {
public:
    // The nozzles with a product, with the timetable the module holds.
    bool carregue();
    std::vector<BicoBloqueio> bicos;
    // The edit panel's Enter on the end: equal ends clear the day.
    void defina(int linha, int dia, const QString& inicio, const QString& fim);
    void copieParaTodosBicos(int linha, int dia);  // F2
    void copieParaTodosDias(int linha, int dia);   // F3
    QStringList linhas() const;
    bool salve();
};

// "Canais a exibir": the mask padded to the number of channels (48 when none).
QString AjusteMascaraCanais(int canais, const QString& mascara);

// The channels screen without its window: two channels a row, odd ones on the left.
class TelaCanaisExibir {
public:
    TelaCanaisExibir(int canais, const QString& mascara);
    int linhas() const { return (int(mascara_.size()) + 1) / 2; }
    // The channel of a cell (from 1); 0 for a cell past the last channel.
    int canal(int linha, int coluna) const;
    bool exibido(int canal) const;
    void alterne(int canal);
    // The caption: the channels shown + " ponto(s) selecionado(s).".
    QString legenda() const;
    const QString& mascara() const { return mascara_; }

private:
    QString mascara_;
};
