#include "data/records/chave_texto.h"

#include "common/codec.h"
#include "common/texto.h"
#include "data/records/busca.h"
#include "data/records/campos.h"

#include <algorithm>
#include <array>

namespace {

// Ranks of the characters 32..126 after capitals without accent; 0 where the table has none.
constexpr std::array<uint16_t, 128> tabelaOrdem() {
    std::array<uint16_t, 128> t{};
    const char* sinais = "- !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
    uint16_t r = 1;
    for (const char* p = sinais; *p; ++p) t[size_t(*p)] = r++;
    for (char d = '0'; d <= '9'; ++d) t[size_t(d)] = r++;
    const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint16_t ordemLetras[] = {43, 46, 48, 49, 52, 53, 56, 57, 60, 61, 64, 65, 68,
                                    69, 71, 74, 76, 78, 79, 82, 84, 85, 88, 90, 91, 94};
    for (int i = 0; i < 26; ++i) t[size_t(letras[i])] = ordemLetras[i];
    return t;
}
constexpr std::array<uint16_t, 128> Ordem = tabelaOrdem();

uint16_t ordemPrimeiro(const QString& texto) {
    return ReturnOrdemCaractere(texto.isEmpty() ? QChar(0) : texto.front());
}

int sinal(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

uint16_t ReturnOrdemCaractere(QChar caractere) {
    if (caractere.unicode() == 0) return 0;
    const QString c = UpperCaseSemAcentos(QString(caractere));
    const QChar convertido = c.isEmpty() ? caractere : c.front();
    const ushort u = convertido.unicode();
    if (u < Ordem.size() && Ordem[u] != 0) return Ordem[u];
    const int codigo = Codec::paraByte(convertido);
    return uint16_t(300 + (codigo >= 0 ? codigo : u));
}

int ComparaChavesTexto(const QString& a, const QString& b, ComparadorTextos compara) {
    const int porLetra = int(ordemPrimeiro(a)) - int(ordemPrimeiro(b));
    if (porLetra != 0) return sinal(porLetra);
    return sinal(compara(a, b));
}

QString ChaveTextoRegistro(const char* registro, int tamanhoRegistro) {
    return bytesRegistro::leiaTexto(registro, std::min(255, tamanhoRegistro - 1));
}

int32_t BusqueRegistroPorLetra(ArquivoRegistros& arquivo, const QString& texto, char* registro) {
    const int procurada = ordemPrimeiro(PrimeiraLetraMaiuscula(texto));
    const int tamanho = arquivo.tamanhoRegistro();
    return busquePrimeiro(
        arquivo,
        [procurada, tamanho](const char* r) {
            return sinal(int(ordemPrimeiro(ChaveTextoRegistro(r, tamanho))) - procurada);
        },
        registro);
}

uint8_t GraveRegistroOrdenadoTexto(const QString& arquivo, const char* registro,
                                   int tamanhoRegistro, ComparadorTextos compara) {
    const QString chave = ChaveTextoRegistro(registro, tamanhoRegistro);
    // After the entries that sort with or before it; the run of its first character ends the
    // walk, so an entry never lands among those of another character.
    auto lugar = [&](ArquivoRegistros& a) {
        return lugarApos(a, [&](const char* r) {
            return ComparaChavesTexto(ChaveTextoRegistro(r, tamanhoRegistro), chave, compara);
        });
    };
    return insiraRegistroOrdenado(arquivo, registro, tamanhoRegistro, true, false, lugar);
}
