// A station of a year's work, made by the program itself for the benches (and the tests that read
// plans on a filled station): the demonstration station, its catalogue and customers brought in by
// the program's data update from a simulated back office's export, then a year of history and the
// current month written by the program's own writers in lots (the coupon rows and cash entries by
// the store's statements, one commit per lot; the record files appended in key order; the shifts,
// the day's Z records and the day-end stock by their own writers; the fuellings settled in the
// automation database). Every size is the full station's times the fraction, except the current
// month, which is the same at every size, so that the day's and the month's own work stays and
// only the history and the catalogue grow.
#pragma once

#include "data/records/arquivo_registros.h"
#include "data/records/layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TfrmMain;

struct TamanhosEstacaoGrande {
    double fracao = 1.0;
    // The current month: its days, the coupons of each (the last day an open shift).
    int diasMes = 30;
    int cuponsPorDiaMes = 1000;
    // The history before it, over as many days.
    int diasHistorico = 335;
    int itensPorCupom = 3;
    // One coupon in so many sells a fuelling.
    int cuponsPorAbastecimento = 5;
    // The indexes' figures worked out at the end, as after any large import; without it they are
    // left to the station's next start.
    bool recalculeEstatisticas = true;

    int produtos() const;
    int clientes() const;
    int cuponsHistorico() const;
    // The text the station's mark keeps: a station of other sizes is made again.
    QString descricao() const;
};

// What the made station holds, for the benches: read back from its mark.
struct ResumoEstacaoGrande {
    QString pasta;
    QString tamanhos;
    int32_t hoje = 0;             // the day of the open shift
    int32_t ontem = 0;            // the last closed day (its Z, its day-end stock)
    int32_t primeiroDiaMes = 0;
    int32_t turnoAberto = 0;
    int32_t turnoOntem = 0;
    int32_t cupons = 0, itens = 0, abastecimentos = 0, produtos = 0, clientes = 0;
    QString pastaExportacao;      // the back office's export the catalogue came from
    QStringList tempos;           // "step: ms" of the making
};

// Makes the station in the folder (created when missing; a folder holding a station of other
// sizes, or one left half-made, is emptied first), or finds the one already made there. The
// process must have its application and an operator that answers. False, with the reason in
// falha, when a step failed.
bool CrieEstacaoGrande(const QString& pasta, const TamanhosEstacaoGrande& tamanhos, ResumoEstacaoGrande& resumo,
                       QString& falha);
// The summary of a station made before in the folder; false when there is none.
bool LeiaResumoEstacaoGrande(const QString& pasta, ResumoEstacaoGrande& resumo);
// The folder the benches keep a station of that fraction in: under the build folder (never in the
// checkout), or PDV_ESTACAO_GRANDE when that variable names a folder.
QString PastaEstacaoGrande(double fracao);

// A record file written anew in order: records gathered into blocks of about 4 MiB, each appended by
// one write of the record module.
template <class L>
class BlocoRegistrosEmOrdem {
public:
    explicit BlocoRegistrosEmOrdem(const QString& nome) : nome_(nome) {
        acessoArquivosRegistro().remova(nome);
        arquivo_ = acessoArquivosRegistro().crieNovo(nome, Registro<L>::Tamanho);
    }
    ~BlocoRegistrosEmOrdem() { esvazie(); }
    bool ok() const { return arquivo_ && ok_; }
    void acrescente(const Registro<L>& r) { acrescente(r.dados()); }
    void acrescente(const char* dados) {
        bloco_.append(dados, Registro<L>::Tamanho);
        if (bloco_.size() >= (4 << 20)) esvazie();
    }
    void esvazie() {
        if (!arquivo_ || bloco_.isEmpty()) return;
        ok_ = arquivo_->posicione(arquivo_->quantidade()) &&
              arquivo_->grave(bloco_.constData(), bloco_.size() / Registro<L>::Tamanho) && ok_;
        bloco_.clear();
    }
    bool sincronize() {
        esvazie();
        return ok() && arquivo_->sincronize();
    }

private:
    QString nome_;
    std::unique_ptr<ArquivoRegistros> arquivo_;
    QByteArray bloco_;
    bool ok_ = true;
};


// The end of a program started on a station in this process: its run ended, its databases let go and
// the process's state put back as a fresh process has it.
void EncerreProgramaNaEstacao(TfrmMain& principal);
