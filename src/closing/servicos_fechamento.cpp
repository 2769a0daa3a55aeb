#include "closing/servicos_fechamento.h"

ServicosFechamento& servicosFechamento() {
    static ServicosFechamento servicos;
    return servicos;
}
