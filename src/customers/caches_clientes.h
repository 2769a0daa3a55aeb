#pragma once
// What the customer area keeps in memory from start: its settings, the IBGE city table and the
// customers' price groups by payment form. Missing files leave their lists empty.
bool CarregueCachesClientes();
