#include "handheld/carteira_pos.h"

std::shared_ptr<CarteiraPOS> CarteiraPOSDaEstacao() {
    const CarteiraDigitalEstacao& e = carteiraDigital();
    if (!e.cliente) return {};
    auto c = std::make_shared<CarteiraPOS>();
    const TfrmConfig_OP101& cfg = e.config;
    c->contrato.identificador = cfg.contrato->identificador;
    c->contrato.status = cfg.contrato->status;
    *c->contrato.cliente = *cfg.contrato->cliente;
    c->loja.identificador = cfg.loja->identificador;
    c->loja.descricao = cfg.loja->descricao;
    c->loja.status = cfg.loja->status;
    *c->loja.endereco = *cfg.loja->endereco;
    c->loja.caixas = cfg.loja->caixas;
    c->cliente.accessToken = e.cliente->accessToken;
    c->cliente.configuracao = configuracaoItau();
    c->cliente.auxiliar = partners::configuracaoAuxiliar();
    c->codigoFormaPagamento = cfg.codigoFormaPagamento;
    c->ativa = e.cliente->CarteiraDigitalAtiva();
    return c;
}
