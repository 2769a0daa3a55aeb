#include "food/microterminais/microterminais_simulados.h"

#include "common/codec.h"

#include <QMutexLocker>

namespace {

QByteArray linhaEmBranco() { return QByteArray(MicroterminaisSimulados::Colunas, ' '); }

}  // namespace

MicroterminaisSimulados::MicroterminaisSimulados(int quantidade) : terminais_(qMax(1, quantidade)) {
    for (Terminal& t : terminais_)
        for (QByteArray& l : t.linhas) l = linhaEmBranco();
}

void MicroterminaisSimulados::registre(int terminal, const QString& texto) {
    jornal_ << QStringLiteral("%1 %2").arg(terminal, 2, 10, QLatin1Char('0')).arg(texto);
    // A long demo run keeps only the recent part.
    if (jornal_.size() > 20000) jornal_.erase(jornal_.begin(), jornal_.begin() + 10000);
}

bool MicroterminaisSimulados::inicie() {
    QMutexLocker l(&trava_);
    jornal_ << (recusaInicio_ ? QStringLiteral("INICIO RECUSADO") : QStringLiteral("INICIO"));
    aberto_ = !recusaInicio_;
    return aberto_;
}

void MicroterminaisSimulados::feche() {
    QMutexLocker l(&trava_);
    jornal_ << QStringLiteral("FECHADO");
    aberto_ = false;
}

bool MicroterminaisSimulados::aberto() const {
    QMutexLocker l(&trava_);
    return aberto_;
}

void MicroterminaisSimulados::limpe(int terminal) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    registre(terminal, QStringLiteral("LIMPE"));
    Terminal& t = terminais_[terminal];
    if (t.caido) return;
    for (QByteArray& linha : t.linhas) linha = linhaEmBranco();
    t.linha = t.coluna = 0;
}

void MicroterminaisSimulados::posicione(int terminal, int linha, int coluna) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    registre(terminal, QStringLiteral("CURSOR %1 %2").arg(linha).arg(coluna));
    Terminal& t = terminais_[terminal];
    if (t.caido) return;
    t.linha = qBound(0, linha, Linhas - 1);
    t.coluna = qBound(0, coluna, Colunas);
}

void MicroterminaisSimulados::escreva(Terminal& t, uint8_t c) {
    if (t.coluna < Colunas) t.linhas[t.linha][t.coluna] = char(c);
    ++t.coluna;
}

void MicroterminaisSimulados::exiba(int terminal, const QByteArray& texto) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    registre(terminal, QStringLiteral("TEXTO \"%1\"").arg(Codec::deWin1252(texto)));
    Terminal& t = terminais_[terminal];
    if (t.caido) return;
    for (const char c : texto) escreva(t, uint8_t(c));
}

void MicroterminaisSimulados::ecoe(int terminal, uint8_t caractere) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    registre(terminal, caractere == 8 ? QStringLiteral("ECO <BS>") : QStringLiteral("ECO %1").arg(Codec::deByte(caractere)));
    Terminal& t = terminais_[terminal];
    if (t.caido) return;
    if (caractere != 8) {
        escreva(t, caractere);
        return;
    }
    // The display's backspace takes the character back as well.
    if (t.coluna > 0) --t.coluna;
    if (t.coluna < Colunas) t.linhas[t.linha][t.coluna] = ' ';
}

uint8_t MicroterminaisSimulados::leia(int terminal) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return 0;
    Terminal& t = terminais_[terminal];
    if (t.caido || t.teclas.empty()) return 0;
    const uint8_t c = t.teclas.front();
    t.teclas.pop_front();
    return c;
}

void MicroterminaisSimulados::digite(int terminal, const QByteArray& teclas) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    Terminal& t = terminais_[terminal];
    if (t.caido) return;
    for (const char c : teclas) t.teclas.push_back(uint8_t(c));
}

void MicroterminaisSimulados::digiteTeclas(int terminal, const QString& teclas) {
    QByteArray bytes;
    for (int i = 0; i < teclas.size(); ++i) {
        if (teclas[i] == u'<') {
            const int fim = teclas.indexOf(u'>', i);
            const QString nome = fim > i ? teclas.mid(i + 1, fim - i - 1) : QString();
            const int codigo = nome == u"ENTER" ? 13 : nome == u"ESC" ? 27 : nome == u"DEL" ? 127 : nome == u"BS" ? 8 : -1;
            if (codigo >= 0) {
                bytes.append(char(codigo));
                i = fim;
                continue;
            }
        }
        bytes.append(Codec::paraWin1252(QStringView(teclas).mid(i, 1)));
    }
    digite(terminal, bytes);
}

