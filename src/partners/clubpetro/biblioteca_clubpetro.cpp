#include "partners/clubpetro/biblioteca_clubpetro.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/falhas_simuladas.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

std::mutex g_travaClubPetro;
std::shared_ptr<BibliotecaClubPetro> g_bibliotecaClubPetro;

}  // namespace

std::shared_ptr<BibliotecaClubPetro> CarregueDLLClubPetro() {
    const std::lock_guard<std::mutex> trava(g_travaClubPetro);
    if (!g_bibliotecaClubPetro && !frmMain().PastaPDV.isEmpty())
        g_bibliotecaClubPetro = std::make_shared<ClubPetroSimulada>(caminho(frmMain().PastaPDV, QStringLiteral("CLUBPETRO/SIMULADOR/")));
    return g_bibliotecaClubPetro;
}

void instaleBibliotecaClubPetro(std::shared_ptr<BibliotecaClubPetro> biblioteca) {
    const std::lock_guard<std::mutex> trava(g_travaClubPetro);
    g_bibliotecaClubPetro = std::move(biblioteca);
}

int& limiteChamadaClubPetro() {
    static int limite = LimitePadraoChamadaClubPetro;
    return limite;
}

namespace {

// What the waiting side and the calling thread share: the thread may outlive the wait.
struct EstadoChamadaClubPetro {
    std::mutex trava;
    std::condition_variable fim;
    bool terminada = false, resultado = false;
    QString resposta;
};

}  // namespace

bool ChamadaClubPetro(const std::shared_ptr<BibliotecaClubPetro>& biblioteca, ChamadaBibliotecaClubPetro chamada,
                      QString* saida, const QDeadlineTimer* prazo) {
    if (!biblioteca || !chamada) return false;
    auto estado = std::make_shared<EstadoChamadaClubPetro>();
    std::thread linha([biblioteca, estado, chamada = std::move(chamada)] {
        QString resposta;
        bool ok = false;
        try {
            ok = chamada(*biblioteca, resposta);
        } catch (...) {
            ok = false;
        }
        const std::lock_guard<std::mutex> trava(estado->trava);
        estado->resultado = ok;
        estado->resposta = std::move(resposta);
        estado->terminada = true;
        estado->fim.notify_all();
    });
    QElapsedTimer relogio;
    relogio.start();
    int64_t limite = limiteChamadaClubPetro();
    if (prazo) limite = std::min<int64_t>(limite, std::max<int64_t>(0, prazo->remainingTime()));
    bool terminada = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> trava(estado->trava);
            estado->fim.wait_for(trava, std::chrono::milliseconds(10), [&] { return estado->terminada; });
            terminada = estado->terminada;
        }
        if (terminada || relogio.elapsed() >= limite) break;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!terminada) {
        // Nothing here is touched by the call any more; the library is asked to let it go.
        biblioteca->abandone();
        linha.detach();
        return false;
    }
    linha.join();
    if (saida) *saida = estado->resposta;
    return estado->resultado;
}

struct ClubPetroSimulada::Estado {
    QString pasta;
    std::mutex trava;
    std::condition_variable acorde;
    uint64_t abandonos = 0;
    bool logado = false;
    // Per login: how many times each item of a coupon was sent, to take a repeated registration once.
    QHash<QString, int> enviados;

    QString arquivo(const char* nome) const { return pasta + QString::fromLatin1(nome); }

    void anote(const QString& linha) {
        QDir().mkpath(pasta);
        QFile f(arquivo("JORNAL.TXT"));
        if (f.open(QIODevice::Append))
            f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + linha + u'\n').toUtf8());
    }

    QString falha(const char* chave, int* silencioMs = nullptr, int* atrasoMs = nullptr) const {
        const FalhasSimuladas f(arquivo("FALHAS.INI"));
        if (silencioMs) *silencioMs = f.inteiro(QStringLiteral("SilencioMs"), 60000);
        if (atrasoMs) *atrasoMs = f.inteiro(QStringLiteral("AtrasoMs"), 0);
        return f.valor(QString::fromLatin1(chave)).toLower();
    }

    // The switch of that call: its latency, then "" to answer, or the fault. Silence lasts until
    // the caller gives the call up, or answers after SilencioMs.
    QString antes(const char* chave, std::unique_lock<std::mutex>& trava) {
        int silencio = 0, atraso = 0;
        const QString f = falha(chave, &silencio, &atraso);
        const uint64_t abandonosAntes = abandonos;
        if (atraso > 0) acorde.wait_for(trava, std::chrono::milliseconds(atraso));
        if (f == QLatin1String("silencio")) {
            anote(QString::fromLatin1(chave) + QStringLiteral(": silencio"));
            // An answer that comes after its caller gave up is no answer; one that comes late is.
            return acorde.wait_for(trava, std::chrono::milliseconds(silencio), [&] { return abandonos != abandonosAntes; })
                       ? f
                       : QString();
        }
        if (f == QLatin1String("lixo") && QLatin1String(chave) != QLatin1String("Cliente"))
            throw std::runtime_error("resposta ilegivel");
        return f;
    }
};

