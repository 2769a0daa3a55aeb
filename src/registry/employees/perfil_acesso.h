#pragma once
// Access profiles: W6169122.DAT in the data folder, one 56-byte record per employee under his
// INDEXFIELD, written by the back office's import. Each of the five flags fields holds as its value
// the number spelled by 14 flag characters; the five written back with leading zeros make the
// 70-character flags text, character N for option N. The profile also carries the CPF.
#include "common/valor.h"
#include "data/records/layout.h"

#include <QString>

#include <cstdint>

struct LayoutPerfilAcesso {
    static constexpr int Tamanho = 56;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"RESERVADO", 4, campo::Bytes(4)},
        {"FLAGS", 8, campo::Moeda, 5},
        {"CPF", 48, campo::Moeda},
    };
};
using RegPerfilAcessoFuncionario = Registro<LayoutPerfilAcesso>;

QString ArquivoPerfisAcesso();

bool ReturnPerfilAcesso(RegPerfilAcessoFuncionario& perfil, int32_t chave);
bool ReturnPerfilAcesso_ByIndex(int32_t chave, RegPerfilAcessoFuncionario& perfil);
// False at once for a key below 1; over the profile in place when it exists, else inserted at
// its place (a missing file is created).
bool SavePerfilAcesso(const RegPerfilAcessoFuncionario& perfil);

// The 70 characters of the profile's five flags fields.
QString FlagsPerfilAcesso(const RegPerfilAcessoFuncionario& perfil);
// The flags field values of a 70-character text (shorter texts padded with "9", as the import
// does), for the writers; each character keeps its meaning, one that is not a digit as a "9".
void DefinaFlagsPerfilAcesso(RegPerfilAcessoFuncionario& perfil, const QString& flags);

// Screens that read one position of the flags text themselves: a "1" refuses, except at the
// positions 39 (manual item discount), 40 (returned cheque) and 45 (exchange of values), where
// only a "1" grants.
bool PosicaoPerfilPermite(const QString& flags, int posicao);

void DescricaoOpcaoAcesso(int16_t opcao, QString& texto);
QString DescricaoOpcaoAcesso(int16_t opcao);

// Whether the employee may use the option: logged in every open cash register's log, and
// explained to the operator when refused. An employee who cannot be read, has no profile or
// was deleted is refused.
bool VerifiqueAcessoFuncionario(int16_t opcao, int32_t indiceFuncionario);

Valor ReturnCPFFuncionario(int32_t indiceFuncionario);
Valor ReturnCPFFuncionario_ByCodigoPemu(int32_t codigoPemu);

// The back-office password as the employee types it: the stored text without its 7-character
// prefix, unscrambled. Only for comparing with what is typed; never shown or logged.
void DecodifiqueSenhaPemuGas(const QString& armazenada, QString& senha);

int TamanhoRegistroPerfilAcesso();
bool SalveVersaoPerfilAcesso();
int LeiaVersaoPerfilAcesso();
