#pragma once
// The registries' part in the start-up's check of the record files: the record size and the
// stamp of each of their files, and the check values of products, nozzles, fuels and tanks.
// Registered before the check runs.
void RegistreVersoesCadastros();
