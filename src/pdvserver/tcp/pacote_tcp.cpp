#include "pdvserver/tcp/pacote_tcp.h"

#include "common/codec.h"
#include "common/verificacao.h"

#include <QList>
#include <QStringList>

const QByteArray MarcaInicioCorpo("\x1B\xFF", 2);
const QByteArray MarcaFimCorpo("\xFF\x1B", 2);
const QByteArray MarcaInicioResposta("\xFE\x1B\xFF\xFE\x1B", 5);

namespace {

bool numeroPacoteValido(const QString& texto, int& numero) {
    if (texto.isEmpty() || texto.size() > 9) return false;
    for (QChar c : texto)
        if (!c.isDigit()) return false;
    numero = texto.toInt();
    return numero > 0;
}

}  // namespace

QByteArray CodigoControlePacote(const QByteArray& bytes) {
    const QString texto = ReturnCodigoControle(Codec::deWin1252(bytes), PesoControlePacote1, PesoControlePacote2);
    return texto.right(TamanhoControlePacote).rightJustified(TamanhoControlePacote, u'0').toLatin1();
}

QByteArray MonteCabecalhoPacote(const QString& id, const QString& tipo, int numero, bool ultimo) {
    return Codec::paraWin1252(id + u'|' + tipo + u'|' + QString::number(numero) + u'|' + (ultimo ? u'S' : u'N')) +
           MarcaInicioCorpo;
}

QByteArray MontePacote(const QByteArray& cabecalho, const QByteArray& corpo) {
    const QByteArray semControle = cabecalho + corpo + MarcaFimCorpo;
    return semControle + CodigoControlePacote(semControle);
}

QByteArray MonteConfirmacaoPacote(const QByteArray& cabecalho, const QString& texto) {
    return cabecalho + Codec::paraWin1252(texto);
}

QByteArray MonteRespostaPacote(const QByteArray& cabecalho, const QString& texto) {
    return MarcaInicioResposta + cabecalho + Codec::paraWin1252(texto) + MarcaFimCorpo;
}

QList<QByteArray> MontePacotesComando(const QString& id, const QString& carga) {
    QList<QByteArray> pacotes;
    int numero = 1;
    qsizetype inicio = 0;
    do {
        const bool ultimo = carga.size() - inicio <= TamanhoParteComando;
        const QString parte = carga.mid(inicio, TamanhoParteComando);
        pacotes << MontePacote(MonteCabecalhoPacote(id, QStringLiteral("C"), numero++, ultimo), Codec::paraWin1252(parte));
        inicio += TamanhoParteComando;
    } while (inicio < carga.size());
    return pacotes;
}

LeituraPacote ExtraiaPacote(QByteArray& acumulado, PacoteRecebido& p) {
    p = PacoteRecebido();
    const qsizetype inicio = acumulado.indexOf(MarcaInicioCorpo);
    if (inicio < 0) {
        if (acumulado.size() <= TamanhoMaximoCabecalhoPacote) return LeituraPacote::Incompleto;
        acumulado.clear();
        return LeituraPacote::Lixo;
    }
    // A header is printable text: bytes before it are garbage, dropped without the packet.
    qsizetype comeco = inicio;
    while (comeco > 0 && inicio - comeco < TamanhoMaximoCabecalhoPacote) {
        const uchar b = uchar(acumulado[comeco - 1]);
        if (b < 0x20 || b > 0x7E) break;
        --comeco;
    }
    if (comeco > 0) {
        acumulado.remove(0, comeco);
        return LeituraPacote::Lixo;
    }
    if (inicio > TamanhoMaximoCabecalhoPacote) {
        acumulado.remove(0, inicio + MarcaInicioCorpo.size());
        return LeituraPacote::Lixo;
    }
    const qsizetype fim = acumulado.indexOf(MarcaFimCorpo, inicio + MarcaInicioCorpo.size());
    if (fim < 0) {
        if (acumulado.size() - inicio <= TamanhoMaximoCorpoPacote + MarcaInicioCorpo.size())
            return LeituraPacote::Incompleto;
        acumulado.clear();
        return LeituraPacote::Lixo;
    }
    const qsizetype total = fim + MarcaFimCorpo.size() + TamanhoControlePacote;
    if (acumulado.size() < total) return LeituraPacote::Incompleto;
    const QByteArray pacote = acumulado.left(total);
    acumulado.remove(0, total);

    p.cabecalho = pacote.left(inicio + MarcaInicioCorpo.size());
    p.corpo = pacote.mid(inicio + MarcaInicioCorpo.size(), fim - inicio - MarcaInicioCorpo.size());
    if (p.corpo.size() > TamanhoMaximoCorpoPacote) return LeituraPacote::Malformado;
    const QByteArray controle = pacote.mid(fim + MarcaFimCorpo.size());
    if (CodigoControlePacote(pacote.left(fim + MarcaFimCorpo.size())) != controle) return LeituraPacote::Controle;

    const QStringList campos = Codec::deWin1252(pacote.left(inicio)).split(u'|');
    if (campos.size() != 4 || campos[0].isEmpty() || campos[3].size() != 1) return LeituraPacote::Malformado;
    if (!numeroPacoteValido(campos[2], p.numero)) return LeituraPacote::Malformado;
    p.id = campos[0];
    p.tipo = campos[1];
    p.ultimo = campos[3][0];
    if (p.ultimo != u'S' && p.ultimo != u'N') return LeituraPacote::Malformado;
    return LeituraPacote::Ok;
}
