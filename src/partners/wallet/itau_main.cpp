#include "partners/wallet/itau_main.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/valores.h"
#include "partners/arquivo_secreto.h"
#include "partners/exchange/troca_auxiliar.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

using partners::ArquivoSoDoDono;
using partners::GraveArquivoSecreto;
using partners::UsuarioAuxiliar;

namespace {

// Runs the step and raises its failure again with the prefix in front.
template <typename Passo>
decltype(auto) comPrefixo(const QString& prefixo, Passo&& passo) {
    try {
        return std::forward<Passo>(passo)();
    } catch (const ErroSistema& e) {
        throw ErroSistema(prefixo + e.mensagem());
    } catch (const std::exception& e) {
        throw ErroSistema(prefixo + QString::fromUtf8(e.what()));
    }
}

QString arquivoRespostaItau() {
    return partners::ArquivoRespostaExclusivo(frmMain().PastaPrograma, QStringLiteral("PEMUNET.TXT"));
}

QString textoMembro(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'f', 4);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString textoInteiro(const QJsonValue& v) {
    if (v.isDouble()) return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// Amounts come with a decimal point.
Valor valorMembro(const QJsonObject& o, const char* nome) {
    return TextoToValor(textoMembro(MembroJSON(o, QString::fromLatin1(nome))).replace(u'.', u','));
}

QString compacto(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// Takes the wallet's secrets out of the settings file they were read from (CONFIG.INI, under its
// network lock when it is the program's).
void RemovaSegredosConfigINI(const QString& arquivoConfig) {
    if (arquivoConfig.isEmpty()) return;
    const bool principal = QFileInfo(arquivoConfig) == QFileInfo(ArquivoConfigINI());
    QStringList lista;
    if (!(principal ? CarregueConfigINI(lista) : CarregueINI(arquivoConfig, lista))) return;
    static const QStringList segredos{QStringLiteral("APIKEY"), QStringLiteral("CLIENTSECRET"),
                                      QStringLiteral("SENHACERTIFICADO")};
    bool naSecao = false, removida = false;
    for (qsizetype i = 1; i < lista.size();) {
        const QString linha = lista[i].trimmed();
        if (linha.contains(u'[') && linha.contains(u']')) {
            naSecao = QString(linha).remove(u'[').remove(u']').trimmed().toUpper() ==
                      QLatin1String("CARTEIRA DIGITAL - CONFIGURACOES");
        } else if (naSecao && segredos.contains(linha.section(u'=', 0, 0).trimmed().toUpper())) {
            lista.removeAt(i);
            removida = true;
            continue;
        }
        ++i;
    }
    if (removida) principal ? SalveConfigINI(lista) : SalveINI(lista);
}

}  // namespace

ConfiguracaoItau& configuracaoItau() {
    static ConfiguracaoItau c;
    return c;
}

void CarregueConfiguracaoItau(const QStringList& configIni) {
    static const QString secao = QStringLiteral("Carteira Digital - Configuracoes");
    ConfiguracaoItau& c = configuracaoItau();
    const ConfiguracaoItau anterior = c;
    c = ConfiguracaoItau{};
    const auto v = [&](const char* chave) { return LeiaINIOriginal(secao, QString::fromLatin1(chave), configIni).trimmed(); };
    c.simulador = v("Simulador").toUpper() == QLatin1String("S");
    c.urlApi = v("UrlApi");
    c.urlToken = v("UrlToken");
    // The simulated bank already running keeps its port when the settings are read again.
    if (c.simulador && anterior.simulador && !anterior.urlApi.isEmpty()) {
        c.urlApi = anterior.urlApi;
        c.urlToken = anterior.urlToken;
    }
    const QString pasta = frmMain().PastaPrograma;
    const QString arquivo = caminho(pasta, QString::fromLatin1(ArquivoSegredosItau));
    if (ArquivoSoDoDono(arquivo, true)) {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& linha : f.read(4096).split('\n')) {
                const QString l = Codec::deWin1252(linha).trimmed();
                const qsizetype igual = l.indexOf(u'=');
                if (igual <= 0) continue;
                const QString chave = l.left(igual).trimmed().toUpper(), valor = l.mid(igual + 1);
                if (chave == QLatin1String("APIKEY")) c.apiKey = valor;
                else if (chave == QLatin1String("CLIENTSECRET")) c.clientSecret = valor;
                else if (chave == QLatin1String("SENHACERTIFICADO") && !valor.isEmpty()) c.senhaCertificado = valor;
            }
    }
    // Values an older till kept in CONFIG.INI: into the protected file, then out of CONFIG.INI.
    bool antigos = false;
    for (const auto& [chave, campo] : {std::pair{"ApiKey", &c.apiKey}, std::pair{"ClientSecret", &c.clientSecret},
                                       std::pair{"SenhaCertificado", &c.senhaCertificado}})
        if (!v(chave).isEmpty()) {
            *campo = v(chave);
            antigos = true;
        }
    if (antigos && GraveSegredosItau(pasta, c)) RemovaSegredosConfigINI(configIni.value(0));
}

bool GraveSegredosItau(const QString& pastaPrograma, const ConfiguracaoItau& configuracao) {
    const QString texto = QStringLiteral("ApiKey=") + configuracao.apiKey + QStringLiteral("\r\nClientSecret=") +
                          configuracao.clientSecret + QStringLiteral("\r\nSenhaCertificado=") +
                          configuracao.senhaCertificado + QStringLiteral("\r\n");
    return GraveArquivoSecreto(caminho(pastaPrograma, QString::fromLatin1(ArquivoSegredosItau)), Codec::paraWin1252(texto));
}

QJsonValue MembroJSON(const QJsonObject& objeto, const QString& nome) {
    for (auto it = objeto.begin(); it != objeto.end(); ++it)
        if (it.key().compare(nome, Qt::CaseInsensitive) == 0) return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

bool TItauMain::CarteiraDigitalAtiva() const {
    return carteiraDigital().moduloAtivo && contrato && loja && contrato->status == QLatin1String("Ativo") &&
           loja->status == QLatin1String("Ativo");
}

QString TItauMain::UrlRecurso(const QString& caminho) const {
    return cfg().urlApi + QStringLiteral("/sandbox/pagamentos_iti/v1/clientes/") +
           (contrato && contrato->cliente ? contrato->cliente->cnpj : QString()) + QStringLiteral("/contratos/") +
           (contrato ? contrato->identificador : QString()) + caminho;
}

void TItauMain::ObtenhaAccessToken() {
    comPrefixo(QStringLiteral("Falha ao obter o ACCESS TOKEN: "), [&] {
        const ConfiguracaoItau& c = cfg();
        partners::RequisicaoAuxiliar r;
        r.configuracao = cfgAuxiliar();
        r.arquivoResposta = arquivoRespostaItau();
        r.url = c.urlToken;
        r.metodo = QStringLiteral("POST");
        r.cabecalhos = {{"x-itau-flowID", "1"},
                        {"x-itau-correlationID", "2"},
                        {"Content-Type", "application/x-www-form-urlencoded"}};
        r.parametros = QStringLiteral("grant_type=client_credentials&client_id=") + c.apiKey +
                       QStringLiteral("&client_secret=") + c.clientSecret;
        r.senhaCertificado = c.senhaCertificado;
        partners::EnvieRequisicaoPEMUNET(UsuarioAuxiliar::CarteiraDigital, r);
        // The token's reply is never written to the log.
        const partners::RetornoParceiro ret =
            partners::LeiaRetornoParceiro(partners::ArquivosDoParceiro(UsuarioAuxiliar::CarteiraDigital), r.arquivoResposta,
                                          QStringLiteral(" URL: ") + c.urlToken, false);
        if (!ret.ok) throw ErroSistema(ret.mensagem);
        accessToken = textoMembro(MembroJSON(ret.json.object(), QStringLiteral("ACCESS_TOKEN")));
    });
}

QJsonObject TItauMain::RequisiteServidorItau(const QString& caminho, const Pares& pares, const QString& metodo,
                                             const QString& corpo) {
    return comPrefixo(QStringLiteral("Falha ao enviar requisição ao servidor do Itaú: "), [&] {
        const ConfiguracaoItau& c = cfg();
        Pares base = pares;
        base << qMakePair(QStringLiteral("x-itau-flowID"), QStringLiteral("1"))
             << qMakePair(QStringLiteral("x-itau-correlationID"), QStringLiteral("2"))
             << qMakePair(QStringLiteral("x-itau-apikey"), c.apiKey);
        if (accessToken.isEmpty()) ObtenhaAccessToken();
        for (int tentativa = 0;; ++tentativa) {
            partners::RequisicaoAuxiliar r;
            r.configuracao = cfgAuxiliar();
            r.arquivoResposta = arquivoRespostaItau();
            r.url = UrlRecurso(caminho);
            r.metodo = metodo;
            r.parametros = corpo;
            r.cabecalhos = base;
            r.cabecalhos << qMakePair(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + accessToken);
            r.senhaCertificado = c.senhaCertificado;
            partners::EnvieRequisicaoPEMUNET(UsuarioAuxiliar::CarteiraDigital, r);
            const partners::RetornoParceiro ret = partners::LeiaRetornoParceiro(
                partners::ArquivosDoParceiro(UsuarioAuxiliar::CarteiraDigital), r.arquivoResposta,
                QStringLiteral(" Action: ") + caminho);
            const QString& texto = ret.texto;
            if (texto.trimmed().isEmpty() || texto.startsWith(QLatin1String("<html>"))) throw ErroSistema(ret.mensagem);
            if (texto.contains(QLatin1String("Authentication Failed"))) {
                if (tentativa >= 3)
                    throw ErroSistema(QStringLiteral("Foram feitas três tentativas de gerar o ACCESS_TOKEN sem sucesso."));
                ObtenhaAccessToken();
                continue;
            }
            if ((texto.contains(QLatin1String("reasons")) && texto.contains(QLatin1String("msgId"))) ||
                (texto.contains(QLatin1String("message")) && texto.contains(QLatin1String("errorCode"))))
                throw ErroSistema(QStringLiteral("Erro ocorrido no servidor: ") + texto);
            if (!ret.ok || !ret.json.isObject()) throw ErroSistema(ret.ok ? QStringLiteral("Retorno inválido do servidor") : ret.mensagem);
            return ret.json.object();
        }
    });
}

void TItauMain::VerifiqueContratoItau() const {
    if (!contrato) throw ErroSistema(QStringLiteral("O contrato encontra-se vazio"));
    if (contrato->identificador.isEmpty()) throw ErroSistema(QStringLiteral("O identificador do contrato encontra-se vazio"));
    if (!contrato->cliente) throw ErroSistema(QStringLiteral("O cliente do contrato encontra-se vazio"));
    if (contrato->cliente->cnpj.isEmpty()) throw ErroSistema(QStringLiteral("O CNPJ do cliente do contrato encontra-se vazio"));
}

void TItauMain::VerifiqueLojaItau() const {
    if (!loja) throw ErroSistema(QStringLiteral("A loja encontra-se vazia"));
    if (loja->identificador.isEmpty()) throw ErroSistema(QStringLiteral("O identificador da loja encontra-se vazio"));
    if (!loja->endereco) throw ErroSistema(QStringLiteral("O endereço da loja encontra-se vazio"));
}

namespace {

QString caminhoPedidos(const TItauLoja& loja, const TItauLojaCaixa& caixa) {
    return QStringLiteral("/lojas/") + loja.identificador + QStringLiteral("/caixas/") + caixa.identificador() +
           QStringLiteral("/pedidos");
}

// A cancellation or refund is done only when its reply's DATA is this order, cancelled: an empty
// or null DATA, or another order's or transaction's, tells nothing of this one.
void exijaCancelado(const QJsonObject& resposta, const TItauPedido& pedido, bool porTransacao) {
    const QJsonValue data = MembroJSON(resposta, QStringLiteral("DATA"));
    const QJsonObject d = data.toObject();
    const QString idPedido = textoMembro(MembroJSON(d, QStringLiteral("ID_PEDIDO")));
    const QString idTransacao = textoMembro(MembroJSON(d, QStringLiteral("ID_TRANSACAO")));
    const QString status = textoMembro(MembroJSON(d, QStringLiteral("STATUS")));
    const bool deste = porTransacao ? !idTransacao.isEmpty() && idTransacao == pedido.transacaoId &&
                                          (idPedido.isEmpty() || idPedido == pedido.idPedido)
                                    : !idPedido.isEmpty() && idPedido == pedido.idPedido;
    if (!data.isObject() || !deste || status != StatusPedidoItau::Cancelado)
        throw ErroSistema(QStringLiteral("Retorno do servidor não corresponde ao pedido ") + pedido.idPedido + QStringLiteral(": ") +
                          compacto(resposta));
}

}  // namespace

void TItauMain::CriePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao criar pedido: "), [&] {
        VerifiqueContratoItau();
        VerifiqueLojaItau();
        const QJsonObject r = RequisiteServidorItau(caminhoPedidos(*loja, caixa), {}, QStringLiteral("POST"), pedido.JSON());
        const QJsonValue data = MembroJSON(r, QStringLiteral("DATA"));
        const QString id = textoMembro(MembroJSON(data.toObject(), QStringLiteral("ID_PEDIDO")));
        if (id.isEmpty()) throw ErroSistema(QStringLiteral("Erro retornado pelo servidor: ") + compacto(r));
        pedido.idPedido = id;
    });
}

