#pragma once
// The cashback screen's rules (TfrmBeBlue_Main shows them): the identification page, where the
// customer's CPF and the responsible seller are taken when a document opens, and the redemption
// page, where the customer types the CPF and the numeric password of the partner's account for a
// cashback payment line and the redemption is carried out at once.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>

class TelaBeBlue {
public:
    enum class Modo { Identificacao, Resgate };
    enum class Campo { CPFCliente, CodFuncionario, ResgateCPF, ResgateSenha };

    static constexpr int CorFoco = 4227327;  // red 255, green 128, blue 64

    explicit TelaBeBlue(Modo modo);

    // Identification page
    QString edtCPF_Cliente, CodFuncionario, FuncionarioNome, lCPFFuncionario;
    int32_t lCodPEMUFuncionario = 0;
    bool vendedorSomenteLeitura = false;
    // Redemption page
    QString edtResgatePontos_CPF, edtResgatePontos_Senha;
    int32_t lblSequencia_Pgto = 0;
    Valor lbl_ValorPagamento;
    RegCupom cabecalho;
    int32_t formaPg = 0;

    bool homologacao = false;
    bool ocupado = false;
    Campo foco = Campo::CodFuncionario;

    Modo modo() const { return modo_; }
    int pagina() const { return modo_ == Modo::Identificacao ? 0 : 1; }
    // False when the programme is off: the screen closes at once without OK.
    bool FormShow(int32_t vendedorTela, int32_t vendedorDocumento);
    // Leaving the seller code after a change.
    void CodFuncionarioExit();
    void PreenchaFuncionarioBeBlue(int32_t indice);
    // F4: the checks, then the identification kept or the redemption carried out.
    void btnGoClick();
    // Esc.
    void btnRetornarClick();
    // Entering the customer's CPF takes its mask away.
    void edtCPF_ClienteEnter() { edtCPF_Cliente = TireMascara(edtCPF_Cliente); }

    bool fechado() const { return fechado_; }
    bool ok() const { return ok_; }
    // The identification's result: seller's and customer's CPF digits.
    QString cpfVendedor, cpfCliente;

private:
    static QString TireMascara(const QString& t);
    bool ValideDadosBeBlue();
    Modo modo_;
    bool fechado_ = false, ok_ = false;
};

// Shows the identification page when the programme is on; true with the two CPFs on OK.
bool IdentifiqueClienteBeBlue(int32_t vendedorTela, int32_t vendedorDocumento, QString& cpfVendedor, QString& cpfCliente);
// Shows the redemption page for a cashback payment line (refused, nothing shown, unless the
// document is electronic or has a coupon number, and the programme is on); true when redeemed.
bool PagueComBeBlue(const RegCupom& cabecalho, Valor valor, int32_t sequencia, int32_t formaPg);
