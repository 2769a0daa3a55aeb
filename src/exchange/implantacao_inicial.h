#pragma once
// The initial data load ("Implantação inicial"): the station's master tables deleted and written
// anew from a complete export of the back office, each table by the data update's own importer
// over an empty table, so the records take the export's values and keys in its order. Every
// step's file is read and checked before the first deletion: a missing, cut or tampered file
// refuses the run with the station untouched. A run stopped anywhere and run again redoes every
// table from its export, so it ends as a run never stopped. The form is a thin view over this
// class; tests drive it without a screen.
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

#include <functional>

class ImplantacaoInicial : public RelatorioImportacao {
public:
    enum class Fim { Nenhum, Ok, Cancelado };

    ImplantacaoInicial();
    // "Importação", with the date of the last run when there was one.
    QString titulo() const;
    QString pasta() const { return pasta_; }
    void definaPasta(const QString& pasta);
    bool podeIniciar() const { return !executando_ && pasta_.size() >= 3; }
    bool executando() const { return executando_; }
    QString tituloPainel() const { return tituloPainel_; }
    int barra() const { return barra_; }
    int barraTotal() const { return barraTotal_; }
    Fim fim() const { return fim_; }
    bool formatoFIP() const { return fip_; }
    void definaFormatoFIP(bool fip) { fip_ = fip; }

    // "Iniciar Importação": the folder checked, its export copied to the temporary folder, then the
    // load from the copies; false when it was refused before anything was deleted.
    bool inicie();
    // The load from the folder given: the company, every file's check, then the tables.
    bool execute(const QString& origem);
    void cancele();

    // The export files the run needs, each whole (and, in the .FIP form, every line passing its
    // check); the first that fails, with its message, in motivo.
    bool verifiqueArquivos(const QString& origem, QString& motivo) const;

    std::function<void()> aoMudar;
    std::function<void(int milissegundos)> aoPausar;
    void pausa(int milissegundos) override {
        if (aoPausar) aoPausar(milissegundos);
    }
    void definaAtual(const QString& texto) override;
    void acrescenteAtual(const QString& texto) override;
    void progresso(int percentual) override;

private:
    void mudou() {
        if (aoMudar) aoMudar();
    }
    QString pasta_, tituloPainel_;
    int barra_ = 0, barraTotal_ = 0;
    bool executando_ = false;
    bool fip_ = false;
    Fim fim_ = Fim::Nenhum;
};

// The station already holds data: its customers, products or nozzles, or stored coupons.
bool EstacaoTemDados();
