#pragma once
// What the cash screens need of other parts of the till: the nozzles and employees of the
// registry, below, read through CadastrosCaixa (the registry's own by default; tests put their
// own in its place), and the screens above as the hooks of ServicosCaixa: the customer pick list
// and the sales screen that a chosen shift is handed to. A hook left empty answers as a station
// without it would: no pick list, no screen.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class Consulta;
class QWidget;

// A nozzle of BICOS.DAT as the shift screens show it.
struct BicoCaixa {
    int32_t Index = 0;
    bool Excluido = false;
    int32_t CodigoVenda = 0;
    int32_t CodigoPemu = 0;
    int32_t Produto = 0;  // the fuel's product; 0 when the nozzle has none
    QString Identificacao;
    Valor EncerranteAtual;
};

// An employee of FUNCIONARIOS.DAT as the shift screens use him.
struct FuncionarioCaixa {
    int32_t Index = 0;
    bool Excluido = false;
    int32_t Codigo = 0;      // the code the operator types
    int32_t CodigoPemu = 0;  // the back office's code
    QString Nome;
};

// A customer or employee of the customer file as the cash voucher takes him.
struct ClienteCaixa {
    int32_t Index = 0;
    int32_t CodigoPemu = 0;
    int Situacao = 0;  // 1 blocked
    bool Cpf = false;  // the document is a CPF, else a CNPJ
    QString Nome, Documento, Contato, Telefone;
    Valor Saldo;
};

class CadastrosCaixa {
public:
    virtual ~CadastrosCaixa() = default;
    // Every nozzle record that reads, in file order; false when the file cannot be opened.
    virtual bool bicos(QList<BicoCaixa>& lista) = 0;
    // Every employee record that reads, in file order; false when the file cannot be opened.
    virtual bool funcionarios(QList<FuncionarioCaixa>& lista) = 0;
    // Deleted employees too.
    virtual bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& funcionario) = 0;
    // The active employee of that back-office code.
    virtual bool funcionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioCaixa& funcionario) = 0;
    // The record index of the active employee of that code; 0 when none.
    virtual int32_t indicePorCodigo(int32_t codigo) = 0;
    // The employee pick list; the record index chosen, 0 or less when none.
    virtual int32_t escolhaFuncionario(const QString& texto) = 0;
    // The typed password against the employee's stored forms.
    virtual bool confiraSenha(int32_t indice, const QString& digitada) = 0;
    // Whether the employee's profile allows the option; tells the operator when it does not.
    virtual bool verifiqueAcesso(int16_t opcao, int32_t indice) = 0;
    // The same answer without a word to the operator or the log (what a form proposes).
    virtual bool acessoPermitido(int16_t, int32_t) { return true; }
    // The employee's back-office password asked under the prompt; true when typed right. An
    // employee without one is refused.
    virtual bool pecaSenhaRetaguarda(int32_t, const QString&) { return false; }
};

// The registry's nozzles and employees (cash/cadastros_registro.h), unless a test put its own.
CadastrosCaixa& cadastrosCaixa();
// Tests: nullptr puts the registry's back; the caller keeps ownership.
void instaleCadastrosCaixa(CadastrosCaixa* cadastros);

// The screens and windows above the cash area, as hooks; each may be left empty. The fiscal
// printer, below, is called directly (cash/impressora_caixa.h).
struct ServicosCaixa {
    // The customer pick list (the customers' window): the chosen record index, 0 or less none.
    std::function<int32_t(const QString& texto)> EscolhaCliente;
    // The sales screen: takes the chosen shift with its register description, responsible and
    // operator; the seller typed before Enter (0 none) is fixed on it.
    std::function<void(const RegCaixaTotal& turno, const QString& descricaoCaixa,
                       const FuncionarioCaixa& responsavel, const FuncionarioCaixa& operador,
                       int32_t vendedor)>
        AbraTelaVendas;
    // Whether this terminal holds an open sale document (it blocks changing shift).
    std::function<bool()> CupomAbertoNoTerminal;
};

ServicosCaixa& servicosCaixa();
