#include "partners/fidelidade/fidelidade_venda.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/fidelidade_cupom.h"
#include "partners/fidelidade/crm_fidelidade.h"
#include "partners/fidelidade/tela_fidelidade.h"

#include <QFile>

bool ExecuteFidelidadeVenda(int32_t chaveCupom, QStringList& linhas, int segundos, const QString& cartaoBomba) {
    linhas.clear();
    const EstadoMain& m = frmMain();
    if (QFile::exists(encontreArquivo(m.PastaDados, QStringLiteral("FIDELIDADE.OFF"))) ||
        QFile::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("FIDELIDADE.OFF"))))
        return false;
    const int32_t rede = redeFidelidade().RedeID;
    if (rede >= 2000 && rede <= 2999) return IdentifiqueClienteCRM(chaveCupom, linhas, segundos, cartaoBomba);
    return ExecuteFidelidadeRede(chaveCupom, linhas, segundos, cartaoBomba);
}
