#include "sales/cliente/consulta_cep.h"

#include "common/campos.h"
#include "common/texto.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr int LimiteConsultaCEPMs = 10000;

class BibliotecaViaCEP final : public BibliotecaCEP {
public:
    bool ConsultaCEP(int64_t cep, QString& endereco, int) override {
        endereco.clear();
        if (cep <= 0 || cep > 99999999) return false;
        // Only the eight digits go into the address.
        const QUrl url(QStringLiteral("https://viacep.com.br/ws/%1/json/").arg(cep, 8, 10, QLatin1Char('0')));
        QNetworkAccessManager rede;
        QNetworkRequest pedido(url);
        pedido.setTransferTimeout(LimiteConsultaCEPMs);
        std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
        QEventLoop espera;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
        QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
        limite.start(LimiteConsultaCEPMs);
        espera.exec();
        if (!resposta->isFinished() || resposta->error() != QNetworkReply::NoError) {
            resposta->abort();
            return false;
        }
        return EnderecoDeRespostaViaCEP(resposta->readAll(), endereco);
    }
};

BibliotecaCEP*& bibliotecaCEPInstalada() {
    static BibliotecaCEP* b = nullptr;
    return b;
}

}  // namespace

BibliotecaCEP& bibliotecaCEP() {
    static BibliotecaViaCEP padrao;
    BibliotecaCEP* b = bibliotecaCEPInstalada();
    return b != nullptr ? *b : padrao;
}

void instaleBibliotecaCEP(BibliotecaCEP* biblioteca) { bibliotecaCEPInstalada() = biblioteca; }

bool EnderecoDeRespostaViaCEP(const QByteArray& json, QString& endereco) {
    endereco.clear();
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.isEmpty() || o.contains(QStringLiteral("erro"))) return false;
    const QString cidade = o.value(QStringLiteral("localidade")).toString().trimmed();
    if (cidade.isEmpty()) return false;
    // The street type is the street's first word ("Avenida Paulista").
    QString logradouro = UpperCaseAcentuado(o.value(QStringLiteral("logradouro")).toString().trimmed());
    QString tipo;
    static const QStringList tipos{QStringLiteral("RUA"),     QStringLiteral("AVENIDA"), QStringLiteral("PRACA"),
                                   QStringLiteral("ALAMEDA"), QStringLiteral("RODOVIA"), QStringLiteral("FAZENDA"),
                                   QStringLiteral("SITIO"),   QStringLiteral("TRAVESSA"), QStringLiteral("ESTRADA")};
    const QString primeira = UpperCaseSemAcentos(logradouro.section(u' ', 0, 0));
    if (tipos.contains(primeira)) {
        tipo = primeira;
        logradouro = logradouro.section(u' ', 1).trimmed();
    }
    const QString campos[] = {tipo,
                              logradouro,
                              QString(),
                              UpperCaseAcentuado(o.value(QStringLiteral("bairro")).toString().trimmed()),
                              UpperCaseAcentuado(cidade),
                              o.value(QStringLiteral("uf")).toString().trimmed().toUpper()};
    for (const QString& c : campos) endereco += DelimitadorCampos + c + DelimitadorCampos;
    return true;
}
