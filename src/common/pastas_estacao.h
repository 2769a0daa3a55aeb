#pragma once
#include <QStringList>

// The station's folders in the process-wide state while a station's files are written from
// outside its own run (the demonstration station), then the ones the process had.
class PastasDaEstacao {
public:
    explicit PastasDaEstacao(const QString& pasta);
    ~PastasDaEstacao();
    PastasDaEstacao(const PastasDaEstacao&) = delete;
    PastasDaEstacao& operator=(const PastasDaEstacao&) = delete;

private:
    QStringList antes_;
};
