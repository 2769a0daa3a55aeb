#pragma once
// The owner a partner coupon gives a pending fueling: one row of ABASTECIMENTO_OWNER in the
// automation database with the coupon's price per litre (and payment form), and the fueling's
// OWNER pointing to it. Row and link are written in one transaction: the link is a conditional
// update ("AND OWNER <= 0") whose changed-row count decides between two tills, and the loser's
// row is rolled back with it, so no owner row is ever left without its fueling.
#include "common/valor.h"

#include <QString>

#include <cstdint>

class Conexao;
class Transacao;

inline constexpr const char* TipoOwnerZumpy = "9";
inline constexpr const char* TipoOwnerCupomDesconto = "L";

struct ProprietarioAbastecimento {
    QString tipo;             // TipoOwnerZumpy or TipoOwnerCupomDesconto
    int32_t clienteCod = 0;   // the partner customer's back-office code
    QString placa;            // "AAA-9999" or empty
    QString email;
    QString dadosAdicionais;
    Valor ppl;                // the coupon's price per litre
    int32_t formaPgCodPemu = 0;
};

// The coupon holder's data as the owner row keeps them: name, CPF and plate trimmed and in
// capitals; the additional text is prefixo + name + " " when a name came, then "#CPF:" + the
// masked CPF + "#" when the CPF is valid; the plate formatted when valid, else empty.
QString DadosAdicionaisProprietario(const QString& prefixo, const QString& nome, const QString& cpf);
QString PlacaProprietario(const QString& placa);

// The messages the caller shows.
inline constexpr const char* ErroCriarProprietario = "Erro SQL ao criar novo registro de proprietário do abastecimento!";
inline constexpr const char* ErroAssociarProprietario =
    "Erro SQL ao associar proprietário ao abastecimento! Tente novamente!";
inline constexpr const char* ErroAbastecimentoIndisponivel =
    "Erro SQL ao associar proprietário ao abastecimento! Verifique se o abastecimento ainda está disponível e "
    "tente novamente!";

// The row and the link inside the caller's transaction, without committing; the owner's key, or 0
// with the message in erro (the caller then rolls back).
int32_t VinculeProprietarioNaTransacao(Transacao& transacao, int32_t abastecimento, const ProprietarioAbastecimento& p,
                                       QString& erro);

// The whole of it on the connection (the thread's automation connection when null): committed
// on success, rolled back otherwise. The owner's key, or 0 with the message in erro.
int32_t RegistreProprietarioAbastecimento(int32_t abastecimento, const ProprietarioAbastecimento& p, QString& erro,
                                          Conexao* conexao = nullptr);
