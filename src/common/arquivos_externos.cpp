#include "common/arquivos_externos.h"

namespace {

using F = FormaArquivoExterno;

// scripts/verifique-arquivos-externos reads this table: one file a line, its name first.
constexpr ArquivoExterno TabelaExternos[] = {
    // arquivos-externos: início
    {"WF6169178.PEMU", "retaguarda: cartões dos frentistas", F::Campos},
    {"WF6169178C.PEMU", "retaguarda: cartões dos clientes", F::Campos},
    {"W61692056.PEMU", "retaguarda: registros do arquivo de vendas do período", F::Linhas},
    {"WG6169004-*.SET", "retaguarda: grupos ocultos da contagem de estoque", F::Linhas},
    {"BINS.CSV", "retaguarda: BINs dos cartões", F::Linhas},
    {"FUNC.PEMU", "retaguarda: funcionários", F::Campos},
    {"CONVENIOS.PEMU", "retaguarda: cartões convênio", F::Linhas},
    {"CHEQUES.PEMU", "retaguarda: base de cheques devolvidos", F::Linhas},
    {"ANP.TAB", "fabricante: tabela de códigos ANP", F::Campos},
    {"DEDO.TXT", "leitor biométrico", F::Linhas},
    {"LCONS*.CH", "consulta de cheques", F::Linhas},
    {"*.TEF", "biblioteca TEF: controle e comprovantes da transação", F::Linhas},
    {"MP20FI.RET", "biblioteca da impressora fiscal MP-20: leituras", F::Linhas},
    {"Retorno.txt", "bibliotecas das impressoras fiscais: leituras da memória", F::Linhas},
    {"EPSON_LEITURAX.TXT", "biblioteca da impressora Epson: leitura X", F::Linhas},
    {"ArqMF1704.txt", "biblioteca da impressora Elgin: arquivo da memória fiscal", F::Linhas},
    {"ADD_DIR*.RET", "módulo de automação: resposta da configuração", F::Linhas},
    // arquivos-externos: fim
};

}  // namespace

std::span<const ArquivoExterno> ArquivosExternos() { return TabelaExternos; }
