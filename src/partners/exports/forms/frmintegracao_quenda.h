#pragma once
// The Quenda export screen, a view of IntegracaoQuenda.
namespace TfrmIntegracao_Quenda {
inline constexpr const char* Nome = "TfrmIntegracao_Quenda";
void Execute();
}
