#pragma once
// What the sales screen needs of the parts of the till that sit above it: the register choice,
// the operator's identification, the employees' logins and the screens its keys open. Each is a
// hook the program installs at start; until a part is installed its hook is empty and a key
// whose screen is missing says that its module is not in this version yet. The shift's state
// and the employees' records are read directly from the cash area and the registry.
#include "common/valor.h"
#include "partners/orcamentos/venda_itens_externos.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// An employee as the sales screen uses him.
struct FuncionarioVenda {
    int32_t Indice = 0;      // record index in FUNCIONARIOS.DAT
    int32_t Codigo = 0;      // the identification code the operator types
    int32_t CodigoPemu = 0;  // the back office's code
    QString Nome;
};

// The active employee of FUNCIONARIOS.DAT by typed code, by record index (deleted ones too, as
// a shift's responsible employee may have left) and by back-office code.
bool FuncionarioPorCodigo(int32_t codigo, FuncionarioVenda& funcionario);
bool FuncionarioPorIndice(int32_t indice, FuncionarioVenda& funcionario);
bool FuncionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioVenda& funcionario);

// The shift the screen sells on, as the register choice hands it over.
struct TurnoVenda {
    int32_t Chave = 0;        // the shift's key; 0 without the cash module
    int32_t Caixa = 0;        // the register's key
    QString DescricaoCaixa;
    QString Bicos;            // "[record index]" per nozzle the shift may sell (no shift: every one)
    FuncionarioVenda Responsavel, Operador;
    int32_t Vendedor = 0;     // the seller fixed on the shift, 0 none
    QString DataAbertura;     // "DD/MM/YYYY" as the register choice read it; a shift's never changes
};

// A fueling the pump panel sells: the nozzle's sale code and what the automation recorded.
struct AbastecimentoVenda {
    int32_t CodigoVendaBico = 0;
    Valor Valor_;                // the value of the fueling
    Valor Quantidade;            // litres the automation measured
    Valor PrecoUnitario;         // the price per litre the pump charged
    Valor Encerrante;            // the pump's totalizer after the fueling
    QString Hora, Data;          // "HH:MM", "DD/MM/YYYY"
    int64_t Chave = 0;           // the fueling's key in the automation
    int32_t CodigoGravacao = -1; // the automation record key
    int32_t Vendedor = 0;        // the attendant's back-office code; 0 keeps the item's seller
    int64_t Orcamento = 0;       // the Habilis quote that sells it (the item's quote column); 0 none
};

// How the start-up checks of the sales screen ended.
enum class ResultadoAbertura {
    Pronta,             // the screen sells
    FecharTela,         // back to the main form
    EncerrarPrograma,   // the program ends (the fiscal printer did not answer)
};

struct ServicosVendas {
    // The NF-e registration (/NFE on an electronic-document till): the screen's sales close as
    // NF-e the till issues.
    bool RegistroNFe = false;
    // The till started in série D contingency: the sales screen registers paper invoices.
    bool RegistroSerieD = false;
    // Cash: the register choice (the main form's "Vendas").
    std::function<void()> SelecaoCaixa;
    // The operator who takes the shift; his record index, 0 or less when none.
    std::function<int32_t(const TurnoVenda& turno)> IdentifiqueOperador;

    // An employee allowed to use the option logs in (the access check with its log lines); the
    // record index, 0 or less when nobody authorised it.
    std::function<int32_t(int16_t opcao, const QString& titulo)> PecaAcessoOpcao;
    // An employee logs in; the record index, 0 or less when none.
    std::function<int32_t(const QString& titulo)> PecaLogin;

    // The pump panel's pending fuelings of a nozzle (0: every nozzle), the list focused.
    std::function<void(int32_t bico)> PainelAbastecimentos;
    // A nozzle typed on the screen: one of its several prices, chosen by the operator; false
    // keeps the fuel's price.
    std::function<bool(int32_t bico, Valor& preco)> PrecoBico;
    // The pump panel and its pending-fuelings list beside the entry fields; nullptr for none.
    std::function<QWidget*(QWidget* tela)> AreaAbastecimentos;
    // A Habilis quote's fuelings sold through the pending-fuelings list, by nozzle then key, each
    // item carrying the quote; false when one of them did not go in.
    std::function<bool(const QList<AbastecimentoOrcado>& abastecimentos, int64_t orcamento)> VendaAbastecimentosOrcamento;

    // The pump panel for the automatic emission: -1 none, 0 shown, 1 in its automatic-emission
    // filter (its run is handed to the screen with TelaVendas::LigueTimerEmissaoAutomatica).
    std::function<int()> PainelEmissaoAutomatica;
    // The till's own screen saver, shown after the idle time when no external one is installed.
    std::function<void()> ProtecaoTela;

    // A Z reduction the printer made by itself, looked for at the first item of a sale: true when
    // one was found and processed (the sale goes no further).
    std::function<bool()> ReducaoZAutomatica;

    // Screens the keys open, each by its module.
    std::function<bool()> FecheCupom;            // F11: payment and closing
    std::function<bool()> CanceleCupom;          // F2
    std::function<bool()> CanceleCupomForcado;   // Ctrl+Shift+F2
    std::function<void()> ListaDocumentos;       // F3
    std::function<void(int32_t turno)> MovimentosCaixa;  // F7
    std::function<void()> ConsultaCheque;        // F8
    std::function<int32_t()> IdentifiqueVendedor;  // F9: record index, 0 none
    std::function<void()> IdentifiqueCliente;    // F10
    std::function<void()> FichasConsumo;        // Ctrl+F: the tab screen shown or closed
    std::function<void()> ComandosECF;           // Alt+F11
    std::function<void()> EscolhaCaixaVenda;     // Ctrl+F12: the open register to sell on
    std::function<void()> AbrirCalculadora;      // Alt+F9
    std::function<void()> ReimpressaoDFe;        // Ctrl+R: the station's last electronic document
    std::function<void()> UltimosDocumentos;     // Ctrl+Alt+R: the latest electronic documents
    std::function<void(int32_t cupom)> EmissaoNF;  // Ctrl+N: the invoice replacing the coupon
    std::function<void(int32_t turno)> EncerrantesMecanicos;  // Ctrl+Shift+F11: the shift's totalizer check
    // The clock's idle tick between sales: the back office's exports waiting in the exchange
    // folder taken without the operator.
    std::function<void()> SincronizeDadosExportados;
};

ServicosVendas& servicosVendas();
