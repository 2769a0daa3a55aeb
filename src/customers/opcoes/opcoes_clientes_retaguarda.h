#pragma once
// The back office's option files about customers at the sale: coupon issue (WC616924.PEMU, keyed
// lines, documents and the group password scrambled) and customer current accounts
// (WC6169066.PEMU, check-lined). A new copy in the share folder replaces the working one.
#include "cash/opcoes_conta_corrente.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesEmissaoCupom {
    bool ExigirPlaca = false;
    bool ExigirNome = false;
    bool ExigirCPFCNPJ = false;
    int32_t ClientePadrao = 0;          // record index of the default customer, 0 none
    QStringList DocumentosBloqueados;   // CPF/CNPJ digits refused at the identification
    QStringList GruposClienteAutorizados;  // customer groups that need the manager password
    QString SenhaGruposClienteAutorizados;
    bool VendedorObrigatorio = false;
    bool VendedorNaoPermitirOperador = false;
    bool ExibirNomeFantasia = false;    // kept when the key is missing
    bool VendedorObrigatorioFechamento = false;
};

OpcoesEmissaoCupom& opcoesEmissaoCupom();

// Each resets its settings to the defaults, takes a new copy from the share folder, and reads the
// working copy of the data folder; false when there is none or it fails its check.
bool CarregueOpcoesEmissaoCupom();
bool CarregueOpcoesContaCorrente();

// The scrambled values of WC616924.PEMU as the back office writes them (tests and the demo).
QString EmbaralheDocumentoOpcoes(const QString& documento);
QString EmbaralheSenhaGruposOpcoes(const QString& senha);
