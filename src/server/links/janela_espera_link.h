#pragma once
// The link form's wait message and gauge as the request operations reach them. The link form
// installs its own; until it does, the main form's processing window shows them.
#include <QString>

#include <functional>

struct JanelaEsperaLink {
    std::function<void(const QString&)> MostreMensagem;  // an empty text hides it
    std::function<void(int)> MostreProgresso;            // 0 to 100
    std::function<void()> Feche;
};
JanelaEsperaLink& janelaEsperaLink();
