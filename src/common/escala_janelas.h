#pragma once
// The windows a station sits out before its next step (the time the authority may still take to
// answer a send, the gap between two passes of a queue, the next look at the internet): a real
// station counts every one whole. The tests of the documents' whole road run them at a scale of
// their own, so that every road still runs, in seconds: the same code, counting on the same
// monotonic clock, with each length divided by the scale. The scale is 1 until the documents' area
// adopts the one its tests give, and only on a station that issues nothing of fiscal value
// (dfe/spooler/config_spooler.h, AdoteEscalaJanelasTeste).

// The scale in force: 1, or the one adopted.
int EscalaJanelas();
// A window of `segundos` as this run counts it: the length itself at scale 1; otherwise divided by
// the scale, never below `minimo` (the work it waits for must still fit) nor above the length.
int JanelaSegundos(int segundos, int minimo = 1);
// Only the documents' area sets it, once it checked the station.
void DefinaEscalaJanelas(int escala);
