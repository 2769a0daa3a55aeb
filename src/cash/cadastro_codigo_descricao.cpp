#include "cash/cadastro_codigo_descricao.h"

#include "cash/config_caixa.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"

void CadastroCodigoDescricao::mudou() {
    if (aoMudar) aoMudar();
}

void CadastroCodigoDescricao::foqueLista() {
    if (aoFocarLista) aoFocarLista();
}

QString CadastroCodigoDescricao::Cod() const { return IntToStrZeros(8, codigo_); }

QString CadastroCodigoDescricao::Total() const {
    if (linhas_.size() == 1) return Utf8(textos_.umCadastrado);
    return QString::number(linhas_.size()) + Utf8(textos_.variosCadastrados);
}

bool CadastroCodigoDescricao::botaoHabilitado(int tecla) const {
    switch (tecla) {
    case Qt::Key_F2: case Qt::Key_F5: case Qt::Key_F8: return modo_ == Navegando;
    case Qt::Key_F4: case Qt::Key_F6: return modo_ == Editando;
    default: return false;
    }
}

void CadastroCodigoDescricao::limpeCampos() {
    Desc_.clear();
    codigo_ = 0;
    codigoPemu_ = 0;
}

void CadastroCodigoDescricao::HabiliteBotoes(int modo) {
    if (modo != Navegando && modo != Editando) return;
    modo_ = modo;
    mudou();
}

void CadastroCodigoDescricao::selecione(int linha) {
    if (linha < 0 || linha >= linhas_.size()) return;
    selecionada_ = linha;
    HabiliteBotoes(Navegando);
    mostre(linhas_[linha].Codigo);
}

void CadastroCodigoDescricao::btnNovoClick() {
    if (configCaixa().CadastrosSomenteGerencial) {
        MostreMensagem(Utf8(textos_.novoSomenteEscritorio));
        return;
    }
    limpeCampos();
    if (aoFocarDescricao) aoFocarDescricao();
    HabiliteBotoes(Editando);
}

void CadastroCodigoDescricao::btnAlterarClick() {
    if (codigo_ <= 0) {
        MostreMensagem(Utf8(textos_.nadaParaAlterar));
        return;
    }
    HabiliteBotoes(Editando);
    if (aoFocarDescricao) aoFocarDescricao();
}

void CadastroCodigoDescricao::btnCancelarClick() {
    if (selecionada_ >= 0 && selecionada_ < linhas_.size()) mostre(linhas_[selecionada_].Codigo);
    else limpeCampos();
    HabiliteBotoes(Navegando);
    foqueLista();
}

void CadastroCodigoDescricao::entreNaEdicao() {
    if (modo_ == Editando) return;
    if (codigo_ > 0) btnAlterarClick();
    else btnNovoClick();
}

void CadastroCodigoDescricao::concluaGravacao(bool novo) {
    if (novo) {
        linhas_ << Linha{codigo_, Desc_};
        selecionada_ = int(linhas_.size()) - 1;
    } else {
        for (Linha& l : linhas_)
            if (l.Codigo == codigo_) l.Descricao = Desc_;
    }
    HabiliteBotoes(Navegando);
    foqueLista();
    frmMain().MostrarStatus({});
    mudou();
}

bool CadastroCodigoDescricao::falheGravacao(const char* mensagem) {
    frmMain().MostrarStatus({});
    MostreMensagem(Utf8(mensagem));
    return false;
}

void CadastroCodigoDescricao::btnExcluirClick() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return;
    EmitaBipe();
    const Linha linha = linhas_[selecionada_];
    if (MostreDialogoMensagem(Utf8("Confirmação"),
                              Utf8(textos_.pergunteExclusao) + PrimeirasMaiusculas(linha.Descricao) + "\"?",
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    marqueExcluido(linha.Codigo);
    linhas_.removeAt(selecionada_);
    limpeCampos();
    if (selecionada_ >= linhas_.size()) selecionada_ = int(linhas_.size()) - 1;
    if (selecionada_ >= 0) mostre(linhas_[selecionada_].Codigo);
    foqueLista();
    mudou();
}

bool CadastroCodigoDescricao::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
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
