#pragma once
// The keyboard and mouse block of common/mensagens.h for a scope: taken at construction (when
// bloquear), given back once, at libere() or at the end of the scope by whatever way it ends (a
// return, an exception, a window closed by another route). Giving it back unblocks the input, as
// DesbloqueieTecladoMouse does.
#include "common/mensagens.h"

class BloqueioTecladoMouse {
public:
    explicit BloqueioTecladoMouse(bool bloquear = true) : ativo_(bloquear) {
        if (ativo_) BloqueieTecladoMouse();
    }
    ~BloqueioTecladoMouse() { libere(); }
    BloqueioTecladoMouse(const BloqueioTecladoMouse&) = delete;
    BloqueioTecladoMouse& operator=(const BloqueioTecladoMouse&) = delete;

    void libere() {
        if (!ativo_) return;
        ativo_ = false;
        DesbloqueieTecladoMouse();
    }
    bool ativo() const { return ativo_; }

private:
    bool ativo_;
};
