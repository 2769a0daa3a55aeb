// The two JSON converters. The answer is cut into lines at braces and at a comma followed by a
// double quote, and the lines are read in order; nothing else of JSON is parsed, so an answer
// that is not JSON at all still gives a result (possibly empty) instead of an error.
#include "common/json.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/erro.h"
#include "common/texto.h"

namespace {

const QString QuebraLinha = QStringLiteral("\r\n");

// Each level adds to the nesting; past this one the delimiters would run into the ASCII
// characters of the text itself, so deeper answers are refused instead of misread.
constexpr int NivelMaximo = 126;

QChar delimitador(int nivel) {
    return Codec::deByte(static_cast<unsigned char>(254 - nivel));
}

QString registro(QChar d, const QString& chave, const QString& valor) {
    return JunteCamposDelimitados(d, {chave, valor});
}

enum class Regras { Atuais, Antigas };

QStringList linhasJSON(const QString& json, Regras regras) {
    const QString texto = TireEspacos(json);
    QStringList linhas;
    QString atual;
    bool virgula = false;
    const auto feche = [&] {
        linhas << atual;
        atual.clear();
        virgula = false;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'{' || c == u'}') {
            if (!atual.isEmpty()) feche();
            atual = c;
            feche();
            continue;
        }
        if (regras == Regras::Atuais) {
            if (c == u',') virgula = true;
            if (c == u'"' && virgula) feche();
        } else if (c == u'"' && i > 0 && texto[i - 1] == u',') {
            feche();
        }
        atual += c;
    }
    // What follows the last brace is not part of any member.
    for (QString& linha : linhas) linha = TireEspacos(linha);
    return linhas;
}

struct Membro {
    QString chave;
    QString valor;
};

Membro leiaMembro(const QString& linha) {
    const qsizetype dois = linha.indexOf(u':');
    Membro m;
    m.chave = UpperCaseAcentuado(TireEspacos(linha.left(dois)));
    m.valor = TireEspacos(linha.mid(dois + 1));
    m.valor.remove(u'\r');
    m.valor.remove(u'\n');
    if (m.valor.endsWith(u',') && m.valor.count(u',') == 1) m.valor.chop(1);
    return m;
}

bool nomeDeObjeto(const QString& linha) {
    return !linha.isEmpty() && linha.indexOf(u':') == linha.size() - 1;
}

class Conversor {
public:
    Conversor(QStringList linhas, Regras regras) : linhas_(std::move(linhas)), regras_(regras) {}

    QString converta() {
        QStringList itens;
        qsizetype i = 0;
        while (i < linhas_.size()) {
            const QString& linha = linhas_[i];
            if (!linha.contains(u':')) ++i;
            else if (nomeDeObjeto(linha)) itens << objeto(i) + QuebraLinha;
            else itens << membro(i) + QuebraLinha;
        }
        return JunteCamposDelimitados(delimitador(nivel_), itens);
    }

private:
    void suba(int niveis, const QString& linha) {
        if (nivel_ + niveis > NivelMaximo)
            throw ErroSistema(QStringLiteral("Níveis de JSON acima do limite: ") + linha);
        nivel_ += niveis;
    }

    // A plain or array member at line i; i moves past what it read. terminou tells the older
    // rules' object that the line read after its array closed it.
    QString membro(qsizetype& i, bool* terminou = nullptr) {
        const QString linha = linhas_[i];
        try {
            suba(1, linha);
            const Membro m = leiaMembro(linha);
            ++i;
            const QString valor = m.valor.startsWith(u'[') ? lista(i, terminou) : m.valor;
            const QString r = registro(delimitador(nivel_), m.chave, valor);
            --nivel_;
            return r;
        } catch (const ErroSistema& e) {
            throw ErroSistema(QStringLiteral("Falha ao processar atributo: ") + e.mensagem());
        }
    }

