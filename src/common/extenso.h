#pragma once
// An amount written out in Portuguese words for cheques and vouchers ("dois Reais e trinta e
// cinco centavos"), up to 999999,99; larger amounts keep their digits.
#include <QString>

class TExtenso {
public:
    TExtenso();

    // The amount with a decimal comma and no thousands separator, as ValorToTexto writes it.
    // Setting it normalises the decimals to two and builds Extenso; a text with anything but
    // digits around its comma raises std::invalid_argument and changes nothing.
    const QString& Numero() const { return numero_; }
    void setNumero(const QString& numero);

    // Currency and cent words, singular and plural; setting one builds Extenso again.
    const QString& Moeda() const { return moeda_; }
    void setMoeda(const QString& palavra);
    const QString& PluralMoeda() const { return pluralMoeda_; }
    void setPluralMoeda(const QString& palavra);
    const QString& Fracao() const { return fracao_; }
    void setFracao(const QString& palavra);
    const QString& PluralFracao() const { return pluralFracao_; }
    void setPluralFracao(const QString& palavra);

    // The words; empty for "0,00".
    const QString& Extenso() const { return extenso_; }

private:
    QString numero_ = QStringLiteral("0,00");
    QString moeda_ = QStringLiteral("Real");
    QString pluralMoeda_ = QStringLiteral("Reais");
    QString fracao_ = QStringLiteral("centavo");
    QString pluralFracao_ = QStringLiteral("centavos");
    QString extenso_;
};
