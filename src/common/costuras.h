#pragma once
// The hooks a lower area leaves for the program to fill (a step of a higher area it must call, a
// screen it must show). Each area lists its hooks in a table; the program installs them at start,
// one function per area, and then walks every table: a hook of a built feature left empty is a
// fault the start-up logs and the start-up test fails on.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Costura {
    // The feature it serves, as a station's people name it ("Fechamento de caixa: medição dos
    // tanques"), and the hook's name in the code ("ServicosFechamento::MedicaoTanques").
    QString funcionalidade;
    QString nome;
    // Filled now.
    std::function<bool()> preenchida;
    // The program runs the feature in this mode (empty: every mode that loads the area).
    std::function<bool()> usada;
    // False for a feature not in this version: where it is reached it says so, and the check
    // lists it apart.
    bool construida = true;
};

using TabelaCosturas = std::vector<Costura>;

// "Filled" of a hook kept in a struct that lives for the whole run.
template <typename Gancho>
std::function<bool()> GanchoPreenchido(const Gancho& gancho) {
    return [&gancho] { return static_cast<bool>(gancho); };
}

// The hooks of a built feature the program uses in this run and left empty.
QStringList CosturasVazias(const TabelaCosturas& tabela);
// The hooks of features not in this version.
QStringList CosturasNaoConstruidas(const TabelaCosturas& tabela);

// What a hook of a feature not in this version answers where it is reached: a log line and the
// operator's message, once per run and feature.
void AviseFuncionalidadeAusente(const QString& funcionalidade);
// The same in the log alone, for a step that must not stop the work around it with a box (a
// printout of the closing, a section of the export); true the first time in the run.
bool RegistreFuncionalidadeAusente(const QString& funcionalidade);