QStringList MicroterminaisSimulados::tela(int terminal) const {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return {};
    const Terminal& t = terminais_[terminal];
    return {Codec::deWin1252(t.linhas[0]), Codec::deWin1252(t.linhas[1])};
}

QString MicroterminaisSimulados::linha(int terminal, int linha) const {
    const QStringList linhas = tela(terminal);
    return linha >= 0 && linha < linhas.size() ? linhas[linha] : QString();
}

int MicroterminaisSimulados::teclasPendentes(int terminal) const {
    QMutexLocker l(&trava_);
    return valido(terminal) ? int(terminais_[terminal].teclas.size()) : 0;
}

void MicroterminaisSimulados::derrube(int terminal) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    jornal_ << QStringLiteral("%1 CAIU").arg(terminal, 2, 10, QLatin1Char('0'));
    Terminal& t = terminais_[terminal];
    t.caido = true;
    t.teclas.clear();
}

void MicroterminaisSimulados::religue(int terminal) {
    QMutexLocker l(&trava_);
    if (!valido(terminal)) return;
    jornal_ << QStringLiteral("%1 VOLTOU").arg(terminal, 2, 10, QLatin1Char('0'));
    Terminal& t = terminais_[terminal];
    t.caido = false;
    for (QByteArray& linha : t.linhas) linha = linhaEmBranco();
    t.linha = t.coluna = 0;
}

bool MicroterminaisSimulados::caido(int terminal) const {
    QMutexLocker l(&trava_);
    return valido(terminal) && terminais_[terminal].caido;
}

void MicroterminaisSimulados::recuseInicio(bool recusa) {
    QMutexLocker l(&trava_);
    recusaInicio_ = recusa;
}

QStringList MicroterminaisSimulados::jornal() const {
    QMutexLocker l(&trava_);
    return jornal_;
}

void MicroterminaisSimulados::limpeJornal() {
    QMutexLocker l(&trava_);
    jornal_.clear();
}

namespace {

class WTechLptSimulada final : public BibliotecaWTechLpt {
public:
    explicit WTechLptSimulada(std::shared_ptr<MicroterminaisSimulados> b) : b_(std::move(b)) {}
    int32_t ConfigLpt(uint16_t, uint16_t) override { return b_->inicie() ? 1 : 0; }
    void Dll_Clear(uint8_t t) override { b_->limpe(t); }
    void Dll_PosCur(uint8_t t, uint8_t l, uint8_t c) override { b_->posicione(t, l, c); }
    void Dll_Display(uint8_t t, const QByteArray& texto) override { b_->exiba(t, texto); }
    void Dll_Echo(uint8_t t, uint8_t c) override { b_->ecoe(t, c); }
    uint8_t Dll_Get(uint8_t t) override { return b_->leia(t); }
    void Dll_Close() override { b_->feche(); }

private:
    std::shared_ptr<MicroterminaisSimulados> b_;
};

class WiCommSimulada final : public BibliotecaWiComm {
public:
    WiCommSimulada(std::shared_ptr<MicroterminaisSimulados> b, QSet<QString> ausentes)
        : b_(std::move(b)), ausentes_(std::move(ausentes)) {}
    bool exporta(const char* nome) const override { return !ausentes_.contains(QLatin1String(nome)); }
    int32_t ConfigWi(uint16_t, uint16_t) override { return b_->inicie() ? 1 : 0; }
    void WiApagarTela(uint8_t t) override { b_->limpe(t); }
    void WiPosicao(uint8_t t, uint8_t l, uint8_t c) override { b_->posicione(t, l, c); }
    void WiExibirTexto(uint8_t t, const QByteArray& texto) override { b_->exiba(t, texto); }
    void WiExibirCaracter(uint8_t t, uint8_t c) override { b_->ecoe(t, c); }
    uint8_t WiGet(uint8_t t) override { return b_->leia(t); }
    void WiClose() override { b_->feche(); }

private:
    std::shared_ptr<MicroterminaisSimulados> b_;
    QSet<QString> ausentes_;
};

}  // namespace

std::unique_ptr<BibliotecaWTechLpt> BibliotecaWTechLptSimulada(std::shared_ptr<MicroterminaisSimulados> barramento) {
    return std::make_unique<WTechLptSimulada>(std::move(barramento));
}

std::unique_ptr<BibliotecaWiComm> BibliotecaWiCommSimulada(std::shared_ptr<MicroterminaisSimulados> barramento,
                                                            QSet<QString> ausentes) {
    return std::make_unique<WiCommSimulada>(std::move(barramento), std::move(ausentes));
}