void TItauMain::AltereStatusPedido(const TItauLojaCaixa& caixa, TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao editar pedido: "), [&] {
        VerifiqueContratoItau();
        VerifiqueLojaItau();
        const QJsonObject r =
            RequisiteServidorItau(caminhoPedidos(*loja, caixa) + u'/' + pedido.idPedido, {}, QStringLiteral("PATCH"),
                                  QStringLiteral("{\"status\":") + ValorJSONEscapado(pedido.status) + u'}');
        if (TextoToInteiro(textoInteiro(MembroJSON(r, QStringLiteral("ResponseCode"))).trimmed()) != 204)
            throw ErroSistema(QStringLiteral("Erro ao confirma pagamento: ") + compacto(r));
    });
}

void TItauMain::ConsultePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao consultar pedido: "), [&] {
        VerifiqueContratoItau();
        VerifiqueLojaItau();
        const QJsonObject r =
            RequisiteServidorItau(caminhoPedidos(*loja, caixa) + u'/' + pedido.idPedido, {}, QStringLiteral("GET"), {});
        LeiaPedidoRetorno(r, pedido);
    });
}

void TItauMain::CancelePedido(const TItauLojaCaixa& caixa, TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao cancelar o pedido: "), [&] {
        VerifiqueContratoItau();
        VerifiqueLojaItau();
        exijaCancelado(RequisiteServidorItau(caminhoPedidos(*loja, caixa) + u'/' + pedido.idPedido, {}, QStringLiteral("DELETE"), {}),
                       pedido, false);
        pedido.status = StatusPedidoItau::Cancelado;
    });
}

