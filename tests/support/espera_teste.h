#pragma once
// A test's wait for the event it needs: the condition is polled, with the calling thread's events
// handled between polls, until it holds or the limit passes. Never a fixed pause in its place.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

inline bool EspereAte(const std::function<bool()>& condicao, int limiteMs = 10000) {
    QElapsedTimer decorrido;
    decorrido.start();
    while (!condicao()) {
        if (decorrido.elapsed() > limiteMs) return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}
