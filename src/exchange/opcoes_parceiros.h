#pragma once
// The back office's cashback, SemParar, wallet and stock-transposition option files. Each loader takes
// a new copy over from the share folder by the file's rule (common/arquivos_opcoes.h), returns its
// group to the defaults and reads the keys only when the file passed with at least one line. The
// partners' own areas read these values; secrets (the wallet's token) live only in memory.
#include "common/valor.h"
#include "partners/cashback/opcoes_beblue.h"  // the cashback partner reads its own file

#include <QString>
#include <QStringList>

struct OpcoesSemParar {  // WC6169078.PEMU
    bool Ativo = false;
    QString CodigoEstabelecimento;
    QString EnderecoWebService;
    int CodigoFormaPagamento = 0;
    QString Bicos;
    // The record index of the payment form of that code while the programme is on; 0 otherwise.
    int32_t IndiceFormaPagamento = 0;
};

struct OpcoesCarteira {  // WC6169101.PEMU, working copy WC6169101.SET
    QString AccessToken;       // never logged nor shown
    QStringList Contrato;      // the "CONTRATO_" lines, as read
    QStringList Loja;          // the "LOJA_" lines
    QString Terminal;
    int CodigoFormaPagamento = 0;
    bool Ativa = false;        // off for the run when no payment form is given
};

struct OpcoesTransposicao {  // WC6169014.PEMU (WC6169014.SET), W61690933TE.PEMU (.DEF)
    bool Ativa = false;
    bool SomenteAutorizados = false;
    int CFOP = 0;
    QString NaturezaOperacao;
};

OpcoesSemParar& opcoesSemParar();
OpcoesCarteira& opcoesCarteira();
OpcoesTransposicao& opcoesTransposicao();

// Also resolves the payment form and hands the programme's nozzles, address and establishment
// to the automation module's settings, which its registration sends.
bool CarregueOpcoesSemParar();
// Takes the share copy over (it stays there), then the wallet client gets the settings the
// wallet reader builds from the working copy. True when both read; false when it is missing or
// any step failed.
bool CarregueOpcoesWC6169101();
// Needs eight lines; nothing is reset, a missing or short file leaves the settings as they are.
bool CarregueOpcoesWC6169014();
