#pragma once
// What the cash screens need of other parts of the till, as small interfaces that those parts
// install at start: the nozzles and employees of the registry, the fiscal printer at a shift's
// opening, the sales screen that a chosen shift is handed to, and the movement screens. Until a
// part is installed its entries answer as a station without it would: no nozzles, no employees,
// no printer, no screen.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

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
};

// The registry installed (an empty one until the registry installs its own).
CadastrosCaixa& cadastrosCaixa();
// nullptr puts the empty one back; the caller keeps ownership.
void instaleCadastrosCaixa(CadastrosCaixa* cadastros);

// The other parts, as hooks; each may be left empty.
struct ServicosCaixa {
    // Fiscal printer (printer command layer): result 0 when the printer accepted.
    std::function<int()> AberturaDoDia;
    std::function<int()> LeituraX;
    std::function<int()> AcionaGaveta;
    // The initial change registered as a supply on the fiscal printer (cash supply screen).
    std::function<bool(Valor)> RegistreSuprimentoECF;
    // A withdrawal ("SA") on the fiscal printer; false when the printer refused it (told).
    std::function<bool(Valor)> RegistreSangriaECF;
    // The printer's last coupon number and non-fiscal operations counter; false when unread.
    std::function<bool(int32_t& coo, int32_t& gnf)> ContadoresECF;
    // Tank stock asked at the system's implantation: true when it must be asked now, and the
    // manual tank reading of the whole station, true when done.
    std::function<bool()> ExigeEstoqueTanquesImplantacao;
    std::function<bool()> MedicaoTanquesManual;
    // The scheduled price change at a register's opening: true when one is scheduled, and the
    // change itself, 1 when done.
    std::function<bool(const QString& descricaoCaixa, const QString& data)> PrecoProgramadoNaAbertura;
    std::function<int(const QString& descricaoCaixa, const QString& data)> AlterePrecoNaAbertura;
    // The sales screen: takes the chosen shift with its register description, responsible and
    // operator; the seller typed before Enter (0 none) is fixed on it.
    std::function<void(const RegCaixaTotal& turno, const QString& descricaoCaixa,
                       const FuncionarioCaixa& responsavel, const FuncionarioCaixa& operador,
                       int32_t vendedor)>
        AbraTelaVendas;
    // The fleet cards' withdrawals of a shift exist (with the back office's current-account option).
    std::function<bool(int32_t turno)> SaquesFrotaDoCaixa;
    // Whether this terminal holds an open sale document (it blocks changing shift).
    std::function<bool()> CupomAbertoNoTerminal;
    // Ctrl+A in consultation mode: the control of fuelings received while the printer is down.
    std::function<void()> ControleRecebimentoPendencias;
    // The open registers list's automatic coupon of finished fuelings; empty without the automation.
    std::function<void()> CupomAutomatico;
    // The pump automation's status bar under the open registers; nullptr for none.
    std::function<QWidget*(QWidget* pai)> BarraAutomacao;
    // The shift being closed by some station (0 none).
    std::function<int32_t()> CaixaEmFechamento;
    // The movement screens of a shift, each answering when it closes. An entry without its
    // screen tells the operator that it comes in a later version.
    std::function<void(int32_t turno)> Sangria, Suprimento, Despesa, Receita, PagamentoFatura,
        Inventario, EmissaoValeCompra, Afericao, RecebimentoChequeDevolvido, CartoesRFID, TrocaValores;
    // Ctrl+O of the open registers list: a nozzle's special price put on its pump.
    std::function<void()> MultiplosPrecosBico;
    // Ctrl+N of the open registers list: the invoice that replaces coupons (0: no coupon given).
    std::function<void(int32_t cupom)> EmissaoNF;
    // Conditions of the movement menu's entries.
    std::function<bool()> ExisteFormaValeCompra, RecebimentoChequeHabilitado, CartaoProprioConfigurado,
        AutomacaoAtiva, TrocaValoresHabilitada;
};

ServicosCaixa& servicosCaixa();
