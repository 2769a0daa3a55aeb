#include "food/microterminais/servico_microterminais.h"

#include "common/caminhos.h"
#include "common/rede.h"
#include "food/microterminais/biblioteca_rede.h"
#include "common/relogio.h"
#include "food/microterminais/thr_microterminal_server.h"

#include <QFileInfo>

#include <chrono>

ServicoMicroterminais::ServicoMicroterminais(QString pastaPrograma, std::function<bool()> redeResponde)
    : pasta_(std::move(pastaPrograma)), redeResponde_(std::move(redeResponde)) {
    if (!redeResponde_) redeResponde_ = [] { return RedeLocalDisponivel(); };
}

ServicoMicroterminais::~ServicoMicroterminais() {
    Pare();
    PareProgramaMicroterminais();
    fim_ = true;
    if (vigia_.joinable()) vigia_.join();
}

bool ServicoMicroterminais::FamiliaConfigurada(const QString& pastaPrograma, int familia) {
    const char* nome = familia == 0 ? Thr_MicroTerminal_Server::ArquivoTVT100 : Thr_MicroTerminal_Server::ArquivoWiCommIni;
    return QFileInfo::exists(encontreArquivo(pastaPrograma, QLatin1String(nome)));
}

void ServicoMicroterminais::vigieRede() {
    while (!fim_) {
        rede_ = redeResponde_() ? 1 : 0;
        for (int i = 0; i < IntervaloRedeSegundos * 10 && !fim_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void ServicoMicroterminais::Verifique() {
    const bool algumaFamilia = FamiliaConfigurada(pasta_, 0) || FamiliaConfigurada(pasta_, 1);
    if (algumaFamilia && !vigia_.joinable()) vigia_ = std::thread([this] { vigieRede(); });
    const int rede = rede_.load();
    for (int familia = 0; familia < 2; ++familia) {
        const bool deve = rede == 1 && FamiliaConfigurada(pasta_, familia);
        if (!deve) {
            // Unknown yet: leave a running thread as it is.
            if (rede == 0 || !FamiliaConfigurada(pasta_, familia)) pare(familia);
            continue;
        }
        if (!execucoes_[familia] && relogio().milissegundos() >= proximaPartida_[familia]) inicie(familia);
    }
}

void ServicoMicroterminais::inicie(int familia) {
    auto e = std::make_unique<Execucao>();
    e->servidor = std::make_unique<Thr_MicroTerminal_Server>(uint8_t(familia), pasta_);
    Thr_MicroTerminal_Server& s = *e->servidor;
    s.CarregueConfiguracoes();
    // On this (the main) thread, since the start may show its messages.
    if (!s.InicieTerminais()) {
        s.DoTerminate();
        proximaPartida_[familia] = relogio().milissegundos() + EsperaNovaPartidaSegundos * 1000;
        return;
    }
    Execucao* x = e.get();
    e->thread = std::thread([x] {
        Thr_MicroTerminal_Server& servidor = *x->servidor;
        servidor.Conecte();
        while (!x->parar) {
            servidor.Passe();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        servidor.DoTerminate();
    });
    execucoes_[familia] = std::move(e);
}

void ServicoMicroterminais::pare(int familia) {
    std::unique_ptr<Execucao>& e = execucoes_[familia];
    if (!e) return;
    e->parar = true;
    if (e->thread.joinable()) e->thread.join();
    e.reset();
}

void ServicoMicroterminais::Pare() {
    pare(0);
    pare(1);
}

bool ServicoMicroterminais::servindo(int familia) const { return execucoes_[familia] != nullptr; }
