#include "printers/simulador/balanca_simulada.h"

#include "common/caminhos.h"
#include "common/valores.h"

#include <QFile>

namespace {

const char* nomeModoBalanca(EstadoBalancaSimulada::Modo m) {
    using M = EstadoBalancaSimulada::Modo;
    switch (m) {
    case M::Instavel: return "INSTAVEL";
    case M::Sobrecarga: return "SOBRECARGA";
    case M::Negativo: return "NEGATIVO";
    case M::Silencio: return "SILENCIO";
    case M::Lixo: return "LIXO";
    default: return "ESTAVEL";
    }
}

void anoteJornalBalanca(const QString& pasta, const QByteArray& linha) {
    QFile f(caminho(pasta, "JORNAL.TXT"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(linha + "\r\n");
}

QByteArray quadroBalanca(const QByteArray& seis) { return '\x02' + seis + '\x03'; }

}  // namespace

bool GraveEstadoBalancaSimulada(const QString& pasta, const EstadoBalancaSimulada& e) {
    QFile f(caminho(pasta, "BALANCA.INI"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write("PESO=" + ValorToTexto3Dec(e.peso).toLatin1() + "\r\nMODO=" + nomeModoBalanca(e.modo) +
            "\r\nINSTAVEL_LEITURAS=" + QByteArray::number(e.instavelLeituras) + "\r\nATRASO_PROXIMA=" +
            QByteArray::number(e.atrasoProximaMs) + "\r\nCORTE=" + (e.corteAntes ? "S" : "N") +
            "\r\nCOPIA_ANTERIOR=" + (e.copiaAnterior ? "S" : "N") + "\r\n");
    return f.flush();
}

EstadoBalancaSimulada LeiaEstadoBalancaSimulada(const QString& pasta) {
    EstadoBalancaSimulada e;
    QFile f(caminho(pasta, "BALANCA.INI"));
    if (!f.open(QIODevice::ReadOnly)) return e;
    for (const QByteArray& bruta : f.readAll().split('\n')) {
        const QByteArray linha = bruta.trimmed();
        const qsizetype igual = linha.indexOf('=');
        if (igual <= 0) continue;
        const QByteArray chave = linha.left(igual), valor = linha.mid(igual + 1);
        if (chave == "PESO") e.peso = TextoToValor3Dec(QString::fromLatin1(valor));
        else if (chave == "INSTAVEL_LEITURAS") e.instavelLeituras = valor.toInt();
        else if (chave == "ATRASO_PROXIMA") e.atrasoProximaMs = qBound(0, valor.toInt(), 600000);
        else if (chave == "CORTE") e.corteAntes = valor.startsWith('S');
        else if (chave == "COPIA_ANTERIOR") e.copiaAnterior = valor.startsWith('S');
        else if (chave == "MODO")
            for (auto m : {EstadoBalancaSimulada::Modo::Instavel, EstadoBalancaSimulada::Modo::Sobrecarga,
                           EstadoBalancaSimulada::Modo::Negativo, EstadoBalancaSimulada::Modo::Silencio,
                           EstadoBalancaSimulada::Modo::Lixo})
                if (valor == nomeModoBalanca(m)) e.modo = m;
    }
    return e;
}

QByteArray RespondaBalancaSimulada(const QString& pasta, const QByteArray& recebidos, int* atrasoMs) {
    if (atrasoMs) *atrasoMs = 0;
    if (!recebidos.contains('\x05')) return {};
    EstadoBalancaSimulada e = LeiaEstadoBalancaSimulada(pasta);
    using M = EstadoBalancaSimulada::Modo;
    const bool copia = e.copiaAnterior;
    if (e.atrasoProximaMs > 0 || e.copiaAnterior) {
        if (atrasoMs) *atrasoMs = e.atrasoProximaMs;
        e.atrasoProximaMs = 0;
        e.copiaAnterior = false;
        GraveEstadoBalancaSimulada(pasta, e);
    }
    QByteArray resposta;
    if (e.instavelLeituras > 0) {
        --e.instavelLeituras;
        GraveEstadoBalancaSimulada(pasta, e);
        resposta = quadroBalanca("IIIIII");
    } else {
        switch (e.modo) {
        case M::Instavel: resposta = quadroBalanca("IIIIII"); break;
        case M::Sobrecarga: resposta = quadroBalanca("SSSSSS"); break;
        case M::Negativo: resposta = quadroBalanca("NNNNNN"); break;
        case M::Silencio: break;
        // A line full of noise: digits and stray bytes in a frame that is no weight.
        case M::Lixo: resposta = quadroBalanca("01?2\x7f" "5"); break;
        default: {
            const int64_t gramas = e.peso.vezes(Valor::deInteiro(1000)).parteInteira();
            resposta = quadroBalanca(QByteArray::number(qlonglong(gramas)).rightJustified(6, '0').right(6));
        }
        }
    }
    anoteJornalBalanca(pasta, "ENQ -> " + (resposta.isEmpty() ? QByteArray("(silencio)") : resposta.mid(1, resposta.size() - 2)));
    QFile ultima(caminho(pasta, "ULTIMA.TXT"));
    QByteArray anterior;
    if (ultima.open(QIODevice::ReadWrite)) {
        anterior = ultima.readAll();
        if (!resposta.isEmpty()) {
            ultima.resize(0);
            ultima.seek(0);
            ultima.write(resposta);
        }
    }
    if (e.corteAntes && !resposta.isEmpty()) resposta.prepend(resposta.left(4));
    // The copy the line still held goes first, in the same write as this answer.
    if (copia) resposta.prepend(anterior);
    return resposta;
}
