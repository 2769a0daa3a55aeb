// The automation status bar: the layout of the nozzle bands and the refresh from the module's
// files (read in shared mode, each only when its date and time moved).
#include "pumps/barra_status_automacao.h"

#include "common/caminhos.h"
#include "common/valores.h"
#include "data/records/layout.h"
#include "data/records/layouts_automacao.h"
#include "pumps/cache_bicos.h"
#include "registry/nozzles/bicos.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {

// ABASTECIMENTOS.NET: the module's finished fuelings, 92 bytes each.
struct LayoutAbastecimentoNET {
    static constexpr int Tamanho = 92;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},    {"DISPONIVEL", 4, campo::UInt8},      {"HEXA", 5, campo::Texto(2)},
        {"RESERVADO1", 8, campo::Bytes(4)}, {"PPL", 12, campo::Moeda},       {"VOLUME", 20, campo::Moeda},
        {"VALOR", 28, campo::Moeda},    {"RESERVADO2", 36, campo::Bytes(56)},
    };
};
using RegAbastecimentoNET = Registro<LayoutAbastecimentoNET>;

// UABAST.NET: the last finished fuelings, 28 bytes each.
struct LayoutUltimoAbastecimento {
    static constexpr int Tamanho = 28;
    static constexpr CampoRegistro Campos[] = {
        {"HEXA", 0, campo::Texto(3)},
        {"VALOR", 4, campo::Moeda},
        {"RESERVADO", 12, campo::Bytes(16)},
    };
};
using RegUltimoAbastecimento = Registro<LayoutUltimoAbastecimento>;

const QColor CorNumero(183, 183, 255);
const QColor CorPendentes(230, 230, 255);

QDateTime carimbo(const QString& arquivo) {
    const QFileInfo f(arquivo);
    return f.exists() ? f.lastModified() : QDateTime();
}

// Whole records of a file; false when it cannot be opened.
template <typename R>
bool leiaRegistros(const QString& arquivo, QList<R>& registros) {
    registros.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    for (qsizetype p = 0; p + R::Tamanho <= bytes.size(); p += R::Tamanho)
        registros << R::deBytes(QByteArrayView(bytes.constData() + p, R::Tamanho));
    return true;
}

QString dois(int numero) { return IntToStrZeros(2, numero).left(2); }

}  // namespace

EstadoPontoBarra BarraStatusAutomacao::EstadoDoCodigo(int codigo) {
    const QChar c = QString::number(codigo).at(0);
    const QColor verde(0, 128, 0), branco(Qt::white), vermelho(Qt::red), navy(0, 0, 128), amarelo(Qt::yellow);
    switch (c.unicode()) {
    case '1': return {QStringLiteral("L"), verde, branco, QStringLiteral("Livre para abastecer")};
    case '2': return {QStringLiteral("P"), verde, branco, QStringLiteral("Livre para abastecer")};
    case '3': return {QStringLiteral("F"), branco, vermelho, QStringLiteral("Falha, bomba não conectada")};
    case '4': return {QStringLiteral("C"), verde, branco, QStringLiteral("Concluiu abastecimento")};
    case '5': return {QStringLiteral("A"), navy, branco, QStringLiteral("Abastecendo")};
    case '6': return {QStringLiteral("B"), vermelho, branco, QStringLiteral("Bloqueada ou parada enquanto abastecia")};
    case '7': return {QStringLiteral("E"), amarelo, Qt::black, QStringLiteral("Espera, bomba aguardando liberação")};
    default: return {QString(c), QColor(255, 232, 232), Qt::black, QString()};
    }
}

bool BarraStatusAutomacao::Monte() {
    QList<RegBico> registros;
    QList<QPair<int, QString>> bicos;
    if (ListeRegistrosBicos(registros))
        for (const RegBico& r : registros)
            if (!r.leia<"DELETED">() && r.leia<"INDEXFIELD">() > 0)
                bicos << qMakePair(int(r.leia<"CodigoVenda">()), r.leia<"Identificacao">().trimmed());
    return Monte(bicos);
}

bool BarraStatusAutomacao::Monte(const QList<QPair<int, QString>>& bicos) {
    bandas.clear();
    if (bicos.isEmpty()) return false;
    QStringList textos;
    for (const auto& b : bicos) textos << dois(b.first) + b.second;
    textos.sort();
    const int n = int(textos.size());
    const int quantidadeBandas = (n + 15) / 16;
    const int porBanda = (n + quantidadeBandas - 1) / quantidadeBandas;
    bandas.assign(size_t(quantidadeBandas), std::vector<ColunaBico>(size_t(porBanda)));
    for (int i = 0; i < n; ++i) {
        ColunaBico& c = bandas[size_t(i / porBanda)][size_t(i % porBanda)];
        c.numero.texto = textos[i].left(2);
        c.numero.dica = c.pendentes.dica = textos[i].mid(2);
        c.ultimo.dica = QStringLiteral("último abastecimento finalizado do bico ") + c.numero.texto;
    }
    return true;
}

void BarraStatusAutomacao::limpeLinhas(bool ultimos) {
    for (auto& banda : bandas)
        for (ColunaBico& c : banda) {
            c.pendentes.texto.clear();
            if (ultimos) c.ultimo.texto.clear();
        }
}

