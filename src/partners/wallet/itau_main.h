#pragma once
// The till's client of the bank's digital-wallet REST service. Every call goes through the
// helper-program exchange with the wallet's client certificate and an OAuth bearer token the
// client obtains and renews by itself. Every failure is raised (ErroSistema), prefixed by each
// layer from the inside out.
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/pedido_itau.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The installation's values (CONFIG.INI "Carteira Digital - Configuracoes"). The certificate
// password is a setting with the built-in default; it goes only into the exchange's private
// request file, never into a log.
struct ConfiguracaoItau {
    QString urlApi;    // the API's base URL
    QString urlToken;  // the token endpoint, path "/api/oauth/token"
    QString apiKey;    // GUID: x-itau-apikey and client_id
    QString clientSecret;
    QString senhaCertificado = QStringLiteral("Pm7Cd2Wq9Lx4Tz1");
    bool simulador = false;  // "Simulador=S": the bank simulated on the loopback, its URLs set when it starts
};
ConfiguracaoItau& configuracaoItau();
// The addresses from CONFIG.INI "Carteira Digital - Configuracoes"; the api key, the client secret
// and the certificate password from the owner-only CARTEIRA_DIGITAL.KEY of the program folder. A
// station whose CONFIG.INI still holds them ("ApiKey", "ClientSecret", "SenhaCertificado") has them
// moved into that file and taken out of CONFIG.INI, once.
void CarregueConfiguracaoItau(const QStringList& configIni);
inline constexpr const char* ArquivoSegredosItau = "CARTEIRA_DIGITAL.KEY";
// Writes the three secrets to the program folder's file (owner only); false when it failed.
bool GraveSegredosItau(const QString& pastaPrograma, const ConfiguracaoItau& configuracao);

class TItauMain {
public:
    using Pares = QList<QPair<QString, QString>>;

    TItauContrato* contrato = nullptr;
    TItauLoja* loja = nullptr;
    QString accessToken;
    // Copies of the bank's and the helper's settings for a client on a thread of its own (the
    // terminals'); without them, the program's.
    std::optional<ConfiguracaoItau> configuracao;
    std::optional<partners::ConfiguracaoAuxiliar> auxiliar;

    void ObtenhaAccessToken();
    // The reply's JSON object.
    QJsonObject RequisiteServidorItau(const QString& caminho, const Pares& pares, const QString& metodo,
                                      const QString& corpo);
    void VerifiqueContratoItau() const;
    void VerifiqueLojaItau() const;

    void CriePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido);
    void AltereStatusPedido(const TItauLojaCaixa& caixa, TItauPedido& pedido);
    void ConsultePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido);
    void CancelePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido);
    void EstorneTransacao(TItauPedido& pedido);

    // The module on, the contract and the store "Ativo" (exact text).
    bool CarteiraDigitalAtiva() const;

    // The resource URL of a call's own path.
    QString UrlRecurso(const QString& caminho) const;

private:
    const ConfiguracaoItau& cfg() const { return configuracao ? *configuracao : configuracaoItau(); }
    const partners::ConfiguracaoAuxiliar* cfgAuxiliar() const { return auxiliar ? &*auxiliar : nullptr; }
};

// Fills the order from a reply (its DATA member).
void LeiaPedidoRetorno(const QJsonObject& resposta, TItauPedido& pedido);
// A member by its name in any case; undefined when absent.
QJsonValue MembroJSON(const QJsonObject& objeto, const QString& nome);
