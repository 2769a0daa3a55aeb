#pragma once
// ClubPetro points: at the end of a sale the operator types the customer's CPF/CNPJ or card and
// the seller; registering logs the station in to the programme's service, finds the customer,
// hands every item of the coupon to the service and stores the transaction with its items in the
// server database (CLUBPETRO_MAIN, CLUBPETRO_ITENS), then prints a receipt. The service is reached
// through the programme's library (partners/clubpetro/biblioteca_clubpetro.h). The dialog's rules
// are TelaClubPetro; TfrmClubPetro_Main shows them.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"
#include "partners/pontos/identificacao_pontos.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The options of WC6169095.SET (data folder, check-lined as the back office's option files).
struct OpcoesClubPetro {
    bool ClubPetroAtivo = false;
    int64_t ClubPetroCodigo = 0;
    QString ClubPetroLoja;
    bool ClubPetroSomenteProdutos = false;
};
OpcoesClubPetro& opcoesClubPetro();
inline constexpr const char* ArquivoOpcoesClubPetro = "WC6169095.SET";
OpcoesClubPetro LeiaOpcoesClubPetro(const QStringList& linhas);
// Loads the options (off when the file is missing or fails its check); true when ClubPetro is on.
bool CarregueOpcoesClubPetro();

// The page where the customer sees his balance, printed on the receipt.
inline constexpr const char* EnderecoSaldoClubPetro = "WWW.CLUBPETRO.COM.BR/SALDO";

// An item of the coupon as the service takes it.
struct ItemCupomClubPetro {
    int32_t bico = 0, produto = 0;
    QString descricao;
    Valor quantidade, total;
    int tipoItem = 0;
};
// The coupon's live items in their order (fuels left out with the products-only option); false
// on a query error (told) or when there is none.
bool ItensCupomClubPetro(int32_t chaveCupom, QList<ItemCupomClubPetro>& itens);
// The item line: five þ-wrapped fields, quantity and total with three decimals.
QString LinhaItemClubPetro(const ItemCupomClubPetro& i);
// Whether the closing calls the step for the coupon: ClubPetro on and, with the products-only
// option, a shop product among the items.
bool ClubPetroParaCupom(int32_t chaveCupom);
// Whether the coupon's transaction is already stored (a closing stopped after storing it).
bool TransacaoClubPetroRegistrada(int32_t chaveCupom);

// Waits between the items handed to the service (500 ms); tests and the bench install their own.
using PausaClubPetro = std::function<void(int ms)>;
void instalePausaClubPetro(PausaClubPetro pausa);

// The dialog's rules.
class TelaClubPetro final : public IdentificacaoPontos {
public:
    void inicie(const RegCupom& cupom, int32_t vendedorTela, int32_t vendedorDocumento);

    int progresso = 0;  // of the items handed to the service, in percent
    std::function<void()> aoMudar;  // the view's, called while a registration goes on

    bool ValideDadosClubPetro() { return ValideDados(); }
    void registre() override;
    // Not while the service is being called.
    void escape() override;
    // The new CLUBPETRO_MAIN key, or 0 (told).
    int32_t RegistreTransacaoClubPetro();

protected:
    // The library takes the card as a 32-bit number: a longer one would reach it as 0.
    bool cartaoValido(const QString& digitos) const override;

private:
    RegCupom cupom_;
    QDeadlineTimer prazo_;  // the registration's, over every call to the service
};

// The receipt of a registered transaction, that wide.
QStringList ComprovanteClubPetro(int largura);

// The closing's step: for a coupon numbered above 0, the dialog; true when the transaction was
// stored.
bool RegistrePontosClubPetro(const RegCupom& cupom, int32_t vendedorTela = 0);
