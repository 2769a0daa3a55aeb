#pragma once
// A cash withdrawal from a fleet associate's account: the dialog's rules (amount up to the limit
// available, the responsible employee with his password), the back office's registration, the
// shift's record and the receipt. The responsible employee is looked up and checked the same way
// on the fleet identification screen.
#include "common/valor.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>

class RequisicoesFrota;

// The employee responsible for a fleet operation.
class ResponsavelFrota {
public:
    // Typing in the code forgets the employee and the wrong passwords.
    void definaCodigo(const QString& t);
    // Leaving the code: three digits, looked up, the pick list when unknown or empty.
    void CodVendedorExit();
    // The password checked against the employee's protected one.
    bool senhaValida() const;
    enum class Senha { Valida, Incorreta, Esgotada };
    // Leaving the password with text: a wrong one counts; the third ends the screen.
    Senha SenhaExit();

    QString codigo, nome, senha;
    int32_t indice = 0, codigoPemu = 0;
    int tentativas = 0;
};

class TelaSaqueFrota {
public:
    enum class Campo { Valor, Codigo, Senha };

    void Prepare(const QString& identificacao, const QString& nome, Valor maximo);

    void definaValor(const QString& t) { Valor_ = t; }
    void ValorExit();
    void definaCodigo(const QString& t) { responsavel.definaCodigo(t); }
    void CodVendedorExit() { responsavel.CodVendedorExit(); }
    void definaSenha(const QString& t) { responsavel.senha = t; }
    void SenhaExit();
    void btnSacarClick();
    // Esc: on the amount it leaves; elsewhere back to the amount.
    void btnRetornarClick();
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    QString AssociadoID, AssociadoDESCRICAO, SaqueMaximo;
    const QString& Valor_Texto() const { return Valor_; }
    ResponsavelFrota responsavel;
    Campo foco = Campo::Valor;
    bool fechado() const { return fechado_; }
    // The amount confirmed (0 when left) and the employee's record index.
    Valor valor() const { return confirmado_; }
    int32_t indiceResponsavel() const { return confirmado_ > Valor() ? responsavel.indice : 0; }

private:
    QString Valor_;
    Valor maximo_, confirmado_;
    bool fechado_ = false, ocupado_ = false;
};

// What the withdrawal takes from the identification screen.
struct AssociadoSaqueFrota {
    QStringList linhas;                // the associate's KEY=VALUE lines
    QString identificacao, nome;
    QString status;                    // "AUTORIZADO" or not
    Valor disponivel;
    int32_t clienteIndice = 0;         // the company's record index
    QString placa;
    int32_t km = 0;
    int32_t turno = 0;
};

struct ServicosSaqueFrota {
    // The dialog: the amount confirmed and the employee's index; 0 when left. Default: the window.
    std::function<Valor(const QString& id, const QString& nome, Valor maximo, int32_t& indice)> exibaSaque;
    // The receipt, printed at once when asked. Default: the report preview.
    std::function<void(const QStringList& linhas, bool imprimir)> comprovante;
};
ServicosSaqueFrota& servicosSaqueFrota();

// F6 of the limits panel. True when the back office registered a withdrawal (the identification
// screen then closes without a sale); the NSU in nsu.
bool EfetueSaqueFrota(RequisicoesFrota& requisicoes, const AssociadoSaqueFrota& a, int64_t* nsu = nullptr);
