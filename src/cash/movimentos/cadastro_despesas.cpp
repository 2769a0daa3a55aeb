#include "cash/movimentos/cadastro_despesas.h"

#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/despesas.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"

void CadastroDespesas::mudou() {
    if (aoMudar) aoMudar();
}

void CadastroDespesas::foqueLista() {
    if (aoFocarLista) aoFocarLista();
}

QString CadastroDespesas::Cod() const { return IntToStrZeros(8, codigo_); }

QString CadastroDespesas::Total() const {
    if (linhas_.size() == 1) return Utf8("1 despesa cadastrada.  ");
    return QString::number(linhas_.size()) + Utf8(" despesas cadastradas.  ");
}

bool CadastroDespesas::botaoHabilitado(int tecla) const {
    switch (tecla) {
    case Qt::Key_F2: case Qt::Key_F5: case Qt::Key_F8: return modo_ == Navegando;
    case Qt::Key_F4: case Qt::Key_F6: return modo_ == Editando;
    default: return false;
    }
}

void CadastroDespesas::CarregueListaDespesas() {
    linhas_.clear();
    for (const RegDespesa& r : ListeDespesas()) linhas_ << Linha{r.chave(), r.leia<"DESCRICAO">()};
    selecionada_ = -1;
    limpeCampos();
    if (!linhas_.isEmpty()) selecione(0);
    mudou();
}

void CadastroDespesas::limpeCampos() {
    Desc_.clear();
    codigo_ = 0;
    codigoPemu_ = 0;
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

void CadastroDespesas::HabiliteBotoes(int modo) {
    if (modo != Navegando && modo != Editando) return;
    modo_ = modo;
    mudou();
}

void CadastroDespesas::selecione(int linha) {
    if (linha < 0 || linha >= linhas_.size()) return;
    selecionada_ = linha;
    HabiliteBotoes(Navegando);
    MostreDespesa(linhas_[linha].Codigo);
}

void CadastroDespesas::btnNovoClick() {
    if (configCaixa().CadastrosSomenteGerencial) {
        MostreMensagem(Utf8("Novas despesas só poderão ser cadastradas através de dados importados do escritório!"));
        return;
    }
    limpeCampos();
    if (aoFocarDescricao) aoFocarDescricao();
    HabiliteBotoes(Editando);
}

void CadastroDespesas::btnAlterarClick() {
    if (codigo_ <= 0) {
        MostreMensagem(Utf8("Nenhum Registro Para Ser Alterado Foi Selecionado!"));
        return;
    }
    HabiliteBotoes(Editando);
    if (aoFocarDescricao) aoFocarDescricao();
}

void CadastroDespesas::btnCancelarClick() {
    if (selecionada_ >= 0 && selecionada_ < linhas_.size()) MostreDespesa(linhas_[selecionada_].Codigo);
    else limpeCampos();
    HabiliteBotoes(Navegando);
    foqueLista();
}

void CadastroDespesas::entreNaEdicao() {
    if (modo_ == Editando) return;
    if (codigo_ > 0) btnAlterarClick();
    else btnNovoClick();
}

bool CadastroDespesas::btnSalvarClick() {
    EstadoMain& e = frmMain();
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
    e.MostrarStatus(novo ? Utf8("Salvando Informações, Aguarde...") : Utf8("Atualizando Informações, Aguarde..."));
    const auto falhe = [&](const char* mensagem) {
        e.MostrarStatus({});
        MostreMensagem(Utf8(mensagem));
        return false;
    };
    RegDespesa existente;
    if (!novo && !ReturnDespesa_ByIndex(codigo_, existente)) return falhe("Erro ao Atualizar Informações em Disco!");
    const QString descricao = PrimeiraLetraMaiuscula(TireEspacos(Desc_)).left(30);
    const int32_t codigo = novo ? NovoCodigoDespesa() : codigo_;
    if (codigo <= 0) return falhe("Erro ao Salvar Informações em Disco!");
    RegDespesa r;
    r.grave<"INDEXFIELD">(codigo);
    r.grave<"DELETED">(uint8_t(0));
    r.grave<"CODIGOPEMU">(codigoPemu_);
    r.grave<"DESCRICAO">(descricao);
    if (SalveRegDespesa(r) != ResultadoGravacao::Ok) return falhe("Erro ao Salvar Informações em Disco!");
    codigo_ = codigo;
    Desc_ = descricao;
    if (novo) {
        linhas_ << Linha{codigo_, Desc_};
        selecionada_ = int(linhas_.size()) - 1;
    } else {
        for (Linha& l : linhas_)
            if (l.Codigo == codigo_) l.Descricao = Desc_;
    }
    HabiliteBotoes(Navegando);
    foqueLista();
    e.MostrarStatus({});
    mudou();
    return true;
}

void CadastroDespesas::btnExcluirClick() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return;
    EmitaBipe();
    const Linha linha = linhas_[selecionada_];
    if (MostreDialogoMensagem(Utf8("Confirmação"),
                              Utf8("Deseja Realmente Excluir a Despesa \"") + PrimeirasMaiusculas(linha.Descricao) + "\"?",
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    MarqueDespesaExcluida(linha.Codigo);
    linhas_.removeAt(selecionada_);
    limpeCampos();
    if (selecionada_ >= linhas_.size()) selecionada_ = int(linhas_.size()) - 1;
    if (selecionada_ >= 0) MostreDespesa(linhas_[selecionada_].Codigo);
    foqueLista();
    mudou();
}

bool CadastroDespesas::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::NoModifier) return false;
    switch (tecla) {
    case Qt::Key_F2: if (botaoHabilitado(tecla)) btnNovoClick(); return true;
    case Qt::Key_F4: if (botaoHabilitado(tecla)) btnSalvarClick(); return true;
    case Qt::Key_F5: if (botaoHabilitado(tecla)) btnAlterarClick(); return true;
    case Qt::Key_F6: if (botaoHabilitado(tecla)) btnCancelarClick(); return true;
    case Qt::Key_F8: if (botaoHabilitado(tecla)) btnExcluirClick(); return true;
    default: return false;
    }
}
