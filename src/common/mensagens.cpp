#include "common/mensagens.h"

#include <QApplication>
#include <QEvent>
#include <QLibrary>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Drops the operator's keys and mouse actions of the chosen kinds. Only spontaneous events
// (those that came from the devices) are dropped; the shortcut events that a real key raises
// carry no such mark and are dropped while the filter stands.
class FiltroEntrada final : public QObject {
public:
    FiltroEntrada(QList<QEvent::Type> tipos, QObject* pai)
        : QObject(pai), tipos_(std::move(tipos)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::ShortcutOverride || tipo == QEvent::Shortcut) {
            if (!bloqueiaTeclas()) return QObject::eventFilter(alvo, evento);
            evento->accept();  // an accepted override keeps the key away from every shortcut
            return true;
        }
        if (evento->spontaneous() && tipos_.contains(tipo)) return true;
        return QObject::eventFilter(alvo, evento);
    }

private:
    bool bloqueiaTeclas() const { return tipos_.contains(QEvent::KeyPress); }
    QList<QEvent::Type> tipos_;
};

const QList<QEvent::Type> TiposTeclado = {
    QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride, QEvent::Shortcut};
const QList<QEvent::Type> TiposMouse = {
    QEvent::MouseButtonPress,          QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,       QEvent::MouseMove,
    QEvent::Wheel,                     QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease, QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::NonClientAreaMouseMove,    QEvent::ContextMenu,
    QEvent::TouchBegin,                QEvent::TouchUpdate,
    QEvent::TouchEnd,                  QEvent::TouchCancel};

// One filter for the application's run, put in place and taken away: a sale's closing blocks
// the input at each one, and an object made and deleted each time sends two child events
// through every filter of the application.
QPointer<FiltroEntrada> g_filtroEntrada;
bool g_bloqueio = false;

// Holds the windows' layout and paint requests met while the queues are emptied, and posts them
// again after: the screens are laid out and painted once, when the program next waits, not for a
// form about to close.
class TelaAdiada final : public QObject {
public:
    TelaAdiada() : nivel_(QThread::currentThread()->loopLevel()) {}
    ~TelaAdiada() override {
        for (const auto& [alvo, tipo] : adiados_)
            if (alvo)
                QCoreApplication::postEvent(alvo, new QEvent(tipo),
                                            tipo == QEvent::UpdateRequest ? Qt::LowEventPriority : Qt::NormalEventPriority);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::UpdateRequest && tipo != QEvent::LayoutRequest) return QObject::eventFilter(alvo, evento);
        // A wait the flush's pass started (a box a timer opened) is painted as it goes.
        if (QThread::currentThread()->loopLevel() > nivel_) return QObject::eventFilter(alvo, evento);
        const bool visto = std::any_of(adiados_.cbegin(), adiados_.cend(),
                                       [&](const auto& a) { return a.first == alvo && a.second == tipo; });
        if (!visto) adiados_.append({QPointer<QObject>(alvo), tipo});
        return true;
    }

private:
    const int nivel_;
    QList<std::pair<QPointer<QObject>, QEvent::Type>> adiados_;
};

// Posted events of these kinds are removed; those still waiting in the window system are
// delivered into a filter that drops them.
void descarte(const QList<QEvent::Type>& tipos) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    for (QEvent::Type tipo : tipos) QCoreApplication::removePostedEvents(nullptr, tipo);
    TelaAdiada tela;
    FiltroEntrada filtro(tipos, nullptr);
    app->installEventFilter(&tela);
    app->installEventFilter(&filtro);
    QCoreApplication::processEvents();
    app->removeEventFilter(&filtro);
    app->removeEventFilter(&tela);
}

void cursorNormal() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

QString tituloDoTipo(TipoMensagem tipo) {
    switch (tipo) {
    case mtWarning: return QStringLiteral("Atenção");
    case mtError: return QStringLiteral("Erro");
    case mtInformation: return QStringLiteral("Informação");
    case mtConfirmation: return QStringLiteral("Confirmação");
    case mtCustom: break;
    }
    return TituloDaAplicacao();
}

TipoPedido pedidoDoTipo(TipoMensagem tipo) {
    switch (tipo) {
    case mtWarning: return TipoPedido::Atencao;
    case mtError: return TipoPedido::Erro;
    case mtInformation: return TipoPedido::Informacao;
    case mtConfirmation: return TipoPedido::Pergunta;
    case mtCustom: break;
    }
    return TipoPedido::Simples;
}

