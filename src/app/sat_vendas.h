#pragma once
// What the SAT side of the documents takes from the sales side: each item's approximate taxes
// from the sales screen's table, and the record of a coupon the SAT session recovery cancelled.
void InstaleSATVendas();
