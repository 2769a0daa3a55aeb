#include "payment/senha_preco_especial.h"

#include "common/mensagens.h"
#include "common/operador.h"
#include "common/verificacao.h"
#include "payment/frmsenha_preco_especial.h"

SenhaPrecoEspecial::SenhaPrecoEspecial(int32_t esperado, const QString& tabela) : esperado_(esperado), tabela_(tabela) {}

void SenhaPrecoEspecial::digite(const QString& texto) {
    senha_ = texto.toUpper().left(MaximoCaracteres);
    selecionada_ = false;
}

void SenhaPrecoEspecial::falhou(const QString& mensagem) {
    MostreErro(mensagem);
    selecionada_ = true;
    // The third failed Enter gives up.
    if (++tentativas_ > 2) fechado_ = true;
}

void SenhaPrecoEspecial::Enter() {
    if (fechado_) return;
    if (senha_.isEmpty()) {
        falhou(QStringLiteral("Senha de autorização inválida!"));
        return;
    }
    if (ReturnCodigoSenha(senha_) != esperado_) {
        falhou(QStringLiteral("Senha de autorização incorreta!"));
        return;
    }
    aceita_ = fechado_ = true;
}

void SenhaPrecoEspecial::Esc() { fechado_ = true; }

bool PecaSenhaPrecoEspecial(int32_t esperado, const QString& tabela) {
    SenhaPrecoEspecial logica(esperado, tabela);
    TfrmAskSenha_PrecoEspecial tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmAskSenha_PrecoEspecial::Nome));
    return logica.aceita();
}