void BarraStatusAutomacao::AtualizeStatus() {
    if (emAtualizacao_) return;
    emAtualizacao_ = true;
    if (ModeloAutomacao != 9) atualizePontos();
    if (ModeloAutomacao == 9) {
        // The states are read for the nozzles' colours even without points to show.
        atualizePontos();
        coloraBicosModelo9();
    }
    atualizePendentes();
    emAtualizacao_ = false;
}

void BarraStatusAutomacao::atualizePontos() {
    const QString arquivo = caminho(pasta, QStringLiteral("STATUS_BOMBAS.PEMU"));
    const int marcados = int(CanaisExibir.count('1'));
    if ((marcados == 0 && ModeloAutomacao != 9) || !QFileInfo::exists(arquivo)) return;
    if (!pontosVisiveis && marcados > 0 && QFile(arquivo).open(QIODevice::ReadOnly)) {
        pontos.clear();
        for (int i = 0; i < int(CanaisExibir.size()); ++i) {
            if (CanaisExibir[i] != '1') continue;
            ColunaPonto p;
            p.ponto = i + 1;
            p.numero.texto = dois(p.ponto);
            p.numero.dica = QStringLiteral("Ponto de abastecimento num.") + dois(p.ponto);
            pontos.push_back(p);
        }
        pontosVisiveis = true;
    }
    const QDateTime agora = carimbo(arquivo);
    if (agora == carimboStatus_) return;
    carimboStatus_ = agora;
    QList<RegStatusBomba> registros;
    if (!leiaRegistros(arquivo, registros)) return;
    enderecosAbastecendo_.clear();
    enderecosBloqueados_.clear();
    for (ColunaPonto& p : pontos) p.estado = {};
    const CacheBicos& cache = cacheBicos();
    for (const RegStatusBomba& r : registros) {
        const int ponto = r.leia<"PONTO">().left(5).trimmed().toInt();
        const int codigo = r.leia<"STATUS">();
        if (ModeloAutomacao == 9 && (codigo == 5 || codigo == 6)) {
            QStringList enderecos;
            for (int i = 0; i < int(cache.BicosIDBomba.size()); ++i)
                if (cache.BicosIDBomba[i].trimmed().toInt() == ponto) enderecos << cache.BicosHexa.value(i);
            (codigo == 5 ? enderecosAbastecendo_ : enderecosBloqueados_) += ',' + enderecos.join(',') + ',';
        }
        for (ColunaPonto& p : pontos)
            if (p.ponto == ponto) {
                p.estado = EstadoDoCodigo(codigo);
                break;
            }
    }
}

void BarraStatusAutomacao::coloraBicosModelo9() {
    const CacheBicos& cache = cacheBicos();
    for (auto& banda : bandas)
        for (ColunaBico& c : banda) {
            c.fundo = CorNumero;
            c.fonte = Qt::black;
            if (c.numero.texto.isEmpty()) continue;
            const QString endereco = ',' + cache.BICOS_ReturnHexa(c.numero.texto.toInt()) + ',';
            if (enderecosBloqueados_.contains(endereco)) {
                c.fundo = Qt::red;
                c.fonte = Qt::white;
            }
            if (enderecosAbastecendo_.contains(endereco)) {
                c.fundo = QColor(0, 0, 128);
                c.fonte = Qt::white;
            }
        }
}

void BarraStatusAutomacao::atualizePendentes() {
    const QString abastecimentos = caminho(pasta, QStringLiteral("ABASTECIMENTOS.NET"));
    const QString ultimos = caminho(pasta, QStringLiteral("UABAST.NET"));
    if (!QFileInfo::exists(abastecimentos)) {
        limpeLinhas(false);
        return;
    }
    const QDateTime a = carimbo(abastecimentos), u = carimbo(ultimos);
    if (a == carimboAbastecimentos_ && u == carimboUltimos_) return;
    carimboAbastecimentos_ = a;
    carimboUltimos_ = u;
    QList<RegAbastecimentoNET> registros;
    if (!leiaRegistros(abastecimentos, registros)) {
        limpeLinhas(true);
        return;
    }
    const CacheBicos& cache = cacheBicos();
    QMap<QString, int> pendentes;
    QMap<QString, QString> ultimosValores;
    int total = 0;
    for (const RegAbastecimentoNET& r : registros) {
        if (r.leia<"DISPONIVEL">() != 0 || r.leia<"VALOR">() <= Valor()) continue;
        ++pendentes[dois(cache.BICOS_ReturnBicoByHexa(r.leia<"HEXA">()))];
        ++total;
    }
    QList<RegUltimoAbastecimento> recentes;
    if (leiaRegistros(ultimos, recentes))
        for (const RegUltimoAbastecimento& r : recentes)
            ultimosValores[dois(cache.BICOS_ReturnBicoByHexa(r.leia<"HEXA">()))] = ValorToTexto(r.leia<"VALOR">());
    limpeLinhas(true);
    for (auto& banda : bandas)
        for (ColunaBico& c : banda) {
            if (c.numero.texto.isEmpty()) continue;
            if (pendentes.contains(c.numero.texto)) c.pendentes.texto = QString::number(pendentes[c.numero.texto]);
            c.ultimo.texto = ultimosValores.value(c.numero.texto);
        }
    lBicos = QStringLiteral("Bicos - abastecimentos pendentes (") + QString::number(total) + ')';
}
