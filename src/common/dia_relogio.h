#pragma once
// Today's local date on the installed clock (common/relogio.h).
#include <QDate>

// The computer's clock works the date out once a day: a full local-time conversion looks the
// zone up on disk, and every item sold asks for the date. It is worked out again as soon as the
// time read falls outside that day (a clock set back or forward, by the program or anyone else)
// or the zone named in TZ changes. An installed clock gives the date of its agora().
QDate HojeRelogio();
