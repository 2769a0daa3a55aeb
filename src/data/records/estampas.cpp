#include "data/records/estampas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/valores.h"

int32_t LeiaEstampa(const QString& arquivoBD) {
    return TextoToInteiro(LeiaLinhaArquivo(encontreArquivo(arquivoBD), 1).trimmed());
}

bool GraveEstampa(const QString& arquivoBD, int32_t tamanhoRegistro) {
    return GraveArquivoTexto(encontreArquivo(arquivoBD), QString::number(tamanhoRegistro));
}
