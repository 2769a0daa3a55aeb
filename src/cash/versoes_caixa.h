#pragma once
// The shift file's record size and stamp (CAIXAS_TOTAL.BD), for the conversion of the record
// files run at start-up. Registered before the check runs.
void RegistreVersoesCaixa();
