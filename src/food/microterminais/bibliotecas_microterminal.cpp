#include "food/microterminais/bibliotecas_microterminal.h"

namespace {

class DriverLpt final : public DriverMicroterminal {
public:
    explicit DriverLpt(std::unique_ptr<BibliotecaWTechLpt> b) : b_(std::move(b)) {}
    bool inicie(uint16_t porta, uint16_t tempo) override { return b_->ConfigLpt(porta, tempo) != 0; }
    void limpe(uint8_t t) override { b_->Dll_Clear(t); }
    void posicione(uint8_t t, uint8_t l, uint8_t c) override { b_->Dll_PosCur(t, l, c); }
    void exiba(uint8_t t, const QByteArray& texto) override { b_->Dll_Display(t, texto); }
    void ecoe(uint8_t t, uint8_t c) override { b_->Dll_Echo(t, c); }
    uint8_t leia(uint8_t t) override { return b_->Dll_Get(t); }
    void feche() override { b_->Dll_Close(); }

private:
    std::unique_ptr<BibliotecaWTechLpt> b_;
};

class DriverWi final : public DriverMicroterminal {
public:
    explicit DriverWi(std::unique_ptr<BibliotecaWiComm> b) : b_(std::move(b)) {}
    bool inicie(uint16_t porta, uint16_t tempo) override {
        return b_->exporta("ConfigWi") && b_->ConfigWi(porta, tempo) == 1;
    }
    void limpe(uint8_t t) override {
        if (b_->exporta("WiApagarTela")) b_->WiApagarTela(t);
    }
    void posicione(uint8_t t, uint8_t l, uint8_t c) override {
        if (b_->exporta("WiPosicao")) b_->WiPosicao(t, l, c);
    }
    void exiba(uint8_t t, const QByteArray& texto) override {
        if (b_->exporta("WiExibirTexto")) b_->WiExibirTexto(t, texto);
    }
    void ecoe(uint8_t t, uint8_t c) override {
        if (b_->exporta("WiExibirCaracter")) b_->WiExibirCaracter(t, c);
    }
    uint8_t leia(uint8_t t) override { return b_->exporta("WiGet") ? b_->WiGet(t) : 0; }
    void feche() override {
        if (b_->exporta("WiClose")) b_->WiClose();
    }

private:
    std::unique_ptr<BibliotecaWiComm> b_;
};

}  // namespace

ServicosMicroterminais& servicosMicroterminais() {
    static ServicosMicroterminais s;
    return s;
}

std::unique_ptr<DriverMicroterminal> DriverWTechLpt(std::unique_ptr<BibliotecaWTechLpt> biblioteca) {
    return biblioteca ? std::make_unique<DriverLpt>(std::move(biblioteca)) : nullptr;
}

std::unique_ptr<DriverMicroterminal> DriverWiComm(std::unique_ptr<BibliotecaWiComm> biblioteca) {
    return biblioteca ? std::make_unique<DriverWi>(std::move(biblioteca)) : nullptr;
}
