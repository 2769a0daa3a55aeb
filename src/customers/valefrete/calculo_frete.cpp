#include "customers/valefrete/calculo_frete.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "data/records/registros_ordenados.h"

namespace {

// a x b / c to four decimals, rounded half away from zero, as the calculation's floating point
// would give it; 0 when c is 0.
Valor multipliqueDivida(Valor a, Valor b, Valor c) {
    if (c.zero()) return Valor();
    const __int128 n = __int128(a.bruto()) * b.bruto();
    const __int128 d = __int128(c.bruto());
    __int128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    const __int128 dd = d < 0 ? -d : d;
    if (2 * r >= dd) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return Valor::deBruto(int64_t(q));
}

}  // namespace

const char* const CalculoFrete::Legendas[QuantidadeCampos] = {
    "Valor mercadoria R$", "Preço / tonelada R$", "Peso chegada (Kg)", "Valor bruto R$", "Peso de saída (Kg)",
    "Peso da quebra (Kg)", "Tolerância %", "Peso tolerância (Kg)", "Classificação", "Outras receitas R$",
    "Estadia R$", "Quebra R$", "Adiantamento R$", "Outras despesas R$", "Valor líquido R$"};

Valor CalculoFrete::valor(Campo c) const { return TextoToValor4Dec(textos_[c]); }

bool CalculoFrete::teclaAceita(QChar c) {
    return c.isDigit() || c == u'\b' || c == u'.' || c == u',';
}

void CalculoFrete::mostre(Campo c, Valor v) { altere(c, ValorToTextoMilhar(2, v)); }

void CalculoFrete::regra(int n) {
    switch (n) {
    case 1:
        mostre(TotalBruto, multipliqueDivida(valor(PrecoTonelada), valor(PesoChegada), Valor::deInteiro(1000)));
        break;
    case 2: {
        const Valor q = valor(PesoSaida) - valor(PesoChegada);
        mostre(PesoQuebra, q < Valor() ? Valor() : q);
        break;
    }
    case 3:
        mostre(PesoTolerancia, multipliqueDivida(valor(PesoSaida), valor(Tolerancia), Valor::deInteiro(100)));
        break;
    case 4: {
        Valor q;
        if (valor(PesoTolerancia) < valor(PesoQuebra) && valor(PesoSaida) > Valor())
            q = multipliqueDivida(valor(ValorMercadoria), valor(PesoQuebra) - valor(PesoTolerancia), valor(PesoSaida));
        mostre(Quebra, q);
        break;
    }
    case 5:
        mostre(TotalLiquido, valor(TotalBruto) + valor(Classificacao) + valor(OutrasReceitas) + valor(Estadia) -
                                 valor(Quebra) - valor(Adiantamento) - valor(OutrasDespesas));
        break;
    }
}

void CalculoFrete::altere(Campo c, const QString& texto) {
    // An unchanged text is no change: re-showing a field as it stands stops there.
    if (textos_[c] == texto) return;
    textos_[c] = texto;
    switch (c) {
    case PrecoTonelada: regra(1); break;
    case PesoChegada: regra(1); regra(2); break;
    case PesoSaida: regra(2); regra(3); break;
    case Tolerancia: regra(3); regra(4); break;
    case PesoQuebra: mostre(PesoQuebra, valor(PesoQuebra)); regra(4); break;
    case TotalBruto: mostre(TotalBruto, valor(TotalBruto)); regra(5); break;
    case Classificacao: case OutrasReceitas: case Estadia: case Quebra: case Adiantamento: case OutrasDespesas:
        regra(5);
        break;
    case TotalLiquido: mostre(TotalLiquido, valor(TotalLiquido)); break;
    default: break;
    }
}

void CalculoFrete::saia(Campo c) {
    mostre(c, valor(c));
    if (c == PesoQuebra && valor(PesoQuebra) > valor(PesoTolerancia)) regra(4);
}

int32_t CalculoFrete::confirme() {
    if (valor(TotalLiquido) <= Valor()) {
        MostreInformacao(QString::fromUtf8("Valor líquido da carta-frete inválido!"));
        foco_ = ValorMercadoria;
        return 0;
    }
    textoRetorno_ = ValorToTextoMilhar(2, valor(TotalLiquido));
    return RegistreCalculo();
}

int32_t CalculoFrete::RegistreCalculo() {
    EstadoMain& e = frmMain();
    if (!e.TravarArquivoControle(QString::fromLatin1(TravaCalculoFrete))) {
        MostreInformacao(QString::fromUtf8(
            "Acesso ao arquivo de cálculo de vale-frete NÃO permitodo (SETFLAG)! Tente novamente!"));
        return 0;
    }
    struct Solte {
        ~Solte() { frmMain().LiberarArquivoControle(QString::fromLatin1(TravaCalculoFrete)); }
    } solte;
    const int32_t codigo = returnnextcod();
    if (codigo <= 0) {
        MostreInformacao(QString::fromUtf8("Erro ao atribuir novo código de banco de dados para o arquivo de cálculo "
                                           "de vale-frete (returnnextcod)! Tente novamente!"));
        return 0;
    }
    RegCalculoFrete r;
    r.grave<"INDEXFIELD">(codigo);
    r.grave<"ValorMercadoria">(valor(ValorMercadoria));
    r.grave<"PrecoTonelada">(valor(PrecoTonelada));
    r.grave<"PesoChegada">(TextoToValor3Dec(textos_[PesoChegada]));
    r.grave<"TotalBruto">(valor(TotalBruto));
    r.grave<"PesoSaida">(TextoToValor3Dec(textos_[PesoSaida]));
    r.grave<"PesoQuebra">(TextoToValor3Dec(textos_[PesoQuebra]));
    r.grave<"Tolerancia">(valor(Tolerancia));
    r.grave<"PesoTolerancia">(valor(PesoTolerancia));
    r.grave<"Classificacao">(valor(Classificacao));
    r.grave<"OutrasReceitas">(valor(OutrasReceitas));
    r.grave<"Estadia">(valor(Estadia));
    r.grave<"Quebra">(valor(Quebra));
    r.grave<"Adiantamento">(valor(Adiantamento));
    r.grave<"OutrasDespesas">(valor(OutrasDespesas));
    r.grave<"TotalLiquido">(valor(TotalLiquido));
    if (GraveCalculo(r) != ResultadoGravacao::Ok) {
        MostreInformacao(QString::fromUtf8(
            "Erro em disco ao salvar registro de cálculo de frete! Entre em contato com a Pemu Sistemas!"));
        return 0;
    }
    return codigo;
}
