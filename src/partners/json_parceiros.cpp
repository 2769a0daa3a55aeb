#include "partners/json_parceiros.h"

const NoJSON* NoJSON::membro(const QString& nome) const {
    for (const auto& [n, v] : membros)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

QString NoJSON::valorTexto() const {
    switch (tipo) {
    case Tipo::Texto:
    case Tipo::Numero:
    case Tipo::Booleano: return texto;
    default: return {};
    }
}

namespace {

class Leitor {
public:
    explicit Leitor(const QString& t) : t_(t) {}

    bool leia(NoJSON& raiz) {
        if (!valor(raiz, 0)) return false;
        brancos();
        return i_ == t_.size();
    }

private:
    void brancos() {
        while (i_ < t_.size() && (t_[i_] == u' ' || t_[i_] == u'\t' || t_[i_] == u'\r' || t_[i_] == u'\n')) ++i_;
    }
    bool literal(const char* palavra) {
        const QLatin1StringView p(palavra);
        if (QStringView(t_).mid(i_, p.size()) != p) return false;
        i_ += p.size();
        return true;
    }
    bool texto(QString& saida) {
        if (i_ >= t_.size() || t_[i_] != u'"') return false;
        ++i_;
        while (i_ < t_.size()) {
            const QChar c = t_[i_++];
            if (c == u'"') return true;
            if (c.unicode() < 0x20) return false;
            if (c != u'\\') {
                saida += c;
                continue;
            }
            if (i_ >= t_.size()) return false;
            const QChar e = t_[i_++];
            switch (e.unicode()) {
            case '"': saida += u'"'; break;
            case '\\': saida += u'\\'; break;
            case '/': saida += u'/'; break;
            case 'b': saida += u'\b'; break;
            case 'f': saida += u'\f'; break;
            case 'n': saida += u'\n'; break;
            case 'r': saida += u'\r'; break;
            case 't': saida += u'\t'; break;
            case 'u': {
                if (i_ + 4 > t_.size()) return false;
                bool ok = false;
                const ushort u = t_.mid(i_, 4).toUShort(&ok, 16);
                if (!ok) return false;
                saida += QChar(u);
                i_ += 4;
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool numero(QString& saida) {
        const qsizetype inicio = i_;
        if (i_ < t_.size() && t_[i_] == u'-') ++i_;
        bool digitos = false;
        while (i_ < t_.size() && (t_[i_].isDigit() || t_[i_] == u'.' || t_[i_] == u'e' || t_[i_] == u'E' ||
                                  t_[i_] == u'+' || t_[i_] == u'-')) {
            digitos = digitos || t_[i_].isDigit();
            ++i_;
        }
        saida = t_.mid(inicio, i_ - inicio);
        bool ok = false;
        saida.toDouble(&ok);
        return digitos && ok;
    }
    bool valor(NoJSON& no, int profundidade) {
        if (profundidade > LimiteProfundidadeJSON) return false;
        brancos();
        if (i_ >= t_.size()) return false;
        const QChar c = t_[i_];
        if (c == u'{') {
            no.tipo = NoJSON::Tipo::Objeto;
            ++i_;
            brancos();
            if (i_ < t_.size() && t_[i_] == u'}') return ++i_, true;
            for (;;) {
                brancos();
                QString nome;
                if (!texto(nome)) return false;
                brancos();
                if (i_ >= t_.size() || t_[i_] != u':') return false;
                ++i_;
                NoJSON filho;
                if (!valor(filho, profundidade + 1)) return false;
                no.membros.emplace_back(nome, std::move(filho));
                brancos();
                if (i_ < t_.size() && t_[i_] == u',') {
                    ++i_;
                    continue;
                }
                if (i_ < t_.size() && t_[i_] == u'}') return ++i_, true;
                return false;
            }
        }
        if (c == u'[') {
            no.tipo = NoJSON::Tipo::Lista;
            ++i_;
            brancos();
            if (i_ < t_.size() && t_[i_] == u']') return ++i_, true;
            for (;;) {
                NoJSON filho;
                if (!valor(filho, profundidade + 1)) return false;
                no.itens.push_back(std::move(filho));
                brancos();
                if (i_ < t_.size() && t_[i_] == u',') {
                    ++i_;
                    continue;
                }
                if (i_ < t_.size() && t_[i_] == u']') return ++i_, true;
                return false;
            }
        }
        if (c == u'"') {
            no.tipo = NoJSON::Tipo::Texto;
            return texto(no.texto);
        }
        for (const char* b : {"true", "false"}) {
            if (!literal(b)) continue;
            no.tipo = NoJSON::Tipo::Booleano;
            no.texto = QString::fromLatin1(b);
            return true;
        }
        if (literal("null")) {
            no.tipo = NoJSON::Tipo::Nulo;
            return true;
        }
        no.tipo = NoJSON::Tipo::Numero;
        return numero(no.texto);
    }

    const QString& t_;
    qsizetype i_ = 0;
};

}  // namespace

bool LeiaJSON(const QString& texto, NoJSON& raiz) {
    raiz = NoJSON();
    if (texto.size() > LimiteTamanhoJSON) return false;
    Leitor l(texto);
    if (l.leia(raiz)) return true;
    raiz = NoJSON();
    return false;
}

QString EscritorJSON::Aspas(const QString& valor) {
    QString s = QStringLiteral("\"");
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case '"': s += QStringLiteral("\\\""); break;
        case '\\': s += QStringLiteral("\\\\"); break;
        case '\n': s += QStringLiteral("\\n"); break;
        case '\r': s += QStringLiteral("\\r"); break;
        case '\t': s += QStringLiteral("\\t"); break;
        case '\b': s += QStringLiteral("\\b"); break;
        case '\f': s += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    return s + QLatin1Char('"');
}

void EscritorJSON::separe() {
    if (primeiro_.empty()) return;
    if (!primeiro_.back()) saida_ += QLatin1Char(',');
    primeiro_.back() = false;
}

EscritorJSON& EscritorJSON::abraObjeto() {
    separe();
    saida_ += QLatin1Char('{');
    primeiro_.push_back(true);
    return *this;
}

EscritorJSON& EscritorJSON::fecheObjeto() {
    saida_ += QLatin1Char('}');
    if (!primeiro_.empty()) primeiro_.pop_back();
    return *this;
}

EscritorJSON& EscritorJSON::abraLista(const QString& nome) {
    separe();
    if (!nome.isEmpty()) saida_ += Aspas(nome) + QLatin1Char(':');
    saida_ += QLatin1Char('[');
    primeiro_.push_back(true);
    return *this;
}

EscritorJSON& EscritorJSON::fecheLista() {
    saida_ += QLatin1Char(']');
    if (!primeiro_.empty()) primeiro_.pop_back();
    return *this;
}

EscritorJSON& EscritorJSON::membroObjeto(const QString& nome) {
    separe();
    saida_ += Aspas(nome) + QStringLiteral(":{");
    primeiro_.push_back(true);
    return *this;
}

EscritorJSON& EscritorJSON::texto(const QString& nome, const QString& valor) {
    separe();
    saida_ += Aspas(nome) + QLatin1Char(':') + Aspas(valor);
    return *this;
}