ClubPetroSimulada::ClubPetroSimulada(QString pasta) : e_(std::make_shared<Estado>()) { e_->pasta = comBarra(pasta); }

ClubPetroSimulada::~ClubPetroSimulada() = default;

void ClubPetroSimulada::abandone() {
    const std::lock_guard<std::mutex> trava(e_->trava);
    ++e_->abandonos;
    e_->acorde.notify_all();
}

bool ClubPetroSimulada::Inicialize(const QString& codigo, const QString& loja, const QString& terminal) {
    const auto e = e_;
    std::unique_lock<std::mutex> trava(e->trava);
    const QString f = e->antes("Inicialize", trava);
    const bool ok = f.isEmpty() && TextoToInteiro(codigo) > 0 && !loja.trimmed().isEmpty();
    e->logado = ok;
    e->enviados.clear();
    e->anote(QStringLiteral("Inicialize(%1, %2, %3) = %4").arg(codigo, loja, terminal, ok ? "T" : "F"));
    return ok;
}

bool ClubPetroSimulada::Return_Cliente_ByCartao_ByCPF(int32_t cartao, Valor cpfCnpj, QString& cliente) {
    const auto e = e_;
    std::unique_lock<std::mutex> trava(e->trava);
    cliente.clear();
    const QString f = e->antes("Cliente", trava);
    const QString pedido = QStringLiteral("Return_Cliente_ByCartao_ByCPF(%1, %2)").arg(cartao).arg(cpfCnpj.parteInteira());
    if (f == QLatin1String("lixo")) {
        QString lixo;
        for (int i = 0; i < 70000; ++i) lixo += QChar(1 + i % 31);
        cliente = lixo;
        e->anote(pedido + QStringLiteral(" = lixo"));
        return true;
    }
    if (!f.isEmpty() || !e->logado) {
        e->anote(pedido + QStringLiteral(" = F"));
        return false;
    }
    QFile arquivo(e->arquivo("CLIENTES.TXT"));
    if (arquivo.open(QIODevice::ReadOnly)) {
        QTextStream t(&arquivo);
        while (!t.atEnd()) {
            const QStringList c = t.readLine().split(u'|');
            if (c.size() < 3) continue;
            const bool porCartao = cartao > 0 && c[0].trimmed().toLongLong() == cartao;
            const bool porCPF = cpfCnpj.parteInteira() > 0 && c[1].trimmed().toLongLong() == cpfCnpj.parteInteira();
            if (porCartao || porCPF) {
                cliente = c[2].trimmed();
                break;
            }
        }
    }
    e->anote(pedido + QStringLiteral(" = ") + cliente);
    return true;
}

bool ClubPetroSimulada::ProcesseVenda(const ItemVendaClubPetro& i, QString& resposta) {
    const auto e = e_;
    std::unique_lock<std::mutex> trava(e->trava);
    resposta.clear();
    const QString f = e->antes("Venda", trava);
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(i.cupom)
                              .arg(i.produto)
                              .arg(i.bico)
                              .arg(ValorToTexto3Dec(i.quantidade), ValorToTexto3Dec(i.total));
    const QString pedido = QStringLiteral("ProcesseVenda(%1, %2 %3, %4, %5) ").arg(i.identificacao, i.data, i.hora, i.descricao, chave);
    if (!f.isEmpty() || !e->logado || i.identificacao.trimmed().isEmpty()) {
        e->anote(pedido + QStringLiteral("= F"));
        return false;
    }
    // The nth time this login sends an item is new only when the service holds it fewer times.
    const int vez = ++e->enviados[chave];
    int guardados = 0;
    QFile pontos(e->arquivo("PONTOS.TXT"));
    if (pontos.open(QIODevice::ReadOnly)) {
        QTextStream t(&pontos);
        while (!t.atEnd())
            if (t.readLine().section(u'|', 0, 4) == chave) ++guardados;
        pontos.close();
    }
    const int64_t pontosItem = i.total.parteInteira() > 0 ? i.total.parteInteira() : 0;
    if (vez > guardados) {
        QDir().mkpath(e->pasta);
        if (!pontos.open(QIODevice::Append)) {
            e->anote(pedido + QStringLiteral("= F (disco)"));
            return false;
        }
        pontos.write((chave + u'|' + i.identificacao + u'|' + QString::number(pontosItem) + u'\n').toUtf8());
        pontos.close();
    }
    resposta = QStringLiteral("OK|") + QString::number(pontosItem);
    e->anote(pedido + (vez > guardados ? QStringLiteral("= T") : QStringLiteral("= T (repetido)")));
    return true;
}
