#pragma once
// Inside the layer only: the engine's client interface, a status holder and the conversion of an
// engine status into ErroBD.
#include "data/erro_bd.h"

#include <QDate>
#include <QTime>

#include <firebird/Interface.h>

namespace fb {

Firebird::IMaster* mestre();
// The dispatcher: a plain path goes to the engine in this process, "host/port:path" over TCP.
Firebird::IProvider* provedor();
Firebird::IUtil* util();

// The status of one engine call, freed at the end of its scope.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &w_; }
    bool falhou() const { return (w_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    ErroBD erro() const;
    void limpe() { w_.init(); }

private:
    Firebird::IStatus* s_;
    Firebird::CheckStatusWrapper w_;
};

// Statement and metadata types without the nullable bit.
inline unsigned tipoBase(unsigned tipo) { return tipo & ~1u; }

// Days of ISC_DATE are counted from 17/11/1858; ISC_TIME in ten-thousandths of a second.
QDate deDataISC(ISC_DATE d);
ISC_DATE paraDataISC(QDate d);
QTime deHoraISC(ISC_TIME t);
ISC_TIME paraHoraISC(QTime t);

}  // namespace fb
