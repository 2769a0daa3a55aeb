#include "payment/carteira/carteira_simulada.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/falhas_simuladas.h"
#include "common/relogio.h"

#include <QDir>
#include <QLockFile>

namespace {

const QString SemRespostaCarteira = QStringLiteral("Tempo limite de resposta do servidor esgotado.");

QString arquivoCarteiraSimulada(const char* nome) {
    return caminho(PastaCarteiraSimulada(), QString::fromLatin1(nome));
}

void jornalCarteira(const QString& linha) {
    QDir().mkpath(PastaCarteiraSimulada());
    anexeLinha(arquivoCarteiraSimulada("JORNAL.TXT"),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha);
}

FalhasCarteiraSimulada leiaFalhasCarteira() {
    FalhasCarteiraSimulada f;
    const FalhasSimuladas falhas(arquivoCarteiraSimulada("FALHAS.INI"));
    if (!falhas.lido()) return f;
    const auto v = [&](const char* chave) { return falhas.valor(QString::fromLatin1(chave)).toUpper(); };
    if (!v("RESULTADO").isEmpty()) f.resultado = v("RESULTADO");
    bool ok = false;
    const int consultas = v("CONSULTAS").toInt(&ok);
    if (ok) f.consultas = consultas;
    f.caixaDesconhecido = v("CAIXA_DESCONHECIDO") == u"S";
    f.semSituacao = v("SEM_SITUACAO") == u"S";
    return f;
}

bool graveListaPedidosSimulados(const QList<PedidoCarteiraSimulado>& lista) {
    QDir().mkpath(PastaCarteiraSimulada());
    QString texto;
    for (const PedidoCarteiraSimulado& p : lista)
        texto += QStringList{p.identificador, QString::number(p.numero), QString::number(p.documento),
                             QString::number(p.valor.bruto()), p.status, QString::number(p.consultas),
                             p.respostaPerdida ? QStringLiteral("S") : QStringLiteral("N")}
                     .join('|') +
                 QStringLiteral("\r\n");
    return SubstituaArquivo(arquivoCarteiraSimulada("PEDIDOS.TXT"), Codec::paraWin1252(texto));
}

// The service serves every till of the station: a change of its orders is read, made and written
// under its lock.
class TravaCarteiraSimulada {
public:
    TravaCarteiraSimulada() : trava_(arquivoCarteiraSimulada("PEDIDOS.LCK")) {
        QDir().mkpath(PastaCarteiraSimulada());
        trava_.lock();
    }

private:
    QLockFile trava_;
};

// The order the till names, by the service's id or, when it has none yet, by the till's number.
PedidoCarteiraSimulado* pedidoSimulado(QList<PedidoCarteiraSimulado>& lista, const PedidoCarteira& pedido) {
    for (PedidoCarteiraSimulado& p : lista) {
        if (!pedido.identificador.isEmpty() ? p.identificador == pedido.identificador : p.numero == pedido.numero)
            return &p;
    }
    return nullptr;
}

void copieParaPedido(const PedidoCarteiraSimulado& s, PedidoCarteira& pedido) {
    pedido.identificador = s.identificador;
    pedido.status = s.status;
}

}  // namespace

QString PastaCarteiraSimulada() { return comBarra(caminho(frmMain().PastaDados, "CARTEIRA_SIMULADA")); }

bool GraveFalhasCarteiraSimulada(const FalhasCarteiraSimulada& f) {
    QDir().mkpath(PastaCarteiraSimulada());
    QStringList ini;
    NovoINI(arquivoCarteiraSimulada("FALHAS.INI"), ini);
    GraveINI(QStringLiteral("Falhas"), QStringLiteral("RESULTADO"), f.resultado, ini);
    GraveINI(QStringLiteral("Falhas"), QStringLiteral("CONSULTAS"), QString::number(f.consultas), ini);
    GraveINI(QStringLiteral("Falhas"), QStringLiteral("CAIXA_DESCONHECIDO"),
             f.caixaDesconhecido ? QStringLiteral("S") : QStringLiteral("N"), ini);
    GraveINI(QStringLiteral("Falhas"), QStringLiteral("SEM_SITUACAO"), f.semSituacao ? QStringLiteral("S") : QStringLiteral("N"),
             ini);
    return SalveINI(ini);
}

