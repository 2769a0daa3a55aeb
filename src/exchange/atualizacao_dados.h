#pragma once
// The operator's data update ("Atualização de Dados"): the export folder chosen, its files copied
// to the temporary folder, then the company and every table imported from the copies in a fixed
// order, each step shown with its caption and gauges, the summary at the end. The form is a thin
// view over this class; tests drive it without a screen.
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

#include <functional>

class AtualizacaoDados : public RelatorioImportacao {
public:
    enum class Fim { Nenhum, Ok, Cancelado };

    AtualizacaoDados();
    // The caption, with the date of the last update when there was one.
    QString titulo() const;
    // The folder the operator types or chooses ("Path").
    QString pasta() const { return pasta_; }
    void definaPasta(const QString& pasta);
    bool podeIniciar() const { return !executando_ && pasta_.size() >= 3; }
    bool executando() const { return executando_; }
    // The progress panel's texts and gauges.
    QString tituloPainel() const { return tituloPainel_; }
    int barra() const { return barra_; }
    int barraTotal() const { return barraTotal_; }
    Fim fim() const { return fim_; }

    // The window's showing: with the cloud exchange on, the share folder in the cloud folder
    // becomes the folder shown, fixed; false (after its message) when that folder is missing and
    // the window must close.
    bool prepare();
    // The folder can only be the cloud's share folder.
    bool pastaFixa() const { return nuvem_; }
    // "Iniciar Atualização": the checks, the copy, the lock, the run; false when it was refused
    // before anything was written.
    bool inicie();
    // The whole import from the folder given; false when the company step stopped it.
    bool execute(const QString& origem);
    // The form of the files this run reads; set from the settings when the run starts.
    bool formatoFIP() const { return fip_; }
    void definaFormatoFIP(bool fip) { fip_ = fip; }
    // "Cancelar" and Esc.
    void cancele();

    // Called at every change of what the screen shows.
    std::function<void()> aoMudar;
    // The pause that lets the operator read a missing file's message; the form waits there.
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
    bool nuvem_ = false;
    Fim fim_ = Fim::Nenhum;
};

// A folder with a drive letter needs its drive ready: otherwise the message (the one of a missing
// disk, with its letter in %1, for the removable drives A and B) and false. Paths without a
// letter (network shares) pass.
bool UnidadePronta(const QString& pasta, const QString& unidadeAusente, const QString& semDisco);

// The share folder of the station in the cloud folder (the settings' "PastaDropBox"), created when
// missing; empty when the cloud exchange is off or its folder is missing.
QString PastaShareNuvem();

// CONFIG.INI's choice of the older .FIP export files ("Sistema - Configuracoes Gerais",
// UtilizarImportacaoFormato_FIP): on for any value but "N"; a station without the key reads .PEMU.
bool UtilizarImportacaoFormato_FIP();

// SYSTEM.INI of the program folder, where the last folder and date are kept.
QString ArquivoSystemIni();
