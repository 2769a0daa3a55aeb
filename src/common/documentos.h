#pragma once
// Taxpayer numbers (CPF of persons, CNPJ of companies), states and their registrations, and the
// access key of electronic fiscal documents: the checks that keep a bad document out of a coupon,
// a cheque consultation or a partner request, and the masks in which the program shows them.
#include "common/valor.h"

#include <QString>

// CPF and CNPJ check digits. Setting Input or Mode recomputes Result at once. A masked input
// ("000.000.000-00", "00.000.000/0000-00") or the bare digits are accepted; a zero document
// passes here (only the check digits are tested).
enum TMode { moCPF, moCGC };

class TCheckDoc {
public:
    const QString& Input() const { return input_; }
    void setInput(const QString& input);
    TMode Mode() const { return mode_; }
    void setMode(TMode mode);
    bool Result() const { return result_; }
    QString About;  // no effect

private:
    QString input_;
    TMode mode_ = moCPF;
    bool result_ = false;
};

bool CPFCNPJValido(const QString& documento);
// For numbers that may have lost their leading zeros.
bool CPFCNPJNumeroValido(const QString& documento);
bool CPFCNPJInt64Valido(Valor documento);
QString FormateCPFCNPJ(const QString& documento);
QString FormateCPFCNPJInt64(Valor documento);
QString FormateCPFInt64(Valor documento);
QString FormateCNPJInt64(Valor documento);
QString ReturnTipoDocumentoInt64(Valor documento);
QString ReturnTipoDocumento(const QString& documento);

// States (two upper-case letters) and state registrations.
bool UFValida(const QString& uf);
int ReturnCodigoIBGE_UF(const QString& uf);
QString FormateInscricaoEstadual(const QString& uf, Valor inscricao);

// A 44-character access key in eleven groups of four; any other text unchanged.
QString FormateChaveAcesso(const QString& chave);
