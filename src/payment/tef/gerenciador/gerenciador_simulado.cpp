#include "payment/tef/gerenciador/gerenciador_simulado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/falhas_simuladas.h"
#include "common/processos.h"
#include "common/valores.h"
#include "payment/tef/intpos.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

std::atomic<bool> g_parar{false};

void pare(int) { g_parar = true; }

QString nomeEm(const QString& pasta, const char* nome) { return caminho(pasta, QString::fromLatin1(nome)); }

QString sn(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

bool graveINI(const QString& arquivo, const QString& secao, const QList<QPair<QString, QString>>& chaves) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QStringList ini;
    NovoINI(arquivo, ini);
    for (const auto& [chave, valor] : chaves) GraveINI(secao, chave, valor, ini);
    return SalveINI(ini);
}

RoteiroGerenciadorSimulado leiaRoteiro(const QString& pasta) {
    RoteiroGerenciadorSimulado r;
    QStringList ini;
    if (!CarregueINI(nomeEm(pasta, "ROTEIRO.INI"), ini)) return r;
    const auto v = [&](const char* chave) { return LeiaINI(QStringLiteral("Transacao"), QString::fromLatin1(chave), ini); };
    if (!v("RESULTADO").isEmpty()) r.resultado = v("RESULTADO");
    if (!v("STATUS").isEmpty()) r.statusAprovado = v("STATUS");
    if (!v("CHEQUE").isEmpty()) r.codigoCheque = v("CHEQUE");
    if (!v("COMPROVANTE").isEmpty()) r.comprovante = v("COMPROVANTE").startsWith('S');
    r.cliente = v("CLIENTE");
    r.operacao = v("OPERACAO");
    r.valorCentavos = v("VALOR");
    return r;
}

FalhasGerenciadorSimulado leiaFalhas(const QString& pasta) {
    FalhasGerenciadorSimulado f;
    const FalhasSimuladas falhas(nomeEm(pasta, "FALHAS.INI"));
    if (!falhas.lido()) return f;
    const auto v = [&](const char* chave) { return falhas.valor(QString::fromLatin1(chave)).toUpper(); };
    f.semStatus = v("SEM_STATUS");
    f.semResposta = v("SEM_RESPOSTA").startsWith('S');
    f.resposta = v("RESPOSTA");
    f.atrasoMs = v("ATRASO").toInt();
    f.repeteConfirmada = v("REPETE_CONFIRMADA").startsWith('S');
    if (!v("CORTES").isEmpty()) f.cortes = v("CORTES");
    if (!v("PAUSA_PARTES").isEmpty()) f.pausaPartesMs = v("PAUSA_PARTES").toInt();
    return f;
}

bool graveTransacoes(const QString& pasta, const QList<TransacaoGerenciadorSimulado>& lista) {
    QString texto;
    for (const TransacaoGerenciadorSimulado& t : lista)
        texto += QStringList{t.nsu, t.operacao, t.documento, t.valorCentavos, t.estado}.join('|') + QStringLiteral("\r\n");
    return SubstituaArquivo(nomeEm(pasta, "TRANSACOES.TXT"), Codec::paraWin1252(texto));
}

// Writes a file of the reply folder whole: the till never sees it half-written.
void escreva(const QString& pasta, const char* nome, const QByteArray& bytes) {
    SubstituaArquivo(nomeEm(pasta, nome), bytes);
}

}  // namespace

bool GraveRoteiroGerenciadorSimulado(const QString& pasta, const RoteiroGerenciadorSimulado& r) {
    return graveINI(nomeEm(pasta, "ROTEIRO.INI"), QStringLiteral("Transacao"),
                    {{"RESULTADO", r.resultado}, {"STATUS", r.statusAprovado}, {"CHEQUE", r.codigoCheque},
                     {"COMPROVANTE", sn(r.comprovante)}, {"CLIENTE", r.cliente}, {"OPERACAO", r.operacao},
                     {"VALOR", r.valorCentavos}});
}

bool GraveFalhasGerenciadorSimulado(const QString& pasta, const FalhasGerenciadorSimulado& f) {
    return graveINI(nomeEm(pasta, "FALHAS.INI"), QStringLiteral("Falhas"),
                    {{"SEM_STATUS", f.semStatus}, {"SEM_RESPOSTA", sn(f.semResposta)}, {"RESPOSTA", f.resposta},
                     {"ATRASO", QString::number(f.atrasoMs)}, {"REPETE_CONFIRMADA", sn(f.repeteConfirmada)},
                     {"CORTES", f.cortes}, {"PAUSA_PARTES", QString::number(f.pausaPartesMs)}});
}

