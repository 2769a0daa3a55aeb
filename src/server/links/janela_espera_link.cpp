#include "server/links/janela_espera_link.h"

#include "common/estado.h"

JanelaEsperaLink& janelaEsperaLink() {
    static JanelaEsperaLink janela{
        [](const QString& texto) {
            if (texto.isEmpty()) frmMain().ProcessandoFechar();
            else frmMain().ProcessandoAbrir(texto);
        },
        [](int posicao) { frmMain().ProcessandoProgresso(posicao); },
        [] { frmMain().ProcessandoFechar(); },
    };
    return janela;
}
