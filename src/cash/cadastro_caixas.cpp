#include "cash/cadastro_caixas.h"

#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"

namespace {
const CadastroCodigoDescricao::Textos TextosCaixas{
    "1 caixa cadastrado.  ",
    " caixas cadastrados.  ",
    "Novos caixas só poderão ser cadastrados através de dados importados do escritório!",
    "Nenhum registro para ser alterado foi selecionado!",
    "Deseja Realmente Excluir o Caixa \"",
};
}  // namespace

CadastroCaixas::CadastroCaixas() : CadastroCodigoDescricao(TextosCaixas) {}

void CadastroCaixas::CarregueListaCaixas() {
    QList<RegCaixa> caixas;
    if (!ListeCaixas(caixas)) return;
    linhas_.clear();
    for (const RegCaixa& r : caixas)
        if (!r.leia<"DELETED">()) linhas_ << Linha{r.chave(), r.leia<"DESCRICAO">()};
    selecionada_ = linhas_.isEmpty() ? -1 : 0;
    mudou();
}

void CadastroCaixas::limpeCampos() {
    CadastroCodigoDescricao::limpeCampos();
    acerto_ = false;
}

void CadastroCaixas::MostreCaixa(int32_t codigo) {
    RegCaixa r;
    if (!LeiaRegCaixa(codigo, r)) {
        MostreMensagem(Utf8("Erro ao Ler Informações Do Caixa Selecionado!"));
        return;
    }
    limpeCampos();
    codigo_ = r.chave();
    codigoPemu_ = r.leia<"CODIGOPEMU">();
    Desc_ = r.leia<"DESCRICAO">();
    acerto_ = r.leia<"ACERTO">() == 1;
    mudou();
}

bool CadastroCaixas::btnSalvarClick() {
    const ConfigCaixa& c = configCaixa();
    if (c.CadastrosSomenteGerencial) {
        MostreMensagem(Utf8("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
        return false;
    }
    if (acerto_) {
        MostreMensagem(Utf8("Não é permitido alterar as configurações de um caixa reservado para acerto do sistema!"));
        return false;
    }
    if (codigo_ > 0 && c.EdicaoExigeCaixasEncerrados && ExisteCaixaAberto()) {
        MostreMensagem(Utf8("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente encerrados!"));
        return false;
    }
    const QString descricao = TireEspacos(Desc_);
    if (descricao.size() <= 2) {
        MostreMensagem(Utf8("Entre Com uma Descrição Para Identificar Este Caixa!"));
        return false;
    }
    const bool novo = codigo_ <= 0;
    frmMain().MostrarStatus(novo ? Utf8("Salvando Informações, Aguarde...") : Utf8("Atualizando Informações, Aguarde..."));
    RegCaixa existente;
    if (!novo && !LeiaRegCaixa(codigo_, existente)) return falheGravacao("Erro ao Atualizar Informações em Disco!");
    if (novo) {
        codigo_ = NovoCodigoCaixa();
        if (codigo_ <= 0) {
            codigo_ = 0;
            return falheGravacao("Erro ao Salvar Informações em Disco!");
        }
    }
    RegCaixa r;
    r.grave<"INDEXFIELD">(codigo_);
    r.grave<"CODIGOPEMU">(codigoPemu_);
    r.grave<"DESCRICAO">(descricao.left(40));
    if (GraveRegCaixa(r) != ResultadoGravacao::Ok) {
        if (novo) codigo_ = 0;
        return falheGravacao("Erro ao Salvar Informações em Disco!");
    }
    Desc_ = descricao.left(40);
    concluaGravacao(novo);
    return true;
}

void CadastroCaixas::marqueExcluido(int32_t codigo) { MarqueCaixaExcluido(codigo); }
