#pragma once
// The distributor card's two small screens without a screen: the transaction-type picker
// (CORRENTISTA, REQUISIÇÃO, TICKET) and the prepaid-ticket screen ("   Tickets pré-pagos"), where
// each ticket typed or read is looked up at the ERP and the list either pays the sale (one
// transaction of type 3 at the ERP), goes back to its caller, or is only shown.
// TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao and _Ticket show them.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The picker: Enter takes the selected row's code, a character moves to the next row whose code
// starts with it (and takes it when the code is that character), Esc closes without a choice.
class TipoTransacaoCorrentista {
public:
    struct Linha {
        QString codigo, nome;
    };
    static const QList<Linha>& linhas();
    int selecionada = 0;
    // Returns true when the picker closes; escolha() then holds the code (0: none).
    bool FormKeyDown(int tecla);
    bool FormKeyPress(QChar caractere);
    int escolha() const { return escolha_; }

private:
    int escolha_ = 0;
};

class TelaTicketsCorrentista {
public:
    enum Modo { ModoPagamento, ModoRelacionar, ModoConsulta };
    static constexpr int MaximoTickets = 13;

    struct Ticket {
        QString numero;  // as shown: twelve digits, "-", the last digit
        QString status;
        Valor valor;
        bool disponivel() const { return status.contains(QStringLiteral("DISPONÍVEL")) && !status.contains(QStringLiteral("INDISPONÍVEL")); }
    };

    TelaTicketsCorrentista(Modo modo, Valor valorPagar = {});
    // Showing: false (after the message) when the library cannot be loaded.
    bool FormShow();

    // Enter in the number field with its text.
    void ConsulteTicket(const QString& digitado);
    // Delete in the list: the selected ticket goes.
    void ExcluaSelecionado();
    // F4 "F4 - Registrar".
    void btnRegistrarClick();
    void Esc();

    Modo modo() const { return modo_; }
    bool registrarVisivel() const { return modo_ != ModoConsulta; }
    const QList<Ticket>& lista() const { return tickets_; }
    int selecionado = -1;
    QString QdeTickets() const;
    QString TotalTickets() const;
    Valor total() const;
    int disponiveis() const;
    int resultado() const { return resultado_; }  // 0 open, 1 OK, 2 Cancel
    bool painelAberto = false;
    // What the caller takes on OK: one "þnumberþþvalueþ" line per available ticket, and the total.
    const QStringList& ListaRetorno() const { return listaRetorno_; }
    Valor ValorRetorno() const { return valorRetorno_; }
    // The sales screen takes the customer the ERP named (record index); false when it could not.
    std::function<bool(int32_t indiceCliente)> identifiqueClienteTelaVendas;

private:
    bool RegistreTicketsTransacao();

    Modo modo_;
    Valor valorPagar_;
    QList<Ticket> tickets_;
    int resultado_ = 0;
    QStringList listaRetorno_;
    Valor valorRetorno_;
};

// The sales screen's customer identification the payment of tickets ends with (the program
// installs it with the sales screen).
void instaleClienteTelaVendasTickets(std::function<bool(int32_t indiceCliente)> identifique);
bool ClienteTelaVendasTicketsInstalada();

// 1, 2, 3, or 0 when the picker was closed without a choice.
int EscolhaTipoTransacaoVarnel();
// The payment mode with the amount: true with every ticket number bar-wrapped ("|n1||n2|").
bool SelecioneTicketsPagamento(QString& tickets, Valor valorPagar);
// The relate mode: the numbers and values of the available tickets; the total (0 when cancelled).
Valor RelacioneTickets(QStringList& numeros, QStringList& valores);
// The consult mode; the modal result.
int ConsulteTickets();
