#pragma once
// What the fleet identification screen calls outside its area: the customer's consumption
// history, his special-price table and the cheque consultation of his document.
void InstaleExibicoesFrota();