void TItauMain::EstorneTransacao(TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao estorna transação: "), [&] {
        VerifiqueContratoItau();
        exijaCancelado(RequisiteServidorItau(QStringLiteral("/transacoes/") + pedido.transacaoId + QStringLiteral("/cancelamento"),
                                             {}, QStringLiteral("POST"), {}),
                       pedido, true);
        pedido.status = StatusPedidoItau::Cancelado;
    });
}

void LeiaPedidoRetorno(const QJsonObject& resposta, TItauPedido& pedido) {
    comPrefixo(QStringLiteral("Falha ao ler pedido no retorno do servidor: "), [&] {
        const QJsonObject d = MembroJSON(resposta, QStringLiteral("DATA")).toObject();
        pedido.idPedido = textoMembro(MembroJSON(d, QStringLiteral("ID_PEDIDO")));
        pedido.municipio = textoMembro(MembroJSON(d, QStringLiteral("MUNICIPIO")));
        pedido.valor = valorMembro(d, "VALOR");
        pedido.valorDesconto = valorMembro(d, "VALOR_DESCONTO");
        pedido.valorPremio = valorMembro(d, "VALOR_PREMIO");
        pedido.carrinhoId = TextoToInteiro(textoInteiro(MembroJSON(d, QStringLiteral("ID_CARRINHO"))));
        pedido.status = textoMembro(MembroJSON(d, QStringLiteral("STATUS")));
        // A reply cut short is no answer: the order may be paid.
        if (pedido.status.isEmpty()) throw ErroSistema(QStringLiteral("o pedido veio sem a situação (STATUS)."));
        pedido.transacaoId = textoMembro(MembroJSON(d, QStringLiteral("ID_TRANSACAO")));
        pedido.itens.clear();
        for (const QJsonValue& v : MembroJSON(d, QStringLiteral("ITENS_PEDIDO")).toArray()) {
            comPrefixo(QStringLiteral("Falha ao ler item do pedido no retorno do servidor: "), [&] {
                const QJsonObject i = v.toObject();
                pedido.itens << TItauPedidoItem{textoMembro(MembroJSON(i, QStringLiteral("ID_ITEM"))), valorMembro(i, "VALOR"),
                                                valorMembro(i, "QUANTIDADE_ITEM"),
                                                textoMembro(MembroJSON(i, QStringLiteral("DESCRICAO")))};
            });
        }
    });
}
