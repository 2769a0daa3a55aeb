#include "customers/fichas_arquivo.h"

#include "common/campos.h"
#include "data/records/layout.h"
#include "registry/arquivos_cadastros.h"

namespace {

// Only the deleted flag and the fueling code are ours to read; the rest is the writer's.
struct LayoutFichaArquivo {
    static constexpr int Tamanho = 100;
    static constexpr CampoRegistro Campos[] = {
        {"RESERVADO_INICIO", 0, campo::Bytes(31)},
        {"DELETED", 31, campo::UInt8},
        {"RESERVADO_MEIO", 32, campo::Bytes(56)},
        {"ABASTECIMENTO", 88, campo::Int32},
        {"RESERVADO_FIM", 92, campo::Bytes(8)},
    };
};
using RegFichaArquivo = Registro<LayoutFichaArquivo>;

}  // namespace

QString ListeFichasArquivo() {
    QString codigos;
    VarraArquivo<LayoutFichaArquivo>(ArquivoPDV(QStringLiteral("W6169151.DAT")), [&](const RegFichaArquivo& r, int64_t) {
        const int32_t abastecimento = r.leia<"ABASTECIMENTO">();
        if (r.leia<"DELETED">() == 0 && abastecimento > 0)
            codigos += DelimitadorCampos + QString::number(abastecimento) + DelimitadorCampos;
        return false;
    });
    return codigos;
}
