#pragma once
// The closing-totalizer reading before a Z (PAF-ECF procedure C2): every nozzle's final
// totalizer against what the till accounted for since the last Z (coupons, calibrations); the
// fuel not accounted for is the remaining volume, sold in coupons before the Z, or kept in the
// printer's pending file (W6169VRZ_<serial>.RRZ) and sold when the sales screen opens next.
// The reading's rules live in LeituraEncerrantes, which tests drive without a screen.
#include "common/valor.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

// Cash register value of the view-only opening (the closing and the nozzle status screen).
inline constexpr int32_t CaixaSomenteVisualizacao = -1000;
// The wait after the n-th wrong answer of the authorisation is n times this, in milliseconds.
inline constexpr int EsperaAposSenhaErrada = 2000;
// Total remaining volume a reading confirms without authorisation.
inline Valor ToleranciaRemanescente() { return Valor::deInteiro(20); }

struct LinhaLeituraEncerrante {
    int32_t codigoVenda = 0;
    QString combustivel;
    int32_t indexBico = 0;
    Valor preco;
    Valor inicial, vendas, afericoes, final_, diferenca, manutencao;
    Valor encerranteNoArquivo;  // BICOS.DAT's current totalizer when the rows were loaded
};

// Volumes sold and calibrated per nozzle record index from a coupon key on.
struct VendasPorBico {
    int32_t indexBico = 0;
    Valor volume, afericao, valor;
};
// False (lists empty) when the coupon files cannot be read whole: falha tells why. With a
// terminal, only the coupons of that ECF number count.
bool CalculeVolumeVendido(int32_t primeiroCupom, QVector<VendasPorBico>& vendas, QString* falha = nullptr,
                          int32_t terminal = 0);

// True when the printer's movement day is known and now is past 02:00:00 of the next day.
bool HorarioLimiteExcedido();

// --- The pending remaining volume -----------------------------------------------------------------
QString NomeArquivoVolumeRemanescente();
void Salve_VolumeRemanescenteParaEmissaoAposZ(const QStringList& itens);
bool VerifiqueVolumeRemanescente();
// Sells a pending volume in the register; true only when nothing was pending.
bool AviseVolumeRemanescente(int32_t caixa);
void ExcluaVolumeRemanescente();

// The C2 log line "(DD/MM/YYYY HH:MM:SS ECF:<serial> v<version>) message".
void GraveLogC2(const QString& mensagem);
QString ArquivoLogC2();

class LeituraEncerrantes {
public:
    // fontes: where the history of the last Z is read and, when missing, rebuilt from.
    LeituraEncerrantes(int32_t caixa, FontesEncerrantesZ fontes);
    ~LeituraEncerrantes();

    // Loads the nozzles and computes the reading; false, with motivo, when it cannot be made
    // (the Z must then stop: a reading that cannot be trusted is never taken as zero).
    bool processe();
    const QString& motivo() const { return motivo_; }
    const QVector<LinhaLeituraEncerrante>& linhas() const { return linhas_; }
    Valor totalVendas() const, totalAfericoes() const, remanescente() const;
    bool dentroTolerancia() const { return dentroTolerancia_; }
    bool somenteVisualizacao() const { return caixa_ == CaixaSomenteVisualizacao; }

    // F4: the confirmation; true when the Z may go on (the reading is then done). A refusal
    // leaves the reading on the screen.
    bool confirme();

    // The remaining-volume sale's items (þ index þþ quantity þþ "0,000" þ).
    QStringList MonteItensRemanescentes() const;

private:
    bool autorize();
    bool atualizeBicos(bool somenteNegativos);
    bool encerrantesAlterados() const;
    void graveLeituraNoLog() const;
    bool traveC2();
    void libereC2();

    int32_t caixa_;
    FontesEncerrantesZ fontes_;
    QVector<LinhaLeituraEncerrante> linhas_;
    bool dentroTolerancia_ = false;
    QString motivo_;
    class TravaArquivoControle* travaC2_ = nullptr;
};

// Where the final totalizers come from: the pump automation's line totalizer by default; tests
// put their own (nullptr puts the default back).
void instaleEncerranteFinalLeitura(std::function<bool(int32_t codigoVenda, Valor& encerrante)> fonte);

// The screen's entry: true when the Z may go on. Off (true at once) without the pump reading or
// the PAF-ECF rules. fontes: the Z totalizer history's sources.
bool ExibaLeitura(int32_t caixa, const FontesEncerrantesZ& fontes);
