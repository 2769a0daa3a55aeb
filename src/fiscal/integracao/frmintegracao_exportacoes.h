#pragma once
// The WK and RM export screens, views of IntegracaoWK and IntegracaoRM.
namespace TfrmIntegracaoWK_Main {
inline constexpr const char* Nome = "TfrmIntegracaoWK_Main";
void Execute();
}
namespace TfrmIntegracao_RMSistemas {
inline constexpr const char* Nome = "TfrmIntegracao_RMSistemas";
void Execute();
}
