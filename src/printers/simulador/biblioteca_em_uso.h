#pragma once
// The maker's library a driver calls: the one a test installed, else, when CONFIG.INI names the
// simulated device, the stand-in over the simulated printer of the station's folder (made again
// when the folder changes), else none.
#include "printers/configuracao_ecf.h"

#include <QString>

#include <memory>

template <typename Biblioteca, typename Simulada>
class BibliotecaEmUso {
public:
    Biblioteca* atual() {
        if (instalada_) return instalada_;
        if (!DispositivoECFSimulado()) return nullptr;
        const QString pasta = PastaECFSimulado();
        if (!simulada_ || pasta_ != pasta) {
            simulada_ = std::make_unique<Simulada>(pasta);
            pasta_ = pasta;
        }
        return simulada_.get();
    }
    // nullptr goes back to the stand-in, made anew on the next call.
    void instale(Biblioteca* biblioteca) {
        instalada_ = biblioteca;
        if (!biblioteca) {
            simulada_.reset();
            pasta_.clear();
        }
    }

private:
    Biblioteca* instalada_ = nullptr;
    std::unique_ptr<Simulada> simulada_;
    QString pasta_;
};