QList<PedidoCarteiraSimulado> PedidosCarteiraSimulada() {
    QList<PedidoCarteiraSimulado> lista;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivoCarteiraSimulada("PEDIDOS.TXT"), linhas)) return lista;
    for (const QString& l : linhas) {
        const QStringList c = l.split('|');
        if (c.size() != 7) continue;
        lista << PedidoCarteiraSimulado{c[0], c[1].toLongLong(), c[2].toInt(), Valor::deBruto(c[3].toLongLong()),
                                        c[4], c[5].toInt(), c[6] == u"S"};
    }
    return lista;
}

QStringList JornalCarteiraSimulada() {
    QStringList linhas;
    CarregueArquivoTexto(arquivoCarteiraSimulada("JORNAL.TXT"), linhas);
    return linhas;
}

namespace {

// Every command is journalled first; a service switched to silence answers none.
bool semRespostaCarteira(const FalhasCarteiraSimulada& f, const QString& comando, QString& erro) {
    jornalCarteira(comando);
    if (f.resultado != u"SEM_RESPOSTA") return false;
    erro = SemRespostaCarteira;
    return true;
}

bool graveOuFalheCarteira(const QList<PedidoCarteiraSimulado>& lista, QString& erro) {
    if (graveListaPedidosSimulados(lista)) return true;
    erro = QStringLiteral("Falha ao registrar o pedido.");
    return false;
}

bool pedidoNaoEncontrado(const PedidoCarteira& pedido, QString& erro) {
    erro = QStringLiteral("Pedido ") + QString::number(pedido.numero) + QStringLiteral(" não encontrado.");
    return false;
}

}  // namespace

bool CarteiraSimulada::LocalizeCaixa(const QString& endereco, CaixaCarteira& caixa, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    if (semRespostaCarteira(f, QStringLiteral("LOCALIZE CAIXA ") + endereco, erro)) return false;
    caixa = {};
    if (f.caixaDesconhecido) return true;
    caixa.identificador = QStringLiteral("CX-") + endereco;
    caixa.qrCode = QStringLiteral("https://carteira.simulada/pagar?caixa=") + endereco;
    return true;
}

bool CarteiraSimulada::CriePedido(const CaixaCarteira& caixa, PedidoCarteira& pedido, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    const QString comando = QStringLiteral("CRIE PEDIDO ") + QString::number(pedido.numero) + QStringLiteral(" VALOR ") +
                            QString::number(pedido.valor.bruto()) + QStringLiteral(" CAIXA ") + caixa.identificador;
    if (semRespostaCarteira(f, comando, erro)) return false;
    TravaCarteiraSimulada trava;
    QList<PedidoCarteiraSimulado> lista = PedidosCarteiraSimulada();
    // The same order sent again (its first answer lost): the first answer.
    if (const PedidoCarteiraSimulado* s = pedidoSimulado(lista, pedido)) {
        if (s->valor != pedido.valor) {
            erro = QStringLiteral("Pedido ") + QString::number(pedido.numero) + QStringLiteral(" já existe com outro valor.");
            return false;
        }
        jornalCarteira(QStringLiteral("PEDIDO REPETIDO ") + QString::number(pedido.numero));
        copieParaPedido(*s, pedido);
        return true;
    }
    PedidoCarteiraSimulado s;
    s.identificador = QStringLiteral("PED%1").arg(lista.size() + 1, 6, 10, QLatin1Char('0'));
    s.numero = pedido.numero;
    s.documento = pedido.documento;
    s.valor = pedido.valor;
    s.status = StatusCarteira::Aberto;
    lista << s;
    if (!graveOuFalheCarteira(lista, erro)) return false;
    copieParaPedido(s, pedido);
    return true;
}