QList<TransacaoGerenciadorSimulado> TransacoesGerenciadorSimulado(const QString& pasta) {
    QList<TransacaoGerenciadorSimulado> lista;
    QStringList linhas;
    if (!CarregueArquivoTexto(nomeEm(pasta, "TRANSACOES.TXT"), linhas)) return lista;
    for (const QString& l : linhas) {
        const QStringList c = l.split('|');
        if (c.size() == 5) lista << TransacaoGerenciadorSimulado{c[0], c[1], c[2], c[3], c[4]};
    }
    return lista;
}

GerenciadorSimulado::GerenciadorSimulado(const QString& pasta, const QList<QPair<QString, QString>>& pares)
    : pasta_(comBarra(pasta)), pares_(pares) {
    QDir().mkpath(pasta_);
    for (auto& [req, resp] : pares_) {
        req = comBarra(req);
        resp = comBarra(resp);
        QDir().mkpath(req);
        QDir().mkpath(resp);
    }
}

void GerenciadorSimulado::jornal(const QString& linha) const {
    anexeLinha(nomeEm(pasta_, "JORNAL.TXT"), QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz ")) + linha);
}

bool GerenciadorSimulado::atenda() {
    bool atendeu = false;
    for (const auto& [req, resp] : pares_) {
        const QString nome = nomeEm(req, ArquivoIntpos);
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray pedido = f.readAll();
        f.close();
        QFile::remove(nome);
        atenda(req, resp, pedido);
        atendeu = true;
    }
    return atendeu;
}

void GerenciadorSimulado::atenda(const QString& req, const QString& resp, const QByteArray& recebido) {
    RespostaIntpos pedido;
    QString motivo;
    if (!RespostaIntpos::Analise(recebido, pedido, motivo)) {
        jornal(QStringLiteral("REQUISICAO INVALIDA em ") + req + QStringLiteral(": ") + motivo);
        return;
    }
    const QString operacao = pedido.campo(QStringLiteral("000-000")).toUpper();
    const QString id = pedido.campo(QStringLiteral("001-000"));
    const FalhasGerenciadorSimulado falhas = leiaFalhas(pasta_);
    const RoteiroGerenciadorSimulado roteiro = leiaRoteiro(pasta_);
    jornal(QStringLiteral("REQUISICAO ") + operacao + QStringLiteral(" id=") + id + QStringLiteral(" em ") + req);
    if (falhas.semStatus == QLatin1String("TODAS") || falhas.semStatus.split(',').contains(operacao)) {
        jornal(QStringLiteral("SEM STATUS para ") + operacao);
        return;
    }
    escreva(resp, ArquivoIntposSts,
            BytesIntpos({LinhaIntpos(QStringLiteral("000-000"), operacao), LinhaIntpos(QStringLiteral("001-000"), id),
                         LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"))}));

    QList<TransacaoGerenciadorSimulado> lista = TransacoesGerenciadorSimulado(pasta_);
    const auto mude = [&](const QString& nsu, const char* estado) {
        for (TransacaoGerenciadorSimulado& t : lista) {
            if (t.estado != QLatin1String("PENDENTE") || (!nsu.isEmpty() && t.nsu != nsu)) continue;
            t.estado = QString::fromLatin1(estado);
            jornal(QStringLiteral("%1 nsu=%2").arg(QString::fromLatin1(estado), t.nsu));
        }
        graveTransacoes(pasta_, lista);
    };
    if (operacao == QLatin1String("ATV")) return;
    if (operacao == QLatin1String("CNF") || operacao == QLatin1String("NCN")) {
        const QString nsu = pedido.campo(QStringLiteral("012-000"));
        if (nsu.isEmpty()) jornal(operacao + QStringLiteral(" sem NSU"));
        else mude(nsu, operacao == QLatin1String("CNF") ? "CONFIRMADA" : "DESFEITA");
        QFile guardada(nomeEm(pasta_, QStringLiteral("RESPOSTA_%1.001").arg(nsu).toLatin1().constData()));
        if (operacao == QLatin1String("CNF") && falhas.repeteConfirmada && guardada.open(QIODevice::ReadOnly)) {
            // After the till cleared the folder, the confirmed reply is written again.
            QElapsedTimer espera;
            espera.start();
            while (QFileInfo::exists(nomeEm(resp, ArquivoIntpos)) && espera.elapsed() < 20000 && !g_parar)
                QThread::msleep(10);
            escreva(resp, ArquivoIntpos, guardada.readAll());
            jornal(QStringLiteral("RESPOSTA REPETIDA nsu=") + nsu);
        }
        return;
    }
    if (operacao != QLatin1String("CRT") && operacao != QLatin1String("CHQ") && operacao != QLatin1String("ADM")) {
        jornal(QStringLiteral("OPERACAO DESCONHECIDA ") + operacao);
        return;
    }
    // What the till never confirmed is undone before a new transaction.
    mude({}, "DESFEITA");
    if (falhas.semResposta) {
        jornal(QStringLiteral("SEM RESPOSTA para ") + operacao);
        return;
    }
    if (falhas.atrasoMs > 0) QThread::msleep(ulong(falhas.atrasoMs));

    int ultimo = 0;
    for (const TransacaoGerenciadorSimulado& t : lista) ultimo = std::max(ultimo, t.nsu.toInt());
    const QString nsu = IntToStrZeros(6, ultimo + 1);
    const bool aprovada = roteiro.resultado != QLatin1String("NEGADA");
    const QString documento = pedido.campo(QStringLiteral("002-000"));
    // What the reply says of the transaction: its own, or another sale's when told to lie.
    QString nsuResposta = nsu, documentoResposta = documento;
    if (falhas.resposta == QLatin1String("OUTRA_VENDA")) {
        for (const TransacaoGerenciadorSimulado& t : lista)
            if (t.estado == QLatin1String("CONFIRMADA")) {
                nsuResposta = t.nsu;
                documentoResposta = t.documento;
            }
        jornal(QStringLiteral("RESPOSTA COM NSU E DOCUMENTO DE OUTRA VENDA nsu=") + nsuResposta);
    } else if (falhas.resposta == QLatin1String("OUTRO_DOCUMENTO")) {
        documentoResposta = QString::number(documento.toLongLong() + 1);
        jornal(QStringLiteral("RESPOSTA COM OUTRO DOCUMENTO ") + documentoResposta);
    }
    const QString centavos = roteiro.valorCentavos.isEmpty() ? pedido.campo(QStringLiteral("003-000")) : roteiro.valorCentavos;
    QStringList linhas{LinhaIntpos(QStringLiteral("000-000"), roteiro.operacao.isEmpty() ? operacao : roteiro.operacao),
                       LinhaIntpos(QStringLiteral("001-000"), id)};
    if (!documentoResposta.isEmpty()) linhas << LinhaIntpos(QStringLiteral("002-000"), documentoResposta);
    if (!centavos.isEmpty()) linhas << LinhaIntpos(QStringLiteral("003-000"), centavos);
    linhas << LinhaIntpos(QStringLiteral("009-000"), aprovada ? roteiro.statusAprovado : QStringLiteral("05"))
           << LinhaIntpos(QStringLiteral("010-000"), QStringLiteral("REDECARD"));
    if (aprovada) {
        linhas << LinhaIntpos(QStringLiteral("012-000"), nsuResposta)
               << LinhaIntpos(QStringLiteral("027-000"), QStringLiteral("F") + nsuResposta);
        const Valor valor = Valor::deBruto(int64_t(centavos.toLongLong()) * 100);
        QStringList recibo;
        if (operacao == QLatin1String("ADM"))
            recibo = {QStringLiteral("FUNCAO ADMINISTRATIVA"), QStringLiteral("TESTE DE COMUNICACAO OK"), QStringLiteral("NSU: ") + nsu};
        else if (operacao == QLatin1String("CRT"))
            recibo = {QStringLiteral("REDECARD - SIMULADOR"), QStringLiteral("COMPROVANTE DE VENDA"),
                      QStringLiteral("CARTAO: ************4242"), QStringLiteral("VALOR: R$ ") + ValorToTexto(valor),
                      QStringLiteral("NSU: ") + nsuResposta + QStringLiteral("  DOC: ") + documentoResposta,
                      QStringLiteral("\"VIA CLIENTE\"")};
        if (!roteiro.comprovante || operacao == QLatin1String("CHQ")) recibo.clear();
        linhas << LinhaIntpos(QStringLiteral("028-000"), QString::number(recibo.size()));
        for (int i = 0; i < recibo.size(); ++i)
            linhas << LinhaIntpos(QStringLiteral("029-") + IntToStrZeros(3, i + 1), recibo[i]);
        // A consultation is over once answered; the rest waits for the till's word.
        lista << TransacaoGerenciadorSimulado{nsu, operacao, documento, centavos,
                                              operacao == QLatin1String("CHQ") ? QStringLiteral("CONSULTADA")
                                                                               : QStringLiteral("PENDENTE")};
        graveTransacoes(pasta_, lista);
        jornal(QStringLiteral("APROVADA nsu=") + nsu);
    } else {
        jornal(QStringLiteral("NEGADA"));
    }
    linhas << LinhaIntpos(QStringLiteral("030-000"),
                          operacao == QLatin1String("CHQ") ? roteiro.codigoCheque
                          : aprovada                       ? QStringLiteral("TRANSACAO APROVADA")
                                                           : QStringLiteral("TRANSACAO NEGADA"));
    if (!roteiro.cliente.isEmpty()) linhas << LinhaIntpos(QStringLiteral("031-000"), roteiro.cliente);
    linhas << LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"));

    QByteArray bytes = BytesIntpos(linhas);
    if (falhas.resposta == QLatin1String("ID_ERRADO")) {
        QStringList outra = linhas;
        outra[1] = LinhaIntpos(QStringLiteral("001-000"), QString::number(id.toLongLong() + 1000));
        escreva(resp, ArquivoIntpos, BytesIntpos(outra));
        jornal(QStringLiteral("RESPOSTA COM IDENTIFICACAO ERRADA"));
        // The till discards it; then the right one follows.
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo::exists(nomeEm(resp, ArquivoIntpos)) && espera.elapsed() < 20000 && !g_parar) QThread::msleep(10);
    } else if (falhas.resposta == QLatin1String("TRUNCADA")) {
        bytes = bytes.left(bytes.indexOf("999-999") - 7);
    } else if (falhas.resposta == QLatin1String("LIXO")) {
        QRandomGenerator gerador(20240611);
        bytes.resize(300);
        for (char& c : bytes) c = char(gerador.bounded(256));
    } else if (falhas.resposta == QLatin1String("CAMPOS")) {
        bytes.replace("009-000", "0X9-0O0");
    } else if (falhas.resposta == QLatin1String("CONTROLE")) {
        bytes.replace("COMPROVANTE DE VENDA", "COMPROVANTE\fDE VENDA");
    }
    if (aprovada) SubstituaArquivo(nomeEm(pasta_, QStringLiteral("RESPOSTA_%1.001").arg(nsu).toLatin1().constData()), bytes);
    if (falhas.resposta == QLatin1String("EM_PARTES") || falhas.resposta == QLatin1String("CORTADA_APOS_STATUS")) {
        // Written where the till reads it, as a manager does that writes its reply line by line.
        const qsizetype status = bytes.indexOf("009-000");
        const qsizetype aposStatus = bytes.indexOf('\n', status) + 1;
        const bool cortada = falhas.resposta == QLatin1String("CORTADA_APOS_STATUS");
        QList<QByteArray> partes;
        if (cortada) partes = {bytes.left(aposStatus)};
        else if (falhas.cortes.contains(QLatin1String("ANTES")) && falhas.cortes.contains(QLatin1String("DEPOIS")))
            partes = {bytes.left(status), bytes.mid(status, aposStatus - status), bytes.mid(aposStatus)};
        else if (falhas.cortes.contains(QLatin1String("DEPOIS"))) partes = {bytes.left(aposStatus), bytes.mid(aposStatus)};
        else partes = {bytes.left(status), bytes.mid(status)};
        QFile f(nomeEm(resp, ArquivoIntpos));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            if (i > 0) QThread::msleep(ulong(std::max(0, falhas.pausaPartesMs)));
            f.write(partes[i]);
            f.flush();
            jornal(QStringLiteral("RESPOSTA PARTE %1 de %2 (%3 bytes)").arg(i + 1).arg(partes.size()).arg(partes[i].size()));
        }
        f.close();
        jornal((cortada ? QStringLiteral("RESPOSTA CORTADA ") : QStringLiteral("RESPOSTA EM PARTES ")) + operacao +
               QStringLiteral(" id=") + id);
        return;
    }
    escreva(resp, ArquivoIntpos, bytes);
    jornal(QStringLiteral("RESPOSTA ") + operacao + QStringLiteral(" id=") + id);
}

int GerenciadorSimulado::execute() {
    // The till that starts this program keeps these signals blocked for itself; they are this
    // program's way to end.
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&conjunto, sinal);
        std::signal(sinal, pare);
    }
    ::sigprocmask(SIG_UNBLOCK, &conjunto, nullptr);
    const QString pid = nomeEm(pasta_, "GERENCIADOR.PID");
    GraveArquivoProcesso(pid);
    jornal(QStringLiteral("INICIO"));
    while (!g_parar)
        if (!atenda()) QThread::msleep(10);
    jornal(QStringLiteral("FIM"));
    QFile::remove(pid);
    return 0;
}
