#include "common/pastas_estacao.h"

#include "common/estado.h"

PastasDaEstacao::PastasDaEstacao(const QString& pasta) {
    EstadoMain& e = frmMain();
    antes_ = {e.PastaPrograma, e.PastaDados, e.PastaPDV, e.PastaLog, e.PastaTemp, e.PastaShare};
    e.definaPastas(pasta);
}

PastasDaEstacao::~PastasDaEstacao() {
    EstadoMain& e = frmMain();
    QString* pastas[] = {&e.PastaPrograma, &e.PastaDados, &e.PastaPDV, &e.PastaLog, &e.PastaTemp, &e.PastaShare};
    for (int i = 0; i < 6; ++i) *pastas[i] = antes_[i];
}
