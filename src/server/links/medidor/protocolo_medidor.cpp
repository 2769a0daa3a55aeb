#include "server/links/medidor/protocolo_medidor.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/valores.h"
#include "common/verificacao.h"

namespace medidor {

namespace {

QByteArray controle(const QByteArray& antes) {
    return ReturnCodigoControle(Codec::deWin1252(antes), PesoControle1, PesoControle2).toLatin1();
}

bool soDigitos(QByteArrayView b) {
    for (const char c : b)
        if (c < '0' || c > '9') return false;
    return !b.isEmpty();
}

}  // namespace

QList<Quadro> MonteQuadros(const QString& id, const QString& carga) {
    QList<Quadro> quadros;
    int numero = 1;
    qsizetype inicio = 0;
    do {
        const qsizetype resta = carga.size() - inicio;
        Quadro q;
        q.ultimo = resta <= TamanhoPedaco;
        q.cabecalho = id + QStringLiteral("|C|") + QString::number(numero) + (q.ultimo ? QStringLiteral("|S") : QStringLiteral("|N"));
        const QString pedaco = carga.mid(inicio, TamanhoPedaco);
        QByteArray antes = Codec::paraWin1252(q.cabecalho) + FimCabecalho + Codec::paraWin1252(pedaco) + FimCorpo;
        q.bytes = antes + controle(antes);
        quadros << q;
        inicio += pedaco.size();
        ++numero;
    } while (inicio < carga.size());
    return quadros;
}

QString ComandoMedicao(int32_t tanque) {
    return QStringLiteral("EXECUTE_MEDICAO|") + IntToStrZeros(2, tanque) + QLatin1Char('|');
}

Extracao ExtraiaQuadro(QByteArray& buffer, QuadroLido& quadro) {
    const qsizetype fimCab = buffer.indexOf(FimCabecalho);
    if (fimCab < 0) {
        // A header never runs this long: what is there is noise.
        if (buffer.size() > 64) {
            buffer.clear();
            return Extracao::Invalido;
        }
        return Extracao::Incompleto;
    }
    const qsizetype fimPedaco = buffer.indexOf(FimCorpo, fimCab + 2);
    if (fimPedaco < 0) {
        if (buffer.size() > fimCab + 2 + 4 * TamanhoPedaco + 8) {
            buffer.clear();
            return Extracao::Invalido;
        }
        return Extracao::Incompleto;
    }
    const QByteArray antes = buffer.left(fimPedaco + 2);
    const QByteArray esperado = controle(antes);
    qsizetype fim = fimPedaco + 2;
    while (fim < buffer.size() && buffer[fim] >= '0' && buffer[fim] <= '9' && fim - fimPedaco - 2 < esperado.size()) ++fim;
    const QByteArray recebido = buffer.mid(fimPedaco + 2, fim - fimPedaco - 2);
    // The check may still be on its way.
    if (recebido.size() < esperado.size() && esperado.startsWith(recebido) && fim == buffer.size())
        return Extracao::Incompleto;
    buffer.remove(0, fim);
    if (recebido != esperado) return Extracao::Invalido;
    const QString cabecalho = Codec::deWin1252(antes.left(fimCab));
    const QStringList p = cabecalho.split(QLatin1Char('|'));
    if (p.size() != 4 || !soDigitos(p[0].toLatin1()) || p[1] != QLatin1String("C") || !soDigitos(p[2].toLatin1()) ||
        (p[3] != QLatin1String("S") && p[3] != QLatin1String("N")))
        return Extracao::Invalido;
    quadro.cabecalho = cabecalho;
    quadro.id = p[0];
    quadro.numero = p[2].toInt();
    quadro.ultimo = p[3] == QLatin1String("S");
    quadro.pedaco = Codec::deWin1252(antes.mid(fimCab + 2, fimPedaco - fimCab - 2));
    return Extracao::Quadro;
}

QByteArray MonteResposta(const QString& cabecalho, const QString& corpo) {
    return InicioResposta + Codec::paraWin1252(cabecalho) + FimCabecalho + Codec::paraWin1252(corpo) + FimCorpo;
}

void LeitorResposta::limpeResposta() {
    CabecalhoResposta.clear();
    Resposta.clear();
    RespostaCompleta = false;
    estado_ = Estado::Livre;
    pendente_.clear();
    excedeu_ = false;
}

void LeitorResposta::guardeTexto(const QByteArray& bytes) {
    const qsizetype cabe = LimiteTextoRecebido - TextoRecebido.size();
    if (cabe > 0) TextoRecebido += Codec::deWin1252(bytes.left(cabe));
}

void LeitorResposta::receba(const QByteArray& bytes) {
    pendente_ += bytes;
    for (;;) {
        if (estado_ == Estado::Livre) {
            const qsizetype inicio = pendente_.indexOf(InicioResposta);
            if (inicio < 0) {
                // A start mark cut between two reads stays for the next one.
                qsizetype guarda = 0;
                for (qsizetype n = std::min<qsizetype>(InicioResposta.size() - 1, pendente_.size()); n > 0; --n)
                    if (pendente_.endsWith(InicioResposta.left(n))) {
                        guarda = n;
                        break;
                    }
                if (pendente_.size() > guarda) guardeTexto(pendente_.left(pendente_.size() - guarda));
                pendente_.remove(0, pendente_.size() - guarda);
                return;
            }
            if (inicio > 0) guardeTexto(pendente_.left(inicio));
            pendente_.remove(0, inicio + InicioResposta.size());
            estado_ = Estado::Cabecalho;
        }
        if (estado_ == Estado::Cabecalho) {
            const qsizetype fim = pendente_.indexOf(FimCabecalho);
            if (fim < 0 || fim >= LimiteCabecalho) {
                // No header within its length: plain text, not a reply.
                if (fim >= LimiteCabecalho || pendente_.size() >= LimiteCabecalho) {
                    estado_ = Estado::Livre;
                    continue;
                }
                return;
            }
            Resposta.clear();
            RespostaCompleta = false;
            CabecalhoResposta = Codec::deWin1252(pendente_.left(fim));
            pendente_.remove(0, fim + FimCabecalho.size());
            estado_ = Estado::Corpo;
        }
        if (estado_ == Estado::Corpo) {
            const qsizetype fim = pendente_.indexOf(FimCorpo);
            if (fim < 0) {
                // An FF at the end may be the first byte of the end mark.
                const qsizetype usar = pendente_.endsWith('\xFF') ? pendente_.size() - 1 : pendente_.size();
                Resposta += Codec::deWin1252(pendente_.left(usar));
                pendente_.remove(0, usar);
                if (Resposta.size() > LimiteResposta) {
                    excedeu_ = true;
                    Resposta.clear();
                    pendente_.clear();
                    estado_ = Estado::Livre;
                }
                return;
            }
            Resposta += Codec::deWin1252(pendente_.left(fim));
            pendente_.remove(0, fim + FimCorpo.size());
            RespostaCompleta = true;
            estado_ = Estado::Livre;
        }
    }
}

bool VolumeMedidorValido(const QString& texto) {
    const qsizetype virgula = texto.indexOf(u',');
    const QString inteiro = virgula < 0 ? texto : texto.left(virgula);
    const QString decimais = virgula < 0 ? QString() : texto.mid(virgula + 1);
    // Nine digits of litres are far beyond any tank and keep the value exact.
    if (inteiro.isEmpty() || inteiro.size() > 9 || !soDigitos(inteiro.toLatin1())) return false;
    if (virgula >= 0 && (decimais.isEmpty() || decimais.size() > 3 || !soDigitos(decimais.toLatin1()))) return false;
    return true;
}

bool LeiaRegistro(const QString& linha, LeituraTanque& leitura) {
    leitura = LeituraTanque();
    QStringList c;
    SepareCampos(DelimitadorCampos, linha, c);
    if (c.size() < 6) return false;
    bool okDia = false, okMin = false, okTq = false;
    leitura.dia = c[0].trimmed().toInt(&okDia);
    leitura.minutos = c[1].trimmed().toInt(&okMin);
    leitura.tanque = c[2].trimmed().toInt(&okTq);
    leitura.textoVolume = c[4].trimmed();
    if (!okDia || !okMin || !okTq || leitura.tanque <= 0 || !VolumeMedidorValido(leitura.textoVolume)) return false;
    bool okVol = false;
    leitura.volume = TextoToValor3Dec(leitura.textoVolume, &okVol);
    return okVol;
}

QStringList LinhasResposta(const QString& corpo) {
    QStringList linhas;
    for (QString l : corpo.split(QLatin1Char('\n'))) {
        l.remove(QLatin1Char('\r'));
        if (!l.trimmed().isEmpty()) linhas << l;
    }
    return linhas;
}

}  // namespace medidor