struct Botao {
    BotaoMensagem botao;
    const char16_t* legenda;
    int resultado;
};
// In the order the dialog shows them.
const std::array<Botao, 8> Botoes = {{
    {mbYes, u"&Sim", mrYes},
    {mbNo, u"&Não", mrNo},
    {mbOK, u"OK", mrOk},
    {mbCancel, u"Cancelar", mrCancel},
    {mbAbort, u"&Abortar", mrAbort},
    {mbRetry, u"&Repetir", mrRetry},
    {mbAll, u"&Todos", mrAll},
    {mbHelp, u"&Ajuda", mrNone},
}};

// A box with its kind's caption and the OK button alone.
void caixaOk(TipoMensagem tipo, const QString& mensagem) {
    PedidoOperador pedido;
    pedido.tipo = pedidoDoTipo(tipo);
    pedido.titulo = tituloDoTipo(tipo);
    pedido.texto = mensagem;
    pedido.botoes = {QStringLiteral("OK")};
    operador().responda(pedido);
}

// Capitals for a to z only; accented letters stay as they are.
QString maiusculasAZ(const QString& texto) {
    QString t = texto;
    for (QChar& c : t)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

}  // namespace

QString TituloDaAplicacao() { return QStringLiteral("Pemu Sistemas - Módulo PDV"); }

TipoMensagem TipoPeloPrefixo(const QString& mensagem) {
    const QString m = maiusculasAZ(mensagem);
    if (m.startsWith(QStringLiteral("ERRO"))) return mtError;
    if (m.startsWith(QStringLiteral("ATENÇÃO"))) return mtWarning;
    return mtCustom;
}

void MostreMensagem(const QString& mensagem) {
    DesbloqueieTecladoMouse();
    caixaOk(TipoPeloPrefixo(mensagem), mensagem);
}

void MostreErro(const QString& mensagem) {
    DesbloqueieTecladoMouse();
    EmitaBipe();
    cursorNormal();
    caixaOk(mtError, mensagem);
}

QString MensagemModuloIndisponivel(const QString& modulo) {
    return QStringLiteral("ATENÇÃO\r\rO módulo \"") + modulo + QStringLiteral("\" ainda não está disponível nesta versão do PDV.");
}

void MostreInformacao(const QString& mensagem) {
    DesbloqueieTecladoMouse();
    EmitaBipe();
    cursorNormal();
    caixaOk(mtInformation, mensagem);
}

void MostreErroTitulo(const QString& titulo, const QString& mensagem) {
    DesbloqueieTecladoMouse();
    EmitaBipe();
    MostreDialogoMensagem(titulo, mensagem, mtError, 0, mrOk, mbOK);
}

void MostreErroCodigo(int numero, const QString& mensagem) {
    MostreErroTitulo(QStringLiteral("(ERRO.") + QString::number(numero) + ')', mensagem);
}

int MostreDialogoMensagem(const QString& titulo, const QString& mensagem, TipoMensagem tipo,
                          int contextoAjuda, int respostaPadrao, BotoesMensagem botoes) {
    Q_UNUSED(contextoAjuda);
    DesbloqueieTecladoMouse();
    PedidoOperador pedido;
    pedido.tipo = pedidoDoTipo(tipo);
    pedido.titulo = titulo;
    pedido.texto = mensagem;
    pedido.padrao = -1;
    for (const Botao& b : Botoes) {
        if (!botoes.testFlag(b.botao)) continue;
        if (b.resultado == respostaPadrao && pedido.padrao < 0) pedido.padrao = int(pedido.botoes.size());
        pedido.botoes << QString::fromUtf16(b.legenda);
    }
    return operador().responda(pedido).codigo;
}

void EmitaBipe() { QApplication::beep(); }

void BloqueieTecladoMouse() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || TecladoMouseBloqueados()) return;
    if (!g_filtroEntrada || g_filtroEntrada->parent() != app)
        g_filtroEntrada = new FiltroEntrada(TiposTeclado + TiposMouse, app);
    // Installed last, it is asked first.
    app->installEventFilter(g_filtroEntrada);
    g_bloqueio = true;
}

void DesbloqueieTecladoMouse() {
    if (!TecladoMouseBloqueados()) return;
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(g_filtroEntrada);
    g_bloqueio = false;
}

// Gone with its application, it blocks nothing.
bool TecladoMouseBloqueados() { return g_bloqueio && !g_filtroEntrada.isNull(); }

bool CarregueFuncaoDLL(const QString& biblioteca, const QString& funcao,
                       QFunctionPointer& referencia) {
    // QLibrary never unloads on destruction: what was loaded stays for the run.
    QLibrary lib(biblioteca);
    referencia = lib.load() ? lib.resolve(funcao.toLatin1().constData()) : nullptr;
    return referencia != nullptr;
}

void LimpeFilaTeclado() { descarte(TiposTeclado); }

void LimpeFilaMouse() { descarte(TiposMouse); }
