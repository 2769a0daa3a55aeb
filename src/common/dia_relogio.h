#pragma once
// Today's local date, and the local date and time as a log line writes them, on the installed
// clock (common/relogio.h).
#include <QDate>
#include <QString>

// The computer's clock works the date out once a day: a full local-time conversion looks the
// zone up on disk, and every item sold asks for the date. It is worked out again as soon as the
// time read falls outside that day (a clock set back or forward, by the program or anyone else)
// or the zone named in TZ changes. An installed clock gives the date of its agora().
QDate HojeRelogio();

// "dd/MM/yyyy HH:mm:ss" of now. The computer's clock converts to local time once per second read
// (a log writing a line at each step of a closing asks it some twenty times); the zone named in
// TZ changing converts again. An installed clock gives the text of its agora().
QString MomentoRelogio();
