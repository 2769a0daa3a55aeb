#pragma once
// What the Z totalizer records take from the areas above the registries (the pumps' line
// totalizers, the coupon generator), and the first records a station with nozzles gets at start.
void InstaleFontesEncerrantesZ();
// At start: the day's totalizers when BICOS.DAT exists and W6169160.DAT does not yet.
void GraveEncerrantesIniciaisZ();
