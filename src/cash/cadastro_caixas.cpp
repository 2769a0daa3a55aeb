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


}  // namespace

void CadastroCaixas::mudou() {
    if (aoMudar) aoMudar();
}

void CadastroCaixas::foqueLista() {
    if (aoFocarLista) aoFocarLista();
}

QString CadastroCaixas::Cod() const { return IntToStrZeros(8, codigo_); }

QString CadastroCaixas::Total() const {
    if (linhas_.size() == 1) return Utf8("1 caixa cadastrado.  ");
    return QString::number(linhas_.size()) + Utf8(" caixas cadastrados.  ");
}

bool CadastroCaixas::botaoHabilitado(int tecla) const {
    switch (tecla) {
    case Qt::Key_F2: case Qt::Key_F5: case Qt::Key_F8: return modo_ == Navegando;
    case Qt::Key_F4: case Qt::Key_F6: return modo_ == Editando;
    default: return false;
    }
}

void CadastroCaixas::CarregueListaCaixas() {
    QList<RegCaixa> caixas;
    if (!ListeCaixas(caixas)) return;
    linhas_.clear();
    for (const RegCaixa& r : caixas)
        if (!r.leia<"DELETED">()) linhas_ << Linha{r.chave(), r.leia<"DESCRICAO">()};
    selecionada_ = linhas_.isEmpty() ? -1 : 0;
    mudou();
}

void CadastroCaixas::LimpeCampos() {
    Desc_.clear();
    codigo_ = 0;
    codigoPemu_ = 0;
    acerto_ = false;
}

void CadastroCaixas::MostreCaixa(int32_t codigo) {
    RegCaixa r;
    if (!LeiaRegCaixa(codigo, r)) {
        MostreMensagem(Utf8("Erro ao Ler Informações Do Caixa Selecionado!"));
        return;
    }
    LimpeCampos();
    codigo_ = r.chave();
    codigoPemu_ = r.leia<"CODIGOPEMU">();
    Desc_ = r.leia<"DESCRICAO">();
    acerto_ = r.leia<"ACERTO">() == 1;
    mudou();
}

void CadastroCaixas::HabiliteBotoes(int modo) {
    if (modo != Navegando && modo != Editando) return;
    modo_ = modo;
    mudou();
}

void CadastroCaixas::selecione(int linha) {
    if (linha < 0 || linha >= linhas_.size()) return;
    selecionada_ = linha;
    HabiliteBotoes(Navegando);
    MostreCaixa(linhas_[linha].Codigo);
}

void CadastroCaixas::btnNovoClick() {
    if (configCaixa().CadastrosSomenteGerencial) {
        MostreMensagem(Utf8("Novos caixas só poderão ser cadastrados através de dados importados do escritório!"));
        return;
    }
    LimpeCampos();
    if (aoFocarDescricao) aoFocarDescricao();
    HabiliteBotoes(Editando);
}

void CadastroCaixas::btnAlterarClick() {
    if (codigo_ <= 0) {
        MostreMensagem(Utf8("Nenhum registro para ser alterado foi selecionado!"));
        return;
    }
    HabiliteBotoes(Editando);
    if (aoFocarDescricao) aoFocarDescricao();
}

void CadastroCaixas::btnCancelarClick() {
    if (selecionada_ >= 0) MostreCaixa(linhas_[selecionada_].Codigo);
    else LimpeCampos();
    HabiliteBotoes(Navegando);
    foqueLista();
}

void CadastroCaixas::entreNaEdicao() {
    if (modo_ == Editando) return;
    if (codigo_ > 0) btnAlterarClick();
    else btnNovoClick();
}

bool CadastroCaixas::btnSalvarClick() {
    EstadoMain& e = frmMain();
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
    e.MostrarStatus(novo ? Utf8("Salvando Informações, Aguarde...") : Utf8("Atualizando Informações, Aguarde..."));
    RegCaixa existente;
    if (!novo && !LeiaRegCaixa(codigo_, existente)) {
        e.MostrarStatus({});
        MostreMensagem(Utf8("Erro ao Atualizar Informações em Disco!"));
        return false;
    }
    if (novo) {
        codigo_ = NovoCodigoCaixa();
        if (codigo_ <= 0) {
            codigo_ = 0;
            e.MostrarStatus({});
            MostreMensagem(Utf8("Erro ao Salvar Informações em Disco!"));
            return false;
        }
    }
    RegCaixa r;
    r.grave<"INDEXFIELD">(codigo_);
    r.grave<"CODIGOPEMU">(codigoPemu_);
    r.grave<"DESCRICAO">(descricao.left(40));
    if (GraveRegCaixa(r) != ResultadoGravacao::Ok) {
        if (novo) codigo_ = 0;
        e.MostrarStatus({});
        MostreMensagem(Utf8("Erro ao Salvar Informações em Disco!"));
        return false;
    }
    Desc_ = descricao.left(40);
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

void CadastroCaixas::btnExcluirClick() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return;
    EmitaBipe();
    const Linha linha = linhas_[selecionada_];
    if (MostreDialogoMensagem(Utf8("Confirmação"),
                              Utf8("Deseja Realmente Excluir o Caixa \"") + PrimeirasMaiusculas(linha.Descricao) + "\"?",
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    MarqueCaixaExcluido(linha.Codigo);
    linhas_.removeAt(selecionada_);
    LimpeCampos();
    if (selecionada_ >= linhas_.size()) selecionada_ = int(linhas_.size()) - 1;
    if (selecionada_ >= 0) MostreCaixa(linhas_[selecionada_].Codigo);
    foqueLista();
    mudou();
}

bool CadastroCaixas::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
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
