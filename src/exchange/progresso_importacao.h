#pragma once
// What the operator's two runs from an export folder share, the data update and the initial
// load: the folder typed or chosen, the progress panel's texts and gauges, the end of the
// window, the folder's checks, the copy of its export into the temporary folder, and the steps
// run in their order with their captions and the overall gauge. Each run's window is a thin view
// over it (exchange/janela_importacao.h).
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class ProgressoImportacao : public RelatorioImportacao {
public:
    enum class Fim { Nenhum, Ok, Cancelado };

    // The window's caption, with the date of the last run when there was one.
    virtual QString titulo() const = 0;
    // The folder the operator types or chooses ("Path").
    QString pasta() const { return pasta_; }
    void definaPasta(const QString& pasta);
    bool podeIniciar() const { return !executando_ && pasta_.size() >= 3; }
    bool executando() const { return executando_; }
    QString tituloPainel() const { return tituloPainel_; }
    int barra() const { return barra_; }
    int barraTotal() const { return barraTotal_; }
    Fim fim() const { return fim_; }
    // The form of the files this run reads; set from the settings when the run starts.
    bool formatoFIP() const { return fip_; }
    void definaFormatoFIP(bool fip) { fip_ = fip; }
    // "Iniciar ...": false when it was refused before anything was written.
    virtual bool inicie() = 0;
    // "Cancelar" and Esc, before a run.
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

protected:
    ProgressoImportacao() = default;

    // One step of a run: its caption in the step label, its work, the overall gauge after it
    // (0 leaves the gauge), and whether it runs at all.
    struct Etapa {
        QString titulo;
        std::function<void()> importe;
        int total = 0;
        bool ativa = true;
    };
    void rodeEtapas(std::span<const Etapa> etapas);

    // The folder typed, trimmed and ending in a bar, with its drive ready (the messages of
    // UnidadePronta); false after the message.
    bool confiraUnidade(const QString& unidadeAusente, const QString& semDisco);
    // confiraUnidade, then the CLIENTES file of the form in use (else semArquivos, the folder in
    // %1); false after the message.
    bool confiraPasta(const QString& unidadeAusente, const QString& semDisco, const QString& semArquivosFIP,
                      const QString& semArquivosPEMU);
    // The folder's export files of the form in use copied into the temporary folder, so that the
    // run reads copies: a disk taken out or an export rewritten midway changes nothing. False after
    // the message erroLeitura(folder, file) of a copy that failed; the window then closes.
    bool copieParaTemporaria(const std::function<QString(const QString& pasta, const QString& arquivo)>& erroLeitura);
    // The station's records are the run's alone: no sale open at another till (it would read
    // what the run rewrites, or be counted again), no register being closed, and the data
    // update's network lock taken; false after the refusal's message, and the window closes.
    bool tomeExclusividade();
    void libereExclusividade();
    // The run is over: the window closes.
    void encerre();

    void mudou() {
        if (aoMudar) aoMudar();
    }
    QString pasta_, tituloPainel_;
    int barra_ = 0, barraTotal_ = 0;
    bool executando_ = false;
    bool fip_ = false;
    Fim fim_ = Fim::Nenhum;
};
