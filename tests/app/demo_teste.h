#pragma once
// The demonstration station in the tests of whole sales: its shift opened as the operator opens
// one, and the program's state put back after the test.
#include <cstdint>

class TfrmMain;

// The demo station's shift of the register PISTA, opened by OPERADOR DEMO through the shift
// opening; its key (0 on failure).
int32_t AbraTurnoPistaDemo();

// The program's hooks and state back as a fresh process has them.
void EncerreProgramaDemo(TfrmMain& principal);
