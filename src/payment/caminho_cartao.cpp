#include "payment/caminho_cartao.h"

namespace {
CaminhoCartao* g_caminho = nullptr;
}

CaminhoCartao* caminhoCartao() { return g_caminho; }

void instaleCaminhoCartao(CaminhoCartao* caminho) { g_caminho = caminho; }
