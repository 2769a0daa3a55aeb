// Key press to the item's row painted on the sales screen: the built till on a demo station under
// Xvfb with openbox, the barcode typed through XTest, and the time from the Enter that registers
// the item to the first frame in which the items panel differs (X Damage tells when the window was
// drawn; its pixels are then compared). Prints the median, the 95th percentile and the machine's
// load.
//
// Usage: pdv_bench_tela [items]   (default 40)
#include "e2e/caixa_e2e.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

struct Regiao {
    int x, y, largura, altura;
};

class Medidor {
public:
    Medidor(const QString& display, Window janela) : janela_(janela) {
        dpy_ = XOpenDisplay(display.toLocal8Bit().constData());
        if (!dpy_) return;
        int erro = 0;
        if (!XDamageQueryExtension(dpy_, &evDamage_, &erro)) return;
        damage_ = XDamageCreate(dpy_, janela_, XDamageReportNonEmpty);
        XWindowAttributes a;
        XGetWindowAttributes(dpy_, janela_, &a);
        // The items panel: the right part of the sales screen, below its title bar.
        painel_ = {a.width * 60 / 100, a.height * 8 / 100, a.width * 40 / 100, a.height * 77 / 100};
        pronto_ = true;
    }
    ~Medidor() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool pronto() const { return pronto_; }

    void tecla(KeySym simbolo) {
        const KeyCode k = XKeysymToKeycode(dpy_, simbolo);
        XTestFakeKeyEvent(dpy_, k, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, k, False, CurrentTime);
        XFlush(dpy_);
    }
    void digite(const QString& texto) {
        for (QChar c : texto) tecla(XStringToKeysym(QString(c).toLatin1().constData()));
    }

    // Waits until the window has been quiet for a while (bounded).
    void aguardeQuieta(int quietoMs = 150, int limiteMs = 5000) {
        QElapsedTimer t, quieto;
        t.start();
        quieto.start();
        while (t.elapsed() < limiteMs && quieto.elapsed() < quietoMs)
            if (espereDano(20)) quieto.restart();
    }

    QByteArray painel() {
        XImage* im = XGetImage(dpy_, janela_, painel_.x, painel_.y, painel_.largura, painel_.altura, AllPlanes, ZPixmap);
        if (!im) return {};
        QByteArray b(im->data, im->bytes_per_line * im->height);
        XDestroyImage(im);
        return b;
    }

    // The Enter that registers the item, and the time until the items panel shows a change.
    double meçaEnter(int limiteMs = 5000) {
        const QByteArray antes = painel();
        const auto inicio = Relogio::now();
        tecla(XK_Return);
        for (;;) {
            const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
            if (ms > limiteMs) return -1;
            if (espereDano(int(limiteMs - ms) + 1) && painel() != antes)
                return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
        }
    }

private:
    // One damage report (true) or the time out.
    bool espereDano(int limiteMs) {
        for (;;) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == evDamage_ + XDamageNotify) {
                    XDamageSubtract(dpy_, damage_, None, None);
                    return true;
                }
            }
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            if (::poll(&p, 1, limiteMs) <= 0) return false;
        }
    }

    Display* dpy_ = nullptr;
    Window janela_;
    Damage damage_ = 0;
    int evDamage_ = 0;
    Regiao painel_{};
    bool pronto_ = false;
};

QString carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString();
}

double percentil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 40;
    TelaX tela;
    if (!tela.pronta()) {
        std::fprintf(stderr, "Xvfb or openbox did not start\n");
        return 1;
    }
    CaixaE2E caixa(tela);
    if (!caixa.estacaoCriada() || !caixa.inicie() || !caixa.abraTurnoETelaVendas()) {
        std::fprintf(stderr, "the sales screen was not reached\n");
        return 1;
    }
    const QString janela = tela.aguardeJanela(Janelas::Vendas);
    Medidor m(tela.display(), Window(janela.toULong()));
    if (!m.pronto()) {
        std::fprintf(stderr, "no X Damage on the display\n");
        return 1;
    }
    const QString carga0 = carga();
    std::vector<double> tempos;
    // Two products one after the other, so that each row is a new one.
    const QString codigos[] = {ProdutosDemo::Refrigerante350, ProdutosDemo::Refrigerante600};
    for (int i = 0; i < itens; ++i) {
        m.digite(codigos[i % 2]);
        m.tecla(XK_Return);  // the code; the quantity field takes the next Enter
        m.aguardeQuieta();
        const double ms = m.meçaEnter();
        if (ms < 0) {
            std::fprintf(stderr, "item %d: the items panel did not change\n", i + 1);
            return 1;
        }
        tempos.push_back(ms);
        m.aguardeQuieta();
    }
    caixa.termine();
    std::printf("key press to the item's row painted, %d items (Xvfb 1024x768, openbox):\n", itens);
    std::printf("  median %.1f ms, p95 %.1f ms, max %.1f ms\n", percentil(tempos, 0.5), percentil(tempos, 0.95),
                *std::max_element(tempos.begin(), tempos.end()));
    std::printf("  load average before %s, after %s, on %d cores\n", qPrintable(carga0), qPrintable(carga()),
                QThread::idealThreadCount());
    return 0;
}
