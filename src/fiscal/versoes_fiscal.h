#pragma once
// The Z register's files in the start-up's record-file check: their record sizes, their stamps
// and the check value of the totalizer lines.
void RegistreVersoesFiscal();
