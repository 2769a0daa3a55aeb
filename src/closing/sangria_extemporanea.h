#pragma once
// The withdrawal screen of a shift as the movements menu opens it: a late withdrawal on a closed
// shift sends that shift's export to the back office again once the screen closes (its owed mark
// was set with the withdrawal, so a till that stops before leaves it to the next start or list).
#include <cstdint>

// The screen's result: 1 registered, 2 cancelled, 0 when the shift could not be read.
int ExibaSangria(int32_t turno);
