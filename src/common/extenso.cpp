#include "common/extenso.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Every word carries its blank; index 0 of each table is the empty word of zero.
const char16_t* const Unidades[] = {u"", u"um ", u"dois ", u"três ", u"quatro ", u"cinco ",
                                    u"seis ", u"sete ", u"oito ", u"nove "};
const char16_t* const DezADezenove[] = {u"dez ", u"onze ", u"doze ", u"treze ", u"quatorze ",
                                        u"quinze ", u"dezesseis ", u"dezessete ", u"dezoito ",
                                        u"dezenove "};
const char16_t* const Dezenas[] = {u"", u"dez ", u"vinte ", u"trinta ", u"quarenta ",
                                   u"cinqüenta ", u"sessenta ", u"setenta ", u"oitenta ",
                                   u"noventa "};
const char16_t* const Centenas[] = {u"", u"cem ", u"duzentos ", u"trezentos ",
                                    u"quatrocentos ", u"quinhentos ", u"seiscentos ",
                                    u"setecentos ", u"oitocentos ", u"novecentos "};

int digito(QChar c) { return c.unicode() - '0'; }

QString palavra(const char16_t* const tabela[], QChar c) {
    return QString::fromUtf16(tabela[digito(c)]);
}

// Two digits.
QString dezenas(QStringView d) {
    if (d[0] == '1') return QString::fromUtf16(DezADezenove[digito(d[1])]);
    if (d[1] == '0') return palavra(Dezenas, d[0]);
    if (d[0] == '0') return palavra(Unidades, d[1]);
    return palavra(Dezenas, d[0]) + QStringLiteral("e ") + palavra(Unidades, d[1]);
}

// One to three digits.
QString centenas(QStringView d) {
    if (d.size() == 1) return palavra(Unidades, d[0]);
    if (d.size() == 2) return dezenas(d);
    if (d.sliced(1) == u"00") return palavra(Centenas, d[0]);
    if (d[0] == '1') return QStringLiteral("cento e ") + dezenas(d.sliced(1));
    return palavra(Centenas, d[0]) + QStringLiteral("e ") + dezenas(d.sliced(1));
}

// Four to six digits: no "e" between the thousands and what follows them.
QString milhares(QStringView d) {
    const QStringView mil = d.chopped(3);
    const QStringView resto = d.last(3);
    bool soZeros = true;
    for (QChar c : mil) soZeros = soZeros && c == '0';
    if (soZeros) return centenas(resto);
    return centenas(mil) + QStringLiteral("mil ") + centenas(resto);
}

QString normalizado(const QString& numero) {
    QString n = numero;
    const qsizetype virgula = n.indexOf(',');
    if (virgula < 0) return n + QStringLiteral(",00");
    const qsizetype decimais = n.size() - virgula - 1;
    if (decimais > 2) n.truncate(virgula + 3);
    while (n.size() - virgula - 1 < 2) n += '0';
    return n;
}

}  // namespace

TExtenso::TExtenso() = default;

void TExtenso::setNumero(const QString& numero) {
    const QString n = normalizado(numero);
    static const QRegularExpression valor(QStringLiteral("^[0-9]+,[0-9][0-9]$"));
    if (!valor.match(n).hasMatch()) {
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor válido").arg(numero).toStdString());
    }
    const qsizetype virgula = n.indexOf(',');
    const QString inteiro = n.left(virgula);
    const QString centavos = n.mid(virgula + 1);
    numero_ = n;
    if (n == u"0,00") {
        extenso_.clear();
        return;
    }
    QString texto;
    if (inteiro.size() <= 3) texto = centenas(inteiro);
    else if (inteiro.size() <= 6) texto = milhares(inteiro);
    else texto = n;  // beyond the words: the digits stand in their place
    bool ok = false;
    const qulonglong valorInteiro = inteiro.toULongLong(&ok);
    const bool zero = ok && valorInteiro == 0;
    texto += (zero || (ok && valorInteiro == 1) ? moeda_ : pluralMoeda_) + ' ';
    if (centavos != u"00") {
        const QString fracao = centavos == u"01" ? QStringLiteral("um ") + fracao_
                                                 : centenas(centavos) + pluralFracao_;
        texto = zero ? fracao : texto + QStringLiteral("e ") + fracao;
    }
    extenso_ = texto;
}

void TExtenso::setMoeda(const QString& palavra) {
    moeda_ = palavra;
    setNumero(numero_);
}

void TExtenso::setPluralMoeda(const QString& palavra) {
    pluralMoeda_ = palavra;
    setNumero(numero_);
}

void TExtenso::setFracao(const QString& palavra) {
    fracao_ = palavra;
    setNumero(numero_);
}

void TExtenso::setPluralFracao(const QString& palavra) {
    pluralFracao_ = palavra;
    setNumero(numero_);
}
