#pragma once
// The coupon files' part in the start-up's check of the record files: their record sizes and
// stamps, and the check values of coupons, their items and the non-fiscal documents. Registered
// before the check runs.
void RegistreVersoesCupom();
