#pragma once
// The ClubPetro programme's library, behind an interface of ours: the login, the customer by card
// or CPF/CNPJ, and one sold item at a time. The library is outside the till; the one the program
// uses is a simulation of our own (ClubPetroSimulada) keeping its state in files, and tests
// install their own. The till calls it only through ChamadaClubPetro, which bounds every call.
#include "common/valor.h"

#include <QDeadlineTimer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct ItemVendaClubPetro {
    QString identificacao;  // the identification field as typed
    QString data, hora;     // "DD/MM/YYYY", "HH:MM:SS"
    QString vendedor;
    QString descricao;
    int32_t bico = 0, cupom = 0, produto = 0;
    Valor quantidade, total;
};

class BibliotecaClubPetro {
public:
    virtual ~BibliotecaClubPetro() = default;
    // Calls may raise: the caller takes that as a failure. They may also never answer.
    virtual bool Inicialize(const QString& codigo, const QString& loja, const QString& terminal) = 0;
    // cartao 0 with a CPF/CNPJ, or a card with cpfCnpj 0; a non-empty customer means found.
    virtual bool Return_Cliente_ByCartao_ByCPF(int32_t cartao, Valor cpfCnpj, QString& cliente) = 0;
    virtual bool ProcesseVenda(const ItemVendaClubPetro& item, QString& resposta) = 0;
    // A call the till stopped waiting for: a library that can end it does.
    virtual void abandone() {}
};

// The library of this run, loaded once on first use (the simulation over the PDV folder unless
// one was installed); nullptr when it cannot be loaded.
std::shared_ptr<BibliotecaClubPetro> CarregueDLLClubPetro();
void instaleBibliotecaClubPetro(std::shared_ptr<BibliotecaClubPetro> biblioteca);

// The longest the till waits for the library, in milliseconds: for one call, and for all the
// calls of one registration together (whose limit also takes the waits between its items).
inline constexpr int LimitePadraoChamadaClubPetro = 10000;
int& limiteChamadaClubPetro();

// The call run off the main thread, the main thread still painting while it waits; false when it
// failed, raised or did not answer within the limit (the library is then told to give it up).
// The call owns what it holds (captured by value) and writes its answer into the text it is
// given, handed to saida only when it answered in time.
using ChamadaBibliotecaClubPetro = std::function<bool(BibliotecaClubPetro&, QString& resposta)>;
// With a deadline, the call also ends by it.
bool ChamadaClubPetro(const std::shared_ptr<BibliotecaClubPetro>& biblioteca, ChamadaBibliotecaClubPetro chamada,
                      QString* saida = nullptr, const QDeadlineTimer* prazo = nullptr);

// The simulated service, its files in pasta (CLUBPETRO/SIMULADOR/ of the PDV folder):
//   CLIENTES.TXT  one customer a line, "<card>|<CPF/CNPJ digits>|<name>"
//   PONTOS.TXT    every item taken, "<coupon>|<product>|<nozzle>|<quantity>|<total>|<identification>|<points>",
//                 an item of a coupon sent again (a registration repeated) taken once
//   FALHAS.INI    Inicialize=, Cliente=, Venda= each "recusa" (answers false), "silencio" (answers
//                 only after SilencioMs, 60000 unless given, unless the caller gave up first) or "lixo" (raises; the customer comes
//                 back as a long text of control bytes); AtrasoMs= the time every call takes
//   JORNAL.TXT    every call and its answer
// Logins need a code above 0 and a store; the other calls need a login.
class ClubPetroSimulada final : public BibliotecaClubPetro {
public:
    explicit ClubPetroSimulada(QString pasta);
    ~ClubPetroSimulada() override;
    bool Inicialize(const QString& codigo, const QString& loja, const QString& terminal) override;
    bool Return_Cliente_ByCartao_ByCPF(int32_t cartao, Valor cpfCnpj, QString& cliente) override;
    bool ProcesseVenda(const ItemVendaClubPetro& item, QString& resposta) override;
    void abandone() override;

private:
    struct Estado;
    std::shared_ptr<Estado> e_;
};
