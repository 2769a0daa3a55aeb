#pragma once
// What the cash area sets up at start, once the databases are connected: the registry it reads,
// the registers whose logs the cash log writes to, the open-shift check of the sales screen and
// the first day whose coupons all belong to shifts of the shift table.
void InicieCaixa();
