#pragma once
// The automation status bar without a screen: under the open registers, once a second, what the
// pump-automation module reports in its data folder: per nozzle the count of finished fuelings
// not yet sold and the value of its last one (ABASTECIMENTOS.NET, UABAST.NET), and per filling
// point the pump's state (STATUS_BOMBAS.PEMU). It only reads; a file that cannot be read leaves
// its cells empty or as they were. TfrmAutomacao_BarraStatus draws it.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct CelulaBarra {
    QString texto, dica;
};

// One nozzle's column of a band: number, pending count, last value.
struct ColunaBico {
    CelulaBarra numero, pendentes, ultimo;
    // Model 9: the nozzle's colours follow its point (navy filling, red blocked).
    QColor fundo = QColor(183, 183, 255);
    QColor fonte = Qt::black;
};

// The look of a filling point's state cell.
struct EstadoPontoBarra {
    QString letra;
    QColor fundo, fonte;
    QString dica;
};

struct ColunaPonto {
    int ponto = 0;
    CelulaBarra numero;
    EstadoPontoBarra estado;
};

class BarraStatusAutomacao {
public:
    // The state code's first character as its cell shows it.
    static EstadoPontoBarra EstadoDoCodigo(int codigo);

    // The nozzles (sale code and identification, as BICOS.DAT has them), laid out in bands of
    // at most 16 columns; false when there is none (the bar closes).
    bool Monte(const QList<QPair<int, QString>>& bicos);
    // The nozzles of BICOS.DAT.
    bool Monte();
    // One refresh (the timer's); skipped while one runs.
    void AtualizeStatus();

    // Settings read: the module's data folder, the points to show ("1"/"0" per point), the
    // automation model (9 colours the nozzles by their point).
    QString pasta;
    QString CanaisExibir;
    int ModeloAutomacao = 0;

    std::vector<std::vector<ColunaBico>> bandas;  // columns per band; an empty column fills the last band
    std::vector<ColunaPonto> pontos;
    bool pontosVisiveis = false;
    QString lBicos = QStringLiteral("Bicos - abastecimentos pendentes");
    int colunas() const { return bandas.empty() ? 0 : int(bandas.front().size()); }

private:
    void atualizePontos();
    void coloraBicosModelo9();
    void atualizePendentes();
    void limpeLinhas(bool ultimos);

    bool emAtualizacao_ = false;
    QDateTime carimboAbastecimentos_, carimboStatus_, carimboUltimos_;
    QString enderecosAbastecendo_, enderecosBloqueados_;
};
