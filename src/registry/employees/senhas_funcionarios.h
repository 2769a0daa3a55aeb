#pragma once
// The protected form of employee passwords, kept beside FUNCIONARIOS.DAT because its fixed record
// has no room for it: FUNCIONARIOS_SENHAS.DAT, one 64-byte entry per employee under his
// INDEXFIELD. An entry counts only while the employee's back-office and identification codes are
// still those it was made for, so a record index given to someone else later never inherits it.
//
// Which form holds: the SENHA field of the employee record, when it is not blank, was written by
// another program (the import, an older till) after our entry, since storing our entry blanks it;
// otherwise our entry. A right password typed in the older form is stored in ours at once.
// The writers take the network lock "FUNCSENHA" and run on the main thread.
//
// The blanked SENHA field is kept blank on purpose: programs that share FUNCIONARIOS.DAT (and an
// export of the employees to a database) see no password for an employee once his is protected
// here, and must take it from this file or have it set again by the back office. The password
// in clear is never written back to the shared record for them.
#include "common/senha_protegida.h"
#include "data/records/layout.h"
#include "registry/employees/funcionarios.h"

#include <cstdint>

struct LayoutSenhaFuncionario {
    static constexpr int Tamanho = 64;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"CODIGOPEMU", 4, campo::Int32},
        {"CODIGO", 8, campo::Int32},
        {"ITERACOES", 12, campo::Int32},
        {"SAL", 16, campo::Bytes(TamanhoSalSenha)},
        {"RESUMO", 32, campo::Bytes(TamanhoResumoSenha)},
    };
};
using RegSenhaFuncionario = Registro<LayoutSenhaFuncionario>;

QString ArquivoSenhasFuncionarios();

// The employee's entry when it exists and still belongs to him.
bool LeiaSenhaProtegidaFuncionario(const RegFuncionario& funcionario, SenhaProtegida& senha);
// Stores the entry (in place or inserted) and then blanks the older form in his record.
bool GraveSenhaProtegidaFuncionario(const RegFuncionario& funcionario, const SenhaProtegida& senha);
// The password set at the till for the employee of that record index.
bool GraveSenhaFuncionario(int32_t indice, const QString& senha);
// The typed password against the form that holds (see above).
bool ConfiraSenhaFuncionario(int32_t indice, const QString& digitada);

// The registry as the shared dialogs see it; installed once at start (and by tests).
void InstaleCadastroFuncionarios();
