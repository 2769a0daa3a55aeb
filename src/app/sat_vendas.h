#pragma once
// What the SAT side of the documents takes from the sales side: the record of a coupon the SAT
// session recovery cancelled.
void InstaleSATVendas();
