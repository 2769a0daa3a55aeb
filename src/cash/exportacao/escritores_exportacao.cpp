#include "cash/exportacao/escritores_exportacao.h"

#include <QHash>

namespace {

QHash<int, EscritorExportacao>& escritores() {
    static QHash<int, EscritorExportacao> tabela;
    return tabela;
}

}  // namespace

void RegistreEscritorExportacao(SecaoExportacao secao, EscritorExportacao escritor) {
    escritores().insert(int(secao), std::move(escritor));
}

void LimpeEscritoresExportacao() {
    escritores().clear();
    leitoresExportacao() = LeitoresExportacao();
}

const EscritorExportacao& EscritorDaSecao(SecaoExportacao secao) {
    static const EscritorExportacao nenhum;
    const auto i = escritores().constFind(int(secao));
    return i == escritores().constEnd() ? nenhum : *i;
}

LeitoresExportacao& leitoresExportacao() {
    static LeitoresExportacao leitores;
    return leitores;
}
