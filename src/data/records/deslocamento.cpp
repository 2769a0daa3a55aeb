#include "data/records/deslocamento.h"

#include <algorithm>

bool desloqueRegistros(ArquivoRegistros& arquivo, Deslocamento& m) {
    const int64_t porBloco = arquivo.registrosPorBloco();
    const int tamanho = arquivo.tamanhoRegistro();
    std::vector<char> buffer;
    m.falha = Deslocamento::Falha::Nenhuma;
    m.bloco.clear();
    // Opening a place walks down from the end, closing one walks up from the start, so that no
    // record is overwritten before it was carried.
    m.movidoDe = m.movidoAte = m.delta > 0 ? m.ate : m.de;
    while (m.movidoAte - m.movidoDe < m.ate - m.de) {
        int64_t a, b;
        if (m.delta > 0) {
            b = m.movidoDe;
            a = std::max(m.de, b - porBloco);
        } else {
            a = m.movidoAte;
            b = std::min(m.ate, a + porBloco);
        }
        const int64_t n = b - a;
        buffer.resize(size_t(n * tamanho));
        if (!arquivo.posicione(a) || !arquivo.leia(buffer.data(), n) ||
            !arquivo.posicione(a + m.delta)) {
            m.falha = Deslocamento::Falha::Leitura;
            return false;
        }
        if (!arquivo.grave(buffer.data(), n)) {
            m.falha = Deslocamento::Falha::Escrita;
            m.blocoDe = a;
            m.bloco = std::move(buffer);
            return false;
        }
        if (m.delta > 0) m.movidoDe = a;
        else m.movidoAte = b;
    }
    return true;
}

bool desfacaDeslocamento(ArquivoRegistros& arquivo, const Deslocamento& m) {
    if (m.movidoAte > m.movidoDe) {
        Deslocamento volta;
        volta.de = m.movidoDe + m.delta;
        volta.ate = m.movidoAte + m.delta;
        volta.delta = -m.delta;
        if (!desloqueRegistros(arquivo, volta)) return false;
    }
    if (m.falha == Deslocamento::Falha::Escrita) {
        const int64_t n = int64_t(m.bloco.size()) / arquivo.tamanhoRegistro();
        if (!arquivo.posicione(m.blocoDe) || !arquivo.grave(m.bloco.data(), n)) return false;
    }
    return true;
}