    QString objeto(qsizetype& i) {
        const QString linha = linhas_[i];
        try {
            suba(2, linha);
            const QString chave = leiaMembro(linha).chave;
            ++i;
            QStringList membros;
            while (i < linhas_.size()) {
                const QString& atual = linhas_[i];
                if (atual == u"}") {
                    ++i;
                    break;
                }
                if (!atual.contains(u':')) {
                    ++i;
                } else if (regras_ == Regras::Atuais && nomeDeObjeto(atual)) {
                    membros << objeto(i) + QuebraLinha;
                } else {
                    bool terminou = false;
                    membros << membro(i, &terminou) + QuebraLinha;
                    if (terminou) break;
                }
            }
            const QString listaMembros = JunteCamposDelimitados(delimitador(nivel_), membros);
            --nivel_;
            const QString r = registro(delimitador(nivel_), chave, listaMembros);
            --nivel_;
            return r;
        } catch (const ErroSistema& e) {
            throw ErroSistema(QStringLiteral("Falha ao processar objeto: ") + e.mensagem());
        }
    }

    // The lines after an array member's line, up to its closing line. Every member line met is
    // a member of the current element, and "}" closes the element.
    QString lista(qsizetype& i, bool* terminou) {
        const QString linha = linhas_[i - 1];
        try {
            suba(4, linha);
            QStringList elementos;
            QStringList atual;
            while (i < linhas_.size()) {
                const QString l = linhas_[i++];
                if (regras_ == Regras::Antigas && l == u"]") {
                    // The older rules read the next line at once: normally the "}" of the
                    // object that holds the array, which ends that object too.
                    if (i < linhas_.size() && linhas_[i++] == u"}" && terminou) *terminou = true;
                    break;
                }
                if (regras_ == Regras::Atuais && (l == u"]" || l == u"],")) break;
                if (l.contains(u':')) {
                    const Membro m = leiaMembro(l);
                    atual << registro(delimitador(nivel_), m.chave, m.valor) + QuebraLinha;
                } else if (l == u"}" && !atual.isEmpty()) {
                    QString elemento = JunteCamposDelimitados(delimitador(nivel_ - 1), atual);
                    if (regras_ == Regras::Antigas)
                        elemento = registro(delimitador(nivel_ - 2),
                                            QString::number(elementos.size()), elemento);
                    elementos << elemento;
                    atual.clear();
                }
            }
            const QString texto = JunteCamposDelimitados(delimitador(nivel_ - 3), elementos);
            nivel_ -= 4;
            return texto;
        } catch (const ErroSistema& e) {
            throw ErroSistema(QStringLiteral("Falha ao processar lista(array): ") + e.mensagem());
        }
    }

    QStringList linhas_;
    Regras regras_;
    int nivel_ = 0;
};

QStringList linhasDoTexto(const QString& texto) {
    if (texto.isEmpty()) return {};
    QString unificado = texto;
    unificado.replace(QuebraLinha, QStringLiteral("\n")).replace(u'\r', u'\n');
    return unificado.split(u'\n');
}

}  // namespace

QStringList ConvertaJSON(const QString& json) {
    try {
        if (TireEspacos(json).isEmpty())
            throw ErroSistema(
                QStringLiteral("Texto passado como parâmetro para conversão é inválido: ") + json);
        QStringList linhas;
        try {
            linhas = linhasJSON(json, Regras::Atuais);
        } catch (const ErroSistema& e) {
            throw ErroSistema(QStringLiteral("Falha ao formatar JSON: ") + e.mensagem());
        }
        return linhasDoTexto(Conversor(linhas, Regras::Atuais).converta());
    } catch (const ErroSistema& e) {
        throw ErroSistema(QStringLiteral("Falha ao converter JSON para o formato Pemu Sistemas: ")
                          + e.mensagem());
    }
}

bool ConvertaJSONRetornoServidor(const QString& json, QStringList& lista) {
    const QStringList linhas = linhasJSON(json, Regras::Antigas);
    if (linhas.isEmpty()) {
        lista = QStringList{QStringLiteral("Erro ao ler retorno do servidor!")};
        return false;
    }
    lista = linhasDoTexto(Conversor(linhas, Regras::Antigas).converta());
    return true;
}
