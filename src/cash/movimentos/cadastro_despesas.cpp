#include "cash/movimentos/cadastro_despesas.h"

#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/despesas.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"

namespace {
const CadastroCodigoDescricao::Textos TextosDespesas{
    "1 despesa cadastrada.  ",
    " despesas cadastradas.  ",
    "Novas despesas só poderão ser cadastradas através de dados importados do escritório!",
    "Nenhum Registro Para Ser Alterado Foi Selecionado!",
    "Deseja Realmente Excluir a Despesa \"",
};
}  // namespace

CadastroDespesas::CadastroDespesas() : CadastroCodigoDescricao(TextosDespesas) {}

void CadastroDespesas::CarregueListaDespesas() {
    linhas_.clear();
    for (const RegDespesa& r : ListeDespesas()) linhas_ << Linha{r.chave(), r.leia<"DESCRICAO">()};
    selecionada_ = -1;
    limpeCampos();
    if (!linhas_.isEmpty()) selecione(0);
    mudou();
}

void CadastroDespesas::MostreDespesa(int32_t codigo) {
    RegDespesa r;
    if (!ReturnDespesa_ByIndex(codigo, r)) {
        MostreMensagem(Utf8("Erro ao Ler Informações da Despesa Selecionada!"));
        return;
    }
    limpeCampos();
    codigo_ = r.chave();
    codigoPemu_ = r.leia<"CODIGOPEMU">();
    Desc_ = r.leia<"DESCRICAO">();
    mudou();
}

bool CadastroDespesas::btnSalvarClick() {
    const ConfigCaixa& c = configCaixa();
    if (c.CadastrosSomenteGerencial) {
        MostreInformacao(Utf8("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
        return false;
    }
    if (codigo_ > 0 && c.EdicaoExigeCaixasEncerrados && ExisteCaixaAberto()) {
        MostreMensagem(Utf8("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente encerrados!"));
        return false;
    }
    if (TireEspacos(Desc_).size() <= 2) {
        MostreMensagem(Utf8("Entre Com a Descrição da Despesa!"));
        if (aoFocarDescricao) aoFocarDescricao();
        return false;
    }
    const bool novo = codigo_ <= 0;
    frmMain().MostrarStatus(novo ? Utf8("Salvando Informações, Aguarde...") : Utf8("Atualizando Informações, Aguarde..."));
    RegDespesa existente;
    if (!novo && !ReturnDespesa_ByIndex(codigo_, existente)) return falheGravacao("Erro ao Atualizar Informações em Disco!");
    const QString descricao = PrimeiraLetraMaiuscula(TireEspacos(Desc_)).left(30);
    const int32_t codigo = novo ? NovoCodigoDespesa() : codigo_;
    if (codigo <= 0) return falheGravacao("Erro ao Salvar Informações em Disco!");
    RegDespesa r;
    r.grave<"INDEXFIELD">(codigo);
    r.grave<"DELETED">(uint8_t(0));
    r.grave<"CODIGOPEMU">(codigoPemu_);
    r.grave<"DESCRICAO">(descricao);
    if (SalveRegDespesa(r) != ResultadoGravacao::Ok) return falheGravacao("Erro ao Salvar Informações em Disco!");
    codigo_ = codigo;
    Desc_ = descricao;
    concluaGravacao(novo);
    return true;
}

void CadastroDespesas::marqueExcluido(int32_t codigo) { MarqueDespesaExcluida(codigo); }
