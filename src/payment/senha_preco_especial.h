#pragma once
// The password of a special-price table ("Senha de autorização"): the typed password's numeric
// code must be the one stored with the table; three wrong tries and the table is not used. The
// rules without a screen; the dialog view is in frmsenha_preco_especial.h.
#include <QString>

#include <cstdint>

class SenhaPrecoEspecial {
public:
    static constexpr int MaximoCaracteres = 12;
    SenhaPrecoEspecial(int32_t esperado, const QString& tabela);

    QString tabela() const { return tabela_; }
    QString senha() const { return senha_; }
    void digite(const QString& texto);
    void Enter();
    void Esc();

    bool selecionada() const { return selecionada_; }
    int tentativas() const { return tentativas_; }
    bool fechado() const { return fechado_; }
    bool aceita() const { return aceita_; }

private:
    void falhou(const QString& mensagem);
    int32_t esperado_;
    QString tabela_, senha_;
    int tentativas_ = 0;
    bool selecionada_ = false, fechado_ = false, aceita_ = false;
};

// The dialog: true when the password was accepted; false when cancelled or after the third
// wrong try (the caller then goes on without the special prices).
bool PecaSenhaPrecoEspecial(int32_t esperado, const QString& tabela);
