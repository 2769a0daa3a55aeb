#include "payment/troco/cheques_troco.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"

#include <memory>

namespace {

QString arquivo(const char* nome) { return encontreArquivo(frmMain().PastaDados, QString::fromLatin1(nome)); }

std::unique_ptr<ArquivoRegistros> abra(const char* nome, int tamanho) {
    return abraArquivoRegistros(arquivo(nome), tamanho, ModoAbertura::Leitura);
}


bool marcado(ArquivoRegistros* usoCupom, ArquivoRegistros* usoFrete, int32_t indice) {
    const auto vivo = [](const auto& r) { return !r.template leia<"DELETED">(); };
    return PercorraRegistrosDaChave<LayoutUsoChequeTrocoFrete>(usoFrete, indice, vivo) ||
           PercorraRegistrosDaChave<LayoutUsoChequeTroco>(usoCupom, indice, vivo);
}

}  // namespace

BuscaChequeTroco LocalizeChequeTroco(int32_t numero, const QList<int32_t>& usados, QList<ChequeTrocoLivre>& livres) {
    livres.clear();
    auto indice = abra(ArquivoIndiceChequesTroco, RegIndiceChequeTroco::Tamanho);
    auto cheques = abra(ArquivoChequesTroco, RegChequeTroco::Tamanho);
    auto usoFrete = abra(ArquivoUsoChequesTrocoFrete, RegUsoChequeTrocoFrete::Tamanho);
    auto usoCupom = abra(ArquivoUsoChequesTroco, RegUsoChequeTroco::Tamanho);
    QList<int32_t> candidatos;
    PercorraRegistrosDaChave<LayoutIndiceChequeTroco>(indice.get(), numero, [&](const RegIndiceChequeTroco& e) {
        candidatos << e.leia<"INDEXFIELD">();
        return false;
    });
    int vivos = 0;
    for (int32_t c : candidatos) {
        RegChequeTroco cheque;
        if (!cheques || BusqueRegistroPorChave(*cheques, c, cheque) < 0 || cheque.chave() != c ||
            cheque.leia<"DELETED">())
            continue;
        ++vivos;
        if (usados.contains(c) || marcado(usoCupom.get(), usoFrete.get(), c)) continue;
        livres << ChequeTrocoLivre{c, cheque.leia<"NUMERO_CHEQUE">(), cheque.leia<"NOMEBANCO">().trimmed(),
                                   cheque.leia<"VALOR">()};
    }
    if (!livres.isEmpty()) return BuscaChequeTroco::Encontrados;
    return vivos > 0 ? BuscaChequeTroco::TodosUsados : BuscaChequeTroco::NaoEncontrado;
}

bool ChequeTrocoMarcado(int32_t indice) {
    auto usoFrete = abra(ArquivoUsoChequesTrocoFrete, RegUsoChequeTrocoFrete::Tamanho);
    auto usoCupom = abra(ArquivoUsoChequesTroco, RegUsoChequeTroco::Tamanho);
    return marcado(usoCupom.get(), usoFrete.get(), indice);
}

bool ChequeTrocoMarcadoParaCupom(int32_t indice, int32_t chaveCupom) {
    auto uso = abra(ArquivoUsoChequesTroco, RegUsoChequeTroco::Tamanho);
    return PercorraRegistrosDaChave<LayoutUsoChequeTroco>(uso.get(), indice, [&](const RegUsoChequeTroco& r) {
        return !r.leia<"DELETED">() && r.leia<"ORIGEM">() == 0 && r.leia<"INDEXFIELD_CUPOM">() == chaveCupom;
    });
}

uint8_t GraveUsoChequeTroco(const RegUsoChequeTroco& uso) {
    return GraveRegistroOrdenado(arquivo(ArquivoUsoChequesTroco), uso, true);
}
