#pragma once
// The station's company data (the issuer of its fiscal documents), kept in CONFIG.INI section
// "Dados da Empresa": Nome_Fantasia, Razao, CNPJ, IE, Logradouro, Numero, Complemento, Bairro,
// Cidade, UF, CEP, Telefone. A damaged section is refused whole, so that no document goes out
// with half of a company.
#include <QString>
#include <QStringList>

struct EstadoMain;

struct DadosEmpresa {
    QString NomeFantasia, RazaoSocial, CNPJ, IE, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Telefone;
};

inline constexpr const char* SecaoDadosEmpresa = "Dados da Empresa";

// False, with the reason in words for the operator and d empty, when a value is too long, holds a
// control character, or the CNPJ, the UF or the CEP is not valid. An absent section reads empty.
bool LeiaDadosEmpresa(const QStringList& config, DadosEmpresa& d, QString& erro);
// Into the main form's identification and the issuer details of the electronic documents.
void ApliqueDadosEmpresa(const DadosEmpresa& d, EstadoMain& e);
// The PAF-ECF rules and the named management reports, both from the company's state: in force
// unless the state is SP, GO, PR or DF; the rules also off in the electronic-document and server
// modes, the named reports in the modes without a fiscal printer.
void ApliqueRegrasDoEstado(EstadoMain& e);
