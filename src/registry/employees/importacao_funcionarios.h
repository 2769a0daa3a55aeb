#pragma once
// The back office's employees (FUNC.PEMU, one employee a line in 0xFE-wrapped fields: back-office
// code, identification code, kind, name, password code, back-office password, access flags, CPF)
// brought into FUNCIONARIOS.DAT and the access profiles, then copied into the server database.
// Employees are matched by back-office code: one the export no longer holds stays deleted, one
// that returns is revived under his old key, one created at the till (no back-office code) is
// left alone.
#include <QString>

#include <functional>

struct ResultadoImportacaoFuncionarios {
    bool arquivoEncontrado = false;
    bool recusado = false;  // cut, or a line that does not read: nothing changed
    int atualizados = 0, novos = 0, descartados = 0, erros = 0;
};

// Reads FUNC.PEMU of the folder; progress in percent of the lines. Lines without a valid
// back-office or identification code are discarded, logged and, when any and avisar, reported to
// the operator. A till password that is not a number is refused and logged: the employee keeps
// the password he had (a new one gets none) until the back office exports a valid one.
ResultadoImportacaoFuncionarios ImporteFuncionarios(const QString& pasta,
                                                    const std::function<void(int)>& progresso = {},
                                                    bool avisar = true);

// The PDV server's employee-only update: with FUNC.CAD in the share folder, the import of its
// FUNC.PEMU and FUNC.CAD removed (false); without it nothing runs (true).
bool ImporteFuncCAD(const std::function<void(int)>& progresso = {});