bool CarteiraSimulada::ConsultePedido(PedidoCarteira& pedido, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    if (semRespostaCarteira(f, QStringLiteral("CONSULTE PEDIDO ") + QString::number(pedido.numero), erro)) return false;
    TravaCarteiraSimulada trava;
    QList<PedidoCarteiraSimulado> lista = PedidosCarteiraSimulada();
    PedidoCarteiraSimulado* s = pedidoSimulado(lista, pedido);
    if (!s) {
        pedido.status = f.semSituacao ? QString() : StatusCarteira::Desconhecido;
        return true;
    }
    bool perdida = false;
    if (s->status == StatusCarteira::Aberto && ++s->consultas >= f.consultas) {
        if (f.resultado == u"RECUSADO") {
            s->status = StatusCarteira::Cancelado;
        } else {
            s->status = StatusCarteira::Pago;
            if (f.resultado == u"RESPOSTA_PERDIDA" && !s->respostaPerdida) perdida = s->respostaPerdida = true;
        }
        jornalCarteira(QStringLiteral("PEDIDO ") + QString::number(s->numero) + ' ' + s->status);
    }
    if (!graveOuFalheCarteira(lista, erro)) return false;
    if (perdida) {
        jornalCarteira(QStringLiteral("RESPOSTA PERDIDA ") + QString::number(s->numero));
        erro = SemRespostaCarteira;
        return false;
    }
    copieParaPedido(*s, pedido);
    if (f.semSituacao) {
        jornalCarteira(QStringLiteral("RESPOSTA SEM SITUACAO ") + QString::number(s->numero));
        pedido.status.clear();
    }
    return true;
}

bool CarteiraSimulada::AltereStatusPedido(PedidoCarteira& pedido, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    if (semRespostaCarteira(f, QStringLiteral("ALTERE STATUS ") + QString::number(pedido.numero) + ' ' + pedido.status, erro)) return false;
    TravaCarteiraSimulada trava;
    QList<PedidoCarteiraSimulado> lista = PedidosCarteiraSimulada();
    PedidoCarteiraSimulado* s = pedidoSimulado(lista, pedido);
    if (!s) return pedidoNaoEncontrado(pedido, erro);
    // Only a paid order may be finished.
    if (pedido.status == StatusCarteira::Finalizado && s->status != StatusCarteira::Pago &&
        s->status != StatusCarteira::Finalizado) {
        erro = QStringLiteral("Pedido ") + QString::number(pedido.numero) + QStringLiteral(" não foi pago.");
        return false;
    }
    s->status = pedido.status;
    return graveOuFalheCarteira(lista, erro);
}

bool CarteiraSimulada::CancelePedido(PedidoCarteira& pedido, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    if (semRespostaCarteira(f, QStringLiteral("CANCELE PEDIDO ") + QString::number(pedido.numero), erro)) return false;
    TravaCarteiraSimulada trava;
    QList<PedidoCarteiraSimulado> lista = PedidosCarteiraSimulada();
    PedidoCarteiraSimulado* s = pedidoSimulado(lista, pedido);
    if (!s) return pedidoNaoEncontrado(pedido, erro);
    // A paid order is not cancelled here: the money is the customer's and the order says so.
    if (s->status == StatusCarteira::Aberto) s->status = StatusCarteira::Cancelado;
    if (!graveOuFalheCarteira(lista, erro)) return false;
    copieParaPedido(*s, pedido);
    return true;
}

bool CarteiraSimulada::EstornePedido(PedidoCarteira& pedido, QString& erro) {
    const FalhasCarteiraSimulada f = leiaFalhasCarteira();
    if (semRespostaCarteira(f, QStringLiteral("ESTORNE PEDIDO ") + QString::number(pedido.numero), erro)) return false;
    TravaCarteiraSimulada trava;
    QList<PedidoCarteiraSimulado> lista = PedidosCarteiraSimulada();
    PedidoCarteiraSimulado* s = pedidoSimulado(lista, pedido);
    if (!s) return pedidoNaoEncontrado(pedido, erro);
    if (s->status != StatusCarteira::Pago && s->status != StatusCarteira::Finalizado && s->status != StatusCarteira::Cancelado) {
        erro = QStringLiteral("Pedido ") + QString::number(pedido.numero) + QStringLiteral(" não foi pago.");
        return false;
    }
    // A refund asked again is answered as the first.
    s->status = StatusCarteira::Cancelado;
    if (!graveOuFalheCarteira(lista, erro)) return false;
    copieParaPedido(*s, pedido);
    return true;
}
